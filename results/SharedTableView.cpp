// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedTableView.h"

#include "ReplayCheck.h"
#include "ReplayFile.h"
#include "ReplayWatchWindow.h"
#include "SharedResultsModel.h"
#include "SharedServer.h"
#include "SharedTableAccess.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace plimtok {

namespace {

using Column = SharedResultsModel::Column;

} // namespace

// An XDG_CACHE_HOME that is unset or not absolute is passed over for ~/.cache, so /tmp/c gives
// /tmp/c/plimtok/replays and a bare c gives ~/.cache/plimtok/replays. The folder is not made here;
// watchChecked() does that before it writes.
QString sharedReplayCacheFolder() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!cache.startsWith(u'/'))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/plimtok/replays");
}

// Builds the widgets and ties them to the model, but reads no table yet: showEvent() makes the
// first refresh(). The access object is held by reference and must outlive this view.
SharedTableView::SharedTableView(SharedTableAccess& access, const QString& pictureFolder,
                                 QWidget* parent)
    : QWidget(parent), access_(access), pictureFolder_(pictureFolder),
      results_(new SharedResultsModel(this)), search_(new QLineEdit(this)),
      bestOnly_(new QCheckBox(QStringLiteral("Только лучший результат каждого игрока"), this)),
      refresh_(new QPushButton(QStringLiteral("Обновить"), this)), message_(new QLabel(this)),
      table_(new QTableView(this)), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("sharedTable"));
    search_->setPlaceholderText(QStringLiteral("Поиск по имени"));
    search_->setClearButtonEnabled(true);
    message_->setWordWrap(true);
    // Sentences hold the server's address and its own words.
    message_->setTextFormat(Qt::PlainText);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    table_->setModel(results_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->hide();
    // The table view's own sorting stays off. The indicator is only drawn here, and the
    // sectionClicked handler below passes the wanted order to the model.
    table_->horizontalHeader()->setSortIndicator(static_cast<int>(Column::Score),
                                                 Qt::DescendingOrder);
    table_->horizontalHeader()->setSortIndicatorShown(true);
    table_->horizontalHeader()->setSectionsClickable(true);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    table_->setToolTip(QStringLiteral("Двойной щелчок скачивает запись игры и показывает её"));

    auto* controls = new QHBoxLayout;
    controls->addWidget(search_, 1);
    controls->addWidget(bestOnly_);
    controls->addWidget(refresh_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(message_);
    layout->addWidget(table_, 1);

    timer_->setInterval(RefreshMs);
    connect(timer_, &QTimer::timeout, this, &SharedTableView::refresh);
    connect(refresh_, &QPushButton::clicked, this, &SharedTableView::refresh);
    connect(search_, &QLineEdit::textChanged, results_, &SharedResultsModel::setNameFilter);
    connect(bestOnly_, &QCheckBox::toggled, results_, &SharedResultsModel::setBestOnly);
    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Qt's header moves or flips its indicator on a click by itself, so it is set again from
        // the column the model really sorts by.
        results_->sortBy(static_cast<Column>(section));
        // The server sorts by score, level and date only, best or newest first.
        table_->horizontalHeader()->setSortIndicator(static_cast<int>(results_->sortColumn()),
                                                     Qt::DescendingOrder);
    });
    connect(table_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { watchRow(index.row()); });
    connect(table_, &QWidget::customContextMenuRequested, this, &SharedTableView::showContextMenu);
    // An empty sentence means the page was read, and the row count is then told instead.
    connect(results_, &SharedResultsModel::pageAnswered, this, [this](const QString& sentence) {
        if (!sentence.isEmpty())
            showSentence(sentence);
        else
            showSentence(results_->rowCount() == 0
                             ? QStringLiteral("В общем рейтинге пока нет таких результатов.")
                             : QStringLiteral("Показано результатов: %1. Все проверены сервером.")
                                   .arg(results_->rowCount()));
    });
    // Clearing connected_ sends the next refresh() through connectServer(), which hands the model
    // the new server. A hidden tab leaves that to its next showEvent().
    connect(&access_, &SharedTableAccess::serverChanged, this, [this] {
        connected_ = false;
        if (isVisible())
            refresh();
    });
    // Set directly, since showSentence() would emit answered() before anything was asked.
    message_->setText(QStringLiteral("Сервер общего рейтинга ещё не выбран: он спросится при "
                                     "первой отправке результата."));
}

