#!/usr/bin/env bash
# Runs the launcher with the game module, headless, in folders of its own:
# a scripted run through the flows (the stub scenes returning as the game
# configuration scripts them, TEST from an input file in both of its
# forms), the first boot, version 0.0, no configuration, no
# online-service configuration, no model, the stop signals mid-run, a
# window on SDL's offscreen driver, no display and a bad input file; the
# frames --png-at asks for, headless and in the window; an input wait
# for a log line; a play of the
# demo content's music 101 on auto-play (--play, --autoplay), whole and
# left mid-way, headless and in the window, over the build's data with the
# data tool's music database, its lanes checked on the pictures, and the
# result screen's picture of that play; and a chart played from an input
# script that misses every third chip, whose stage holds the tallies the
# headless play tool gives for the same presses.
# The cases named run, in that order: flow, play, play-left, window-play,
# attract, select, short (the runs of a few frames) and play-mix (a MIX that
# cannot be planned, and one planned over sources opened to all); ctest
# runs each case
# as a test.
#   game-run-test.sh LAUNCHER OV3_CONFIG GAME_CONFIG DATA GAMEDATA_TOOL REGION_CHECK RESULT_CHECK
#                    RESULT_MANIFEST PLAYTEST CASE...
set -u
launcher=$1 ov3_config=$2 game_config=$3 content_data=$4 gamedata_tool=$5 region_check=$6 result_check=$7
result_manifest=$8 playtest=$9
shift 9
. "$(dirname "$0")/game-run-helpers.sh"

# The game configuration with the stub scenes' script (stub_scenes unless
# stub_script names another) and the boot's passes 1 ms apart, so that the
# boot is through in well under 3000 frames.
scripted_game_config() {
  "${stub_script:-stub_scenes}" >"$work/stubs.xml"
  sed -e "/<mounttable>/e cat $work/stubs.xml" \
    -e 's|<boot_pass_ms __type="u32">16</boot_pass_ms>|<boot_pass_ms __type="u32">1</boot_pass_ms>|' \
    "$game_config" >"$work/game.xml"
  grep -q '<boot_pass_ms __type="u32">1<' "$work/game.xml" || fail "the boot's pause was not set"
}

# A coin after the first maker logo and START presses: the warning ends
# for the title, whose START then hands over to card entry.
coin_and_start() {
  echo "1400 coin"
  local at
  for at in 1500 1600 1700 1800 1900 2000; do printf '%d button 3 down\n%d button 3 up\n' $at $((at + 1)); done
}

# The build's data with the data tool's music database, for the plays.
play_data() {
  cp -a "$content_data/." "$work/data/"
  "$gamedata_tool" --data-others "$work/data/others" >/dev/null || fail "the data tool failed"
}

