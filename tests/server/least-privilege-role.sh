#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The PostgreSQL role of docs/examples/plimtok-server-role.sql, made in the
# scratch cluster under a name that needs quoting, as the unit's own user's
# name does: plimtok-server --check-database reaches it (schema 0,
# then 1 once the server made its tables), the server takes an upload as
# that role, and the role can do nothing beyond its own schema.
#
#   least-privilege-role.sh SERVER_BINARY WRITE_SAVED_REPLAY ROLE_SQL SCRATCH
# with PLIMTOK_TEST_POSTGRES_URL naming the scratch cluster.
set -euo pipefail
server_binary=$1
write_replay=$2
role_sql=$3
scratch=$4
: "${PLIMTOK_TEST_POSTGRES_URL:?}"
socket_dir=${PLIMTOK_TEST_POSTGRES_URL##*host=}
rm -rf "$scratch"
mkdir -p "$scratch"
server_pid=

fail() {
    echo "FAILED: $*" >&2
    cat "$scratch/server.log" >&2 2>/dev/null || true
    exit 1
}
cleanup() {
    [ -z "$server_pid" ] || kill -TERM "$server_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

superuser() { psql -X -q -w -v ON_ERROR_STOP=1 -h "$socket_dir" -U postgres "$@"; }
as_role() { psql -X -q -w -A -t -v ON_ERROR_STOP=1 -h "$socket_dir" -U admin-role -d admin_table "$@"; }

# A run before may have left them.
superuser -d postgres -c 'DROP DATABASE IF EXISTS admin_table' -c 'DROP ROLE IF EXISTS "admin-role"' >/dev/null
superuser -d postgres -v role=admin-role -v database=admin_table -f "$role_sql" >/dev/null

as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(--user nobody)
url="postgresql://admin-role@/admin_table?host=$socket_dir"

echo "-- --check-database before the server made its tables"
status=0
output=$("$server_binary" --database "$url" --check-database "${as_user[@]}") || status=$?
[ "$status" -eq 1 ] || fail "--check-database ended with $status on a database without tables"
ours=$(printf '%s\n' "$output" | sed -n "s/^.*: connected, schema version 0 (this server's is \([0-9][0-9]*\))$/\1/p")
[ -n "$ours" ] && [ "$output" = "$url: connected, schema version 0 (this server's is $ours)" ] ||
    fail "it said: $output"

echo "-- the server makes its tables as that role and takes an upload"
"$server_binary" --listen 127.0.0.1:0 --database "$url" "${as_user[@]}" \
    >"$scratch/server.out" 2>"$scratch/server.log" &
server_pid=$!
for _ in $(seq 200); do
    grep -q '^listening on ' "$scratch/server.out" && break
    sleep 0.1
done
port=$(sed -n 's/^listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$scratch/server.out")
[ -n "$port" ] || fail "the server did not start as the role"
"$write_replay" "$scratch/replay"
openssl genpkey -algorithm ed25519 -out "$scratch/player.pem"
key=$(openssl pkey -in "$scratch/player.pem" -pubout -outform DER | tail -c 32 | base64 -w 0)
signature=$(openssl pkeyutl -sign -inkey "$scratch/player.pem" -rawin -in "$scratch/replay" | base64 -w 0)
status=$(curl --silent --max-time 30 -o "$scratch/answer.json" -w '%{http_code}' \
    -H "X-Plimtok-Key: $key" -H "X-Plimtok-Signature: $signature" \
    --data-binary "@$scratch/replay" "http://127.0.0.1:$port/api/replays")
[ "$status" = 201 ] || fail "the upload was answered $status: $(cat "$scratch/answer.json")"

echo "-- --check-database now"
output=$("$server_binary" --database "$url" --check-database "${as_user[@]}") ||
    fail "--check-database failed on the server's own tables: $output"
[ "$output" = "$url: connected, schema version $ours (this server's is $ours)" ] || fail "it said: $output"

echo "-- the tables are in the role's schema, and the role has no other rights"
[ "$(as_role -c "SELECT count(*) FROM pg_tables WHERE schemaname = 'admin-role' AND tablename = 'results'")" = 1 ] ||
    fail "the results table is not in the role's own schema"
as_role -c 'CREATE TABLE public.intruder (n int)' 2>/dev/null && fail "the role made a table in public"
as_role -c 'CREATE TABLE "admin-role".mine (n int)' -c 'DROP TABLE "admin-role".mine' ||
    fail "the role cannot change its own schema, which a later version's migration needs"
as_role -c 'CREATE DATABASE another' 2>/dev/null && fail "the role made a database"
as_role -c 'CREATE ROLE another' 2>/dev/null && fail "the role made a role"
echo "PASSED"
