// The radar-map select (process 32) that the card entry calls with its
// work in the story mode: whether the map shows at all, the first-time
// sequences that reveal episodes with their dramas, the choice on the map,
// and the chosen episode stored as the current story. Main thread only.
#ifndef SCENE_MAP_SELECT_H
#define SCENE_MAP_SELECT_H

#include <cstdint>
#include <memory>

#include "app-scene.h"
#include "app-state-func.h"

class CCardEntryWork;
class CRadarMap;
class CStoryComponent;

class CMapSelectScene : public CBaseScene {
 public:
  CMapSelectScene();
  ~CMapSelectScene() override;
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;
  // False without the work or when package 119 or 120 does not load.
  bool OnAttach(intptr_t data) override;
  void OnDetach(bool release_all) override;
  void MoveAlways() override;
  void OnRender() override;

  void StateFuncSetup();
  void StateFuncSelect();
  void StateFuncPageTurn();
  void StateFuncEnd();
  void StateFuncStoryIntro();
  void StateFuncEmergency1();
  void StateFuncEmergency2();
  void StateFuncRevealGroup();
  void StateFuncReveal31();
  void StateFuncReveal32();
  void StateFuncReveal33();

  CRadarMap *GetRadarMap() const { return map_.get(); }
  CStoryComponent *GetStory() const { return story_.get(); }
  const CStateFuncHolder<CMapSelectScene> &GetStates() const { return state_; }

 private:
  using State = CStateFuncHolder<CMapSelectScene>::State;
  // The states' steps: true once the step has finished.
  bool PageStep(int32_t page);
  bool RevealStep(int32_t episode, int32_t sound);
  void StepPageReveal(int32_t episode);
  bool StoryStep(int32_t chat);
  void BackToSelect();
  void Return();
  bool ValueBegins() const { return state_.GetFramesInStep() == 0; }
  void NextValue(int32_t value) { state_.SetStep(value); }

  CCardEntryWork *work_ = nullptr;
  CStateFuncHolder<CMapSelectScene> state_;
  std::unique_ptr<CRadarMap> map_;
  std::unique_ptr<CStoryComponent> story_;
  bool attached_ = false;
  bool returned_ = false;
};

CProcess *CreateMapSelectScene();

#endif
