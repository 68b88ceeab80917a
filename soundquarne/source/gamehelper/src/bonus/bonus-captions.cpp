// The captions of the bonus kinds: Shift-JIS in region J, else English.
// Kind 26 carries colour markup for the result screen.
#include "gamehelper-bonus.h"
#include "gamehelper-cabinet.h"

namespace {

// Gives each bonus kind its fixed text: the row number in the table is the kind, and
// GetBonusCaption picks the column by region on every call. AddBonus falls back to it when it gets
// no caption, and add_counted builds its "x n" captions from it. The returned pointers go to
// string literals, so they stay valid for the whole run and must not be freed or written.
struct BonusCaption {
  const char *japanese;
  const char *english;
};

// The rows have no key, so one inserted in the middle shifts the kinds after it. The stage bonuses
// compute some kinds as a base plus a partner count (6, 9, 16 or 19 plus 1 to 3), so each "x 1" to
// "x 3" group must stay together and in order. A literal is split wherever a hex digit follows an
// escape: without the break, "\x83" and "e" would be read as one longer escape.
const BonusCaption kBonusCaptions[kBonusKinds] = {
    {"\x83X\x83" "e\x81[\x83W\x83{\x81[\x83i\x83X",
     "STAGE BONUS"},  // 0
    {"\x83X\x83y\x83V\x83\x83\x83\x8b\x8ay\x8b\xc8\x83{\x81[\x83i\x83X",
     "SPECIAL MUSIC BONUS"},  // 1
    {"\x83" "A\x83s\x81[\x83\x8b\x83J\x81[\x83h\x83{\x81[\x83i\x83X",
     "APPEAL CARD BONUS"},  // 2
    {"\x83V\x83\x83\x83" "C\x83j\x83\x93\x83O\x83O\x83\x8c\x81[\x83h",
     "SHINING GRADE"},  // 3
    {"\x83I\x83\x93\x83\x89\x83" "C\x83\x93\x83}\x83" "b\x83`\x83\x93\x83O",
     "ONLINE MATCHING"},  // 4
    {"ULTIMATE CHAIN",
     "ULTIMATE CHAIN"},  // 5
    {"PERFECT UC",
     "PERFECT UC"},  // 6
    {"SAVED x 1",
     "SAVED x 1"},  // 7
    {"SAVED x 2",
     "SAVED x 2"},  // 8
    {"SAVED x 3",
     "SAVED x 3"},  // 9
    {"\x83N\x83\x8a\x83G\x83" "C\x83^\x81[\x83}\x83" "b\x83`\x83\x93\x83O x 1",
     "CREATOR MATCHING x 1"},  // 10
    {"\x83N\x83\x8a\x83G\x83" "C\x83^\x81[\x83}\x83" "b\x83`\x83\x93\x83O x 2",
     "CREATOR MATCHING x 2"},  // 11
    {"\x83N\x83\x8a\x83G\x83" "C\x83^\x81[\x83}\x83" "b\x83`\x83\x93\x83O x 3",
     "CREATOR MATCHING x 3"},  // 12
    {"SHINE TO MATCHING",
     "STAFF MATCHING"},  // 13
    {"\x83\x8d\x81[\x83J\x83\x8b\x83}\x83" "b\x83`\x83\x93\x83O",
     "LOCAL MATCHING"},  // 14
    {"\x83h\x83\x89\x83}\x83" "e\x83" "B\x83" "b\x83N\x83Q\x81[\x83W",
     "DRAMATIC GAUGE"},  // 15
    {"\x83u\x83\x89\x83X\x83^\x81[\x83X\x83" "e\x81[\x83W\x83{\x81[\x83i\x83X",
     "BLASTER STAGE BONUS"},  // 16
    {"\x83u\x83\x89\x83X\x83^\x81[\x83}\x83" "b\x83`\x83\x93\x83O x 1",
     "BLASTER MATCHING x 1"},  // 17
    {"\x83u\x83\x89\x83X\x83^\x81[\x83}\x83" "b\x83`\x83\x93\x83O x 2",
     "BLASTER MATCHING x 2"},  // 18
    {"\x83u\x83\x89\x83X\x83^\x81[\x83}\x83" "b\x83`\x83\x93\x83O x 3",
     "BLASTER MATCHING x 3"},  // 19
    {"\x83v\x83\x8c\x83~\x83" "A\x83\x80\x83u\x83\x89\x83X\x83^\x81[\x83}\x83" "b\x83`\x83\x93\x83O x 1",
     "PREMIUM BLASTER MATCHING x 1"},  // 20
    {"\x83v\x83\x8c\x83~\x83" "A\x83\x80\x83u\x83\x89\x83X\x83^\x81[\x83}\x83" "b\x83`\x83\x93\x83O x 2",
     "PREMIUM BLASTER MATCHING x 2"},  // 21
    {"\x83v\x83\x8c\x83~\x83" "A\x83\x80\x83u\x83\x89\x83X\x83^\x81[\x83}\x83" "b\x83`\x83\x93\x83O x 3",
     "PREMIUM BLASTER MATCHING x 3"},  // 22
    {"VQT\x83`\x83\x83\x83\x93\x83s\x83I\x83\x93\x83}\x83" "b\x83`\x83\x93\x83O",
     "VQT CHAMPION MATCHING"},  // 23
    {"VQT\x83t\x83@\x83" "C\x83i\x83\x8a\x83X\x83g\x83}\x83" "b\x83`\x83\x93\x83O ",
     "VQT FINALIST MATCHING"},  // 24
    {"\x83V\x83\x83\x83" "C\x83j\x83\x93\x83O\x83R\x83\x93\x83v\x83\x8a\x81[\x83g",
     "SHINING COMPLETE"},  // 25
    {"[c:1bb367]TESSUM\x83{\x81[\x83i\x83X[/c]",
     "[c:1bb367]TESSUM BONUS[/c]"},  // 26
    {"\x83p\x83\x89\x83_\x83" "C\x83X\x83X\x83^\x81[\x83g\x83{\x81[\x83i\x83X",
     "PARADISE START BONUS"},  // 27
};

}  // namespace

const char *GetBonusCaption(int32_t kind) {
  // Checked before the table is touched; a kind outside it gets a plain word, so callers can
  // format the result without a null test.
  if (kind < 0 || kind >= kBonusKinds) return "BONUS";
  // A region that can't be read counts as J, because GetSoftRegion then returns 0. Kind 13 gives
  // "SHINE TO MATCHING" there and "STAFF MATCHING" elsewhere.
  return IsSoftRegionJ() ? kBonusCaptions[kind].japanese : kBonusCaptions[kind].english;
}
