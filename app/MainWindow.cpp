#include "MainWindow.h"

#include "EventGuard.h"
#include "FrameOverArrow.h"
#include "UserDecimalSeparator.h"
#include "VirtualKeyOf.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>

namespace plimtok {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      parts_(layOutMainWindow(*this)),
      display_(*parts_.boardView, *parts_.titleView, *parts_.startArrow, *parts_.explosionLayer,
               {*parts_.levelField, *parts_.scoreField, *parts_.timeField, *parts_.starsField}),
      game_(host_), nameDialog_(new NameDialog(game_.state.PlayerName, this)),
      host_({*parts_.redrawTimer, *parts_.tickTimer}, display_, *nameDialog_, game_.state) {
    setFocusPolicy(Qt::StrongFocus);
    showArrowWhenFramesStop(*parts_.redrawTimer, *parts_.startArrow);
    connectEvents();
    setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::connectEvents() {
    const MainWindowParts& p = parts_;
    connectGuarded(p.redrawTimer, &GameTimer::timeout, this, [this] {
        display_.drawFrame(game_.state);
        game_.CheckVictory();
    });
    connectGuarded(p.tickTimer, &GameTimer::timeout, this, [this] { game_.BoardTick(); });
    connectGuarded(p.startArrow, &PictureView::clicked, this, [this] { game_.startOrResume(); });
    connectGuarded(p.newGameAction, &QAction::triggered, this, [this] { game_.newGame(); });
    connectGuarded(p.newCampaignAction, &QAction::triggered, this, [this] { game_.newCampaign(); });
    connectGuarded(p.pauseAction, &QAction::triggered, this, [this] { game_.pauseGame(); });
    connectGuarded(p.switchPictureSetAction, &QAction::triggered, this, [this] {
        display_.switchPictureSet();
        game_.pauseGame();
    });
    connectGuarded(p.showLevelEntryAction, &QAction::triggered, this, [this] { showLevelEntry(); });
    connectGuarded(p.levelEntry, &QLineEdit::returnPressed, this, [this] { takeLevelFromEntry(); });
    connectGuarded(p.helpAction, &QAction::triggered, this, [this] { game_.showHelp(); });
    connectGuarded(p.saveResultAction, &QAction::triggered, this, [this] { game_.saveResult(); });
    for (QAction* exit : {p.exitAction, p.popupExitAction})
        connectGuarded(exit, &QAction::triggered, this, [] { QCoreApplication::quit(); });
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Keys the level entry leaves unused must not reach the piece.
    if (parts_.levelEntry->hasFocus())
        return;
    pressKey(virtualKeyOf(event->key()));
}

void MainWindow::pressKey(int virtualKey) {
    runGuarded([this, virtualKey] { game_.KeyDown(virtualKey); });
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    parts_.popupMenu->popup(event->globalPos());
}

bool MainWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    // Re-activating the window gives the shown level entry the keys again.
    if (event->type() == QEvent::WindowActivate && parts_.levelEntry->isVisible() &&
        (!focusWidget() || focusWidget() == this))
        parts_.levelEntry->setFocus();
    return handled;
}

// The entry does not take the focus by itself: the keys still move the
// piece until the player clicks into it.
void MainWindow::showLevelEntry() {
    parts_.levelEntryCaption->show();
    parts_.levelEntry->show();
}

// A text that is not a number throws before the entry hides, so it stays.
void MainWindow::takeLevelFromEntry() {
    game_.setLevelFromEntry(parts_.levelEntry->text().toStdString(), userDecimalSeparator());
    parts_.levelEntry->hide();
    parts_.levelEntryCaption->hide();
    setFocus();
}

} // namespace plimtok
