#!/bin/bash
# Cabinets as separate kzm-matchpeer processes on 127.0.0.2 up, each on
# the credit library's shop network at its own address, searching one
# group on one datagram port: two, then four close one group with one host
# and hold the same records (two also once they took their group online
# together), also while a fifth process floods one of them
# with datagrams of a bad checksum, another product, another session key
# and a member's position claimed from its own address, which it drops and
# counts; a guest stopped by its process id is closed by the
# host once its keep-alive of 5400 frames has run out.
#   loopback-peers-test.sh MATCHPEER
set -u
matchpeer=$1
work=$(mktemp -d)
stranger=()
trap 'kill -CONT "${pids[@]}" 2>/dev/null; kill "${pids[@]}" "${stranger[@]}" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
port=$((40000 + RANDOM % 20000))
fps=1200
pids=()
failed=0

fail() {
  echo "FAIL: $*"
  failed=1
}

# start COUNT FIRST TIMEOUT [OPTIONS...]: cabinets 127.0.0.FIRST up, the
# first also with the options of the array host_options.
host_options=()
start() {
  local count=$1 first=$2 timeout=$3
  shift 3
  pids=()
  for ((i = first; i < first + count; ++i)); do
    local peers=()
    for ((j = first; j < first + count; ++j)); do ((j != i)) && peers+=(--peer "127.0.0.$j"); done
    local own=()
    ((i == first)) && own=("${host_options[@]}")
    "$matchpeer" --local 5 --address "127.0.0.$i" "${peers[@]}" --lan-port "$port" --fps "$fps" \
      --timeout "$timeout" "${own[@]}" "$@" >"out-$i.txt" 2>&1 &
    pids+=($!)
  done
}

# Every cabinet matched, once, with the same records of count members.
check_group() {
  local count=$1 first=$2 name=$3
  local records=""
  for ((i = first; i < first + count; ++i)); do
    grep -q "^state 6$" "out-$i.txt" || fail "$name: 127.0.0.$i did not match: $(tr '\n' ' ' <"out-$i.txt")"
    local mine
    mine=$(grep "^record" "out-$i.txt")
    [[ $(grep -c "^record" <<<"$mine") == "$count" ]] || fail "$name: 127.0.0.$i holds $(grep -c "^record" <<<"$mine") records"
    [[ -z "$records" || "$mine" == "$records" ]] || fail "$name: 127.0.0.$i holds other records"
    records=$mine
  done
}

# Two close their group when the guest asks to.
start 2 2 3 --close-after 60
wait "${pids[@]}"
check_group 2 2 "two"

# Two close their group and then take it online together, each as its
# play starts: both follow their host and hold the same records online.
port=$((port + 1))
start 2 2 3 --close-after 60 --online-after 30
wait "${pids[@]}"
for i in 2 3; do
  grep -q "^online 6$" "out-$i.txt" || fail "online: 127.0.0.$i did not go online: $(tr '\n' ' ' <"out-$i.txt")"
done
[[ $(grep -c "^online-record" out-2.txt) == 2 && "$(grep "^online-record" out-2.txt)" == "$(grep "^online-record" out-3.txt)" ]] ||
  fail "online: the two hold other records"

# Four close theirs without being asked.
port=$((port + 1))
start 4 2 3
wait "${pids[@]}"
check_group 4 2 "four"

# Four again, with a stranger flooding the datagram port and the port of
# the peer links of 127.0.0.2 (host or guest, as the start-up's order
# decided). The flood begins before the four start and lasts until they
# end: at this pace the search is over within a second, and a stranger
# that started late would find the datagram port already closed.
port=$((port + 1))
link=$((port + 500))
"$matchpeer" --spoof 127.0.0.2 --address 127.0.0.9 --peer 127.0.0.3 --peer 127.0.0.4 --peer 127.0.0.5 \
  --lan-port "$port" --link-port "$link" --fps "$fps" --timeout 60 >out-9.txt 2>&1 &
stranger=($!)
timeout 20 grep -q -m1 "^flooding$" <(tail -F out-9.txt 2>/dev/null) || fail "stranger: it did not start"
host_options=(--link-port "$link")
start 4 2 5
host_options=()
wait "${pids[@]}"
kill "${stranger[@]}"
wait "${stranger[@]}" 2>/dev/null
stranger=()
check_group 4 2 "four with a stranger"
read -r _ key length checksum product sender size < <(grep "^drops" out-2.txt | tail -1)
((${checksum:-0} > 0 && ${product:-0} > 0 && ${key:-0} > 0 && ${sender:-0} > 0)) ||
  fail "stranger: the drops by reason: ${key:-none} ${length:-} ${checksum:-} ${product:-} ${sender:-} ${size:-}"

# The guest stops once matched; the host closes it after its keep-alive.
port=$((port + 1))
start 2 2 9 --close-after 60
# The guest can see the group closed before the host has taken it as
# matched; stopped earlier, the host would have no member to lose.
for i in 3 2; do
  timeout 20 grep -q -m1 "^state 6$" <(tail -F "out-$i.txt" 2>/dev/null) || fail "stop: 127.0.0.$i did not match"
done
kill -STOP "${pids[1]}"
wait "${pids[0]}"
grep -q "^lost 1$" out-2.txt || fail "stop: the host kept the stopped guest: $(tr '\n' ' ' <out-2.txt)"
kill -CONT "${pids[1]}"
wait "${pids[1]}"

exit $failed
