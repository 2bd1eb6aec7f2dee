# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a running game's windows the way a screen reader does, through
AT-SPI with pyatspi, and checks what it finds.

    atspi_check.py tree APP                  prints the tree of the app's windows
    atspi_check.py main-window APP           the main window names every control
    atspi_check.py text APP NAME             prints the text of the main window's
                                             field of that name
    atspi_check.py results APP NAME          the results window and its table are
                                             named, and the selected row is the
                                             newest result, the player NAME's
    atspi_check.py shown APP TITLE           whether a window of that title shows
    atspi_check.py press-arrow APP NAME      presses the arrow by its action,
                                             answers the name dialog, and checks
                                             the game runs; then pauses by the
                                             popup's item and resumes by the arrow

Every wait has a deadline; a failed check prints what it found and exits 1.
"""
import sys
import time

import pyatspi


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    fail(what + ": not within %d s" % seconds)


def app_named(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def children(node):
    return [child for child in node if child is not None]


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def states(node):
    return {pyatspi.stateToString(state) for state in node.getState().getStates()}


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(index) for index in range(action.nActions)]


def press(node, name="Press"):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) == name:
            action.doAction(index)
            return
    fail("%s %r has no %s action" % (node.getRoleName(), node.name, name))


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def describe(node):
    shown = sorted(states(node) & {"focusable", "editable", "showing", "focused"})
    line = "%s %r" % (node.getRoleName(), node.name)
    if shown:
        line += " [" + ",".join(shown) + "]"
    if actions(node):
        line += " actions=" + ",".join(actions(node))
    return line


def dump(node, depth=0):
    print("  " * depth + describe(node))
    for child in children(node):
        dump(child, depth + 1)


def frame_of(app, title):
    return next((node for node in children(app) if node.name == title), None)


def find(root, role, name=None):
    for node in walk(root):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def main_window(app):
    return wait_for("the main window in the tree", lambda: frame_of(app, "PLIMTOK"))


# What a screen reader must be able to call by a name; a filler is a
# container, a separator a line.
NAMED_ROLES = {"image", "push button", "text", "password text", "label", "menu item",
               "check box", "table", "page tab"}


# The main window: the arrow a named push button with its press action, the
# pictures named, every status field named by its caption, its text
# readable, neither focusable nor editable; no control without a name.
def check_main_window(app):
    window = main_window(app)
    arrow = find(window, "push button")
    if arrow is None or not arrow.name:
        fail("no named push button in the main window")
    if "Press" not in actions(arrow):
        fail("the arrow has no press action: %s" % describe(arrow))
    for name in ("Сложность", "Счёт", "Осталось времени", "Звёзд:"):
        field = find(window, "text", name)
        if field is None:
            fail("no status field named %r" % name)
        if states(field) & {"focusable", "editable"}:
            fail("the status field %r is focusable or editable: %s" % (name, describe(field)))
        if text_of(field) is None:
            fail("the status field %r has no text to read" % name)
    unnamed = [describe(node) for node in walk(window)
               if not node.name and node.getRoleName() in NAMED_ROLES]
    if unnamed:
        fail("controls without a name: " + "; ".join(unnamed))


def title_showing(window):
    title = find(window, "image", "Заставка")
    return title is not None and "showing" in states(title)


def check_press_arrow(app, player):
    window = main_window(app)
    arrow = find(window, "push button")
    press(arrow)
    def shown_dialog():
        dialog = frame_of(app, "Password Dialog")
        return dialog if dialog is not None and "showing" in states(dialog) else None
    dialog = wait_for("the name dialog shows in the tree", shown_dialog)
    field = find(dialog, "password text") or find(dialog, "text")
    if field is None or field.name != "Введите имя(свое):":
        fail("the name field is not named by its prompt: %s" % (field and describe(field)))
    field.queryEditableText().setTextContents(player)
    press(find(dialog, "push button", "Готово!"))
    wait_for("the name dialog closes", lambda: shown_dialog() is None)
    wait_for("the game runs: the title hides", lambda: not title_showing(window))
    print("-- the arrow's press action asked the name and started the game")
    # The popup menu is no part of the tree until it opens; the picture
    # switch of the menu bar pauses as well.
    press(find(window, "menu item", "Граф.Режим"))
    wait_for("the paused game shows the title", lambda: title_showing(window))
    press(arrow)
    wait_for("the arrow resumes the game", lambda: not title_showing(window))
    print("-- \"Граф.Режим\" paused, the arrow's press action resumed")


def selected_row_text(table):
    grid = table.queryTable()
    rows = grid.getSelectedRows()
    if len(rows) != 1:
        return None
    cells = [grid.getAccessibleAt(rows[0], column) for column in range(grid.nColumns)]
    return " | ".join(cell.name or (text_of(cell) or "") for cell in cells if cell is not None)


# The results window and its table carry names; the newest result is the
# selected row, so a screen reader says it.
def check_results(app, player):
    window = wait_for("the results window in the tree", lambda: frame_of(app, "PLIMTOK: рейтинг"))
    unnamed = [describe(node) for node in walk(window)
               if not node.name and node.getRoleName() in NAMED_ROLES - {"label"}
               and "showing" in states(node)]
    if unnamed:
        fail("controls without a name: " + "; ".join(unnamed))
    table = wait_for("a named table", lambda: find(window, "table"))
    if not table.name:
        fail("the table has no name")
    row = wait_for("a selected row", lambda: selected_row_text(table))
    print("-- the selected row: " + row)
    if player not in row:
        fail("the selected row is not the newest result, %s's: %s" % (player, row))


def main():
    check, name = sys.argv[1], sys.argv[2]
    app = wait_for("the application %r in the AT-SPI tree" % name, lambda: app_named(name))
    if check == "tree":
        dump(app)
    elif check == "main-window":
        check_main_window(app)
    elif check == "text":
        field = find(main_window(app), "text", sys.argv[3])
        if field is None:
            fail("no field named %r" % sys.argv[3])
        print(text_of(field))
    elif check == "results":
        check_results(app, sys.argv[3])
    elif check == "shown":
        window = frame_of(app, sys.argv[3])
        sys.exit(0 if window is not None and "showing" in states(window) else 1)
    elif check == "press-arrow":
        check_press_arrow(app, sys.argv[3])
    else:
        fail("no check " + check)


if __name__ == "__main__":
    main()