# The music select decides music 101 at once (--play), which this data
# has no database for: it hands an empty play over, which ends at once
# and stores no stage. START at 2400 leaves the result screen (whose menu
# timer has no picture to run on here), START every 25 frames from 2500
# ends the total result's memorial offer; TEST at 3000 (the replay's form)
# and at 3300 (the I/O
# layer's) finds the attract loop waiting, and each time the MAIN MENU is
# left by GAME MODE (BT-A to the last row, START).
case_flow() {
  case=flow
  prepare flow
  # The attract loop's pictures, but no music database.
  cp -a "$content_data/." "$work/data/"
  attract_loop=real scripted_game_config
  coin_and_start >"$work/keys.txt"
  printf '# START on the result, TEST in the attract loop, twice\n2400 button 3 down\n2401 button 3 up\n3000 T down\n3001 T up\n3300 button 0 down\n3301 button 0 up\n' \
    >>"$work/keys.txt"
  for at in $(seq 2500 25 2950); do
    printf '%d button 3 down\n%d button 3 up\n' "$at" $((at + 1)) >>"$work/keys.txt"
  done
  for at in 3000 3300; do
    printf '%d button 4 down\n%d button 4 up\n%d button 3 down\n%d button 3 up\n' \
      $((at + 60)) $((at + 61)) $((at + 70)) $((at + 71)) >>"$work/keys.txt"
  done
  run --frames 4000 --game-config "$work/game.xml" --input "$work/keys.txt" --play 101:0; rc=$?
  [ "$rc" -eq 0 ] || fail "flow run exited $rc"
  in_order "I:App: starting initialization..." "I:App: mirt_soft_version = 1.0" "I:App: ready." \
    "Flow: 2: -1 returned 0 -> 1" "StubScene: process 1 ONLINEUPDATE" "Flow: 2: 1 returned 0 -> 11" \
    "Flow: 2: 11 returned 0 -> 4" "Flow: 4: -1 returned 0 -> 42" "Flow: 4: 42 returned 0 -> 13" \
    "Flow: 4: 13 returned 0 -> 42" "Flow: 4: 42 returned 0 -> 12" "Flow: 4: 12 returned 2147483647 -> 2147483647" \
    "Flow: 2: 4 returned 2147483647 -> 21" "Flow: 2: 21 returned 0 -> 8" "Flow: 2: 8 returned 0 -> 17" \
    "W:MusicSelect: mid4 is not in the music database: an empty play is handed over" \
    "MusicSelect: hand-over mid-1-0" "-> 18" "W:CGameScene: mid-1 cannot be played" \
    "Flow: 2: 18 returned 0 -> 15" "I:CResultScene: music save not sent for a guest" "Flow: 2: 15 returned 0 -> 5" \
    "Flow: 5: -1 returned 0 -> 16" "I:CTotalResultScene: event save not sent" "Flow: 5: 16 returned 0 -> 33" "Flow: 5: 33 returned 0 -> 9" \
    "Flow: 5: 9 returned 0 -> 2147483647" "Flow: 2: 5 returned 0 -> 4" "Flow: 4: 42 returned 0 -> 13" \
    "Flow: 2: 4 returned 0 -> 3" "Flow: 3: -1 returned 0 -> 43" \
    "MainTestMenu: the test mode ends in operation mode 0" "Flow: 3: 43 returned 0 -> 2147483647" \
    "Flow: 2: 3 returned 0 -> 4" "Flow: 2: 4 returned 0 -> 3" \
    "I:App: main loop ended after 4000 frames" "I:App: shutdown: graphics objects alive: 0" \
    "I:App: shutdown: exit 0" "I:shutdown: sysdep"
  # Each change once: the run above and nothing more.
  changes=$(grep -c "I:Flow: " "$work/err")
  [ "$changes" -le 40 ] || fail "$changes flow changes logged"
  grep -q "W:BOOT\|the device boot did not start" "$work/err" && fail "the boot did not go through"
  [ -d "$work/debug/log" ] && [ -d "$work/debug/dump" ] || fail "no debug folders"

  grep -q "CGameScene: stage" "$work/err" && fail "the empty play stored a stage"
}

# The play: the music select's stub asks for music 101's first chart; the
# whole chart plays itself, every object critical, and its stage is stored
# before the result, which shows it until START (at 3000), sending no music
# save for the guest; the standard mode's next stage then goes back to the
# music select.
case_play() {
  case=play
  prepare play
  play_data
  scripted_game_config
  # Two frames of the play, 700 and 1000 frames after it attaches (it then
  # plays its track for some 1900 frames), and one of its result 300 frames
  # after the result has loaded; START then leaves it, and the run ends
  # while the next stage's play loads (the quit waits for its loader).
  printf '10 wait I:CGameScene: Game Attach 101 0\n1100 wait CResultScene::OnLoaded\n1500 button 3 down\n1501 button 3 up\n' \
    >"$work/keys.txt"
  run --frames 1600 --game-config "$work/game.xml" --input "$work/keys.txt" --play 101:0 --autoplay \
    --png-at 710:play-900.png --png-at 1010:play-1200.png --png-at 1400:result.png; rc=$?
  [ "$rc" -eq 0 ] || fail "play run exited $rc"
  in_order "Flow: 2: 8 returned 0 -> 17" "CMusicSelectScene::OnAttach 0" "hand-over mid101-0" \
    "-> 18" "I:CGameScene: Game Attach 101 0" "I:CGameScene: qel Load " "I:CGameScene: q7w Load " \
    "I:CGameScene: ixa Load " "I:CGameScene: CGameScene::DataLoad /data/music/0101_demo_a/0101_demo_a_1n.qel" \
    "I:CGameScene: stage 0: mid101 score 10000000 near 0 error 0" "I:CGameScene: partners of stage 0: 0" \
    "I:CGameScene: CGameScene::OnDetach" \
    "Flow: 2: 18 returned 0 -> 15" "I:CResultScene: CResultScene::OnLoaded mid101 score 10000000 grade 10" \
    "I:CResultScene: music save not sent for a guest" "Flow: 2: 15 returned 0 -> 17" \
    "I:App: shutdown: graphics objects alive: 0" "I:App: shutdown: exit 0"
  grep -q "W:CGameScene\|ERU:" "$work/err" && fail "the play warned"
  # The network system searches on the broadcast address by default and,
  # alone, drops nothing.
  grep -q "I:P2PNetwork: in-store search on 0.0.0.0:5865, 0 targets (the broadcast address)" "$work/err" ||
    fail "no network system"
  grep -q "W:P2P[A-Za-z]*: dropped:" "$work/err" && fail "the cabinet alone dropped packets"
  # Alone, the play takes no part in a matching: it waits for no cabinet.
  grep -q "CGameScene: matched" "$work/err" && fail "the play alone was matched"
  # The lanes picture puts the lanes target on the screen, its point
  # (1536, 376) at (540, 660): the lane beds in the middle, the judgement
  # line (1000 x 16 about the target's (1536, 1066)) across them.
  for picture in play-900 play-1200; do
    "$region_check" "$work/$picture.png" 400,1100,280,80=lit 200,1344,680,12=lit ||
      fail "$picture: the lanes or the judgement line are not on the screen"
  done
  "$result_check" "$work/result.png" "$result_manifest" || fail "the result's picture"
}

