// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsWindow.h"

#include "OtherLinesModel.h"
#include "RatingLine.h"
#include "ReloadPacer.h"
#include "ReplayFile.h"
#include "ReplayFinder.h"
#include "ReplayFolderPath.h"
#include "ReplayStatusChecker.h"
#include "ReplayWatchWindow.h"
#include "ResultColumn.h"
#include "ResultsLoader.h"
#include "ResultsTableModel.h"
#include "ResultsTsv.h"
#include "ResultsViewModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace plimtok {

namespace {

// A save replaces the file with a rename, an editor may write it in several
// steps: the read waits for the changes to settle this long.
constexpr int ReloadDelayMs = 150;
// A file that never stops changing is still read again this often.
constexpr int LongestReloadWaitMs = 1000;

// The other lines get a few rows of room; they are rarely many.
constexpr int OtherLinesRows = 4;

// Texts a column must show whole when the window opens, beside its title.
QString widestSample(ResultColumn column) {
    switch (column) {
    case ResultColumn::Name:
        return QStringLiteral("Константин Константинов");
    case ResultColumn::Date:
        // The widest date and time this locale writes: two-digit day and
        // month, and an afternoon hour for a 12-hour clock.
        return QString::fromStdString(ratingDateTimeText(
            QDateTime(QDate(2028, 12, 28), QTime(23, 58, 58)), QLocale::system()));
    case ResultColumn::PassMark:
        return passMarkText(false).length() > passMarkText(true).length() ? passMarkText(false)
                                                                          : passMarkText(true);
    case ResultColumn::Score:
        return QStringLiteral("-32768");
    case ResultColumn::Level:
        return QStringLiteral("255");
    case ResultColumn::Count:
        break;
    }
    return {};
}

} // namespace

ResultsWindow::ResultsWindow(const QString& fileName, const RatingLimits& limits,
                             std::size_t firstBlockLines, QWidget* parent)
    : QWidget(parent), checker_(new ReplayStatusChecker(replayFolderPath(), this)),
      fileName_(fileName), limits_(limits),
      loader_(new ResultsLoader(fileName.toStdString(), limits, firstBlockLines, this)),
      fileResults_(new ResultsTableModel(this)),
      shownResults_(new ResultsViewModel(fileResults_, this)),
      otherLinesModel_(new OtherLinesModel(this)), watcher_(new QFileSystemWatcher(this)),
      reloadPacer_(new ReloadPacer(ReloadDelayMs, LongestReloadWaitMs, this)),
      search_(new QLineEdit(this)),
      bestOnly_(new QCheckBox(QStringLiteral("Только лучший результат каждого игрока"), this)),
      message_(new QLabel(this)), table_(new QTableView(this)),
      otherLinesTitle_(new QLabel(QStringLiteral("Строки файла, которые не результаты:"), this)),
      otherLinesList_(new QListView(this)) {
    setWindowTitle(QStringLiteral("PLIMTOK: рейтинг"));
    setObjectName(QStringLiteral("resultsWindow"));

    search_->setPlaceholderText(QStringLiteral("Поиск по имени"));
    search_->setClearButtonEnabled(true);
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);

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
    table_->horizontalHeader()->setSortIndicator(static_cast<int>(ResultColumn::Score),
                                                 Qt::DescendingOrder);
    table_->horizontalHeader()->setSortIndicatorShown(true);
    table_->horizontalHeader()->setSectionsClickable(true);
    table_->horizontalHeader()->setStretchLastSection(true);
    connect(table_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, shownResults_,
            [this](int column, Qt::SortOrder order) { shownResults_->sort(column, order); });
    setInitialColumnWidths();

    otherLinesList_->setModel(otherLinesModel_);
    otherLinesList_->setUniformItemSizes(true);
    otherLinesList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    otherLinesList_->setMaximumHeight(otherLinesList_->fontMetrics().height() * OtherLinesRows +
                                      2 * otherLinesList_->frameWidth() + 8);
    otherLinesTitle_->hide();
    otherLinesList_->hide();

    auto* controls = new QHBoxLayout;
    controls->addWidget(search_, 1);
    controls->addWidget(bestOnly_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(message_);
    layout->addWidget(table_, 1);
    layout->addWidget(otherLinesTitle_);
    layout->addWidget(otherLinesList_);

    auto* copy = new QAction(QStringLiteral("Копировать"), table_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &ResultsWindow::copySelectedRows);
    table_->addAction(copy);

    connect(search_, &QLineEdit::textChanged, shownResults_, &ResultsViewModel::setNameFilter);
    connect(bestOnly_, &QCheckBox::toggled, shownResults_, &ResultsViewModel::setBestOnly);
    connect(shownResults_, &QAbstractItemModel::modelAboutToBeReset, this,
            &ResultsWindow::rememberSelection);
    connect(shownResults_, &ResultsViewModel::reordered, this, [this] {
        restoreSelection(false);
        updateMessage();
    });

    connect(reloadPacer_, &ReloadPacer::reload, loader_, &ResultsLoader::load);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &ResultsWindow::scheduleReload);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &ResultsWindow::scheduleReload);
    connect(loader_, &ResultsLoader::firstBlockLoaded, this, &ResultsWindow::showFirstBlock);
    connect(loader_, &ResultsLoader::loaded, this, &ResultsWindow::showLoaded);
    connect(checker_, &ReplayStatusChecker::checked, fileResults_, &ResultsTableModel::setStatuses);
    connect(checker_, &ReplayStatusChecker::finished, this, [this](std::uint64_t generation) {
        if (generation != checker_->generation())
            return;
        // Rows sorted by their replays' statuses move once all are known,
        // not at every batch.
        shownResults_->replayStatusesChanged();
        emit replaysChecked();
    });
    table_->setToolTip(QStringLiteral("Двойной щелчок по проверенному результату показывает игру"));
    connect(table_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { watchRow(index.row()); });
    watchFile();

    message_->setText(QStringLiteral("Чтение %1…").arg(fileName_));
    loader_->load();
}

