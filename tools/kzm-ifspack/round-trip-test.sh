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
# A package cut inside its header does not mount: extract creates nothing.
head -c 100 pkg.ifs > cut.ifs
if "$tool" list cut.ifs > /dev/null 2>&1; then echo "listed a cut package"; exit 1; fi
if "$tool" extract cut.ifs cut-out 2>/dev/null; then echo "extracted a cut package"; exit 1; fi
[ ! -e cut-out ] || { echo "extract of an unmountable package created a folder"; exit 1; }
# A package cut inside its files mounts, but list names the first file that
# lies beyond the end, and extract leaves no partial tree.
size=$(wc -c < pkg.ifs)
head -c $((size - 50000)) pkg.ifs > short.ifs
if "$tool" list short.ifs > short-listing 2> short-err; then echo "listed a short package"; exit 1; fi
grep -q "^kzm-ifspack: broken entry '.*': not within the package" short-err ||
  { echo "no broken entry named"; cat short-err; exit 1; }
[ ! -s short-listing ] || { echo "a failed list printed entries"; exit 1; }
if "$tool" extract short.ifs short-out 2>/dev/null; then echo "extracted a short package"; exit 1; fi
[ ! -e short-out ] || { echo "a failed extract left a tree"; exit 1; }
ls -A | grep -q '^\.kzm-ifspack-' && { echo "a failed extract left its staging folder"; exit 1; }
# Extracting into an existing empty folder fills it; into a full one fails.
mkdir empty-out
"$tool" extract pkg.ifs empty-out && diff -r src empty-out
if "$tool" extract pkg.ifs empty-out 2>/dev/null; then echo "extracted over files"; exit 1; fi
# The library's log shows with --verbose only.
"$tool" list pkg.ifs 2> quiet-err > /dev/null
[ ! -s quiet-err ] || { echo "log without --verbose"; cat quiet-err; exit 1; }
"$tool" --verbose list pkg.ifs 2> verbose-err > /dev/null
grep -q "I:boot: finish" verbose-err || { echo "no log with --verbose"; exit 1; }
echo ok
