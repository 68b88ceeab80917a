#!/usr/bin/env bash
# Runs the launcher with the game module headless through the operator
# test mode: TEST in the attract loop leads to the MAIN MENU, an input
# script enters and leaves every row (the menus not built yet are stub
# scenes returning at once) and, in I/O CHECK, the input and the lamp
# check, saves FREE PLAY ON in COIN OPTIONS and
# leaves with EVENT MODE; the clock is set on the way. Then the game starts
# again in the same folder with --scene 59: BOOKKEEPING is switched ON and
# saved, coins go in during the attract loop and TEST leads to the MAIN
# MENU, where EVENT MODE, which free play alone enables, is two rows up
# from the first and ends the test mode. A third start with --scene 59
# opens on the 7-day page, which shows those coins, and goes on through
# the MAIN MENU to PATTERN 1, which shows the price the first run saved.
# The first run's frames are checked: the MAIN MENU as it stands, COLOR
# CHECK's pattern, the coin menu saving, the income log's password and its first page;
# and the board's output trace, for the sound levels, the lamps and the
# coin blocker. The scripts wait for the scenes they drive, not for
# frames.
#   testmenu-run-test.sh LAUNCHER OV3_CONFIG GAME_CONFIG REGION_CHECK FONT_LIST
set -u
launcher=$1 ov3_config=$2 game_config=$3 region_check=$4 font_list=$5
. "$(dirname "$0")/game-run-helpers.sh"

# Buttons: 3 START, 4 BT-A, 5 BT-B, 7 BT-D, 8 FX-L, 9 FX-R.
press() { printf '%d button %d down\n%d button %d up\n' "$1" "$2" $(($1 + 1)) "$2"; }
# Both FX buttons held for a few frames.
press_fx() { printf '%d button 8 down\n%d button 9 down\n%d button 8 up\n%d button 9 up\n' \
  "$1" $(($1 + 1)) $(($1 + 5)) $(($1 + 5)); }

# The MAIN MENU's rows in region J, top to bottom (UPDATE SETTINGS and QC
# MODE are hidden), each entered with START after a BT-B, and what each
# menu is given: GAME OPTIONS, ECOMODE OPTIONS and CLOCK are left by EXIT
# (BT-A, START), as is SOUND OPTIONS, CLOCK saves the time it shows (BT-A twice,
# START), COLOR CHECK without the monitor's control by START,
# NETWORK OPTIONS calls NETWORK CHECK (BT-B, START) and WIRELESS NETWORK
# CHECK (BT-B, START), leaves each by START and then itself by EXIT (BT-A
# three times, START), COIN
# OPTIONS turns FREE PLAY ON and saves (BT-D, BT-B twice, START), ALL
# FACTORY SETTINGS is answered NO (START), SCREEN CHECK, ROM CHECK (its
# checks end at once without a data list) and SYSTEM INFORMATION are left
# by START. EVENT MODE comes last.
# VIRTUAL COIN from its first row: OPERATION SETTINGS, in it the TAX RATE
# SETTING left by EXIT (BT-B twice, START), PATTERN 1 with its BASIC RATE
# up one and saved (BT-D, BT-A twice, START), SCHEDULE left from its day
# table by EXIT (BT-A, START), then its EXIT; SUPPLY with one more extra
# value set (BT-D, BT-B twice, START); INCOME LOG with the operator
# password typed on the ten-key, left by START; PLAYER'S LOG with
# a card the e-money does not know and its PIN, which the menu tells and
# leaves; then EXIT.
keypad_digits() {
  local digit i=0
  for digit in $(echo "$2" | grep -o .); do
    printf '%d keypad %s down\n%d keypad %s up\n' $(($1 + 3 * i)) "$digit" $(($1 + 3 * i + 1)) "$digit"
    i=$((i + 1))
  done
}
vcoin_keys() {
  at=$((at + 15))
  press $at 3
  press $((at + 10)) 3
  press $((at + 20)) 5
  press $((at + 25)) 5
  press $((at + 30)) 3
  press $((at + 40)) 5
  press $((at + 45)) 3
  press $((at + 55)) 7
  press $((at + 60)) 4
  press $((at + 65)) 4
  press $((at + 70)) 3
  at=$((at + 210))
  press $at 5
  press $((at + 5)) 5
  press $((at + 10)) 5
  press $((at + 15)) 3
  press $((at + 25)) 4
  press $((at + 30)) 3
  press $((at + 40)) 5
  press $((at + 45)) 3
  at=$((at + 60))
  press $at 5
  press $((at + 5)) 3
  press $((at + 15)) 7
  press $((at + 20)) 5
  press $((at + 25)) 5
  press $((at + 30)) 3
  at=$((at + 170))
  press $at 5
  press $((at + 5)) 3
  keypad_digits $((at + 15)) 13572468
  # The password's prompt and boxes, and once the ten-key has typed it
  # whole, the check's line with the boxes gone.
  income_boxes_frame=$((at + 27))
  income_checked_frame=$((at + 120))
  # The log's first page, the last 7 days, after the check's 180 frames.
  income_page_frame=$((at + 250))
  at=$((at + 260))
  press $at 3
  at=$((at + 10))
  press $at 5
  press $((at + 5)) 3
  printf '%d card 0123456789ABCDEF\n' $((at + 20))
  keypad_digits $((at + 40)) 2580
  at=$((at + 270))
  press $at 5
  press $((at + 5)) 3
  at=$((at + 20))
}

