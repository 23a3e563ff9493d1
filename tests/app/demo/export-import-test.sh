#!/usr/bin/env bash
# The demo wells through the README's run command and back: on a fresh home, the suite's transfer
# parameters name the demo data source, the first demo well and its log (as a program of the
# suite writes them) and the run command is started with the password on its command line. In
# the Export dialog the user picks the file with "File Name..." and presses "Start Export", which
# writes the entire well with its log configuration; OK on "Data has been exported successfully."
# and Exit end the program with status 0. The file is then imported into an empty database made
# by xfer_new_db, and every table's rows of the well and its log must equal the demo's. Then each
# demo well is exported the same way through the engine and checked the same way.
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
log='VEL 7-12 MAIN'
file=$home/out/demo-well.exp
cat > "$ZQGEOLOGY32_INI" <<INI
[Data Transfer Parameters]
DSN=ZQGEOLOGY_DEMO
Database Server=MICROSOFT JET
UserID=geologist
Project=$log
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

# "Start Export": the success message ends the export; a click taken for the window's activation
# alone is repeated.
exported=0
for _ in 1 2 3; do
  click 299 218                                 # "Start Export"
  box=$(timeout 60 xdotool search --sync --onlyvisible --name '^System (Message|Validation)$' | head -n 1) || continue
  caption=$(xdotool getwindowname "$box")
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
  sleep 0.5
  xdotool key --clearmodifiers Return
  sleep 0.5
  [ "$caption" = "System Message" ] || fail "the export was refused: $caption"
  exported=1
  break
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

demo=$XDG_DATA_HOME/zqgeology/demo.db
# An export file of the well into an empty database of the new-database tool, compared with the
# demo database.
check() {
  local uwi=$1 log=$2 exp=$3 fresh
  fresh=$home/fresh-$RANDOM.db
  "$build/tools/xfer_new_db" sqlite "$fresh" >/dev/null || fail "xfer_new_db failed"
  "$round_trip" import "$fresh" "$exp" "" || fail "the import of $uwi failed"
  compared=$("$round_trip" compare "$demo" "$fresh" "$uwi" "$log") ||
    fail "the imported well $uwi differs from the demo well: $compared"
  echo "$compared"
  # The categories the demo promises, among all tables compared.
  for row in 'ZQ_WELL 1' 'ZQ_PROJECT 1' 'ZQ_LOG_CONFIGURATION 3' 'ZQ_LOG_TRACK 3' 'ZQ_LOG_LAYER 3' \
             'ZQ_DIGITAL_CURVE 3' 'ZQ_DIRECTIONAL_SURVEY 3' 'ZQ_DIRECTIONAL_SURVEY_POINT 36' 'ZQ_LITH_ROCK_COLOR 6' \
             'ZQ_WELL_CORE 3' 'ZQ_CORE_PLUG_DATA 9' 'ZQ_MORNING_REPORT 8' 'ZQ_FORMATION 5'; do
    grep -qx "$row" <<<"$compared" || fail "$uwi: no '$row' among the tables compared"
  done
}

check "$uwi" "$log" "$file"
echo "demo well exported through the Export dialog and imported with equal rows"
for well in "$uwi|$log" '102/14-03-046-22W4/00|VEL 14-3 MAIN'; do
  "$round_trip" export "$demo" "${well%%|*}" "${well#*|}" "$home/out/engine.exp" "" || fail "the export of ${well%%|*} failed"
  check "${well%%|*}" "${well#*|}" "$home/out/engine.exp"
done
echo "both demo wells exported (Entire Well) and imported into an empty database with equal rows"
