#!/usr/bin/env bash
# With --stay the launcher stays up after the boot and shuts down cleanly on
# SIGTERM.
set -u
launcher=$1
log=$(mktemp)
out=$(mktemp)
# A working folder of its own: the stored settings (the online-service
# client needs its coin settings) are not shared with the other tests.
work=$(mktemp -d)
trap 'rm -f "$log" "$out"; rm -rf "$work"' EXIT
mkdir -p "$work/nvram/a" "$work/nvram/b" "$work/raw"
cd "$work" || exit 1
"$launcher" --heap-size 16 --boot-only --stay 2>"$log" >"$out" &
pid=$!
# Up once the core has booted and the launcher has said so (the online
# services boot in between).
for _ in $(seq 1 600); do
  grep -q "I:boot: finish" "$log" && grep -q "staying up" "$out" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q "I:boot: finish" "$log"; then
  echo "launcher did not finish its boot"; cat "$log"; kill -KILL "$pid" 2>/dev/null; exit 1
fi
if ! grep -q "staying up; stop with Ctrl-C or kill -TERM $pid" "$out"; then
  echo "launcher did not say how to stop it"; cat "$out"; kill -KILL "$pid" 2>/dev/null; exit 1
fi
if grep -q "I:shutdown:" "$log"; then
  echo "launcher shut down without a signal"; cat "$log"; exit 1
fi
kill -TERM "$pid"
wait "$pid"
rc=$?
if [ "$rc" -ne 0 ] || ! grep -q "I:shutdown: sysdep" "$log"; then
  echo "launcher exited with $rc"; cat "$log"; exit 1
fi
