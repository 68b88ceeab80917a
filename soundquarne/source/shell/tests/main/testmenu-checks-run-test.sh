#!/usr/bin/env bash
# Runs the launcher with the game module headless through the operator
# checks and checks their frames. The data folder holds the fonts, the
# screen check's and the QC board's packages, the storage check's zero
# file and a few files of its own, listed by kzm-datalist.
#   1. --scene 43: SCREEN CHECK (its grid over the screen), then ROM CHECK
#      over the good tree (OK, the bar green).
#   2. One byte of a listed file flipped, --scene 52: ROM CHECK says BAD,
#      the bar red.
#   3. The factory file in g_drive: the game starts in the QC board; its
#      frame shows the OUTPUT and INPUT columns over the dark background
#      and the printer library's checks passing, then DISPLAY MODE 1 lays
#      white over the screen.
#   4. The QC board again with the printer library's status call failing:
#      the printer check retries, its lines red.
#   testmenu-checks-run-test.sh LAUNCHER OV3_CONFIG GAME_CONFIG REGION_CHECK DATA DATALIST FONT_LIST PRINTER_LIBRARY
set -u
launcher=$1 ov3_config=$2 game_config=$3 region_check=$4 content=$5 datalist=$6 font_list=$7 printer_library=$8
. "$(dirname "$0")/game-run-helpers.sh"

# Buttons: 3 START, 5 BT-B (BUTTON 2), 8 FX-L.
press() { printf '%d button %d down\n%d button %d up\n' "$1" "$2" $(($1 + 1)) "$2"; }
hold() { printf '%d button %d down\n%d button %d up\n' "$1" "$2" "$3" "$2"; }

stub_scenes() {
  echo "<stub_scenes>"
  stub_row 1 1 0 ""
  stub_row 11 1 0 ""
  stub_row 13 100000 0 ""
  echo "</stub_scenes>"
}

# The working folder's data: fonts, the package table, packages 6 and 47,
# the resident packages, the zero file and two files of the folder's own,
# with their list.
prepare_data() {
  prepare "$1"
  link_fonts "$font_list"
  mkdir -p "$work/data/graphics/ver05" "$work/data/check"
  # The resident packages (the menu frame's, the network notices') load
  # at boot, or the boot stops.
  for name in package_table.xml ver05/pkg_006.ifs ver05/pkg_047.ifs ver05/cmn_sys.ifs ver05/error.ifs \
      ver05/error_jpn.ifs zerofill.bin; do
    ln -s "$content/graphics/$name" "$work/data/graphics/$name"
  done
  head -c 65536 /dev/zero | tr '\0' 'a' >"$work/data/check/a.bin"
  mkdir -p "$work/data/zz"
  printf 'the file listed last\n' >"$work/data/zz/last.txt"
  "$datalist" "$work/data" >/dev/null || fail "kzm-datalist"
  stub_scenes >"$work/stubs.xml"
  sed -e "/<mounttable>/e cat $work/stubs.xml" \
    -e 's|<boot_pass_ms __type="u32">16</boot_pass_ms>|<boot_pass_ms __type="u32">1</boot_pass_ms>|' \
    "$game_config" >"$work/game.xml"
}

# The ROM check's result text at (590, 897) and its bar (270, 947, 540 x 26).
rom_result() { echo "590,897,60,24=$1"; }
rom_bar() { echo "280,952,520,16=$1"; }

# The presses and pictures wait for the menus they need: the boot, the ROM
# check's thread and the QC board's demo all run on the clock.
case=screen-rom
prepare_data screen-rom
{
  echo "10 wait TestMenu: process 43 MAIN_TEST_MENU"
  press 70 5
  press 75 3    # SCREEN CHECK
  press 110 3
  press 120 5
  press 125 5
  press 130 3   # ROM CHECK
  echo "140 wait ROM CHECK: result"
} >"$work/keys.txt"
run --png-at 100:screen.png --png-at 170:rom.png --frames 190 --game-config "$work/game.xml" \
  --scene 43 --input "$work/keys.txt"; rc=$?
[ "$rc" -eq 0 ] || fail "the screen and ROM check run exited $rc"
in_order "TestMenu: process 43 MAIN_TEST_MENU" "TestMenu: process 50 SCREEN_TEST_MENU" \
  "TestMenu: process 52 ROM_CHECK_TEST_MENU" "ROM CHECK: result 1 recorded"
# The grid's grey squares fill the screen around the titles.
"$region_check" "$work/screen.png" "300,800,480,400=white" "40,1200,200,300=white" ||
  fail "the screen check's grid"
"$region_check" "$work/rom.png" "$(rom_result green)" "$(rom_bar green)" || fail "the good ROM check"

case=rom-bad
prepare_data rom-bad
# The file listed last, so that the bar has gone nearly all the way.
printf 'T' | dd of="$work/data/zz/last.txt" bs=1 seek=4 conv=notrunc 2>/dev/null
echo "10 wait ROM CHECK: result" >"$work/keys.txt"
run --png-at 40:rom.png --frames 50 --game-config "$work/game.xml" --scene 52 --input "$work/keys.txt"; rc=$?
[ "$rc" -eq 0 ] || fail "the bad ROM check run exited $rc"
in_order "TestMenu: process 52 ROM_CHECK_TEST_MENU" "ROM CHECK: result 2 recorded"
"$region_check" "$work/rom.png" "$(rom_result red)" "$(rom_bar red)" || fail "the bad ROM check"

# The printer library the device loads by name, printing into the working
# folder, its status calls answered as the control file says.
run_printer() {
  mkdir -p "$work/printer"
  printf '%s' "$1" >"$work/printer/printer-control.txt"
  shift
  KZM_PRINTER_DIR=$work/printer LD_LIBRARY_PATH=$(dirname "$printer_library")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} run "$@"
}
# The printer check's RETRY and ERR CODE values.
printer_lines() { echo "320,1200,60,24=$1" "320,1224,120,24=$1"; }

case=qc
prepare_data qc
touch "$work/g_drive/jrmfact00.txt"
{
  echo "10 wait I:CDemoGameBase: "
  hold 70 8 180
  for k in $(seq 0 24); do press $((74 + 4 * k)) 5; done   # to DISPLAY MODE
  press 190 5                                             # WHITE
} >"$work/keys.txt"
run_printer "" --png-at 60:qc.png --png-at 210:white.png --frames 220 --game-config "$work/game.xml" \
  --input "$work/keys.txt"; rc=$?
[ "$rc" -eq 0 ] || fail "the QC run exited $rc"
in_order "qc_mode = 1" "TestMenu: process 79 QC_TEST_MENU" "I:CDemoGameBase: "
"$region_check" "$work/qc.png" "0,96,80,24=white" "512,192,64,24=white" "544,216,60,24=green" \
  "100,1600,300,200=dark" $(printer_lines green) || fail "the QC board"
"$region_check" "$work/white.png" "100,1600,300,200=white" || fail "DISPLAY MODE WHITE"

case=qc-printer
prepare_data qc-printer
touch "$work/g_drive/jrmfact00.txt"
echo "10 wait I:CDemoGameBase: " >"$work/keys.txt"
run_printer "result check 1300
" --png-at 100:printer.png --frames 110 --game-config "$work/game.xml" --input "$work/keys.txt"; rc=$?
[ "$rc" -eq 0 ] || fail "the QC printer run exited $rc"
in_order "TestMenu: process 79 QC_TEST_MENU" "I:App: shutdown: exit 0"
"$region_check" "$work/printer.png" $(printer_lines red) || fail "the QC board's failing printer"
exit 0
