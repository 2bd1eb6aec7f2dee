// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxes.h"

#include "CaptionRoom.h"

#include <QMessageBox>

namespace plimtok::MessageBoxes {

namespace {
QString& titleStorage() {
    static QString title;
    return title;
}

bool errorBoxOpen = false;

// The texts may hold a player's name: never read them as rich text.
int runBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escapeButton) {
    QMessageBox box(icon, caption, text, buttons);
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
