#!/usr/bin/env bash
# The peers of a windowed run (scripts/run-peers) over a build: the game
# server and the board simulator start, the run's game configuration trusts
# the server that runs and names the board's input, the board hands out that
# server's address, the game's requests reach the server, and both peers end
# with the game, which alone holds their pipes, the server's certificates
# with them. A demo player the environment names wrongly is refused.
#   run-peers-test.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$(realpath "$1") build=$(realpath "$2")
state=$(mktemp -d)
fail() { echo "FAIL: $*"; cat "$state"/peers/*.err 2>/dev/null; exit 1; }
game=
# A game still running is ended, so that nothing of the test stays.
trap '[ -n "$game" ] && kill -TERM "$game" 2>/dev/null && wait "$game"; rm -rf "$state"' EXIT
cd "$source_dir" || fail "no source folder"
source scripts/run-peers
# A demo player given in the environment is checked before it is used in
# arithmetic, where bash would run a command in it.
for player in 'a[$(touch "$state/ran")]' 4294967296 -1; do
  KZM_DEMO_PLAYER_ID=$player start_peers 2>/dev/null && fail "the demo player id $player was taken"
done
KZM_DEMO_PLAYER_NAME=$(printf '%049d' 0) start_peers 2>/dev/null && fail "a demo player name of 49 characters was taken"
[ ! -e "$state/ran" ] || fail "a command in the demo player id ran"
start_peers || fail "the peers did not start"
peers=$state/peers

port=$(sed -n 's/^port //p' "$peers/gameserver.out")
folder=$(sed -n 's/^folder //p' "$peers/gameserver.out")
sha1=$(sed -n 's/^sha1 //p' "$peers/gameserver.out")
md5=$(sed -n 's/^md5 //p' "$peers/gameserver.out")
# The run's configuration read as the game reads it.
value() { "$build/tools/kzm-propconv/kzm-propconv" --append --path "/config/$1" "$peers/game.xml" 2>&1; }
[ "$(value partner/ca_file)" = "$folder/ca.pem" ] || fail "the server's authority: $(value partner/ca_file)"
[ "$(value partner/trusted_certs/cert/sha1)" = "$sha1" ] || fail "the server's root SHA-1"
[ "$(value partner/trusted_certs/cert/md5)" = "$md5" ] || fail "the server's root MD5"
[ "$(value partner/board_input)" = "$peers/board-input" ] || fail "the board's input"
[ "$(value keymap/button_3)" = 13 ] || fail "the launcher's settings are not all there"
[ -c "$KZM_SERIAL_PORTS" ] || fail "the board's port $KZM_SERIAL_PORTS"
[ "$(stat -c %a "$peers")" = 700 ] || fail "the peers' folder, with the run's secret, is open to others"
[ "$(dirname "$folder")" = "$peers" ] || fail "the server's key folder $folder is not in the peers' folder"

# The endpoint the board answers: 3, 1, the length, 0, the URL and its NUL.
endpoint=$(sed -n 's/^reply Game 03010000 //p' "$peers/board-script.txt")
payload=${endpoint:10}
url=$(printf '%s' "${payload%00}" | sed 's/../\\x&/g')
[ "$(printf "$url")" = "https://127.0.0.1:$port/" ] || fail "the board's endpoint $(printf "$url")"

# The game over them, booted headless with that configuration in a state
# folder as scripts/run prepares it (without the content): it links the
# board, takes the server's address and token from it, and its requests
# reach the server over TLS, with the token and signed with the secret
# (the shop data request, asked for at the start).
work=$state/work
mkdir -p "$work/data" "$work/prop" "$work/g_drive" "$work/raw" "$work/nvram/a" "$work/nvram/b"
cp "$build/host/launcher/ov3-config-tests.xml" "$work/prop/ov3-config-JA.xml"
touch "$work/raw/J.dest"
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
(cd "$work" && exec "$build/host/launcher/kzm-launcher" --heap-size 64 --headless --frames 1000000 \
  --game-config "$peers/game.xml" --start-request qn5_common >"$state/game.out" 2>"$state/game.err") &
game=$!
# From here only the game holds the peers' pipes, as after scripts/run's exec.
for fd in "${peer_fds[@]}"; do exec {fd}>&-; done
coproc LOG { exec tail -n +1 -f "$peers/gameserver-requests.log"; }
request=
read -r -t 100 request <&"${LOG[0]}"
kill "$LOG_PID"
[ -n "$request" ] || { grep -E "BootCNNet|WebRequest" "$state/game.err"; fail "no request reached the server"; }
[ "$(jq -c '[.authorization, .signature, .tls]' <<<"$request")" = '[true,true,"ok"]' ] ||
  fail "the request was not the run's: $request"

# The game ends, and the peers and the server's certificates with it.
kill -TERM "$game"
wait "$game" || fail "the game ended with $?"
game=
wait "${peer_pids[@]}"
for pid in "${peer_pids[@]}"; do kill -0 "$pid" 2>/dev/null && fail "peer $pid is still running"; done
[ ! -e "$folder" ] || fail "the server's certificates stayed in $folder"
[ -s "$state/demo-records.sqlite" ] || fail "no record file"
echo "PASS"
