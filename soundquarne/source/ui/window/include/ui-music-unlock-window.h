// CMusicUnlockWindow: a queue of music unlock notices shown one after the
// other (the jacket, the title, the icons and levels of the difficulties
// concerned and one of three messages). The owner fills the queue and
// starts it; each notice opens, waits 120 frames or for START or a BT
// button, and closes. Main thread only.
#ifndef UI_MUSIC_UNLOCK_WINDOW_H
#define UI_MUSIC_UNLOCK_WINDOW_H

#include <cstdint>
#include <string>
#include <vector>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "gamehelper-jacket.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"

// Kinds of notice.
enum { kUnlockPublished = 2, kUnlockAvailable = 3, kUnlockDone = 4 };
constexpr int32_t kUnlockPackage = 45;
constexpr int32_t kUnlockLevelPackage = 178;
constexpr int32_t kUnlockSlots = 4;
constexpr int32_t kUnlockWaitFrames = 120;

// The textures a slot 1..4 was given: icon, tens digit, ones digit.
struct UnlockSlotTextures {
  std::string icon, tens, ones;
  bool operator==(const UnlockSlotTextures &o) const { return icon == o.icon && tens == o.tens && ones == o.ones; }
};

struct MusicUnlockNotice {
  int32_t owner;  // the owner's own value
  int32_t musicId;
  uint8_t show[5];  // per difficulty 0..4
  int32_t kind;
};

// The icon texture of a difficulty's display kind 0..7 (any other: 0).
const char *UnlockDifficultyIcon(int32_t displayKind);
// The message of a notice kind in the fonts' code page; "" outside 2..4.
const char *UnlockMessage(int32_t kind);

class CMusicUnlockWindow : public CMenuComponentBase {
 public:
  CMusicUnlockWindow() = default;
  ~CMusicUnlockWindow() override { Release(); }

  bool Create(int32_t priority) override;
  // The packages Create loads, for the current scene: a scene that loads
  // them on its loading thread spares its Create the wait for the loader.
  static bool LoadPackages();
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override { layers_.RestartAll(false); }

  std::vector<MusicUnlockNotice> &GetQueue() { return queue_; }
  void Start();
  // Idle once every notice is shown, or before the first Start.
  bool IsIdle() const;
  void Next();

  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }
  int32_t GetIndex() const { return index_; }
  // 0 the title, 1 the message; null before Create.
  const CULKazariFont *GetText(int32_t n) const { return texts_[n]; }
  // Empty for a slot outside 1..4 or one the last notice left hidden.
  UnlockSlotTextures GetSlotTextures(int32_t slot) const;
  // The index of the notice whose show step began, one entry per cycle.
  const std::vector<int32_t> &GetShownNotices() const { return shown_; }

 private:
  using Runner = CStateFuncHolder<CMusicUnlockWindow>;

  void StateShow();
  void StateWait();
  void StateClose();
  void StateIdle() {}
  void FillNotice(const MusicUnlockNotice &notice);
  void SetSpeedByButtons();

  Runner runner_;
  GraphicUtility::CLayerSet layers_;
  CULKazariFont *texts_[2] = {};
  int32_t index_ = 0;
  std::vector<MusicUnlockNotice> queue_;
  JacketHandle jacket_;
  std::vector<int32_t> shown_;
  UnlockSlotTextures slots_[kUnlockSlots];
};

#endif
