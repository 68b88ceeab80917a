// The per-player blaster targets. The player's points live in the type-3
// item of the target id and the target's unlock in its music record; the
// repair pass makes the two agree again when a save was lost between them.
#include "app-debug-trace.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"

namespace {

// Answers questions about blaster targets and moves the player's points and unlocks forward.
// CBlasterInfoGameData::Initialize copies the static table into targets_ with the unplayable gate
// charts removed, and Find and GetByIndex hand out pointers into that list. Each record looks up
// points and open state anew in the player's items and music records, so the only progress it
// holds itself is the selected gate chart. AddPoints is the path by which points grow and a target
// is unlocked, and Repair goes through it too.
bool blaster_chart_playable(int32_t music_id, int32_t difficulty) {
  return GameRules()->chart_playable(music_id, difficulty);
}

// The player's record of the chart, null when none was loaded or made.
const MusicRecordData *player_record(int32_t music_id, int32_t difficulty) {
  CMusicRecordGameData *records = GetMusicRecordGameData();
  const MusicRecordData *record = records ? records->GetRecord(music_id, difficulty) : nullptr;
  return record && record->music_id != -1 ? record : nullptr;
}

char open_state_letter(const MusicRecordData *record) {
  switch (record ? record->GetOpenState() : -1) {
    case 0: return 'L';
    case 1: return 'T';
    case 2: return 'U';
    default: return 'N';
  }
}

const char *player_code() {
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  return profile ? profile->GetPlayerInfoRecord()->code : "";
}

}  // namespace

bool BlasterTargetRecord::IsValid() const {
  // A target without a single playable gate chart is treated as absent, even when its own chart
  // can be played: GetPoints then gives 0 and AddPoints refuses.
  return musicId != 0 && blaster_chart_playable(musicId, difficulty) && CountPlayableSources() > 0;
}

int32_t BlasterTargetRecord::CountPlayableSources() const {
  int32_t count = 0;
  for (const BlasterGateChart &chart : gateCharts)
    if (blaster_chart_playable(chart.musicId, chart.difficulty)) ++count;
  return count;
}

const BlasterGateChart *BlasterTargetRecord::GetCurrentSource() {
  if (gateCharts.empty()) return nullptr;
  int32_t last = (int32_t)gateCharts.size() - 1;
  // The clamped index is written back, which is why this getter and the three built on it are not
  // const. With three gate charts, an index of 7 becomes 2.
  progressIndex = progressIndex < 0 ? 0 : progressIndex > last ? last : progressIndex;
  return &gateCharts[(size_t)progressIndex];
}

int32_t BlasterTargetRecord::GetCurrentSourceMusic() {
  const BlasterGateChart *chart = GetCurrentSource();
  return chart ? chart->musicId : -1;
}

int32_t BlasterTargetRecord::GetCurrentSourceDifficulty() {
  const BlasterGateChart *chart = GetCurrentSource();
  return chart ? chart->difficulty : -1;
}

int32_t BlasterTargetRecord::GetCurrentSourceValue() {
  const BlasterGateChart *chart = GetCurrentSource();
  return chart ? chart->stars : 0;
}

bool BlasterTargetRecord::StepSource(int32_t step) {
  if (step == 0 || gateCharts.empty()) return false;
  const int32_t count = (int32_t)gateCharts.size();
  const int32_t start = progressIndex;
  int32_t cursor = start;
  do {
    // The sum is made in 64 bits so that a large step cannot overflow. C++ keeps the sign in a
    // remainder: with three charts, cursor 0 and step -1 give -1, and adding the count makes it 2.
    // The loop skips unplayable charts and ends at the start position when no other chart
    // qualifies, which is reported as false.
    cursor = (int32_t)(((int64_t)cursor + step) % count);
    if (cursor < 0) cursor += count;
  } while (cursor != start && !blaster_chart_playable(gateCharts[(size_t)cursor].musicId,
                                                      gateCharts[(size_t)cursor].difficulty));
  progressIndex = cursor;
  return cursor != start;
}

int32_t BlasterTargetRecord::GetPoints() const {
  const CPlayerItemGameData *items = GetPlayerItemGameData();
  return IsValid() && items ? items->GetType3Param(targetId) : 0;
}

