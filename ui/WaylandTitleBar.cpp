// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandTitleBar.h"

#include "WaylandResizeEdges.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace plimtok {

namespace {
constexpr int ButtonSize = 22;
// Equal to WaylandResizeEdges::Width, so the close button ends where the right resize edge begins.
constexpr int ButtonMargin = 4;
} // namespace

WaylandTitleBar* WaylandTitleBar::addTo(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return nullptr;
    // Alone: with the title-bar hints beside it Qt drops it again.
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The window's own contents start below the bar; its outer size, the
    // bar included, stays what it was.
    const QMargins margins = window.contentsMargins();
    window.setContentsMargins(margins.left(), margins.top() + Height, margins.right(),
                              margins.bottom());
    // Both objects become children of the window, which deletes them.
    new WaylandResizeEdges(window);
    return new WaylandTitleBar(window);
}

WaylandTitleBar::WaylandTitleBar(QWidget& window)
    : QWidget(&window), window_(window), closeButton_(new QToolButton(this)) {
    setObjectName("WaylandTitleBar");
    setAccessibleName(window.windowTitle());
    closeButton_->setObjectName("WaylandCloseButton");
    closeButton_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    closeButton_->setAutoRaise(true);
    // A click on the box leaves the keyboard focus where it was.
    closeButton_->setFocusPolicy(Qt::NoFocus);
    closeButton_->setAccessibleName(QString::fromUtf8("Закрыть"));
    connect(closeButton_, &QToolButton::clicked, &window_, &QWidget::close);
    window.installEventFilter(this);
    // Later sizes come through eventFilter(); this covers the size the window already has.
    setGeometry(0, 0, window.width(), Height);
    raise();
}

void WaylandTitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const int iconSide = ButtonSize;
    window_.windowIcon().paint(&painter,
                               QRect(ButtonMargin, (height() - iconSide) / 2, iconSide, iconSide));
    painter.setPen(palette().color(QPalette::WindowText));
    // The room the close button takes is left free on both sides, which keeps the caption centred
    // in the window: 22 + 2 * 4 = 30, so a 300-pixel bar gives it the 240 pixels from x = 30.
    const int side = ButtonSize + 2 * ButtonMargin;
    const QRect caption = rect().adjusted(side, 0, -side, 0);
    painter.drawText(caption, Qt::AlignCenter, window_.windowTitle());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void WaylandTitleBar::mousePressEvent(QMouseEvent* event) {
    // The compositor carries out the whole drag, so the bar handles no mouse moves itself.
    if (event->button() == Qt::LeftButton && window_.windowHandle())
        window_.windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

void WaylandTitleBar::resizeEvent(QResizeEvent*) {
    // On a 300-pixel bar the box lands at x = 300 - 22 - 4 = 274 and y = (30 - 22) / 2 = 4.
    closeButton_->setGeometry(width() - ButtonSize - ButtonMargin, (height() - ButtonSize) / 2,
                              ButtonSize, ButtonSize);
}

// The bar spans the window's width and follows its title.
bool WaylandTitleBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        // The window already has its new size when this event arrives. A new width for the bar
        // brings on resizeEvent(), which moves the close button.
        if (event->type() == QEvent::Resize)
            setGeometry(0, 0, window_.width(), Height);
        else if (event->type() == QEvent::WindowTitleChange)
            update();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace plimtok
