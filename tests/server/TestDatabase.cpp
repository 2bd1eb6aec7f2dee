// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestDatabase.h"

#include "DatabaseUrl.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace plimtok::test {

// Hands a server test the address of its database, choosing the kind from environment variables
// read on every call. For SQLite it only composes a file path. For PostgreSQL it drops and
// recreates a schema named after the test, then returns the base URL with a search path that leads
// to it.
bool TestDatabase::isPostgres() {
    return qEnvironmentVariable("PLIMTOK_TEST_STORE") == "postgres";
}

QString TestDatabase::freshUrl(const QString& scratchFolder, const QString& testName) {
    if (!isPostgres())
        return "sqlite:" + scratchFolder + "/" + testName + ".sqlite";
    const QString base = qEnvironmentVariable("PLIMTOK_TEST_POSTGRES_URL");
    if (base.isEmpty())
        throw std::runtime_error("PLIMTOK_TEST_STORE=postgres needs PLIMTOK_TEST_POSTGRES_URL");
    // The schema's name is the test's own, made of letters only: no quoting needed.
    const QString schema = "test_" + testName.toLower();
    const server::DatabaseUrl url = server::DatabaseUrl::parse(base);
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", "test-schema");
        admin.setHostName(url.host);
        if (url.port > 0)
            admin.setPort(url.port);
        admin.setUserName(url.user);
        admin.setDatabaseName(url.databaseName);
        if (!admin.open())
            throw std::runtime_error("cannot reach the tests' PostgreSQL: " +
                                     admin.lastError().text().toStdString());
        QSqlQuery query(admin);
        for (const QString& statement :
             {"DROP SCHEMA IF EXISTS " + schema + " CASCADE", "CREATE SCHEMA " + schema})
            if (!query.exec(statement))
                throw std::runtime_error(query.lastError().text().toStdString());
        admin.close();
    }
    // The block above ends the lives of admin and query first, because Qt requires that nothing
    // still uses a connection when it is removed.
    QSqlDatabase::removeDatabase("test-schema");
    // %3D is an encoded equals sign, so the option decodes to -csearch_path=test_name. A base that
    // already has a query is extended with & instead.
    return base + (base.contains('?') ? "&" : "?") + "options=-csearch_path%3D" + schema;
}

} // namespace plimtok::test
