// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsWindow.h"

#include "OtherLinesModel.h"
#include "RatingFileWatch.h"
#include "ReplayFinder.h"
#include "ReplayFolderPath.h"
#include "ReplayStatusChecker.h"
#include "ResultColumn.h"
#include "ResultColumnWidths.h"
#include "ResultReplayWatch.h"
#include "ResultSelection.h"
#include "ResultsClipboard.h"
#include "ResultsLoader.h"
#include "ResultsTableModel.h"
#include "ResultsViewModel.h"
#include "ServerAnswer.h"
#include "SharedServer.h"
#include "SharedTableAccess.h"
#include "SharedTableView.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMenu>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <stdexcept>

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace plimtok {

namespace {

// The other lines get a few rows of room; they are rarely many.
constexpr int OtherLinesRows = 4;

// Room left on the screen for a window manager's title bar and borders,
// which it puts on only once the window shows.
constexpr QSize RoomForFrame{32, 64};

// No larger than the screen's free area, frame and all: on a small screen
// scaled by 2 the size the columns want is taller than the screen.
QSize withinScreen(const QWidget& window, QSize wanted) {
    const QScreen* screen = window.screen();
    if (!screen)
        return wanted;
    // Each side is limited on its own: with a free area of 1366 by 728 the limit is 1334 by 664,
    // so a wanted 900 by 800 becomes 900 by 664.
    return wanted.boundedTo(screen->availableGeometry().size() - RoomForFrame);
}

} // namespace

// The widgets and models have this window as parent, directly or through another part, so Qt
// deletes them with it; an access object passed in is used as it is, and one is created here only
// when none is given. The order of the body matters: set-up and layout run before connectParts, so
// that they trigger none of its handlers, and the read starts last, when its signals have
// receivers.
ResultsWindow::ResultsWindow(const QString& fileName, const RatingLimits& limits,
                             std::size_t firstBlockLines, QWidget* parent,
                             SharedTableAccess* access)
    : QWidget(parent), checker_(new ReplayStatusChecker(replayFolderPath(), this)),
      fileName_(fileName), limits_(limits),
      loader_(new ResultsLoader(fileName.toStdString(), limits, firstBlockLines, this)),
      fileResults_(new ResultsTableModel(this)),
      shownResults_(new ResultsViewModel(fileResults_, this)),
      otherLinesModel_(new OtherLinesModel(this)), fileWatch_(new RatingFileWatch(fileName, this)),
      search_(new QLineEdit(this)),
      bestOnly_(new QCheckBox(QStringLiteral("Только лучший результат каждого игрока"), this)),
      message_(new QLabel(this)), table_(new QTableView(this)),
      otherLinesTitle_(new QLabel(QStringLiteral("Строки файла, которые не результаты:"), this)),
      otherLinesList_(new QListView(this)),
      sendButton_(new QPushButton(QStringLiteral("Отправить в общий рейтинг"), this)),
      sendProgress_(new QWidget(this)), sendProgressText_(new QLabel(sendProgress_)),
      sendProgressBar_(new QProgressBar(sendProgress_)),
      cancelSend_(new QPushButton(QStringLiteral("Отмена"), sendProgress_)),
      access_(access ? access : new SharedTableAccess(this)), tabs_(new QTabWidget(this)),
      sharedTable_(new SharedTableView(*access_, QFileInfo(fileName).absolutePath(), this)),
      selection_(std::make_unique<ResultSelection>(*table_, *fileResults_, *shownResults_)) {
    setWindowTitle(QStringLiteral("PLIMTOK: рейтинг"));
    setObjectName(QStringLiteral("resultsWindow"));

    search_->setPlaceholderText(QStringLiteral("Поиск по имени"));
    // A screen reader names the window, the table and the search by these,
    // not by a placeholder that is gone once something is typed.
    setAccessibleName(windowTitle());
    search_->setAccessibleName(search_->placeholderText());
    search_->setClearButtonEnabled(true);
    message_->setWordWrap(true);
    // The sentence holds the file's name, which may hold anything.
    message_->setTextFormat(Qt::PlainText);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setUpTable();
    setUpOtherLines();
    layOut();
    resize(withinScreen(*this, windowSizeForColumns(*this, *table_, fitResultColumns(*table_))));
    connectParts();

    // Watching starts before reading, so a change made during the first read can reach load(),
    // which then reads once more.
    fileWatch_->watch();
    message_->setText(QStringLiteral("Чтение %1…").arg(fileName_));
    loader_->load();
}

// Defined here, where ResultSelection is a complete type, as unique_ptr needs to delete it.
// selection_ goes first; the child widgets and models follow in the destructor of the QWidget
// base.
ResultsWindow::~ResultsWindow() = default;

void ResultsWindow::setUpTable() {
    table_->setModel(shownResults_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setAlternatingRowColors(true);
    // Two million rows: no row header, and rows of one fixed height, so the
    // view never measures rows one by one.
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    // connectParts has not run yet, so this only draws the arrow and sorts nothing; the rows keep
    // the order shownResults_ starts with, which has to match it.
    table_->horizontalHeader()->setSortIndicator(static_cast<int>(ResultColumn::Score),
                                                 Qt::DescendingOrder);
    table_->horizontalHeader()->setSortIndicatorShown(true);
    table_->horizontalHeader()->setSectionsClickable(true);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setToolTip(QStringLiteral("Двойной щелчок по проверенному результату показывает игру"));
    table_->setAccessibleName(QStringLiteral("Результаты"));
    // Tab leaves the table for the next control instead of the next cell.
    table_->setTabKeyNavigation(false);
    sortByKeys();

    auto* copy = new QAction(QStringLiteral("Копировать"), table_);
    copy->setShortcut(QKeySequence::Copy);
    // Works while the table or a child of it has the focus, so Ctrl+C in the search box still
    // copies the text selected there.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &ResultsWindow::copySelectedRows);
    table_->addAction(copy);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    sendButton_->setEnabled(false);
    sendButton_->setToolTip(QStringLiteral("Отправляет выбранный проверенный результат на сервер "
                                           "общего рейтинга"));
}

// The headers sort by a click; from the keyboard, Ctrl+Up sorts by the
// current cell's column in ascending order and Ctrl+Down in descending.
void ResultsWindow::sortByKeys() {
    for (const auto& [key, order] : {std::pair{Qt::Key_Up, Qt::AscendingOrder},
                                     std::pair{Qt::Key_Down, Qt::DescendingOrder}}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), table_);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, order] {
            const QModelIndex current = table_->currentIndex();
            const int column = current.isValid() ? current.column() : 0;
            // Moves the header's arrow instead of sorting directly: sortIndicatorChanged then
            // sorts through the same connection as a click. Ctrl+Down in column 3 gives
            // setSortIndicator(3, descending); without a current cell column 0 is used.
            table_->horizontalHeader()->setSortIndicator(column, order);
        });
    }
}

