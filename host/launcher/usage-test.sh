#!/usr/bin/env bash
# Bad arguments give the usage text and exit code 2 without booting.
set -u
launcher=$1
for args in "--heap-size 0" "--heap-size 2048" "--heap-size" "--heap-size=x" "--config" "--config=" \
    "--frobnicate" "extra"; do
  # shellcheck disable=SC2086
  err=$("$launcher" $args 2>&1 >/dev/null)
  rc=$?
  if [ "$rc" -ne 2 ] || [[ "$err" != usage:* ]] || [[ "$err" == *"I:boot:"* ]]; then
    echo "kzm-launcher $args: exit $rc"; echo "$err"; exit 1
  fi
done
"$launcher" --help | grep -q "^usage: kzm-launcher" || { echo "--help gives no usage"; exit 1; }