// Gives the model its server once. While none is named connected_ stays false, so each later
// refresh() tries again. A refused key file does not stop the table: the own fingerprint is
// emptied, the reason is shown and the server is still handed over.
void SharedTableView::connectServer() {
    if (connected_)
        return;
    SharedServer* server = access_.server();
    if (!server)
        return;
    connected_ = true;
    try {
        results_->setOwnFingerprint(access_.ownFingerprint().value_or(QString()));
    } catch (const std::runtime_error& refused) {
        results_->setOwnFingerprint({});
        showSentence(QString::fromStdString(refused.what()));
    }
    results_->setServer(server);
}

void SharedTableView::refresh() {
    if (!connected_) {
        connectServer();
        return;
    }
    // A key made by a send since the last read is the player's now.
    try {
        results_->setOwnFingerprint(access_.ownFingerprint().value_or(QString()));
    } catch (const std::runtime_error&) {
        // Silent, unlike connectServer(): the timer would otherwise bring the same sentence back
        // every minute.
        results_->setOwnFingerprint({});
    }
    results_->refresh();
}

// The timer runs only between showing and hiding, so a hidden tab does not poll. Starting it after
// the refresh puts the next one a full RefreshMs later.
void SharedTableView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
    timer_->start();
}

void SharedTableView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_->stop();
}

// The text is set before answered() goes out, so a listener can read message() at once. Progress
// texts bypass this method because they answer nothing.
void SharedTableView::showSentence(const QString& sentence) {
    message_->setText(sentence);
    emit answered();
}

// For a scroll area this position is in the viewport's coordinates, which indexAt() expects; that
// is why the menu is placed through the viewport and not the table, whose header would shift it.
// Rows that are not the player's own get no menu.
void SharedTableView::showContextMenu(const QPoint& at) {
    const QModelIndex index = table_->indexAt(at);
    if (!index.isValid() || !results_->isOwn(index.row()))
        return;
    QMenu menu(this);
    const int row = index.row();
    connect(menu.addAction(QStringLiteral("Снять мой результат из общего рейтинга")),
            &QAction::triggered, this, [this, row] { withdrawRow(row); });
    menu.exec(table_->viewport()->mapToGlobal(at));
}

void SharedTableView::withdrawRow(int row) {
    // The open menu runs an event loop in which a timer refresh may replace the rows, so the
    // captured number is checked again for range and ownership.
    if (row < 0 || row >= results_->rowCount() || !results_->isOwn(row))
        return;
    // A copy, because the question below also runs an event loop and the rows may change
    // meanwhile: the id withdrawn stays that of the result the player was asked about.
    const SharedResult result = results_->resultAt(row);
    QMessageBox confirm(QMessageBox::Question, QStringLiteral("PLIMTOK: общий рейтинг"),
                        QStringLiteral("Снять результат «%1» (счёт %2) из общего рейтинга? Его "
                                       "запись игры будет удалена с сервера.")
                            .arg(result.name)
                            .arg(result.score),
                        QMessageBox::Yes | QMessageBox::No, this);
    confirm.setObjectName(QStringLiteral("withdrawConfirmation"));
    confirm.setTextFormat(Qt::PlainText);
    confirm.setDefaultButton(QMessageBox::No);
    if (confirm.exec() != QMessageBox::Yes)
        return;
    // Fetched after the question, since a server change during it would have deleted a pointer
    // taken earlier.
    SharedServer* server = access_.server();
    if (!server)
        return;
    try {
        // key() is evaluated before withdraw() is entered, so a refused key file throws here with
        // no request made, and the catch below shows its sentence.
        server->withdraw(result.id, access_.key(), [this](const ServerAnswer& answer) {
            if (answer.ok()) {
                showSentence(QStringLiteral("Результат снят из общего рейтинга."));
                results_->refresh();
                emit withdrawn();
            } else {
                showSentence(answer.sentence);
            }
        });
    } catch (const std::runtime_error& refused) {
        showSentence(QString::fromStdString(refused.what()));
    }
}

