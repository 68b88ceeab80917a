// The option panel of the music select and level select screens: a column
// of option icons, two detail windows for the option under the cursor, an
// operation guide, a difficulty layer that moves between the music's
// difficulties and the blaster-energy gauge. The panel only shows; its
// owner reads the buttons, changes the play settings and asks it to move
// the cursor, redraw an option or animate the difficulty layer. Drawing
// goes through OptionClips, the option and difficulty layers' clips by
// path, so that the rules run the same with or without a picture.
#ifndef MUSICSELECT_OPTIONS_H
#define MUSICSELECT_OPTIONS_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app-state-func.h"
#include "gamedata-fixed-tables.h"
#include "musicselect-selection.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"
#include "ui-ul-texture.h"

constexpr int32_t kOptionLayer = 0, kOptionLevelLayer = 1;
constexpr int32_t kOptionItemCount = 10;
constexpr int32_t kOptionItemVolume = 7;
constexpr int32_t kOptionNoWindow = 11;
constexpr int32_t kOptionTexts = 6, kOptionJackets = 5;
constexpr int32_t kOptionIconSlots = 9;
// The item lists of the music select: a chart to decide, the options
// alone, a pick of the MIX pick folder or its options alone, or a chosen
// MIX to confirm.
constexpr int32_t kOptionModeDecision = 0, kOptionModeOptionsOnly = 1, kOptionModeMixPick = 2;
constexpr int32_t kOptionModeMixPickOptions = 3, kOptionModeChosenMix = 5;

// The clips the panel draws on: paths are of the option layer unless a
// layer index is given; "" is the root clip.
class OptionClips {
 public:
  virtual ~OptionClips() = default;
  virtual bool HasClip(const std::string &path) const = 0;
  virtual void SetTexture(const std::string &path, const std::string &name) = 0;
  virtual void AttachMovie(const std::string &path, const char *movie) = 0;
  virtual void GotoLabel(int32_t layer, const std::string &path, const char *label, bool deep, bool play) = 0;
  virtual void GotoFrame(const std::string &path, int32_t frame) = 0;
  virtual void SetVisible(const std::string &path, bool visible) = 0;
  // Rate 1.0 and shown, or rate 0 and hidden.
  virtual void RunLayer(int32_t layer, bool run) = 0;
  virtual void ShowLayer(int32_t layer, bool visible) = 0;
  // A missing label counts as frame 0.
  virtual bool IsPastLabel(int32_t layer, const char *label) const = 0;
  virtual bool IsAtLabel(int32_t layer, const char *label) const = 0;
  // The clip's position (rounded) and alpha; false when it does not resolve.
  virtual bool GetPlacement(const std::string &path, int32_t *x, int32_t *y, float *alpha) const = 0;
  // Places the difficulty layer at an option-layer clip, less the option
  // layer's origin.
  virtual void PlaceLevelLayerAt(const std::string &path) = 0;
};

// The clips of the two layers of a layer set (entries may be null).
std::unique_ptr<OptionClips> MakeLayerOptionClips(const GraphicUtility::CLayerSet *layers);

// ---- value rules ----
// The owners' option cycling; WrapAdd and IndexOfPair are the helpers'.
int32_t WrapMod5(int32_t a, int32_t b);
int32_t Wrap4(int32_t a, int32_t b);
// The position of v among the four, -1 when absent.
int32_t IndexOf4(const int32_t values[4], int32_t v);

// The excessive-ARS gauge may be chosen.
bool IsExcessiveArsAvailable();
// 0 effective, 1 excessive, 2 excessive with ARS.
int32_t GetOptionGaugeType(const PlayerSettingData &settings);
// hispeed / 100000000, 1.0 for 0.
double GetOptionHiSpeed(const PlayerSettingData &settings);
// draw_adjust / -2500 toward zero.
int32_t GetOptionTimingStep(const PlayerSettingData &settings);
// 4, 20 or 3 by the player's setting.
int32_t GetOptionTrackCount();
// The value clamped into 0..10^n-1, one digit per path, highest first,
// leading zeros shown; the digit's bitmap is the prefix, the digit and
// the suffix.
void SetDigitTextures(OptionClips *clips, int32_t value, const std::vector<std::string> &paths,
                      const char *prefix, const char *suffix = "");

