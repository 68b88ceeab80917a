# What the tests that run the launcher with the game module share: a root
# folder removed at the end, working folders as scripts/run prepares them,
# the run, and the log and picture tests. Sourced after launcher,
# ov3_config and game_config are set.
root=$(mktemp -d)
# Mesa's software rasteriser draws on the calling thread: its worker threads
# would only spin beside the launcher's own, on a machine the other tests share.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
# The launcher loads the module at run time, and this compiler's leak
# checker reads the thread-local entries such a module's threads have not
# yet filled, which now and then crashes its tracer at exit ("Tracer caught
# signal 11"). The runs that link the module in (the in-process booted
# tests) look for leaks; these runs count the graphics objects left.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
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
# A headless run's sound and movies follow its frames, but the boot's waits
# and the loads run on the clock: at 20 frames a second at most, they take
# no more frames on a fast machine than the scripts' frame numbers allow.
# Only the frames a run pictures are drawn, the others doing all their
# work; a read of drawing that was left out (a wrong picture) fails.
run() {
  (cd "$work" && exec "$launcher" --heap-size 64 --headless --max-fps 20 --draw pictured "$@" >"$work/out" 2>"$work/err")
  local rc=$?
  grep -q "Drawing left out" "$work/err" && fail "${case:-$work}: $(grep -m1 "Drawing left out" "$work/err")"
  return $rc
}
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

# A PNG file of the game's back buffer: the signature and 1080 x 1920.
is_frame_png() {
  [ "$(od -An -tx1 -N8 "$1" 2>/dev/null | tr -d ' ')" = 89504e470d0a1a0a ] &&
    [ "$(od -An -tx1 -j16 -N8 "$1" | tr -d ' ')" = 0000043800000780 ]
}

# The game's font files linked into the working folder's data, by the
# text library's list, for runs whose pictures show printed text.
link_fonts() {
  mkdir -p "$work/data/graphics/font"
  local name source
  while read -r name source; do
    [[ -z "$name" || "$name" == \#* ]] || ln -s "$source" "$work/data/graphics/font/$name"
  done <"$1"
}

# A stub scene's script row: id, frames, result, and what the scene leaves
# behind.
stub_row() {
  printf '<row><id __type="s32">%s</id><frames __type="s32">%s</frames><result __type="s32">%s</result>%s</row>' "$@"
}

# The stub scenes' script of the runs through the flows (the card entry's
# guest way: join, news, mode select with its play mode, my room, end). The
# warning scene's rows stand the attract loop in, its second start waiting
# for TEST, unless the run is about the attract loop's own scenes
# (attract_loop=real).
stub_scenes() {
  echo "<stub_scenes>"
  stub_row 1 1 0 ""
  stub_row 11 1 0 ""
  if [ "${attract_loop:-stub}" = stub ]; then
    stub_row 13 1 2147483647 ""
    stub_row 13 100000 0 ""
  fi
  stub_row 22 1 0 ""
  stub_row 27 1 0 ""
  stub_row 28 1 0 '<play_mode __type="s32">0</play_mode>'
  stub_row 41 1 0 ""
  stub_row 30 1 0 ""
  stub_row 8 1 0 ""
  stub_row 33 1 0 ""
  stub_row 9 1 0 ""
  echo "</stub_scenes>"
}

# An awk program's first rules over a chart file: its sections, beats and
# first tempo, and position_frame(POSITION), the frames (60 a second) from
# the one its music starts in to a position "bar,beat,tick". The demo
# charts' beats are quarter notes of 48 ticks, at one tempo.
# shellcheck disable=SC2016
chart_timing='
  $0 == "#END" { section = ""; next }
  /^#/ { section = $0; next }
  section == "#BEAT INFO" { split($1, p, ","); beat_at[++beats] = p[1] + 0; beat_count[beats] = $2 + 0 }
  section == "#BPM INFO" && !bpm { bpm = $2 + 0 }
  function quarter(position,   p, m, i, n, q) {
    split(position, p, ",")
    q = 0
    for (m = 1; m < p[1] + 0; m++) {
      n = 4
      for (i = 1; i <= beats; i++) if (beat_at[i] <= m) n = beat_count[i]
      q += n
    }
    return q + p[2] - 1 + p[3] / 48
  }
  function position_frame(position) { return int(quarter(position) * 60 / bpm * 60 + 0.5) }
'
# The frames from a chart's music start to its end position.
chart_end_frame() {
  awk "$chart_timing"'section == "#END POSITION" { end = $1 } END { print position_frame(end) }' "$1"
}
