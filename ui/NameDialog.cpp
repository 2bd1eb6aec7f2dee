#include "NameDialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace plimtok {

NameDialog::NameDialog(std::string& playerName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      playerName_(playerName)
{
    setObjectName("PasswordDlg");
    setWindowTitle("Password Dialog");
    setFixedSize(233, 93);
    setSizeGripEnabled(false);

    promptLabel = new QLabel(QString::fromUtf8("Введите имя(свое):"), this);
    promptLabel->setObjectName("Label1");
    promptLabel->setGeometry(8, 9, 98, 13);

    nameField = new QLineEdit(this);
    nameField->setObjectName("Password");
    nameField->setGeometry(8, 27, 217, 21);
    nameField->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "$".
    nameField->setStyleSheet("lineedit-password-character: 36");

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

int NameDialog::exec()
{
    if (!placed_) {
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    nameField->setFocus();
    return QDialog::exec();
}

void NameDialog::acceptName()
{
    playerName_ = nameField->text().toStdString();
    accept();
}

} // namespace plimtok
