#!/usr/bin/env bash
# The operator menus a service engineer starts straight with --scene, each
# in a fresh working folder booted as the cabinet boots and run for 600
# frames with no input: the input calibration, the camera, mechanism and
# IC card checks, the shop name, the printer options, the bookkeeping, the
# update settings and the campaign and goods menus (with no game server
# here, the last three wait on or tell the common data's failure).
# Each must be reached and the run end cleanly. The scenes are a test's
# own (SCENE...), so that their paced runs go side by side.
#   testmenu-scenes-run-test.sh LAUNCHER OV3_CONFIG GAME_CONFIG FONT_LIST SCENE...
set -u
launcher=$1 ov3_config=$2 game_config=$3 font_list=$4
shift 4
. "$(dirname "$0")/game-run-helpers.sh"
[ $# -gt 0 ] || fail "no scene to run"

for scene in "$@"; do
  case=scene-$scene
  prepare "$case"
  link_fonts "$font_list"
  sed -e 's|<boot_pass_ms __type="u32">16</boot_pass_ms>|<boot_pass_ms __type="u32">1</boot_pass_ms>|' \
    "$game_config" >"$work/game.xml"
  run --frames 600 --game-config "$work/game.xml" --scene "$scene"; rc=$?
  [ "$rc" -eq 0 ] || fail "$case: the run exited $rc"
  in_order "Flow: 2: -1 returned 0 -> $scene" "TestMenu: process $scene " "I:App: shutdown: exit 0"
  grep -q "F:" "$work/err" && fail "$case: a fatal line"
done
exit 0