void ResultsWindow::setUpOtherLines() {
    otherLinesList_->setModel(otherLinesModel_);
    otherLinesTitle_->setBuddy(otherLinesList_);
    otherLinesList_->setAccessibleName(otherLinesTitle_->text());
    otherLinesList_->setUniformItemSizes(true);
    otherLinesList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Four text rows, both frame edges and 8 pixels to spare: with 16-pixel text and a 1-pixel
    // frame, 64 + 2 + 8 = 74.
    otherLinesList_->setMaximumHeight(otherLinesList_->fontMetrics().height() * OtherLinesRows +
                                      2 * otherLinesList_->frameWidth() + 8);
    otherLinesTitle_->hide();
    otherLinesList_->hide();
}

void ResultsWindow::layOut() {
    auto* controls = new QHBoxLayout;
    controls->addWidget(search_, 1);
    controls->addWidget(bestOnly_);
    controls->addWidget(sendButton_);
    // This layout belongs to sendProgress_, so hiding or showing that one widget takes the text,
    // the bar and the cancel button with it.
    auto* progress = new QHBoxLayout(sendProgress_);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->addWidget(sendProgressText_);
    progress->addWidget(sendProgressBar_, 1);
    progress->addWidget(cancelSend_);
    sendProgress_->hide();
    auto* local = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(local);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(controls);
    layout->addWidget(sendProgress_);
    layout->addWidget(message_);
    layout->addWidget(table_, 1);
    layout->addWidget(otherLinesTitle_);
    layout->addWidget(otherLinesList_);
    tabs_->addTab(local, QStringLiteral("Результаты"));
    tabs_->addTab(sharedTable_, QStringLiteral("Общий рейтинг"));
    auto* window = new QVBoxLayout(this);
    window->addWidget(tabs_);
}

