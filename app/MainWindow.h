// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoardDisplay.h"
#include "ExplosionLayer.h"
#include "Game.h"
#include "GameTimer.h"
#include "NameDialog.h"
#include "PictureView.h"
#include "StatusFieldsFollow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>

#include <memory>
#include <string>
#include <vector>

namespace plimtok {

// The game's main window: the board, the status column on its left, the
// title picture, the start arrow, the menu bar and the popup menu, built
// from the tables in WindowLayout. Every event runs guarded and goes
// straight to the rules, the display or the level entry. It is also the
// GameHost through which the rules reach the screen.
class MainWindow : public QMainWindow, public GameHost {
    Q_OBJECT
  public:
    // Where the game's files live: the pictures and "Rating.dat" are read
    // from the current directory by their bare names.
    static constexpr const char* RatingFileName = "Rating.dat";

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    Game game;

    // The components the window works with; docs/object-names.md maps each
    // to its designer name, which is its Qt object name.
    PictureView* boardView;
    PictureView* titleView;
    PictureView* startArrow;
    QLabel* levelEntryCaption;
    QLineEdit* levelEntry;
    QLineEdit* levelField;
    QLineEdit* scoreField;
    QLineEdit* timeField;
    QLineEdit* starsField;
    ExplosionLayer* explosionLayer;
    GameTimer* redrawTimer;
    GameTimer* tickTimer;
    QMenu* popupMenu;

    // The menu items that do something.
    QAction* newGameAction;
    QAction* showLevelEntryAction;
    QAction* switchPictureSetAction;
    QAction* saveResultAction;
    QAction* newCampaignAction;
    QAction* exitAction;
    QAction* helpAction;
    QAction* pauseAction;
    QAction* popupExitAction;

    NameDialog* nameDialog;
    std::unique_ptr<BoardDisplay> display;
    std::unique_ptr<StatusFieldsFollow> statusFollow;

    // A key pressed on the window, as its virtual-key code.
    void pressKey(int virtualKey);

    // GameHost
    void setTickInterval(std::uint32_t milliseconds) override;
    void startTimers() override;
    void stopTimers() override;
    void showMessage(const std::string& text) override;
    bool askOkCancel(const std::string& text, const std::string& caption) override;
    void showTitle() override;
    void hideTitle() override;
    void drawExplosion(int row, int col) override;
    void askPlayerName() override;
    void saveRating() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void createComponents();
    void createMenus();
    void connectEvents();
    template <typename T> T* component(const char* objectName) const;

    void showLevelEntry();
    void takeLevelFromEntry();
};

// The virtual-key code of a Qt key, or 0 for a key the game ignores.
int VirtualKeyOf(int qtKey);

} // namespace plimtok
