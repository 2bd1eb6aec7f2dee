// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsCommand.h"

#include "QtRussianTexts.h"

#include "DefaultRatingFile.h"
#include "RatingFileCheck.h"
#include "ReplayFileWatch.h"
#include "ReplayFolderPath.h"
#include "ResultsFile.h"
#include "ResultsTsv.h"
#include "ResultsWindow.h"
#include "SendCommand.h"
#include "SharedServerSettings.h"
#include "SharedTableAccess.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace plimtok {

namespace {

// Runs the program from its command line: one pass over argv settles the mode and the server, and
// clashing modes or an unknown long option end with this text and exit code 2 before Qt starts.
// Printing, checking and sending then run under a QCoreApplication, which needs no display; the
// window and the watcher need a QApplication. The file name is picked out last, from the argument
// list Qt leaves once it has taken its own options. Both runResultsCommand and the two argument
// helpers spell out the long options, so a new one has to be added in each of the three.
constexpr const char* Usage =
    "Usage: plimtok-results [--tsv | --verify | --send] [--server URL] [FILE]\n"
    "       plimtok-results --watch [REPLAY]\n"
    "Shows every result saved in PLIMTOK's rating file FILE (by default\n"
    "$XDG_DATA_HOME/plimtok/Rating.dat, else ~/.local/share/plimtok/Rating.dat)\n"
    "in a window that follows the file as games save into it.\n"
    "\n"
    "  --tsv   print the results as tab-separated values instead: a header,\n"
    "          the results in file order, then the file's other lines;\n"
    "          a tab, line feed, carriage return or backslash in a field is\n"
    "          written \\t, \\n, \\r or \\\\\n"
    "  --verify  check every line against the replay the game wrote when it\n"
    "          saved it, and print one status a line, a tab and the line:\n"
    "          \"проверен\", \"не сходится\" (then a tab and what differs),\n"
    "          \"нет записи\", or a replay of another format or other rules;\n"
    "          exits 1 when any line does not match, 2 when FILE cannot be read\n"
    "  --send  send every result whose replay checks, and that the server has\n"
    "          not accepted yet, to the shared table's server, and print one\n"
    "          status a line, a tab and the line; exits 1 when any send failed,\n"
    "          2 when nothing could be sent (no server named, FILE unreadable,\n"
    "          the player's key refused)\n"
    "  --server URL  the shared table's server (http:// or https://) for this\n"
    "          run, instead of the one the window keeps in its settings\n"
    "  --watch REPLAY  play a replay file (*.plimtok-replay, as the shared\n"
    "          table's page downloads one) in the watcher, once it plays through\n"
    "          the rules to the save of its own line; a file that does not is\n"
    "          refused with a sentence saying why, and exit status 1. Without\n"
    "          REPLAY, the results window as usual\n"
    "  --help  print this text\n"
    "\n"
    "Qt's own options (-platform, -style...) take a single dash. An unknown\n"
    "option prints this text and exits 2.\n";

// Rows are gathered into one buffer and written a megabyte at a time, so a
// file of two million results never exists twice in memory.
constexpr std::size_t TsvWriteBytes = std::size_t{1} << 20;

// Writes what `buffer` holds to `to` and empties it; false when it fails.
bool writeOut(std::string& buffer, std::FILE* to) {
    // An empty buffer counts as written, since zero bytes asked for and zero written are equal.
    const bool written = std::fwrite(buffer.data(), 1, buffer.size(), to) == buffer.size();
    // Emptied after a failed write too, so the buffer can't pile up while the caller goes on
    // adding rows.
    buffer.clear();
    return written;
}

int printTsv(const std::string& fileName) {
    // The table is loaded whole before the first byte goes out, so an unreadable file leaves
    // standard output empty and exits 1.
    const LoadedResults loaded = loadResultsFile(fileName);
    if (!loaded.table) {
        std::fprintf(stderr, "plimtok-results: %s\n", loaded.readerError.c_str());
        return 1;
    }
    const ResultTable& table = *loaded.table;
    std::string buffer;
    // A row is far shorter than a megabyte but for a rare very long line.
    buffer.reserve(2 * TsvWriteBytes);
    bool written = true;
    const auto rowAdded = [&] {
        // writeOut stands before && so that it still runs once an earlier write has failed; the
        // other way round, the buffer would never be emptied again and would grow with the file.
        if (buffer.size() >= TsvWriteBytes)
            written = writeOut(buffer, stdout) && written;
    };
    appendTsvHeader(buffer);
    for (const ResultTable::Result& result : table.results()) {
        appendTsvResultRow(buffer, table, result);
        rowAdded();
    }
    for (const ResultTable::OtherLine& line : table.otherLines()) {
        appendTsvOtherLineRow(buffer, table, line);
        rowAdded();
    }
    // Writes the rows gathered since the last full megabyte; a small file is written only here.
    written = writeOut(buffer, stdout) && written;
    // fwrite may only have filled stdio's own buffer, so a full disk or closed pipe can first show
    // at the flush. The exit code waits for that.
    return written && std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

// The one file named, if any, among the arguments after the program's name;
// false when more than one is named or an option is unknown.
bool fileArgument(const QStringList& arguments, QString& file) {
    // `file` is written only when a name is met, so the default the caller put there stands when
    // none is given.
    bool onlyFiles = false;
    bool skipValue = false;
    int named = 0;
    for (const QString& argument : arguments) {
        if (skipValue) {
            skipValue = false;
        } else if (!onlyFiles && argument == QLatin1String("--")) {
            onlyFiles = true;
        } else if (!onlyFiles && argument == QLatin1String("--server")) {
            skipValue = true;
        } else if (!onlyFiles &&
                   (argument == QLatin1String("--tsv") || argument == QLatin1String("--verify") ||
                    argument == QLatin1String("--send") ||
                    argument.startsWith(QLatin1String("--server=")) ||
                    argument == QLatin1String("--watch"))) {
            continue;
        } else if (!onlyFiles && argument.startsWith(u'-') && argument != QLatin1String("-")) {
            // Refuses a single-dash option that Qt didn't take, such as "-x". A lone "-" counts as
            // a file name, and a name that begins with a dash can follow "--".
            return false;
        } else {
            file = argument;
            ++named;
        }
    }
    return named <= 1;
}

// Whether an argument before "--" is a long option the program does not
// know. Qt's own options take one dash, so this is settled before Qt, and a
// display, is ever asked for.
bool unknownLongOption(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            return false;
        // When "--server" comes last, the step past its value just ends the loop; the caller has
        // refused that case already.
        if (argument == "--server") {
            ++i; // its value may be anything
            continue;
        }
        // Single-dash arguments pass here and are judged later by Qt and fileArgument: "--tvs" is
        // stopped at once, "-platform" is not.
        if (argument.starts_with("--") && argument != "--tsv" && argument != "--verify" &&
            argument != "--send" && !argument.starts_with("--server=") && argument != "--watch" &&
            argument != "--help")
            return true;
    }
    return false;
}

// The watcher on one replay file, with the pictures of the game folder (the
// default rating file's); a refusal is said on standard error and in a box,
// since a browser or a file manager that opened it shows no terminal.
int watchReplay(const QString& replayName, const QString& ratingFileName) {
    const ReplayWatchOutcome outcome =
        watchReplayFile(replayName, QFileInfo(ratingFileName).absolutePath());
    // The message box needs a QApplication, so the caller must have built one before calling this.
    if (!outcome.window) {
        std::fprintf(stderr, "plimtok-results: %s\n", outcome.whyNot.toUtf8().constData());
        QMessageBox::critical(nullptr, QStringLiteral("PLIMTOK — запись игры"), outcome.whyNot);
        return 1;
    }
    return QApplication::exec();
}

} // namespace