void ResultsWindow::connectParts() {
    connect(table_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, shownResults_,
            [this](int column, Qt::SortOrder order) { shownResults_->sort(column, order); });
    // A double click, or Return or Enter on the current row.
    connect(table_, &QTableView::activated, this,
            [this](const QModelIndex& index) { watchRow(index.row()); });
    connect(table_, &QWidget::customContextMenuRequested, this,
            &ResultsWindow::showLocalContextMenu);
    connect(sendButton_, &QPushButton::clicked, this, [this] {
        const QModelIndex current = table_->currentIndex();
        sendRow(current.isValid() ? current.row() : -1);
    });
    connect(cancelSend_, &QPushButton::clicked, this, [this] {
        // Only asks the reply to stop; sending_ and the progress row are reset by the callback
        // that sendRow gave to sendReplay.
        if (sending_)
            sending_->abort();
    });
    // The button depends on the current row, on which result that row shows and on the status of
    // its replay. Each can change without the others, hence the three connections.
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ResultsWindow::updateSendButton);
    connect(shownResults_, &QAbstractItemModel::modelReset, this, &ResultsWindow::updateSendButton);
    connect(this, &ResultsWindow::replaysChecked, this, &ResultsWindow::updateSendButton);
    connect(search_, &QLineEdit::textChanged, shownResults_, &ResultsViewModel::setNameFilter);
    connect(bestOnly_, &QCheckBox::toggled, shownResults_, &ResultsViewModel::setBestOnly);
    // Taken before the reset, while row numbers still mean the old order; the handler of
    // reordered, which comes after it, puts the selection back on the new rows.
    connect(shownResults_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { selection_->remember(); });
    connect(shownResults_, &ResultsViewModel::reordered, this, [this] {
        selection_->restore(false);
        updateMessage();
    });

    connect(fileWatch_, &RatingFileWatch::changed, loader_, &ResultsLoader::load);
    // Emitted on the reading thread. With this window as receiver Qt queues the call to the
    // window's thread, where widgets may be touched; a lambda connected without a receiver would
    // run on the reading thread.
    connect(loader_, &ResultsLoader::firstBlockLoaded, this, &ResultsWindow::showFirstBlock);
    connect(loader_, &ResultsLoader::loaded, this, &ResultsWindow::showLoaded);
    connect(checker_, &ReplayStatusChecker::checked, fileResults_, &ResultsTableModel::setStatuses);
    connect(checker_, &ReplayStatusChecker::finished, this, [this](std::uint64_t generation) {
        if (generation != checker_->generation())
            return;
        // Rows sorted by their replays' statuses move once all are known,
        // not at every batch.
        fileResults_->setStatusesDone(generation);
        shownResults_->replayStatusesChanged();
        if (selection_->noteNewest())
            selection_->restore(true);
        emit replaysChecked();
    });
}

// The newest result, the lines that are not results and the replays wait
// for the whole file; the rows can be sorted, searched and selected already.
void ResultsWindow::showFirstBlock(const std::shared_ptr<const ResultTable>& table) {
    // The statuses of the table before belong to it alone.
    checker_->stop();
    // Passing false keeps newestRow() at -1, so the last row of a partial table is not highlighted
    // as the newest.
    fileResults_->setTable(table, false);
    selection_->restore(false);
    updateMessage();
    emit rowsShown();
}

