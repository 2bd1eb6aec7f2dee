// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace plimtok::server {

class ResultStore;

// A whole table in one file, for backups and for moving between databases:
// a first line naming the format, one JSON line per result with its key and
// its replay, and a last line with the number of results, so that a file cut
// short is known as such.

// Writes every result to `path` (replaced only once it is whole); returns
// how many. Throws std::runtime_error with one sentence when the file
// cannot be written, StoreUnavailable when the database fails.
qint64 exportResults(ResultStore& store, const QString& path);

struct ImportCounts {
    qint64 inFile = 0;
    qint64 added = 0;
    // The same replay by the same key was in the table already.
    qint64 alreadyThere = 0;
    qint64 refused = 0;
    // False when the file lacks its last line or its count disagrees.
    bool whole = false;
    // One sentence a refused line, with its line number.
    QStringList refusals;
};

// Adds every result of an export to the store, each one believed only once
// its replay was played again through the rules and gave the line's name,
// mark, score, level and date, and its key gave the line's fingerprint.
// Throws std::runtime_error for a file that cannot be read or is no export.
ImportCounts importResults(ResultStore& store, const QString& path);

// "Imported N of M results: A added, T already there, R refused."
QString countsLine(const ImportCounts& counts);

} // namespace plimtok::server
