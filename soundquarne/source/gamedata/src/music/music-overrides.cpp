// The day's replacement records from the common answer's "music" node.
// Each "info" starts from the record the id answers with now (the base
// record, or an earlier replacement in the same answer) and overwrites only
// what it carries; its per-difficulty values sit in the node right after
// it. A JSON answer cannot keep the two side by side: it brings every
// "info" first and every "difficulty" after them, and then the n-th
// "difficulty" belongs to the n-th "info". A replacement ascii name that could leave the music folder is not
// taken: the record keeps the name it had.
#include <cstring>
#include <vector>

#include "gamedata-music-db.h"
#include "gamedata-property-file.h"
#include "music/music-fields.h"

using namespace music_fields;

namespace {

void read_u32_as_s32(property_node node, const char *name, int32_t *field) {
  uint32_t value = 0;
  if (ReadU32(node, name, &value)) *field = (int32_t)value;
}

void parse_override_texts(property_node info, MusicInfoData *r) {
  char title[sizeof r->title_name];
  std::memcpy(title, r->title_name, sizeof title);
  ReadOverrideText(info, "title_name", r->title_name, sizeof r->title_name);
  if (std::memcmp(title, r->title_name, sizeof title) != 0) EscapeTitle(r);
  ReadOverrideText(info, "title_yomigana", r->title_yomigana, sizeof r->title_yomigana);
  ReadOverrideText(info, "artist_name", r->artist_name, sizeof r->artist_name);
  ReadOverrideText(info, "artist_yomigana", r->artist_yomigana, sizeof r->artist_yomigana);
  char ascii[sizeof r->ascii];
  std::memcpy(ascii, r->ascii, sizeof ascii);
  ReadOverrideText(info, "ascii", ascii, sizeof ascii);
  if (IsSafeMusicAscii(ascii)) std::memcpy(r->ascii, ascii, sizeof ascii);
  ReadOverrideText(info, "label", r->label, sizeof r->label);
}

void parse_override_numbers(property_node info, MusicInfoData *r) {
  read_u32_as_s32(info, "bpm_max", &r->bpm_max);
  read_u32_as_s32(info, "bpm_min", &r->bpm_min);
  ReadU32(info, "date", &r->distribution_date);
  ReadU16(info, "volume", &r->volume);
  read_u32_as_s32(info, "version", &r->version);
  read_u32_as_s32(info, "inf_ver", &r->inf_ver);
  read_u32_as_s32(info, "bg_no", &r->bg_no);
  read_u32_as_s32(info, "genre", &r->genre);
  read_u32_as_s32(info, "demo_pri", &r->demo_pri);
}

void parse_override_difficulty(property_node node, int32_t d, MusicInfoData *r) {
  ReadOverrideText(node, "illustrator", r->illustrator[d], sizeof r->illustrator[d]);
  ReadOverrideText(node, "effected_by", r->effected_by[d], sizeof r->effected_by[d]);
  uint32_t value = 0;
  if (ReadU32(node, "level", &value)) {
    int64_t level = (int64_t)value - 1;
    r->level[d] = level < 0 || level > INT32_MAX ? -1 : (int32_t)level;
  }
  read_u32_as_s32(node, "price", &r->price[d]);
  if (ReadU32(node, "limited", &value)) r->limited[d] = ConvertLimited((int32_t)value);
  read_u32_as_s32(node, "jacket_print", &r->jacket_print[d]);
  read_u32_as_s32(node, "jacket_mask", &r->jacket_mask[d]);
}

// The per-difficulty node of each "info" below the answer's "music" node.
std::vector<property_node> override_difficulties(property_node music, const std::vector<property_node> &infos) {
  std::vector<property_node> after(infos.size());
  bool grouped = infos.size() > 1;
  for (size_t i = 0; i < infos.size(); ++i) {
    after[i] = property_node_traversal(infos[i], PROP_TRAVERSE_NEXT);
    if (i + 1 < infos.size() && after[i] != infos[i + 1]) grouped = false;
  }
  property_node difficulty = FindPropertyNode(music, "difficulty");
  if (!grouped || !difficulty) return after;
  for (property_node &node : after) {
    node = difficulty;
    difficulty = difficulty ? NextSameNameNode(difficulty) : nullptr;
  }
  return after;
}

}  // namespace

void CMusicInfoGameData::ParseOverride(property_node info, property_node difficulties, MusicInfoData *r) const {
  InitMusicInfoData(r);
  uint32_t id = 0;
  if (!ReadU32(info, "music_id", &id)) return;
  const MusicInfoData *current = id <= INT32_MAX ? FindMusic((int32_t)id) : nullptr;
  if (!current) return;
  *r = *current;
  parse_override_texts(info, r);
  parse_override_numbers(info, r);
  for (int32_t d = 0; d < kDifficultyCount; ++d)
    if (property_node node = FindPropertyNode(difficulties, kOverrideDifficultyNames[d]))
      parse_override_difficulty(node, d, r);
  ValidateMusicInfoData(r);
}

bool CMusicInfoGameData::LoadMusicOverrides(property_node answer) {
  overrideList_.clear();
  overrideIndex_.clear();
  property_node music = FindPropertyNode(answer, "music");
  std::vector<property_node> infos;
  for (property_node info = FindPropertyNode(music, "info"); info; info = NextSameNameNode(info)) infos.push_back(info);
  std::vector<property_node> difficulties = override_difficulties(music, infos);
  for (size_t i = 0; i < infos.size(); ++i) {
    MusicInfoData record;
    ParseOverride(infos[i], difficulties[i], &record);
    overrideList_.push_back(record);
    overrideIndex_[record.music_id] = overrideList_.size() - 1;
  }
  ComputeLatestDate();
  return true;
}
