// The map select (process 32) that the card entry calls with its work:
// the frame around the story map. The map and the steps that run it are
// not built yet: the first step ends the scene with 0, saying so once in
// the log. Main thread only.
#ifndef ENTRY_MAP_SELECT_H
#define ENTRY_MAP_SELECT_H

#include <cstdint>

#include "app-scene.h"
#include "app-state-func.h"

class CCardEntryWork;

class CMapSelectScene : public CBaseScene {
 public:
  ~CMapSelectScene() override;
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;
  // False without the work or when package 119 or 120 does not load.
  bool OnAttach(intptr_t data) override;
  void OnDetach(bool release_all) override;
  void MoveAlways() override;
  void OnRender() override;

 private:
  void StateFirst();

  CCardEntryWork *work_ = nullptr;
  CStateFuncHolder<CMapSelectScene> state_;
  bool attached_ = false;
  bool returned_ = false;
};

CProcess *CreateMapSelectScene();

#endif
