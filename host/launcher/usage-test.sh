#!/usr/bin/env bash
# A bad argument is named on stderr, with a pointer to --help, and the
# launcher exits with code 2 without booting.
set -u
launcher=$1
# arguments|text the message must hold
while IFS='|' read -r args expected; do
  # shellcheck disable=SC2086
  err=$("$launcher" $args 2>&1 >/dev/null)
  rc=$?
  if [ "$rc" -ne 2 ] || [[ "$err" != "kzm-launcher: $expected"* ]] || [[ "$err" == *"I:boot:"* ]] ||
      [[ "$err" != *"--help"* ]]; then
    echo "kzm-launcher $args: exit $rc"; echo "$err"; exit 1
  fi
done <<'CASES'
--heap-size 0|--heap-size 0: not a whole number of MiB from 1 to 2047
--heap-size 2048|--heap-size 2048: not a whole number
--heap-size=x|--heap-size x: not a whole number
--heap-size|--heap-size needs a size in MiB
--config|--config needs a file name
--config=|--config needs a file name
--frobnicate|unknown argument '--frobnicate'
extra|unknown argument 'extra'
--frames 0|--frames 0: not a whole number of frames above 0
--frames x|--frames x: not a whole number
--frames|--frames needs a number of frames
--input|--input needs a file name
--game-config=|--game-config needs a file name
--png-at|--png-at needs FRAME:FILE
--png-at 0:a.png|--png-at 0:a.png: not a frame above 0
--png-at 12|--png-at 12: not a frame above 0, a colon and a file name
--png-at 12:|--png-at 12:: not a frame
--png-at=x:a.png|--png-at x:a.png: not a frame
--frames 10 --png-at 11:a.png|--png-at 11:a.png: the run ends before that frame
--scene|--scene needs a process id
--scene 0|--scene 0: not a process id above 0
--play|--play needs MUSIC:DIFFICULTY
--play 101|--play 101: not a music id, a colon and a difficulty 0..4
--play 101:5|--play 101:5: not a music id
--play x:0|--play x:0: not a music id
--play -1:0|--play -1:0: not a music id
--play=101:01|--play 101:01: not a music id
--max-fps|--max-fps needs a number of frames a second
--max-fps 0|--max-fps 0: not a whole number of frames a second from 1 to 60
--max-fps 61|--max-fps 61: not a whole number
--max-fps=2x|--max-fps 2x: not a whole number
CASES
"$launcher" --help | grep -q "^usage: kzm-launcher" || { echo "--help gives no usage"; exit 1; }
