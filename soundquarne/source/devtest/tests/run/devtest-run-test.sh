#!/usr/bin/env bash
# Runs the launcher with the game module headless, booted as the cabinet
# boots, into the developer scenes. With the developer configuration beside
# the working folder, SCENE CHECK starts the system sound check, the
# animation viewer, the test scene (a row's test run and left by the FX
# pair) and the story test, and leaves each; every other developer scene
# runs on its own for a while and ends without a fault. Without the
# configuration SCENE CHECK is not in the table and the run goes on past it.
#   devtest-run-test.sh LAUNCHER OV3_CONFIG GAME_CONFIG REGION_CHECK FONT_LIST
set -u
launcher=$1 ov3_config=$2 game_config=$3 region_check=$4 font_list=$5
. "$(dirname "$0")/../../../app/tests/main/game-run-helpers.sh"

# Buttons: 0 TEST, 3 START, 5 BT-B, 8 FX-L, 9 FX-R.
press() { printf '%d button %d down\n%d button %d up\n' "$1" "$2" $(($1 + 1)) "$2"; }
press_fx() { printf '%d button 8 down\n%d button 9 down\n%d button 8 up\n%d button 9 up\n' \
  "$1" $(($1 + 1)) $(($1 + 5)) $(($1 + 5)); }

# The developer configuration is read from the folder above the working one.
developer_config() { printf '[DEBUG]\n0x1\n' >"$root/config.txt"; }

prepare_game() {
  prepare "$1"
  link_fonts "$font_list"
  sed -e 's|<boot_pass_ms __type="u32">16</boot_pass_ms>|<boot_pass_ms __type="u32">1</boot_pass_ms>|' \
    "$game_config" >"$work/game.xml"
}

# The first frame the scene given to --scene moves in, for this boot.
first_scene_frame() {
  grep -m1 -o "Flow: 2: -1 returned 0 -> $1" "$work/err" >/dev/null
}

case=probe
developer_config
prepare_game probe
run --frames ${PROBE_FRAMES:-4000} --game-config "$work/game.xml" --scene 88; rc=$?
echo "rc $rc"
grep -n "Flow:\|DevTest" "$work/err" | head -20
cp "$work/err" /tmp/devtest-probe.err
