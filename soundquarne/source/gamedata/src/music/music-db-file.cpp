// The music file: "mdb" with one "music" node per record, in the order the
// list keeps. Every value is optional; a missing one keeps the default the
// record format names, and validation repairs the rest.
#include <cstring>

#include "gamedata-music-db.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "gamedata-property-file.h"
#include "music/music-fields.h"

using namespace music_fields;

namespace {

// A 1-based edition or level in the file; absent: -1.
int32_t file_zero_based(property_node parent, const char *name) {
  // A stored 0 also comes out as -1 and cannot be told from an absent node; a stored 18 becomes
  // 17.
  uint8_t value = 0;
  return ReadU8(parent, name, &value) ? (int32_t)value - 1 : -1;
}

void parse_file_info(property_node info, MusicInfoData *r) {
  ReadRawText(info, "label", r->label, sizeof r->label);
  ReadRawText(info, "title_name", r->title_name, sizeof r->title_name);
  ReadRawText(info, "title_yomigana", r->title_yomigana, sizeof r->title_yomigana);
  ReadRawText(info, "artist_name", r->artist_name, sizeof r->artist_name);
  ReadRawText(info, "artist_yomigana", r->artist_yomigana, sizeof r->artist_yomigana);
  ReadRawText(info, "ascii", r->ascii, sizeof r->ascii);
  // The record keeps these numbers in fields of another type than the file does, so they pass
  // through a local and are assigned only after a successful read. One local can serve several
  // fields because a failed read never assigns it onward.
  uint32_t number = 0;
  if (ReadU32(info, "bpm_max", &number)) r->bpm_max = (int32_t)number;
  if (ReadU32(info, "bpm_min", &number)) r->bpm_min = (int32_t)number;
  ReadU32(info, "distribution_date", &r->distribution_date);
  ReadU16(info, "volume", &r->volume);
  uint16_t bg_no = 0;
  if (ReadU16(info, "bg_no", &bg_no)) r->bg_no = bg_no;
  uint8_t byte = 0;
  if (ReadU8(info, "genre", &byte)) r->genre = byte;
  ReadU8(info, "is_fixed", &r->is_fixed);
  r->version = file_zero_based(info, "version");
  r->inf_ver = file_zero_based(info, "inf_ver");
  int8_t demo_pri = 0;
  if (ReadS8(info, "demo_pri", &demo_pri)) r->demo_pri = demo_pri;
  // Has to follow the title_name read, as the escaped title is made from that field.
  EscapeTitle(r);
}

// Called only for a difficulty whose node exists; for the others the values from InitMusicInfoData
// stand until validation.
void parse_file_difficulty(property_node node, int32_t d, MusicInfoData *r) {
  r->level[d] = file_zero_based(node, "difnum");
  ReadRawText(node, "illustrator", r->illustrator[d], sizeof r->illustrator[d]);
  ReadRawText(node, "effected_by", r->effected_by[d], sizeof r->effected_by[d]);
  // The preset is a file code, not a record value: ConvertLimited turns 1 into 0, so a chart
  // without the node ends with 0.
  uint8_t limited = 1;
  ReadU8(node, "limited", &limited);
  r->limited[d] = ConvertLimited(limited);
  // Defaults go in before each read because the readers leave a field alone when its node is
  // missing. Reversing the two lines would wipe the value just read.
  r->price[d] = -1;
  ReadS32(node, "price", &r->price[d]);
  r->jacket_print[d] = -2;
  ReadS32(node, "jacket_print", &r->jacket_print[d]);
  r->jacket_mask[d] = 0;
  ReadS32(node, "jacket_mask", &r->jacket_mask[d]);
}

void parse_file_tags(property_node music, MusicInfoData *r) {
  for (property_node tag = FindPropertyNode(music, "tag"); tag; tag = NextSameNameNode(tag)) {
    // Testing before the write keeps tag_count at 8 or below; a ninth tag and those after it are
    // dropped.
    if (r->tag_count >= 8) break;
    uint32_t id = 0;
    property_get_attribute_u32(nullptr, tag, "id@", &id);
    r->tag[r->tag_count++] = (int32_t)id;
  }
}

}  // namespace

// Initializing comes first because the loader passes the same record for each node, and values a
// node omits must not carry over from the previous music. Validation comes last, when info,
// difficulties and tags are all in place.
void ParseMusicDbEntry(MusicInfoData *r, property_node music) {
  InitMusicInfoData(r);
  uint32_t id = 0;
  if (property_get_attribute_u32(nullptr, music, "id@", &id) >= 0) r->music_id = (int32_t)id;
  if (property_node info = FindPropertyNode(music, "info")) parse_file_info(info, r);
  property_node difficulty = FindPropertyNode(music, "difficulty");
  for (int32_t d = 0; d < kDifficultyCount; ++d)
    if (property_node node = FindPropertyNode(difficulty, kFileDifficultyNames[d]))
      parse_file_difficulty(node, d, r);
  parse_file_tags(music, r);
  ValidateMusicInfoData(r);
}

bool CheckMusicDbAtStart() {
  kzm_stat st;
  // With no file to look at there is nothing to complain about, so the answer is true; false means
  // the file is there but gives no tree or has no "mdb" root.
  if (kzm_fs_lstat(kMusicDbPath, &st) != 1) return true;
  CKzmProperty file(kMusicDbPath, kMusicDbReadFlags, 0);
  if (file.GetTree() && property_search(file.GetTree(), nullptr, "/mdb")) return true;
  log_warning("GAMEDATA", "the music database %s does not read as a music list: no musics can be played",
              kMusicDbPath);
  return false;
}

// The lists are emptied before the file is opened, so a failed open leaves no base musics instead
// of the previous ones.
bool CMusicInfoGameData::LoadMusicDb() {
  baseList_.clear();
  baseIndex_.clear();
  CKzmProperty file(kMusicDbPath, kMusicDbReadFlags, 0);
  if (!file.GetTree()) return false;
  return LoadMusicDbDocument(file.GetTree());
}

// Clears again because it can also be given a document directly. A document without the root
// leaves an empty list and returns false; a root with no music nodes also gives an empty list but
// returns true.
bool CMusicInfoGameData::LoadMusicDbDocument(property doc) {
  baseList_.clear();
  baseIndex_.clear();
  property_node root = property_search(doc, nullptr, "/mdb");
  if (root) {
    MusicInfoData record;
    for (property_node music = FindPropertyNode(root, "music"); music;
         music = NextSameNameNode(music)) {
      ParseMusicDbEntry(&record, music);
      AddMusic(record);
    }
  }
  // Needs the finished index, so it runs after the last AddMusic.
  ComputeLatestDate();
  return root != nullptr;
}
