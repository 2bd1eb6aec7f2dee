#include "NameDialog.h"
#include "WindowTest.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

class PasswordDialogTest : public WindowTest {
    Q_OBJECT

  private slots:
    void theDialogHasItsCaptionSizeAndButtons()
    {
        std::string name;
        TPasswordDlg dialog(name);
        QCOMPARE(dialog.windowTitle(), QString("Password Dialog"));
        QCOMPARE(dialog.size(), QSize(233, 93));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.Label1->text(), QString::fromUtf8("Введите имя(свое):"));
        QCOMPARE(dialog.Label1->geometry(), QRect(8, 9, 98, 13));
        QCOMPARE(dialog.Password->geometry(), QRect(8, 27, 217, 21));
        QCOMPARE(dialog.OKBtn->text(), QString::fromUtf8("Готово!"));
        QCOMPARE(dialog.OKBtn->geometry(), QRect(70, 59, 75, 25));
        QVERIFY(dialog.OKBtn->isDefault());
        QCOMPARE(dialog.CancelBtn->text(), QString("Cancel"));
        QCOMPARE(dialog.CancelBtn->geometry(), QRect(150, 59, 75, 25));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    void everyTypedCharacterShowsAsADollar()
    {
        std::string name;
        TPasswordDlg dialog(name);
        dialog.show();
        dialog.Password->setText(QString::fromUtf8("Ян 1"));
        QCOMPARE(dialog.Password->displayText(), QString("$$$$"));
    }

    // What the player types is kept exactly: Cyrillic, spaces, any character.
    void okStoresTheNameExactlyAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("latin") << "Ann";
        QTest::newRow("cyrillic") << QString::fromUtf8("Пётр Иванович");
        QTest::newRow("spaces kept") << "  two  ";
        QTest::newRow("one space") << " ";
        QTest::newRow("beyond the basic plane") << QString::fromUtf8("звезда 🌟 星");
        QTest::newRow("markup") << "<b>bold</b> \\par {";
        QTest::newRow("empty") << "";
    }
    void okStoresTheNameExactlyAsTyped()
    {
        QFETCH(QString, typed);
        std::string name = "before";
        TPasswordDlg dialog(name);
        answerer.then(ModalAnswerer::typeName(typed));
        dialog.exec();
        QCOMPARE(QString::fromStdString(name), typed);
        QVERIFY(answerer.unexpected.isEmpty());
    }

    void cancelEscAndTheCloseBoxKeepTheName_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancelEscAndTheCloseBoxKeepTheName()
    {
        QFETCH(int, how);
        std::string name;
        TPasswordDlg dialog(name);
        answerer.then([how](QWidget* modal) {
            auto* dlg = static_cast<TPasswordDlg*>(modal);
            dlg->Password->setText("typed");
            if (how == 0)
                dlg->CancelBtn->click();
            else if (how == 1)
                QTest::keyClick(dlg, Qt::Key_Escape);
            else
                dlg->close();
        });
        dialog.exec();
        QVERIFY(name.empty());
        QVERIFY(answerer.scriptDone());
    }

    void enterAcceptsTheName()
    {
        std::string name;
        TPasswordDlg dialog(name);
        answerer.then([](QWidget* modal) {
            auto* dlg = static_cast<TPasswordDlg*>(modal);
            QTest::keyClicks(dlg->Password, "Kim");
            QTest::keyClick(dlg->Password, Qt::Key_Return);
        });
        dialog.exec();
        QCOMPARE(name, std::string("Kim"));
    }

    void theFieldKeepsItsTextAndTheDialogItsPlaceBetweenShowings()
    {
        std::string name;
        TPasswordDlg dialog(name);
        QPoint firstPlace;
        answerer.then([&](QWidget* modal) {
            firstPlace = modal->pos();
            modal->move(modal->pos() + QPoint(40, 30));
            ModalAnswerer::typeName("Vera")(modal);
        });
        QString shownSecondTime;
        QPoint secondPlace;
        answerer.then([&](QWidget* modal) {
            auto* dlg = static_cast<TPasswordDlg*>(modal);
            shownSecondTime = dlg->Password->text();
            secondPlace = modal->pos();
            dlg->CancelBtn->click();
        });
        dialog.exec();
        dialog.exec();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2((QRect(firstPlace, dialog.size()).center() - screen.center()).manhattanLength() <= 2,
                 "centred on the screen the first time");
        QCOMPARE(shownSecondTime, QString("Vera"));
        QCOMPARE(secondPlace, firstPlace + QPoint(40, 30));
    }
};

QTEST_MAIN(PasswordDialogTest)
#include "PasswordDialogTest.moc"
