#!/usr/bin/env bash
# The launcher outside a state folder as scripts/run prepares it: a missing
# or read-only device folder, a missing data folder and a package table
# that does not parse each end it with one message naming the problem and
# exit 1, never an abort; a music database that does not read is named; a run asked for what it cannot do (a first scene
# the game lacks, a picture it cannot write) or whose game cannot start
# (garbage graphics packages) exits 1 with the reason as its last line;
# --help names the folders.
#   state-folder-test.sh LAUNCHER OV3_CONFIG
set -u
launcher=$1 ov3_config=$2
root=$(mktemp -d)
chmod 755 "$root"
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $case: $*"; [ -f "$work/err" ] && tail -20 "$work/err"; exit 1; }

# A state folder as scripts/run makes it (the data left empty).
prepare() {
  work=$root/$1
  mkdir -p "$work/data" "$work/prop" "$work/g_drive" "$work/raw" "$work/nvram/a" "$work/nvram/b"
  cp "$ov3_config" "$work/prop/ov3-config-JA.xml"
  touch "$work/raw/J.dest"
}
run() { (cd "$work" && exec "$launcher" --heap-size 64 --headless --frames 10 "$@" >"$work/out" 2>"$work/err"); }
# Exit 1, no fatal log line, and the message.
expect_refusal() {
  [ "$rc" -eq 1 ] || fail "exit $rc"
  grep -q "] F:" "$work/err" && fail "a fatal line"
  grep -q -F -- "$1" "$work/err" || fail "no '$1'"
  return 0
}

case=empty
work=$root/empty
mkdir -p "$work"
run; rc=$?
expect_refusal 'kzm-launcher: the folder "raw" (served as /dev/raw) is missing in '"$work"'; run the launcher in a state folder as scripts/run prepares it'
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "more than one line"

# folder removed|the words of the message
while IFS='|' read -r folder expected; do
  case=missing-$folder
  prepare "missing-${folder//\//-}"
  rm -rf "${work:?}/$folder"
  run; rc=$?
  expect_refusal "$expected"
done <<'CASES'
raw|the folder "raw" (served as /dev/raw) is missing
nvram/a|the folder "nvram/a" (served as /dev/nvram) is missing
nvram/b|the folder "nvram/b" (served as /dev/nvram) is missing
data|the folder "data" (served as /data) is missing
g_drive|the folder "g_drive" (served as /mnt/g_drive) is missing
CASES

case=file-for-folder
prepare file-for-folder
rm -rf "$work/nvram/b" && touch "$work/nvram/b"
run; rc=$?
expect_refusal 'the folder "nvram/b" (served as /dev/nvram) is not a folder'

# A read-only settings store; root writes anywhere, so the launcher then
# runs as nobody.
case=read-only-nvram
prepare read-only
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$work"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod 555 "$work/nvram/a"
(cd "$work" && exec "${as_user[@]}" "$launcher" --heap-size 64 --headless --frames 10 >"$work/out" 2>"$work/err"); rc=$?
expect_refusal 'the folder "nvram/a" (served as /dev/nvram) cannot be written: Permission denied'
chmod 755 "$work/nvram/a"

case=broken-package-table
prepare broken-table
mkdir -p "$work/data/graphics"
printf '<packages><row id="1" path="a.ifs"' >"$work/data/graphics/package_table.xml"
run; rc=$?
[ "$rc" -eq 0 ] || fail "exit $rc"
grep -q "W:App: the graphics package table /data/graphics/package_table.xml does not parse (reader error 8" \
  "$work/err" || fail "the table's fault not named"
grep -q "no graphics package table" "$work/err" && fail "a table that is there taken for none"

# A music database that does not read is reported at the boot, not taken
# for a cabinet without musics.
case=garbage-music-db
prepare garbage-music-db
mkdir -p "$work/data/others"
head -c 3000 /dev/urandom >"$work/data/others/music_db.xml"
run; rc=$?
[ "$rc" -eq 0 ] || fail "exit $rc"
grep -q "W:GAMEDATA: the music database /data/others/music_db.xml does not read as a music list" "$work/err" ||
  fail "the database's fault not named"

# A run that cannot do what it was asked, or a game that cannot start,
# exits 1 and the launcher's last line says why.
# case|arguments|the last line
while IFS='|' read -r case args expected; do
  prepare "$case"
  if [ "$case" = garbage-packages ]; then
    mkdir -p "$work/data/graphics/ver05"
    printf '<packages>\n  <row id="8" path="ver05/cmn_sys.ifs" stage="0" mode="1"/>\n</packages>\n' \
      >"$work/data/graphics/package_table.xml"
    head -c 4096 /dev/urandom >"$work/data/graphics/ver05/cmn_sys.ifs"
  fi
  # shellcheck disable=SC2086
  run $args; rc=$?
  [ "$rc" -eq 1 ] || fail "exit $rc"
  [ "$(tail -n 1 "$work/err")" = "$expected" ] || fail "the last line is not '$expected'"
done <<CASES
unknown-scene|--scene 9999|kzm-launcher: the game ended with exit code 1: W:App: the first scene asked for, process 9999, is not in the process table
unwritable-picture|--png-at 3:$root/missing/frame.png|kzm-launcher: the game ended with exit code 1: W:App: frame 3: cannot write the picture $root/missing/frame.png (80004005)
garbage-packages||kzm-launcher: the game ended with exit code 1: W:App: the resident graphics packages do not load
CASES

case=help
"$launcher" --help | tr '\n' ' ' | grep -q "raw/ as /dev/raw and nvram/a with nvram/b as /dev/nvram.*data/, prop/ and g_drive/" ||
  fail "--help does not name the folders"
exit 0
