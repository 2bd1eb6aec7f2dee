// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationTitle.h"
#include "GameFolder.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "WindowLayout.h"
#include "WindowTest.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

// The main window as the player first sees it: every component where the
// layout puts it, with its first state and text, and the menus.
class MainWindowLayoutTest : public WindowTest {
    Q_OBJECT

  private slots:
    // One row for each component, by object name. For a label the width is a minimum, for the
    // others the rectangle must match exactly.
    void everyComponentHasItsPlaceStateAndText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("text");
        auto row = [](const char* name, QRect geometry, bool visible, const char* text = "") {
            QTest::newRow(name) << QString(name) << geometry << visible << QString::fromUtf8(text);
        };
        row("Label6", QRect(8, 120, 23, 13), true, "Счёт");
        row("Label7", QRect(0, 80, 56, 13), true, "Сложность");
        // The picture spans x from 80 to 980, so the arrow in the next row lies within it and
        // shows only if it is stacked above.
        row("Image3", QRect(80, 0, 900, 600), true);
        row("Image4", QRect(144, 48, 80, 30), true);
        // This label and Edit3 are the two components that start hidden; the level entry action
        // brings up the entry.
        row("Label1", QRect(0, 40, 73, 13), false, "Вводите сюды");
        row("Label4", QRect(8, 168, 49, 13), true, "Осталось");
        row("Label5", QRect(8, 184, 44, 13), true, "времени");
        row("Edit1", QRect(0, 96, 49, 21), true, "Edit1");
        row("Edit2", QRect(0, 136, 49, 21), true, "Edit2");
        row("Edit3", QRect(0, 56, 65, 21), false, "0");
        row("Edit4", QRect(0, 200, 65, 21), true, "");
        row("LabeledEdit1", QRect(0, 240, 65, 21), true, "");
        row("LabeledEdit1Label", QRect(0, 224, 34, 13), true, "Звёзд:");
    }

    // The window is built from its layout table: every row here is a row
    // there, in the order the components are made, and nothing more.
    void theLayoutTableHoldsEveryComponentInCreationOrder() {
        QStringList names;
        for (const ComponentSpec& spec : MainWindowComponents())
            names << spec.objectName;
        // Compared as an ordered list, so swapping two rows fails although no name is lost: the
        // order decides which widget covers which.
        QCOMPARE(names, QStringList({"BoardArea", "Label6", "Label7", "Image3", "Image4", "Label1",
                                     "Label4", "Label5", "Edit1", "Edit2", "Edit3", "Edit4",
                                     "LabeledEdit1", "LabeledEdit1Label"}));
        GameFolder folder;
        MainWindow form;
        // Later components lie above earlier ones: the arrow above the title.
        const QObjectList stacking = form.centralWidget()->children();
        // children() runs from the bottom of the pile to the top, so a greater index lies nearer
        // the player.
        QVERIFY(stacking.indexOf(form.startArrow) > stacking.indexOf(form.titleView));
        QVERIFY(stacking.indexOf(form.titleView) > stacking.indexOf(form.boardView));
    }
    void everyComponentHasItsPlaceStateAndText() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(bool, visible);
        QFETCH(QString, text);
        GameFolder folder;
        MainWindow form;
        form.show();
        auto* widget = form.findChild<QWidget*>(name);
        // Stops the test on a misspelt or missing name, before the pointer is used below.
        QVERIFY2(widget, qPrintable(name));
        // isVisible() is true only inside a window that is itself shown, hence form.show() above.
        QCOMPARE(widget->isVisible(), visible);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text(), text);
            // A label grows to the right to show its whole caption.
            QCOMPARE(label->pos(), geometry.topLeft());
            QCOMPARE(label->height(), geometry.height());
            // The layout width is the least a label may have. Label5 is laid out 44 wide, and a
            // font that needs more makes it wider while its left edge stays put.
            QVERIFY(label->width() >= geometry.width());
            QVERIFY(label->width() >= label->sizeHint().width());
        } else {
            QCOMPARE(widget->geometry(), geometry);
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            QCOMPARE(edit->text(), text);
            // Only the level entry can ever take the keyboard.
            QCOMPARE(edit->isEnabled(), name == "Edit3");
        }
    }

    void theWindowIsPlacedSizedAndCaptioned() {
        GameFolder folder;
        MainWindow form;
        form.show();
        QCOMPARE(form.windowTitle(), QString("PLIMTOK"));
        // Place and size are taken with the window's frame, title bar included, so the room inside
        // is checked separately below.
        QCOMPARE(form.frameGeometry().topLeft(), QPoint(25, 50));
        QCOMPARE(form.frameGeometry().size(), QSize(990, 655));
        // The board starts at x = 80 and is 900 wide, so it ends at 980; a narrower central area
        // would cut it off.
        QVERIFY(form.centralWidget()->width() >= 980);
        QVERIFY(form.centralWidget()->height() >= 600);
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!form.windowIcon().isNull());
        QCOMPARE(form.redrawTimer->interval(), 51u);
        // Both timers exist from the start but stay off until a game begins, so an idle window
        // draws no frames and counts no time.
        QVERIFY(!form.redrawTimer->isEnabled());
        QVERIFY(!form.tickTimer->isEnabled());
    }

    // The window is not shown here, so the pictures must be in place as soon as the constructor
    // returns.
    void theBuiltInPicturesHaveTheirSizes() {
        GameFolder folder;
        MainWindow form;
        QCOMPARE(form.titleView->picture().size(), QSize(900, 600));
        QCOMPARE(form.startArrow->picture().size(), QSize(80, 30));
        QVERIFY(form.startArrow->pictureShown());
    }

    void theMenusHoldEveryItemInOrder() {
        GameFolder folder;
        MainWindow form;
        // Each item as parent/name=caption, depth first.
        QStringList tree;
        // A std::function because the lambda calls itself, which an auto variable could not do in
        // its own initialiser.
        std::function<void(const QString&, const QList<QAction*>&)> walk =
            [&](const QString& parent, const QList<QAction*>& actions) {
                for (QAction* action : actions) {
                    // A separator has no caption, so "-" stands in for it, as in the menu table.
                    tree << parent + "/" + action->objectName() + "=" +
                                (action->isSeparator() ? QString("-") : action->text());
                    // An item comes before what its submenu holds, and gives its name as their
                    // parent: MainMenu1/N7, then N7/N8 and the rest, and only later MainMenu1/N14.
                    if (action->menu())
                        walk(action->objectName(), action->menu()->actions());
                }
            };
        walk("MainMenu1", form.menuBar()->actions());
        walk("PopupMenu1", form.popupMenu->actions());
        // Adjacent literals join with nothing between them, so "Новая " and "игра" make one
        // caption. Only '|' separates items, and a new one must bring its own.
        const QStringList expected =
            QString::fromUtf8(
                "MainMenu1/N7=Игра|N7/N8=Новая "
                "игра|N7/N9=Уровень|N7/N10=Настройки|N10/N12=Граф.Режим|"
                "N10/N13=Сохранить|N7/N18=Новая "
                "кампания|MainMenu1/N14=Продолжить|MainMenu1/N11=Выход|"
                "MainMenu1/N15=?|N15/N16=Помощь|N15/N17=О программе|PopupMenu1/N4=Прервать|"
                "PopupMenu1/N2=-|PopupMenu1/N1=Выход|PopupMenu1/N3=Жульничество|N3/N6=Включить|"
                "N3/N5=Отключить")
                .split('|');
        QCOMPARE(tree, expected);
        // The window builds the menus from the table, row by row.
        QStringList fromTable;
        // Checked against the same list as the live menus, so a row added to the table needs a
        // matching entry above.
        for (const MenuItemSpec& item : MainWindowMenus())
            fromTable << QString(item.parent) + "/" + item.objectName + "=" +
                             QString::fromUtf8(item.caption);
        QCOMPARE(fromTable, expected);
    }

    // Wayland opens a popup only above the popup it belongs to; a submenu
    // owned by the window gives Qt's warning at every opening.
    void eachSubmenuBelongsToTheMenuThatHoldsItsItem() {
        GameFolder folder;
        MainWindow form;
        int submenus = 0;
        // findChildren searches the whole tree below the window, so submenus within submenus are
        // met too.
        for (QAction* item : form.findChildren<QAction*>()) {
            // The layout's items; a menu's own unnamed action holds nothing.
            if (!item->menu() || item->objectName().isEmpty())
                continue;
            ++submenus;
            QWidget* holder = nullptr;
            // An action is also tied to its own submenu, which must be passed over to find the
            // menu or menu bar where the item sits.
            for (QObject* object : item->associatedObjects())
                if (object != item->menu() &&
                    (qobject_cast<QMenu*>(object) || qobject_cast<QMenuBar*>(object)))
                    holder = qobject_cast<QWidget*>(object);
            QVERIFY2(holder, qPrintable(item->objectName()));
            // The message names the wrong owner and the right one, so a failure tells which menu
            // to look at.
            QVERIFY2(item->menu()->parentWidget() == holder,
                     qPrintable(item->objectName() + " belongs to " +
                                item->menu()->parentWidget()->objectName() + ", not " +
                                holder->objectName()));
        }
        // N7, N10, N15 and N3 hold the submenus. The count also fails if the loop above skipped
        // them and so checked nothing.
        QCOMPARE(submenus, 4);
    }

    void itemsWithoutAnActionDoNothing() {
        GameFolder folder;
        MainWindow form;
        const GameState before = form.game.state;
        // The first four are plain items without a handler, the last four merely hold a submenu.
        for (const char* name : {"N14", "N17", "N6", "N5", "N7", "N10", "N3", "N15"})
            form.findChild<QAction*>(name)->trigger();
        // Lets queued events and short timers run, so an effect that comes late is caught as well.
        QTest::qWait(20);
        QVERIFY(answerer.seen.empty());
        QCOMPARE(form.game.state.Board, before.Board);
        // GameOver is true before the first game, so no item may have started one.
        QCOMPARE(form.game.state.GameOver, true);
        QVERIFY(!form.redrawTimer->isEnabled());
        QVERIFY(!form.titleView->isHidden());
    }

    void aRightClickOpensThePopupExceptOnTheArrowAndTheLevelEntry() {
        GameFolder folder;
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Tells whether the popup came up for this target. It is hidden again each time, so the
        // next answer is about the next click alone.
        auto rightClick = [&](QWidget* target) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    target->mapToGlobal(QPoint(5, 5)));
            // A context menu event that a widget ignores goes on to its parent, so a target needs
            // no handler of its own for the popup to open.
            QApplication::sendEvent(target, &event);
            const bool opened = form.popupMenu->isVisible();
            form.popupMenu->hide();
            return opened;
        };
        form.showLevelEntryAction->trigger(); // shows the level entry
        QVERIFY(!rightClick(form.startArrow));
        QVERIFY(!rightClick(form.levelEntry));
        QVERIFY(rightClick(form.findChild<QLabel*>("Label6")));
        QVERIFY(rightClick(form.titleView));
        QVERIFY(rightClick(form.levelField));
    }

    void theApplicationTitleComesFromTheProgramName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/games/plimtok"
                               << "Plimtok";
        // The folder and everything from the first dot go, leaving PLIMTOK; then the first letter
        // is upper case and the rest lower, giving Plimtok.
        QTest::newRow("extension and case") << "./PLIMTOK.tar.exe"
                                            << "Plimtok";
        // The capital inside the name is lost too: myGame becomes Mygame.
        QTest::newRow("bare") << "myGame"
                              << "Mygame";
    }
    void theApplicationTitleComesFromTheProgramName() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitleFromPath(path), title);
    }

    // The last character decides: the p of nebo.bmp gets a full stop, a closing stop or
    // exclamation mark does not.
    void theErrorBoxAddsAFullStopAfterALetter_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("file name") << "Cannot open file nebo.bmp"
                                   << "Cannot open file nebo.bmp.";
        QTest::newRow("quote") << "'abc' is not a valid floating point value"
                               << "'abc' is not a valid floating point value.";
        QTest::newRow("ends with a stop") << "Done."
                                          << "Done.";
        QTest::newRow("ends with a bang") << "Oops!"
                                          << "Oops!";
        // There is no last character to look at, and the text must stay empty rather than become a
        // lone stop.
        QTest::newRow("empty") << ""
                               << "";
    }
    void theErrorBoxAddsAFullStopAfterALetter() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(MessageBoxes::errorBoxText(message), shown);
    }

    // The tests' own guard: a box opened while another is up is caught as
    // it shows, even inside the first box's answer, and the pile is closed.
    void boxesThatPileUpAreCaughtAtOnce() {
        QStringList caught;
        // Keeps the guard's reports, which are what this test checks.
        answerer.onUnexpected = [&](const QString& box) { caught << box; };
        int opened = 0;
        answerer.onOpen = [&](QWidget*) {
            // Boxes that would pile up without end, as a repeating failure
            // without the one-box guard does.
            while (opened < 50) {
                // Counted before the box opens, because that box runs this same callback while it
                // is up. Counted afterwards, each nested box would see the old number and the
                // limit of 50 would not be reached.
                ++opened;
                MessageBoxes::showPlain(QString("box %1").arg(opened));
            }
        };
        answerer.then(ModalAnswerer::ok());
        QElapsedTimer clock;
        clock.start();
        // Box 1 is counted here, so the first one opened inside it is box 2.
        ++opened;
        MessageBoxes::showPlain("box 1");
        QVERIFY2(clock.elapsed() < 10'000, "the pile took too long to end");
        QVERIFY(!caught.isEmpty());
        // The report names the newcomer and the box already up, so a failing test shows which two
        // collided.
        QVERIFY2(caught[0].contains("box 2") && caught[0].contains("box 1"), qPrintable(caught[0]));
        // A box left open would stay modal and block the tests that follow.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void aFailureThatRepeatsShowsOneErrorBoxAtATime() {
        MessageBoxes::setApplicationTitle("Plimtok");
        int nestedCalls = 0;
        // Fails again on the first opening alone: should a nested box open after all, it would not
        // open a third, and the test would still end.
        answerer.onOpen = [&](QWidget*) {
            // A timer failing again while the box is open.
            if (nestedCalls++ == 0)
                MessageBoxes::showError("Cannot open file vr.bmp");
        };
        // Two answers for three calls: the nested call shows no box and so uses none.
        answerer.then(ModalAnswerer::ok()).then(ModalAnswerer::ok());
        MessageBoxes::showError("Cannot open file vr.bmp");
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QCOMPARE(answerer.seen[0].caption, QString("Plimtok"));
        // The box shows the message with the full stop added after the p.
        QCOMPARE(answerer.seen[0].text, QString("Cannot open file vr.bmp."));
        // Once it is closed, the next failure shows again.
        MessageBoxes::showError("Cannot open file vr.bmp");
        // The guard must let go once the box closes, or later failures would pass unseen.
        QCOMPARE(answerer.seen.size(), std::size_t{2});
    }
};

// The data slots above run once for each row, with a new MainWindow where one is used, so rows
// share no window state.
QTEST_MAIN(MainWindowLayoutTest)
#include "MainWindowLayoutTest.moc"
