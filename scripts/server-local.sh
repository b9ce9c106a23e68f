#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster under the build folder and cinecube-server on
# 127.0.0.1 in front of it, for local play; Ctrl-C stops both.
# Usage: scripts/server-local.sh [build folder] [port]
set -euo pipefail
build=$(realpath "${1:-build}")
port=${2:-8080}
pgbin=/usr/lib/postgresql/15/bin
dir="$build/server-local"
server="$build/server/cinecube-server"

# pg_ctl hands -o to /bin/sh unquoted: a path with spaces or shell characters would break out.
[[ "$dir" =~ ^[A-Za-z0-9/._-]+$ ]] || { echo "server-local: $dir: use a build folder path of letters, digits and /._- only"; exit 1; }
[ -x "$pgbin/initdb" ] || { echo "server-local: PostgreSQL 15 is missing (scripts/install-deps.sh installs it)"; exit 1; }
[ -x "$server" ] || { echo "server-local: $server is not built (make build)"; exit 1; }

# initdb refuses to run as root: the cluster then belongs to the postgres user. The cluster
# trusts whoever reaches its socket, so only the owner may (root, running the server, still can).
as_owner=()
if [ "$(id -u)" -eq 0 ]; then as_owner=(runuser -u postgres --); fi

mkdir -p "$dir"
if [ "$(id -u)" -eq 0 ]; then chown postgres "$dir"; fi
if [ ! -f "$dir/data/PG_VERSION" ]; then
  "${as_owner[@]}" "$pgbin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
fi
"${as_owner[@]}" "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/postgres.log" -w \
  -o "-k $dir -c listen_addresses='' -c max_connections=200 -c unix_socket_permissions=0700" start >/dev/null
stop_db() { "${as_owner[@]}" "$pgbin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true; }
trap stop_db EXIT
"${as_owner[@]}" "$pgbin/psql" -h "$dir" -U postgres -d postgres -tAc \
  "SELECT 1 FROM pg_database WHERE datname = 'cinecube'" | grep -q 1 ||
  "${as_owner[@]}" "$pgbin/createdb" -h "$dir" -U postgres cinecube

echo "server-local: data in $dir; play with: ./$(basename "$build")/cinecube --setting services-url=http://127.0.0.1:$port"
"$server" --database "host=$dir user=postgres dbname=cinecube" --port "$port" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null; wait $pid 2>/dev/null; stop_db' EXIT
trap 'exit 0' INT TERM
wait $pid
