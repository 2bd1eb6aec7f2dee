// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the game's own window, in this process, on whatever platform Qt
// runs on (the Wayland test runs it natively on a headless compositor, which
// offers no way to send it keys or clicks from outside): checks that the
// title bar holds the close box alone and the window has edges to resize it
// by, opens the menu bar's "Игра" with its submenu "Настройки", the popup
// menu with its submenu, and the start arrow's name dialog, and checks that
// each shows on the screen; at the end the close box closes the window.
// Prints each step; exits 0 when all open, 1 when one does not.
// Qt's own warnings go to standard error, where the test looks for them.
//
//   plimtok_wayland_drive      (in the game's folder)

#include "MainWindow.h"
#include "MessageBoxes.h"
#include "WaylandTitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdio>

using namespace plimtok;

namespace {

bool onScreen(const QWidget* widget) {
    return widget && widget->isVisible() && widget->windowHandle() &&
           widget->windowHandle()->isExposed();
}

QMenu* submenuOf(const MainWindow& form, const char* item) {
    const auto* action = form.findChild<QAction*>(item);
    return action ? action->menu() : nullptr;
}

int fail(const char* what) {
    std::printf("FAILED: %s\n", what);
    return 1;
}

void step(const char* what) {
    std::printf("-- %s\n", what);
    std::fflush(stdout);
}

// Opens `submenu` from its item in the open `menu`, as the Right key does.
bool openSubmenu(QMenu& menu, const MainWindow& form, const char* item) {
    QMenu* submenu = submenuOf(form, item);
    if (!submenu)
        return false;
    menu.setActiveAction(form.findChild<QAction*>(item));
    QTest::keyClick(&menu, Qt::Key_Right);
    return QTest::qWaitFor([&] { return onScreen(submenu); }, 5000);
}

bool closeMenus(const std::initializer_list<QMenu*> menus) {
    for (QMenu* menu : menus)
        menu->close();
    return QTest::qWaitFor(
        [&] {
            for (QMenu* menu : menus)
                if (menu->isVisible())
                    return false;
            return true;
        },
        5000);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    MessageBoxes::setApplicationTitle("Plimtok");
    MainWindow form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form, 10'000))
        return fail("the main window shows");
    step(qPrintable(QString("the window is on the screen, %1 x %2 with its frame")
                        .arg(form.frameGeometry().width())
                        .arg(form.frameGeometry().height())));

    // Qt's own title bar would carry minimize and maximize buttons: the
    // window goes without it and draws its own, with the close box alone.
    step("the title bar holds the close box alone");
    const auto* titleBar = form.findChild<WaylandTitleBar*>();
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        if (!titleBar || !(form.windowHandle()->flags() & Qt::FramelessWindowHint))
            return fail("the window has Qt's title bar, with minimize and maximize buttons");
        const auto buttons = titleBar->findChildren<QAbstractButton*>();
        if (buttons.size() != 1 || buttons.front() != titleBar->closeButton() ||
            !titleBar->closeButton()->isVisible())
            return fail("the title bar holds other buttons than the close box");
        if (titleBar->geometry() != QRect(0, 0, form.width(), WaylandTitleBar::Height) ||
            form.menuBar()->geometry().top() < WaylandTitleBar::Height)
            return fail("the title bar does not span the window's top above the menu bar");
        // Qt's frame had borders to resize the window by: its own edges do.
        const auto* right = form.findChild<QWidget*>("WaylandRightEdge");
        const auto* bottom = form.findChild<QWidget*>("WaylandBottomEdge");
        if (!right || !bottom || !right->isVisible() || !bottom->isVisible() ||
            right->geometry().right() != form.width() - 1 ||
            bottom->geometry().bottom() != form.height() - 1)
            return fail("the window has no right and bottom edges to resize it by");
    } else if (titleBar) {
        return fail("a window manager's frame and a title bar of the window's own");
    }

    step("the menu bar opens \"Игра\" and its submenu \"Настройки\"");
    QMenu* gameMenu = submenuOf(form, "N7");
    if (!gameMenu)
        return fail("the menu bar has no \"Игра\"");
    form.menuBar()->setActiveAction(form.findChild<QAction*>("N7"));
    if (!QTest::qWaitFor([&] { return onScreen(gameMenu); }, 5000))
        return fail("\"Игра\" opens");
    if (!openSubmenu(*gameMenu, form, "N10"))
        return fail("\"Настройки\" opens");
    if (!closeMenus({submenuOf(form, "N10"), gameMenu}))
        return fail("the menus close");

    step("the popup menu opens, and its submenu \"Жульничество\"");
    form.parts().popupMenu->popup(form.mapToGlobal(QPoint(500, 300)));
    if (!QTest::qWaitFor([&] { return onScreen(form.parts().popupMenu); }, 5000))
        return fail("the popup menu opens");
    if (!openSubmenu(*form.parts().popupMenu, form, "N3"))
        return fail("\"Жульничество\" opens");
    if (!closeMenus({submenuOf(form, "N3"), form.parts().popupMenu}))
        return fail("the popup menu closes");

    step("the start arrow asks for a name; the game starts");
    bool dialogShown = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!onScreen(dialog))
            return;
        answer.stop();
        dialogShown = true;
        if (auto* field = dialog->findChild<QLineEdit*>("Password"))
            field->setText("Ann");
        if (auto* ok = dialog->findChild<QPushButton*>("OKBtn"))
            ok->click();
    });
    answer.start();
    // The dialog may never show: the test's own deadline ends the wait.
    QTimer::singleShot(15'000, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QTest::mouseClick(form.parts().startArrow, Qt::LeftButton, {}, QPoint(40, 15));
    if (!dialogShown)
        return fail("the name dialog shows");
    if (form.game().state.PlayerName != "Ann" || !form.parts().redrawTimer->isEnabled())
        return fail("the game starts with the name given");
    QTest::qWait(300);
    if (titleBar) {
        step("the close box closes the window");
        QTest::mouseClick(titleBar->closeButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return !form.isVisible(); }, 5000))
            return fail("the close box closes the window");
    }
    step("passed");
    return 0;
}
