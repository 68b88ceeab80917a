// The total result's skill course states: the course result, whose slide
// the main panel's skill frame follows, and the skill name a passed
// course gives: taken at once by a player without one, asked of a player
// who holds another, answered with START or by the menu timer.
#include "device-buttons.h"
#include "device-input.h"
#include "gamedata-manager.h"
#include "gamedata-stage-result.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "total-result-panel.h"
#include "total-result-scene.h"
#include "total-result-skill.h"
#include "ui-menu-frame.h"

namespace {

// Runs a course play through two scene states and sends any other play straight on to the event
// bonuses. The first state plays the analyzer if the scene has one; the second lets
// TakeCourseSkill raise the level and decide whether the name question is due. Changes go into the
// live player record, while the record as loaded tells which name was held before this play.
constexpr int32_t kCoursePassedRate = 100;
enum { kBadgeNewName = 2, kBadgeCourseResult = 3 };

bool IsTotalCoursePlay() {
  const CStageResultGameData *stages = GetStageResultGameData();
  return stages && stages->GetStageCount() > 0 && stages->IsSkillCoursePlay();
}

// The limit is inclusive: a rate of 99 fails, 100 passes. The rate is read only once the play is
// known to be a course.
bool IsTotalCoursePassed() { return IsTotalCoursePlay() && GetCourseRatePercent() >= kCoursePassedRate; }

}  // namespace

using Scene = CTotalResultScene;

void Scene::StateFuncSkillAnalyzerResult() {
  Trace("StateFuncSkillAnalyzerResult");
  switch (states_.GetStep()) {
    case 0:
      if (!IsTotalCoursePlay()) {
        // Step 3 lands in the default branch, so a play without a course skips the name dialog as
        // well.
        states_.SetStep(3);
      } else if (skillAnalyzer_) {
        skillAnalyzer_->Setup(GetSelectedCourseSkillLevel(), GetCourseRatePercent(), GetCourseClearMark(),
                              GetLoadedSkillLevel(), IsSkillLevelRecorded(), GetPlayerSkillLevel(), IsSLCS());
        mainPanel_->UpdateSkillFrame();
        states_.SetStep(1);
      } else {
        states_.SetStep(2);
      }
      return;
    case 1:
      if (states_.GetFramesInStep() == 0) {
        skillAnalyzer_->Start();
        return;
      }
      if (skillAnalyzer_->IsBadgeChanged()) mainPanel_->SetSkillBadgeMode(kBadgeCourseResult);
      if (skillAnalyzer_->IsFinished()) states_.SetStep(2);
      return;
    case 2:
      // Set again here because a scene without an analyzer comes straight from step 0 and has not
      // changed the badge yet.
      mainPanel_->SetSkillBadgeMode(kBadgeCourseResult);
      states_.SetNextState(&Scene::StateFuncSkillNameDialog);
      return;
    default:
      states_.SetNextState(&Scene::StateFuncEventBonus);
      return;
  }
}

// A passed course raises the skill level; the skill name is the course's
// without a question when the player had none.
bool CTotalResultScene::TakeCourseSkill() {
  PlayerInfoData *profile = GetPlayerInfoRecord();
  const PlayerInfoData *loaded = GetPlayerInfoRecordAtLoad();
  if (!profile || !loaded || !IsTotalCoursePassed()) return false;
  int32_t level = GetSelectedCourseSkillLevel(), courseName = GetSelectedCourseSkillNameId();
  // Level and base id move together and only upward: level 7 after course 9 gives 9 for both,
  // after course 5 both stay.
  if (profile->skill_level < level) profile->skill_level = profile->skill_base_id = level;
  mainPanel_->UpdateSkillFrame();
  if (loaded->skill_name_id == courseName && courseName != 0) return false;
  // True asks for the dialog. Without a dialog object the player keeps the old name, though the
  // raised level stands.
  if (loaded->skill_name_id != 0) return skillNameDialog_ != nullptr;
  mainPanel_->SetSkillBadgeMode(kBadgeNewName);
  profile->skill_name_id = courseName;
  return false;
}

void Scene::StateFuncSkillNameDialog() {
  Trace("StateFuncSkillNameDialog");
  bool first = states_.GetFramesInStep() == 0;
  switch (states_.GetStep()) {
    case 0:
      // Either result leaves step 0, so the course is granted once per visit to this state.
      states_.SetStep(TakeCourseSkill() ? 1 : 4);
      return;
    case 1:
      if (first) skillNameDialog_->Open();
      else if (skillNameDialog_->IsWaitingForAnswer()) states_.SetStep(2);
      return;
    case 2:
      if (first && menuFrame_) menuFrame_->StartTimer();
      // Without a menu frame there is no time limit, and START alone ends the question.
      if (!IsButtonPressed(kInputStart) && !(menuFrame_ && menuFrame_->IsTimeUp())) return;
      // The answer is fixed first, because the name and the badge below both depend on IsYes.
      skillNameDialog_->Decide();
      if (skillNameDialog_->IsYes()) GetPlayerInfoRecord()->skill_name_id = GetSelectedCourseSkillNameId();
      mainPanel_->SetSkillBadgeMode(skillNameDialog_->IsYes() ? kBadgeNewName : kBadgeCourseResult);
      states_.SetStep(3);
      return;
    case 3:
      if (first && menuFrame_) {
        menuFrame_->RestartTimer();
        menuFrame_->FreezeTimer();
      }
      if (skillNameDialog_->IsClosed()) states_.SetStep(4);
      return;
    default:
      states_.SetNextState(&Scene::StateFuncEventBonus);
      return;
  }
}
