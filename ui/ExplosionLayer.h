// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

namespace plimtok {

// A see-through layer over the whole client area where the explosion is
// drawn, over the board and the status column alike. It never takes a click
// and is hidden while there is no explosion.
class ExplosionLayer : public QWidget {
    Q_OBJECT
  public:
    explicit ExplosionLayer(QWidget* parent = nullptr);

    // Shows `picture` with its top-left corner at `topLeft` and paints it at
    // once, so it is on screen before a modal box opens.
    void showExplosion(const QImage& picture, QPoint topLeft);
    void clear();
    bool isShowingExplosion() const { return !picture_.isNull(); }
    QPoint explosionTopLeft() const { return topLeft_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
    QPoint topLeft_;
};

} // namespace plimtok