int runResultsCommand(int argc, char* argv[]) {
    bool tsv = false;
    bool verify = false;
    bool send = false;
    std::optional<std::string> server;
    bool watch = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Everything after "--" is a file name, so "-- --tsv" names a file and leaves the mode
        // unset.
        if (argument == "--")
            break;
        if (argument == "--server") {
            if (i + 1 == argc) {
                std::fputs(Usage, stderr);
                return 2;
            }
            // The next argument is taken whatever it looks like: "--server --tsv" makes "--tsv"
            // the address and doesn't turn printing on. The last server given wins.
            server = argv[++i];
            continue;
        }
        if (argument.starts_with("--server=")) {
            // "--server=" with nothing after it still sets `server`, so the empty text goes
            // through the address check below instead of counting as no server.
            server = argument.substr(std::string_view("--server=").size());
            continue;
        }
        send = send || argument == "--send";
        // Help ends the scan where it is met, with exit code 0, even if clashing modes came before
        // it.
        if (argument == "--help" || argument == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        tsv = tsv || argument == "--tsv";
        verify = verify || argument == "--verify";
        watch = watch || argument == "--watch";
    }
    if (watch && (tsv || verify || send)) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // The flags are added as 0 or 1: "--tsv --send" gives 2 and is refused, while "--tsv" given
    // twice still gives 1.
    if (unknownLongOption(argc, argv) || int(tsv) + int(verify) + int(send) > 1) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // Stays empty when no server was named. An address that serverUrl turns down ends the run in
    // every mode, even those that contact no server.
    std::optional<QUrl> serverOverride;
    if (server) {
        serverOverride = serverUrl(QString::fromStdString(*server));
        if (!serverOverride) {
            std::fprintf(stderr,
                         "plimtok-results: %s — не адрес сервера (нужен http:// или https://)\n",
                         server->c_str());
            return 2;
        }
    }

    if (send) {
        const QCoreApplication application(argc, argv);
        QString fileName = defaultRatingFile();
        // mid(1) drops the program's own name, which would otherwise count as a file.
        if (!fileArgument(QCoreApplication::arguments().mid(1), fileName)) {
            std::fputs(Usage, stderr);
            return 2;
        }
        SharedTableAccess access;
        // Set before the sending starts, so the whole run uses the address from the command line.
        if (serverOverride)
            access.setServerOverride(*serverOverride);
        return sendCheckedResults(fileName, access, std::cout, std::cerr);
    }

    if (verify) {
        const QCoreApplication application(argc, argv);
        QString fileName = defaultRatingFile();
        if (tsv || !fileArgument(QCoreApplication::arguments().mid(1), fileName)) {
            std::fputs(Usage, stderr);
            return 2;
        }
        return verifyRatingFile(fileName.toStdString(), replayFolderPath(), std::cout, std::cerr);
    }

    if (tsv) {
        const QCoreApplication application(argc, argv);
        QString fileName = defaultRatingFile();
        if (!fileArgument(QCoreApplication::arguments().mid(1), fileName)) {
            std::fputs(Usage, stderr);
            return 2;
        }
        return printTsv(fileName.toStdString());
    }

    // QApplication takes its own options (-platform, -style...) out first.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("plimtok-results"));
    QApplication::setDesktopFileName(QStringLiteral("org.plimtok.plimtok"));
    installQtRussianTexts(application);
    QString fileName = defaultRatingFile();
    QString replayName;
    // With "--watch" the one name given is the replay, and fileName keeps the default, whose
    // folder watchReplay passes on. Without it the name is the rating file.
    if (!fileArgument(QApplication::arguments().mid(1), watch ? replayName : fileName)) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // "--watch" without a name leaves this empty and goes on to the ordinary window.
    if (!replayName.isEmpty())
        return watchReplay(replayName, fileName);
    // Owned by the application object. The window is a later local, so it is destroyed first and
    // never outlives the access object it was given.
    auto* access = new SharedTableAccess(&application);
    if (serverOverride)
        access->setServerOverride(*serverOverride);
    ResultsWindow window(fileName, {}, ResultsWindow::FirstBlockLines, nullptr, access);
    window.show();
    return QApplication::exec();
}

} // namespace plimtok
