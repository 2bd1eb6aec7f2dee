// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <span>

namespace plimtok {

// What a row of the window's layout makes.
enum class ComponentKind {
    Picture,      // a PictureView
    Label,        // a caption; it widens to show its whole text
    DisplayField, // a status field the player cannot focus or edit
    EntryField,   // a field the player types into
};

// One component of the main window's client area. The rows are in creation
// order: a later component lies above an earlier one where they overlap.
struct ComponentSpec {
    const char* objectName; // the designer name, by which tests and tools find it
    ComponentKind kind;
    const char* text; // caption or initial text, UTF-8
    QRect geometry;   // in client coordinates
    bool visible;
    const char* picture = nullptr; // a built-in picture shown at start-up
    bool opensPopup = true;        // whether a right click on it opens the popup menu
};

// One item of the menus, depth first. `parent` is "MainMenu1" (the menu
// bar), "PopupMenu1" (the right-click menu) or the object name of the item
// whose submenu holds it.
struct MenuItemSpec {
    const char* objectName;
    const char* parent;
    const char* caption; // UTF-8; "-" for a separator line
};

inline constexpr const char* MenuBarName = "MainMenu1";
inline constexpr const char* PopupMenuName = "PopupMenu1";

std::span<const ComponentSpec> MainWindowComponents();
std::span<const MenuItemSpec> MainWindowMenus();

} // namespace plimtok
