// Outside answers for the music data: the first byte picks what the rest
// is. 0: a common answer's day overrides over the demo-sized music file;
// 1: a music-record answer; 2: raw stage records through the stage list,
// its continuation rules and the save request writer. Afterwards every
// override keeps a safe folder name, every record its value ranges and the
// save request holds one entry per stored stage.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamedata-property-file.h"

namespace {

// Gives the 40 musics the ids 0, 37, 74 up to 1443, so an answer can hit both known ids and the
// gaps between them. Levels cover 0 to 19 and limited 0 to 3: id 7 at d = 3 gets level 16 and
// limited 2.
void boot() {
  fuzz_boot_game_data();
  CMusicInfoGameData *db = GetMusicInfo();
  for (int32_t id = 0; id < 40; ++id) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = id * 37;
    r.version = id % 5;
    std::strcpy(r.ascii, "music");
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      r.level[d] = (id + d * 3) % 20;
      r.limited[d] = (id + d) % 4;
    }
    // level[3] was just set but inf_ver was not, and overrides() demands that the two agree on
    // every record, including those an answer never names. The repair therefore has to come before
    // the record is added.
    ValidateMusicInfoData(&r);
    db->AddMusic(r);
  }
}

// The database is filled once by boot() and not rebuilt here, whereas music_records() and stages()
// reset their store first.
void overrides(property_node top) {
  CMusicInfoGameData *db = GetMusicInfo();
  db->LoadMusicOverrides(top);
  for (int32_t i = 0; i < db->GetMusicCount(); ++i) {
    const MusicInfoData *r = db->GetMusicByIndex(i);
    check(IsSafeMusicAscii(r->ascii));
    check(r->version >= 0 && r->version < 5 && r->bg_no >= 0 && r->bg_no < 82);
    check((r->level[3] == -1) == (r->inf_ver == -1));
    // The search is bounded by the field, so a missing terminator fails the check instead of being
    // read past.
    check(std::memchr(r->title_escaped, 0, sizeof r->title_escaped) != nullptr);
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      check(r->limited[d] >= 0 && r->limited[d] < 4);
      const char *chart = GetChartFilePath(r, d);
      // 12 is the length of "/data/music/"; an empty path fails here as well.
      check(std::strncmp(chart, "/data/music/", 12) == 0 && !std::strstr(chart, ".."));
    }
  }
}

void music_records(property_node top) {
  CMusicRecordGameData *records = GetMusicRecordGameData();
  records->Reset();
  records->ReadResponse(top);
  records->UpdateAllStatusWords();
  // Sweeps the whole id and difficulty range, not just what the answer named, so GetRecord must
  // return a record for pairs without a result too.
  for (int32_t id = 0; id < kMusicIdCount; ++id)
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      const MusicRecordData *r = records->GetRecord(id, d);
      check(r->clear_mark >= -1 && r->clear_mark <= 5 && r->grade >= -1 && r->grade <= 10);
      check(r->zemtra_value >= 0);
    }
  check(records->GetHighestClearedLevel() >= -1 && records->GetHighestClearedLevel() < 20);
  records->CountMusicsPlayedThisCredit();
}

// Cuts the bytes into record-sized pieces; a short last piece overwrites only the front of a
// cleared record. Empty input adds no stage, yet the queries and the writer still run on the empty
// list.
void stages(const uint8_t *data, size_t size) {
  CStageResultGameData *list = GetStageResultGameData();
  list->Reset();
  for (size_t at = 0; at < size; at += sizeof(StageResultData)) {
    StageResultData record;
    ClearStageResult(&record);
    size_t n = size - at < sizeof record ? size - at : sizeof record;
    std::memcpy(&record, data + at, n);
    record.player.gauge_rate = 0.5f;  // floats from raw bytes may be NaN
    record.player.chosen_gauge_rate = 0.5f;
    list->AddStage(record);
    CanRescueStage(record);
    // Both ends lie one outside the indexes 0 to kStagePartners - 1, to exercise the bounds
    // handling.
    for (int32_t k = -1; k <= kStagePartners; ++k) CanRescuePartner(record, k);
  }
  // AddStage was called once per piece without a limit, so the list itself has to hold the count
  // at 4.
  check(list->GetStageCount() <= 4);
  list->CanPlayNextStage();
  list->IsExtraStageOffered();
  list->IsPermissiveClearEarly();
  static std::vector<uint64_t> memory((1u << 16) / 8);
  property doc = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                 memory.data(), (uint32_t)(memory.size() * 8));
  property_node request = property_node_create(doc, nullptr, PROP_TYPE_VOID, "save");
  check(list->WriteSaveMusic(doc, request));
  int32_t infos = 0;
  for (property_node info = FindPropertyNode(request, "music/info"); info; info = NextSameNameNode(info))
    ++infos;
  // Compared with the stored count, not the number of pieces fed in, since the list may hold
  // fewer.
  check(infos == list->GetStageCount());
  property_destroy(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  if (size < 1) return 0;
  uint8_t which = data[0] % 3;
  // Raw stage bytes are no document, so this case leaves before the parse, which would turn most
  // of them away.
  if (which == 2) {
    stages(data + 1, size - 1);
    return 0;
  }
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = fuzz_read_document(data + 1, size - 1, &memory);
  if (!prop) return 0;
  if (property_node top = fuzz_top_node(prop)) which == 0 ? overrides(top) : music_records(top);
  // Runs even when there was no top element; the next input reuses the same static memory for its
  // document.
  property_destroy(prop);
  return 0;
}
