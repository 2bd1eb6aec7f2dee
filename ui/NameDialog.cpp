// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameDialog.h"

#include "FramePlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace plimtok {

NameDialog::NameDialog(std::string& playerName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      playerName_(playerName) {
    setObjectName("PasswordDlg");
    // A window of its own inherits no font: it takes the main window's.
    if (parent)
        setFont(parent->font());
    setWindowTitle("Password Dialog");
    setFixedSize(233, 93);
    setSizeGripEnabled(false);

    promptLabel = new QLabel(QString::fromUtf8("Введите имя(свое):"), this);
    promptLabel->setObjectName("Label1");
    promptLabel->setGeometry(8, 9, 98, 13);
    // Widened to its text, as the main window's labels are.
    promptLabel->resize(std::max(promptLabel->width(), promptLabel->sizeHint().width()),
                        promptLabel->height());

    nameField = new QLineEdit(this);
    nameField->setObjectName("Password");
    nameField->setGeometry(8, 27, 217, 21);
    nameField->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "$".
    nameField->setStyleSheet("lineedit-password-character: 36");
    // Qt's own menu would speak English beside the dialog's texts.
    nameField->setContextMenuPolicy(Qt::PreventContextMenu);
    // A screen reader names the field by its prompt.
    promptLabel->setBuddy(nameField);

    okButton = new QPushButton(QString::fromUtf8("Готово!"), this);
    okButton->setObjectName("OKBtn");
    okButton->setGeometry(70, 59, 75, 25);
    okButton->setDefault(true);
    okButton->setAutoDefault(true);

    cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("CancelBtn");
    cancelButton->setGeometry(150, 59, 75, 25);
    cancelButton->setAutoDefault(false);

    setTabOrder(nameField, okButton);
    setTabOrder(okButton, cancelButton);

    connect(okButton, &QPushButton::clicked, this, &NameDialog::acceptName);
    // Esc and the close box reject the dialog, as Cancel does.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int NameDialog::exec() {
    if (!placed_) {
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The frame, once the window manager has put it on, is centred.
            const QRect area = screen->availableGeometry();
            FramePlacement::keep(*this, [area, this](QSize frameExtra) {
                QRect outer(QPoint(0, 0), size() + frameExtra);
                outer.moveCenter(area.center());
                return outer;
            });
        }
    }
    nameField->setFocus();
    return QDialog::exec();
}

void NameDialog::acceptName() {
    playerName_ = nameField->text().toStdString();
    accept();
}

} // namespace plimtok
