// The record a memorial card is printed from, and the cautions its
// question shows: tracks that cannot appear on a card, an appeal card
// that cannot. A generated (partial) music has no record to print and is
// left out of a card's stages.
#include <cstdio>
#include <cstring>
#include <vector>

#include "app-numbers.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-stage-result.h"
#include "gamehelper-appeal.h"
#include "gamehelper-genesis.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "result-memorial-print.h"
#include "tl2d-guide-text.h"

namespace {

// Gathers the data of a memorial card from the play's stage results, the player's data and the
// selected skill course, and holds no state between calls. BuildMemorialCardLayout starts from a
// zeroed layout and has the helpers fill their parts, with fallback values where a stage or course
// is absent. The caution functions read the same stage results, so they can be asked before a
// layout is built. The background may be drawn at random, so two layouts built for one play can
// differ.
constexpr int32_t kTotalMemorialTemplate = 853, kCertificateTemplate = 854, kTrackMemorialCard = 753;
constexpr int32_t kCourseMemorialBackground = 12, kFirstMemorialBackground = 13, kMemorialBackgrounds = 4;
constexpr int32_t kCertificateBackground = 10, kTopCertificateBackground = 11, kTopSkillLevel = 13;
constexpr int32_t kMemorialCardStages = 3;
constexpr int32_t kNoDifficulty = 6;

// Returns borrowed pointers to the stage results, not copies. The track kind takes the last stage
// whatever its music is; the generated-music filter applies to the total kind alone. Other kinds,
// or a play without stages, give an empty list.
std::vector<const StageResultData *> MemorialStages(int32_t kind) {
  std::vector<const StageResultData *> stages;
  const CStageResultGameData *results = GetStageResultGameData();
  if (!results || results->GetStageCount() == 0) return stages;
  if (kind == kMemorialTrack) {
    stages.push_back(results->GetLastStage());
    return stages;
  }
  if (kind != kMemorialTotal) return stages;
  // The limit counts the stages kept, not those played. If the second of four stages is generated,
  // the first, third and fourth fill the three places.
  for (int32_t i = 0; i < results->GetStageCount() && (int32_t)stages.size() < kMemorialCardStages; ++i) {
    const StageResultData *stage = results->GetStage(i);
    if (!stage->generated_music) stages.push_back(stage);
  }
  return stages;
}

const MusicInfoData *MemorialMusic(int32_t musicId) {
  const CMusicInfoGameData *musics = GetMusicInfo();
  return musics ? musics->FindMusic(musicId) : nullptr;
}

bool IsSkillCoursePlayed() {
  const CStageResultGameData *results = GetStageResultGameData();
  return results && results->IsSkillCoursePlay();
}

int32_t PickTotalMemorialBackground() {
  if (IsSkillCoursePlayed()) return kCourseMemorialBackground;
  // A draw of 0 to 3 gives backgrounds 13 to 16. A course play never gets here and has the fixed
  // background 12.
  return kFirstMemorialBackground + RandomInt(kMemorialBackgrounds);
}

int32_t PickCertificateBackground() {
  // The top level itself counts: level 12 gives background 10, level 13 gives 11.
  return GetPlayerSkillLevel() >= kTopSkillLevel ? kTopCertificateBackground : kCertificateBackground;
}

// The five slots change meaning with the case. With a course, slot 0 is the course id and slot 1
// its skill level; otherwise slot 0 is the player's skill level and slot 1 the skill name id. A
// skill card with no selected course also takes the second form.
void FillMemorialSkill(int32_t kind, int32_t skill[5]) {
  const SkillCourseDefinition *course = kind == kMemorialSkill ? GetSelectedSkillCourse() : nullptr;
  if (course) {
    const int32_t values[5] = {course->courseId, course->skillLevel, course->levelClass, course->clearRate,
                               course->avgScore};
    std::memcpy(skill, values, sizeof values);
    return;
  }
  const int32_t values[5] = {GetPlayerSkillLevel(), GetPlayerSkillNameId(), 0, 0, 0};
  std::memcpy(skill, values, sizeof values);
}

// The titles the player wore, as the play's last stage kept them.
void FillMemorialTitles(int32_t parts[3]) {
  const CStageResultGameData *results = GetStageResultGameData();
  const StageResultData *last = results && results->GetStageCount() > 0 ? results->GetLastStage() : nullptr;
  // Without a finished stage the title parts are 0, so the array is filled in either case.
  for (int32_t i = 0; i < kStageTitleParts; ++i) parts[i] = last ? last->player.settings.title_parts[i] : 0;
}

void FillMemorialStage(const StageResultData *stage, MemorialCardStage *out) {
  *out = MemorialCardStage{};
  // An unused place gets -1 and kNoDifficulty, not the zeros set above, which could pass for real
  // values. The initialiser is positional and must follow the member order of MemorialCardStage.
  if (!stage) {
    *out = {-1, kNoDifficulty, -1, -1, 0, 0, {}};
    return;
  }
  out->musicId = (int32_t)stage->music_id;
  out->difficulty = stage->player.difficulty;
  out->clearMark = stage->player.clear_mark;
  out->grade = stage->player.score_grade;
  out->gaugeOption = GetGaugeOption(stage->player.settings);
  out->saved = 1;
  // An unknown track keeps the empty title from the reset above. A title too long for the buffer
  // is cut and still terminated.
  if (const MusicInfoData *music = MemorialMusic(out->musicId))
    std::snprintf(out->title, sizeof out->title, "%s", music->GetTitleName(out->difficulty));
}

}  // namespace

