#include "MainWindow.h"

#include "BmpDecoder.h"
#include "EventGuard.h"
#include "FramePlacement.h"
#include "MessageBoxes.h"
#include "RatingLineNow.h"
#include "ReadableDisplayField.h"
#include "ReplayFolder.h"
#include "ResumeArrow.h"
#include "SaveRating.h"
#include "UserDecimalSeparator.h"
#include "WindowLayout.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace plimtok {

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The built-in pictures are our own bitmaps: the game's small reader takes
// them far faster than Qt's, which shortens start-up.
QImage builtInPicture(const char* resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return BmpDecoder::decode(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size()));
}

QWidget* makeComponent(QWidget* parent, const ComponentSpec& spec) {
    QWidget* widget = nullptr;
    QRect geometry = spec.geometry;
    switch (spec.kind) {
    case ComponentKind::Picture: {
        auto* view = new PictureView(parent);
        if (spec.picture)
            view->setPicture(builtInPicture(spec.picture));
        widget = view;
        break;
    }
    case ComponentKind::Label: {
        auto* label = new QLabel(text(spec.text), parent);
        label->setObjectName(spec.objectName);
        // Labels size themselves to their text, as the layout's widths did for
        // the font they were made with, so no caption is ever cut off.
        geometry.setWidth(std::max(geometry.width(), label->sizeHint().width()));
        widget = label;
        break;
    }
    case ComponentKind::DisplayField:
    case ComponentKind::EntryField: {
        auto* field = new QLineEdit(text(spec.text), parent);
        // A status field is shown, but the player cannot focus or edit it.
        field->setEnabled(spec.kind == ComponentKind::EntryField);
        if (spec.kind == ComponentKind::DisplayField)
            KeepDisabledTextReadable(*field);
        widget = field;
        break;
    }
    }
    widget->setObjectName(spec.objectName);
    widget->setGeometry(geometry);
    if (!spec.opensPopup)
        widget->setContextMenuPolicy(Qt::PreventContextMenu);
    if (!spec.visible)
        widget->hide();
    return widget;
}

} // namespace

int VirtualKeyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return VkLeft;
    case Qt::Key_Up:
        return VkUp;
    case Qt::Key_Right:
        return VkRight;
    case Qt::Key_Down:
        return VkDown;
    case Qt::Key_Space:
        return VkSpace;
    default:
        return 0;
    }
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      game(*this) {
    // Replays keep each event's time for watching at the recorded pace.
    const auto startUp = std::chrono::steady_clock::now();
    game.recording().setClock([startUp] {
        const auto since = std::chrono::steady_clock::now() - startUp;
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    });
    setObjectName("Form1");
    setWindowTitle("PLIMTOK");
    setWindowIcon(QIcon(":/icon-32.png"));
    QFont font("MS Sans Serif", 8);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);

    createComponents();
    createMenus();
    // The outer frame, title bar and borders included.
    FramePlacement::Keep(*this, [](QSize) { return QRect(25, 50, 990, 655); });

    nameDialog = new NameDialog(game.state.PlayerName, this);
    display = std::make_unique<BoardDisplay>(
        *boardView, *titleView, *startArrow, *explosionLayer,
        BoardDisplay::StatusFields{*levelField, *scoreField, *timeField, *starsField});
    ShowArrowWhenFramesStop(*redrawTimer, *startArrow);
    connectEvents();
    setFocus();
}

MainWindow::~MainWindow() = default;

template <typename T> T* MainWindow::component(const char* objectName) const {
    T* found = findChild<T*>(objectName);
    if (!found)
        throw std::logic_error(std::string("the window has no ") + objectName);
    return found;
}

void MainWindow::createComponents() {
    auto* client = new QWidget(this);
    client->setObjectName("Client");
    // The client area always holds the status column and the whole board.
    client->setMinimumSize(980, 600);
    setCentralWidget(client);
    for (const ComponentSpec& spec : MainWindowComponents())
        makeComponent(client, spec);

    boardView = component<PictureView>("BoardArea");
    titleView = component<PictureView>("Image3");
    startArrow = component<PictureView>("Image4");
    levelEntryCaption = component<QLabel>("Label1");
    levelEntry = component<QLineEdit>("Edit3");
    levelField = component<QLineEdit>("Edit1");
    scoreField = component<QLineEdit>("Edit2");
    timeField = component<QLineEdit>("Edit4");
    starsField = component<QLineEdit>("LabeledEdit1");
    component<QLabel>("LabeledEdit1Label")->setBuddy(starsField);

    explosionLayer = new ExplosionLayer(client);
    explosionLayer->setObjectName("Explosion");
    redrawTimer = new GameTimer(51, this);
    redrawTimer->setObjectName("Timer1");
    tickTimer = new GameTimer(1000, this);
    tickTimer->setObjectName("Timer2");
}

