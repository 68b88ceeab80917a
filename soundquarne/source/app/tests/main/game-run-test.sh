#!/usr/bin/env bash
# Runs the launcher with the game module, headless, in folders of its own:
# a full run, the first boot, version 0.0, no configuration, no
# online-service configuration, no model, the stop
# signals mid-run, a TEST press from an input file (in both of its
# forms), a window on SDL's
# offscreen driver, no display and a bad input file.
#   game-run-test.sh LAUNCHER OV3_CONFIG GAME_CONFIG
set -u
launcher=$1 ov3_config=$2 game_config=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/err" ] && tail -40 "$work/err"; exit 1; }

# A working folder as scripts/run prepares it, with the marker unless asked.
prepare() {
  work=$root/$1
  mkdir -p "$work/data" "$work/prop" "$work/g_drive" "$work/raw" "$work/nvram/a" "$work/nvram/b"
  cp "$ov3_config" "$work/prop/ov3-config-JA.xml"
  [ "${2:-marker}" = marker ] && touch "$work/raw/J.dest"
  return 0
}
run() { (cd "$work" && exec "$launcher" --heap-size 64 --headless "$@" >"$work/out" 2>"$work/err"); }
# The lines of the log, in this order, each once at least.
in_order() {
  local at=0 line
  for line in "$@"; do
    local found
    found=$(tail -n +"$((at + 1))" "$work/err" | grep -n -F -m1 -- "$line" | cut -d: -f1)
    [ -n "$found" ] || fail "$case: no '$line' after line $at"
    at=$((at + found))
  done
}

case=full
prepare full
run --frames 120; rc=$?
[ "$rc" -eq 0 ] || fail "full run exited $rc"
in_order "I:App: starting initialization..." "I:App: mirt_soft_version = 1.0" "I:App: ready." \
  "BOOT: step 0: change 2" "FLOW: step 0: call 3" "TESTSCENE: step 0: wait 10" \
  "TESTSCENE: step 1: fade 0 over 20" "TESTSCENE: step 2: call 1" "LOADER: job ran" \
  "TESTSCENE: step 2: returned 8" "TESTSCENE: step 3: wait 10" "TESTSCENE: step 4: call 4" \
  "COMPONENTS: step 0: shutter close 0" "COMPONENTS: step 0: shutter closed" "COMPONENTS: step 1: shutter open" \
  "COMPONENTS: step 1: shutter opened" "COMPONENTS: step 2: component" "COMPONENTS: step 2: component setup 3" \
  "COMPONENTS: step 2: component settled" "COMPONENTS: step 3: return 0" "TESTSCENE: step 4: returned 0" \
  "TESTSCENE: step 5: done" \
  "I:App: main loop ended after 120 frames" "I:App: shutdown: graphics objects alive: 0" \
  "I:App: shutdown: exit 0" "I:shutdown: sysdep"
[ -d "$work/debug/log" ] && [ -d "$work/debug/dump" ] || fail "no debug folders"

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

case=no-service-config
prepare no-service-config
rm "$work/prop/ov3-config-JA.xml"
run --frames 120; rc=$?
[ "$rc" -eq 1 ] || fail "no online-service configuration exited $rc"
grep -q "no online-service configuration /prop/ov3-config-JA.xml" "$work/err" || fail "missing file not named"

# A minimal boot has no online-service client, so no model identifier.
case=no-model
prepare no-model
run --frames 120 --mini; rc=$?
[ "$rc" -eq 1 ] || fail "no model exited $rc"
grep -q 'no model identifier' "$work/err" || fail "missing model not named"

for signal in TERM INT; do
  case=sig$signal
  prepare "sig$signal"
  (cd "$work" && exec "$launcher" --heap-size 64 --headless >"$work/out" 2>"$work/err") &
  pid=$!
  for _ in $(seq 1 600); do
    grep -q "TESTSCENE: step 0" "$work/err" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "-$signal" "$pid"
  wait "$pid"; rc=$?
  [ "$rc" -eq 0 ] || fail "SIG$signal: exit $rc"
  in_order "quitting" "I:App: shutdown: graphics objects alive: 0" "I:App: shutdown: exit 0"
done

case=test-press
prepare test-press
printf '# TEST during the test scene'"'"'s fade\n20 T down\n21 T up\n' >"$work/keys.txt"
run --frames 60 --input "$work/keys.txt"; rc=$?
[ "$rc" -eq 0 ] || fail "TEST press run exited $rc"
in_order "TESTSCENE: step 1: fade 0 over 20" "FLOW: step 0: returned 0" "FLOW: step 2: done"
grep -q "TESTSCENE: step 2" "$work/err" && fail "the test scene went on after TEST"

# The same press in the I/O layer's own script form.
case=test-press-board
prepare test-press-board
printf '20 button 0 down\n21 button 0 up\n' >"$work/keys.txt"
run --frames 60 --input "$work/keys.txt"; rc=$?
[ "$rc" -eq 0 ] || fail "TEST press (board form) run exited $rc"
in_order "TESTSCENE: step 1: fade 0 over 20" "FLOW: step 0: returned 0" "FLOW: step 2: done"
grep -q "TESTSCENE: step 2" "$work/err" && fail "the test scene went on after TEST (board form)"

case=window
prepare window
# The window's GL driver leaves a leak of its own behind (see the window
# test); everything else is still checked.
(cd "$work" && SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 \
  exec "$launcher" --heap-size 64 --frames 120 >"$work/out" 2>"$work/err"); rc=$?
[ "$rc" -eq 0 ] || fail "window run exited $rc"
in_order "TESTSCENE: step 0: wait 10" "I:App: main loop ended after 120 frames" \
  "I:App: shutdown: graphics objects alive: 0" "I:App: shutdown: exit 0"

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
exit 0
