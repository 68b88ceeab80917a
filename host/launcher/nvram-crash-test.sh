#!/usr/bin/env bash
# The stored settings survive a shutdown and a kill: a document written
# under "/dev/nvram" reads back after the next boot, and a process killed
# while it rewrites the document leaves the last finished document or the
# one it was writing, never anything else, and a store that mounts.
# usage: nvram-crash-test.sh HELPER CONFIG [ROUNDS]
set -u
helper=$1
config=$2
rounds=${3:-25}
# No new kill round starts after the budget, except to reach the first
# rounds: a slow machine runs fewer, never fewer than those.
budget_seconds=30
min_rounds=3

base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/nvram-crash.XXXXXX")
child=
trap '[ -n "$child" ] && kill -KILL "$child" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" && mkdir -p data nvram/a nvram/b || exit 1

fail() {
  echo "FAIL: $*"
  for f in out err; do [ -f "$f" ] && { echo "--- $f"; tail -n 40 "$f"; }; done
  exit 1
}

# Prints the counter the helper read, or fails.
read_back() {
  "$helper" "$config" read >out 2>err || fail "read after $1 exited with $?"
  sed -n 's/^read \([0-9]*\)$/\1/p' out
}

"$helper" "$config" write 1 >out 2>err || fail "first write exited with $?"
[ "$(read_back "shutdown")" = 1 ] || fail "document 1 did not survive the shutdown"

confirmed=1
start=$SECONDS
done_rounds=0
while [ "$done_rounds" -lt "$min_rounds" ] ||
  { [ "$done_rounds" -lt "$rounds" ] && [ $((SECONDS - start)) -lt "$budget_seconds" ]; }; do
  # Emptied here, not only by the child's redirection: the child opens it
  # later, and the wait below must not find the last round's lines.
  : >out
  "$helper" "$config" cycle >>out 2>err &
  child=$!
  # Wait for the boot, then let it write for a random while.
  while ! grep -q '^wrote ' out 2>/dev/null; do
    kill -0 "$child" 2>/dev/null || { wait "$child"; fail "cycle exited with $? before writing"; }
    sleep 0.05
  done
  sleep "0.$((RANDOM % 300))"
  kill -KILL "$child"
  wait "$child" 2>/dev/null
  child=
  read_value=$(sed -n 's/^read \([0-9]*\)$/\1/p' out)
  if [ "$read_value" != "$confirmed" ] && [ "$read_value" != $((confirmed + 1)) ]; then
    fail "round $done_rounds read '$read_value', expected $confirmed or $((confirmed + 1))"
  fi
  confirmed=$(sed -n 's/^wrote \([0-9]*\)$/\1/p' out | tail -n 1)
  done_rounds=$((done_rounds + 1))
done

last=$(read_back "the last kill")
[ "$last" = "$confirmed" ] || [ "$last" = $((confirmed + 1)) ] ||
  fail "after the last kill read '$last', expected $confirmed or $((confirmed + 1))"
echo "$done_rounds kill rounds, last document $last"
