// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReplayPlayback.h"

#include <QSlider>

#include <vector>

namespace plimtok {

// A slider over a replay's recorded time, in milliseconds, with the games
// marked on it: a green line where each starts, a red one where it ends, a
// blue one at the save. A click anywhere on it seeks there at once, and the
// handle can then be dragged.
class TimelineSlider : public QSlider {
    Q_OBJECT
  public:
    explicit TimelineSlider(QWidget* parent = nullptr);

    void setMarks(std::vector<TimelineMark> marks);
    const std::vector<TimelineMark>& marks() const { return marks_; }

  signals:
    // The watcher asked for this moment, by a click or a drag.
    void seekRequested(int recordedMs);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    int valueAt(int x) const;
    int xOf(int value) const;

    std::vector<TimelineMark> marks_;
};

} // namespace plimtok
