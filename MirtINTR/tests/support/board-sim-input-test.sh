#!/usr/bin/env bash
# The board simulator's input as a broken caller might send it: 64 KiB of
# bytes that are no command, then its end. The simulator reads it through
# at once and ends, and logs that it ignored them.
#   board-sim-input-test.sh BOARD_SIM
set -u
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'ports 1\nboard 1\n' >"$work/script"
# Bytes with no "s" and no scripted byte among them, the same on every run.
head -c 65536 /dev/zero | tr '\0' 'x' >"$work/garbage"
start=$(date +%s)
timeout 20 "$sim" "$work/script" "$work/log" <"$work/garbage" >/dev/null || { echo "FAIL: board-sim ended with $?"; exit 1; }
(( $(date +%s) - start < 10 )) || { echo "FAIL: the input took $(( $(date +%s) - start )) s to read"; exit 1; }
ignored=$(awk '/bytes that are no command ignored/ { sum += $4 } END { print sum + 0 }' "$work/log")
[ "$ignored" = 65536 ] || { echo "FAIL: $ignored bytes logged as ignored"; cat "$work/log"; exit 1; }
echo PASS
