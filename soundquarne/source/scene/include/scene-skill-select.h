// CSkillLevelSelectScene: the course select of the skill analyzer mode
// (process 35). The player picks a skill level with the left knob and a
// course of it with the right one, may open the play options, and START
// (or the countdown) returns the play request of the course's first track
// to the main flow; the course, its season and the level are stored for
// the next visit. A countdown that runs out while the shown level holds
// no course returns 0: there is nothing to play. Main thread only.
#ifndef SCENE_SKILL_SELECT_H
#define SCENE_SKILL_SELECT_H

#include <cstdint>
#include <memory>
#include <set>

#include "app-pjo-scene.h"
#include "app-state-func.h"
#include "gamehelper-preview.h"
#include "musicselect-options.h"
#include "musicselect-selection.h"
#include "scene-skill-list.h"
#include "scene-skill-options.h"

class CMenuBG2;
class MenuFrame;

enum { kSkillLevelSelectProcessId = 35 };

class CSkillLevelSelectScene : public CPJOBaseScene {
 public:
  CSkillLevelSelectScene();
  ~CSkillLevelSelectScene() override;

  void OnRender() override;
  bool OnAttachScene(intptr_t data) override;
  void LoadInThread() override;
  void MoveLoading() override;
  void OnLoaded() override;
  void MoveMain(bool first) override;
  void OnDetachScene() override;
  // The scene gives back its own packages: the whole stage would take the
  // shell's with it (the error screen's), which stay in use.
  void OnDetach() override { Dispose(false); }

  bool IsSelecting() const { return states_.IsState(&CSkillLevelSelectScene::StateFuncSelect); }
  bool IsInOption() const { return states_.IsState(&CSkillLevelSelectScene::StateFuncOption); }
  bool IsDeciding() const { return states_.IsState(&CSkillLevelSelectScene::StateFuncDecide); }
  const CSkillLevelListView *GetList() const { return list_.get(); }
  const std::set<int32_t> &GetLevels() const { return levels_; }
  const MusicSelection &GetSelection() const { return selection_; }
  const MusicSelectComponent::COptionPanel *GetOptions() const { return options_.get(); }
  int32_t GetPreviewTrack() const { return preview_ ? preview_->GetRecord().musicId : -1; }
  // The hand-over, once the scene returned: the request or 0.
  intptr_t GetHandedRequest() const { return handed_; }
  bool HasHandedOver() const { return handedOver_; }

 private:
  void StateFuncIn();
  void StateFuncSelect();
  void StateFuncOption();
  void StateFuncDecide();
  void StepIntro();
  void StepListStart();
  void StartSelecting();
  void StepOptionRows();
  void RefreshSelection();
  void DrawLevelDots();
  void HandOver();

  CStateFuncHolder<CSkillLevelSelectScene> states_;
  std::unique_ptr<CSkillLevelListView> list_;
  std::set<int32_t> levels_;
  std::unique_ptr<PreviewPlayer> preview_;
  std::unique_ptr<MusicSelectComponent::COptionPanel> options_;
  CMenuBG2 *background_ = nullptr;
  MenuFrame *frame_ = nullptr;
  GraphicUtility::CLayerSet intro_;
  MusicSelection selection_;
  int32_t lastLevel_ = 0;
  SkillFxButtons fxButtons_;
  bool handedOver_ = false;
  intptr_t handed_ = 0;
};

CProcess *CreateSkillLevelSelectScene();

#endif
