// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <iosfwd>

namespace plimtok {

class SharedTableAccess;

// The exit status of sendCheckedResults: every send accepted (or none to
// make), at least one that failed, or nothing could be sent at all.
enum SendExit : int { SendAllDone = 0, SendSomeFailed = 1, SendImpossible = 2 };

// plimtok-results --send: sends every result of the rating file whose
// replay checks and that was not yet accepted by the server, one after
// another, and prints one status a line: the answer or why the result was
// not sent, a tab and the line. Needs a running Qt event loop's thread (a
// QCoreApplication); waits for each answer.
int sendCheckedResults(const QString& fileName, SharedTableAccess& access, std::ostream& out,
                       std::ostream& errors);

} // namespace plimtok
