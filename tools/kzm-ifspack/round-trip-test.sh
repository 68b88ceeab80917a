#!/bin/sh
# create -> list -> extract -> diff of a folder with nested folders, names
# that need escapes and files around the 8 KB block size.
set -eu
tool="$1"
work=$(mktemp -d /tmp/kzm-ifspack-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
src="$work/src"
mkdir -p "$src/a/b c/deep/er" "$src/a/emptydir" "$src/9lives"
: > "$src/empty"
printf 'hello' > "$src/0.txt"
for size in 1 8191 8192 8193 100000; do
  head -c "$size" /dev/urandom > "$src/a/b c/f$size.bin"
done
head -c 30000 /dev/urandom > "$src/a/b c/deep/er/x\$y+z-w.bin"
head -c 12 /dev/urandom > "$src/9lives/at@tilde~colon:_u.dat"
long=$(printf 'n%.0s' $(seq 1 60))
printf 'long' > "$src/a/$long"

cd "$work"
"$tool" create pkg.ifs src
"$tool" list pkg.ifs > listing
for path in "0.txt" "a/b c/f8193.bin" "a/emptydir/" "9lives/at@tilde~colon:_u.dat" "a/$long"; do
  grep -qF " $path" listing || { echo "missing from the listing: $path"; cat listing; exit 1; }
done
grep -qE '^ +8193 a/b c/f8193.bin$' listing || { echo "bad size line"; cat listing; exit 1; }
"$tool" extract pkg.ifs out
diff -r src out

# A name the package cannot store is refused.
mkdir -p bad && printf x > 'bad/what?'
if "$tool" create bad.ifs bad 2>/dev/null; then echo "stored a bad name"; exit 1; fi
[ ! -e bad.ifs ]
# A broken package is refused.
head -c 100 pkg.ifs > cut.ifs
if "$tool" list cut.ifs > /dev/null 2>&1; then echo "listed a cut package"; exit 1; fi
echo ok