const char *MemorialKindName(int32_t kind) {
  switch (kind) {
    case kMemorialTrack:
      return "TRACK MEMORIAL";
    case kMemorialTotal:
      return "TOTAL MEMORIAL";
    case kMemorialSkill:
      return GraphicUtility::JapaneseText(u"SKILL ANALYZER 認定証");
    // An unknown kind gives an empty string, not null, so callers may append the result to a
    // std::string.
    default:
      return "";
  }
}

// The track kind has a card id of its own here, although its layout carries the total memorial's
// templateId.
int32_t MemorialCardId(int32_t kind) {
  if (kind == kMemorialTrack) return kTrackMemorialCard;
  return kind == kMemorialSkill ? kCertificateTemplate : kTotalMemorialTemplate;
}

MemorialCardLayout BuildMemorialCardLayout(int32_t kind, int32_t pictureIndex) {
  MemorialCardLayout card = {};
  card.templateId = kind == kMemorialSkill ? kCertificateTemplate : kTotalMemorialTemplate;
  card.backgroundId = kind == kMemorialSkill ? PickCertificateBackground() : PickTotalMemorialBackground();
  card.pictureIndex = card.backgroundId == 0 ? 1 : pictureIndex;
  // At most nine bytes of the name are copied.
  std::snprintf(card.playerName, sizeof card.playerName, "%.9s", GetPlayerName());
  card.appealCardId = (int16_t)GetPlayerAppealCardId();
  card.creatorBits = (int32_t)GetOwnedCreatorItemBits();
  FillMemorialTitles(card.titleParts);
  FillMemorialSkill(kind, card.skill);
  // The stages are gathered as for the total kind whatever kind is printed, so track and
  // certificate layouts carry up to three stages as well.
  const std::vector<const StageResultData *> stages = MemorialStages(kMemorialTotal);
  // All three places are written: with two stages, the third is filled from null as an unused
  // place.
  for (int32_t i = 0; i < kMemorialCardStages; ++i)
    FillMemorialStage(i < (int32_t)stages.size() ? stages[i] : nullptr, &card.stages[i]);
  card.date = GetTodayDateNumber();
  return card;
}

int32_t MemorialTrackCaution(int32_t kind) {
  if (kind == kMemorialSkill) return 0;
  std::vector<int32_t> musics, difficulties;
  // The two lists stay parallel, one music and one difficulty for each stage. With no stages the
  // count passed below is 0.
  for (const StageResultData *stage : MemorialStages(kind)) {
    musics.push_back((int32_t)stage->music_id);
    difficulties.push_back(stage->player.difficulty);
  }
  return CountUnprintableJackets(musics.data(), difficulties.data(), (int32_t)musics.size());
}

int32_t MemorialAppealCaution() {
  const CStageResultGameData *results = GetStageResultGameData();
  const StageResultData *last = results && results->GetStageCount() > 0 ? results->GetLastStage() : nullptr;
  // The conditional covers the whole "or", so having no stage result gives the caution as well.
  return !last || IsAppealCardRestricted(last->player.settings.appeal_card) ? 1 : 0;
}
