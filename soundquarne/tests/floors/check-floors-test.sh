#!/bin/bash
# The floor check on a module of two floors: it passes while the upper
# folder includes the lower one, and fails, naming the line, on an include
# upward, on one across a floor, and on a folder the floors do not name.
set -u
check=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

write_module() {
  rm -rf "$dir/m"
  mkdir -p "$dir/m/low/include" "$dir/m/low/src" "$dir/m/side/include" "$dir/m/high/src"
  cat > "$dir/m/README.md" <<'TEXT'
## Floors
1. `low`, `side` — the lower floor; `high` is quoted here but stands above.
2. `high` — the upper floor.

## After
3. `nowhere` — not a floor: another section.
TEXT
  echo '#include "low-api.h"' > "$dir/m/high/src/high.cpp"
  echo '// the lower floor' > "$dir/m/low/include/low-api.h"
  echo '// the same floor' > "$dir/m/side/include/side-api.h"
  echo '// the upper floor' > "$dir/m/high/src/high.h"
  echo '#include "../include/low-api.h"' > "$dir/m/low/src/low.cpp"
}

write_module
out=$("$check" "$dir/m") || fail "a downward include fails: $out"

write_module
printf '#include <vector>\n#include "high.h"\n' >> "$dir/m/low/src/low.cpp"
out=$("$check" "$dir/m") && fail "an upward include passes"
grep -q '^low/src/low.cpp:3: includes high/src/high.h of `high` (floor 2) from `low` (floor 1)$' <<<"$out" ||
  fail "the upward include is not named: $out"

write_module
echo '#include "side-api.h"' >> "$dir/m/low/src/low.cpp"
out=$("$check" "$dir/m") && fail "an include across one floor passes"
grep -q 'low/src/low.cpp:2: includes side/include/side-api.h of `side` (floor 1)' <<<"$out" ||
  fail "the include across the floor is not named: $out"

write_module
mkdir -p "$dir/m/stray" && echo '' > "$dir/m/stray/stray.cpp"
out=$("$check" "$dir/m") && fail "a folder on no floor passes"
grep -q '^stray/stray.cpp: its folder is on no floor' <<<"$out" || fail "the stray folder is not named: $out"
echo "ok"
