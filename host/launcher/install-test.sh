#!/usr/bin/env bash
# Installs the build tree into a fresh prefix and boots the installed
# launcher from a working directory of its own.
set -u
cmake=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() { echo "$1"; cat "$work/err" 2>/dev/null; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
for file in bin/kzm-launcher bin/boot.xml bin/ov3-config.xml bin/kzm-ifspack bin/kzm-propconv \
    bin/kzm-sndpack lib/libkzm2-core.so lib/libkzm2-ov3.so include/kzm-boot.h; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done
# Only the public headers: no internal header of a module folder.
extra=$(cd "$prefix/include" && find . -type f ! -name 'kzm*.h')
[ -z "$extra" ] || fail "installed headers that are not public: $extra"

mkdir -p "$work/run/raw" "$work/run/nvram/a" "$work/run/nvram/b" && cd "$work/run" || exit 1
"$prefix/bin/kzm-launcher" --heap-size 16 --mini --boot-only >"$work/out" 2>"$work/err" ||
  fail "installed launcher exited with $?"
grep -q "^configuration: $prefix/bin/boot.xml$" "$work/out" ||
  fail "installed launcher did not use its own configuration: $(cat "$work/out")"
grep -q "I:boot: finish" "$work/err" || fail "installed launcher did not finish its boot"
# The libraries it runs with are the installed ones.
ldd "$prefix/bin/kzm-launcher" | grep -q "libkzm2-core.so => $prefix/" ||
  fail "installed launcher does not load the installed library: $(ldd "$prefix/bin/kzm-launcher")"
exit 0
