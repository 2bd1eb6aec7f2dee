#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The nginx example (docs/examples/nginx-plimtok-server.conf) in front of
# the real server, with a self-signed certificate, everything on 127.0.0.1:
# a client that verifies the certificate against it reads the table and
# sends a signed replay (201); without the certificate trusted the same
# client refuses the connection and nothing reaches the table; a client that
# names another address in X-Forwarded-For is still counted under its own;
# a body over the example's 1 MiB is refused by nginx itself.
#
#   nginx-tls.sh SERVER_BINARY WRITE_SAVED_REPLAY EXAMPLE SCRATCH
set -euo pipefail
server_binary=$1
write_replay=$2
example=$3
scratch=$4
rm -rf "$scratch"
mkdir -p "$scratch"/{nginx,state}
server_pid=
nginx_pid=

fail() {
    echo "FAILED: $*" >&2
    echo "-- the server's log" >&2
    cat "$scratch/server.log" >&2 || true
    echo "-- nginx's log" >&2
    cat "$scratch/nginx/error.log" >&2 || true
    exit 1
}
cleanup() {
    [ -z "$nginx_pid" ] || kill -QUIT "$nginx_pid" 2>/dev/null || true
    [ -z "$server_pid" ] || kill -TERM "$server_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

echo "-- the server, trusting the proxy on 127.0.0.1"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(--user nobody)
    chown nobody "$scratch/state"
fi
"$server_binary" --listen 127.0.0.1:0 --database "sqlite:$scratch/state/results.sqlite" \
    --trusted-proxy 127.0.0.1 --uploads-per-minute 1 "${as_user[@]}" >"$scratch/server.out" 2>"$scratch/server.log" &
server_pid=$!
for _ in $(seq 200); do
    grep -q '^listening on ' "$scratch/server.out" && break
    sleep 0.1
done
server_port=$(sed -n 's/^listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$scratch/server.out")
[ -n "$server_port" ] || fail "the server did not start"

echo "-- a self-signed certificate for 127.0.0.1"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$scratch/nginx/key.pem" -out "$scratch/nginx/cert.pem" 2>/dev/null

echo "-- nginx with the example, on free ports of 127.0.0.1"
tls_port=$(free_port)
plain_port=$(free_port)
# The example as shipped but for its addresses, ports and certificate.
sed -e "/listen \[::\]/d" \
    -e "s|listen 443 ssl http2;|listen 127.0.0.1:$tls_port ssl http2;|" \
    -e "s|listen 80;|listen 127.0.0.1:$plain_port;|" \
    -e "s|server 127.0.0.1:8080;|server 127.0.0.1:$server_port;|" \
    -e "s|/etc/ssl/certs/results.example.org.pem|$scratch/nginx/cert.pem|" \
    -e "s|/etc/ssl/private/results.example.org.key|$scratch/nginx/key.pem|" \
    "$example" >"$scratch/nginx/site.conf"
grep -q "client_max_body_size 1m;" "$scratch/nginx/site.conf" || fail "the example sets no client_max_body_size 1m"
grep -q "127.0.0.1:$tls_port ssl" "$scratch/nginx/site.conf" || fail "the example's TLS listen line changed"
temp=$scratch/nginx/temp
mkdir -p "$temp"
chmod 777 "$temp"
cat >"$scratch/nginx/nginx.conf" <<CONF
worker_processes 1;
pid $scratch/nginx/nginx.pid;
error_log $scratch/nginx/error.log warn;
events { worker_connections 64; }
http {
    access_log off;
    client_body_temp_path $temp/body;
    proxy_temp_path $temp/proxy;
    fastcgi_temp_path $temp/fastcgi;
    uwsgi_temp_path $temp/uwsgi;
    scgi_temp_path $temp/scgi;
    include $scratch/nginx/site.conf;
}
CONF
chmod -R a+rX "$scratch/nginx"
nginx -p "$scratch/nginx" -c "$scratch/nginx/nginx.conf" -g 'daemon off;' 2>>"$scratch/nginx/error.log" &
nginx_pid=$!
base=https://127.0.0.1:$tls_port
for _ in $(seq 100); do
    curl --silent --cacert "$scratch/nginx/cert.pem" -o /dev/null "$base/api/results" && break
    sleep 0.1
done

echo "-- the table through TLS, the certificate trusted"
status=$(curl --silent --cacert "$scratch/nginx/cert.pem" -o "$scratch/list.json" -w '%{http_code}' "$base/api/results")
[ "$status" = 200 ] || fail "GET /api/results through nginx: $status"
grep -q '"results":\[\]' "$scratch/list.json" || fail "an empty table expected: $(cat "$scratch/list.json")"

echo "-- a signed replay"
"$write_replay" "$scratch/replay"
openssl genpkey -algorithm ed25519 -out "$scratch/player.pem"
key=$(openssl pkey -in "$scratch/player.pem" -pubout -outform DER | tail -c 32 | base64 -w 0)
signature=$(openssl pkeyutl -sign -inkey "$scratch/player.pem" -rawin -in "$scratch/replay" | base64 -w 0)
# Each upload names an address of its own choosing (the first argument).
send() {
    local forged=$1
    shift
    curl --silent --show-error --max-time 30 -o "$scratch/answer.json" -w '%{http_code}' \
        -H "X-Plimtok-Key: $key" -H "X-Plimtok-Signature: $signature" \
        -H "X-Forwarded-For: $forged" "$@" --data-binary "@$scratch/replay" "$base/api/replays"
}

echo "-- refused without the certificate trusted"
status=0
send 203.0.113.7 >/dev/null 2>"$scratch/untrusted.err" || status=$?
[ "$status" -eq 60 ] || fail "curl without the certificate ended with $status, not 60 (not verified): $(cat "$scratch/untrusted.err")"
curl --silent --cacert "$scratch/nginx/cert.pem" "$base/api/results" | grep -q '"results":\[\]' ||
    fail "an upload over an unverified connection reached the table"

echo "-- accepted with it"
status=$(send 203.0.113.7 --cacert "$scratch/nginx/cert.pem")
[ "$status" = 201 ] || fail "the upload was answered $status: $(cat "$scratch/answer.json")"
curl --silent --cacert "$scratch/nginx/cert.pem" "$base/api/results" | grep -q '"results":\[{' ||
    fail "the accepted result is not in the table"

echo "-- a client cannot leave its limit by naming another address"
# The server allows one upload a minute from an address. The second, with
# an X-Forwarded-For of the client's own choosing, is still counted under
# the address nginx saw.
"$write_replay" "$scratch/replay" 500
signature=$(openssl pkeyutl -sign -inkey "$scratch/player.pem" -rawin -in "$scratch/replay" | base64 -w 0)
status=$(send 198.51.100.9 --cacert "$scratch/nginx/cert.pem")
[ "$status" = 429 ] || fail "a second upload naming another address was answered $status, not 429"

echo "-- a body over 1 MiB is refused by nginx"
head -c 1100000 /dev/zero >"$scratch/large"
status=$(curl --silent --cacert "$scratch/nginx/cert.pem" -o /dev/null -w '%{http_code}' \
    --data-binary "@$scratch/large" "$base/api/replays")
[ "$status" = 413 ] || fail "a 1.1 MB body was answered $status, not 413"
grep -q 'POST /api/replays 201' "$scratch/server.log" || fail "the server logged no accepted upload"
grep -q 'POST /api/replays 413' "$scratch/server.log" && fail "the large body reached the server"
echo "PASSED"
