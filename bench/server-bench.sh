#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The results server's figures (bench/run.sh --only server runs this):
#   uploads    signed 5-minute replays verified and committed, 64 clients at
#              once, on PostgreSQL and on SQLite; beside them pgbench with
#              the same 64 clients inserting bare rows of the same size into
#              the same PostgreSQL, for the ratio
#   page       the first page by score on a table of 1,000,000 results, by
#              wrk against the server, with its pages kept (the default)
#              and read anew each time; beside it the same page as a static
#              file served by a scratch nginx, for the ratio
#   large      on 10,000,000 results: the first page by score, a name search
#              and the rank of a new result, each with the plan PostgreSQL
#              chose and its time (auto_explain logs the server's own
#              queries with EXPLAIN ANALYZE)
# The server, PostgreSQL and nginx share two cores; the load generators run
# on others (taskset). Everything listens on 127.0.0.1 or a Unix socket in
# the scratch folder, and everything started is stopped at the end.
#
#   bench/server-bench.sh [--parts uploads,page,large] [--uploads N]
#                         [--players N] [--rows N] [--page-rows N] [--seconds S]
#                         [--writers N]
#                         [--server-cores LIST] [--load-cores LIST]
#
# --players: how many keys the uploads are signed by, each sending under a
# name of its own (64 by default; as many as the uploads and the warm-up
# make every upload a new player's). --writers: the server's --writers
# in the PostgreSQL upload run (its own default when not given).
#
# Figures go to standard output as a table and, with the plans, into
# build-bench/server-bench/ (figures.txt, plans.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=${PLIMTOK_BENCH_BUILD_DIR:-$source_dir/build-bench}
scratch=$build_dir/server-bench

parts=uploads,page,large
uploads=20000
players=64
writer_option=()
rows=10000000
page_rows=1000000
seconds=10
cores=$(nproc)
server_cores=0,1
load_cores=2-$((cores > 10 ? 9 : cores - 1))
while [ $# -gt 0 ]; do
    case $1 in
    --parts) parts=$2 ;;
    --uploads) uploads=$2 ;;
    --players) players=$2 ;;
    --writers) writer_option=(--writers "$2") ;;
    --rows) rows=$2 ;;
    --page-rows) page_rows=$2 ;;
    --seconds) seconds=$2 ;;
    --server-cores) server_cores=$2 ;;
    --load-cores) load_cores=$2 ;;
    *)
        sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2
        exit 2
        ;;
    esac
    shift 2
done
if [ "$cores" -lt 3 ]; then
    echo "The server's benchmarks need at least 3 cores: 2 for the server, the rest for the load" >&2
    exit 1
fi
wants() { [[ ",$parts," == *",$1,"* ]]; }

tools/install-deps.sh test
for program in wrk nginx pgbench taskset; do
    command -v "$program" >/dev/null || {
        echo "$program is missing (tools/install-deps.sh test installs it)" >&2
        exit 1
    }
done

echo "Building in $build_dir" >&2
tools/configure.sh "$build_dir" -S . -DCMAKE_BUILD_TYPE=Release -DPLIMTOK_BENCH=ON >/dev/null
ninja -C "$build_dir" -j"${PLIMTOK_BENCH_JOBS:-$cores}" plimtok-server UploadLoad >/dev/null
server_binary=$build_dir/server/plimtok-server
upload_load=$build_dir/bench/UploadLoad

rm -rf -- "$scratch"
mkdir -p "$scratch"
figures=$scratch/figures.txt
plans=$scratch/plans.txt
: >"$figures"
: >"$plans"
pg_dir=$scratch/pg
pg_url="postgresql://plimtok@/plimtok?host=$pg_dir"
scratch_postgres=$source_dir/tests/server/scratch-postgres.sh

# The server refuses to run as root; as root it serves as the scratch
# cluster's own unprivileged user, which the cluster's script makes.
run_as=()
server_user=()
if [ "$(id -u)" -eq 0 ]; then
    run_as=(setpriv --reuid=plimtok-test --regid=plimtok-test --init-groups --)
    server_user=(--user plimtok-test)
