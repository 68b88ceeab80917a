#!/usr/bin/env bash
# Another program holds the file share's peer port: the game runs headless
# past the peer server's give-up count and ends as asked (exit 0, no fatal
# line); the log says once that no peer is served and keeps one line a retry
# period (of 16 tries). The port and a short pause between binds come from the online
# client's develop-mode debug node, in a configuration beside a copy of the
# launcher and in the state folder.
#   share-port-taken-test.sh LAUNCHER PORT_HOLDER OV3_CONFIG
set -u
launcher=$(realpath "$1") holder=$2 ov3_config=$3
root=$(mktemp -d)
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
fail() { echo "FAIL: $*"; [ -f "$root/err" ] && tail -30 "$root/err"; exit 1; }

# The holder: the loopback game server, listening until its input closes.
coproc HOLDER { exec "$holder" app token private 2>/dev/null; }
trap 'exec {HOLDER[1]}>&-; wait; rm -rf "$root"' EXIT
port=
while read -r key value <&"${HOLDER[0]}"; do
  [ "$key" = port ] && port=$value && break
done
[ -n "$port" ] || fail "the port holder did not start"

bin=$root/bin work=$root/work
mkdir -p "$bin" "$work/data" "$work/prop" "$work/g_drive" "$work/raw" "$work/nvram/a" "$work/nvram/b"
cp "$launcher" "$bin/"
ln -s "$(dirname "$launcher")/modules" "$bin/modules"
for file in boot.xml game.xml coin.xml; do cp "$(dirname "$launcher")/$file" "$bin/"; done
# The tests' configuration asks for system-picked ports; only the peer port
# is the held one.
held="<proxy_port __type=\"u16\">$port</proxy_port><bind_pause __type=\"u32\">2</bind_pause>"
sed "s|<proxy_port __type=\"u16\">0</proxy_port>|$held|" "$ov3_config" >"$bin/ov3-config.xml"
grep -q -F "$held" "$bin/ov3-config.xml" || fail "the configuration has no peer port to set"
cp "$bin/ov3-config.xml" "$work/prop/ov3-config-JA.xml"
touch "$work/raw/J.dest"

(cd "$work" && exec "$bin/kzm-launcher" --heap-size 64 --headless --frames 240 >"$root/out" 2>"$root/err")
rc=$?
[ "$rc" -eq 0 ] || fail "exit $rc"
grep -q "] F:" "$root/err" && fail "a fatal line"
taken="W:fscache-server: bind failed. port $port stays taken: no peer is served until it is free."
[ "$(grep -c -F "$taken" "$root/err")" -eq 1 ] || fail "not once: '$taken'"
# The give-up came while the game ran its frames.
gave_up=$(grep -n -F -m1 "$taken" "$root/err" | cut -d: -f1)
ended=$(grep -n -F -m1 "I:App: main loop ended after 240 frames" "$root/err" | cut -d: -f1)
[ -n "$ended" ] && [ "$gave_up" -lt "$ended" ] || fail "the game did not run on past the give-up"
# Tries 0, 16, ... 288 logged before the give-up at try 304: a line a
# retry period, never one a try.
before=$(sed -n "0,/stays taken/p" "$root/err" | grep -c -F "W:fscache-server: bind failed. retry.")
[ "$before" -eq 19 ] || fail "$before retry lines before the give-up"
exit 0