bool BlasterTargetRecord::IsTargetOpen() const {
  const MusicRecordData *record = player_record(musicId, difficulty);
  return record && record->GetOpenState() == 2;
}

bool BlasterTargetRecord::AreConditionsMet() const {
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  for (const BlasterChartKey &chart : prerequisites) {
    // A prerequisite whose song is not in the music database is passed over, since the player
    // could never open it.
    if (!db || !db->FindMusic(chart.musicId)) continue;
    const MusicRecordData *record = player_record(chart.musicId, chart.difficulty);
    if (!record || record->GetOpenState() != 2) return false;
  }
  return true;
}

bool BlasterTargetRecord::AddPoints(int32_t n) {
  CPlayerItemGameData *items = GetPlayerItemGameData();
  PlayerItemData *item = items ? items->FindItem(3, targetId) : nullptr;
  if (!IsValid() || !item) return false;
  // Only a positive n is added, but the threshold is tested in every case; Repair relies on this
  // when it passes 0. With 90 points, 100 required and n = 20, the sum of 110 counts as reached,
  // the unlock is set and 100 is stored. The sum is 64-bit so it cannot wrap before it is capped.
  int64_t points = item->param;
  if (n > 0) points += n;
  bool reached = points >= requiredAmount;
  if (reached) {
    GameRules()->set_music_item_flag(musicId, difficulty);
    GameRules()->set_last_music(musicId, difficulty);
    points = requiredAmount;
  }
  item->SetParam((int32_t)points, true);
  return reached;
}

bool BlasterTargetRecord::IsNewest() const {
  // Compares against the whole static table, not targets_, and ignores newer rows that are not
  // valid. Targets sharing the latest start date all count as newest.
  for (const BlasterTargetRecord &other : BlasterTargetTable())
    if (other.startDate > startDate && other.IsValid()) return false;
  return true;
}

void BlasterTargetRecord::Repair() {
  if (!IsValid()) return;
  int32_t points = GetPoints();
  bool open = IsTargetOpen();
  // Two mismatches are mended: an open target with too few points is filled up, and a full one
  // that is still locked is unlocked. For 70 of 100 points on an open target, the trace shows 30
  // missing and AddPoints gets 30; in the second case it gets 0.
  if (points < requiredAmount && open) {
    DebugTrace("BlasterUnmath%d %d %s", targetId, requiredAmount - points, player_code());
  } else if (points == requiredAmount && !open) {
    DebugTrace("BlasterUnmath%d %c %s", targetId,
               open_state_letter(player_record(musicId, difficulty)), player_code());
  } else {
    return;  // consistent, or more points than required: left as it is
  }
  DebugTraceLabel();
  AddPoints(requiredAmount - points);
  // Set here as well, because AddPoints returns before setting the flag when the player has no
  // type-3 item for this target.
  GameRules()->set_music_item_flag(musicId, difficulty);
}

void CBlasterInfoGameData::Initialize() {
  // The list is rebuilt from nothing, so pointers obtained from Find or GetByIndex must not be
  // kept across this call. A row that loses all its gate charts stays in the list, but IsValid is
  // false for it.
  targets_.clear();
  for (const BlasterTargetRecord &row : BlasterTargetTable()) {
    BlasterTargetRecord target = row;
    target.gateCharts.clear();
    for (const BlasterGateChart &chart : row.gateCharts)
      if (blaster_chart_playable(chart.musicId, chart.difficulty)) target.gateCharts.push_back(chart);
    target.progressIndex = 0;
    targets_.push_back(std::move(target));
  }
}

BlasterInfo *CBlasterInfoGameData::Find(int32_t id) {
  if (id < 0 || id >= kBlasterIdLimit) return nullptr;
  for (BlasterInfo &target : targets_)
    if (target.targetId == id) return &target;
  return nullptr;
}

BlasterInfo *CBlasterInfoGameData::GetByIndex(int32_t index) {
  return index < 0 || (size_t)index >= targets_.size() ? nullptr : &targets_[(size_t)index];
}

void CBlasterInfoGameData::RepairAll() const {
  for (const BlasterInfo &target : targets_) {
    // Repair is not const, so it works on a copy. Nothing is lost with the copy, as the repair
    // writes to the player's items and the unlock flags, not to the target.
    BlasterInfo copy = target;
    copy.Repair();
  }
}
