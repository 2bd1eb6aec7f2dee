// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QRectF>

namespace artgen {

// The board's objects. Each is drawn in a 30 × 30 design square, (0, 0) to
// (30, 30) of the painter's current coordinates, over whatever lies beneath,
// so the same drawing serves a board cell, the title screen and the icon.
void drawCraft(QPainter& painter); // the player's craft, nose to the right
void drawEnemy(QPainter& painter); // an enemy fighter, nose to the left
void drawShot(QPainter& painter);  // a shot: a short-lived energy barrier
void drawStar(QPainter& painter);  // a golden star to collect

// Maps the design square onto a box of the painter for its lifetime.
class DesignBox {
  public:
    static constexpr double side = 30.0;

    DesignBox(QPainter& painter, const QRectF& box) : painter_(painter) {
        painter_.save();
        painter_.translate(box.topLeft());
        painter_.scale(box.width() / side, box.height() / side);
    }
    ~DesignBox() { painter_.restore(); }
    DesignBox(const DesignBox&) = delete;
    DesignBox& operator=(const DesignBox&) = delete;

  private:
    QPainter& painter_;
};

} // namespace artgen
