// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace plimtok::test {

// The database a server test runs against: SQLite in the test's scratch
// folder, or, when PLIMTOK_TEST_STORE is "postgres", a schema of the test's
// own, made empty, in the scratch PostgreSQL at PLIMTOK_TEST_POSTGRES_URL.
// Tests of both kinds may then run at once.
struct TestDatabase {
    static bool isPostgres();
    // Throws std::runtime_error when the PostgreSQL asked for cannot be reached.
    static QString freshUrl(const QString& scratchFolder, const QString& testName);
};

} // namespace plimtok::test
