#!/usr/bin/env bash
# Runs the launcher with the game module headless, booted as the cabinet
# boots, into the developer scenes, over the build's charts and sounds.
# With the developer configuration beside the working folder, SCENE CHECK
# starts the system sound check (its first frame's picture checked), the
# animation viewer, the test scene (the coin consume test's row, an empty
# row, the sound level monitor's, the generated-music test's and both
# migration checkers' rows run and ended by the FX pair), the story test
# and the service tests (a card inquiry, a request answered in place, an
# event) and leaves each, then the network system test, which only TEST
# leaves. DEBUG SCENE CHECK, the test title and warning and the system
# sound check run on their own for 600 frames each and end without a
# fault; the generated-music test and the music volume editor on their own
# return to their caller. Without the configuration SCENE CHECK is not in
# the table and the run goes on past it.
#   devtest-run-test.sh LAUNCHER OV3_CONFIG GAME_CONFIG REGION_CHECK FONT_LIST CONTENT_DATA GAMEDATA_TOOL
set -u
launcher=$1 ov3_config=$2 game_config=$3 region_check=$4 font_list=$5 content_data=$6 gamedata_tool=$7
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
  # The build's charts and sounds with the data tool's music database, for
  # the tests that walk them.
  ln -s "$content_data/music" "$work/data/music"
  ln -s "$content_data/sound" "$work/data/sound"
  cp -a "$content_data/others" "$work/data/others"
  "$gamedata_tool" --data-others "$work/data/others" >/dev/null || fail "the data tool failed"
  sed -e 's|<boot_pass_ms __type="u32">16</boot_pass_ms>|<boot_pass_ms __type="u32">1</boot_pass_ms>|' \
    "$game_config" >"$work/game.xml"
}

# Presses one after another from frame $at, ten frames apart.
presses() {
  local button
  for button in "$@"; do
    press "$at" "$button"
    at=$((at + 10))
  done
}
repeat_press() { local i; for i in $(seq 1 "$2"); do presses "$1"; done; }
fx_pair() {
  press_fx "$at"
  at=$((at + 20))
}

# The boot is through well before frame 400; the picture at 395 is SCENE
# CHECK as it first stands.
scene_check_keys() {
  # VOID held with 2: the graphics packages no layer shows are loaded again.
  printf '398 keypad blank down\n404 keypad 2 down\n408 keypad 2 up\n412 keypad blank up\n'
  at=420
  presses 5 3; at=$((at + 20))                       # SYSTEM SOUND VOLUME CHECK:
  fx_pair; presses 9                                 #   the pair puts the cursor on EXIT, FX-R leaves
  presses 5 3; at=$((at + 20)); presses 3            # IXA VIEWER, left by START
  repeat_press 4 9; presses 3                        # TELDANE TEST
  repeat_press 5 16; presses 3; at=$((at + 30)); fx_pair  # row 16, the coin consume test
  presses 5 3; at=$((at + 30)); fx_pair                   # row 17, an empty row
  repeat_press 4 14; presses 3; at=$((at + 30)); fx_pair  # row 3, the sound level monitor
  presses 5 3; at=$((at + 30)); automa_keys; fx_pair      # row 4, the generated-music test
  # The checkers can be left only while charts remain: the pair comes 30
  # frames in, with far more charts than that in the demo database.
  repeat_press 4 3; presses 3; at=$((at + 20)); fx_pair   # row 1, the chart checker
  presses 4 3; at=$((at + 20)); fx_pair                   # row 0, the audio checker
  fx_pair                                                 # back to SCENE CHECK
  repeat_press 5 4; presses 3                        # STORY TEST
  presses 4 3                                        # its Exit
  repeat_press 4 6; presses 3                        # WTRP TEST
  presses 3                                          # TO SERVER TEST:
  presses 3; at=$((at + 30)); presses 3              #   the card inquiry answered, cleared
  repeat_press 5 15; presses 3; at=$((at + 30)); presses 3  # GAME_FROZEN, answered in place
  repeat_press 4 16; presses 3                       #   > Exit
  presses 5 3; presses 3 3 4 3                       # PCB_EVENT TEST: one event, cleared, > Exit
  presses 5 3                                        # > Exit of WTRP TEST
  presses 5 3; at=$((at + 60)); presses 0            # NETWORK SYSTEM TEST, TEST leaves for the test mode
  end_frame=$((at + 100))
}

# Inside the generated-music test: the music select with a part added and
# left (too few parts to plan), a random pick, FX-R (the parameters
# serialised when a track was planned).
automa_keys() {
  presses 4 7 4 7 9
  at=$((at + 30))
}

region() { echo "$1,$2,$3,$4=$5"; }

case=scene-check
developer_config
prepare_game scene-check
scene_check_keys >"$work/keys.txt"
run --png-at 395:check.png --png-at 450:sound.png --frames "$end_frame" --game-config "$work/game.xml" --scene 88 \
  --input "$work/keys.txt"; rc=$?
