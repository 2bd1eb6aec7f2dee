// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameDialog.h"
#include "WindowTest.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

// Checks the look of NameDialog and how it hands a name back through the string given to its
// constructor. Tests that run it modally queue a step on the answerer before exec(), because
// exec() blocks until the dialog closes and the step has to act while it is open. Once exec()
// returns, they look at the caller's string: accepting replaces it, and the other ways out leave
// it alone.
class PasswordDialogTest : public WindowTest {
    Q_OBJECT

  private slots:
    void theDialogHasItsCaptionSizeAndButtons() {
        std::string name;
        NameDialog dialog(name);
        QCOMPARE(dialog.windowTitle(), QString("Password Dialog"));
        QCOMPARE(dialog.size(), QSize(233, 93));
        // Equal minimum and maximum sizes are what keep the player from resizing the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.promptLabel->text(), QString::fromUtf8("Введите имя(свое):"));
        // The prompt grows to the right to show its whole text.
        QCOMPARE(dialog.promptLabel->pos(), QPoint(8, 9));
        QCOMPARE(dialog.promptLabel->height(), 13);
        QVERIFY(dialog.promptLabel->width() >= 98);
        // The text width depends on the font, so it is compared with the size hint and not with a
        // fixed number.
        QVERIFY(dialog.promptLabel->width() >= dialog.promptLabel->sizeHint().width());
        QCOMPARE(dialog.nameField->geometry(), QRect(8, 27, 217, 21));
        QCOMPARE(dialog.okButton->text(), QString::fromUtf8("Готово!"));
        QCOMPARE(dialog.okButton->geometry(), QRect(70, 59, 75, 25));
        QVERIFY(dialog.okButton->isDefault());
        QCOMPARE(dialog.cancelButton->text(), QString("Cancel"));
        // The right edge is 150 + 75 = 225, in line with the field's 8 + 217.
        QCOMPARE(dialog.cancelButton->geometry(), QRect(150, 59, 75, 25));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    void everyTypedCharacterShowsAsADollar() {
        std::string name;
        NameDialog dialog(name);
        dialog.show();
        dialog.nameField->setText(QString::fromUtf8("Ян 1"));
        // One dollar stands for each character, the space included, and not for each of the six
        // UTF-8 bytes. text() would still return what was typed.
        QCOMPARE(dialog.nameField->displayText(), QString("$$$$"));
    }

    // What the player types is kept exactly: Cyrillic, spaces, any character.
    void okStoresTheNameExactlyAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("latin") << "Ann";
        QTest::newRow("cyrillic") << QString::fromUtf8("Пётр Иванович");
        QTest::newRow("spaces kept") << "  two  ";
        QTest::newRow("one space") << " ";
        // The star symbol takes two QChars and four UTF-8 bytes, so cutting or converting by
        // single units would damage it.
        QTest::newRow("beyond the basic plane") << QString::fromUtf8("звезда 🌟 星");
        QTest::newRow("markup") << "<b>bold</b> \\par {";
        QTest::newRow("empty") << "";
    }
    void okStoresTheNameExactlyAsTyped() {
        QFETCH(QString, typed);
        // A non-empty start lets the "empty" row show that OK really overwrites the string.
        std::string name = "before";
        NameDialog dialog(name);
        answerer.then(ModalAnswerer::typeName(typed));
        dialog.exec();
        QCOMPARE(QString::fromStdString(name), typed);
        QVERIFY(answerer.unexpected.isEmpty());
    }

    void cancelEscAndTheCloseBoxKeepTheName_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancelEscAndTheCloseBoxKeepTheName() {
        QFETCH(int, how);
        std::string name;
        NameDialog dialog(name);
        answerer.then([how](QWidget* modal) {
            // The cast is unchecked, so the step relies on this dialog being the modal widget it
            // is given.
            auto* dlg = static_cast<NameDialog*>(modal);
            dlg->nameField->setText("typed");
            if (how == 0)
                dlg->cancelButton->click();
            else if (how == 1)
                QTest::keyClick(dlg, Qt::Key_Escape);
            else
                dlg->close();
        });
        dialog.exec();
        QVERIFY(name.empty());
        // Without this, a step that never ran would also leave the name empty and the test would
        // pass for nothing.
        QVERIFY(answerer.scriptDone());
    }

    void enterAcceptsTheName() {
        std::string name;
        NameDialog dialog(name);
        answerer.then([](QWidget* modal) {
            auto* dlg = static_cast<NameDialog*>(modal);
            QTest::keyClicks(dlg->nameField, "Kim");
            // The key goes to the field, not to the button, so it has to travel on to the dialog's
            // default button to accept.
            QTest::keyClick(dlg->nameField, Qt::Key_Return);
        });
        dialog.exec();
        QCOMPARE(name, std::string("Kim"));
    }

    void theFieldKeepsItsTextAndTheDialogItsPlaceBetweenShowings() {
        std::string name;
        NameDialog dialog(name);
        QPoint firstPlace;
        QRect firstFrame;
        // The steps fill locals by reference, so their values may be read only after the exec()
        // that runs them.
        answerer.then([&](QWidget* modal) {
            firstPlace = modal->pos();
            firstFrame = modal->frameGeometry();
            // Moves the dialog off its first place, so centring it again at the second showing
            // would be noticed.
            modal->move(modal->pos() + QPoint(40, 30));
            // typeName returns a step, which is called at once here to enter the name and accept.
            ModalAnswerer::typeName("Vera")(modal);
        });
        QString shownSecondTime;
        QPoint secondPlace;
        // Both steps are queued before the first exec(), and each showing uses up one, in order.
        answerer.then([&](QWidget* modal) {
            auto* dlg = static_cast<NameDialog*>(modal);
            shownSecondTime = dlg->nameField->text();
            secondPlace = modal->pos();
            dlg->cancelButton->click();
        });
        dialog.exec();
        dialog.exec();
        // Centres are rounded to whole pixels, hence the tolerance of 2 for both axes together.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The frame, title bar and borders included, is what the player sees centred.
        QVERIFY2((firstFrame.center() - screen.center()).manhattanLength() <= 2,
                 "centred on the screen the first time");
        QCOMPARE(shownSecondTime, QString("Vera"));
        QCOMPARE(secondPlace, firstPlace + QPoint(40, 30));
    }
};

QTEST_MAIN(PasswordDialogTest)
#include "PasswordDialogTest.moc"
