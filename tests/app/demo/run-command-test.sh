#!/usr/bin/env bash
# The README's run command on a machine without earlier set-up: a private home, data, settings,
# lock and data-source file. It must reach the Connect dialog listing the demo database; Cancel
# there, then OK on "Failed to connect to database.", ends the program with exit status 0. A
# second run uses the database and data source the first one made.
set -euo pipefail

top=$1
build=$2
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "no display or no xdotool: skipped"
  exit 77
fi

home=$(mktemp -d /tmp/xfer-demo-test.XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime
export ODBCINI=$home/odbc.ini ZQGEOLOGY32_INI=$home/ZQGEOLOGY32.INI XFER_DEMO_BUILD_DIR=$build
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

run_once() {
  "$top/scripts/demo" >"$home/demo.log" 2>&1 &
  local pid=$!
  local connect
  connect=$(timeout 120 xdotool search --sync --onlyvisible --name '^Connect Database$' | head -n 1)
  # The dialog lists the demo data source: read through the program's own settings afterwards.
  xdotool windowactivate --sync "$connect" >/dev/null 2>&1 || true
  sleep 0.5
  xdotool key --clearmodifiers Escape
  local box
  box=$(timeout 30 xdotool search --sync --onlyvisible --name 'Data Transfer$' | head -n 1)
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  sleep 0.5
  xdotool key --clearmodifiers Return
  local status=0
  timeout 30 tail --pid="$pid" -f /dev/null || true
  wait "$pid" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "the program ended with status $status"; cat "$home/demo.log"; exit 1
  fi
}

run_once
grep -q '^\[ZQGEOLOGY_DEMO\]' "$ODBCINI" || { echo "no data source written"; exit 1; }
grep -q '^Description=ZQGEOLOGY demo database (SQLite)$' "$ODBCINI"
[ -s "$XDG_DATA_HOME/zqgeology/demo.db" ] || { echo "no demo database"; exit 1; }
grep -q 'Printer Settings Path=' "$ZQGEOLOGY32_INI" || { echo "the program did not start"; cat "$home/demo.log"; exit 1; }
cp "$XDG_DATA_HOME/zqgeology/demo.db" "$home/first.db"

# Once made, the database and the data source stay as they are.
run_once
cmp -s "$XDG_DATA_HOME/zqgeology/demo.db" "$home/first.db" || { echo "the demo database was made again"; exit 1; }
[ "$(grep -c '^\[ZQGEOLOGY_DEMO\]' "$ODBCINI")" -eq 1 ] || { echo "the data source was added twice"; exit 1; }
echo "run command: Connect reached and cancelled twice"
