// The skill course's windows and the achievement window of the total
// result: made when loading ends, before the main panel, and the main
// panel's skill frame kept beside the course result as it slides.
#include "kzm-log.h"
#include "total/total-common.h"
#include "total-result-achievement.h"
#include "total-result-panel.h"
#include "total-result-scene.h"
#include "total-result-skill.h"

namespace {

constexpr int32_t kSkillAnalyzerPriority = 65, kSkillNamePriority = 60;

// A window whose layers cannot be made is dropped: its state passes on.
template <class Window>
Window *MadeOrDropped(Window *window, int32_t priority, const char *name) {
  if (window->Create(priority)) return window;
  log_warning(total::kModule, "the %s has no layers", name);
  delete window;
  return nullptr;
}

}  // namespace

void CTotalResultScene::CreateCourseWindows() {
  skillAnalyzer_ = MadeOrDropped(new CTotalResultSkillAnalyzerComponent, kSkillAnalyzerPriority, "course result");
  RegisterComponent(skillAnalyzer_, true);
  skillNameDialog_ = MadeOrDropped(new CTotalResultSkillNameDialog, kSkillNamePriority, "skill name question");
  RegisterComponent(skillNameDialog_, true);
  achievementWindow_ = new CAchievementComponent;
  achievementWindow_->Reset();
}

void CTotalResultScene::FollowCourseResult() {
  if (!skillAnalyzer_ || !mainPanel_) return;
  int32_t y = skillAnalyzer_->GetOffsetY();
  mainPanel_->SetSkillFramePosition(0, y);
  skillAnalyzer_->SetPosition(0.0f, (float)y);
}
