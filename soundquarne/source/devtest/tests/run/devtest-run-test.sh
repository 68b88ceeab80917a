#!/usr/bin/env bash
# Runs the launcher with the game module headless, booted as the cabinet
# boots, into the developer scenes, over the build's charts and sounds.
# With the developer configuration beside the working folder, SCENE CHECK
# starts the system sound check (its first frame's picture checked), the
# animation viewer, the test scene (the coin consume test's, the title
# names', the sound level monitor's, the generated-music test's and both
# migration checkers' rows run and ended by the FX pair), the story test
# and the service tests (a card inquiry, a request answered in place, an
# event) and leaves each, then the network system test, which only TEST
# leaves. DEBUG SCENE CHECK, the test title and warning, the system sound
# check and the drawing bench run on their own for 600 frames each and end
# without a fault; the generated-music test and the music volume editor on
# their own return to their caller. Without the configuration SCENE CHECK
# is not in the table and a run asked for it fails. The runs come in four
# parts, each a test of its own so that their paced runs go side by side:
# "scenes" is SCENE CHECK's run, "alone" the scenes that run on their own,
# "callers" those that return to their caller and the run without the
# configuration, and "tests" the test programs' scenes: the animation viewer browses a graphics tree of its own into a
# package's images and another's layer, the test scene runs its built rows
# one after another, the draw test fills the screen with jackets.
#   devtest-run-test.sh LAUNCHER OV3_CONFIG GAME_CONFIG REGION_CHECK FONT_LIST CONTENT_DATA GAMEDATA_TOOL [scenes|alone|callers|tests]
set -u
launcher=$1 ov3_config=$2 game_config=$3 region_check=$4 font_list=$5 content_data=$6 gamedata_tool=$7
content_graphics=$content_data/graphics
part=${8:-scenes}
. "$(dirname "$0")/../../../shell/tests/main/game-run-helpers.sh"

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
# TEST and SERVICE held for one frame: the animation viewer's way back,
# one page each time.
back_pair() {
  printf '%d button 0 down\n%d button 1 down\n%d button 0 up\n%d button 1 up\n' "$at" "$at" $((at + 1)) $((at + 1))
  at=$((at + 20))
}
# The right knob turned one step on from where it stands, 20 units every
# 4 frames (a step is 85).
knob_at=512
knob_step() {
  local i
  for i in 1 2 3 4 5; do printf '%d knob 1 %d\n' $((at + i * 4)) $((knob_at + i * 20)); done
  knob_at=$((knob_at + 100))
  at=$((at + 40))
}

