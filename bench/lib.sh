# The benchmarks' shared set-up, sourced by bench/run and bench/well: a scratch folder (removed
# on exit), a private PostgreSQL (as scripts/test starts one; or the one named by XFER_TEST_PG_*),
# ODBC data sources BENCH_SQLITE_<a|b|c> and BENCH_PG_<a|b|c>, and the helpers below.
# Expects $top; sets $scratch and $pg (1 when PostgreSQL is there).
scratch=$(mktemp -d /tmp/xfer-bench.XXXXXX)
chmod 755 "$scratch"
pg_started=0
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
cleanup() {
  if [ "$pg_started" = 1 ]; then
    runuser -u postgres -- "$pgbin/pg_ctl" -D "$scratch/pg/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

if [ -z "${XFER_TEST_PG_PORT:-}" ] && [ "$(id -u)" -eq 0 ] && [ -x "$pgbin/initdb" ]; then
  port=54400
  while (echo >/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
  mkdir -p "$scratch/pg" && chown postgres:postgres "$scratch/pg"
  runuser -u postgres -- "$pgbin/initdb" -D "$scratch/pg/data" -U postgres --auth-local=trust \
    --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 --no-sync >/dev/null
  runuser -u postgres -- "$pgbin/pg_ctl" -D "$scratch/pg/data" -l "$scratch/pg/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $scratch/pg -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start >/dev/null
  pg_started=1
  psql -h "$scratch/pg" -p "$port" -U postgres -X -q -v ON_ERROR_STOP=1 \
    -c "CREATE USER xfer WITH PASSWORD 'xferpw' CREATEDB" >/dev/null
  export XFER_TEST_PG_PORT=$port XFER_TEST_PG_UID=xfer XFER_TEST_PG_PWD=xferpw
fi
pg=0
[ -n "${XFER_TEST_PG_PORT:-}" ] && pg=1
export PGHOST=127.0.0.1 PGPORT=${XFER_TEST_PG_PORT:-5432} PGUSER=${XFER_TEST_PG_UID:-xfer} PGPASSWORD=${XFER_TEST_PG_PWD:-}

odbclib=/usr/lib/$(gcc -print-multiarch)/odbc
cat > "$scratch/odbcinst.ini" <<INI
[SQLite3]
Driver=$odbclib/libsqlite3odbc.so

[PostgreSQL Unicode]
Driver=$odbclib/psqlodbcw.so
INI
: > "$scratch/odbc.ini"
for name in a b c; do
  cat >> "$scratch/odbc.ini" <<INI
[BENCH_SQLITE_$name]
Driver=SQLite3
Database=$scratch/$name.db
Timeout=5000

[BENCH_PG_$name]
Driver=PostgreSQL Unicode
Servername=127.0.0.1
Port=$PGPORT
Database=xferbench_$name
ByteaAsLongVarBinary=1
UseDeclareFetch=1

INI
done
export ODBCSYSINI=$scratch ODBCINI=$scratch/odbc.ini TZ=UTC PGOPTIONS="-c client_min_messages=warning"

median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
# measure <command...>: runs it under /usr/bin/time; prints "wall cpu peakKiB" (cpu = user + system
# of the command itself; a database server's own work is not in it).
# A step that fails ends the whole benchmark with its message.
measure() {
  /usr/bin/time -f "%e %U %S %M" -o "$scratch/time" "$@" >/dev/null
  if grep -q "exited with non-zero" "$scratch/time"; then
    echo "benchmark step failed: $*" >&2
    kill -TERM $$
  fi
  awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$scratch/time"
}


fresh() {   # fresh <dbms> <name>: an empty database
  if [ "$1" = sqlite ]; then rm -f "$scratch/$2.db"
  else
    psql -X -q -d postgres -c "DROP DATABASE IF EXISTS xferbench_$2" -c "CREATE DATABASE xferbench_$2" >/dev/null
  fi
}
connect() {  # connect <dbms> <name>
  if [ "$1" = sqlite ]; then echo "ODBC;DSN=BENCH_SQLITE_$2"
  else echo "ODBC;DSN=BENCH_PG_$2;UID=$PGUSER;PWD=$PGPASSWORD"; fi
}

ratio() { echo "scale=2; $1 / $2" | bc | sed 's/^\./0./'; }
# report <what> <wall> <cpu> <peak KiB> <anchor> <anchor wall> <anchor cpu> <goal>
report() {
  printf '  %-24s %7.2f s (cpu %6.2f s, peak %4d MiB)   %-20s %7.2f s (cpu %6.2f s)   ratio %5s  cpu ratio %5s   goal %s\n' \
    "$1" "$2" "$3" "$(( $4 / 1024 ))" "$5" "$6" "$7" "$(ratio "$2" "$6")" "$(ratio "$3" "$7")" "$8"
}
col() { printf '%s\n' "$@" | median; }

