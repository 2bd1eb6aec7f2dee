// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string_view>

namespace plimtok::server {

// What the rules held at the save a replay ends with, and the date the
// player's clock wrote into its line.
struct ProvenResult {
    QString name;
    QString passMark;
    int score = 0;
    int level = 0;
    QString playerDate;
};

enum class ReplayVerdictKind {
    Proven,
    // Not a replay at all, or a damaged one (400).
    NotAReplay,
    // Another file format or rules version (422).
    OtherVersion,
    // A replay that does not reach a save of its own line (422).
    Mismatch,
    // A proven result the table cannot hold: a name that is not UTF-8 or
    // holds a zero byte (422).
    Unstorable,
};

struct ReplayVerdict {
    ReplayVerdictKind kind = ReplayVerdictKind::NotAReplay;
    // For every kind but Proven: one sentence for the client.
    QString sentence;
    ProvenResult result;
};

// Decodes the replay, bounds its work and plays it through the rules to its
// save. Nothing but the rules' own state at that save makes the result.
ReplayVerdict verifyReplay(std::string_view replayBytes);

} // namespace plimtok::server