// Brings the window to the state of a finished read, good or failed: the results, the other lines,
// the selection, then the message. Without a table the result rows become empty and the list of
// other lines is hidden.
void ResultsWindow::showLoaded(const LoadedResults& loaded) {
    fileWatch_->watch();
    // The reason belonged to a row of the old table. sendAnswer_ is kept: it stays until the next
    // send.
    notWatched_.clear();
    // Set before setTable below, because a model reset can lead through reordered to
    // updateMessage, which reads both the problem and its sentence.
    problem_ = loaded.problem;
    problemSentence_ = loaded.sentence(fileName_, limits_);
    fileResults_->setTable(loaded.table);
    fileResults_->expectStatuses(checker_->check(loaded.table));
    otherLinesModel_->setTable(loaded.table);
    const bool others = loaded.table && !loaded.table->otherLines().empty();
    otherLinesTitle_->setVisible(others);
    otherLinesList_->setVisible(others);

    selection_->restore(selection_->noteNewest());
    updateMessage();
    emit rowsShown();
    emit reloaded();
}

void ResultsWindow::updateMessage() {
    if (problem_ != LoadedResults::Problem::None) {
        message_->setText(problemSentence_);
        return;
    }
    const int all = fileResults_->rowCount();
    const int shown = shownResults_->rowCount();
    const auto& table = fileResults_->table();
    const std::size_t others = table ? table->otherLines().size() : 0;
    const QLocale locale;
    QString text;
    // Relies on a table being set whenever whole() is false, as showFirstBlock does it. Both
    // values go in through one arg call, so a %2 in the file's name is not replaced by the line
    // count.
    if (!fileResults_->whole())
        text = QStringLiteral("Чтение %1… Пока показаны результаты из первых %2 строк.")
                   .arg(fileName_, locale.toString(static_cast<qulonglong>(table->lineCount())));
    else if (all == 0)
        text = QStringLiteral("В файле %1 ещё нет результатов.").arg(fileName_);
    else if (shown == all)
        text = QStringLiteral("Результатов: %1.").arg(locale.toString(all));
    else
        text = QStringLiteral("Показано %1 из %2 результатов.")
                   .arg(locale.toString(shown), locale.toString(all));
    if (others > 0 && fileResults_->whole())
        text += QStringLiteral(" Других строк: %1, они внизу.")
                    .arg(locale.toString(static_cast<qulonglong>(others)));
    // The prefixes are added one after the other, so the send answer comes first, then the reason
    // a game could not be watched, then the counts.
    if (!notWatched_.isEmpty())
        text = notWatched_ + u' ' + text;
    if (!sendAnswer_.isEmpty())
        text = sendAnswer_ + u' ' + text;
    message_->setText(text);
}

void ResultsWindow::copySelectedRows() {
    copySelectedResults(*table_, *shownResults_, *fileResults_);
}

// Returns the window showing the game, or null when the row is out of range or its game cannot be
// watched; in the second case the reason goes into the message. The row is one as shown, and
// sourceRowAt turns it into a row of fileResults_.
ReplayWatchWindow* ResultsWindow::watchRow(int shownRow) {
    if (shownRow < 0 || shownRow >= shownResults_->rowCount())
        return nullptr;
    const ReplayWatchOutcome outcome =
        watchReplayOfResult(*fileResults_, shownResults_->sourceRowAt(shownRow),
                            fileResults_->statusesDone(), fileName_, this);
    notWatched_ = outcome.window
                      ? QString()
                      : QStringLiteral("Эту игру нельзя посмотреть: %1.").arg(outcome.whyNot);
    updateMessage();
    return outcome.window;
}

namespace {

bool replayChecked(const ResultsTableModel& results, int sourceRow) {
    return results.checkOf(sourceRow).status == ReplayStatus::Checked;
}

} // namespace

// A running send keeps the button off whatever row is current. The row count is tested before
// sourceRowAt, which indexes its order without a check.
void ResultsWindow::updateSendButton() {
    const QModelIndex current = table_->currentIndex();
    sendButton_->setEnabled(
        !sending_ && current.isValid() && current.row() < shownResults_->rowCount() &&
        replayChecked(*fileResults_, shownResults_->sourceRowAt(current.row())));
}

void ResultsWindow::showLocalContextMenu(const QPoint& at) {
    // The position comes in viewport coordinates, as indexAt takes it; mapToGlobal below is
    // therefore called on the viewport, not on the table.
    const QModelIndex index = table_->indexAt(at);
    if (!index.isValid())
        return;
    QMenu menu(this);
    const int row = index.row();
    QAction* send = menu.addAction(QStringLiteral("Отправить в общий рейтинг"));
    send->setEnabled(replayChecked(*fileResults_, shownResults_->sourceRowAt(row)));
    connect(send, &QAction::triggered, this, [this, row] { sendRow(row); });
    menu.exec(table_->viewport()->mapToGlobal(at));
}