fi

server_pid=
nginx_pid=
cleanup() {
    [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
    [ -z "$nginx_pid" ] || kill "$nginx_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    bash "$scratch_postgres" stop "$pg_dir" >/dev/null 2>&1 || true
}
trap cleanup EXIT

# figure NAME TARGET VALUE VERDICT
figure() {
    printf '%-58s %-14s %-14s %s\n' "$1" "$2" "$3" "$4" | tee -a "$figures"
}
verdict() { # VALUE OPERATOR LIMIT
    if python3 -c "import sys; sys.exit(0 if $1 $2 $3 else 1)"; then echo PASS; else echo FAIL; fi
}
ratio() { python3 -c "print(f'{$1 / $2:.2f}')"; }

psql_plimtok() { psql -X -q -A -t -v ON_ERROR_STOP=1 "$pg_url" "$@"; }
psql_super() { "${run_as[@]}" psql -X -q -A -t -v ON_ERROR_STOP=1 -h "$pg_dir" -U postgres -d plimtok "$@"; }

# The cluster on the server's cores; its processes inherit the affinity.
start_postgres() {
    taskset -c "$server_cores" bash "$scratch_postgres" start "$pg_dir" >/dev/null
}

# start_server DATABASE_URL [OPTION...]: the server on its two cores, with
# the per-address limits opened wide, since every client here is 127.0.0.1.
start_server() {
    local out=$scratch/server.out url=$1
    shift
    : >"$out"
    taskset -c "$server_cores" "$server_binary" --listen 127.0.0.1:0 --database "$url" \
        "${server_user[@]}" --verifiers 2 --verification-queue 256 \
        --uploads-per-minute 1000000 --verification-ms-per-minute 3600000 "$@" \
        >"$out" 2>"$scratch/server.err" &
    server_pid=$!
    for _ in $(seq 300); do
        port=$(sed -n 's|^listening on http://127.0.0.1:\([0-9]*\)$|\1|p' "$out")
        [ -n "$port" ] && return 0
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "The server did not start:" >&2
    cat "$scratch/server.err" >&2
    exit 1
}
stop_server() {
    kill "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=
}

# upload_run LABEL: the load generator's line of figures, kept in upload_line.
upload_run() {
    upload_line=$(taskset -c "$load_cores" "$upload_load" --server "http://127.0.0.1:$port" \
        --uploads "$uploads" --warm-up 1000 --clients 64 --players "$players" --play-seconds 300 \
        --seconds "$((seconds * 6))" --threads 4 2>"$scratch/upload-$1.err") || {
        echo "The $1 upload run met refusals or failures: $upload_line" >&2
        tail -n 5 "$scratch/upload-$1.err" >&2
    }
    echo "$1: $upload_line" >>"$plans"
}
field() { sed -n "s/.*\b$2=\([^ ]*\).*/\1/p" <<<"$1"; }

if wants uploads; then
    echo "== uploads" >&2
    start_postgres
    start_server "$pg_url" "${writer_option[@]}"
    upload_run postgresql
    stop_server
    pg_rate=$(field "$upload_line" per_second)
    pg_p99=$(field "$upload_line" p99_ms)
    body_bytes=$(field "$upload_line" body_bytes)
    figure "uploads a second, PostgreSQL, 64 clients" ">= 2000" "$pg_rate" "$(verdict "$pg_rate" '>=' 2000)"
    figure "upload latency 50th percentile, PostgreSQL (ms)" "" "$(field "$upload_line" p50_ms)" ""
    figure "upload latency 99th percentile, PostgreSQL (ms)" "< 100" "$pg_p99" "$(verdict "$pg_p99" '<' 100)"

    # Bare rows the size of an upload's two rows, one durable commit each.
    payload=$(head -c "$body_bytes" /dev/urandom | od -An -v -tx1 | tr -d ' \n')
    psql_plimtok -c "CREATE TABLE bare_rows (id bigserial PRIMARY KEY, player_id bigint NOT NULL,
        name text NOT NULL, pass_mark text NOT NULL, score int NOT NULL, level int NOT NULL,
        player_date text NOT NULL, received_at bigint NOT NULL, replay_hash text NOT NULL UNIQUE,
        bytes bytea NOT NULL)"
    cat >"$scratch/bare-row.sql" <<SQL
