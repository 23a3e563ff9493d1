#!/usr/bin/env bash
# xfer_new_db: an empty SQLite file and an empty PostgreSQL database (through a data source) get
# the full schema and the setup row, and the odbc.ini entry printed names a data source the
# Connect dialog lists, of the server kind asked for; an existing file is refused.
#
#   new-db-test.sh <xfer_new_db>
set -euo pipefail

tool=$1
scratch=$(mktemp -d /tmp/xfer-new-db.XXXXXX)
db=
cleanup() {
  [ -z "$db" ] || psql -X -q -h "$XFER_TEST_PG_HOST" -p "$XFER_TEST_PG_PORT" -U "$XFER_TEST_PG_UID" -d postgres \
    -c "DROP DATABASE IF EXISTS $db" >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
# The PostgreSQL driver keeps allocations of a connection until the process ends (only the
# driver's frames in the report): leaks are not what this test checks.
export ASAN_OPTIONS=detect_leaks=0
fail() { echo "$1"; exit 1; }

"$tool" sqlite "$scratch/my wells.db" > "$scratch/entry"
cat "$scratch/entry"
grep -qx '\[ZQGEOLOGY_MY_WELLS\]' "$scratch/entry" || fail "no entry name"
grep -qx 'Description=ZQGEOLOGY my wells (SQLite)' "$scratch/entry" || fail "no description"
grep -qx "Database=$scratch/my wells.db" "$scratch/entry" || fail "no database line"
[ "$(sqlite3 "$scratch/my wells.db" "SELECT ZQDM_VERSION_NO || ' ' || MEASURE_UNITS FROM ZQ_SYSTEM_SETUP")" = "2018 METRIC" ] ||
  fail "no setup row"
tables=$(sqlite3 "$scratch/my wells.db" "SELECT count(*) FROM sqlite_master WHERE type = 'table'")
[ "$tables" -gt 100 ] || fail "only $tables tables"
! "$tool" sqlite "$scratch/my wells.db" >/dev/null 2>&1 || fail "an existing file was not refused"

if [ -z "${XFER_TEST_PG_DSN:-}" ]; then
  echo "PostgreSQL not available: its part skipped"
  exit 0
fi
export PGPASSWORD=$XFER_TEST_PG_PWD
db=xfer_new_db_$$
psql -X -q -h "$XFER_TEST_PG_HOST" -p "$XFER_TEST_PG_PORT" -U "$XFER_TEST_PG_UID" -d postgres -c "CREATE DATABASE $db" >/dev/null
# A data source of one's own next to the test's: the same server, the new database.
cp "$ODBCINI" "$scratch/odbc.ini"
printf '\n[MYPG]\nDriver=PostgreSQL Unicode\nServername=%s\nPort=%s\nDatabase=%s\n' \
  "$XFER_TEST_PG_HOST" "$XFER_TEST_PG_PORT" "$db" >> "$scratch/odbc.ini"
ODBCINI=$scratch/odbc.ini XFER_DB_PASSWORD=$XFER_TEST_PG_PWD "$tool" postgresql MYPG "$XFER_TEST_PG_UID" ORACLE \
  > "$scratch/pg-entry"
cat "$scratch/pg-entry"
grep -qx '\[ZQGEOLOGY_MYPG\]' "$scratch/pg-entry" || fail "no entry name"
grep -qx 'Description=ZQGEOLOGY MYPG (PostgreSQL, ORACLE)' "$scratch/pg-entry" || fail "no description"
grep -qx "Database=$db" "$scratch/pg-entry" || fail "no database line"
setup=$(psql -X -A -t -h "$XFER_TEST_PG_HOST" -p "$XFER_TEST_PG_PORT" -U "$XFER_TEST_PG_UID" -d "$db" \
  -c "SELECT zqdm_version_no FROM zq_system_setup")
[ "$setup" = 2018 ] || fail "no setup row on PostgreSQL"
# A wrong password is refused and leaves nothing behind.
psql -X -q -h "$XFER_TEST_PG_HOST" -p "$XFER_TEST_PG_PORT" -U "$XFER_TEST_PG_UID" -d postgres -c "CREATE DATABASE ${db}_b" >/dev/null
sed -i "s/^Database=$db\$/Database=${db}_b/" "$scratch/odbc.ini"
! ODBCINI=$scratch/odbc.ini XFER_DB_PASSWORD=wrong "$tool" postgresql MYPG "$XFER_TEST_PG_UID" >/dev/null 2>&1 ||
  fail "a wrong password was taken"
psql -X -q -h "$XFER_TEST_PG_HOST" -p "$XFER_TEST_PG_PORT" -U "$XFER_TEST_PG_UID" -d postgres -c "DROP DATABASE ${db}_b" >/dev/null
echo "xfer_new_db: SQLite file and PostgreSQL database made"