menu_keys() {
  at=100
  # I/O CHECK: INPUT CHECK left by both FX buttons, LAMP CHECK by START,
  # then EXIT past the two spacers.
  press $at 3
  press $((at + 10)) 3
  press_fx $((at + 20))
  press $((at + 35)) 5
  press $((at + 40)) 3
  press $((at + 50)) 3
  press $((at + 60)) 5
  press $((at + 65)) 3
  at=$((at + 80))
  for row in 50 51 52 71 72 61 62 54 60 63 78 74; do
    press $at 5
    press $((at + 5)) 3
    case $row in
      50 | 74)
        press $((at + 15)) 3
        at=$((at + 30))
        ;;
      52)
        press $((at + 15)) 3
        at=$((at + 40))
        ;;
      72 | 71 | 62)
        press $((at + 15)) 4
        press $((at + 20)) 3
        at=$((at + 40))
        ;;
      51)
        colour_frame=$((at + 10))
        press $((at + 15)) 3
        at=$((at + 40))
        ;;
      60)
        press $((at + 15)) 4
        press $((at + 20)) 4
        press $((at + 25)) 3
        at=$((at + 170))
        ;;
      54)
        press $((at + 15)) 5
        press $((at + 20)) 3
        press $((at + 30)) 3
        press $((at + 40)) 5
        press $((at + 45)) 3
        press $((at + 55)) 3
        press $((at + 65)) 4
        press $((at + 70)) 4
        press $((at + 75)) 4
        press $((at + 80)) 3
        at=$((at + 100))
        ;;
      61)
        press $((at + 15)) 7
        press $((at + 20)) 5
        press $((at + 25)) 5
        press $((at + 30)) 3
        at=$((at + 190))
        ;;
      78)
        press $((at + 15)) 3
        at=$((at + 170))
        ;;
      63)
        vcoin_keys
        ;;
      *) at=$((at + 20)) ;;
    esac
  done
  press $at 5
  press $((at + 5)) 3
  end_frame=$((at + 100))
}

stub_scenes() {
  echo "<stub_scenes>"
  stub_row 1 1 0 ""
  stub_row 11 1 0 ""
  stub_row 13 100000 0 ""
  echo "</stub_scenes>"
  # The e-money the VIRTUAL COIN menus reach.
  printf '<credit><emoney><operator_password __type="str">13572468</operator_password>'
  printf '<supply_limit __type="s32">100</supply_limit></emoney></credit>\n'
}