void SharedTableView::watchRow(int row) {
    SharedServer* server = access_.server();
    if (!server || row < 0 || row >= results_->rowCount())
        return;
    // The answer comes later, when the row may hold another result, so the id is carried along and
    // not the row.
    const qint64 id = results_->resultAt(row).id;
    message_->setText(QStringLiteral("Загрузка записи игры…"));
    server->downloadReplay(id, [this, id](const ServerAnswer& answer) {
        if (!answer.ok()) {
            showSentence(QStringLiteral("Запись игры не загрузилась: %1").arg(answer.sentence));
            return;
        }
        openDownloaded(id, answer);
    });
}

void SharedTableView::openDownloaded(qint64 id, const ServerAnswer& answer) {
    // The server proved the replay, but the window trusts no peer: it plays
    // the replay through the rules to its save, as for a local result, on a
    // thread of its own (bounded by the replay's own times, it can still
    // take seconds), before the watcher is given it.
    // The verdict crosses to the window's thread under a lock of its own, so
    // the hand-over does not rest on Qt's queue alone.
    struct Verdict {
        std::mutex mutex;
        ReplayCheck check;
    };
    // Shared by the worker and the finished handler, so it lives until the last of them lets go,
    // even if this view is destroyed first. The bytes are captured by value for the same reason;
    // QByteArray shares the data, so this copies nothing large.
    auto verdict = std::make_shared<Verdict>();
    const QByteArray bytes = answer.bytes;
    QThread* check = QThread::create([verdict, bytes] {
        const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        ReplayFile replay;
        // The verdict stays as it was made. watchChecked() decodes the same bytes again and
        // refuses them there.
        if (decodeReplay(view, replay) != ReplayReading::Read)
            return;
        ReplayCheck checked = checkReplay(replay.line, view);
        const std::lock_guard lock(verdict->mutex);
        verdict->check = std::move(checked);
    });
    // The thread has no parent, so this connection is what frees it.
    connect(check, &QThread::finished, check, &QObject::deleteLater);
    // With this view as context, Qt queues the call to the window's thread, where watchChecked()
    // may touch widgets, and drops it if the view is gone.
    connect(check, &QThread::finished, this, [this, id, bytes, verdict] {
        ReplayCheck checked;
        {
            const std::lock_guard lock(verdict->mutex);
            checked = verdict->check;
        }
        watchChecked(id, bytes, checked);
    });
    check->start();
}

// Saves and plays a replay only after the worker's verdict is Checked. The bytes are decoded a
// second time because only the verdict crosses threads, while the watcher needs the records. A
// failed check shows its own reason if it has one, otherwise a general sentence.
void SharedTableView::watchChecked(qint64 id, const QByteArray& bytes, const ReplayCheck& check) {
    ReplayFile replay;
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (check.status != ReplayStatus::Checked ||
        decodeReplay(view, replay) != ReplayReading::Read) {
        showSentence(
            check.reason.empty()
                ? QStringLiteral("Сервер прислал не запись игры PLIMTOK или запись других правил.")
                : QStringLiteral("Присланная сервером запись не сходится: %1.")
                      .arg(QString::fromStdString(check.reason)));
        return;
    }
    const QString folder = sharedReplayCacheFolder();
    // The file is named by the result's number alone, never by a text
    // the server sent.
    QSaveFile file(folder + QStringLiteral("/shared-%1.plimtok-replay").arg(id));
    // The order matters: the folder must exist before open(), and commit() comes last because
    // QSaveFile writes to a temporary file and renames it only then. A short write or a full disk
    // thus leaves an earlier copy under the same name untouched. Result 42 ends up as
    // shared-42.plimtok-replay.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        showSentence(QStringLiteral("Не удалось сохранить запись игры в %1: %2.")
                         .arg(folder, file.errorString()));
        return;
    }
    // As a child it is destroyed with this view, and WA_DeleteOnClose frees it sooner when the
    // player closes it. The Window flag makes it a window of its own; it is set before show()
    // because changing window flags hides a visible widget.
    auto* watch = new ReplayWatchWindow(replay.records, pictureFolder_.toStdString(), {}, this);
    watch->setAttribute(Qt::WA_DeleteOnClose);
    watch->setWindowFlag(Qt::Window);
    watch->show();
    showSentence(QStringLiteral("Запись игры сохранена в %1.").arg(file.fileName()));
    emit watchOpened();
}

} // namespace plimtok