# The boot is through well before frame 400; the picture at 395 is SCENE
# CHECK as it first stands.
scene_check_keys() {
  # VOID held with 2: the graphics packages no layer shows are loaded again.
  printf '398 keypad blank down\n404 keypad 2 down\n408 keypad 2 up\n412 keypad blank up\n'
  at=420
  presses 5 3; at=$((at + 20))                       # SYSTEM SOUND VOLUME CHECK:
  fx_pair; presses 9                                 #   the pair puts the cursor on EXIT, FX-R leaves
  presses 5 3; at=$((at + 20)); back_pair            # IXA VIEWER, left by TEST with SERVICE
  repeat_press 4 9; presses 3                        # TELDANE TEST
  repeat_press 5 16; presses 3; at=$((at + 30)); fx_pair  # row 16, the coin consume test
  presses 5 3; at=$((at + 30)); fx_pair                   # row 17, the title names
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

# The animation viewer over a graphics tree of its own: the file page
# lists the two packages and the folder (not the text file) in byte order;
# the knob's first step and START open the package without animation data
# on its image page, TEST with SERVICE goes back, the next step and START
# open the other package's first layer, whose picture is where its package
# places it, with the frame counter under "[TIME]"; back twice leaves.
viewer_run() {
  case=viewer
  prepare_game viewer
  graphics=$work/data/graphics
  mkdir -p "$graphics/sub"
  ln -s "$content_graphics/buffskill.ifs" "$graphics/a_images.ifs"
  ln -s "$content_graphics/ver05/title.ifs" "$graphics/b_layers.ifs"
  echo "not a package" >"$graphics/notes.txt"
  {
    printf '0 knob 1 512\n'
    at=440; knob_step; presses 3; at=$((at + 20)); back_pair
    knob_step; presses 3; at=$((at + 60)); layer_frame=$at; at=$((at + 20)); back_pair; back_pair
  } >"$work/keys.txt"
  run --png-at "$layer_frame:layer.png" --frames $((at + 60)) --game-config "$work/game.xml" --scene 39 \
    --input "$work/keys.txt"; rc=$?
  [ "$rc" -eq 0 ] || fail "the viewer run exited $rc"
  in_order "process 39 PROTOTYPE_VIEWER" 'IxaViewer: folder "/": 5 entries, 5 in the category' \
    'IxaViewer: "a_images.ifs": image 1 of' "IxaViewer: back to the file page" \
    'IxaViewer: "b_layers.ifs": layer 1 of 4, "orv_u_mark"' "IxaViewer: back to the file page" \
    "Flow: 2: 39 returned 0" "I:App: shutdown: graphics objects alive: 0" "I:App: shutdown: exit 0"
  # The layer's picture at (800, 1800), the frame counter's line lit, the
  # background between them.
  "$region_check" "$work/layer.png" "$(region 810 1810 236 76 lit)" "$(region 370 120 120 22 white)" \
    "$(region 600 900 300 300 dark)" || fail "the viewer's layer page picture"
}

# The test scene on its own: rows 2, 5 to 15, 17 and 18 in turn, each
# left by the FX pair but the appeal-card exporter, which ends by itself
# on its second frame; the FX pair on the menu returns. In the particle
# test the script's mouse presses the screen's middle. In FontEx BT-A
# held shows the glyph chips made so far at the screen's corner.
test_scene_run() {
  case=teldane
  prepare_game teldane
  # The build's packages by id, for the rows that draw their layers.
  ln -s "$content_graphics/package_table.xml" "$content_graphics/ver05" "$work/data/graphics/"
  {
    at=420
    row=0
    for next in 2 5 6 7 8 9 10 11 12 13 14 15 17 18; do
      repeat_press 5 $((next - row)); row=$next
      presses 3; at=$((at + 30))
      if [ "$next" -eq 5 ]; then
        printf '%d mouse 540 960 down\n%d mouse 540 960 up\n' "$at" $((at + 10)); at=$((at + 20))
      fi
      if [ "$next" -eq 8 ]; then
        printf '%d button 4 down\n%d button 4 up\n' "$at" $((at + 20)); chips_frame=$((at + 10)); at=$((at + 30))
      fi
      [ "$next" -eq 10 ] || fx_pair
    done
    fx_pair
  } >"$work/keys.txt"
  run --png-at "$chips_frame:chips.png" --frames $((at + 60)) --game-config "$work/game.xml" --scene 90 \
    --input "$work/keys.txt"; rc=$?
  [ "$rc" -eq 0 ] || fail "the test scene run exited $rc"
  rows=()
  for name in '2 "PlayVideo - CameraPreviewTest"' '5 "Perticle Emitter Test"' '6 "Priority Range Mask Test"' \
    '7 "IxaRenderBuffer Test"' '8 "FontEx"' '9 "Test1"' '10 "Apeal Card Message Exporter"' \
    '11 "Font Rendering Performance Test"' '12 "TL2DFontManager Test"' '13 "TL2DFontManager IROIRO Trial"' \
    '14 "Information Scene Test"' '15 "Kazari Rotation Test"' '17 "A.K.A. Name Test"' '18 "Result Print SERIF Test"'; do
    rows+=("TeldaneTest: row $name starts")
    # The particle test's twenty layers are its templates.
    [ "${name%% *}" != 5 ] || rows+=("TeldaneTest: 20 particle templates")
    rows+=("TeldaneTest: the test has finished")
  done
  in_order "process 90 TELDANE_TEST" "${rows[@]}" "Flow: 2: 90 returned 0" \
    "I:App: shutdown: graphics objects alive: 0" "I:App: shutdown: exit 0"
  # The scripted mouse's press in the screen's middle emits there.
  in_order 'TeldaneTest: row 5 "Perticle Emitter Test" starts' "TeldaneTest: particles rise at 540,960" \
    'TeldaneTest: row 6 "Priority Range Mask Test" starts'
  # White chips from the top down past y 400, as the 2048-texel texture
  # holds them unscaled, then nothing down to the help text at y 1000.
  "$region_check" "$work/chips.png" "$(region 0 0 300 16 white)" "$(region 0 400 1080 200 lit)" \
    "$(region 0 720 1080 240 dark)" ||
    fail "FontEx's chip texture"
}

# The draw test over the data tool's music database (jackets the dummy
# pictures), the small-jacket packages loaded on its way in: BT-B to RANDOM_MUSIC, START turns it on, BT-B twice to DRAW
# SPRITE, BT-D held adds a sprite a frame; after 40 the jackets (300 wide,
# 200 apart) fill the screen five to a row from y 100 down to the seventh
# row, nothing beside the menu below;
# BT-B four times to EXIT and START return.
draw_test_run() {
  case=draw
  prepare_game draw
  for dummy in "$content_graphics"/jk_dummy*.png; do ln -s "$dummy" "$work/data/graphics/"; done
  # The twelve small-jacket packages it loads are the build's.
  ln -s "$content_graphics/package_table.xml" "$content_graphics/ver05" "$work/data/graphics/"
  {
    at=420; presses 5 3 5 5
    printf '%d button 7 down\n%d button 7 up\n' "$at" $((at + 41)); at=$((at + 60)); sprites_frame=$at
    at=$((at + 10)); presses 5 5 5 5 3
  } >"$work/keys.txt"
  run --png-at "$sprites_frame:sprites.png" --frames $((at + 60)) --game-config "$work/game.xml" --scene 96 \
    --input "$work/keys.txt"; rc=$?
  [ "$rc" -eq 0 ] || fail "the draw test run exited $rc"
  in_order "process 96 DRAW_TEST" "LoadingIFS finish @Thread: ver05/pkg_227.ifs" \
    "LoadingIFS finish @Thread: ver05/pkg_238.ifs" "CIndividualJacketLoader: Releasing all jackets" "Flow: 2: 96 returned 0" \
    "I:App: shutdown: graphics objects alive: 0" "I:App: shutdown: exit 0"
  "$region_check" "$work/sprites.png" "$(region 10 110 980 180 lit)" "$(region 10 1310 980 180 lit)" \
    "$(region 400 1620 600 250 dark)" || fail "the draw test's sprites"
}

# SCENE CHECK's run: its first pictures, then every scene it starts.
scene_check_run() {
  case=scene-check
  prepare_game scene-check
  scene_check_keys >"$work/keys.txt"
  run --png-at 395:check.png --png-at 450:sound.png --frames "$end_frame" --game-config "$work/game.xml" --scene 88 \
    --input "$work/keys.txt"; rc=$?
  [ "$rc" -eq 0 ] || fail "the scene check run exited $rc"
  in_order "Flow: 2: -1 returned 0 -> 88" "process 88 SCENE_CHECK" "SceneCheck: graphics reload: " \
    "DevTest: process 40 SYSTEM_VOLUME_CHECK_TEST_MENU" "process 39 PROTOTYPE_VIEWER" "DevTest: process 90 TELDANE_TEST" \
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
}

# The scenes that run on their own.
alone_runs() {
  # The developer scenes that run on their own, 600 frames each.
  for scene in 83:DEBUG_SCENE_CHECK 80:TEST_TITLE 81:TEST_WARNING 40:SYSTEM_VOLUME_CHECK_TEST_MENU 87:PIRSK_TEST3; do
    case=${scene%%:*}
    prepare_game "scene-$case"
    run --frames 600 --game-config "$work/game.xml" --scene "$case"; rc=$?
    [ "$rc" -eq 0 ] || fail "--scene $case exited $rc"
    in_order "Flow: 2: -1 returned 0 -> $case" "process $case ${scene#*:}" "I:App: shutdown: graphics objects alive: 0" \
      "I:App: shutdown: exit 0"
  done
}

# The scenes that hand control back to their caller, and SCENE CHECK
# without the developer configuration.
caller_runs() {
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

  # Without the developer configuration SCENE CHECK is no process at all:
  # the run asked for it fails, naming it.
  case=no-config
  rm -f "$root/config.txt"
  prepare_game no-config
  run --frames 300 --game-config "$work/game.xml" --scene 88; rc=$?
  [ "$rc" -ne 0 ] || fail "the run without the developer configuration went on without its first scene"
  tail -n 1 "$work/err" | grep -q "process 88, is not in the process table" ||
    fail "the run's last line does not name process 88: $(tail -n 1 "$work/err")"
  grep -q "DevTest: process\|process 88 SCENE_CHECK" "$work/err" &&
    fail "a developer scene ran without the developer configuration"
}

developer_config
case "$part" in
  scenes) scene_check_run ;;
  alone) alone_runs ;;
  callers) caller_runs ;;
  tests) viewer_run; test_scene_run; draw_test_run ;;
  *) fail "unknown part '$part' (scenes, alone, callers, tests)" ;;
esac
exit 0
