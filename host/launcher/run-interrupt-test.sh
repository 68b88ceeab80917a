#!/usr/bin/env bash
# A windowed run interrupted with Ctrl-C: the game and its peers (the game
# server and the board simulator, started by scripts/run-peers) in one
# process group, as scripts/run leaves them in a terminal, get SIGINT
# together once the game talks to the server; afterwards no process of the
# group is left, and neither is the server's key folder, which was in the
# run's state folder, not in /tmp.
#   run-interrupt-test.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$(realpath "$1") build=$(realpath "$2")
state=$(mktemp -d)
fail() { echo "FAIL: $*"; cat "$state"/peers/*.err 2>/dev/null; exit 1; }
group=
trap '[ -n "$group" ] && kill -KILL -- "-$group" 2>/dev/null; rm -rf "$state"' EXIT
export build state source_dir
work=$state/work
mkdir -p "$work/data" "$work/prop" "$work/g_drive" "$work/raw" "$work/nvram/a" "$work/nvram/b"
cp "$build/host/launcher/ov3-config-tests.xml" "$work/prop/ov3-config-JA.xml"
touch "$work/raw/J.dest"
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
# The tail of scripts/run in a session of its own: the peers, then the
# launcher in the shell's place. It hands the peers' ids over a pipe.
mkfifo "$state/ready"
exec {ready}<>"$state/ready"
setsid bash -c '
  cd "$source_dir" || exit 1
  source scripts/run-peers
  start_peers || exit 1
  echo "${peer_pids[*]}" >"$state/ready"
  cd "$state/work" && exec "$build/host/launcher/kzm-launcher" --heap-size 64 --headless --frames 1000000 \
    --game-config "$state/peers/game.xml" --start-request qn5_common' >"$state/game.out" 2>"$state/game.err" &
game=$!
group=$(ps -o pgid= -p "$game" | tr -d ' ')
[ "$group" = "$game" ] || fail "the run is not a process group of its own"
read -r -t 30 -a peers -u "$ready" || fail "the peers did not start"
[ "${#peers[@]}" = 2 ] || fail "the peers' ids: ${peers[*]}"
# The game is up once its first request reaches the server.
coproc LOG { exec tail -n +1 -f "$state/peers/gameserver-requests.log"; }
request=
read -r -t 100 request <&"${LOG[0]}"
kill "$LOG_PID"
[ -n "$request" ] || { tail -n 20 "$state/game.err"; fail "no request reached the server"; }
folder=$(sed -n 's/^folder //p' "$state/peers/gameserver.out")
[ "$(dirname "$folder")" = "$state/peers" ] || fail "the key folder $folder is not in the state folder"
[ -e "$folder/server-key.pem" ] || fail "no key in $folder"

# Ctrl-C: SIGINT to the whole group.
kill -INT -- "-$group"
wait "$game"
for pid in "${peers[@]}"; do
  timeout 20 tail --pid="$pid" -f /dev/null || fail "peer $pid outlived the interrupt"
done
left=$(pgrep -g "$group")
[ -z "$left" ] || fail "left running: $(ps -o pid=,args= -p $left)"
group=
[ ! -e "$folder" ] || fail "the server's key folder $folder stayed"
echo "PASS"
