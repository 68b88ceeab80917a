// The music-record object: its reset (empty records named after the music
// database, a bounded wait for the common data, then the open states the
// rules give), the music-record answer and the table-wide queries.
#include <algorithm>
#include <thread>

#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "kzm-thread.h"
#include "kzm-time.h"

namespace {

constexpr uint64_t kCommonWaitMs = 30000;
constexpr uint32_t kCommonWaitStepMs = 16;

uint64_t platform_ms() { return kzm_time_get_msec(); }
void platform_sleep(uint32_t ms) { kzm_thread_delay(ms); }
void no_requests() {}

// The module is loaded, and its statics made, on the main thread.
const std::thread::id g_mainThread = std::this_thread::get_id();

const CommonWaitHooks kPlatformWait = {platform_ms, platform_sleep, no_requests};
CommonWaitHooks g_wait = kPlatformWait;

const MusicInfoData *find_music(int32_t music_id) {
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  return db ? db->FindMusic(music_id) : nullptr;
}

}  // namespace

void SetCommonWaitHooks(const CommonWaitHooks *hooks) { g_wait = hooks ? *hooks : kPlatformWait; }

CMusicRecordGameData::CMusicRecordGameData() {
  for (int32_t d = 0; d < kDifficultyCount; ++d)
    for (MusicRecordData &record : records_[d]) InitMusicRecordData(&record, d);
}

void CMusicRecordGameData::Initialize() {
  Reset();
  levelCapRank_ = -1;
  highestClearedLevel_ = -1;
}

// The request machine and the load state belong to the main thread: a
// reset on another thread (the join's background job) only waits for the
// loaded flag and never steps the machine beside the main loop.
void CMusicRecordGameData::WaitForCommonData() {
  CCommonGameData *common = GetCommonGameData();
  if (!common) return;
  uint64_t start = g_wait.now_ms();
  if (std::this_thread::get_id() != g_mainThread) {
    while (!common->IsLoaded() && g_wait.now_ms() - start < kCommonWaitMs) g_wait.sleep_ms(kCommonWaitStepMs);
    return;
  }
  while (common->IsLoadInProgress() && g_wait.now_ms() - start < kCommonWaitMs) {
    g_wait.sleep_ms(kCommonWaitStepMs);
    g_wait.update_requests();
    if (common->UpdateLoad()) break;
  }
}

void CMusicRecordGameData::Reset() {
  levelCapRank_ = -1;
  highestClearedLevel_ = -1;
  for (int32_t d = 0; d < kDifficultyCount; ++d) {
    for (int32_t id = 0; id < kMusicIdCount; ++id) {
      MusicRecordData &record = records_[d][id];
      InitMusicRecordData(&record, d);
      record.clear_mark = 0;
      record.grade = 0;
      if (find_music(id)) record.music_id = id;
    }
  }
  WaitForCommonData();
  for (int32_t d = 0; d < kDifficultyCount; ++d)
    for (int32_t id = 0; id < kMusicIdCount; ++id) SetChartOpenState(id, d, 0);
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  for (int32_t i = 0; db && i < db->GetMusicCount(); ++i) {
    const MusicInfoData *music = db->GetMusicByIndex(i);
    for (int32_t d = 0; d < kDifficultyCount; ++d)
      if (music->GetLimited(d) == 3) SetChartOpenState(music->music_id, d, 1);
  }
}

void CMusicRecordGameData::SetChartOpenState(int32_t music_id, int32_t difficulty, int32_t state) {
  MusicRecordData *record = GetRecord(music_id, difficulty);
  if (!record) return;
  const MusicInfoData *music = find_music(music_id);
  record->SetOpenState(music && music->HasDifficulty(difficulty) ? state : 0, true);
}

void *CMusicRecordGameData::ReadResponse(property_node answer) {
  property_node music = FindPropertyNode(answer, "music");
  for (property_node info = FindPropertyNode(music, "info"); info; info = NextSameNameNode(info)) {
    uint32_t p[10] = {};
    ReadPropertyU32(nullptr, info, "param", p, sizeof p);
    MusicRecordData *record = p[0] <= INT32_MAX && p[1] <= INT32_MAX
                                  ? GetRecord((int32_t)p[0], (int32_t)p[1])
                                  : nullptr;
    if (!record) continue;
    record->score = p[2];
    record->clear_mark = p[3] <= 5 ? (int32_t)p[3] : -1;
    record->grade = p[4] <= 10 ? (int32_t)p[4] : -1;
    record->param5 = p[5];
    record->play_count = (int32_t)p[6];
    for (int i = 0; i < 3; ++i) record->score_detail[i] = (int32_t)p[7 + i];
    record->play_score = record->third_score = 0;
    record->play_clear_mark = record->play_grade = record->play_extra = record->play_play_count = 0;
    record->third_clear_mark = record->third_grade = record->third_play_count = 0;
    record->last_play_time = 0;
    record->zemtra_value = (int32_t)ComputeZemtraValue(record->music_id, record->difficulty,
                                                       record->score, record->grade,
                                                       record->clear_mark);
    const MusicInfoData *known = find_music((int32_t)p[0]);
    if (record->GetClearMark(2) >= 2 && known)
      highestClearedLevel_ = std::max(highestClearedLevel_, known->GetLevel((int32_t)p[1]));
  }
  return nullptr;
}

bool CMusicRecordGameData::HasAnyClearMark(int32_t music_id) {
  const MusicInfoData *music = find_music(music_id);
  for (int32_t d = 0; music && d < kDifficultyCount; ++d) {
    MusicRecordData *record = GetRecord(music_id, d);
    if (record && music->HasDifficulty(d) && record->GetClearMark(2) != 0) return true;
  }
  return false;
}

int32_t CMusicRecordGameData::CountMusicsPlayedThisCredit() {
  int32_t count = 0;
  for (int32_t id = 0; id < kMusicIdCount; ++id) {
    const MusicInfoData *music = find_music(id);
    for (int32_t d = 0; music && d < kDifficultyCount; ++d) {
      if (music->GetLimited(d) != 0 && records_[d][id].GetClearMark(1) != 0) {
        ++count;
        break;
      }
    }
  }
  return count;
}

void CMusicRecordGameData::UpdateAllStatusWords() {
  for (auto &block : records_)
    for (MusicRecordData &record : block) record.UpdateStatusWord();
}