ResultsWindow::~ResultsWindow() = default;

void ResultsWindow::scheduleReload() {
    reloadPacer_->changed();
}

// The folder too: a save puts a new file in place by a rename, after which
// the watch on the old file is gone, and a file made later shows there.
void ResultsWindow::watchFile() {
    const QFileInfo file(fileName_);
    const QString folder = file.absolutePath();
    if (!watcher_->directories().contains(folder) && QFileInfo(folder).isDir())
        watcher_->addPath(folder);
    // A file that cannot be read cannot be watched either; the folder's
    // watch still sees it replaced or removed.
    if (watcher_->files().contains(file.absoluteFilePath()))
        return;
    const QByteArray path = QFile::encodeName(file.absoluteFilePath());
    const int probe = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe >= 0) {
        ::close(probe);
        watcher_->addPath(file.absoluteFilePath());
    }
}

// The newest result, the lines that are not results and the replays wait
// for the whole file; the rows can be sorted, searched and selected already.
void ResultsWindow::showFirstBlock(const std::shared_ptr<const ResultTable>& table) {
    // The statuses of the table before belong to it alone.
    checker_->stop();
    fileResults_->setTable(table, false);
    restoreSelection(false);
    updateMessage();
    emit rowsShown();
}

void ResultsWindow::showLoaded(const LoadedResults& loaded) {
    watchFile();
    const std::optional<ResultIdentity> newestBefore = newest_;
    problem_ = loaded.problem;
    problemSentence_ = loaded.sentence(fileName_, limits_);
    fileResults_->setTable(loaded.table);
    fileResults_->expectStatuses(checker_->check(loaded.table));
    otherLinesModel_->setTable(loaded.table);
    const bool others = loaded.table && !loaded.table->otherLines().empty();
    otherLinesTitle_->setVisible(others);
    otherLinesList_->setVisible(others);

    newest_ = identityOfSourceRow(fileResults_->newestRow());
    const bool newResult =
        newest_ &&
        (!newestBefore || newestBefore->name != newest_->name ||
         newestBefore->dateText != newest_->dateText || newestBefore->score != newest_->score ||
         newestBefore->level != newest_->level || newestBefore->passed != newest_->passed);
    restoreSelection(newResult);
    updateMessage();
    emit rowsShown();
    emit reloaded();
}

void ResultsWindow::rememberSelection() {
    const QModelIndex current = table_->selectionModel()->currentIndex();
    if (!current.isValid() || !table_->selectionModel()->isRowSelected(current.row())) {
        selected_.reset();
        return;
    }
    selected_ = identityOfSourceRow(shownResults_->sourceRowAt(current.row()));
}

void ResultsWindow::restoreSelection(bool scrollToNewest) {
    const int selectedRow = selected_ ? shownResults_->rowOfSource(sourceRowOf(*selected_)) : -1;
    if (selectedRow >= 0) {
        const QModelIndex index = shownResults_->index(selectedRow, 0);
        table_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    }
    const int newestRow = shownResults_->rowOfSource(fileResults_->newestRow());
    const int shownRow = (scrollToNewest || selectedRow < 0) ? newestRow : selectedRow;
    if (shownRow >= 0)
        table_->scrollTo(shownResults_->index(shownRow, 0), QAbstractItemView::PositionAtCenter);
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
    message_->setText(text);
}

