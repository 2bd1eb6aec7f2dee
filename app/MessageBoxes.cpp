#include "MessageBoxes.h"

#include "CaptionRoom.h"
#include "FramePlacement.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace plimtok::MessageBoxes {

namespace {
QString& titleStorage() {
    static QString title;
    return title;
}

bool errorBoxOpen = false;

// Qt centres a box by its own size, and the window manager's frame then
// hangs it half a title bar above the screen's centre: once the frame is
// known, the box is centred frame and all, as the name dialog is.
void CentreOnScreen(QMessageBox& box) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    FramePlacement::KeepOnceFramed(box, [area, &box](QSize frameExtra) {
        QRect outer(QPoint(0, 0), box.size() + frameExtra);
        outer.moveCenter(area.center());
        return outer;
    });
}

// The texts may hold a player's name: never read them as rich text.
int runBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escapeButton) {
    QMessageBox box(icon, caption, text, buttons);
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(escapeButton);
    box.setObjectName("PlimtokMessageBox");
    MakeRoomForCaption(box);
    CentreOnScreen(box);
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
