// The music get pop-up: one track that became available, with its
// jacket, title, artist, up to four difficulty monitors with their levels
// and a condition text. The character screens' battle and story radar
// parts fill and open it; it opens, waits for START or a BT button (240
// frames at most) and closes, twice as fast while START or both FX are
// held. Main thread only.
#ifndef RESULT_UNLOCK_POPUP_H
#define RESULT_UNLOCK_POPUP_H

#include <cstdint>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "gamehelper-jacket.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"
#include "ui-ul-composition.h"

struct MusicInfoData;

enum { kMusicGetPopupPackage = 45, kMusicGetMonitors = 4 };

// The monitor texture of a difficulty's display kind 0..7 (another: 0).
const char *MusicGetMonitorTexture(int32_t displayKind);

struct MusicGetEntry {
  bool shown;
  int32_t musicId;
  bool difficulties[5];
  int32_t textKind;  // 2 the condition, 3 may be had, 4 had
};

// What one monitor shows: its display kind and level as shown.
struct MusicGetMonitor {
  bool shown = false;
  int32_t kind = 0;
  int32_t level = 1;
};

class CTotalResultUnlockWindow : public CMenuComponentBase {
 public:
  CTotalResultUnlockWindow() = default;
  ~CTotalResultUnlockWindow() override { Release(); }

  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override;

  void SetMusic(const MusicGetEntry &entry);
  void Open() { runner_.SetNextState(&CTotalResultUnlockWindow::StateFuncOpen); }
  bool IsIdle() const { return !runner_.IsStatePending() && runner_.IsState(&CTotalResultUnlockWindow::StateFuncIdle); }

  const MusicGetMonitor &GetMonitor(int32_t i) const { return monitors_[i]; }
  const CULKazariFont *GetTitle() const { return title_; }
  const CULKazariFont *GetArtist() const { return artist_; }
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }

  void StateFuncIdle() {}
  void StateFuncOpen();
  void StateFuncWait();
  void StateFuncClose();

 private:
  void SetPlayRateByButtons(TL2D::CLayer *layer) const;
  void FillMonitor(int32_t m, const MusicInfoData &music, int32_t difficulty);

  CStateFuncHolder<CTotalResultUnlockWindow> runner_;
  GraphicUtility::CLayerSet layers_;
  CULComposition compositions_[kMusicGetMonitors];
  MusicGetMonitor monitors_[kMusicGetMonitors];
  CULKazariFont *title_ = nullptr;
  CULKazariFont *artist_ = nullptr;
  JacketHandle jacket_;
};

#endif
