#!/usr/bin/env bash
# A private PostgreSQL server for the tests: its own data folder, a port of its own on loopback, run as an
# unprivileged user (the server refuses to run as root), trust login for the role "lanshi".
#
#   tools/pg_test_server.sh start DIR [PORT]   prints the connection settings for LANSHI_TEST_PG; without a
#                                              port, the first free one from 54329 on
#   tools/pg_test_server.sh stop DIR
set -euo pipefail

action=${1:?start or stop}
dir=${2:?a data folder}
port=${3:-}
if [ -z "$port" ]; then
    for candidate in $(seq 54329 54399); do
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
            port=$candidate
            break
        fi
    done
fi
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/postgres" ] || { echo "no PostgreSQL server installed (package postgresql)" >&2; exit 1; }

# The server runs as the calling user unless that is root; then as the unprivileged user "postgres" that the
# Debian package creates.
as_user() {
    if [ "$(id -u)" = 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

case "$action" in
start)
    mkdir -p "$dir"
    [ "$(id -u)" = 0 ] && chown postgres: "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
        as_user "$bin/initdb" -D "$dir/data" -U lanshi -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
    fi
    as_user "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
        -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
        start >/dev/null
    echo "host=127.0.0.1;port=$port;user=lanshi"
    ;;
stop)
    as_user "$bin/pg_ctl" -D "$dir/data" -m fast stop >/dev/null || true
    ;;
*)
    echo "usage: $0 start|stop DIR [PORT]" >&2
    exit 2
    ;;
esac
