#!/usr/bin/env bash
# Which online-service configuration the launcher boots: the working
# folder's prop/ov3-config-JA.xml when it is there, else the one shipped
# next to the launcher. A working folder's file that cannot be booted stops
# the launcher with its name and the reason, and the shipped one is not
# booted in its place. Damaged coin settings in the store never stop it.
#   ov3-config-test.sh LAUNCHER OV3_CONFIG
# OV3_CONFIG is the tests' copy, whose servers listen on ports the system
# picks: the launcher runs here as a copy with it as its shipped file.
set -u
launcher=$1 ov3_config=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $case: $*"; cat "$work/out" "$work/err" 2>/dev/null | tail -30; exit 1; }

# Each file tells by its pcbid which one the library booted with.
with_pcbid() { sed "s|<pcbid __type=\"str\">[^<]*<|<pcbid __type=\"str\">$1<|" "$ov3_config"; }
mkdir "$root/bin"
cp "$launcher" "$root/bin/kzm-launcher"
shipped=$root/bin/ov3-config.xml
with_pcbid 0100A0B0C0D0E0F0000000AA >"$shipped"
own=$root/own.xml
with_pcbid 0100A0B0C0D0E0F0000000BB >"$own"
grep -q 0000BB "$own" || { echo "FAIL: the pcbid was not set"; exit 1; }

# The working folder's file of each case.
working_file() {
  local file=$work/prop/ov3-config-JA.xml
  case $1 in
    absent) ;;
    own) cp "$own" "$file" ;;
    not-a-document) printf 'not a document\n' >"$file" ;;
    empty) : >"$file" ;;
    no-ov3-node) printf '<config><soft/></config>\n' >"$file" ;;
    folder) mkdir "$file" ;;
    dangling-link) ln -s missing.xml "$file" ;;
    other-model) sed 's|<dest __type="str">J<|<dest __type="str">K<|' "$own" >"$file" ;;
  esac
}

# case|exit|the line on stdout (exit 0) or stderr (exit 1)
while IFS='|' read -r case code expected; do
  work=$root/$case
  mkdir -p "$work/raw" "$work/nvram/a" "$work/nvram/b" "$work/prop"
  working_file "$case"
  (cd "$work" && exec "$root/bin/kzm-launcher" --heap-size 16 --boot-only >"$work/out" 2>"$work/err"); rc=$?
  [ "$rc" -eq "$code" ] || fail "exit $rc, not $code"
  if [ "$code" -eq 0 ]; then
    grep -qxF -- "$expected" "$work/out" || fail "no '$expected'"
    pcbid=AA
    [ "$case" = own ] && pcbid=BB
    grep -q "ov3-config: id/pcbid.*0000000$pcbid" "$work/err" || fail "not booted with the pcbid ending $pcbid"
  else
    grep -qF -- "$expected" "$work/err" || fail "no '$expected'"
    grep -q "online-service configuration:" "$work/out" && fail "booted a configuration all the same"
    grep -q "ov3-config: id/pcbid" "$work/err" && fail "the online-service client booted"
  fi
done <<CASES
absent|0|online-service configuration: $shipped
own|0|online-service configuration: prop/ov3-config-JA.xml
not-a-document|1|kzm-launcher: prop/ov3-config-JA.xml has no readable "ov3" node
empty|1|kzm-launcher: prop/ov3-config-JA.xml has no readable "ov3" node
no-ov3-node|1|kzm-launcher: prop/ov3-config-JA.xml has no readable "ov3" node
folder|1|kzm-launcher: cannot read prop/ov3-config-JA.xml: Is a directory
dangling-link|1|kzm-launcher: cannot read prop/ov3-config-JA.xml: No such file or directory
other-model|1|kzm-launcher: prop/ov3-config-JA.xml does not name destination J and specification A in "soft"
CASES

# The operator's coin settings in the mirrored store. Damaged in one copy
# (every file of nvram/b overwritten) the store takes the other; damaged
# alike in both, the launcher logs it and writes the shipped defaults, and
# the next boot finds them. A launcher shipped with a garbage coin.xml
# writes that into both copies of a new store.
boot() { (cd "$work" && exec "$1" --heap-size 16 --boot-only >"$work/out" 2>"$work/err"); }
expect_booted() {
  [ "$rc" -eq 0 ] || fail "exit $rc"
  grep -q "] F:" "$work/err" && fail "a fatal line"
  grep -q "ov3-config: id/pcbid" "$work/err" || fail "the online-service client did not boot"
  return 0
}
damage=": the coin settings /dev/nvram/coin.xml are damaged: the shipped defaults replace them"
mkdir "$root/garbage-bin"
cp "$launcher" "$shipped" "$root/garbage-bin/"
head -c 300 /dev/urandom >"$root/garbage-bin/coin.xml"
for case in coin-one-copy coin-both-copies; do
  work=$root/$case
  mkdir -p "$work/raw" "$work/nvram/a" "$work/nvram/b" "$work/prop"
  if [ "$case" = coin-one-copy ]; then
    boot "$root/bin/kzm-launcher"; rc=$?
    expect_booted
    find "$work/nvram/b" -type f | while read -r file; do
      head -c "$(stat -c %s "$file")" /dev/urandom >"$file"
    done
  else
    boot "$root/garbage-bin/kzm-launcher"
  fi
  boot "$root/bin/kzm-launcher"; rc=$?
  expect_booted
  if [ "$case" = coin-both-copies ]; then
    grep -qF -- "W:launcher$damage" "$work/err" || fail "the damage is not logged"
    boot "$root/bin/kzm-launcher"; rc=$?
    expect_booted
  fi
  grep -qF -- "$damage" "$work/err" && fail "the settings were not rewritten"
done
exit 0
