// CBonusPointPanel: the bonus points the last plays earned: a total, up to
// three cards of one bonus kind each and, in the festival variant, the
// festival's name and dates. It opens, holds until its owner asks or 300
// frames pass, and closes. Main thread only.
#ifndef UI_BONUS_PANEL_H
#define UI_BONUS_PANEL_H

#include <cstdint>
#include <vector>

#include "app-state-func.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"

constexpr int32_t kBonusKindCount = 9;
constexpr int32_t kBonusCardCount = 3;
constexpr int32_t kBonusHoldFrames = 300;
constexpr int32_t kBonusPackage = 264;
enum { kBonusPanelPlayer = 0, kBonusPanelFestival = 1 };

struct BonusPointEntry {
  int32_t kind;
  int32_t points;
};

// The card title of a kind 0..8 in the fonts' code page; null outside.
const char *BonusKindName(int32_t kind);

class CBonusPointPanel {
 public:
  CBonusPointPanel() = default;
  ~CBonusPointPanel() { Release(); }
  CBonusPointPanel(const CBonusPointPanel &) = delete;
  CBonusPointPanel &operator=(const CBonusPointPanel &) = delete;

  bool Create(int32_t variant);
  // From the player profile's bonus list of the variant.
  void Fill();
  bool HasEntries() const { return !source_.empty(); }
  void Start() { runner_.SetNextState(&CBonusPointPanel::StateOpening); }
  bool IsFinished() const;
  void RequestClose();
  void Update();
  void Draw();
  void Release() { layers_.Release(); }

  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }
  const std::vector<BonusPointEntry> &GetShownEntries() const { return shown_; }
  const CULKazariFontMcOff &GetCardTitle(int32_t n) const { return titles_[n]; }
  const CULKazariFontMcOff &GetCardPoints(int32_t n) const { return points_[n]; }
  const CULKazariFontMcOff &GetTotalText() const { return total_; }
  const CULKazariFontMcOff &GetFestivalText() const { return festival_; }
  // The card movie attached at the last Fill; null for none.
  const char *GetCardMovie() const { return cardMovie_; }

 private:
  using Runner = CStateFuncHolder<CBonusPointPanel>;

  void StateIdle() {}
  void StateOpening();
  void StateHolding();
  void StateClosing();
  void FillTotal(int32_t total);
  void FillFestival();
  void FillCards();
  // Every text in order: card titles, card points, total, festival.
  template <class Fn>
  void ForEachText(Fn fn);

  Runner runner_;
  GraphicUtility::CLayerSet layers_;
  bool closeRequest_ = false;
  std::vector<BonusPointEntry> source_;
  std::vector<BonusPointEntry> shown_;
  int32_t pointsPerKind_[kBonusKindCount] = {};
  CULKazariFontMcOff titles_[kBonusCardCount];
  CULKazariFontMcOff points_[kBonusCardCount];
  CULKazariFontMcOff total_;
  CULKazariFontMcOff festival_;
  int32_t variant_ = kBonusPanelPlayer;
  const char *cardMovie_ = nullptr;
};

#endif