# The same play left mid-way (the run ends 15 seconds in at most): the
# scene goes away cleanly and stores no stage.
case_play_left() {
  case=play-left
  prepare play-left
  play_data
  scripted_game_config
  run --frames 900 --game-config "$work/game.xml" --play 101:0 --autoplay; rc=$?
  [ "$rc" -eq 0 ] || fail "left play run exited $rc"
  in_order "I:CGameScene: Game Attach 101 0" "I:CGameScene: CGameScene::OnDetach" \
    "I:App: shutdown: graphics objects alive: 0" "I:App: shutdown: exit 0"
  grep -q "CGameScene: stage" "$work/err" && fail "a play left mid-way stored a stage"
}

# The same play in a window on SDL's offscreen driver, the window closing
# mid-play, 300 frames after the play attaches (a window draws every frame
# whole, so the run counts them from the play on): the lanes are on the
# window's last picture, the scene goes away cleanly and stores no stage.
case_window_play() {
  case=window-play
  prepare window-play
  play_data
  scripted_game_config
  echo "10 wait I:CGameScene: Game Attach 101 0" >"$work/keys.txt"
  (cd "$work" && SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    exec "$launcher" --heap-size 64 --max-fps 20 --frames 310 --game-config "$work/game.xml" --play 101:0 --autoplay \
    --input "$work/keys.txt" --png-at 310:window-play.png >"$work/out" 2>"$work/err"); rc=$?
  [ "$rc" -eq 0 ] || fail "window play run exited $rc"
  in_order "I:CGameScene: Game Attach 101 0" "I:CGameScene: CGameScene::OnDetach" \
    "I:App: shutdown: graphics objects alive: 0" "I:App: shutdown: exit 0"
  grep -q "CGameScene: stage" "$work/err" && fail "a window play left mid-way stored a stage"
  "$region_check" "$work/window-play.png" 400,1100,280,80=lit 200,1344,680,12=lit ||
    fail "the window's play shows no lanes"
}

# The attract loop's own scenes, the game server silent: the warning with
# a logo and the licence page (whose crash report cannot be sent and so
# stays for the next start-up), the title with its logo and prompt, and a
# coin with START there reaching card entry.
case_attract() {
  case=attract
  prepare attract
  play_data
  attract_loop=real scripted_game_config
  mkdir -p "$work/debug/dump"
  printf 'a\nb\nc\n' >"$work/debug/dump/exception.txt"
  {
    echo "1700 coin"
    # The warning notes its end in the crash trace alone, which a wait reads
    # as it reads the log.
    echo "1880 wait CWarningScene::OnDetach"
    for at in 1900 2000 2100; do printf '%d button 3 down\n%d button 3 up\n' $at $((at + 1)); done
  } >"$work/keys.txt"
  run --frames 2300 --game-config "$work/game.xml" --input "$work/keys.txt" \
    --png-at 900:logo.png --png-at 1600:licence.png --png-at 1850:title.png; rc=$?
  [ "$rc" -eq 0 ] || fail "attract run exited $rc"
  in_order "Flow: 4: -1 returned 0 -> 42" "Flow: 4: 42 returned 0 -> 13" \
    "Flow: 4: 13 returned 0 -> 42" "Flow: 4: 42 returned 0 -> 12" "CTitleSceneQuarne::OnAttach 0" \
    "CTitleSceneQuarne: start: card entry follows" "Flow: 4: 12 returned 2147483647 -> 2147483647" \
    "Flow: 2: 4 returned 2147483647 -> 21" "I:App: shutdown: exit 0"
  in_order "Flow: 4: 13 returned 0 -> 42" "I:App: input: frame 1880 went on after" "CTitleSceneQuarne: start: card entry follows"
  [ "$(cat "$work/debug/dump/exception.txt" 2>/dev/null)" = "$(printf 'a\nb\nc\n')" ] ||
    fail "the crash report unsent was not kept"
  # The logos and the licence panel at the screen's centre (the series
  # logo by its picture); the title logo and the coin prompt where package
  # 26 puts them.
  "$region_check" --layout "$(dirname "$result_manifest")/warning.xml" "$work/logo.png" 60,720,960,480=lit \
    0,0,1080,600=dark 60,720,960,480=picture:tolven_logo || fail "the logo"
  "$region_check" "$work/licence.png" 60,520,960,880=lit || fail "the licence page"
  "$region_check" "$work/title.png" 40,520,1000,470=lit 240,1510,600,76=lit || fail "the title"
}

