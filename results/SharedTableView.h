// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace plimtok {

class SharedResultsModel;
class SharedTableAccess;
struct ReplayCheck;
struct ServerAnswer;

// The tab "Общий рейтинг": the server's table with the local table's
// search and best-only controls and sorting by the column headers, read
// again on "Обновить" and every minute while the tab is shown. When the
// server cannot be reached one sentence says so and the rows stay. The
// player withdraws an own result from its context menu; a double click
// downloads a result's replay into the cache folder and plays it.
class SharedTableView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int RefreshMs = 60'000;

    SharedTableView(SharedTableAccess& access, const QString& pictureFolder,
                    QWidget* parent = nullptr);

    QTableView* table() const { return table_; }
    QLineEdit* search() const { return search_; }
    QCheckBox* bestOnly() const { return bestOnly_; }
    QPushButton* refreshButton() const { return refresh_; }
    QLabel* message() const { return message_; }
    QTimer* refreshTimer() const { return timer_; }
    SharedResultsModel& results() const { return *results_; }

    // Reads the table again, once a server is named.
    void refresh();
    // Asks to confirm, then withdraws the row's result, signed by the player.
    void withdrawRow(int row);
    // Downloads the row's replay and opens the watcher on it.
    void watchRow(int row);

  signals:
    // Every answer to a page, a withdrawal or a download; the sentence shows.
    void answered();
    void withdrawn();
    void watchOpened();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void connectServer();
    void showContextMenu(const QPoint& at);
    void showSentence(const QString& sentence);
    void openDownloaded(qint64 id, const ServerAnswer& answer);
    void watchChecked(qint64 id, const QByteArray& bytes, const ReplayCheck& check);

    SharedTableAccess& access_;
    QString pictureFolder_;
    SharedResultsModel* results_;
    QLineEdit* search_;
    QCheckBox* bestOnly_;
    QPushButton* refresh_;
    QLabel* message_;
    QTableView* table_;
    QTimer* timer_;
    bool connected_ = false;
};

// Where downloaded replays are kept: $XDG_CACHE_HOME/plimtok/replays.
QString sharedReplayCacheFolder();

} // namespace plimtok
