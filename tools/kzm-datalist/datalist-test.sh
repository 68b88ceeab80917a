#!/usr/bin/env bash
# kzm-datalist over a small folder: each file's path, size and SHA-1, read
# back through the platform's document reader (kzm-propconv).
set -u
datalist=$1 propconv=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/store/sound" "$work/store/odd name"
printf 'abc' >"$work/store/a.bin"
head -c 100000 /dev/zero >"$work/store/sound/big.q7w"
printf 'q"uote' >"$work/store/odd name/x\"y.txt"
"$datalist" "$work/store" || { echo "kzm-datalist failed"; exit 1; }
"$datalist" "$work/store" || { echo "a second run failed"; exit 1; }
xml=$("$propconv" --append "$work/store/__metadata.metatxt") || { echo "list unreadable"; exit 1; }
[ "$(grep -o '<file>' <<<"$xml" | wc -l)" -eq 3 ] || { echo "not three files (the list listed itself?)"; echo "$xml"; exit 1; }
for f in a.bin sound/big.q7w 'odd name/x"y.txt'; do
  sum=$(sha1sum "$work/store/$f" | cut -d' ' -f1)
  size=$(stat -c %s "$work/store/$f")
  grep -q -F "<path __type=\"str\">$f</path><size __type=\"s32\">$size</size><sha1 __type=\"str\">$sum</sha1>" \
    <<<"$xml" ||
    { echo "no entry for $f ($size, $sum)"; echo "$xml"; exit 1; }
done
"$datalist" "$work/missing" 2>/dev/null && { echo "a missing folder passed"; exit 1; }
exit 0
