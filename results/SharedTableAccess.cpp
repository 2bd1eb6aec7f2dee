// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedTableAccess.h"

#include "PlayerKeyFile.h"
#include "SharedServer.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace plimtok {

// Hands out the one SharedServer in use and the player's key. server() builds the object from the
// saved address and returns the same pointer afterwards; askForServer() falls back to a dialog and
// saves what it accepts, while setServerOverride() leaves the settings alone. Both emit
// serverChanged() only after server_ is set, so a slot may call server() at once.
SharedTableAccess::SharedTableAccess(QObject* parent)
    : SharedTableAccess(SharedServerSettings(), playerKeyFileName(), parent) {}

SharedTableAccess::SharedTableAccess(const SharedServerSettings& settings,
                                     const QString& keyFileName, QObject* parent)
    : QObject(parent), settings_(settings), keyFileName_(keyFileName) {}

SharedServer* SharedTableAccess::server() {
    if (server_)
        return server_;
    // A missing or unusable address is not remembered, so the next call reads the settings again.
    const std::optional<QUrl> url = serverUrl(settings_.serverAddress());
    if (!url)
        return nullptr;
    server_ = new SharedServer(*url, this);
    return server_;
}

SharedServer* SharedTableAccess::askForServer(QWidget* parent) {
    if (SharedServer* known = server())
        return known;
    // Declared outside the loop so that a refused text comes back for correction instead of being
    // lost with its dialog.
    QString address = QStringLiteral("https://");
    for (;;) {
        QInputDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("serverAddressDialog"));
        dialog.setWindowTitle(QStringLiteral("PLIMTOK: общий рейтинг"));
        dialog.setLabelText(QStringLiteral("Адрес сервера общего рейтинга. Результат уйдёт туда, "
                                           "только когда вы его отправите:"));
        dialog.setTextValue(address);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        address = dialog.textValue();
        if (const std::optional<QUrl> url = serverUrl(address)) {
            settings_.setServerAddress(url->toString());
            server_ = new SharedServer(*url, this);
            emit serverChanged();
            return server_;
        }
        QMessageBox::warning(parent, QStringLiteral("PLIMTOK: общий рейтинг"),
                             QStringLiteral("Это не адрес сервера: нужен адрес вида "
                                            "https://имя-сервера или http://имя-сервера:порт."));
    }
}

void SharedTableAccess::setServerOverride(const QUrl& server) {
    // Pointers that server() returned earlier are dead after this; their holders must take the new
    // one on serverChanged().
    delete server_;
    server_ = new SharedServer(server, this);
    emit serverChanged();
}

SigningKey SharedTableAccess::key() {
    return loadOrCreatePlayerKey(keyFileName_);
}

std::optional<QString> SharedTableAccess::ownFingerprint() {
    const std::optional<SigningKey> key = existingPlayerKey(keyFileName_);
    if (!key)
        return std::nullopt;
    return QString::fromStdString(key->fingerprint());
}

} // namespace plimtok