// Sends the replay, not the line of text: checks the row, finds the recording, asks for a server,
// then hands over the bytes. The answer comes through the callback, which passes it to
// showSendAnswer. sending_ stays set until then, and a call made meanwhile returns at once, so one
// replay is sent at a time.
void ResultsWindow::sendRow(int shownRow) {
    if (sending_ || shownRow < 0 || shownRow >= shownResults_->rowCount())
        return;
    const int sourceRow = shownResults_->sourceRowAt(shownRow);
    sendAnswer_.clear();
    // Tested here as well as for the button and the menu, since a reload drops the statuses and
    // they are unknown until checked again.
    if (!replayChecked(*fileResults_, sourceRow)) {
        sendAnswer_ = QStringLiteral("Отправить можно только результат со статусом «проверен».");
        updateMessage();
        emit sendAnswered();
        return;
    }
    const auto& table = fileResults_->table();
    // The recording is looked up anew by the result's line, because the status came from an
    // earlier check and the file may have gone or changed since.
    ReplayFinder replays(replayFolderPath());
    const std::optional<FoundReplay> found =
        replays.find(resultLineText(*table, table->results()[static_cast<std::size_t>(sourceRow)]));
    if (!found || !found->unreadable.empty()) {
        sendAnswer_ = QStringLiteral("Запись игры этого результата больше не читается.");
        updateMessage();
        emit sendAnswered();
        return;
    }
    SharedServer* server = access_->askForServer(this);
    if (!server)
        return; // the player named no server: nothing is sent
    // These same bytes are both hashed and sent, so the hash noted after the answer belongs to
    // exactly what was uploaded.
    const QByteArray replay(found->bytes.data(), static_cast<qsizetype>(found->bytes.size()));
    try {
        const SigningKey key = access_->key();
        const QByteArray hash =
            QCryptographicHash::hash(replay, QCryptographicHash::Sha256).toHex();
        sendProgressText_->setText(
            QStringLiteral("Отправка на %1…").arg(server->base().toDisplayString()));
        // An empty range makes the bar show a busy state until the upload progress names a total.
        sendProgressBar_->setRange(0, 0);
        sendProgress_->show();
        sendButton_->setEnabled(false);
        sending_ = server->sendReplay(replay, key, [this, hash](const ServerAnswer& answer) {
            // Cleared before showSendAnswer, whose updateSendButton would otherwise leave the
            // button off.
            sending_ = nullptr;
            sendProgress_->hide();
            showSendAnswer(answer, hash);
        });
        connect(sending_, &QNetworkReply::uploadProgress, sendProgressBar_,
                [this](qint64 sent, qint64 total) {
                    // Bytes in kilobytes, so a replay's size fits an int.
                    if (total > 0) {
                        // A replay of 5000 bytes gives a range of 0 to 5 and ends at 4. The added
                        // 1 keeps one under 1024 bytes from giving the range 0 to 0, which shows
                        // as busy.
                        sendProgressBar_->setRange(0, static_cast<int>(total / 1024 + 1));
                        sendProgressBar_->setValue(static_cast<int>(sent / 1024));
                    }
                });
    } catch (const std::runtime_error& refused) {
        sendAnswer_ = QString::fromStdString(refused.what());
        updateMessage();
        emit sendAnswered();
    }
}

void ResultsWindow::showSendAnswer(const ServerAnswer& answer, const QByteArray& replayHash) {
    sendAnswer_ = answer.sentence;
    // A replay the server already had is noted and refreshed like a new one; for other answers
    // only the sentence is shown.
    if (answer.kind == ServerAnswer::Kind::Accepted ||
        answer.kind == ServerAnswer::Kind::AlreadyThere) {
        // With no server at this point nothing is noted, but the shared table is still refreshed.
        if (SharedServer* server = access_->server())
            access_->settings().noteSent(server->base(), replayHash, answer.id);
        sharedTable_->refresh();
    }
    updateMessage();
    updateSendButton();
    emit sendAnswered();
}

} // namespace plimtok
