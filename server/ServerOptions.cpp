// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServerOptions.h"

#include "DatabaseUrl.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSettings>

#include <cstdio>
#include <stdexcept>

namespace plimtok::server {

namespace {

// Builds the server's settings from the command line and an optional INI file. parse declares the
// options, answers --help early, then looks each setting up on the command line first and in the
// file second. Numeric settings are driven by one table, whose rows give the allowed range and the
// ServerLimits member to fill. A value these checks reject ends in refuse, whose exception carries
// one sentence for the user, so parse hands back no half-filled options.
[[noreturn]] void refuse(const QString& sentence) {
    throw std::invalid_argument(sentence.toStdString());
}

// One numeric option and where its value goes. Exactly one of wide and narrow must be set: parse
// tests wide and otherwise writes through narrow, so a row with neither would go through a null
// member pointer. Both least and most are themselves allowed.
struct NumberOption {
    const char* name;
    const char* description;
    qint64 least;
    qint64 most;
    qint64 ServerLimits::*wide;
    int ServerLimits::*narrow;
};

// parse walks this table twice, once to declare the options and once to read them, so a new row is
// enough to add an option on the command line and in the INI file. The defaults quoted in the
// descriptions are only text; an absent option keeps whatever ServerLimits starts with.
const NumberOption NumberOptions[] = {
    {"max-body-bytes", "A body over N bytes is answered 413 unread (1048576).", 1, 1LL << 30,
     &ServerLimits::maxBodyBytes, nullptr},
    {"max-connections-per-address", "At most N connections from one address (64).", 1, 65535,
     nullptr, &ServerLimits::maxConnectionsPerAddress},
    {"max-connections", "At most N connections in all (1024).", 1, 65535, nullptr,
     &ServerLimits::maxConnections},
    {"request-timeout", "A request not finished in N seconds is dropped (10).", 1, 3600, nullptr,
     &ServerLimits::requestTimeoutSeconds},
    {"uploads-per-minute", "Uploads one address may send a minute; beyond, 429 (30).", 1, 1'000'000,
     nullptr, &ServerLimits::uploadsPerMinute},
    {"verifiers", "Replays verified at once (0: one per core).", 0, 1024, nullptr,
     &ServerLimits::verifiers},
    {"verification-queue", "Uploads waiting for a verifier; beyond, 503 (64).", 0, 1'000'000,
     nullptr, &ServerLimits::verificationQueue},
    {"writers",
     "Writers committing proven uploads, many in one statement, a connection each (0: two a "
     "core, 1 on SQLite).",
     0, 1024, nullptr, &ServerLimits::writers},
    {"page-cache-ms",
     "A page of the table is answered as read up to N ms ago; this server's own uploads and "
     "withdrawals show at once (1000; 0: none kept).",
     0, 60'000, nullptr, &ServerLimits::pageCacheMs},
    {"verification-ms-per-minute",
     "Milliseconds of verification one address may use a minute; beyond, 429 (20000).", 1,
     3'600'000, &ServerLimits::verificationMsPerMinute, nullptr},
};

qint64 numberFrom(const NumberOption& option, const QString& text) {
    bool read = false;
    const qint64 number = text.trimmed().toLongLong(&read);
    // An empty text, a fraction or a number too large for qint64 fails the conversion; the range
    // is checked after it. For max-connections " 64 " gives 64, while 0 and 65536 are refused. The
    // user's text is put into the sentence last, so a percent sign in it is not taken for a
    // placeholder.
    if (!read || number < option.least || number > option.most)
        refuse(QString("--%1 needs a whole number from %2 to %3, not \"%4\".")
                   .arg(option.name)
                   .arg(option.least)
                   .arg(option.most)
                   .arg(text));
    return number;
}

} // namespace

ServerOptions ServerOptions::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "The PLIMTOK results server: records a result only by playing its replay.");
    parser.addHelpOption();
    parser.addOption({"listen", "Listen on ADDRESS:PORT (127.0.0.1:8080; port 0: any free one).",
                      "ADDRESS:PORT"});
    parser.addOption({"database",
                      "sqlite:PATH or postgresql://USER@HOST/NAME (sqlite:"
                      "$XDG_DATA_HOME/plimtok/server.sqlite).",
                      "URL"});
    parser.addOption(
        {"config", "Read the same options from an INI file; the command line wins.", "FILE"});
    parser.addOption({"user", "Started as root: drop to this user before serving.", "NAME"});
    for (const NumberOption& option : NumberOptions)
        parser.addOption({option.name, option.description, "N"});
    parser.addOption({"trusted-proxy",
                      "Believe X-Forwarded-For from this reverse proxy's address alone.",
                      "ADDRESS"});
    parser.addOption(
        {"log-level", "error, warning, info (a line a request) or debug (info).", "LEVEL"});
    parser.addOption({"check-database",
                      "Connect to the database, print its schema version in one line, and stop."});
    parser.addOption({"export", "Write every result, key and replay to FILE, and stop.", "FILE"});
    parser.addOption(
        {"import", "Add the results of an export, each verified again, and stop.", "FILE"});
    // parse only reports a failure, where process would print and end the program itself. The
    // first argument must be the program's name, because the parser skips it.
    if (!parser.parse(arguments))
        refuse(parser.errorText() + ".");
    ServerOptions options;
    // Help comes before the configuration file is opened, so a bad file cannot keep the usage from
    // being shown. The options returned here still have an empty databaseUrl, so a caller has to
    // look at helpShown before using them.
    if (parser.isSet("help")) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        options.helpShown = true;
        return options;
    }
    if (!parser.positionalArguments().isEmpty())
        refuse("plimtok-server takes no arguments but options: \"" +
               parser.positionalArguments().front() + "\".");

    std::optional<QSettings> file;
    if (parser.isSet("config")) {
        const QString path = parser.value("config");
        // QSettings takes a missing file for an empty one and reports no error, so the path is
        // checked before it is opened.
        if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable())
            refuse("The configuration file " + path + " cannot be read.");
        file.emplace(path, QSettings::IniFormat);
        if (file->status() != QSettings::NoError)
            refuse("The configuration file " + path + " is not an INI file.");
    }
    // Nothing is returned only when neither source has the name; an option given with an empty
    // value counts as given and replaces the default. The task options below ask the parser
    // directly, so an INI file cannot start an export or an import.
    const auto value = [&](const QString& name) -> std::optional<QString> {
        if (parser.isSet(name))
            return parser.value(name);
        if (file && file->contains(name))
            return file->value(name).toString();
        return std::nullopt;
    };
    options.listen = value("listen").value_or(options.listen);
    options.databaseUrl = value("database").value_or(defaultDatabaseUrl());
    options.user = value("user").value_or(QString());
    for (const NumberOption& option : NumberOptions) {
        const std::optional<QString> text = value(option.name);
        if (!text)
            continue;
        const qint64 number = numberFrom(option, *text);
        // The cast loses nothing, as the largest value a narrow row allows is 1,000,000. A new
        // narrow row must keep its upper bound within an int.
        if (option.wide)
            options.limits.*option.wide = number;
        else
            options.limits.*option.narrow = static_cast<int>(number);
    }
    if (const std::optional<QString> proxy = value("trusted-proxy")) {
        options.limits.trustedProxy = parseIpAddress(*proxy);
        if (!options.limits.trustedProxy)
            refuse("--trusted-proxy needs an IPv4 or IPv6 address, not \"" + *proxy + "\".");
    }
    if (const std::optional<QString> level = value("log-level"))
        options.logLevel = logLevelNamed(*level);
    // Each flag given counts as one, so --export with --import makes 2 and is refused. Without
    // this the later assignment would silently win, since the two share task and taskFile.
    const int tasks = int(parser.isSet("check-database")) + int(parser.isSet("export")) +
                      int(parser.isSet("import"));
    if (tasks > 1)
        refuse("--check-database, --export and --import go one at a time.");
    if (parser.isSet("check-database"))
        options.task = Task::CheckDatabase;
    if (parser.isSet("export")) {
        options.task = Task::Export;
        options.taskFile = parser.value("export");
    }
    if (parser.isSet("import")) {
        options.task = Task::Import;
        options.taskFile = parser.value("import");
    }
    return options;
}

} // namespace plimtok::server
