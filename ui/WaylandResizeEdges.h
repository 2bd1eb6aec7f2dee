// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <array>

class QWidget;

namespace plimtok {

// A window without Qt's Wayland frame (see WaylandTitleBar) loses the
// borders by which the player resized it. These are its right and bottom
// edges and the corner between them, a few pixels wide over the window's
// own contents, drawing nothing: a press on one asks the compositor to
// resize the window by it.
class WaylandResizeEdges : public QObject {
  public:
    static constexpr int Width = 4;

    explicit WaylandResizeEdges(QWidget& window);

    // The right edge, the bottom edge and the corner.
    const std::array<QWidget*, 3>& edges() const { return edges_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void placeEdges();

    QWidget& window_;
    std::array<QWidget*, 3> edges_{};
};

} // namespace plimtok
