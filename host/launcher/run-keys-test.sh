#!/usr/bin/env bash
# The key table scripts/run --help prints is the README's, row for row.
#   run-keys-test.sh SOURCE_DIR
set -u
cd "$1" || exit 1
rows=$(scripts/run --help | grep '^| ') || { echo "FAIL: scripts/run --help prints no key table"; exit 1; }
while IFS= read -r row; do
  grep -qxF -- "$row" README.md || { echo "FAIL: README.md lacks the key row: $row"; exit 1; }
done <<<"$rows"
echo "PASS: $(wc -l <<<"$rows") rows"
