// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

namespace plimtok {

// Puts a window's outer frame, title bar and borders included, where the
// game wants it. A window manager frames a window only after it is mapped,
// and reports the frame's extents later still; until then the window stands
// as if it had no frame, which is right on a bare display. The first time
// the window has a frame, its client area is set so that the frame lands on
// the wanted rectangle; after that the player may move and resize it freely.
class FramePlacement : public QObject {
  public:
    // `outerFor` gives the wanted outer rectangle for the frame's extra width
    // and height (the frame's size less the client area's).
    using OuterFor = std::function<QRect(QSize frameExtra)>;

    // Places `window` by `outerFor` at once, for no frame, and again once
    // the frame is known. The placement belongs to the window.
    static void Keep(QWidget& window, OuterFor outerFor);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    FramePlacement(QWidget& window, OuterFor outerFor);
    void placeWithinFrame();

    QWidget& window_;
    OuterFor outerFor_;
    bool framed_ = false;
};

} // namespace plimtok
