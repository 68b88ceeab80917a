// CSkillLevelListView: the course list of the skill level select. It
// sorts the offered courses into level groups when built and shows one
// level at a time as a column of seven small panels around the cursor,
// with a big panel for the course under it and a header with the
// course's badge and the level's average clear rate. It animates course
// moves, level changes and its entrance and exit. Main thread only.
#ifndef SCENE_SKILL_LIST_H
#define SCENE_SKILL_LIST_H

#include <array>
#include <cstdint>
#include <memory>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "scene-skill-courses.h"
#include "scene-skill-panel.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"
#include "ui-ul-number.h"
#include "ui-ul-texture.h"

class CSkillLevelListView : public CMenuComponentBase {
 public:
  CSkillLevelListView() = default;
  ~CSkillLevelListView() override { Release(); }

  bool Build();
  void Release() override;
  bool Update() override;
  void Draw() override;
  void SetVisible(bool visible) override;

  void HideAll();
  void Start(int32_t level);
  // False (nothing changed) for a level whose group is empty.
  bool Refresh(int32_t level, bool playIn);
  int32_t MoveCourse(int32_t delta);
  void ChangeLevel(int32_t target);

  bool IsIdle() const { return states_.IsState(&CSkillLevelListView::StateFuncIdle); }
  bool IsStarting() const { return states_.IsState(&CSkillLevelListView::StateFuncStart); }
  bool IsHidden() const { return states_.IsState(&CSkillLevelListView::StateFuncHidden); }

  int32_t GetCurrentLevel() const { return currentLevel_; }
  // The course at the cursor of the current level; none (0, -1, -1, 6)
  // while the current level holds no course.
  bool HasSelectedCourse() const;
  int32_t GetSelectedSeasonId() const;
  int32_t GetSelectedCourseId() const;
  int32_t GetSelectedTrackMusicId(int32_t track) const;
  int32_t GetSelectedTrackDifficulty(int32_t track) const;
  int32_t CountCourses(int32_t group) const;
  int32_t CountAllCourses() const;

  const SkillLevelGroup &GetGroup(int32_t level) const { return groups_[level]; }
  CSkillLevelPanel *GetSmallPanel(int32_t index) const { return small_[index].get(); }
  CSkillLevelPanel *GetBigPanel() const { return big_.get(); }

 private:
  void StateFuncHide();
  void StateFuncHidden();
  void StateFuncStart();
  void StateFuncScroll();
  void StateFuncIdle();
  void StateFuncChangeLevel();
  bool AnySmallPanelMoving() const;
  void CreateParts();
  void FadeNearCentre();
  const SkillCourseEntry *SelectedEntry() const;

  CStateFuncHolder<CSkillLevelListView> states_;
  // Each state leaves its own mark, which keeps every state's code apart.
  const char *stateName_ = "";
  GraphicUtility::CLayerSet header_;
  std::unique_ptr<CSkillLevelPanel> big_;
  std::array<std::unique_ptr<CSkillLevelPanel>, kSkillPanelCount> small_;
  int32_t currentLevel_ = 0;
  int32_t targetLevel_ = 0;
  CULTexture badge_;
  CULNumberTexture average_;
  CULKazariFontMcOff headerText_;
  SkillLevelGroups groups_;
  bool built_ = false;
};

#endif
