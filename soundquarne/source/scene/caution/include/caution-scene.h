// The caution before a play (process 8): a short animation with the
// cabinet's light pulsing red, waiting for the card entry's shutter when
// it runs inside the card entry; a continued play passes it. And the
// operator's notice at start-up (process 11): after a version up that
// reset the price settings it stays, framed in blinking blue and white,
// until TEST opens the test menu; with nothing to tell it returns at
// once. Main thread only.
#ifndef CAUTION_SCENE_H
#define CAUTION_SCENE_H

#include <cstdint>

#include "app-scene.h"
#include "app-state-func.h"
#include "tl2d-layer-set.h"
#include "tl2d-primitive.h"

class CCardEntryWork;

enum { kCautionProcessId = 8, kConfigVersionCheckProcessId = 11 };

// The red of the first four light groups in a frame of the caution.
int32_t CautionLightRed(int32_t frame);

class CCautionScene : public CBaseScene {
 public:
  ~CCautionScene() override;
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;
  bool OnAttach(intptr_t data) override;
  void OnDetach(bool release_all) override;
  void MoveAlways() override;
  void OnRender() override;

  bool IsAtEnd() const { return state_.IsState(&CCautionScene::StateEnd); }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

 private:
  void StateCaution();
  void StateEnd();
  void Release();

  CCardEntryWork *work_ = nullptr;
  CStateFuncHolder<CCautionScene> state_;
  GraphicUtility::CLayerSet layers_;
  bool attached_ = false;
  bool returned_ = false;
};

// The process-wide flags of the notice: pending once a start-up, and
// whether it shows now.
void ResetConfigVersionNotice();
bool IsConfigVersionNoticeShown();
// A major version of -1 means no last-boot record.
bool IsConfigVersionResetNotice(bool pending, int32_t lastBootMajor);
// Where the notice reads the last boot's major version (tests); null: the
// last-boot record.
void SetLastBootMajorSource(int32_t (*source)());

class CConfigFileVersionCheckScene : public CBaseScene {
 public:
  static constexpr int32_t kQuads = 1024;
  static constexpr int32_t kBlinkFrames = 40;
  ~CConfigFileVersionCheckScene() override;
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;
  bool OnAttach() override;
  void OnDetach(bool release_all) override;
  void MoveAlways() override;

  bool IsNoticeDue() const { return versionReset_; }
  int32_t GetQuadCount() const { return frame_.GetCount(); }
  int32_t GetNoticeFrames() const { return frames_; }

 private:
  void Release();

  TL2D::CBoxFillPrim frame_;
  int32_t frames_ = 0;
  bool versionReset_ = false;
  bool attached_ = false;
  bool returned_ = false;
};

CProcess *CreateCautionScene();
CProcess *CreateConfigVersionCheckScene();

#endif
