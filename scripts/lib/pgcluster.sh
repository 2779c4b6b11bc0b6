# Throwaway PostgreSQL cluster for the database tests: data under the build folder, loopback only.
# pg_start DIR sets QBK_TEST_PG_HOST/PORT/USER and exports them; pg_stop DIR stops it.

pg_bindir() {
  ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1
}

pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

pg_start() {
  local dir=$1 bin port
  bin=$(pg_bindir)
  if [ -z "$bin" ]; then echo "pgcluster: PostgreSQL is not installed" >&2; return 1; fi
  pg_stop "$dir" || true
  rm -rf "$dir"
  mkdir -p "$dir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$dir"; fi
  pg_as_owner "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; return 1; }
  port=${QBK_TEST_PG_PORT:-55432}
  while ! port_free "$port"; do port=$((port + 1)); done
  pg_as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w start \
    -o "-p $port -k $dir -c listen_addresses=127.0.0.1" >/dev/null \
    || { cat "$dir/server.log" >&2; return 1; }
  export QBK_TEST_PG_HOST=127.0.0.1 QBK_TEST_PG_PORT=$port QBK_TEST_PG_USER=postgres
  echo "pgcluster: PostgreSQL test server on 127.0.0.1:$port"
}

pg_stop() {
  local dir=$1 bin
  bin=$(pg_bindir)
  [ -n "$bin" ] && [ -f "$dir/data/postmaster.pid" ] || return 0
  pg_as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
}
