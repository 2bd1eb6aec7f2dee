// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RatingLimits.h"
#include "ResultsFile.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace plimtok {

class OtherLinesModel;
class RatingFileWatch;
class ReplayStatusChecker;
class ReplayWatchWindow;
class ResultSelection;
class ResultsLoader;
class ResultsTableModel;
class ResultsViewModel;
class SharedTableAccess;
class SharedTableView;
struct ServerAnswer;

// The window "PLIMTOK: рейтинг": every result of a rating file in a table,
// the best score first, the newest result highlighted; a search by name, a
// switch for each player's best, and apart from the table the file's lines
// that are not results. It reads the file again whenever it changes on
// disk, and never writes it.
class ResultsWindow : public QWidget {
    Q_OBJECT
  public:
    // A large file shows the results of its first lines while the rest is
    // read: this many, about a tenth of a second's reading.
    static constexpr std::size_t FirstBlockLines = 50'000;

    // `access` reaches the shared table; by default the player's own
    // settings and key.
    explicit ResultsWindow(const QString& fileName, const RatingLimits& limits = {},
                           std::size_t firstBlockLines = FirstBlockLines, QWidget* parent = nullptr,
                           SharedTableAccess* access = nullptr);
    ~ResultsWindow() override;

    QTableView* table() const { return table_; }
    QListView* otherLines() const { return otherLinesList_; }
    QLineEdit* search() const { return search_; }
    QCheckBox* bestOnly() const { return bestOnly_; }
    // The sentence above the table: how many results, or what is wrong.
    QLabel* message() const { return message_; }
    const ResultsViewModel& shownResults() const { return *shownResults_; }
    const ResultsTableModel& fileResults() const { return *fileResults_; }
    QTabWidget* tabs() const { return tabs_; }
    SharedTableView* sharedTable() const { return sharedTable_; }
    QPushButton* sendButton() const { return sendButton_; }
    // While a send runs: where it is, and "Отмена".
    QWidget* sendProgress() const { return sendProgress_; }
    QPushButton* cancelSendButton() const { return cancelSend_; }

    // Sends the shown row's result to the shared table, when its replay was
    // checked: asks for the server the first time, makes the player's key
    // the first time, and shows the answer in the sentence above the table.
    void sendRow(int shownRow);

    // Copies the selected rows as tab-separated values (also Ctrl+C).
    void copySelectedRows();

    // Opens a window that plays the replay of the shown row, when its line
    // was checked; the pictures come from the rating file's folder, the game
    // folder. Returns the window, or nothing, and then the window's sentence
    // says why.
    ReplayWatchWindow* watchRow(int shownRow);

  signals:
    // After rows were shown: the first block of the file, or a whole read.
    void rowsShown();
    // After each read of the file has been shown.
    void reloaded();
    // Every shown result has the status of its replay.
    void replaysChecked();
    // A send ended: its answer is in the sentence above the table.
    void sendAnswered();

  private:
    void setUpTable();
    void sortByKeys();
    void setUpOtherLines();
    void layOut();
    void connectParts();
    void showFirstBlock(const std::shared_ptr<const ResultTable>& table);
    void showLoaded(const LoadedResults& loaded);
    void updateMessage();
    void updateSendButton();
    void showLocalContextMenu(const QPoint& at);
    void showSendAnswer(const ServerAnswer& answer, const QByteArray& replayHash);

    ReplayStatusChecker* checker_;
    QString fileName_;
    RatingLimits limits_;
    LoadedResults::Problem problem_ = LoadedResults::Problem::None;
    QString problemSentence_;
    // Why the result double-clicked last cannot be watched, until the next read.
    QString notWatched_;
    // The answer to the last send, until the next.
    QString sendAnswer_;

    ResultsLoader* loader_;
    ResultsTableModel* fileResults_;
    ResultsViewModel* shownResults_;
    OtherLinesModel* otherLinesModel_;
    RatingFileWatch* fileWatch_;

    QLineEdit* search_;
    QCheckBox* bestOnly_;
    QLabel* message_;
    QTableView* table_;
    QLabel* otherLinesTitle_;
    QListView* otherLinesList_;
    QPushButton* sendButton_;
    QWidget* sendProgress_;
    QLabel* sendProgressText_;
    QProgressBar* sendProgressBar_;
    QPushButton* cancelSend_;
    QPointer<QNetworkReply> sending_;
    SharedTableAccess* access_;
    QTabWidget* tabs_;
    SharedTableView* sharedTable_;

    std::unique_ptr<ResultSelection> selection_;
};

} // namespace plimtok
