#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The scratch PostgreSQL script after runs that ended badly: a postmaster
# killed with its children still alive, a cluster whose making was cut
# short, and a start on a cluster already running. Each time `start` returns
# a cluster that takes queries, keeps what was committed where the cluster
# was whole, and `stop` leaves no process of it behind.
#
#   killed-run.sh SCRIPT DIR
set -euo pipefail
script=$1
dir=$2
url="postgresql://plimtok@/plimtok?host=$dir"
failures=0
bad() {
    echo "WRONG: $*" >&2
    failures=$((failures + 1))
}
query() { psql -X -A -t -q -w -v ON_ERROR_STOP=1 "$url" "$@"; }
# The processes whose command line names this cluster's data folder.
cluster_processes() { pgrep -f -- "-D $dir/data" || true; }
postmaster() { head -n 1 "$dir/data/postmaster.pid"; }
cleanup() { bash "$script" stop "$dir" >/dev/null 2>&1 || true; }
trap cleanup EXIT

bash "$script" stop "$dir" # a cluster from an earlier run of this test
rm -rf -- "$dir"
bash "$script" start "$dir"
query -c 'CREATE TABLE kept (n int)' -c 'INSERT INTO kept VALUES (1)'

# Started twice: the running cluster is the same one.
first=$(postmaster)
bash "$script" start "$dir"
[ "$(postmaster)" = "$first" ] || bad "a second start replaced the running cluster"

# The postmaster killed while a client holds a backend open; start at once.
query -c 'SELECT pg_sleep(30)' >/dev/null 2>&1 &
client=$!
for _ in $(seq 50); do
    [ "$(query -c "SELECT count(*) FROM pg_stat_activity WHERE query LIKE 'SELECT pg_sleep%'")" = 1 ] && break
    sleep 0.1
done
kill -9 "$(postmaster)"
bash "$script" start "$dir" || bad "start failed after the postmaster was killed"
wait "$client" 2>/dev/null || true
[ "$(query -c 'SELECT n FROM kept')" = 1 ] || bad "the committed row is gone after the kill"

# A cluster whose making was cut short (no ready mark): made again.
bash "$script" stop "$dir"
rm -f "$dir/ready" "$dir/data/postgresql.conf"
bash "$script" start "$dir" || bad "start failed on a half-made cluster"
[ "$(query -c 'SELECT 1')" = 1 ] || bad "the remade cluster takes no query"

# --fresh empties the database of a cluster that runs.
query -c 'CREATE TABLE dropped (n int)'
bash "$script" start --fresh "$dir"
[ "$(query -c "SELECT count(*) FROM pg_tables WHERE tablename = 'dropped'")" = 0 ] ||
    bad "--fresh kept the old tables"

bash "$script" stop "$dir"
[ -z "$(cluster_processes)" ] || bad "processes of the cluster still run after stop: $(cluster_processes)"
[ ! -e "$dir/.s.PGSQL.5432" ] || bad "the socket is left after stop"
bash "$script" stop "$dir" || bad "stopping a stopped cluster failed"

exit $((failures > 0))
