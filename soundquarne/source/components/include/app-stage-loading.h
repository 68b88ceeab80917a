// CStageLoading: the track loading screen a play starts behind. States:
// 0 not made, 1 reset (no track), 2 filling, 3 filled with the texts and
// the jacket, on screen and ready for the scene change. The play's HUD
// takes it off screen once the play comes in; it stays set up (state 3)
// until released. One instance, made by Create and reached through
// GetStageLoading. Main thread only.
#ifndef APP_STAGE_LOADING_H
#define APP_STAGE_LOADING_H

#include <cstdint>
#include <memory>

#include "app-font-component.h"
#include "app-layer-component.h"
#include "gamehelper-jacket.h"

enum CStageLoadingState { kStageLoadingNone = 0, kStageLoadingReset = 1, kStageLoadingFilling = 2, kStageLoadingReady = 3 };

constexpr char kStageLoadingPackage[] = "ver05/stage_loading.ifs";
constexpr int32_t kStageNoMusic = -1;
constexpr int32_t kStageNoDifficulty = 6;
// Setup's mode of a generated MIX: its parts name the track.
constexpr int32_t kStageModeMix = 1;

class CStageLoading {
 public:
  // The instance with its layer and texts at the priority (made once);
  // null when its layer cannot be made.
  static CStageLoading *Create(int32_t priority);
  // Frees the instance (before the 2D engine ends).
  static void Destroy();

  // Reset for a new chart.
  void Prepare() { Reset(); }
  // Layers stopped, no track (music -1, difficulty 6), state 1.
  void Reset();
  // Fills the texts from the music record (mode 1: the MIX's parts) and
  // the jacket and puts it on screen; state 3.
  void Setup(int32_t musicId, int32_t difficulty, int32_t mode);
  void Show();
  // Takes it off screen; it stays set up.
  void Finish();
  bool IsShown() const;
  // The layer's priority (the play puts it above its own layers).
  void SetPriority(int32_t priority);
  void Update();
  void Draw();
  // Frees its texts and layer; state 0.
  void Release();

  int32_t GetState() const { return state_; }
  bool IsReady() const { return state_ >= kStageLoadingFilling; }
  int32_t GetMusicId() const { return musicId_; }
  int32_t GetDifficulty() const { return difficulty_; }
  CLayerComponent *GetLayer() { return &layer_; }
  CFontComponent *GetFont(int32_t index);

 private:
  enum { kTitle, kArtist, kLevel, kFontCount };
  CStageLoading() = default;
  bool Make(int32_t priority);
  void ShowJacket(JacketHandle jacket);
  void SetTextsVisible(bool visible);

  CLayerComponent layer_;
  std::unique_ptr<CFontComponent> fonts_[kFontCount];
  // Held so the picture outlives the jacket loader's release at the next
  // scene's attach.
  JacketHandle jacket_;
  int32_t state_ = kStageLoadingNone;
  int32_t musicId_ = kStageNoMusic;
  int32_t difficulty_ = kStageNoDifficulty;
};

// The loading screen; null before Create.
CStageLoading *GetStageLoading();
// The loading screen released and the shutter opened at once, where
// either is shown.
void CloseStageLoadingAndShutter();

#endif