\set score random(0, 100000)
INSERT INTO bare_rows (player_id, name, pass_mark, score, level, player_date, received_at, replay_hash, bytes)
VALUES (:client_id, 'Нагрузка', 'не прошел,', :score, 10, '15.12.2026 23:00:00', :score,
        md5(random()::text || :client_id), '\\x$payload'::bytea);
SQL
    taskset -c "$load_cores" pgbench -n -c 64 -j 4 -T "$seconds" -M prepared -f "$scratch/bare-row.sql" \
        -h "$pg_dir" -U plimtok plimtok >"$scratch/pgbench.out" 2>&1 || {
        cat "$scratch/pgbench.out" >&2
        exit 1
    }
    pgbench_rate=$(sed -n 's/^tps = \([0-9.]*\) .*/\1/p' "$scratch/pgbench.out" | head -n 1)
    figure "pgbench bare rows a second, same 2 cores, 64 clients" "" "$pgbench_rate" ""
    upload_ratio=$(ratio "$pg_rate" "$pgbench_rate")
    figure "uploads / pgbench rows" ">= 0.2" "$upload_ratio" "$(verdict "$upload_ratio" '>=' 0.2)"
    psql_plimtok -c "DROP TABLE bare_rows"

    sqlite_dir=$scratch/sqlite
    mkdir -p "$sqlite_dir"
    [ ${#run_as[@]} -eq 0 ] || chown plimtok-test: "$sqlite_dir"
    start_server "sqlite:$sqlite_dir/server.sqlite"
    upload_run sqlite
    stop_server
    figure "uploads a second, SQLite, 64 clients" "" "$(field "$upload_line" per_second)" ""
    figure "upload latency 99th percentile, SQLite (ms)" "" "$(field "$upload_line" p99_ms)" ""
fi

# fill_results COUNT: results of made-up players straight into the server's
# tables (a million uploads would take the benchmark an hour), scores (16
# bits, as the line format has them) and levels spread as a busy table has
# them, then vacuumed and analysed as a table that has run a while is.
fill_results() {
    local have
    have=$(psql_plimtok -c "SELECT count(*) FROM results")
    [ "$have" -lt "$1" ] || return 0
    psql_plimtok <<SQL
INSERT INTO players (public_key, fingerprint)
SELECT decode(lpad(to_hex(g), 64, '0'), 'hex'), lpad(to_hex(g), 16, '0')
FROM generate_series(1, 10000) g ON CONFLICT (public_key) DO NOTHING;
INSERT INTO names (name, name_folded, player_id)
SELECT 'Игрок' || p.id, 'игрок' || p.id, p.id FROM players p ON CONFLICT (name) DO NOTHING;
WITH filled AS (
    INSERT INTO results (player_id, name, name_folded, pass_mark, score, level, player_date,
                         received_at, replay_hash)
    SELECT player.id, 'Игрок' || player.id, 'игрок' || player.id, 'не прошел,',
           (random() * random() * 32767)::int, 1 + (random() * 98)::int, '15.12.2026 23:00:00',
           1767225600000 + g * 10, md5('filled' || g)
    FROM (SELECT array_agg(id ORDER BY id) AS ids, count(*) AS n FROM players) every_player,
         generate_series($have + 1, $1) g,
         LATERAL (SELECT every_player.ids[1 + (g::bigint * 7919) % every_player.n] AS id) player
    RETURNING score)
-- Counted as uploads count themselves: rows the server's next fold adds up.
INSERT INTO score_deltas (score, delta) SELECT score, count(*) FROM filled GROUP BY score;
SQL
    psql_plimtok -c "VACUUM (ANALYZE) players, names, results, replays, score_deltas, score_counts, score_band_counts"
}

if wants page || wants large; then
    start_postgres
    # The server makes its tables before the fill.
    start_server "$pg_url"
fi

if wants page; then
    echo "== page" >&2
    fill_results "$page_rows"
    page_url="http://127.0.0.1:$port/api/results?order=score&page=1"
    curl -sf "$page_url" >"$scratch/page.json"
    taskset -c "$load_cores" wrk -t 4 -c 64 -d "${seconds}s" --latency "$page_url" >"$scratch/wrk-server.out"
    # The same with no page kept: every request read from PostgreSQL and
    # written anew.
    stop_server
    start_server "$pg_url" --page-cache-ms 0
    page_url="http://127.0.0.1:$port/api/results?order=score&page=1"
    cmp -s "$scratch/page.json" <(curl -sf "$page_url") || {
        echo "the server without kept pages answers other bytes" >&2
        exit 1
    }
    taskset -c "$load_cores" wrk -t 4 -c 64 -d "${seconds}s" --latency "$page_url" >"$scratch/wrk-uncached.out"

    # The same bytes as a static file from nginx, two workers on the same cores.
    www=$scratch/nginx/www
    mkdir -p "$www/api"
    cp "$scratch/page.json" "$www/api/results.json"
    nginx_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    cat >"$scratch/nginx/nginx.conf" <<CONF
worker_processes 2;
daemon off;
pid $scratch/nginx/nginx.pid;
error_log $scratch/nginx/error.log;
events { worker_connections 1024; }
http {
    access_log off;
    client_body_temp_path $scratch/nginx/body;
    proxy_temp_path $scratch/nginx/proxy;
    fastcgi_temp_path $scratch/nginx/fastcgi;
    uwsgi_temp_path $scratch/nginx/uwsgi;
    scgi_temp_path $scratch/nginx/scgi;
    default_type application/json;
    server {
        listen 127.0.0.1:$nginx_port;
        root $www;
    }
}
CONF
    [ ${#run_as[@]} -eq 0 ] || chown -R plimtok-test: "$scratch/nginx"
    taskset -c "$server_cores" "${run_as[@]}" nginx -e "$scratch/nginx/error.log" \
        -p "$scratch/nginx" -c "$scratch/nginx/nginx.conf" 2>"$scratch/nginx/stderr.log" &
    nginx_pid=$!
    for _ in $(seq 100); do
        curl -sf "http://127.0.0.1:$nginx_port/api/results.json" >/dev/null && break
        sleep 0.1
    done
    cmp -s "$scratch/page.json" <(curl -sf "http://127.0.0.1:$nginx_port/api/results.json") || {
        echo "nginx does not serve the page" >&2
        cat "$scratch/nginx/error.log" >&2
        exit 1
    }
    taskset -c "$load_cores" wrk -t 4 -c 64 -d "${seconds}s" --latency \
        "http://127.0.0.1:$nginx_port/api/results.json" >"$scratch/wrk-nginx.out"
    kill "$nginx_pid"
    wait "$nginx_pid" 2>/dev/null || true
    nginx_pid=

    wrk_rate() { sed -n 's/^Requests\/sec: *\([0-9.]*\)/\1/p' "$1"; }
    # wrk's 99% latency in milliseconds, whatever unit it prints.
    wrk_p99() {
        sed -n 's/^ *99% *\([0-9.]*\)\([a-z]*\)/\1 \2/p' "$1" | python3 -c '
import sys
value, unit = sys.stdin.read().split()
scale = {"us": 0.001, "ms": 1, "s": 1000}[unit]
print(f"{float(value) * scale:.2f}")'
    }
    page_rate=$(wrk_rate "$scratch/wrk-server.out")
    page_p99=$(wrk_p99 "$scratch/wrk-server.out")
    nginx_rate=$(wrk_rate "$scratch/wrk-nginx.out")
    figure "first page by score, $page_rows results, requests a second" ">= 5000" "$page_rate" "$(verdict "$page_rate" '>=' 5000)"
    figure "first page latency 99th percentile (ms)" "< 20" "$page_p99" "$(verdict "$page_p99" '<' 20)"
    figure "  read anew each time (--page-cache-ms 0), requests a second" "" "$(wrk_rate "$scratch/wrk-uncached.out")" ""
    figure "  read anew each time, latency 99th percentile (ms)" "" "$(wrk_p99 "$scratch/wrk-uncached.out")" ""
    figure "the same page from nginx, requests a second" "" "$nginx_rate" ""
    page_ratio=$(ratio "$page_rate" "$nginx_rate")
    figure "server / nginx" ">= 0.3" "$page_ratio" "$(verdict "$page_ratio" '>=' 0.3)"
    cat "$scratch/wrk-server.out" "$scratch/wrk-uncached.out" "$scratch/wrk-nginx.out" >>"$plans"
fi

if wants large; then
    echo "== large: filling $rows results" >&2
    stop_server
    fill_results "$rows"
    # The server's own queries, planned and timed as EXPLAIN ANALYZE does,
    # in the cluster's log: only for the connections made from now on.
    psql_super -c "ALTER ROLE plimtok SET session_preload_libraries = 'auto_explain'" \
        -c "ALTER ROLE plimtok SET auto_explain.log_min_duration = 0" \
        -c "ALTER ROLE plimtok SET auto_explain.log_analyze = on" \
        -c "ALTER ROLE plimtok SET auto_explain.log_buffers = on"
    log=$pg_dir/postgres.log
    # Every request read anew: a kept page would time only the memory.
    start_server "$pg_url" --page-cache-ms 0
    # timed NAME URL_PATH: the median of 21 answers' times through the
    # server, and the plan of the last.
    timed() {
        local times=() median
        for _ in $(seq 21); do
            times+=("$(curl -s -o /dev/null -w '%{time_total}' "http://127.0.0.1:$port$2")")
        done
        median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 11p)
        python3 -c "print(f'{$median * 1000:.2f}')"
    }
    # last_plan LINE PATTERN: the last plan auto_explain logged after that
    # line of the log for a query matching the pattern (a log entry goes on
    # in the lines that start with a tab).
    last_plan() {
        tail -n +"$1" "$log" | awk -v pattern="$2" '
            /LOG:  duration: .* plan:/ { if (block ~ pattern) last = block; block = $0 "\n"; open = 1; next }
            /^\t/ && open { block = block $0 "\n"; next }
            { if (open && block ~ pattern) last = block; open = 0; block = "" }
            END { if (open && block ~ pattern) last = block; printf "%s", last }'
    }
    duration_of() { sed -n '1s/.*duration: \([0-9.]*\) ms  plan:.*/\1/p'; }
    # keep_plan TITLE PLAN
    keep_plan() { printf '== %s\n%s\n' "$1" "$2" >>"$plans"; }

    mark=$(($(wc -l <"$log") + 1))
    first_ms=$(timed first "/api/results?order=score&page=1")
    plan=$(last_plan "$mark" 'ORDER BY')
    first_db=$(duration_of <<<"$plan")
    keep_plan "first page by score, $rows results" "$plan"

    mark=$(($(wc -l <"$log") + 1))
    name_ms=$(timed name "/api/results?order=score&name=%D0%B3%D1%80%D0%BE%D0%BA4242&page=1")
    # A search is two statements: the names that match, then their rows.
    plan=$(last_plan "$mark" 'FROM names WHERE')
    rows_plan=$(last_plan "$mark" 'WHERE r\.name_folded')
    # (no rows are read when no name matches)
    names_ms=$(duration_of <<<"$plan")
    rows_ms=$(duration_of <<<"$rows_plan")
    name_db=$(python3 -c "print(f'{${names_ms:-0} + ${rows_ms:-0}:.3f}')")
    keep_plan "name search, $rows results: the names" "$plan"
    keep_plan "name search, $rows results: their rows" "$rows_plan"

    # The rank of a new result: one more upload, one statement on
    # PostgreSQL that adds the result and reads its rank from the counts.
    mark=$(($(wc -l <"$log") + 1))
    taskset -c "$load_cores" "$upload_load" --server "http://127.0.0.1:$port" --uploads 1 \
        --clients 1 --players 1 --seed 900000 --threads 1 >"$scratch/new-result.out" 2>&1 || true
    plan=$(last_plan "$mark" 'INSERT INTO score_deltas')
    rank_db=$(duration_of <<<"$plan")
    keep_plan "upload of a new result with its rank, $rows results" "$plan"
    psql_super -c "ALTER ROLE plimtok RESET ALL"
    stop_server
    # The rank alone at the ends of the scores and between, as EXPLAIN
    # ANALYZE times it: the server's rank query (ResultStore::rankByScore)
    # with the score and its band, (score + 32768) / 256, written in.
    rank_of() { # SCORE NAME: the rank query's time for that score
        local band=$((($1 + 32768) / 256))
        psql_plimtok -c "EXPLAIN (ANALYZE, BUFFERS) SELECT CAST((SELECT COALESCE(SUM(b.count), 0)
            FROM score_band_counts b WHERE b.band > $band) + (SELECT COALESCE(SUM(s.count), 0)
            FROM score_counts s WHERE s.band = $band AND s.score > $1) + (SELECT
            COALESCE(SUM(d.delta), 0) FROM score_deltas d WHERE d.score > $1) AS BIGINT)" \
            >"$scratch/rank-$2.txt"
        keep_plan "rank of a result scoring $1 ($2), $rows results" "$(cat "$scratch/rank-$2.txt")"
        sed -n 's/^Execution Time: \([0-9.]*\) ms/\1/p' "$scratch/rank-$2.txt"
    }
    score_at() { psql_plimtok -c "SELECT percentile_disc($1) WITHIN GROUP (ORDER BY score) FROM results"; }
    rank_lowest=$(rank_of -32768 "the lowest score")
    rank_median=$(rank_of "$(score_at 0.5)" "the median score")
    rank_top=$(rank_of "$(score_at 0.99)" "the top hundredth")
    rank_ok=$(psql_plimtok -c "SELECT (SELECT count(*) FROM results WHERE score > $(score_at 0.5)) =
        (SELECT SUM(count) FROM score_counts WHERE score > $(score_at 0.5)) +
        (SELECT COALESCE(SUM(delta), 0) FROM score_deltas WHERE score > $(score_at 0.5))")

    figure "first page by score, $rows results, through the server (ms)" "< 20" "$first_ms" "$(verdict "$first_ms" '<' 20)"
    figure "  its query in PostgreSQL (ms)" "" "$first_db" ""
    figure "name search, $rows results, through the server (ms)" "< 20" "$name_ms" "$(verdict "$name_ms" '<' 20)"
    figure "  its two queries in PostgreSQL (ms)" "" "$name_db" ""
    figure "upload of a new result with its rank, $rows results, in PostgreSQL (ms)" "< 20" "${rank_db:-?}" "$(verdict "${rank_db:-1e9}" '<' 20)"
    figure "  rank of a result at the lowest score (ms)" "< 20" "$rank_lowest" "$(verdict "$rank_lowest" '<' 20)"
    figure "  rank of a result at the median score (ms)" "< 20" "$rank_median" "$(verdict "$rank_median" '<' 20)"
    figure "  rank of a result in the top hundredth (ms)" "< 20" "$rank_top" "$(verdict "$rank_top" '<' 20)"
    figure "  the counts agree with the results at the median" "t" "$rank_ok" "$([ "$rank_ok" = t ] && echo PASS || echo FAIL)"
fi

echo "Figures: $figures; plans and raw output: $plans" >&2
! grep -q ' FAIL$' "$figures"
