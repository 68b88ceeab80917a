#!/usr/bin/env bash
# The shipped game module holds no test support: none of the names below
# (stub scenes and their script, the stand-ins' journals and scripted
# answers) is among its symbols or texts. The module's test variant,
# checked the same way, shows that the check sees them where they are.
#   test-support-symbols-test.sh SHIPPED-MODULE TEST-VARIANT
set -u
shipped=$1 variant=$2

test_support_names=(
  StubScene            # the stub scene, its script, rows and table
  stub_scenes          # the configuration's script node and its warning
  StandInJournal JournalOfStandIns
  ScriptStoryMovieNumber ScriptedStoryMovieNumber AnswerStory
)

# The names of the list that the file holds, one a line.
names_in() {
  local name symbols
  symbols=$(nm -C "$1") || return 1
  for name in "${test_support_names[@]}"; do
    if grep -q -F "$name" <<<"$symbols" || grep -q -a -F "$name" "$1"; then echo "$name"; fi
  done
}

[ -s "$shipped" ] && [ -s "$variant" ] || { echo "no module at $shipped or $variant"; exit 1; }
found=$(names_in "$shipped") || { echo "nm cannot read $shipped"; exit 1; }
if [ -n "$found" ]; then
  echo "the shipped module $shipped holds test support:"
  echo "$found"
  nm -C "$shipped" | grep -F "$(echo "$found" | head -1)" | head -5
  exit 1
fi
names_in "$variant" | grep -q -x StubScene || { echo "the test variant $variant shows no stub scene"; exit 1; }
echo "the shipped module holds none of: ${test_support_names[*]}"
