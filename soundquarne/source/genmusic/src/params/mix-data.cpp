// What music select and results derive from a saved mix record.
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "genmusic-params.h"

namespace {

const MusicInfoData *KnownMusic(const SourcePart &part) {
  if (part.grade < 0 || part.grade >= kDifficultyCount) return nullptr;
  CMusicInfoGameData *db = GetMusicInfo();
  return db ? db->FindMusic(part.musicId) : nullptr;
}

}  // namespace

AutomaMusicData InitAutomaMusicData() { return AutomaMusicData(); }

AutomaMusicData MakeAutomaMusicData(AutomationParams params) {
  // Parameters too long for the save field leave generate_param empty, while the name is set all
  // the same.
  AutomaMusicData mix;
  mix.generate_param = AutomationParamsToText(params);
  mix.mix_name = kMadeMixName;
  return mix;
}

AutomationParams GetParams(const AutomaMusicData &mix) {
  return AutomationParamsFromText(mix.generate_param);
}

std::string FormatMixCode(const AutomaMusicData &mix) {
  std::string shown;
  for (size_t i = 0; i < mix.mix_code.size(); ++i) {
    // The test on i keeps a dash off the front. With 12 characters the dashes come before indexes
    // 4 and 8, and none follows the last group.
    if (i > 0 && i % 4 == 0) shown += '-';
    shown += mix.mix_code[i];
  }
  return shown;
}

// Does not ask the database, so unknown musics count too, as does the 6 that the parser puts in
// for a missing grade.
int32_t GetMaxGrade(const AutomaMusicData &mix) {
  int32_t highest = 0;
  for (const SourcePart &part : GetParams(mix).musics) highest = std::max(highest, part.grade);
  return highest;
}

int32_t GetHighestLevelNumber(const std::vector<SourcePart> &musics) {
  // An empty list, or one with no known music, gives this 1.
  int32_t highest = 1;
  for (const SourcePart &part : musics)
    if (const MusicInfoData *music = KnownMusic(part))
      highest = std::max(highest, music->GetLevelNumber(part.grade));
  return highest;
}

int32_t GetMixSourceLevel(const std::vector<SourcePart> &musics, int32_t index) {
  if (index < 0 || index >= (int32_t)musics.size()) return 0;
  const MusicInfoData *music = KnownMusic(musics[index]);
  return music ? music->GetLevelNumber(musics[index].grade) : 0;
}

int32_t GetMixSourceLevel(const AutomaMusicData &mix, int32_t index) {
  return GetMixSourceLevel(GetParams(mix).musics, index);
}

int32_t GetMaxLevel(const AutomaMusicData &mix) { return GetHighestLevelNumber(GetParams(mix).musics); }

int32_t GetMaxLevelIndex(const AutomaMusicData &mix) {
  int32_t highest = 0;
  // Binding to the member keeps the whole temporary record alive until the loop ends.
  for (const SourcePart &part : GetParams(mix).musics)
    if (const MusicInfoData *music = KnownMusic(part))
      highest = std::max(highest, music->GetLevel(part.grade));
  return highest;
}
