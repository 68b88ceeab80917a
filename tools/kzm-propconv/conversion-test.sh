#!/bin/sh
# XML -> binary -> JSON -> XML of a document whose types JSON keeps must give
# the first text back byte for byte; --path prints subtrees and values; bad
# input and arguments fail with a message.
set -eu
tool="$1"
work=$(mktemp -d /tmp/kzm-propconv-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*"; exit 1; }

printf '%s' '<?xml version="1.0" encoding="UTF-8"?><cfg ver="2"><count __type="s32">5</count><title __type="str">a&#60;b&#38;c</title><flag __type="bool">1</flag><ids __type="s32" __count="3">1 2 3</ids><big __type="s64">5000000000</big><empty></empty></cfg>' > doc.xml

"$tool" --to binary -o doc.bin doc.xml
[ "$(od -An -tx1 -N2 doc.bin | tr -d ' ')" = "a042" ] || fail "binary magic"
"$tool" --to json doc.bin > doc.json
grep -q '"@ver" : "2"' doc.json || fail "json attribute"
"$tool" doc.json > back.xml
cmp doc.xml back.xml || fail "XML -> binary -> JSON -> XML changed the document"
# Standard input, and binary straight back to XML.
"$tool" --to xml - < doc.bin | cmp - doc.xml || fail "binary from stdin"

# --path: a leaf prints its value text, an attribute its value, an inner
# node its subtree.
[ "$("$tool" --path /cfg/count doc.xml)" = "5" ] || fail "path count"
[ "$("$tool" --path /cfg/title doc.json)" = "a<b&c" ] || fail "path title"
[ "$("$tool" --path /cfg/ids doc.bin)" = "1 2 3" ] || fail "path array"
[ "$("$tool" --path /cfg/ver@ doc.xml)" = "2" ] || fail "path attribute"
"$tool" --path /cfg --to json doc.xml > sub.json
cmp sub.json doc.json || fail "path of the root"

# Repeated siblings need --append; extended names need --extend, and an
# extended binary document is recognised by its magic.
printf '%s' '<r><i __type="u8">1</i><i __type="u8">2</i></r>' > twice.xml
if "$tool" twice.xml > /dev/null 2> err; then fail "read repeated siblings without --append"; fi
grep -q "PROP_XML_DUPNODE" err || fail "duplicate message: $(cat err)"
[ "$("$tool" --append twice.xml)" = '<?xml version="1.0"?><r><i __type="u8">1</i><i __type="u8">2</i></r>' ] ||
  fail "--append"
printf '%s' '<long-name.x><a-b __type="u16">7</a-b></long-name.x>' > ext.xml
if "$tool" ext.xml > /dev/null 2>&1; then fail "read an extended name in compact mode"; fi
"$tool" --extend --to binary -o ext.bin ext.xml
[ "$("$tool" --path /long-name.x/a-b ext.bin)" = "7" ] || fail "extended binary"

# Broken input: a message naming the input and a non-zero exit.
head -c 40 doc.xml > cut.xml
if "$tool" cut.xml > out 2> err; then fail "read a truncated document"; fi
grep -q "kzm-propconv: cut.xml: cannot read the document" err || fail "truncated: $(cat err)"
[ ! -s out ] || fail "output for a broken document"
printf 'hello' > junk.txt
if "$tool" junk.txt 2> err; then fail "read junk"; fi
grep -q "PROP_UNKNOWN_FORMAT" err || fail "junk message: $(cat err)"
head -c 30 doc.bin > cut.bin
if "$tool" cut.bin > /dev/null 2>&1; then fail "read a truncated binary"; fi
if "$tool" missing.xml 2> err; then fail "read a missing file"; fi
grep -q "cannot read missing.xml" err || fail "missing file message"
if "$tool" --path /cfg/nothing doc.xml 2> err; then fail "printed a missing node"; fi
grep -q "no node '/cfg/nothing'" err || fail "missing node message"
set +e
"$tool" --to yaml doc.xml 2> /dev/null; [ $? -eq 2 ] || fail "bad --to accepted"
"$tool" 2> /dev/null; [ $? -eq 2 ] || fail "no input accepted"
set -e
echo ok
