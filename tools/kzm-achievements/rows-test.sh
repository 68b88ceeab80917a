#!/bin/sh
# The generator expands the real rows and stops, naming the line, on rows
# that break the table: an id given twice, an id left out, an unknown
# condition kind, a column short of one entry, a reward total that moved.
#   rows-test.sh <kzm-achievements> <achievement-rows.txt>
set -u
tool=$1
rows=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

"$tool" "$rows" "$work/table.inc" || { echo "the real rows do not expand"; failed=1; }
[ "$(grep -c '^{' "$work/table.inc")" = 704 ] || { echo "not 704 records"; failed=1; }

# name @ sed script @ text the message must hold
while IFS='@' read -r name script expected; do
  sed "$script" "$rows" > "$work/$name.txt"
  if "$tool" "$work/$name.txt" "$work/$name.inc" 2> "$work/$name.err"; then
    echo "$name: accepted"; failed=1
  elif ! grep -q "$expected" "$work/$name.err"; then
    echo "$name: message '$(cat "$work/$name.err")' lacks '$expected'"; failed=1
  fi
done <<'CASES'
twice@/^| 381 |/p@id 381 given twice
missing@/^| 382 |/d@id 382 has no row
kind@s/^| 383 | DailyStreak/| 383 | DailyStrak/@unknown condition kind 'DailyStrak'
short@s/^\(| 1-14 |.*\) 0 p×13 |$/\1 0 p×12 |/@short.txt:[0-9][0-9]*: a column
reward@s/^\(| 381 |.*\)| T | 0 |$/\1| P1 | 0 |/@reward totals
CASES
exit $failed