std::optional<ResultsWindow::ResultIdentity>
ResultsWindow::identityOfSourceRow(int sourceRow) const {
    const auto& table = fileResults_->table();
    if (!table || sourceRow < 0 || static_cast<std::size_t>(sourceRow) >= table->results().size())
        return std::nullopt;
    const ResultTable::Result& result = table->results()[static_cast<std::size_t>(sourceRow)];
    return ResultIdentity{std::string(table->nameUtf8(result.nameId)),
                          std::string(table->dateUtf8(result)), result.score, result.level,
                          result.passed};
}

// The last result with the same fields: lines saved again later are newer.
int ResultsWindow::sourceRowOf(const ResultIdentity& identity) const {
    const auto& table = fileResults_->table();
    if (!table)
        return -1;
    const auto& results = table->results();
    for (std::size_t row = results.size(); row-- > 0;) {
        const ResultTable::Result& result = results[row];
        if (result.score == identity.score && result.level == identity.level &&
            result.passed == identity.passed && table->dateUtf8(result) == identity.dateText &&
            table->nameUtf8(result.nameId) == identity.name)
            return static_cast<int>(row);
    }
    return -1;
}

// Every column as wide as its title and the widest text it usually holds,
// and the window as wide as the columns, so all five show whole at once.
void ResultsWindow::setInitialColumnWidths() {
    QHeaderView* header = table_->horizontalHeader();
    const QFontMetrics titles = header->fontMetrics();
    // Room for the cell's margins, and in the title for the sort arrow.
    const int cellMargin = 2 * table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    const int arrowRoom = titles.height() + 12;
    int total = 0;
    for (int column = 0; column < ResultColumnCount; ++column) {
        const auto which = static_cast<ResultColumn>(column);
        QFont bold = table_->font();
        bold.setBold(true); // the newest row
        const int content = QFontMetrics(bold).horizontalAdvance(widestSample(which)) + cellMargin;
        const int title = titles.horizontalAdvance(resultColumnTitle(which)) + arrowRoom;
        const int width = std::max({content, title, header->sectionSizeHint(column)});
        table_->setColumnWidth(column, width);
        total += width;
    }
    // The replay's status, after the result's own columns.
    QFont bold = table_->font();
    bold.setBold(true);
    const int status = std::max(
        {QFontMetrics(bold).horizontalAdvance(QString::fromUtf8("не сходится")) + cellMargin,
         titles.horizontalAdvance(QStringLiteral("Проверка")) + arrowRoom,
         header->sectionSizeHint(ResultsTableModel::ReplayStatusColumn)});
    table_->setColumnWidth(ResultsTableModel::ReplayStatusColumn, status);
    total += status;
    const int frame = 2 * table_->frameWidth();
    const int scrollBar = table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QMargins margins = contentsMargins();
    const int layoutMargins = 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    resize(total + frame + scrollBar + margins.left() + margins.right() + layoutMargins + 2,
           table_->verticalHeader()->defaultSectionSize() * 20 + 120);
}

void ResultsWindow::copySelectedRows() {
    const auto& table = fileResults_->table();
    if (!table)
        return;
    QModelIndexList rows = table_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::uint32_t> sourceRows;
    sourceRows.reserve(static_cast<std::size_t>(rows.size()));
    for (const QModelIndex& row : rows)
        sourceRows.push_back(static_cast<std::uint32_t>(shownResults_->sourceRowAt(row.row())));
    if (sourceRows.empty())
        return;
    QApplication::clipboard()->setText(resultRowsAsTsv(*table, sourceRows));
}

} // namespace plimtok

namespace plimtok {

ReplayWatchWindow* ResultsWindow::watchRow(int shownRow) {
    if (shownRow < 0 || shownRow >= shownResults_->rowCount())
        return nullptr;
    const int row = shownResults_->sourceRowAt(shownRow);
    if (fileResults_->status(row) != ReplayStatus::Checked)
        return nullptr;
    const auto& table = fileResults_->table();
    ReplayFinder replays(replayFolderPath());
    const std::optional<FoundReplay> found =
        replays.find(resultLineText(*table, table->results()[static_cast<std::size_t>(row)]));
    ReplayFile replay;
    if (!found || decodeReplay(found->bytes, replay) != ReplayReading::Read)
        return nullptr;
    // The game reads its pictures from its own folder, where it keeps the
    // rating file; the watching board reads them the same way.
    QDir::setCurrent(QFileInfo(fileName_).absolutePath());
    auto* watch = new ReplayWatchWindow(replay.records, this);
    watch->setAttribute(Qt::WA_DeleteOnClose);
    watch->show();
    return watch;
}

} // namespace plimtok
