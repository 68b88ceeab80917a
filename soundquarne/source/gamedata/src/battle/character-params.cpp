// The character parameter file: "character_param_data" with one "param"
// per character, its values under "info". The array is sized by the count
// of "param" elements and read in file order.
#include <cctype>
#include <new>

#include "gamedata-battle.h"
#include "gamedata-property-file.h"
#include "kzm-log.h"
#include "music/music-fields.h"

// Loads the character parameters from XML into the member object's character array.
// ReadCharacterParams opens the file and passes its tree to ReadCharacterParamDocument, which
// counts the "param" nodes, has AllocateCharacters size the array, and then fills one slot per
// node through read_param. A failed load leaves an empty array rather than the earlier characters,
// and both GetCharacter forms answer null for an index outside the current count.
const char kCharacterParamPath[] = "/data/others/character_param.xml";

namespace {

constexpr uint32_t kCharacterParamReadFlags = 17;
constexpr uint32_t kCharacterTextSize = 260;

// Decimal numbers separated by anything else; at most kBattleWeakIds.
void parse_weak_ids(const char *text, int32_t ids[kBattleWeakIds]) {
  int32_t n = 0;
  for (const char *p = text; *p && n < kBattleWeakIds;) {
    // isdigit is only defined for unsigned char values and EOF, hence the cast: a byte above 0x7f
    // would otherwise be passed as a negative number. A minus sign is a separator like any other,
    // so "-5, 12" gives 5 and 12.
    if (!std::isdigit((unsigned char)*p)) {
      ++p;
      continue;
    }
    int64_t value = 0;
    // Once value reaches INT32_MAX no more digits are added, but the loop still consumes them, so
    // the tail of an overlong number is not read as a second id. Slots after the last number found
    // keep what they held.
    for (; std::isdigit((unsigned char)*p); ++p)
      if (value < INT32_MAX) value = value * 10 + (*p - '0');
    ids[n++] = value > INT32_MAX ? INT32_MAX : (int32_t)value;
  }
}

std::string read_character_text(property_node info, const char *name) {
  char text[kCharacterTextSize];
  music_fields::ReadRawText(info, name, text, sizeof text);
  return text;
}

void read_param(property_node info, CharacterParam *param) {
  uint8_t type = 0;
  uint32_t type_id = 0, card = 0;
  uint16_t atk_attr = 0, weak_attr = 0, skill = 0;
  int32_t hp = 0, atk = 0, spd = 0, crt = 0, phases[3] = {};
  music_fields::ReadU8(info, "type", &type);
  music_fields::ReadU32(info, "type_id", &type_id);
  music_fields::ReadS32(info, "hp", &hp);
  music_fields::ReadS32(info, "atk", &atk);
  music_fields::ReadS32(info, "spd", &spd);
  music_fields::ReadS32(info, "crt", &crt);
  music_fields::ReadS32(info, "hp1", &phases[0]);
  music_fields::ReadS32(info, "hp2", &phases[1]);
  music_fields::ReadS32(info, "hp3", &phases[2]);
  music_fields::ReadU16(info, "atk_attr", &atk_attr);
  music_fields::ReadU16(info, "weak_attr", &weak_attr);
  music_fields::ReadU16(info, "skill", &skill);
  music_fields::ReadU32(info, "geneca_id", &card);

  // Init comes first and the fields it is not given are assigned after it.
  param->Init((int32_t)type_id, type, 0, hp, atk, spd, crt, nullptr);
  param->atk_attr = atk_attr;
  param->weak_attr = weak_attr;
  param->skill = skill;
  // The id is stored signed with -1 for no card, so both 0 and a value that does not fit in int32
  // become -1.
  param->card_id = card == 0 || card > INT32_MAX ? -1 : (int32_t)card;
  for (int32_t i = 0; i < 3; ++i) param->hp_phases[i] = phases[i];
  // The first phase left empty holds the whole hit points.
  for (int32_t &phase : param->hp_phases)
    if (phase < 1) {
      // Only the first empty phase is filled: with hp 300, phases 100, 0, 0 become 100, 300, 0.
      // Three filled phases stay as read.
      phase = hp;
      break;
    }
  parse_weak_ids(read_character_text(info, "weak_id").c_str(), param->weak_ids);
  param->skill_name = read_character_text(info, "skill_name");
  param->skill_text = read_character_text(info, "skill_explain");
  param->skill_result_text = read_character_text(info, "skill_explain_ret");
}

int32_t count_params(property_node first) {
  int32_t n = 0;
  for (property_node p = first; p; p = NextSameNameNode(p)) ++n;
  return n;
}

}  // namespace

bool CBattleMemberGameData::AllocateCharacters(int32_t count) {
  // ClearMembers runs while the old characters still exist. A count of 0 is how the readers empty
  // the array, and after a failed allocation the count stays 0, so no index is accepted.
  ClearMembers();
  characters_.reset();
  characterCount_ = 0;
  if (count <= 0) return false;
  characters_.reset(new (std::nothrow) CharacterParam[(size_t)count]);
  if (!characters_) return false;
  characterCount_ = count;
  for (int32_t i = 0; i < count; ++i) characters_[(size_t)i].Clear();
  return true;
}

CharacterParam *CBattleMemberGameData::GetCharacter(int32_t index) {
  return index >= 0 && index < characterCount_ ? &characters_[(size_t)index] : nullptr;
}

const CharacterParam *CBattleMemberGameData::GetCharacter(int32_t index) const {
  return index >= 0 && index < characterCount_ ? &characters_[(size_t)index] : nullptr;
}

bool CBattleMemberGameData::ReadCharacterParamDocument(property doc) {
  if (!doc || !property_search(doc, nullptr, "/character_param_data")) {
    AllocateCharacters(0);
    return false;
  }
  property_node first = property_search(doc, nullptr, "/character_param_data/param");
  // Counting and filling walk the same chain of nodes, so slot i belongs to the i-th "param". If
  // the allocation fails the count is 0 and the loop below does nothing.
  AllocateCharacters(count_params(first));
  int32_t i = 0;
  for (property_node p = first; p && i < characterCount_; p = NextSameNameNode(p), ++i)
    read_param(FindPropertyNode(p, "info"), &characters_[(size_t)i]);
  return true;
}

bool CBattleMemberGameData::ReadCharacterParams() {
  CKzmProperty file(kCharacterParamPath, kCharacterParamReadFlags, 0);
  if (!file.GetTree()) {
    log_warning("battle", "cannot read %s", kCharacterParamPath);
    AllocateCharacters(0);
    return false;
  }
  return ReadCharacterParamDocument(file.GetTree());
}
