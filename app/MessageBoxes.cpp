// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxes.h"

#include "CaptionRoom.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

namespace plimtok::MessageBoxes {

namespace {
QString& titleStorage() {
    static QString title;
    return title;
}

bool errorBoxOpen = false;

// The frame another window of the game already wears, as the space it adds
// on each side; none where no window manager frames the windows (or has not
// yet), or where positions are the compositor's to choose.
QMargins frameOfAnotherWindow(const QWidget& box) {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window == &box || !window->isVisible())
            continue;
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        const QMargins extents(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        if (!extents.isNull())
            return extents;
    }
    return {};
}

// Qt centres a box by its client area less a guessed frame, while a window
// manager such as openbox keeps the client where it is put and adds its
// title bar above: the box then sits high. The same window manager frames
// the box as it framed the game's window, so the box is put, before it is
// mapped, where that frame is centred on the screen. Where no window wears
// a frame yet, Qt's own placement stays.
class CentredMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override {
        // The box fixes its size here, before it is mapped.
        QMessageBox::showEvent(event);
        QMargins frame = frameOfAnotherWindow(*this);
        // A box cannot be resized, so it wears no grip along its bottom
        // edge: only the border its sides have.
        frame.setBottom(frame.left());
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (frame.isNull() || !screen)
            return;
        const QRect area = screen->availableGeometry();
        const QSize outer = size().grownBy(frame);
        move(area.left() + (area.width() - outer.width()) / 2 + frame.left(),
             area.top() + (area.height() - outer.height()) / 2 + frame.top());
    }
};

// The texts may hold a player's name: never read them as rich text.
int runBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escapeButton) {
    CentredMessageBox box(icon, caption, text, buttons);
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(escapeButton);
    box.setObjectName("PlimtokMessageBox");
    makeRoomForCaption(box);
    return box.exec();
}
} // namespace

void setApplicationTitle(const QString& title) {
    titleStorage() = title;
}
QString applicationTitle() {
    return titleStorage();
}

void showPlain(const QString& text) {
    runBox(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool askOkCancel(const QString& text, const QString& caption) {
    return runBox(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                  QMessageBox::Cancel) == QMessageBox::Ok;
}

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QChar('.'))
        return message + '.';
    return message;
}

void showError(const QString& message) {
    if (errorBoxOpen)
        return;
    errorBoxOpen = true;
    struct Reset {
        ~Reset() { errorBoxOpen = false; }
    } reset;
    runBox(QMessageBox::Critical, applicationTitle(), errorBoxText(message), QMessageBox::Ok,
           QMessageBox::Ok);
}

} // namespace plimtok::MessageBoxes