case=test-mode
prepare test-mode
link_fonts "$font_list"
stub_scenes >"$work/stubs.xml"
sed -e "/<mounttable>/e cat $work/stubs.xml" \
  -e 's|<boot_pass_ms __type="u32">16</boot_pass_ms>|<boot_pass_ms __type="u32">1</boot_pass_ms>|' \
  "$game_config" >"$work/game.xml"
printf '# TEST in the attract loop\n10 wait StubScene: process 13 WARNING_SCENE\n40 T down\n41 T up\n' >"$work/keys.txt"
menu_keys >>"$work/keys.txt"
run --png-at 70:main.png --png-at "$colour_frame:colour.png" --png-at 415:saving.png --png-at "$income_boxes_frame:boxes.png" --png-at "$income_checked_frame:checked.png" --png-at "$income_page_frame:income.png" --frames "$end_frame" --game-config "$work/game.xml" --input "$work/keys.txt"; rc=$?
[ "$rc" -eq 0 ] || fail "test-mode run exited $rc"
rows=""
for name in "TestMenu: process 44 IO_TEST_MENU" "TestMenu: process 46 IO_INPUT_CHECK_TEST_MENU" \
  "TestMenu: process 48 IO_LAMP_CHECK_TEST_MENU" "TestMenu: process 50 SCREEN_TEST_MENU" \
  "TestMenu: process 51 COLOR_TEST_MENU" "TestMenu: process 52 ROM_CHECK_TEST_MENU" \
  "TestMenu: process 71 SOUND_TEST_MENU" "TestMenu: process 72 GAME_TEST_MENU" \
  "TestMenu: process 61 COIN_TEST_MENU" "TestMenu: process 62 ECO_MODE_TEST_MENU" \
  "TestMenu: process 54 NETWORK_TEST_MENU" "TestMenu: process 55 NETWORK_CHECK_MENU" \
  "TestMenu: process 56 ZLB_CHECK_MENU" "TestMenu: process 60 CLOCK_TEST_MENU" \
  "TestMenu: process 63 VR_MAIN_TEST_MENU" "TestMenu: process 64 VR_SETTING_TEST_MENU" \
  "TestMenu: process 65 VR_TAX_RATE_TEST_MENU" "TestMenu: process 67 VR_PRICE_TEST_MENU" \
  "TestMenu: process 66 VR_SCHEDULE_TEST_MENU" "TestMenu: process 68 VR_SUPPLY_TEST_MENU" \
  "TestMenu: process 69 VR_INCOMELOG_TEST_MENU" "TestMenu: process 70 VR_PLAYERLOG_TEST_MENU" \
  "TestMenu: process 78 ALL_FACTORY_SETTINGS" \
  "TestMenu: process 74 SYSTEM_INFO_TEST_MENU"; do
  rows+="$name"$'\n'
done
mapfile -t row_lines <<<"${rows%$'\n'}"
in_order "Flow: 2: 4 returned 0 -> 3" "Flow: 3: -1 returned 0 -> 43" "TestMenu: process 43 MAIN_TEST_MENU" \
  "${row_lines[@]}" "MainTestMenu: the test mode ends in operation mode 1" \
  "Flow: 3: 43 returned 0 -> 2147483647" "Flow: 2: 3 returned 0 -> 4" "I:App: shutdown: exit 0"
grep -q "settings could not be written" "$work/err" && fail "a settings file was not written"
# The board's output trace: the stored sound levels A and B (30 each, the
# factory's) reached the amplifier, its first and woofer channels at the
# board's levels 4 and 0; the input check opened the coin blocker and
# closed it when it was left, and the lamp check lit lamps.
trace=$work/debug/io-trace.txt
awk '$2 == "jrma_req_volume_control" && $3 == 4 && $6 == 0 { volume = 1 }
     $2 == "jrma_control_coin_blocker_open" { open = 1 }
     open && $2 == "jrma_control_coin_blocker_close" { closed = 1 }
     $2 == "jrma_control_button_led" && $4 == 1 { lit = 1 }
     END { exit !(volume && closed && lit) }' "$trace" ||
  fail "the board's trace lacks the sound levels, the blocker or the lamps"
