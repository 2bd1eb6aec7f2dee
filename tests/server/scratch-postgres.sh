#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A PostgreSQL cluster of the tests' own, in a scratch folder, reached only
# through a Unix socket in that folder.
#
#   tests/server/scratch-postgres.sh start [--fresh] DIR
#       makes a cluster in DIR (or reuses the one there) and starts it;
#       returns once it accepts connections. A cluster already running in DIR
#       is reused as it is. --fresh gives the database `plimtok` anew, empty.
#   tests/server/scratch-postgres.sh stop DIR
#       stops the cluster in DIR, if one runs; its data stays for a restart.
#
# The server reaches it as postgresql://plimtok@/plimtok?host=DIR: no TCP
# (listen_addresses is empty), trust authentication on the socket only, a
# role `plimtok` that owns the database `plimtok`. PostgreSQL refuses to run
# as root, and CI runs as root: then the cluster belongs to a system user
# `plimtok-test`, made here on first use.
#
# A killed run may leave a cluster running (reused), a cluster stopped with
# a stale postmaster.pid (PostgreSQL sees the process is gone and starts), or
# a cluster half made (no ready mark: made again from nothing).
set -euo pipefail

usage() {
    echo "usage: $0 start [--fresh] DIR | stop DIR" >&2
    exit 2
}

[ $# -ge 2 ] || usage
command=$1
shift
fresh=0
if [ "$command" = start ] && [ "$1" = --fresh ]; then
    fresh=1
    shift
fi
[ $# -eq 1 ] || usage
case $command in start | stop) ;; *) usage ;; esac
mkdir -p -- "$1"
dir=$(cd -- "$1" && pwd)
data=$dir/data
log=$dir/postgres.log
# Written once the cluster, its role and its database are all made.
ready_mark=$dir/ready

bindir=$(pg_config --bindir 2>/dev/null || true)
if [ ! -x "$bindir/initdb" ]; then
    bindir=$(find /usr/lib/postgresql/*/bin -maxdepth 0 -type d 2>/dev/null | sort -V | tail -n 1)
fi
if [ ! -x "$bindir/initdb" ]; then
    echo "PostgreSQL's initdb was not found (install Debian's postgresql)" >&2
    exit 1
fi

# The socket's path must fit in sockaddr_un (107 bytes).
socket_path=$dir/.s.PGSQL.5432
if [ ${#socket_path} -gt 107 ]; then
    echo "The folder $dir is too long a path for PostgreSQL's socket (at most 92 characters)" >&2
    exit 1
fi

owner=$(id -un)
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    owner=plimtok-test
    if ! getent passwd "$owner" >/dev/null; then
        useradd --system --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin "$owner" 2>/dev/null ||
            getent passwd "$owner" >/dev/null
    fi
    chown "$owner:" "$dir"
    as_owner=(runuser -u "$owner" --)
fi

# Runs a PostgreSQL program as the cluster's owner.
pg() {
    local program=$1
    shift
    # Without the lock's descriptor: a postmaster that inherited it would
    # hold the lock for as long as it runs.
    "${as_owner[@]}" "$bindir/$program" "$@" 9>&-
}

psql_as_superuser() {
    "${as_owner[@]}" "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -U postgres -d postgres "$@" 9>&-
}

running() {
    [ -f "$data/PG_VERSION" ] && pg pg_ctl -D "$data" status >/dev/null 2>&1
}

stop_cluster() {
    if running; then
        pg pg_ctl -D "$data" -m fast -w -t 60 stop >/dev/null
    fi
}

start_cluster() {
    pg pg_ctl -D "$data" -l "$log" -w -t 60 start >/dev/null
}

# Starts the cluster if it does not run, and waits until it takes
# connections on the socket. After a kill -9 the postmaster's children may
# hold its shared memory for a moment (a start then fails and is tried
# again), and pg_ctl may see the killed postmaster alive until it is reaped.
start_and_wait() {
    local deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ]; do
        if pg pg_isready -q -h "$dir" -d postgres; then
            return 0
        fi
        running || start_cluster || true
        sleep 0.1
    done
    echo "PostgreSQL in $dir does not accept connections; its log:" >&2
    tail -n 20 "$log" >&2 || true
    exit 1
}

make_cluster() {
    stop_cluster
    rm -rf -- "$data" "$ready_mark" "$log"
    # The bootstrap superuser is `postgres`; the server's role is an ordinary one.
    pg initdb -D "$data" -U postgres -A reject --auth-local=trust -E UTF8 --locale=C.UTF-8 >/dev/null
    cat >>"$data/postgresql.conf" <<CONF

# The tests' scratch cluster: a socket in its own folder and no TCP at all.
listen_addresses = ''
unix_socket_directories = '$dir'
unix_socket_permissions = 0777
max_connections = 300
logging_collector = off
CONF
    printf 'local all all trust\n' >"$data/pg_hba.conf"
    start_and_wait
    psql_as_superuser -c 'CREATE ROLE plimtok LOGIN' -c 'CREATE DATABASE plimtok OWNER plimtok'
    touch "$ready_mark"
}

fresh_database() {
    psql_as_superuser -c 'DROP DATABASE IF EXISTS plimtok WITH (FORCE)' \
        -c 'CREATE DATABASE plimtok OWNER plimtok'
}

# One start or stop at a time on a folder: tests that start side by side
# share the cluster instead of making two.
exec 9>"$dir.lock"
flock 9

case $command in
start)
    if [ ! -f "$ready_mark" ] || [ ! -f "$data/PG_VERSION" ]; then
        make_cluster
    else
        start_and_wait
        if [ $fresh -eq 1 ]; then
            fresh_database
        fi
    fi
    ;;
stop)
    stop_cluster
    ;;
esac
