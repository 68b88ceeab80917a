// The bonus table of the extend entries of type 12: matching points, the
// blaster energy and the blaster texts. Its values live with the bonus
// rules that read them.
#include "extend/extend-numbers.h"
#include "extend/setting-tables.h"
#include "gamedata-manager.h"
#include "gamehelper-bonus.h"
#include "gamehelper-extend.h"

namespace {

// Anything but two parsed numbers is a failure, and callers must then leave the pair unread, since
// they do not initialise it.
bool read_bonus_pair(const char *text, int32_t pair[2]) { return ParseExtendIntList(text, pair, 2) == 2; }

bool set_creator_bonus(const char *text) {
  int32_t v[2];
  if (!read_bonus_pair(text, v)) return false;
  SetCreatorMatchingPoints(v[0], v[1]);
  return true;
}

bool set_staff_bonus(const char *text) {
  int32_t v[2];
  if (!read_bonus_pair(text, v)) return false;
  SetStaffMatchingPoints(v[0], v[1]);
  return true;
}

// All four numbers must be present, but only the second and fourth are used: "10,20,30,40" sets 20
// for the champion and 40 for the finalist.
bool set_vqt_bonus(const char *text) {
  int32_t v[4];
  if (ParseExtendIntList(text, v, 4) != 4) return false;
  SetChampionMatchingPoints(v[1]);
  SetFinalistMatchingPoints(v[3]);
  return true;
}

bool set_blaster_energy(const char *text) {
  int32_t v[2];
  if (!read_bonus_pair(text, v)) return false;
  SetResultParam(v[0]);
  SetResultFlag(v[1] != 0);
  return true;
}

// An index, one separator character, then the text.
bool set_blaster_text(const char *text) {
  int32_t index = 0;
  const char *rest = ParseExtendInt(text, &index);
  // The test for the end of the text keeps rest + 1 inside the string. The separator is skipped
  // whatever it is: "3,ABC" stores "ABC" under index 3 if that is below kResultTexts.
  if (!rest || !*rest || index < 0 || index >= kResultTexts) return false;
  return SetResultText(index, rest + 1);
}

const SettingRow kBonusRows[] = {
    {"createrbonus:", set_creator_bonus},   {"staffbonus:", set_staff_bonus},  {"vqtbonus:", set_vqt_bonus},
    {"blasterenergy:", set_blaster_energy}, {"blasterstr:", set_blaster_text},
};

const SettingKeyTable kBonusTable = {kBonusRows, (int32_t)(sizeof kBonusRows / sizeof *kBonusRows), nullptr,
                                     0};

}  // namespace

void ApplyExtendTypeSettings(int32_t type, const SettingKeyTable *table) {
  CExtendGameData *extend = GetExtendGameData();
  if (!extend) return;
  for (int32_t i = 0; i < extend->GetCount(type); ++i) {
    const ExtendData *entry = extend->GetEntry(type, i);
    // Lines are applied in entry order, then parameter order, so of two lines with the same key
    // the later one is applied last.
    for (int32_t k = 0; k < kExtendParams; ++k) ApplyConditionalSettingLine(entry->GetString(k), table);
  }
}

// The resets come first, so values from an earlier run do not linger when their entry is gone.
// They take effect even without extend data, in which case no setting is applied afterwards.
void ApplyBonusSettings() {
  ResetBonusParameters();
  ResetVqtList();
  if (CMusicInfoGameData *music = GetMusicInfoGameData()) music->ResetMarkedCharts();
  ApplyExtendTypeSettings(12, &kBonusTable);
}