# The credit library's trace of its calls: the one extra value SUPPLY set,
# the income log opened with the password and the player's log asked for
# with the card's PIN, in that order, and then EXIT's abort; neither
# secret in clear.
grep -E '^wbq_ovcoin_(supply_extra|incomelog|playerlog|abort)\(' "$work/debug/credit-calls.txt" | tail -n 4 |
  tr '\n' ' ' | grep -qxF 'wbq_ovcoin_supply_extra(1, 1) wbq_ovcoin_incomelog(****) wbq_ovcoin_playerlog(1, ****) wbq_ovcoin_abort() ' ||
  fail "the credit library's trace lacks the VIRTUAL COIN menus' calls"
grep -qE "13572468|2580" "$work/debug/credit-calls.txt" && fail "a secret in clear in the credit library's trace"

# The printed text of a menu row, left aligned at x 100 from y 100 on, 24
# pixels a row; of a line centred on x 540 at y.
row() { echo "100,$((100 + 24 * $1)),200,24=$2"; }
centred() { echo "440,$1,200,24=$2"; }
# The MAIN MENU stands with the cursor on I/O CHECK, the twelve rows under
# it white; the coin menu, FREE PLAY turned ON and saved, has the cursor on
# SAVE AND EXIT (FACTORY SETTINGS above, EXIT below) and says NOW SAVING.
main_rows=()
for i in $(seq 1 12); do main_rows+=("$(row "$i" white)"); done
"$region_check" "$work/main.png" "$(centred 16 lit)" "$(row 0 red)" "${main_rows[@]}" ||
  fail "the MAIN MENU's picture"
"$region_check" "$work/saving.png" "$(centred 16 lit)" "$(row 0 white)" "$(row 3 white)" "$(row 4 red)" \
  "$(row 5 white)" "$(centred 1660 red)" || fail "the coin menu's NOW SAVING picture"
# COLOR CHECK's pattern: the RED row's last cell near full red, its first
# black, the white bar under the rows.
"$region_check" "$work/colour.png" "738,120,18,32=red" "180,120,18,32=dark" "180,344,576,4=white" ||
  fail "the colour check's pattern"
# The income log asks for its password: the prompt and the boxes; the
# password typed on the ten-key is checked, the boxes gone.
"$region_check" "$work/boxes.png" "$(centred 100 lit)" "$(centred 148 lit)" || fail "the password boxes' picture"
"$region_check" "$work/checked.png" "$(centred 100 lit)" "$(centred 148 dark)" ||
  fail "the password typed on the ten-key did not reach the income log"
# The income log's first page: its heading, the labels at x 340 and their
# values right-aligned at 740 (a number, or the red dash of a day without
# data) on the lines of TODAY and YESTERDAY, the spacer line between empty.
log_line() { echo "$1,$((100 + 24 * $2)),$3,24=$4"; }
"$region_check" "$work/income.png" "$(centred 64 lit)" "$(log_line 340 0 60 lit)" "$(log_line 700 0 40 lit)" \
  "$(log_line 340 4 100 lit)" "$(log_line 700 4 40 lit)" "$(log_line 340 3 400 dark)" ||
  fail "the income log's first page"

