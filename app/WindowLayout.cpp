// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowLayout.h"

#include "BoardDisplay.h"

#include <array>

namespace plimtok {

namespace {

using enum ComponentKind;

// The title covers the board exactly; the start arrow lies above it.
const std::array Components = {
    ComponentSpec{"BoardArea", Picture, "", BoardDisplay::BoardRect, true},
    ComponentSpec{"Label6", Label, "Счёт", {8, 120, 23, 13}, true},
    ComponentSpec{"Label7", Label, "Сложность", {0, 80, 56, 13}, true},
    ComponentSpec{"Image3", Picture, "", BoardDisplay::BoardRect, true, ":/title.bmp"},
    ComponentSpec{"Image4", Picture, "", {144, 48, 80, 30}, true, ":/arrow.bmp", false},
    ComponentSpec{"Label1", Label, "Вводите сюды", {0, 40, 73, 13}, false},
    ComponentSpec{"Label4", Label, "Осталось", {8, 168, 49, 13}, true},
    ComponentSpec{"Label5", Label, "времени", {8, 184, 44, 13}, true},
    ComponentSpec{"Edit1", DisplayField, "Edit1", {0, 96, 49, 21}, true},
    ComponentSpec{"Edit2", DisplayField, "Edit2", {0, 136, 49, 21}, true},
    ComponentSpec{"Edit3", EntryField, "0", {0, 56, 65, 21}, false, nullptr, false},
    ComponentSpec{"Edit4", DisplayField, "", {0, 200, 65, 21}, true},
    ComponentSpec{"LabeledEdit1", DisplayField, "", {0, 240, 65, 21}, true},
    ComponentSpec{"LabeledEdit1Label", Label, "Звёзд:", {0, 224, 34, 13}, true},
};

// Rows are tied together by object name, so renaming a row means changing the parent of each row
// below it that names it. N12 names N10, N10 names N7 and N7 names the menu bar, which puts
// "Граф.Режим" under "Игра", "Настройки". The numbers in the names give no order: N18 stands
// between N13 and N14 because it is still an item of N7. Captions do not identify a row, as both
// N11 and N1 read "Выход".
const std::array Menus = {
    MenuItemSpec{"N7", MenuBarName, "Игра"},
    MenuItemSpec{"N8", "N7", "Новая игра"},
    MenuItemSpec{"N9", "N7", "Уровень"},
    MenuItemSpec{"N10", "N7", "Настройки"},
    MenuItemSpec{"N12", "N10", "Граф.Режим"},
    MenuItemSpec{"N13", "N10", "Сохранить"},
    MenuItemSpec{"N18", "N7", "Новая кампания"},
    MenuItemSpec{"N14", MenuBarName, "Продолжить"},
    MenuItemSpec{"N11", MenuBarName, "Выход"},
    MenuItemSpec{"N15", MenuBarName, "?"},
    MenuItemSpec{"N16", "N15", "Помощь"},
    MenuItemSpec{"N17", "N15", "О программе"},
    MenuItemSpec{"N4", PopupMenuName, "Прервать"},
    MenuItemSpec{"N2", PopupMenuName, "-"},
    MenuItemSpec{"N1", PopupMenuName, "Выход"},
    MenuItemSpec{"N3", PopupMenuName, "Жульничество"},
    MenuItemSpec{"N6", "N3", "Включить"},
    MenuItemSpec{"N5", "N3", "Отключить"},
};

} // namespace

// The span views the table itself, which has static storage, so it stays valid after the call. The
// array's size is deduced from its rows, so a new row needs no change here.
std::span<const ComponentSpec> MainWindowComponents() {
    return Components;
}
// Each parent item stands above its children in this view, so the menus can be built in one pass
// from front to back.
std::span<const MenuItemSpec> MainWindowMenus() {
    return Menus;
}

} // namespace plimtok
