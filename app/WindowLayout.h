// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExplosionLayer.h"
#include "GameTimer.h"
#include "PictureView.h"
#include "ScreenGeometry.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QRect>

#include <span>
#include <variant>

namespace plimtok {

// Where the main window's outer frame, title bar and borders included,
// stands on the screen.
inline constexpr QRect MainWindowFrame{25, 50, WindowWidth, WindowHeight};

// The parts of the main window the code works with, each named for its job;
// docs/object-names.md maps each to its designer name, which is its Qt
// object name.
struct MainWindowParts {
    PictureView* boardView = nullptr;
    PictureView* titleView = nullptr;
    PictureView* startArrow = nullptr;
    QLabel* levelEntryCaption = nullptr;
    QLineEdit* levelEntry = nullptr;
    QLineEdit* levelField = nullptr;
    QLineEdit* scoreField = nullptr;
    QLineEdit* timeField = nullptr;
    QLineEdit* starsField = nullptr;
    QLabel* starsCaption = nullptr;
    ExplosionLayer* explosionLayer = nullptr;
    GameTimer* redrawTimer = nullptr;
    GameTimer* tickTimer = nullptr;
    QMenu* popupMenu = nullptr;

    // The menu items that do something.
    QAction* newGameAction = nullptr;
    QAction* showLevelEntryAction = nullptr;
    QAction* switchPictureSetAction = nullptr;
    QAction* saveResultAction = nullptr;
    QAction* newCampaignAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* helpAction = nullptr;
    QAction* pauseAction = nullptr;
    QAction* popupExitAction = nullptr;
};

// Gives `window` its name, caption, icon, font and place, builds its
// components and menus from the tables below and hands back the parts.
MainWindowParts layOutMainWindow(QMainWindow& window);

// The font of the main window and everything in it.
QFont mainWindowFont();
// Builds the components of the client area from the table below into
// `client`, the explosion layer over them included: the status column with
// its captions, the board, the title and the start arrow. A watched replay
// shows them as the game does.
void layOutClientArea(QWidget& client, MainWindowParts& parts);

// What a row of the window's layout makes.
enum class ComponentKind {
    Picture,       // a PictureView
    PictureButton, // a PictureView that acts as a button: a click presses it
    Label,         // a caption; it widens to show its whole text
    DisplayField,  // a status field the player cannot focus or edit
    EntryField,    // a field the player types into
};

// The member of MainWindowParts a component goes into, if any.
using ComponentMember = std::variant<std::monostate, PictureView * MainWindowParts::*,
                                     QLabel * MainWindowParts::*, QLineEdit * MainWindowParts::*>;

// One component of the main window's client area. The rows are in creation
// order: a later component lies above an earlier one where they overlap.
struct ComponentSpec {
    const char* objectName; // the designer name, by which tests and tools find it
    ComponentKind kind;
    // Caption or initial text, UTF-8; for a picture, what a screen reader
    // calls it (nothing on screen shows it).
    const char* text;
    QRect geometry; // in client coordinates
    bool visible;
    ComponentMember member = {};
    const char* picture = nullptr; // a built-in picture shown at start-up
    bool opensPopup = true;        // whether a right click on it opens the popup menu
};

// One item of the menus, depth first. `parent` is "MainMenu1" (the menu
// bar), "PopupMenu1" (the right-click menu) or the object name of an earlier
// row, whose submenu holds it.
struct MenuItemSpec {
    const char* objectName;
    const char* parent;
    const char* caption;                         // UTF-8; "-" for a separator line
    QAction* MainWindowParts::*action = nullptr; // the member of an item that does something
};

// A caption and the field it names: a screen reader reads the field by the
// captions that name it, in the order of these rows.
struct CaptionSpec {
    const char* caption; // object name of a label
    const char* field;   // object name of the field it names
};

inline constexpr const char* MenuBarName = "MainMenu1";
inline constexpr const char* PopupMenuName = "PopupMenu1";

std::span<const ComponentSpec> mainWindowComponents();
std::span<const MenuItemSpec> mainWindowMenus();
std::span<const CaptionSpec> mainWindowCaptions();

} // namespace plimtok
