// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameFolder.h"
#include "MainWindow.h"
#include "WindowTest.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

namespace {

QAccessibleInterface* accessibleOf(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    if (!face)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return face;
}

void pressOnAccessibleArrow(MainWindow& form) {
    QAccessibleActionInterface* actions = accessibleOf(form.parts().startArrow)->actionInterface();
    QVERIFY(actions);
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The press comes once the screen reader has its answer.
    QCoreApplication::processEvents();
}

bool isRunning(MainWindow& form) {
    return !form.game().state.GameOver && form.parts().tickTimer->isEnabled() &&
           form.parts().titleView->isHidden();
}

} // namespace

// What a screen reader and a player without a mouse meet in the main window
// and the name dialog: every control named and of its kind, the start arrow
// a button that presses like a click, Return on the window pressing it.
class AccessibleWindowTest : public WindowTest {
    Q_OBJECT

  private slots:
    void theArrowIsANamedPushButtonAndThePicturesAreNamedGraphics() {
        GameFolder folder;
        MainWindow form;
        QAccessibleInterface* arrow = accessibleOf(form.parts().startArrow);
        QCOMPARE(arrow->role(), QAccessible::Button);
        QVERIFY(!arrow->text(QAccessible::Name).isEmpty());
        QVERIFY(arrow->actionInterface());
        QVERIFY(arrow->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        for (PictureView* picture : {form.parts().boardView, form.parts().titleView}) {
            QAccessibleInterface* face = accessibleOf(picture);
            QCOMPARE(face->role(), QAccessible::Graphic);
            QVERIFY2(!face->text(QAccessible::Name).isEmpty(), qPrintable(picture->objectName()));
            QVERIFY(!face->actionInterface() || !face->actionInterface()->actionNames().contains(
                                                    QAccessibleActionInterface::pressAction()));
        }
    }

    void eachStatusFieldIsNamedByItsCaptionsAndIsReadOnly_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("level") << "Edit1" << QString::fromUtf8("Сложность");
        QTest::newRow("score") << "Edit2" << QString::fromUtf8("Счёт");
        QTest::newRow("time, two lines") << "Edit4" << QString::fromUtf8("Осталось времени");
        QTest::newRow("stars") << "LabeledEdit1" << QString::fromUtf8("Звёзд:");
    }
    void eachStatusFieldIsNamedByItsCaptionsAndIsReadOnly() {
        QFETCH(QString, field);
        QFETCH(QString, name);
        GameFolder folder;
        MainWindow form;
        auto* widget = form.findChild<QLineEdit*>(field);
        QVERIFY(widget);
        QAccessibleInterface* face = accessibleOf(widget);
        QCOMPARE(face->text(QAccessible::Name), name);
        QVERIFY(face->state().readOnly);
        QVERIFY(!face->state().editable);
        QVERIFY(!face->state().focusable);
        // Its value reads as a line edit's, and follows the field.
        widget->setText("42");
        QVERIFY(face->textInterface());
        QCOMPARE(face->textInterface()->text(0, face->textInterface()->characterCount()),
                 QString("42"));
        // Every caption of the field names it as its label.
        const auto labels = face->relations(QAccessible::Label);
        QVERIFY(!labels.isEmpty());
        QStringList captions;
        for (const auto& [label, relation] : labels)
            captions << label->text(QAccessible::Name);
        QCOMPARE(captions.join(' '), name);
    }

    void theLevelEntryAndTheNameFieldAreNamedByTheirPrompts() {
        GameFolder folder;
        MainWindow form;
        QCOMPARE(accessibleOf(form.parts().levelEntry)->text(QAccessible::Name),
                 QString::fromUtf8("Вводите сюды"));
        auto* nameField = form.findChild<QLineEdit*>("Password");
        QVERIFY(nameField);
        QCOMPARE(accessibleOf(nameField)->text(QAccessible::Name),
                 QString::fromUtf8("Введите имя(свое):"));
    }

    // The press action is the click: it asks the name and starts a game
    // from the title, and resumes a paused game with its board.
    void theArrowsPressActionStartsAndResumesAGame() {
        GameFolder folder;
        MainWindow form;
        form.show();
        answerer.then(ModalAnswerer::typeName("Ann"));
        pressOnAccessibleArrow(form);
        QVERIFY(answerer.scriptDone());
        QVERIFY(isRunning(form));
        QCOMPARE(form.game().state.PlayerName, std::string("Ann"));
        form.parts().pauseAction->trigger();
        QVERIFY(!form.parts().tickTimer->isEnabled());
        const auto board = form.game().state.Board;
        const int timeLeft = form.game().state.TimeLeft;
        pressOnAccessibleArrow(form);
        QVERIFY(isRunning(form));
        QCOMPARE(form.game().state.TimeLeft, timeLeft);
        QVERIFY(form.game().state.Board == board);
    }

    // Neither Return nor Enter is a game key; on the window each presses the
    // arrow, and the arrow keys still move the piece.
    void returnAndEnterOnTheWindowPressTheArrow_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void returnAndEnterOnTheWindowPressTheArrow() {
        QFETCH(int, key);
        GameFolder folder;
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        answerer.then(ModalAnswerer::typeName("Ann"));
        QTest::keyClick(&form, Qt::Key(key));
        QVERIFY(answerer.scriptDone());
        QVERIFY(isRunning(form));
        // A desktop gives the window the keys back once the dialog closes;
        // the offscreen platform hands them over a moment later.
        form.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &form);
        form.parts().pauseAction->trigger();
        const auto board = form.game().state.Board;
        QTest::keyClick(&form, Qt::Key(key));
        QVERIFY(isRunning(form));
        QVERIFY(form.game().state.Board == board);
        // An empty sky around the piece, so the move meets nothing.
        GameState& state = form.game().state;
        state.Board.fill(CellEmpty);
        state.cell(state.PlayerRow, state.PlayerCol) = CellPlayer;
        const int rowBefore = state.PlayerRow;
        QTest::keyClick(&form, rowBefore > 0 ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(form.game().state.PlayerRow, rowBefore > 0 ? rowBefore - 1 : rowBefore + 1);
    }

    // While the level entry holds the focus, Return sets the level and does
    // not press the arrow.
    void returnInTheLevelEntrySetsTheLevelAndStartsNothing() {
        GameFolder folder;
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.parts().showLevelEntryAction->trigger();
        form.parts().levelEntry->setFocus();
        form.parts().levelEntry->setText("7");
        QTest::keyClick(form.parts().levelEntry, Qt::Key_Return);
        QCOMPARE(form.game().state.Level, 7);
        QVERIFY(form.game().state.GameOver);
        QVERIFY(!form.parts().tickTimer->isEnabled());
    }

    // The name field has no context menu: Qt's own would speak English.
    void theNameFieldOpensNoContextMenu() {
        GameFolder folder;
        MainWindow form;
        auto* nameField = form.findChild<QLineEdit*>("Password");
        QVERIFY(nameField);
        QCOMPARE(nameField->contextMenuPolicy(), Qt::PreventContextMenu);
    }
};

QTEST_MAIN(AccessibleWindowTest)
#include "AccessibleWindowTest.moc"
