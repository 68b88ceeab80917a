#!/usr/bin/env bash
# The request machine in the game as the launcher runs it headless, over
# the peers of a windowed run (scripts/run-peers): the board simulator hands
# out the loopback game server's endpoint, token and time, and the run's
# --start-request qn5_common reaches the server signed, with the six
# identity nodes of the cabinet, and ends in state 0. With the server
# answering HTTP 500 the request ends failed (0xffff) and the game still
# ends cleanly.
#   common-request-run-test.sh SOURCE_DIR BUILD_DIR
set -u
# As the other launcher runs (game-run-helpers.sh): the leak checker's
# tracer can crash on the loaded module's thread-local entries at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
source_dir=$(realpath "$1") build=$(realpath "$2")
state=$(mktemp -d)
fail() { echo "FAIL: $*"; exit 1; }
game=
trap '[ -n "$game" ] && kill -TERM "$game" 2>/dev/null && wait "$game"; rm -rf "$state"' EXIT
cd "$source_dir" || fail "no source folder"
source scripts/run-peers
start_peers || fail "the peers did not start"
peers=$state/peers
work=$state/work
mkdir -p "$work/data" "$work/prop" "$work/g_drive" "$work/raw" "$work/nvram/a" "$work/nvram/b"
cp "$build/host/launcher/ov3-config-tests.xml" "$work/prop/ov3-config-JA.xml"
touch "$work/raw/J.dest"
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}

# One headless run of the game until it logs how the start request ended;
# that line is echoed, and the run is ended with SIGTERM.
run_game() {
  local label=$1 line=
  # The log exists before its reader starts, so the reader never misses it.
  : >"$state/$label.err"
  (cd "$work" && exec "$build/host/launcher/kzm-launcher" --heap-size 64 --headless --frames 1000000 \
    --game-config "$peers/game.xml" --start-request qn5_common >"$state/$label.out" 2>"$state/$label.err") &
  game=$!
  coproc WATCH { exec tail -n +1 -f "$state/$label.err"; }
  local deadline=$((SECONDS + 200))
  while ((SECONDS < deadline)) && read -r -t 200 line <&"${WATCH[0]}"; do
    [[ $line == *"start-request qn5_common: "* ]] && break
    line=
  done
  kill "${WATCH_PID-}" 2>/dev/null
  kill -TERM "$game"
  wait "$game" || { local rc=$?; game=; tail -n 30 "$state/$label.err"; fail "the $label run ended with $rc"; }
  game=
  [ -n "$line" ] || { grep -E "WebRequest|start-request" "$state/$label.err" | tail -20; fail "the $label run logged no end of its request"; }
  echo "${line#*start-request qn5_common: }"
}

# The server's log lines of the common request.
common_requests() { jq -c 'select(.envelope.method == "qn5_common")' "$peers/gameserver-requests.log"; }

ended=$(run_game answered)
[ "$ended" = "state 0x0" ] || fail "the answered request ended in $ended"
request=$(common_requests | tail -n 1)
[ -n "$request" ] || fail "no common request reached the server"
[ "$(jq -c '[.authorization, .signature, .tls]' <<<"$request")" = '[true,true,"ok"]' ] ||
  fail "the request was not the run's: $request"
for node in locid cstcode cpycode hadid licid actid; do
  [ "$(jq --arg node "$node" '.envelope.bizContent | has($node)' <<<"$request")" = true ] ||
    fail "the common request has no $node: $request"
done

# The server answers HTTP 500 from now on.
printf '<answers><answer method="qn5_common" http_status="500" body="down" times="0"/></answers>\n' \
  >"$state/down.xml"
printf 'answers %s\n' "$state/down.xml" >&"${peer_fds[0]}"
read -r -t 10 -u "${peer_fds[1]}" reply
[ "${reply-}" = "answers ok" ] || fail "the server did not take the table: ${reply-}"
sent=$(common_requests | wc -l)
ended=$(run_game refused)
[ "$ended" = "state 0xffff" ] || fail "the refused request ended in $ended"
[ "$(common_requests | wc -l)" -gt "$sent" ] || fail "the refused request never reached the server"
echo "PASS"
