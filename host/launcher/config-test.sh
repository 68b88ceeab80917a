#!/usr/bin/env bash
# The launcher boots with the settings of its configuration document: the
# default boot.xml next to it, or the one given with --config.
set -u
launcher=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() { echo "$1"; cat "$work/err" 2>/dev/null; exit 1; }

# Runs the launcher with the given arguments; stdout and stderr in out, err.
run() { "$launcher" --heap-size 16 --mini "$@" >"$work/out" 2>"$work/err"; }

expect_log() { grep -Eq "$1" "$work/err" || fail "no '$1' in the log of: $*"; }

run || fail "default configuration: exit $?"
expect_log "I:fs: boot: nr_filesys=32, nr_mountpoint=128, nr_mounttable=4, nr_filedesc=32"
expect_log "M:boot: time/config_file +: \"/dev/nvram/clock.xml\""
grep -q "^configuration: .*boot.xml$" out || fail "no configuration line: $(cat out)"

cat >custom.xml <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<config>
  <desc><nr_desc __type="u16">1000</nr_desc></desc>
  <thread>
    <nr_thread __type="u16">40</nr_thread>
    <nr_mutex __type="u16">99</nr_mutex>
  </thread>
  <fs>
    <nr_filedesc __type="u16">48</nr_filedesc>
    <root><option __type="str">posix=1</option></root>
  </fs>
  <time><local_offset __type="s32">-120</local_offset></time>
  <heap><free_clean __type="bool">1</free_clean></heap>
</config>
XML
run --config custom.xml || fail "custom configuration: exit $?"
expect_log "M:boot: desc/nr_desc +: 1000$"
expect_log "I:boot: thread: nr_thread=40, nr_mutex=99,"
expect_log "I:fs: boot: nr_filesys=8, nr_mountpoint=16, nr_mounttable=4, nr_filedesc=48"
expect_log "M:boot: time/local_offset +: -120$"
expect_log "M:boot: heap/free_clean +: 1$"
grep -q "^configuration: custom.xml$" out || fail "no configuration line: $(cat out)"
run --config="$work/custom.xml" || fail "--config=PATH: exit $?"
expect_log "nr_filedesc=48"

# Nothing boots without a usable configuration.
printf '<config><fs></config>' >broken.xml
printf '<other/>' >other.xml
for bad in missing.xml broken.xml other.xml; do
  run --config "$bad"
  rc=$?
  [ "$rc" -eq 1 ] || fail "--config $bad: exit $rc"
  grep -q "I:boot:" err && fail "--config $bad booted"
  grep -q "^kzm-launcher: .*$bad" err || fail "--config $bad: no message"
done
exit 0
