#!/usr/bin/env bash
# The peers of a windowed run (scripts/run-peers) over a build: the game
# server and the board simulator start, the run's game configuration trusts
# the server that runs and names the board's input, the board hands out that
# server's address, and both peers end once the descriptors the launcher
# would inherit are closed, the server's certificates with it.
#   run-peers-test.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$(realpath "$1") build=$(realpath "$2")
state=$(mktemp -d)
fail() { echo "FAIL: $*"; cat "$state"/peers/*.err 2>/dev/null; exit 1; }
trap 'rm -rf "$state"' EXIT
cd "$source_dir" || fail "no source folder"
source scripts/run-peers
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

# The endpoint the board answers: 3, 1, the length, 0, the URL and its NUL.
endpoint=$(sed -n 's/^reply Game 03010000 //p' "$peers/board-script.txt")
payload=${endpoint:10}
url=$(printf '%s' "${payload%00}" | sed 's/../\\x&/g')
[ "$(printf "$url")" = "https://127.0.0.1:$port/" ] || fail "the board's endpoint $(printf "$url")"

for fd in "${peer_fds[@]}"; do exec {fd}>&-; done
wait "${peer_pids[@]}"
for pid in "${peer_pids[@]}"; do kill -0 "$pid" 2>/dev/null && fail "peer $pid is still running"; done
[ ! -e "$folder" ] || fail "the server's certificates stayed in $folder"
[ -s "$state/demo-records.sqlite" ] || fail "no record file"
echo "PASS"
