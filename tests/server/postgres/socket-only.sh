#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tests' PostgreSQL as the server meets it: through the URL the tests are
# given, as the role `plimtok` that owns the database `plimtok` and may make
# tables there; no TCP port, and no password asked.
#
#   PLIMTOK_TEST_POSTGRES_URL  postgresql://plimtok@/plimtok?host=DIR
set -euo pipefail
: "${PLIMTOK_TEST_POSTGRES_URL:?}"
failures=0
bad() {
    echo "WRONG: $*" >&2
    failures=$((failures + 1))
}
query() {
    # No password prompt: trust on the socket is the only way in.
    psql -X -A -t -q -w -v ON_ERROR_STOP=1 "$PLIMTOK_TEST_POSTGRES_URL" "$@"
}

[ "$(query -c 'SELECT current_user, current_database()')" = "plimtok|plimtok" ] ||
    bad "the URL does not reach the database plimtok as plimtok"
[ "$(query -c "SELECT pg_catalog.pg_get_userbyid(datdba) FROM pg_database WHERE datname = 'plimtok'")" = plimtok ] ||
    bad "the database plimtok is not owned by plimtok"
[ "$(query -c 'SELECT rolsuper FROM pg_roles WHERE rolname = current_user')" = f ] ||
    bad "the server's role is a superuser"
[ "$(query -c 'SHOW listen_addresses')" = "" ] || bad "the cluster listens on TCP"
[ "$(query -c "SELECT inet_server_addr() IS NULL")" = t ] || bad "the connection is not on the socket"

# Tables the server makes, and rows that stay once committed.
table=scratch_check_$$
query -c "CREATE TABLE $table (id bigserial PRIMARY KEY, name text NOT NULL)" \
    -c "INSERT INTO $table (name) VALUES ('Ёжик'), ('second')" ||
    bad "the role cannot make a table and fill it"
[ "$(query -c "SELECT string_agg(name, ',' ORDER BY id) FROM $table")" = "Ёжик,second" ] ||
    bad "the rows read back differ (the database is not UTF-8?)"
query -c "DROP TABLE $table" || bad "the role cannot drop its table"

exit $((failures > 0))