# A RANDOM MIX decided at once (--play of the generated music): the music
# select plans it with random tracks of the source set and then with the
# fallback MIX, ten tries each; the demo source set opens none of its
# parts and has none of the fallback's musics, so the MIX gives way to an
# ordinary random chart, which is handed over and played instead of the
# scene waiting for ever.
case_play_mix() {
  case=play-mix
  prepare play-mix
  play_data
  scripted_game_config
  run --frames 1800 --game-config "$work/game.xml" --play 1259:2 --autoplay; rc=$?
  [ "$rc" -eq 0 ] || fail "MIX play run exited $rc"
  in_order "Flow: 2: 8 returned 0 -> 17" "MusicSelect: AutoPara: music: 120(2)" \
    "MusicSelect: no MIX could be planned" "MusicSelect: the MIX gives way to mid" "MusicSelect: hand-over mid" \
    "MusicSelect: CMusicSelectScene::OnDetach" "-> 18" "I:CGameScene: Game Attach"
  [ "$(grep -c "MusicSelect: AutoPara: music: 120(2)" "$work/err")" -eq 10 ] || fail "the fallback MIX was not tried ten times"
  grep -q "hand-over mid1259" "$work/err" && fail "a MIX never built was handed over"
  grep -q "runtime error\|ERU:" "$work/err" && fail "the MIX run faulted"

  # The run's copy of the data opens the sources' parts to all: a MIX of
  # their tracks is planned, its save (no game server here) ends without
  # an id, it is built on the job pool into memory files and the play
  # loads its chart and wave from them; the run ends soon after the music
  # starts.
  case=play-mix-planned
  prepare play-mix-planned
  play_data
  sed -i 's|<limited __type="u32">[0-9]*</limited>|<limited __type="u32">3</limited>|' \
    "$work"/data/sound/automa/waves/wave_info_*.xml
  scripted_game_config
  printf "10 wait I:APP: the play's music starts\n" >"$work/keys.txt"
  run --frames 40 --game-config "$work/game.xml" --input "$work/keys.txt" --play 1259:0 --autoplay; rc=$?
  [ "$rc" -eq 0 ] || fail "planned MIX run exited $rc"
  in_order "Flow: 2: 8 returned 0 -> 17" "MusicSelect: AutoPara: music: 150" "MusicSelect: the MIX was not saved" \
    "APU: Generating WAVE" "APU: Generating Qel" "MusicSelect: hand-over mid1259-0 /mnt/vavodovevo_zizeruzu.qel" \
    "-> 18" "I:CGameScene: Game Attach 1259 0" "I:CGameScene: CGameScene::DataLoad /mnt/vavodovevo_zizeruzu.qel" \
    "I:APP: the play's music starts"
  grep -q "failed to mount\|LoadErr\|Load Failed\|cannot be played" "$work/err" && fail "the built MIX could not be played"
  grep -q "MIX gives way\|handed over" "$work/err" && fail "the planned MIX was not the one played, or had an id"
  grep -q "runtime error\|ERU:" "$work/err" && fail "the planned MIX run faulted"
}

# The presses of a chart's chips (length 0 on the BT and FX tracks) in
# time order, every third one left out: "FRAME button N down|up", FRAME
# the frames from the one the music starts in to the chip's.
chip_presses() {
  awk "$chart_timing"'
    section ~ /^#TRACK[2-7]$/ && $2 == 0 { chip[++chips] = $1; track[chips] = substr(section, 7) + 0 }
    END {
      for (i = 1; i <= chips; i++)
        print position_frame(chip[i]), track[i] == 2 ? 8 : track[i] == 7 ? 9 : track[i] + 1
    }' "$1" | sort -n -k1,1 -k2,2 |
    awk -v at="$2" 'NR % 3 { printf "%d button %d down\n%d button %d up\n", $1 + at, $2, $1 + at + 1, $2 }' |
    sort -s -n -k1,1
}

