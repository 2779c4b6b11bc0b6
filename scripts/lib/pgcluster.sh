# Throwaway PostgreSQL cluster for the database tests: loopback only, data and socket in a folder
# of its own.
#
#   . scripts/lib/pgcluster.sh
#   pg_start      # a fresh temporary folder that the server's user can enter, wherever the
#                 # checkout is; exports QBK_TEST_PG_HOST/PORT/USER, and QBK_PG_DIR (the folder)
#   ...           # the tests
#   pg_stop       # stops the server and removes the folder
#
# `pg_start DIR` keeps the cluster in DIR instead (made afresh, and left for a look at its logs by
# `pg_stop DIR`). As root the server runs as the user postgres, since PostgreSQL refuses to run as
# root; as anyone else it runs as that user.

pg_bindir() {
  ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1
}

pg_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# Whether the server's user may enter and write the folder (every folder above it included).
pg_reachable() {
  pg_as_owner test -x "$1" -a -w "$1"
}

port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# A new folder for a cluster, below $TMPDIR or else /tmp, owned by the server's user.
pg_tempdir() {
  local base dir
  for base in "${TMPDIR:-/tmp}" /tmp; do
    dir=$(mktemp -d "$base/qbk-pgtest.XXXXXX" 2>/dev/null) || continue
    if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$dir"; fi
    if pg_reachable "$dir"; then
      echo "$dir"
      return 0
    fi
    rm -rf "$dir"
  done
  echo "pgcluster: no temporary folder that the server's user can enter" >&2
  return 1
}

pg_start() {
  local dir=${1:-} bin port attempt
  bin=$(pg_bindir)
  if [ -z "$bin" ]; then echo "pgcluster: PostgreSQL is not installed" >&2; return 1; fi
  if [ -n "$dir" ]; then
    pg_stop "$dir" || true
    rm -rf "$dir"
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$dir"; fi
    if ! pg_reachable "$dir"; then
      echo "pgcluster: the server's user cannot enter $dir (a folder above it is private); call pg_start" \
        "without a folder to use a temporary one" >&2
      return 1
    fi
  else
    dir=$(pg_tempdir) || return 1
    : >"$dir/.qbk-pgtest"   # marks the folder as one pg_stop removes
  fi
  QBK_PG_DIR=$dir
  export QBK_PG_DIR
  if ! pg_as_owner "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 \
    >"$dir/initdb.log" 2>&1; then
    cat "$dir/initdb.log" >&2
    pg_stop "$dir"
    return 1
  fi
  # Trust for every login but the members of qbk_password_login, who must give their password.
  pg_as_owner sed -i '0,/^local/s//host    all             +qbk_password_login     127.0.0.1\/32            scram-sha-256\nlocal/' \
    "$dir/data/pg_hba.conf"
  # Other runs on this machine look for a port at the same time: one taken between the look and
  # the start means the next one.
  port=${QBK_TEST_PG_PORT:-55432}
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    while ! port_free "$port"; do port=$((port + 1)); done
    rm -f "$dir/server.log"
    if pg_as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w start \
      -o "-p $port -k '$dir' -c listen_addresses=127.0.0.1" >/dev/null; then
      export QBK_TEST_PG_HOST=127.0.0.1 QBK_TEST_PG_PORT=$port QBK_TEST_PG_USER=postgres
      if ! pg_as_owner "$bin/psql" -h "$dir" -p "$port" -U postgres -d postgres -qAt \
        -c "CREATE ROLE qbk_password_login NOLOGIN" >/dev/null; then
        echo "pgcluster: cannot create the password login group" >&2
        pg_stop "$dir"
        return 1
      fi
      echo "pgcluster: PostgreSQL test server on 127.0.0.1:$port (in $dir)"
      return 0
    fi
    grep -q "could not bind\|could not create any TCP/IP sockets" "$dir/server.log" 2>/dev/null || break
    port=$((port + 1))
  done
  cat "$dir/server.log" >&2 2>/dev/null
  pg_stop "$dir"
  return 1
}

pg_stop() {
  local dir=${1:-${QBK_PG_DIR:-}} bin pid
  [ -n "$dir" ] || return 0
  bin=$(pg_bindir)
  if [ -n "$bin" ] && [ -f "$dir/data/postmaster.pid" ]; then
    pg_as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null 2>&1 ||
      pg_as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    # A server that would not stop is not left behind either.
    pid=$(head -n 1 "$dir/data/postmaster.pid" 2>/dev/null || true)
    if [ -n "$pid" ] && [ -d "/proc/$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = postgres ]; then
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  if [ -f "$dir/.qbk-pgtest" ]; then rm -rf "$dir"; fi
  if [ "$dir" = "${QBK_PG_DIR:-}" ]; then unset QBK_PG_DIR; fi
  return 0
}
