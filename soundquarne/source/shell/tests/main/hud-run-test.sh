#!/usr/bin/env bash
# Runs the launcher with the game module headless through a play of the
# demo content's music 101 (--play 101:0) and checks the play HUD in its
# frames: on auto-play, mid-way the score, chain, gauge and BPM regions of
# the HUD's manifest are drawn and the clear mark's is not, and before the
# play ends the clear mark shows; with an input script that misses the
# chips, the play ends failed, its stage stored as failed (clear mark 1)
# with its errors, and the crash mark shown. Mid-way the single player's
# top frame of the monitors' manifest shows above the HUD with the music's
# title in it (drawn with the text library's fonts), and the music's
# background frame stands with its package. The input holds its frames at
# the play's attach and again at its music's start, so that the pictures
# count from the music whatever the loads take: the mid-way ones every 100
# frames, the end's every 50 from just past the chart's end position, for
# any length of the demo tracks, while the mark stands (some 150 frames;
# each picture costs a second under the sanitizers).
# The lanes picture lies under the marks, so a mark region is told shown
# by its image's colour, not by anything being drawn there. Each other
# demo music's play is entered only until its background's frame stands
# with that music's package (the runs end a few frames after).
#   hud-run-test.sh LAUNCHER OV3_CONFIG GAME_CONFIG DATA GAMEDATA_TOOL REGION_CHECK HUD_MANIFEST
#     MONITOR_MANIFEST FONT_LIST
set -u
launcher=$1 ov3_config=$2 game_config=$3 content_data=$4 gamedata_tool=$5 region_check=$6 hud_manifest=$7
monitor_manifest=$8 font_list=$9
. "$(dirname "$0")/game-run-helpers.sh"

# Regions of content/graphics/play-hud.xml: the eight score digits, the
# chain's four, the BPM's three, the bottom of the gauge bar (full on
# auto-play), and the clear marks' picture.
score=380,80,304,32 chain=480,700,152,48 bpm=100,1700,84,32 gauge=810,1040,40,40
mark=420,870,240,110
# The top frame's band above its title box, and the music title's first
# glyphs at the box's left edge (the frame's own caption starts further
# right).
top=0,122,1080,24 title=40,150,24,22
# From the music's start (frame 20) the frames follow the chart (the run's
# sound follows them); the play has handed over to the result some 160
# frames past the chart's end.
music_waits="10 wait I:CGameScene: Game Attach 101 0
20 wait I:APP: the play's music starts"
chart_end=$((20 + $(chart_end_frame "$content_data/music/0101_demo_a/0101_demo_a_1n.qel")))
last_frame=$((chart_end + 250))
mid_frames=$(seq 410 100 1110) end_frames=$(seq $((chart_end + 20)) 50 $((chart_end + 120)))

prepare_play() {
  prepare "$1"
  cp -a "$content_data/." "$work/data/"
  link_fonts "$font_list"
  "$gamedata_tool" --data-others "$work/data/others" >/dev/null || fail "the data tool failed"
  stub_scenes >"$work/stubs.xml"
  sed -e "/<mounttable>/e cat $work/stubs.xml" \
    -e 's|<boot_pass_ms __type="u32">16</boot_pass_ms>|<boot_pass_ms __type="u32">1</boot_pass_ms>|' \
    "$game_config" >"$work/game.xml"
}
pictures() {
  local f
  for f in $mid_frames; do echo --png-at "$f:mid-$f.png"; done
  for f in $end_frames; do echo --png-at "$f:end-$f.png"; done
}
# Whether the picture's mark region shows the mark MOVIE/IMAGE (exit 0),
# something else (1), or cannot be told (2).
shows_mark() { "$region_check" --layout "$hud_manifest" "$1" "$mark=image:$2" 2>/dev/null; }
# Whether one of the end frames shows the mark.
any_marked() {
  local f
  for f in $end_frames; do
    shows_mark "$work/end-$f.png" "$1" && return 0
  done
  return 1
}
# Whether one mid-way frame has the HUD's regions REGION=CLASS... drawn and
# the mark MOVIE/IMAGE not shown yet.
hud_mid_way() {
  local image=$1 f
  shift
  for f in $mid_frames; do
    "$region_check" "$work/mid-$f.png" "$@" >/dev/null 2>&1 || continue
    shows_mark "$work/mid-$f.png" "$image"
    [ $? -eq 1 ] && return 0
  done
  return 1
}

