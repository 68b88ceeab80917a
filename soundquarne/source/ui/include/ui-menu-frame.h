// The menu frame the front-end scenes share around their own layouts: a
// bottom bar with a guide of up to eight animated buttons and two
// selection icons, a top frame, a countdown drawn with digit textures, and
// the headphone indicator with the headphone volume keys. There is at most
// one; scenes create it (or re-configure the one there is) when they
// attach, call Update in their move step and Draw in their render step.
//
// When its layers cannot be made the frame is left without layers,
// compositions, buttons and digits, and every operation skips what is
// missing. Main thread only.
#ifndef UI_MENU_FRAME_H
#define UI_MENU_FRAME_H

#include <cstdint>

#include "app-state-func.h"
#include "tl2d-layer-set.h"
#include "ui-ul-composition.h"
#include "ui-ul-texture.h"

constexpr int32_t kMenuFrameLayers = 7;
constexpr int32_t kMenuFrameButtons = 8;
constexpr int32_t kMenuFrameDigits = 4;
constexpr int32_t kMenuFrameIconRows = 7;

// Modes the scenes pass: 0 card entry, 2 music select, 4 result (its own
// bottom bar), 5 total result, 6 station, 7 card out, 8 game over.
enum { kMenuFrameResultMode = 4 };

class MenuFrame {
 public:
  MenuFrame() = default;
  ~MenuFrame() { Release(); }
  MenuFrame(const MenuFrame &) = delete;
  MenuFrame &operator=(const MenuFrame &) = delete;

  // False (the frame then empty) when the layers cannot be made.
  bool Build(int32_t mode, int32_t priority);
  void Release();

  void Update();
  void Draw();
  void Open();
  void Close();
  bool IsOpen() const;
  bool IsIdle() const;
  void SetVisible(bool visible);
  void SetTimerVisible(bool visible);

  // ---- countdown ----
  void InitTimer(int32_t seconds, bool enabled, bool tickSound);
  void SetTimer(int32_t seconds, bool start);
  // Disabled shows a fixed 99 and freezes.
  void SetTimerEnabled(bool enabled);
  void RestartTimer();
  void StartTimer();
  // At most the timer's seconds.
  void SetRemaining(int32_t seconds);
  void AddFiveSeconds();
  void FreezeTimer() { frozen_ = true; }
  bool IsTimerFrozen() const { return frozen_; }
  bool IsTimerEnabled() const { return timerEnabled_; }
  int32_t GetRemaining() const { return remaining_; }
  int32_t GetElapsed() const;
  // Not frozen, no time left and the timer back at "loop_timer".
  bool IsTimeUp() const;
  void EnableTickSound() { tickSound_ = true; }
  void ResetTickThreshold() { tickFrom_ = 10; }

  // ---- button guide ----
  // Icon rows: left 1, else 3 with leftAlt; right 1, else 2 with rightAlt.
  void SetGuide(bool start, bool skip, bool left, bool right, bool leftAlt, bool rightAlt);
  void SetGuideButtons(bool start, bool skip, int32_t leftRow, int32_t rightRow);
  void SetGuideDefault();
  void ShowButton(int32_t index);
  void SetButtonOut(int32_t index);
  void SetButtonShown(int32_t index, bool shown);
  void SetSkipButtonVisible(bool visible);
  // Side 0 left, 1 right; rows 0..6. False for a side or row outside them
  // or a row without a texture for the side.
  bool SetSelectIcon(int32_t side, int32_t row);
  bool SetSelectTexture(const char *path, const char *name);
  void ClearSelectTextures();

  void SetPriority(int32_t priority);
  void SetOverlayPriorities();
  void SetVolumeKeysEnabled(bool enabled) { volumeKeysEnabled_ = enabled; }
  // Guarded, nothing while the headphones are out, the keys are off or
  // the key guard runs. Levels run 1..10.
  void SetHeadphoneVolume(int32_t level, bool guarded);
  void Reconfigure(int32_t mode, int32_t priority);

  int32_t GetMode() const { return mode_; }
  bool IsBuilt() const { return layers_.GetCount() == kMenuFrameLayers; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  // Null outside the table or before the frame is built.
  CULComposition *GetButton(int32_t index) const;
  bool IsButtonShown(int32_t index) const;
  const CULTexture *GetDigit(int32_t index) const;
  bool IsHeadphoneConnected() const { return headphoneConnected_; }

 private:
  struct Button {
    int32_t kind;
    bool shown;
    CULComposition *composition;
  };
  void StateIdle() {}
  void StateIn();
  void StateRun();
  void StateOut();
  void UpdateInput();
  void SetDigits(int32_t first, int32_t second);
  TL2D::CLayerBase *PlaceholderHost() const;
  void PlayTimerFrom(const char *label);
  bool IsButtonIndex(int32_t index) const { return index >= 0 && index < kMenuFrameButtons; }

  CStateFuncHolder<MenuFrame> states_;
  GraphicUtility::CLayerSet layers_;
  TL2D::CLayer *timerLayer_ = nullptr;
  int32_t mode_ = 0;
  CULComposition *headphone_ = nullptr;
  CULComposition *timer_ = nullptr;
  CULTexture *digits_[kMenuFrameDigits] = {};
  bool timerVisible_ = false;
  bool timerEnabled_ = true;
  bool frozen_ = true;
  int32_t timerSeconds_ = 0;
  int32_t remaining_ = 0;
  bool tickSound_ = true;
  int32_t tickFrom_ = 0;
  bool headphoneConnected_ = false;
  bool volumeKeysEnabled_ = false;
  int32_t volumeKeyGuard_ = 10;
  Button buttons_[kMenuFrameButtons] = {};
};

MenuFrame *CreateMenuFrame(int32_t mode, int32_t priority);
MenuFrame *GetMenuFrame();
void DestroyMenuFrame();
// Forgets that the headphone-in animation has played.
void ClearMenuFrameFlag();

#endif
