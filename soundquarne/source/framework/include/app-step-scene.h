// CStepScene: a scene that runs a list of steps, one after the other, and
// logs each as it starts ("<name>: step <n>: <what>" under "StepScene").
// Its start data points to the list, which must outlive the scene. It
// exercises the framework without any content: waits, fades, calls,
// returns and changes.
#ifndef APP_STEP_SCENE_H
#define APP_STEP_SCENE_H

#include <cstdint>

#include "app-scene.h"

enum SceneStepKind {
  kStepWait,    // a frames
  kStepFade,    // kind a over b steps, until done
  kStepCall,    // process a with data b, until it returns
  kStepReturn,  // to the caller with data a
  kStepChange,  // into process a with data b
};

struct SceneStep {
  SceneStepKind kind;
  intptr_t a, b;
};

struct SceneStepList {
  const SceneStep *steps;
  int32_t count;
};

class CStepScene : public CBaseScene {
 public:
  bool OnAttach(intptr_t data) override;
  void OnMove(bool returned, intptr_t data) override;
  void MoveIn() override { StartMain(); }
  void MoveMain() override;

  int32_t GetStepIndex() const { return index_; }

 private:
  void BeginStep();
  bool StepDone();

  const SceneStepList *list_ = nullptr;
  int32_t index_ = -1;
  int32_t frames_left_ = 0;
  bool waiting_for_child_ = false;
  bool child_returned_ = false;
  bool finished_ = false;
};

CProcess *MakeStepScene();

#endif
