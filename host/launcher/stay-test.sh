#!/usr/bin/env bash
# With --stay the launcher stays up after the boot and shuts down cleanly on
# SIGTERM. OV3_CONFIG: the tests' online-service configuration.
#   stay-test.sh LAUNCHER OV3_CONFIG
set -u
launcher=$1 ov3_config=$2
log=$(mktemp)
out=$(mktemp)
# A working folder of its own: the stored settings (the online-service
# client needs its coin settings) are not shared with the other tests.
work=$(mktemp -d)
trap 'rm -f "$log" "$out"; rm -rf "$work"' EXIT
mkdir -p "$work/nvram/a" "$work/nvram/b" "$work/raw" "$work/prop"
cp "$ov3_config" "$work/prop/ov3-config-JA.xml"
cd "$work" || exit 1
# Up once the launcher says so, after the core's and the online services'
# boots: its standard output is read through a pipe until that line.
mkfifo "$work/out.pipe"
"$launcher" --heap-size 16 --boot-only --stay 2>"$log" >"$work/out.pipe" &
pid=$!
exec 3<"$work/out.pipe"
while IFS= read -r -t 100 line <&3; do
  echo "$line" >>"$out"
  [[ $line == *"staying up"* ]] && break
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
