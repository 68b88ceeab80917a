#!/usr/bin/env bash
# The launcher boots with the settings of its configuration document: the
# default boot.xml next to it, or the one given with --config.
set -u
launcher=$1
work=$(mktemp -d)
writer=
trap '[ -n "$writer" ] && kill "$writer" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() { echo "$1"; cat "$work/err" 2>/dev/null; exit 1; }

# Runs the launcher with the given arguments; stdout and stderr in out, err.
run() { "$launcher" --heap-size 16 --mini --boot-only "$@" >"$work/out" 2>"$work/err"; }

expect_log() { grep -Eq "$1" "$work/err" || fail "no '$1' in the log of: $*"; }

# The default configuration serves /dev/raw from "raw" here and keeps its
# log there as well as on the console.
mkdir -p raw nvram/a nvram/b
run || fail "default configuration: exit $?"
expect_log "I:fs: boot: nr_filesys=32, nr_mountpoint=128, nr_mounttable=4, nr_filedesc=32"
grep -q "I:boot: finish" raw/log/default.log || fail "no log file raw/log/default.log after the boot"
grep -q "I:shutdown: logger" raw/log/default.log || fail "log file raw/log/default.log lost the shutdown"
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

# Nothing boots without a usable configuration: each bad file gives one
# message naming the file (and the setting, where one is at fault) and exit
# 1, never the boot's fatal stop.
mkdir folder.xml
: >empty.xml
printf 'garbage\001\002' >garbage.xml
printf '<config><fs></config>' >broken.xml
printf '<other/>' >other.xml
printf '<config><desc><nr_desc __type="str">100</nr_desc></desc></config>' >wrong-type.xml
printf '<config><fs><nr_filedesc>48</nr_filedesc></fs></config>' >no-type.xml
printf '<config><heap><debug __type="u32">1</debug></heap></config>' >other-width.xml
printf '{"config":{"desc":{"nr_desc":100}}}' >settings.json
printf '{"settings":{}}' >no-config.json
# Files too large to be a configuration: read no further than the cap.
truncate -s 100M large.xml
mkfifo endless.fifo
cat /dev/zero >endless.fifo 2>/dev/null &
writer=$!
unreadable=unreadable.xml
cp custom.xml "$unreadable" && chmod 000 "$unreadable"
# file|text the message must hold
while IFS='|' read -r bad expected; do
  run --config "$bad"
  rc=$?
  [ "$rc" -eq 1 ] || fail "--config $bad: exit $rc"
  grep -q "I:boot:" err && fail "--config $bad booted"
  [ "$(grep -c '^kzm-launcher: ' err)" -eq 1 ] || fail "--config $bad: not one message"
  grep -q "^kzm-launcher: .*$bad.*$expected" err || fail "--config $bad: no '$expected' message"
done <<'CASES'
folder.xml|Is a directory
missing.xml|No such file
empty.xml|not a readable document
garbage.xml|not a readable document
broken.xml|not a readable document
other.xml|no "config" node
no-config.json|no "config" node
wrong-type.xml|"desc/nr_desc" must be of type u16
no-type.xml|"fs/nr_filedesc" must be of type u16
other-width.xml|"heap/debug" must be of type bool
settings.json|"desc/nr_desc" must be of type u16
/dev/zero|more than the 4 MiB a configuration may hold
large.xml|more than the 4 MiB a configuration may hold
endless.fifo|more than the 4 MiB a configuration may hold
CASES
# Permissions don't hold for root.
if [ "$(id -u)" -ne 0 ]; then
  run --config "$unreadable"
  rc=$?
  [ "$rc" -eq 1 ] && grep -q "^kzm-launcher: cannot read $unreadable: Permission denied" err ||
    fail "--config $unreadable: exit $rc"
fi
exit 0
