#include "NameDialog.h"

#include "FramePlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace plimtok {

TPasswordDlg::TPasswordDlg(std::string& playerName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      playerName_(playerName)
{
    setObjectName("PasswordDlg");
    // A window of its own inherits no font: it takes the main window's.
    if (parent)
        setFont(parent->font());
    setWindowTitle("Password Dialog");
    setFixedSize(233, 93);
    setSizeGripEnabled(false);

    Label1 = new QLabel(QString::fromUtf8("Введите имя(свое):"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(8, 9, 98, 13);
    // Widened to its text, as the main window's labels are.
    Label1->resize(std::max(Label1->width(), Label1->sizeHint().width()), Label1->height());

    Password = new QLineEdit(this);
    Password->setObjectName("Password");
    Password->setGeometry(8, 27, 217, 21);
    Password->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "$".
    Password->setStyleSheet("lineedit-password-character: 36");

    OKBtn = new QPushButton(QString::fromUtf8("Готово!"), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(70, 59, 75, 25);
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);

    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(150, 59, 75, 25);
    CancelBtn->setAutoDefault(false);

    setTabOrder(Password, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(OKBtn, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    // Esc and the close box reject the dialog, as Cancel does.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

int TPasswordDlg::exec()
{
    if (!placed_) {
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The frame, once the window manager has put it on, is centred.
            const QRect area = screen->availableGeometry();
            FramePlacement::Keep(*this, [area, this](QSize frameExtra) {
                QRect outer(QPoint(0, 0), size() + frameExtra);
                outer.moveCenter(area.center());
                return outer;
            });
        }
    }
    Password->setFocus();
    return QDialog::exec();
}

void TPasswordDlg::OKBtnClick()
{
    playerName_ = Password->text().toStdString();
    accept();
}

} // namespace plimtok
