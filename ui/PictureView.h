// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

namespace plimtok {

// A picture shown at its natural size from the widget's top-left corner,
// clipped to the widget, never stretched. Scaled screens enlarge it with
// nearest-neighbour sampling so the pixel art stays crisp.
class PictureView : public QWidget {
    Q_OBJECT
  public:
    explicit PictureView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // For drawing into the picture in place; call update() afterwards.
    QImage& picture() { return picture_; }

    // A hidden picture lets whatever lies beneath show through, while the
    // widget still takes its clicks.
    void setPictureShown(bool shown);
    bool pictureShown() const { return pictureShown_; }

    // A pressable picture is a button to assistive technology, whose press
    // does what a left click does.
    void setPressable(bool pressable) { pressable_ = pressable; }
    bool pressable() const { return pressable_; }
    // What a left click does, for the keyboard and assistive technology.
    void press() { emit clicked(); }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
    bool pictureShown_ = true;
    bool pressable_ = false;
};

} // namespace plimtok