namespace MusicSelectComponent {

class COptionPanel;

// Draw modes: 0 full draw on opening, 1 entered by the cursor, 2 left or
// closing, 3 refresh in place. Answers the guide's result.
bool DrawOption(COptionPanel *panel, int32_t item, int32_t mode);
bool SetGuide(COptionPanel *panel, int32_t item);

class COptionPanel {
 public:
  COptionPanel();
  ~COptionPanel();
  COptionPanel(const COptionPanel &) = delete;
  COptionPanel &operator=(const COptionPanel &) = delete;

  // Creates the layers from package 35 (packages loaded) and draws on
  // them; with a clips object of the owner's, draws there and creates no
  // layer.
  void Setup(std::unique_ptr<OptionClips> clips = nullptr);
  void Release();
  // Modes 0 to 5; any other throws std::out_of_range.
  void SetMode(int32_t mode);
  void Open(const MusicSelection *selected);
  void Close();
  bool IsOpen() const { return state_.IsState(&COptionPanel::StateFuncShown); }
  bool IsClosed() const { return state_.IsState(&COptionPanel::StateFuncClosed); }
  bool IsLevelChanging() const { return state_.IsState(&COptionPanel::StateFuncLevelChange); }
  void MoveCursor(int32_t delta);
  void ChangeDifficulty(int32_t slot, int32_t delta);
  void RefreshCurrent() { DrawOption(this, currentItem_, 3); }
  bool HasLevelOrMixItem() const;
  bool IsLastItem() const { return !items_.empty() && currentItem_ == items_.back(); }
  void Move();
  void Render();

  int32_t GetCurrentItem() const { return currentItem_; }
  void SetOwnerFlag(uint8_t flag) { ownerFlag_ = flag; }
  uint8_t GetOwnerFlag() const { return ownerFlag_; }
  void SetLevelHidden(bool hidden) { levelHidden_ = hidden; }
  bool IsLevelHidden() const { return levelHidden_; }
  void SetCheckMode(int32_t mode) { checkMode_ = mode; }
  int32_t GetCheckMode() const { return checkMode_; }
  int32_t GetMode() const { return mode_; }
  const std::vector<int32_t> &GetItems() const { return items_; }
  // -1 when the item is not listed.
  int32_t PositionOf(int32_t item) const;
  const MusicSelection *GetSelectedMusic() const { return selected_; }
  int32_t GetWindowItem(int32_t window) const { return windowItems_[window]; }
  void SetWindowItem(int32_t window, int32_t item) { windowItems_[window] = item; }
  CULKazariFontMcOff &GetText(int32_t index) { return texts_[index]; }
  CULMusicJacketTexture &GetJacket(int32_t index) { return jackets_[index]; }
  CULKazariFont &GetTempoText() { return tempoText_; }
  OptionClips *GetClips() const { return clips_.get(); }
  TL2D::CLayer *GetOptionLayer() const { return layers_.GetLayer(kOptionLayer); }
  // The gauge's figure of the last Render, "" when none was drawn.
  const std::string &GetGaugeText() const { return gaugeText_; }

 private:
  void StateFuncClosed() {}
  void StateFuncOpen();
  void StateFuncShown() {}
  void StateFuncLevelChange();
  void StateFuncClose();
  void SetFourthLabels();
  void SetGaugeBarStart();
  void DrawGauge();
  void FollowWindows();
  void ElementsSetup();

  GraphicUtility::CLayerSet layers_;
  CStateFuncHolder<COptionPanel> state_;
  std::unique_ptr<OptionClips> clips_;
  const MusicSelection *selected_ = nullptr;
  int32_t currentItem_ = 0;
  int32_t windowItems_[2] = {kOptionNoWindow, kOptionNoWindow};
  CULKazariFontMcOff texts_[kOptionTexts];
  CULMusicJacketTexture jackets_[kOptionJackets];
  CULKazariFont tempoText_;
  int32_t mode_ = 0;
  std::vector<int32_t> items_;
  uint8_t ownerFlag_ = 0;
  bool levelHidden_ = false;
  int32_t checkMode_ = 0;
  std::string gaugeText_;
};

}  // namespace MusicSelectComponent

#endif
