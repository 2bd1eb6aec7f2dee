// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "EventGuard.h"
#include "FrameOverArrow.h"
#include "RedrawOrPause.h"
#include "UserDecimalSeparator.h"
#include "VirtualKeyOf.h"
#include "WaylandTitleBar.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QShortcut>

#include <chrono>

namespace plimtok {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      parts_(layOutMainWindow(*this)),
      display_(*parts_.boardView, *parts_.titleView, *parts_.startArrow, *parts_.explosionLayer,
               {*parts_.levelField, *parts_.scoreField, *parts_.timeField, *parts_.starsField}),
      game_(host_), nameDialog_(new NameDialog(game_.state.PlayerName, this)),
      host_({*parts_.redrawTimer, *parts_.tickTimer}, display_, *nameDialog_, game_),
      statusFollow_({*parts_.levelField, *parts_.scoreField, *parts_.timeField, *parts_.starsField},
                    game_.state, *parts_.redrawTimer),
      announcer_(*this, game_.state, [] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
              std::chrono::steady_clock::now().time_since_epoch());
      }) {
    // Replays keep each event's time for watching at the recorded pace.
    const auto startUp = std::chrono::steady_clock::now();
    game_.recording().setClock([startUp] {
        const auto since = std::chrono::steady_clock::now() - startUp;
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    });
    setFocusPolicy(Qt::StrongFocus);
    WaylandTitleBar::addTo(*this);
    showArrowWhenFramesStop(*parts_.redrawTimer, *parts_.startArrow);
    connectEvents();
    setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::connectEvents() {
    const MainWindowParts& p = parts_;
    // Every event ends by showing what changed while no frames run, and by
    // telling a screen reader what it should hear.
    const auto on = [this](auto* sender, auto signal, auto handler) {
        connectGuarded(sender, signal, this, std::move(handler), [this] {
            statusFollow_.afterEvent();
            announcer_.afterEvent();
        });
    };
    on(p.redrawTimer, &GameTimer::timeout, [this] {
        if (redrawOrPause(display_, host_, game_))
            game_.CheckVictory();
    });
    on(p.tickTimer, &GameTimer::timeout, [this] { game_.BoardTick(); });
    on(p.startArrow, &PictureView::clicked, [this] { game_.startOrResume(); });
    on(p.newGameAction, &QAction::triggered, [this] { game_.newGame(); });
    on(p.newCampaignAction, &QAction::triggered, [this] { game_.newCampaign(); });
    on(p.pauseAction, &QAction::triggered, [this] { game_.pauseGame(); });
    on(p.switchPictureSetAction, &QAction::triggered, [this] {
        display_.switchPictureSet();
        // Not a rule, but a watched replay shows the pictures the player saw.
        game_.recording().pictureSet(display_.GraphicsMode);
        game_.pauseGame();
    });
    on(p.showLevelEntryAction, &QAction::triggered, [this] { showLevelEntry(); });
    on(p.levelEntry, &QLineEdit::returnPressed, [this] { takeLevelFromEntry(); });
    on(p.helpAction, &QAction::triggered, [this] { game_.showHelp(); });
    on(p.saveResultAction, &QAction::triggered, [this] { game_.saveResult(); });
    for (QAction* exit : {p.exitAction, p.popupExitAction})
        on(exit, &QAction::triggered, [] { QCoreApplication::quit(); });
    pressArrowByKeys();
}

// Neither Return nor Enter is a game key: while the window itself holds the
// keys they press the start arrow, so a paused game resumes without a mouse.
// Only then: in the level entry Return sets the level, and a menu or a box
// takes its own keys.
void MainWindow::pressArrowByKeys() {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, parts_.startArrow, [arrow = parts_.startArrow] {
            if (arrow->isVisible())
                arrow->press();
        });
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Keys the level entry leaves unused must not reach the piece.
    if (parts_.levelEntry->hasFocus())
        return;
    pressKey(virtualKeyOf(event->key()));
}

void MainWindow::pressKey(int virtualKey) {
    runGuarded([this, virtualKey] { game_.KeyDown(virtualKey); });
    statusFollow_.afterEvent();
    announcer_.afterEvent();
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
