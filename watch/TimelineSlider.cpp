// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimelineSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace plimtok {

namespace {

// Turns clicks and drags into seek requests and draws coloured marks over a standard slider.
// Pressing and painting share one geometry, measured from the handle's centre, through two inverse
// conversions between pixels and values, so a click on a mark seeks to about its time.
QColor colourOf(TimelineMark::Kind kind) {
    switch (kind) {
    case TimelineMark::Kind::GameStart:
        return {0, 150, 0};
    case TimelineMark::Kind::GameEnd:
        return {200, 0, 0};
    case TimelineMark::Kind::Save:
        break;
    }
    return {0, 0, 220};
}

} // namespace

TimelineSlider::TimelineSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    // Emitted only while the handle is dragged, so moving the slider with setValue asks for no
    // seek.
    connect(this, &QSlider::sliderMoved, this, &TimelineSlider::seekRequested);
    setMinimumHeight(24);
}

void TimelineSlider::setMarks(std::vector<TimelineMark> marks) {
    marks_ = std::move(marks);
    update();
}

int TimelineSlider::valueAt(int x) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's left edge travels only the width less the handle. With width 210, handle 10 and
    // range 0 to 1000, x = 105 gives 100 of 200, so 500.
    return QStyle::sliderValueFromPosition(minimum(), maximum(), x - handle.width() / 2,
                                           width() - handle.width());
}

int TimelineSlider::xOf(int value) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    return QStyle::sliderPositionFromValue(minimum(), maximum(), value, width() - handle.width()) +
           handle.width() / 2;
}

void TimelineSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int value = valueAt(event->position().toPoint().x());
        setValue(value);
        // setValue emits no sliderMoved before the drag begins, so the click has to be announced
        // here.
        emit seekRequested(value);
    }
    // The handle is under the pointer now: the press starts a drag.
    QSlider::mousePressEvent(event);
}

void TimelineSlider::paintEvent(QPaintEvent* event) {
    // The slider is painted first, or it would cover the marks.
    QSlider::paintEvent(event);
    QPainter painter(this);
    for (const TimelineMark& mark : marks_) {
        painter.setPen(QPen(colourOf(mark.kind), 2));
        const int x = xOf(static_cast<int>(mark.timeMs));
        painter.drawLine(x, 0, x, height() / 3);
    }
}

} // namespace plimtok