# The same folder again, straight into BOOKKEEPING: ON (START), down to
# SAVE AND EXIT (BT-B twice), START; its NOW SAVING, then the attract
# loop, where twelve coins go in; TEST and in the MAIN MENU BT-A twice,
# START. Entering the test mode writes the record.
case=restart
{
  echo "10 wait TestMenu: process 59 BOOKKEEPING_TEST_MENU"
  press 20 3
  press 30 5
  press 35 5
  press 45 3
  echo "60 wait StubScene: process 13 WARNING_SCENE"
  echo "70 coin 12"
  printf '90 T down\n91 T up\n'
  echo "100 wait TestMenu: process 43 MAIN_TEST_MENU"
  press 110 4
  press 120 4
  press 130 3
} >"$work/keys2.txt"
run --frames 230 --game-config "$work/game.xml" --scene 59 --input "$work/keys2.txt"; rc=$?
[ "$rc" -eq 0 ] || fail "the restart exited $rc"
in_order "Flow: 2: -1 returned 0 -> 59" "TestMenu: process 59 BOOKKEEPING_TEST_MENU" "Flow: 2: 59 returned 0 -> 4" \
  "StubScene: process 13 WARNING_SCENE" "Flow: 3: -1 returned 0 -> 43" "TestMenu: process 43 MAIN_TEST_MENU" \
  "MainTestMenu: the test mode ends in operation mode 1" "I:App: shutdown: exit 0"
grep -q "could not be written" "$work/err" && fail "a settings file was not written"

# Once more: with recording on BOOKKEEPING opens on the 7-day page: its
# title and page name and every line's label and value (the values right
# aligned at x 690, 13 pixels a digit). The twelve coins are on TODAY's
# line, their tens digit lit (on YESTERDAY's when midnight fell between
# the runs); the days before have no data, a red "-". START leaves for
# the attract loop, TEST leads to the MAIN MENU and down to VIRTUAL COIN,
# OPERATION SETTINGS and PATTERN 1, which shows the BASIC RATE the first
# run saved, red as a value off its factory setting.
case=book-page
{
  echo "10 wait TestMenu: process 59 BOOKKEEPING_TEST_MENU"
  press 30 3
  echo "40 wait StubScene: process 13 WARNING_SCENE"
  printf '50 T down\n51 T up\n'
  echo "60 wait TestMenu: process 43 MAIN_TEST_MENU"
  for k in $(seq 0 9); do press $((70 + 5 * k)) 5; done
  press 125 3
  echo "135 wait TestMenu: process 63 VR_MAIN_TEST_MENU"
  press 150 3
  echo "160 wait TestMenu: process 64 VR_SETTING_TEST_MENU"
  press 175 5
  press 185 3
  echo "195 wait TestMenu: process 67 VR_PRICE_TEST_MENU"
} >"$work/keys3.txt"
run --png-at 20:week.png --png-at 215:price.png --frames 225 --game-config "$work/game.xml" --scene 59 \
  --input "$work/keys3.txt"; rc=$?
[ "$rc" -eq 0 ] || fail "the bookkeeping page run exited $rc"
in_order "TestMenu: process 59 BOOKKEEPING_TEST_MENU" "TestMenu: process 43 MAIN_TEST_MENU" \
  "TestMenu: process 67 VR_PRICE_TEST_MENU" "I:App: shutdown: exit 0"
digit() { echo "$((690 - 13 * $1)),$((100 + 24 * $2)),13,24=$3"; }
week_lines=()
for line in 0 1 2 4; do week_lines+=("390,$((100 + 24 * line)),120,24=lit" "$(digit 1 "$line" lit)"); done
for line in 5 6 7 8 9 10; do week_lines+=("390,$((100 + 24 * line)),120,24=lit" "$(digit 1 "$line" red)"); done
"$region_check" "$work/week.png" "$(centred 16 lit)" "$(centred 40 lit)" "${week_lines[@]}" \
  "390,172,300,24=dark" || fail "the 7-day page"
"$region_check" "$work/week.png" "$(digit 2 0 lit)" "$(digit 2 4 dark)" >/dev/null ||
  "$region_check" "$work/week.png" "$(digit 2 0 dark)" "$(digit 2 4 lit)" ||
  fail "the coins of the attract loop on the 7-day page"
# PATTERN 1 after the restarts: BASIC RATE's value red, off its factory
# setting, the one below it green.
"$region_check" "$work/price.png" "600,100,80,24=red" "600,124,130,24=green" ||
  fail "the pattern editor lost the saved BASIC RATE"
exit 0