void MainWindow::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(MenuBarName);
    popupMenu = new QMenu(this);
    popupMenu->setObjectName(PopupMenuName);

    // The rows come depth first, so an item's parent is always made first.
    const auto menuOf = [&](const char* parent) -> QWidget* {
        if (std::strcmp(parent, MenuBarName) == 0)
            return bar;
        if (std::strcmp(parent, PopupMenuName) == 0)
            return popupMenu;
        QAction* item = component<QAction>(parent);
        if (!item->menu()) {
            auto* submenu = new QMenu(item->text(), this);
            submenu->setObjectName(QString(parent) + "Menu");
            item->setMenu(submenu);
        }
        return item->menu();
    };
    for (const MenuItemSpec& spec : MainWindowMenus()) {
        // "-" in the layout is a plain separator line, with no text beside it.
        const bool separator = std::strcmp(spec.caption, "-") == 0;
        auto* item = new QAction(separator ? QString() : text(spec.caption), this);
        item->setObjectName(spec.objectName);
        item->setSeparator(separator);
        menuOf(spec.parent)->addAction(item);
    }

    newGameAction = component<QAction>("N8");
    showLevelEntryAction = component<QAction>("N9");
    switchPictureSetAction = component<QAction>("N12");
    saveResultAction = component<QAction>("N13");
    newCampaignAction = component<QAction>("N18");
    exitAction = component<QAction>("N11");
    helpAction = component<QAction>("N16");
    pauseAction = component<QAction>("N4");
    popupExitAction = component<QAction>("N1");
}

void MainWindow::connectEvents() {
    ConnectGuarded(redrawTimer, &GameTimer::timeout, this, [this] {
        display->drawFrame(game.state);
        game.CheckVictory();
    });
    ConnectGuarded(tickTimer, &GameTimer::timeout, this, [this] { game.BoardTick(); });
    ConnectGuarded(startArrow, &PictureView::clicked, this, [this] { game.StartOrResume(); });
    ConnectGuarded(newGameAction, &QAction::triggered, this, [this] { game.NewGame(); });
    ConnectGuarded(newCampaignAction, &QAction::triggered, this, [this] { game.NewCampaign(); });
    ConnectGuarded(pauseAction, &QAction::triggered, this, [this] { game.PauseGame(); });
    ConnectGuarded(switchPictureSetAction, &QAction::triggered, this, [this] {
        display->switchPictureSet();
        game.PauseGame();
    });
    ConnectGuarded(showLevelEntryAction, &QAction::triggered, this, [this] { showLevelEntry(); });
    ConnectGuarded(levelEntry, &QLineEdit::returnPressed, this, [this] { takeLevelFromEntry(); });
    ConnectGuarded(helpAction, &QAction::triggered, this, [this] { game.ShowHelp(); });
    ConnectGuarded(saveResultAction, &QAction::triggered, this, [this] { game.SaveResult(); });
    for (QAction* exit : {exitAction, popupExitAction})
        ConnectGuarded(exit, &QAction::triggered, this, [] { QCoreApplication::quit(); });
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Keys the level entry leaves unused must not reach the piece.
    if (levelEntry->hasFocus())
        return;
    pressKey(VirtualKeyOf(event->key()));
}

void MainWindow::pressKey(int virtualKey) {
    RunGuarded([this, virtualKey] { game.KeyDown(virtualKey); });
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    popupMenu->popup(event->globalPos());
}

bool MainWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    // Re-activating the window gives the shown level entry the keys again.
    if (event->type() == QEvent::WindowActivate && levelEntry->isVisible() &&
        (!focusWidget() || focusWidget() == this))
        levelEntry->setFocus();
    return handled;
}

// The entry does not take the focus by itself: the keys still move the
// piece until the player clicks into it.
void MainWindow::showLevelEntry() {
    levelEntryCaption->show();
    levelEntry->show();
}

// A text that is not a number throws before the entry hides, so it stays.
void MainWindow::takeLevelFromEntry() {
    game.SetLevelFromEntry(levelEntry->text().toStdString(), UserDecimalSeparator());
    levelEntry->hide();
    levelEntryCaption->hide();
    setFocus();
}

void MainWindow::setTickInterval(std::uint32_t milliseconds) {
    tickTimer->setInterval(milliseconds);
}

void MainWindow::startTimers() {
    redrawTimer->setEnabled(true);
    tickTimer->setEnabled(true);
}

void MainWindow::stopTimers() {
    redrawTimer->setEnabled(false);
    tickTimer->setEnabled(false);
}

void MainWindow::showMessage(const std::string& message) {
    MessageBoxes::showPlain(QString::fromStdString(message));
}

bool MainWindow::askOkCancel(const std::string& message, const std::string& caption) {
    return MessageBoxes::askOkCancel(QString::fromStdString(message),
                                     QString::fromStdString(caption));
}

void MainWindow::showTitle() {
    display->showTitle();
}

void MainWindow::hideTitle() {
    // The board beneath is drawn first, so the last game's board never shows.
    display->hideTitleOverNewBoard(game.state);
}

void MainWindow::drawExplosion(int row, int col) {
    display->drawExplosion(row, col);
}

void MainWindow::askPlayerName() {
    nameDialog->exec();
}

void MainWindow::saveRating() {
    const std::string line = RatingLineNow(game.state);
    SaveRating(RatingFileName, line);
    KeepReplayOfSave(game, line);
}

} // namespace plimtok
