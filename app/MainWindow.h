// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoardDisplay.h"
#include "Game.h"
#include "NameDialog.h"
#include "StatusAnnouncer.h"
#include "StatusFieldsFollow.h"
#include "WindowHost.h"
#include "WindowLayout.h"

#include <QMainWindow>

namespace plimtok {

// The game's main window: the board, the status column on its left, the
// title picture, the start arrow, the menu bar and the popup menu, laid out
// by WindowLayout. Every event runs guarded and goes straight to the rules,
// the display or the level entry.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // A key pressed on the window, as its virtual-key code.
    void pressKey(int virtualKey);

    // What tests and benchmarks drive and look at.
    Game& game() { return game_; }
    BoardDisplay& display() { return display_; }
    const MainWindowParts& parts() const { return parts_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void connectEvents();
    void pressArrowByKeys();
    void showLevelEntry();
    void takeLevelFromEntry();

    MainWindowParts parts_;
    BoardDisplay display_;
    Game game_; // keeps a reference to host_, made below
    NameDialog* nameDialog_;
    WindowHost host_;
    // Shows what changed while no frames run, after every event.
    StatusFieldsFollow statusFollow_;
    // Tells a screen reader the score and level after a game, and the time
    // as it runs low.
    StatusAnnouncer announcer_;
};

} // namespace plimtok