[ "$rc" -eq 0 ] || fail "the scene check run exited $rc"
in_order "Flow: 2: -1 returned 0 -> 88" "process 88 SCENE_CHECK" "SceneCheck: graphics reload: " \
  "DevTest: process 40 SYSTEM_VOLUME_CHECK_TEST_MENU" "process 39 IXA_VIEWER_SCENE" "DevTest: process 90 TELDANE_TEST" \
  'TeldaneTest: row 16 "Coin Consume Test" starts' "TeldaneTest: the test has finished" \
  'TeldaneTest: row 17 "A.K.A. Name Test" starts' "TeldaneTest: the test has finished" \
  'TeldaneTest: row 3 "SoundVolumeTest" starts' "TeldaneTest: the test has finished" \
  'TeldaneTest: row 4 "Vavodovevo Zizeruzu v3.0" starts' "APU: Generating Music" \
  "TeldaneTest: the test has finished" \
  'TeldaneTest: row 1 "Quarn5QelMigrationChecker" starts' "I:CHECKER: Loading: /data/music/" \
  "TeldaneTest: the test has finished" 'TeldaneTest: row 0 "Quarn5QelMigrationq7wChecker" starts' \
  "q7w not found." "TeldaneTest: the test has finished" \
  "process 95 STORY_TEST" "DevTest: process 84 WTRP_TEST" "DevTest: process 85 WTRP_TEST_TO_SERVER" \
  "DevTest: process 86 WTRP_TEST_PCB_EVENT" "DevTest: process 89 NETWORK_SYSTEM_TEST" \
  "TestMenu: process 43 MAIN_TEST_MENU" "I:App: shutdown: exit 0"
# The title centred at the top, the cursor row white with its arrow, the
# row under it red.
"$region_check" "$work/check.png" "$(region 440 16 200 24 lit)" "$(region 30 60 300 24 white)" \
  "$(region 30 84 300 24 red)" || fail "SCENE CHECK's picture"
# The system sound check as it first stands: the title, the cursor row and
# the row under it lit at their lines, the cursor voice's bars green (its
# bank just loaded at the file's volumes) inside their frame.
"$region_check" "$work/sound.png" "$(region 340 0 400 24 lit)" "$(region 30 104 400 20 lit)" \
  "$(region 30 128 400 20 white)" "$(region 622 106 12 20 green)" "$(region 844 104 200 20 lit)" ||
  fail "the system sound check's picture"

# The developer scenes that run on their own, 600 frames each.
for scene in 83:DEBUG_SCENE_CHECK 80:TEST_TITLE 81:TEST_WARNING 40:SYSTEM_VOLUME_CHECK_TEST_MENU; do
  case=${scene%%:*}
  prepare_game "scene-$case"
  run --frames 600 --game-config "$work/game.xml" --scene "$case"; rc=$?
  [ "$rc" -eq 0 ] || fail "--scene $case exited $rc"
  in_order "Flow: 2: -1 returned 0 -> $case" "process $case ${scene#*:}" "I:App: shutdown: exit 0"
done

# The generated-music test on its own runs at once and, on the FX pair,
# hands control back to its caller.
case=automa
prepare_game automa
{ at=420; automa_keys; fx_pair; } >"$work/keys.txt"
run --frames 700 --game-config "$work/game.xml" --scene 91 --input "$work/keys.txt"; rc=$?
[ "$rc" -eq 0 ] || fail "--scene 91 exited $rc"
in_order "Flow: 2: -1 returned 0 -> 91" "DevTest: process 91" "TeldaneTest: the test has finished" \
  "91 returned 0" "I:App: shutdown: exit 0"

# The music volume editor on its own: the first music's volume raised and
# its sound played, then the FX pair hands control back.
case=volume
prepare_game volume
{ at=420; presses 7 9; at=$((at + 30)); fx_pair; } >"$work/keys.txt"
run --frames 600 --game-config "$work/game.xml" --scene 82 --input "$work/keys.txt"; rc=$?
[ "$rc" -eq 0 ] || fail "--scene 82 exited $rc"
in_order "Flow: 2: -1 returned 0 -> 82" "DevTest: process 82 MUSIC_VOLUME_CHECK" "82 returned 0" \
  "I:App: shutdown: exit 0"

# Without the developer configuration SCENE CHECK is no process at all.
case=no-config
rm -f "$root/config.txt"
prepare_game no-config
run --frames 300 --game-config "$work/game.xml" --scene 88; rc=$?
[ "$rc" -eq 0 ] || fail "the run without the developer configuration exited $rc"
in_order "cannot call process 88" "I:App: shutdown: exit 0"
grep -q "DevTest: process\|process 88 SCENE_CHECK" "$work/err" &&
  fail "a developer scene ran without the developer configuration"
exit 0
