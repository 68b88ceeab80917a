#!/bin/sh
# The writer's front end: a description gives the same bytes every time,
# the smallest movie gives the bytes laid out by hand, the other byte order
# comes with its swap list, and bad descriptions or arguments end with a
# message naming the file and node.
set -eu
tool="$1"
work=$(mktemp -d /tmp/ixa-writer-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*"; exit 1; }
hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }

cat > movie.xml <<'XML'
<movie name="title" bounds="0 640 0 480" frame_rate="60" scramble="1" scale="3 2">
  <export id="1" name="Logo"/>
  <import source="common"><character id="9" name="coin"/></import>
  <symbol id="2" name="Menu"/>
  <timeline>
    <label frame="0" name="intro"/>
    <scene frame="0" name="Scene 1"/>
    <frame>
      <bitmap id="1" width="64" height="32" image="logo.png"/>
      <sprite id="2" offset="1"><timeline><frame><remove depth="3"/></frame></timeline></sprite>
      <place depth="1" id="1" name="logo" translate="200 400" extended="4" blend="3"/>
      <tag code="122" long="1">01000200</tag>
    </frame>
    <frame><remove depth="1"/></frame>
  </timeline>
</movie>
XML

"$tool" movie.xml first.ixa
"$tool" movie.xml second.ixa
cmp first.ixa second.ixa || fail "the same description gave other bytes"
[ "$(hex first.ixa | cut -c3-8)" = "325849" ] || fail "magic of the native order"
"$tool" --other-order other.bsi movie.xml other.ixa
[ "$(hex other.ixa | cut -c1-6)" = "495832" ] || fail "magic of the other order"
[ "$(stat -c %s other.ixa)" = "$(stat -c %s first.ixa)" ] || fail "other order changed the size"
[ "$(hex other.bsi | tail -c 4)" = "0000" ] || fail "swap list not ended by 0"

# The smallest movie: one frame holding one remove tag, laid out by hand.
cat > tiny.xml <<'XML'
<movie bounds="0 640 0 480"><timeline><frame><remove depth="1"/></frame></timeline></movie>
XML
"$tool" tiny.xml tiny.ixa
# Header: version 0x200, bounds 0 640 0 480, rate 30.0, tables at 0x38,
# strings at 0x5C (4 bytes); timeline: 1 frame, 1 tag, frame table at 0x18,
# first tag at 0x1C; the frame (tag 0, 1 tag); remove tag (code 128) depth 1.
expected="0a325849600000000002000000000000""000080020000e0010000f04100000000"
expected="$expected""00000000380000003800000038000000""5c00000004000000"
expected="$expected""00000000010000000100000018000000180000001c000000"
expected="$expected""00001000""04000020""00000100""00000000"
[ "$(hex tiny.ixa)" = "$expected" ] || fail "tiny movie bytes: $(hex tiny.ixa)"

# Bad descriptions: exit 1 with the file, the node and the reason.
check_bad() {
  printf '%s' "$2" > bad.xml
  set +e
  "$tool" bad.xml out.ixa 2> err
  rc=$?
  set -e
  [ $rc -eq 1 ] || fail "$1: exit $rc"
  grep -qF "ixa-writer: bad.xml: $3" err || fail "$1: $(cat err)"
  [ ! -e out.ixa ] || fail "$1: output written"
}
check_bad "root" '<film/>' "/film: the description's root node must be 'movie'"
check_bad "unknown attribute" '<movie><timeline><frame><place depth="1" bogus="2"/></frame></timeline></movie>' \
  "/movie/timeline/frame/place: unknown attribute 'bogus'"
check_bad "bad number" '<movie><timeline><frame/><frame><remove depth="70000"/></frame></timeline></movie>' \
  "/movie/timeline/frame#1/remove: bad value '70000' for depth"
check_bad "missing attribute" '<movie><export name="a"/></movie>' "/movie/export: needs the attribute 'id'"
check_bad "unknown tag" '<movie><timeline><frame><jump/></frame></timeline></movie>' \
  "/movie/timeline/frame/jump: unknown tag 'jump'"
check_bad "odd body" '<movie><timeline><frame><tag code="122">010</tag></frame></timeline></movie>' \
  "/movie/timeline/frame/tag: odd number of hex digits"
check_bad "two timelines" '<movie><timeline/><timeline/></movie>' "/movie/timeline#1: a movie has one root timeline"
check_bad "sprite" '<movie><timeline><frame><sprite id="1"/></frame></timeline></movie>' \
  "/movie/timeline/frame/sprite: needs exactly one 'timeline' child"
check_bad "damage region" '<movie><damage from="nowhere">00</damage></movie>' \
  "/movie/damage: bad value 'nowhere' for from"
check_bad "damage past the end" '<movie><damage from="strings" at="4">00</damage></movie>' \
  "cannot write the movie: damage past the end of the data"
check_bad "broken document" '<movie><timeline>' "cannot read the document"
set +e
"$tool" missing.xml out.ixa 2> err; [ $? -eq 1 ] || fail "missing file accepted"
grep -q "ixa-writer: cannot read missing.xml" err || fail "missing file: $(cat err)"

# Bad arguments: exit 2 with the usage.
"$tool" 2> /dev/null; [ $? -eq 2 ] || fail "no arguments accepted"
"$tool" movie.xml 2> /dev/null; [ $? -eq 2 ] || fail "one file accepted"
"$tool" --bogus movie.xml x.ixa 2> /dev/null; [ $? -eq 2 ] || fail "unknown option accepted"
"$tool" movie.xml x.ixa --other-order 2> /dev/null; [ $? -eq 2 ] || fail "--other-order without a file accepted"
set -e
echo ok