# The music select browsed and decided from the input script: START opens
# the first folder, the right knob walks to the light start's folder 103,
# whose START is refused (nothing opens, the player hears it), turns back
# to the third chart, START there opens the option panel, FX-R moves its
# cursor to the hi-speed, the left knob raises it, FX-L goes back to the
# difficulty and START there decides; that chart is played from presses
# of its chips that miss every third one, its stage holding the tallies
# the headless play tool gives for them, and its result shown. The
# browsing screen's picture, on its first frame and later, holds the
# information panel's plates, the track number, the block count, the
# grid's cells and the countdown in the regions the manifests give, and on
# its first frame the first music's generated jackets; the
# option panel's, its icons with their
# settings, the detail window the cursor entered and the guide; the track
# loading screen's while the play loads, gone once the play has come in.
case_select() {
  case=select
  prepare select
  play_data
  scripted_game_config
  # The boot and the music select's load take their time, and the play its
  # music's: the presses and pictures wait for browsing to begin, at least
  # 80 frames before the first press, then the chips' presses for the
  # play's music to start (a press of the frame after it counts from 0),
  # then the result screen, 400 frames before its picture.
  local chart=/data/music/0103_demo_c/0103_demo_c_1n.qel sound=/data/music/0103_demo_c/0103_demo_c.t8v
  chip_presses "$work/data${chart#/data}" 0 >"$work/chips.txt"
  [ -s "$work/chips.txt" ] || fail "no chips in $chart"
  # The music wait follows the loading picture at once: a wait whose line
  # came before its frame goes on at once, counting the presses from the
  # wait and not from the music, and a busy machine loads the play in fewer
  # of its frames.
  local music=887 result
  result=$((music + $(tail -n 1 "$work/chips.txt" | cut -d' ' -f1) + 30))
  {
    printf '0 knob 0 512\n0 knob 1 512\n400 wait MusicSelect: browsing\n480 button 3 down\n481 button 3 up\n'
    for i in $(seq 1 23); do printf '%d knob 1 %d\n' $((530 + i * 4)) $((512 + i * 20)); done
    printf '650 button 3 down\n651 button 3 up\n'
    for i in $(seq 1 21); do printf '%d knob 1 %d\n' $((700 + i * 4)) $((972 - i * 20)); done
    printf '820 button 3 down\n821 button 3 up\n840 button 9 down\n841 button 9 up\n850 knob 0 532\n'
    printf '866 button 8 down\n867 button 8 up\n880 button 3 down\n881 button 3 up\n'
    # The pictures of the play's load count from its start.
    printf '882 wait CGameScene: Game Attach 103\n'
    printf "%d wait I:APP: the play's music starts\n" "$music"
    awk -v at=$((music - 1)) '{ $1 += at; print }' "$work/chips.txt"
    printf '%d wait CResultScene::OnLoaded\n%d button 3 down\n%d button 3 up\n' "$result" $((result + 500)) \
      $((result + 501))
  } >"$work/keys.txt"
  run --frames $((result + 700)) --game-config "$work/game.xml" --input "$work/keys.txt" \
    --png-at 401:first.png --png-at 690:select.png --png-at 862:options.png --png-at 886:loading.png \
    --png-at $((music + 120)):play.png --png-at $((result + 400)):result.png; rc=$?
  [ "$rc" -eq 0 ] || fail "select run exited $rc"
  in_order "Flow: 2: 8 returned 0 -> 17" "MusicSelect: CMusicSelectScene::OnAttach 0" "MusicSelect: browsing" \
    "I:App: input: frame 400 went on after" \
    "MusicSelect: folder 0 opened" "MusicSelect: cursor on mid102-0" "MusicSelect: cursor on folder 103" \
    "MusicSelect: folder 103 cannot be opened" "MusicSelect: cursor on mid12-0" "MusicSelect: cursor on mid104-0" \
    "MusicSelect: cursor on mid103-0" "MusicSelect: option panel on mid103-0" \
    "MusicSelect: option cursor on item 1" "MusicSelect: option item 1 changed" \
    "MusicSelect: option cursor on item 0" "MusicSelect: hand-over mid103-0 /data/music/0103_demo_c/0103_demo_c_1n.qel" \
    "MusicSelect: CMusicSelectScene::OnDetach" "-> 18" "I:CGameScene: Game Attach 103 0" \
    "I:CGameScene: stage 0: mid103" "Flow: 2: 18 returned 0 -> 15" "I:CResultScene: CResultScene::OnLoaded mid103" \
    "I:App: input: frame $result went on after" "Flow: 2: 15 returned 0 ->" "I:App: shutdown: graphics objects alive: 0" "I:App: shutdown: exit 0"
  grep -q "folder 103 opened" "$work/err" && fail "the light start's folder opened"
  grep -q "runtime error\|ERU:" "$work/err" && fail "the select run faulted"
  for picture in first select; do
    "$region_check" "$work/$picture.png" 15,209,180,120=lit 840,349,200,60=lit 820,1700,220,40=lit \
      40,560,300,280=lit 370,560,300,280=lit 860,40,220,120=lit ||
      fail "the browsing screen's parts are not in their regions ($picture)"
  done
  # The information panel shows the chart's jacket at its difficulty, the
  # mini jackets one a difficulty 58 pixels apart: the jacket files the
  # data tool wrote (their colours), not the placeholder.
  local jackets=$work/data/music/0101_demo_a minis=() k
  for k in 1 2 3 4 5; do minis+=("$((22 + (k - 1) * 58)),493,40,40=file:$jackets/jk_0101_$k.png"); done
  "$region_check" "$work/first.png" 884,424,112,112=file:$jackets/jk_0101_1.png "${minis[@]}" ||
    fail "the information panel does not show the first music's jackets"
  # Handed over, the play loads behind the track loading screen: its
  # backdrop, the jacket's frame on all four sides and the chart's jacket
  # file. Once the play has come in, none of it shows: dark where
  # the backdrop was, beside the lanes and below the lamps (the play's own
  # backdrop shows above the lanes, where the jacket's frame was).
  local stage_manifest frame=image:stage_loading/stage_jacket_frame
  stage_manifest="$(dirname "$result_manifest")/stage-loading.xml"
  "$region_check" --layout "$stage_manifest" "$work/loading.png" 40,200,300,300=lit 40,1400,300,300=lit \
    383,563,314,4=$frame 383,873,314,4=$frame 383,563,4,314=$frame 693,563,4,314=$frame \
    390,570,300,300=file:"$work/data/music/0103_demo_c/jk_0103_1.png" ||
    fail "the track loading screen's parts are not in their regions"
  "$region_check" "$work/play.png" 110,1000,100,150=dark 250,1790,500,80=dark ||
    fail "the track loading screen is still up in the play"
  # The option panel of a decision: the icons of its seven items (the
  # volume's is never listed), the hi-speed window on its board and the
  # guide below it, above the menu frame's bottom bar (y 1700 on). The
  # unlisted slots 8 and 9 and a guest's energy gauge show nothing: dark
  # above the bar, and on the bar only the bar, as beside them at the same
  # rows (the bar's colour runs down it).
  "$region_check" "$work/options.png" 30,1000,90,84=lit 30,1092,90,84=lit 30,1184,90,84=lit 30,1276,90,84=lit \
    30,1368,90,84=lit 30,1460,90,84=lit 30,1552,90,84=lit 30,1644,90,56=dark 30,1700,90,120=like:125,1700,30,120 \
    660,1300,300,200=lit 170,1662,840,34=lit 160,1740,300,30=like:125,1740,30,30 ||
    fail "the option panel's parts are not in their regions"
  # Past the column's loop every icon still shows its setting: the first
  # chart kind, the speed the knob left (also in the hi-speed window), the
  # effective gauge, neither random nor mirror, a guest's lane colours,
  # the standard timing display and no adjustment.
  "$region_check" --layout "$(dirname "$result_manifest")/music-select.xml" "$work/options.png" \
    36,1006,40,24=picture:5_op_icon_01_tx1 50,1132,24,32=glyphs:ms_diff_num_s#:30 \
    36,1224,36,24=picture:5_op_icon_10_rate1 36,1316,36,24=picture:5_op_icon_12_none \
    76,1316,36,24=picture:5_op_icon_12_none 36,1408,36,24=picture:5_op_icon_13_color1 \
    76,1408,36,24=picture:5_op_icon_13_color2 36,1500,36,24=picture:5_op_icon_14_posi3 \
    32,1582,16,24=picture:5_op_icon_03_plusminus 220,1060,32,44=glyphs:5_op_main_num_#:30 ||
    fail "the option icons do not show their settings"
  # The headless play tool, given the same presses from the frame its music
  # starts in, tallies what the stage holds.
  "$playtest" --data "$work/data" --chart $chart --sound $sound --frames 600 >/dev/null 2>"$work/playtest-start"
  local start
  start=$(sed -n 's/^kzm-playtest: the music started in frame \([0-9]*\)$/\1/p' "$work/playtest-start")
  [ -n "$start" ] || fail "the headless play's music did not start"
  awk -v at="$start" '{ $1 += at; print }' "$work/chips.txt" >"$work/playtest-keys.txt"
  "$playtest" --data "$work/data" --chart $chart --sound $sound --input "$work/playtest-keys.txt" \
    >"$work/tallies" 2>/dev/null || fail "the headless play of the presses failed"
  local tallied
  tallied=$(awk '/ critical / { near += $5; error += $7 } /^max chain/ { chain = $3 } /^score/ { score = $2 }
    END { printf "score %d near %d error %d max chain %d", score, near, error, chain }' "$work/tallies")
  grep -q "I:CGameScene: stage 0: mid103 $tallied clear mark" "$work/err" ||
    fail "the stage is not the headless play's ($tallied): $(grep "CGameScene: stage 0" "$work/err")"
  grep -q "^bt critical [1-9][0-9]* near [0-9]* error [1-9]" "$work/tallies" ||
    fail "the presses did not both hit and miss: $(head -n 1 "$work/tallies")"
  # The result's figures are the scripted play's; its frame and pages show.
  "$region_check" "$work/result.png" 0,0,1080,110=lit 40,200,1000,900=lit || fail "the result is not shown"
  # Its digits read the tallies: the score in its two halves on the simple
  # page, the max chain and the three judgement counts on the detail page
  # (each cell 48 and 30 pixels after the one before).
  local score near error chain critical
  read -r _ score _ near _ error _ _ chain <<<"$tallied"
  critical=$(awk '/ critical / { critical += $3 } END { print critical + 0 }' "$work/tallies")
  score=$(printf %08d "$score")
  "$region_check" --layout "$result_manifest" "$work/result.png" 200,240,48,32=glyphs:score_n_#:"${score:0:4}" \
    392,240,48,32=glyphs:score_ns_#:"${score:4:4}" 650,1540,30,32=glyphs:num_s_#:"$(printf %04d "$chain")" \
    650,1580,30,32=glyphs:num_s_#:"$(printf %04d "$critical")" 650,1620,30,32=glyphs:num_s_#:"$(printf %04d "$near")" \
    650,1660,30,32=glyphs:num_s_#:"$(printf %04d "$error")" || fail "the result's figures are not the tallies ($tallied)"
}

# The attract rotation with its scenes standing in and no common answer
# (the server is silent): without an information page the third title
# hands over to the warning, whose second start holds the run.
attract_rotation_stubs() {
  echo "<stub_scenes>"
  stub_row 1 1 0 ""
  stub_row 11 1 0 ""
  stub_row 13 1 0 ""
  stub_row 13 100000 0 ""
  local id
  for id in 12 19 20; do stub_row "$id" 1 0 ""; done
  echo "</stub_scenes>"
}

case_short() {
  case=rotation-without-page
  prepare rotation
  stub_script=attract_rotation_stubs scripted_game_config
  run --frames 200 --game-config "$work/game.xml"; rc=$?
  [ "$rc" -eq 0 ] || fail "rotation run exited $rc"
  in_order "Flow: 4: -1 returned 0 -> 42" "Flow: 4: 42 returned 0 -> 13" "Flow: 4: 13 returned 0 -> 42" \
    "Flow: 4: 42 returned 0 -> 12" "Flow: 4: 12 returned 0 -> 20" "Flow: 4: 20 returned 0 -> 42" \
    "Flow: 4: 42 returned 0 -> 12" "Flow: 4: 12 returned 0 -> 19" "Flow: 4: 19 returned 0 -> 42" \
    "Flow: 4: 42 returned 0 -> 12" "Flow: 4: 12 returned 0 -> 13"
  grep -q -- "-> 37" "$work/err" && fail "the information board showed without a page"

  case=first-boot
  prepare first-boot none
  run --frames 120; rc=$?
  [ "$rc" -eq 0 ] || fail "first boot exited $rc"
  [ -f "$work/raw/J.dest" ] || fail "first boot made no marker"
  grep -q "main loop" "$work/err" && fail "first boot ran the main loop"

  case=version-0.0
  prepare version
  sed -e 's|<major __type="s32">1</major>|<major __type="s32">0</major>|' "$game_config" >"$work/game.xml"
  run --frames 120 --game-config "$work/game.xml"; rc=$?
  [ "$rc" -eq 1 ] || fail "version 0.0 exited $rc"
  grep -q "partner interface version 0.0" "$work/err" || fail "version 0.0 not logged"

  case=no-configuration
  prepare no-config
  run --frames 120 --game-config "$work/missing.xml"; rc=$?
  [ "$rc" -eq 1 ] || fail "no configuration exited $rc"
  grep -q "cannot read the game configuration" "$work/err" || fail "missing configuration not named"

  # Without the working folder's file the launcher boots with the one it
  # ships: a copy of the launcher ships the tests' copy here, whose servers
  # listen on ports the system picks.
  case=no-service-config
  prepare no-service-config
  rm "$work/prop/ov3-config-JA.xml"
  mkdir "$work/bin"
  cp "$launcher" "$work/bin/" && cp "$ov3_config" "$work/bin/ov3-config.xml" || fail "no launcher copy"
  ln -s "$(dirname "$launcher")/modules" "$(dirname "$launcher")/game.xml" "$work/bin/"
  (cd "$work" && exec "$work/bin/$(basename "$launcher")" --heap-size 64 --headless --frames 120 \
    >"$work/out" 2>"$work/err"); rc=$?
  [ "$rc" -eq 1 ] || fail "no online-service configuration exited $rc"
  grep -q "no online-service configuration /prop/ov3-config-JA.xml" "$work/err" || fail "missing file not named"
  grep -qx "online-service configuration: $work/bin/ov3-config.xml" "$work/out" || fail "not the shipped file"

  # A minimal boot has no online-service client, so no model identifier.
  case=no-model
  prepare no-model
  run --frames 120 --mini; rc=$?
  [ "$rc" -eq 1 ] || fail "no model exited $rc"
  grep -q 'no model identifier' "$work/err" || fail "missing model not named"

  for signal in TERM INT; do
    case=sig$signal
    prepare "sig$signal"
    # The log goes to err through tee, which goes on writing it after the
    # reader of its copy has seen the line the signal waits for.
    mkfifo "$work/err.pipe" "$work/log.pipe"
    (cd "$work" && exec "$launcher" --heap-size 64 --headless >"$work/out" 2>"$work/err.pipe") &
    pid=$!
    tee -p "$work/err" <"$work/err.pipe" >"$work/log.pipe" &
    tee_pid=$!
    grep -q -m1 -F "DEVICE BOOT: PWIO BEGIN" <"$work/log.pipe"
    kill "-$signal" "$pid"
    wait "$pid"; rc=$?
    wait "$tee_pid"
    [ "$rc" -eq 0 ] || fail "SIG$signal: exit $rc"
    in_order "quitting" "I:App: shutdown: graphics objects alive: 0" "I:App: shutdown: exit 0"
  done

  case=window
  prepare window
  # The window's GL driver leaves a leak of its own behind (see the window
  # test); everything else is still checked.
  (cd "$work" && SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    exec "$launcher" --heap-size 64 --frames 120 --png-at 120:window.png >"$work/out" 2>"$work/err"); rc=$?
  [ "$rc" -eq 0 ] || fail "window run exited $rc"
  is_frame_png "$work/window.png" || fail "window.png is not a 1080 x 1920 PNG"
  in_order "DEVICE BOOT: PWIO BEGIN" "I:App: main loop ended after 120 frames" \
    "I:App: shutdown: graphics objects alive: 0" "I:App: shutdown: exit 0"

  case=headless-png
  prepare headless-png
  # (A picture that cannot be written fails the run: the launcher's
  # state-folder test.)
  run --frames 30 --png-at 1:first.png --png-at=30:last.png; rc=$?
  [ "$rc" -eq 0 ] || fail "the run with pictures exited $rc"
  is_frame_png "$work/first.png" || fail "first.png is not a 1080 x 1920 PNG"
  is_frame_png "$work/last.png" || fail "last.png is not a 1080 x 1920 PNG"
  in_order "I:App: frame 1: picture written to first.png" "I:App: frame 30: picture written to last.png"

  # A wait holds the input, the pictures and the run's end until a log line
  # holds its text: the boot's begin of the I/O board, which comes on wall
  # time.
  case=input-wait
  prepare input-wait
  printf '2 wait DEVICE BOOT: PWIO BEGIN\n' >"$work/keys.txt"
  run --frames 30 --input "$work/keys.txt" --png-at 3:after.png; rc=$?
  [ "$rc" -eq 0 ] || fail "the run with a wait exited $rc"
  in_order "DEVICE BOOT: PWIO BEGIN" "I:App: input: frame 2 went on after"
  held=$(sed -n 's/.*I:App: input: frame 2 went on after \([0-9]*\) held frames$/\1/p' "$work/err")
  [ -n "$held" ] || fail "no held frames logged"
  in_order "I:App: frame 3: picture written to after.png" "I:App: main loop ended after $((30 + held)) frames"

  case=no-display
  prepare no-display
  (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$launcher" --heap-size 64 \
    --frames 120 >"$work/out" 2>"$work/err"); rc=$?
  [ "$rc" -eq 1 ] || fail "a run without a display exited $rc"
  grep -q -- "--headless" "$work/err" || fail "no display: --headless not named"

  case=bad-input
  prepare bad-input
  printf '5 T sideways\n' >"$work/keys.txt"
  run --frames 60 --input "$work/keys.txt"; rc=$?
  [ "$rc" -eq 1 ] || fail "a bad input file exited $rc"
  grep -q "line 1: neither down nor up" "$work/err" || fail "bad input line not named"
}

[ $# -gt 0 ] || { echo "FAIL: no case named"; exit 1; }
for name in "$@"; do
  case $name in
    flow | play | play-left | window-play | attract | select | short | play-mix) "case_${name//-/_}" ;;
    *) echo "FAIL: no case '$name'"; exit 1 ;;
  esac
done
exit 0
