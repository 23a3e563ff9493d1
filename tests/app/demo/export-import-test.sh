#!/usr/bin/env bash
# The demo well through the README's run command and back: on a fresh home, the suite's transfer
# parameters name the demo data source and the demo well (as a program of the suite writes them)
# and the run command is started with the password on its command line. In the Export dialog the
# user clears "Log Configuration" (the demo well has no log), picks the file with "File Name..."
# and presses "Start Export", which writes the well with every record category the dialog
# selects; OK on "Data has been exported successfully." and Exit end the program with status 0.
# The file is then imported into a fresh database, and every table's rows of the well must equal
# the demo's.
#
#   export-import-test.sh <source folder> <build folder> <xfer_demo_round_trip>
set -euo pipefail

top=$1
build=$2
round_trip=$3
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "no display or no xdotool: skipped"
  exit 77
fi

home=$(mktemp -d /tmp/xfer-demo-export.XXXXXX)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$home"
}
trap cleanup EXIT
mkdir -m 700 "$home/runtime" "$home/out"
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime
export ODBCINI=$home/odbc.ini ZQGEOLOGY32_INI=$home/ZQGEOLOGY32.INI XFER_DEMO_BUILD_DIR=$build
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

uwi='100/07-12-045-21W4/00'
file=$home/out/demo-well.exp
cat > "$ZQGEOLOGY32_INI" <<INI
[Data Transfer Parameters]
DSN=ZQGEOLOGY_DEMO
Database Server=MICROSOFT JET
UserID=geologist
UWI=$uwi
Well Name=Velmorant 7-12
INI

fail() {
  echo "$1"
  [ -f "$home/demo.log" ] && cat "$home/demo.log"
  exit 1
}

# A click at a point given in the dialog units of the Export dialog's template (363 x 321).
window=
width=0
height=0
click() {
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  xdotool mousemove --window "$window" $(($1 * width / 363)) $(($2 * height / 321))
  sleep 0.3
  xdotool click 1
  sleep 0.5
}

"$top/scripts/demo" 'demo|' >"$home/demo.log" 2>&1 &
pid=$!
window=$(timeout 180 xdotool search --sync --onlyvisible --name ': Export V2018$' | head -n 1) ||
  fail "the Export dialog did not appear"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
width=$WIDTH
height=$HEIGHT

# A click on a window that has just come up can be taken for its activation alone: every step
# is checked by what it opens and repeated when nothing opened.
click 256 12                                    # "Log Configuration" off: the demo well has no log
chooser=
for _ in 1 2 3; do
  click 42 230                                  # "File Name..."
  chooser=$(timeout 10 xdotool search --sync --onlyvisible --name '^Export To$' | head -n 1) && break
done
[ -n "$chooser" ] || fail "the file chooser did not appear"
xdotool windowactivate --sync "$chooser" >/dev/null 2>&1 || true
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$file"
sleep 1
# Return may first close the name completion; "Save" is then pressed by its mnemonic.
xdotool key --clearmodifiers Return
for _ in $(seq 10); do
  xdotool search --onlyvisible --name '^Export To$' >/dev/null 2>&1 || break
  sleep 0.5
  xdotool key --clearmodifiers alt+s
done
! xdotool search --onlyvisible --name '^Export To$' >/dev/null 2>&1 || fail "the file chooser did not close"
sleep 1

# "Start Export": the success message ends the export. "Log configuration is checked but log is
# not selected." (System Validation) means the click on the option was lost: OK, click it again.
exported=0
for _ in 1 2 3; do
  click 299 218                                 # "Start Export"
  box=$(timeout 60 xdotool search --sync --onlyvisible --name '^System (Message|Validation)$' | head -n 1) || continue
  caption=$(xdotool getwindowname "$box")
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  sleep 0.5
  xdotool key --clearmodifiers Return
  sleep 0.5
  if [ "$caption" = "System Message" ]; then
    exported=1
    break
  fi
  click 256 12
done
[ "$exported" = 1 ] || fail "no success message after Start Export"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key --clearmodifiers Escape             # "Exit"
status=0
timeout 30 tail --pid="$pid" -f /dev/null || true
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ -s "$file" ] || fail "no export file written"

"$round_trip" import "$home/fresh.db" "$file" "" || fail "the import failed"
compared=$("$round_trip" compare "$XDG_DATA_HOME/zqgeology/demo.db" "$home/fresh.db" "$uwi") ||
  fail "the imported well differs from the demo well: $compared"
echo "$compared"
# The demo well: its header and its four formation tops.
grep -qx 'ZQ_WELL 1' <<<"$compared" && grep -qx 'ZQ_FORMATION 4' <<<"$compared" ||
  fail "the demo well's rows are missing"
echo "demo well exported through the Export dialog and imported with equal rows"
