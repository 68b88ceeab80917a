// CMusicPanel: one music cell of the grid on a layer of its own (package
// 35's "s_frame"): jacket, genre plate, level, clear mark, grade,
// difficulty frame, title, lock or purchase plate, block price and the
// small marks. The list owns fifteen, gives each a selection when its slot
// changes, places and fades them every frame and drives their opening,
// closing and difficulty-change animations. Main thread only.
#ifndef MUSICSELECT_MUSIC_PANEL_H
#define MUSICSELECT_MUSIC_PANEL_H

#include <cstdint>
#include <memory>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "musicselect-panel.h"
#include "musicselect-selection.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"
#include "ui-ul-control.h"
#include "ui-ul-number.h"
#include "ui-ul-texture.h"

constexpr int32_t kMusicSelectPackage = 35;

class CMusicPanel : public CMenuComponentBase {
 public:
  enum Widget : int32_t {
    kGenre, kGenreFrame, kMatching, kJacket, kNew, kMedal, kGrade, kGradePlus, kFrame, kFavourite,
    kCondition, kBest1, kBest2, kScouter, kWidgetCount
  };
  enum Number : int32_t { kLevel, kRank, kPrice, kNumberCount };

  CMusicPanel();
  ~CMusicPanel() override;

  bool Setup();
  void Release() override;
  bool Update() override;
  void Draw() override;
  void SetPosition(float x, float y) override;
  void SetX(float x) override;
  void SetY(float y) override;

  void SetRect(const TL2D::IntRect &rect);
  void SetAlpha(float alpha);
  void SetSelection(const MusicSelection &selection, bool force);
  void Open(const MusicSelection &selection);
  bool SetDifficulty(int32_t difficulty);
  void Close();
  bool IsIdle() const;
  bool IsClosed() const;
  void SetExistenceOnly(bool on);
  const MusicSelection &GetSelection() const { return selection_; }
  void SetMarked(uint8_t marked) { marked_ = marked; }
  uint8_t IsMarked() const { return marked_; }
  void SetMixIdInput(uint8_t on) { mixIdInput_ = on; }
  uint8_t IsMixIdInput() const { return mixIdInput_; }
  void PlayLabel(const char *label);

  // For the tests and the list's checks.
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }
  const CULTexture &GetWidget(Widget w) const { return *widgets_[w]; }
  const CULNumberTexture &GetNumber(Number n) const { return numbers_[n]; }
  const CULKazariFont &GetTitle() const { return title_; }
  const CULKazariFont &GetLimitText() const { return limitText_; }
  const MusicPanelContent &GetContent() const { return content_; }
  float GetAlpha() const { return alpha_; }

 private:
  void StateFuncClosed();
  void StateFuncAppear();
  void StateFuncDifficultyChange();
  void StateFuncIdle();
  void StateFuncClose();

  void Refresh();
  void ApplyMixIdInput();
  void ApplyMarks();
  void ShowTexture(Widget w, const char *name);
  void RestartWidgets();
  bool HasShownChart() const;

  CStateFuncHolder<CMusicPanel> state_;
  GraphicUtility::CLayerSet layers_;
  std::unique_ptr<CULTexture> widgets_[kWidgetCount];
  CULNumberTexture numbers_[kNumberCount];
  CULKazariFont title_;
  CULKazariFont limitText_;
  CULControl lockPlate_;
  MusicSelection selection_;
  MusicPanelContent content_;
  int32_t newOrSafe_ = 0;
  bool existenceOnly_ = false;
  int32_t rankId_ = -1;
  uint8_t marked_ = 0;
  uint8_t mixIdInput_ = 0;
  float alpha_ = 1.0f;
  bool setUp_ = false;
};

#endif