# Whether one mid-way frame shows the single player's top frame with the
# music's title in it.
top_shown() {
  local f
  for f in $mid_frames; do
    "$region_check" --layout "$monitor_manifest" "$work/mid-$f.png" \
      "$top=image:top_frame_single/top_frame_single_pic" "$title=bright" >/dev/null 2>&1 && return 0
  done
  return 1
}

case=hud-autoplay
prepare_play hud-autoplay
echo "$music_waits" >"$work/keys.txt"
# shellcheck disable=SC2046
run --frames "$last_frame" --game-config "$work/game.xml" --play 101:0 --autoplay --input "$work/keys.txt" \
  $(pictures); rc=$?
[ "$rc" -eq 0 ] || fail "auto-play run exited $rc"
in_order "MusicSelect: CMusicSelectScene::OnAttach" "MusicSelect: hand-over mid101-0" "-> 18" "I:CGameScene: Game Attach 101 0" \
  "I:CGameScene: stage 0: mid101 score 10000000 near 0 error 0" "Flow: 2: 18 returned 0 -> 15" \
  "I:App: shutdown: exit 0"
grep -q "W:CGameScene\|ERU:" "$work/err" && fail "the play warned"
grep -q "I:HUD: background row 3: bg_all of package 84" "$work/err" ||
  fail "the background's frame did not stand with its package"
hud_mid_way complete/complete_pic "$score=lit" "$chain=lit" "$bpm=lit" "$gauge=lit" ||
  fail "no frame mid-way with the HUD drawn and no clear mark"
any_marked complete/complete_pic || fail "no clear mark at the end of the auto-play"
top_shown || fail "no frame mid-way with the single player's top frame and the music's title"

# One press before the first chip: the chips are missed (only lasers that run
# under the resting knobs count), the gauge stays below the clear line and
# the track ends failed.
case=hud-missed
prepare_play hud-missed
printf '%s\n# BT-A before the first chip\n21 button 4 down\n22 button 4 up\n' "$music_waits" >"$work/keys.txt"
# shellcheck disable=SC2046
run --frames "$last_frame" --game-config "$work/game.xml" --play 101:0 --input "$work/keys.txt" \
  $(pictures); rc=$?
[ "$rc" -eq 0 ] || fail "missed run exited $rc"
in_order "MusicSelect: CMusicSelectScene::OnAttach" "MusicSelect: hand-over mid101-0" "-> 18" "I:CGameScene: Game Attach 101 0" \
  "I:CGameScene: stage 0: mid101 score" "Flow: 2: 18 returned 0 -> 15" \
  "I:App: shutdown: exit 0"
grep -q "I:CGameScene: stage 0: mid101 score [0-9]* near [0-9]* error [1-9].* clear mark 1$" "$work/err" ||
  fail "the missed play was not stored failed with its errors"
hud_mid_way crash/crash_pic "$score=lit" "$bpm=lit" ||
  fail "no frame of the missed play mid-way with the HUD drawn and no crash mark"
any_marked crash/crash_pic || fail "no crash mark at the end of the missed play"

# The other demo musics and their backgrounds' frame packages.
for music_package in 102:92 103:111 104:184; do
  music=${music_package%:*} package=${music_package#*:}
  case=hud-background-$music
  prepare_play "$case"
  framed="I:HUD: background row 3: bg_all of package $package"
  echo "10 wait $framed" >"$work/keys.txt"
  run --max-fps 60 --frames 12 --game-config "$work/game.xml" --play "$music:0" --autoplay --input "$work/keys.txt"
  rc=$?
  [ "$rc" -eq 0 ] || fail "the run of music $music exited $rc"
  in_order "MusicSelect: hand-over mid$music-0" "-> 18" "I:CGameScene: Game Attach $music 0" "$framed" \
    "I:App: shutdown: exit 0"
  grep -q "W:CGameScene\|ERU:" "$work/err" && fail "the play of music $music warned"
done
exit 0
