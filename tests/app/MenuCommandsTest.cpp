// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameFolder.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "WindowTest.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace plimtok;
using namespace plimtok::test;

// The level entry, the help text, saving and leaving, from the menus.
class MenuCommandsTest : public WindowTest {
    Q_OBJECT

  private slots:
    void theLevelEntryShowsWithoutTakingTheFocus() {
        GameFolder folder;
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.showLevelEntryAction->trigger();
        QVERIFY(form.levelEntry->isVisible());
        QVERIFY(form.levelEntryCaption->isVisible());
        // The entry opens with "0" and not with the current level, which is 1 until something
        // changes it.
        QCOMPARE(form.levelEntry->text(), QString("0"));
        QVERIFY(!form.levelEntry->hasFocus());
        // The keys still reach the piece until the player clicks the entry.
        QTest::keyClick(&form, Qt::Key_Right);
        QCOMPARE(form.game.state.PlayerCol, std::int16_t{1});
    }

    void reactivatingTheWindowGivesTheShownLevelEntryTheFocus() {
        GameFolder folder;
        MainWindow form;
        form.show();
        // Focus follows activation, so this test waits until the window is active; waiting for it
        // to be exposed would be too weak.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.showLevelEntryAction->trigger();
        QVERIFY(!form.levelEntry->hasFocus());
        // The help box takes the window's activation. Offscreen nothing gives
        // it back when the box closes, as a window manager would: the test does.
        answerer.then(ModalAnswerer::ok());
        // The box is modal, so trigger() returns after it has closed. Its answer has to be queued
        // before this call.
        form.helpAction->trigger();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.levelEntry);
        // The key goes to the widget that holds the focus, as a real key press would. Sent to the
        // form, it would bypass the entry and prove nothing about the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(form.game.state.PlayerCol, std::int16_t{0});
    }

    // The text is read as a floating point number, cut to a whole number and kept in the eight
    // bits of Level: 2.9 gives 2, -1 wraps to 256 - 1 = 255, and 300 gives 300 - 256 = 44. 1e30
    // lies far outside the 64-bit range and is expected to give 0.
    void enterInTheLevelEntrySetsTheLevel_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("level");
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("2.9") << "2.9" << 2;
        QTest::newRow("-1") << "-1" << 255;
        QTest::newRow("300") << "300" << 44;
        QTest::newRow("1e30") << "1e30" << 0;
    }
    void enterInTheLevelEntrySetsTheLevel() {
        QFETCH(QString, typed);
        QFETCH(int, level);
        GameFolder folder;
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.showLevelEntryAction->trigger();
        form.levelEntry->setFocus();
        // The entry already holds "0". Without clearing it, typing "-1" would leave "0-1", which
        // is not a number.
        form.levelEntry->clear();
        QTest::keyClicks(form.levelEntry, typed);
        // Arrow keys edit the entry while it has the focus.
        QTest::keyClick(form.levelEntry, Qt::Key_Down);
        QCOMPARE(form.game.state.PlayerRow, std::int16_t{0});
        QTest::keyClick(form.levelEntry, Qt::Key_Return);
        // Level is an unsigned eight-bit value, so it is widened to int to match the data column.
        QCOMPARE(int{form.game.state.Level}, level);
        QVERIFY(form.levelEntry->isHidden());
        QVERIFY(form.levelEntryCaption->isHidden());
        // The keys reach the piece again.
        QTest::keyClick(&form, Qt::Key_Down);
        QCOMPARE(form.game.state.PlayerRow, std::int16_t{1});
    }

    // Some parsers, strtod among them, accept "0x10", so that row pins down that the entry rejects
    // it. The empty row checks that a blank entry is an error and does not count as level 0.
    void textThatIsNotANumberShowsAnErrorAndKeepsTheLevel_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("abc") << "abc";
        QTest::newRow("empty") << "";
        QTest::newRow("hexadecimal") << "0x10";
    }
    void textThatIsNotANumberShowsAnErrorAndKeepsTheLevel() {
        QFETCH(QString, typed);
        GameFolder folder;
        MainWindow form;
        form.show();
        form.showLevelEntryAction->trigger();
        form.levelEntry->setText(typed);
        answerer.then(ModalAnswerer::ok());
        // Emitting the signal runs the handler directly, so the test needs neither the focus nor
        // an active window. The error box opens and closes inside this call.
        emit form.levelEntry->returnPressed();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].text, "'" + typed + "' is not a valid floating point value.");
        QCOMPARE(form.game.state.Level, std::uint8_t{1});
        // After an error the entry stays open for another try, whereas an accepted number hides
        // it.
        QVERIFY(form.levelEntry->isVisible());
    }

    void helpShowsItsTextExactlyAndTheGameGoesOn() {
        GameFolder folder;
        MainWindow form;
        form.show();
        form.game.state.PlayerName = "Ann";
        form.newGameAction->trigger();
        bool runningBehind = false;
        // onOpen runs while the box is up. The timers are sampled there because a check after
        // trigger() could not tell a game that ran on from one that was stopped and restarted.
        answerer.onOpen = [&](QWidget*) {
            runningBehind = form.redrawTimer->isEnabled() && form.tickTimer->isEnabled();
        };
        answerer.then(ModalAnswerer::ok());
        form.helpAction->trigger();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        const QString help = answerer.seen[0].text;
        QCOMPARE(help,
                 QString::fromUtf8("Чтобы начать игру, нажмите Стрелку или Игра->Новая игра\n"
                                   "Чтобы изменить сложность игры , нажмите Игра->Уровень\n"
                                   "Чтобы изменить настройки, выберите пункт Игра->Настройки\n"
                                   "Продолжить, чтоб вернуться в начатую игру\n\n\n\n"));
        QCOMPARE(answerer.seen[0].caption, MessageBoxes::applicationTitle());
        QVERIFY(runningBehind);
    }

    // The window is not shown and no game is started, so the action works on the initial state.
    // Two saves must give two lines: the second is added and does not replace the first.
    void saveBeforeAnyGameWritesScoreZeroAndLevelOne() {
        GameFolder folder;
        MainWindow form;
        form.saveResultAction->trigger();
        form.saveResultAction->trigger();
        const auto lines = folder.ratingLines();
        QCOMPARE(lines.size(), std::size_t{2});
        for (const std::string& line : lines) {
            const QString text = QString::fromStdString(line);
            // No name has been set, so nothing stands between "Имя:" and " Дата:". The date varies
            // from run to run, so the two ends of the line are compared and the middle is left
            // out.
            QVERIFY2(text.startsWith(QString::fromUtf8("Имя: Дата:")), qPrintable(text));
            QVERIFY2(text.endsWith(QString::fromUtf8(" не прошел, не жулил! Счет:0 Сложность:1")),
                     qPrintable(text));
        }
    }

    // findChild looks the actions up by object name, so these strings must match the names the
    // window gives them.
    void bothExitItemsEndTheProgramAtOnce_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("menu bar") << "N11";
        QTest::newRow("popup") << "N1";
    }
    void bothExitItemsEndTheProgramAtOnce() {
        QFETCH(QString, item);
        GameFolder folder;
        MainWindow form;
        form.show();
        form.game.state.PlayerName = "Ann";
        form.newGameAction->trigger();
        // The analyzer reports the slot object singleShot allocates as leaked: it does not
        // follow the hand-over to Qt's one-shot timer, which deletes it after the call.
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): Qt owns and frees the slot
        QTimer::singleShot(0, &form, [&] { form.findChild<QAction*>(item)->trigger(); });
        // A program that failed to leave would be stopped here with code 99.
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): Qt owns and frees the slot
        QTimer::singleShot(5000, &form, [] { QCoreApplication::exit(99); });
        // A quit request made before exec() starts has no effect, so the item is triggered from a
        // zero-delay timer inside the loop. Both timers have the form as context: the 5000 ms
        // fallback is dropped with the form and cannot end the next row's loop.
        QCOMPARE(QCoreApplication::exec(), 0);
        // A game is running at this point, yet leaving it opens no box and writes no result line.
        QVERIFY(answerer.seen.empty());
        QVERIFY(folder.ratingBytes().isEmpty());
    }
};

QTEST_MAIN(MenuCommandsTest)
#include "MenuCommandsTest.moc"
