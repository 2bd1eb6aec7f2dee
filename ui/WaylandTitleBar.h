// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QToolButton;

namespace plimtok {

// On Wayland a program draws its own title bar where the compositor leaves
// that to it (weston does), and Qt's stock title bar always carries
// minimize and maximize buttons, whatever the window asks for. The main
// window allows the close box only, so on Wayland it goes without Qt's
// title bar and shows this one instead: its caption and a close box. A drag
// on the bar moves the window, as the compositor lets it; the window's right
// and bottom edges resize it (WaylandResizeEdges).
class WaylandTitleBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Height = 30;

    // Puts a title bar across the top of `window`, and edges to resize it by,
    // when the application runs on Wayland; the window then goes without any
    // frame of Qt's. Elsewhere the window manager frames the window and this
    // does nothing.
    static WaylandTitleBar* addTo(QWidget& window);

    QToolButton* closeButton() const { return closeButton_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit WaylandTitleBar(QWidget& window);

    QWidget& window_;
    QToolButton* closeButton_;
};

} // namespace plimtok
