// One panel of the generator carousel and the fill of a generator's panel
// clips, shared by the ring's panels and the centre panel.
#include <algorithm>
#include <cstdio>

#include "entry-component.h"
#include "entry-generator-select.h"
#include "gamedata-generator-type.h"
#include "gamehelper-generator.h"
#include "gamehelper-player.h"
#include "tl2d-clip-placement.h"
#include "tl2d-graphic-utility.h"

namespace {

// Fills a generator's clips from its record and runs one carousel panel, which owns two layers:
// the half panel itself and its power gauge. Bind attaches a record and makes the layers, Play
// starts a labelled stretch of the animation, Update places the panel, and Draw fades and cuts it
// and draws its name. The record pointer decides whether Bind rebuilds the panel or only moves it.
// While the main layer is missing, Update and Draw return at once.
constexpr int32_t kPanelPackage = 112, kPanelPriorityBase = 3, kPanelPriorityTop = 210, kPanelPowerPriority = 34;
constexpr int32_t kMostRankedPriority = 200, kNameAlignment = 1 + 4;
constexpr float kFadeCentre = 850.0f;
// The ring stands in the screen's middle column.
constexpr int32_t kPanelX = 540;

std::string Path(const char *prefix, const char *clip) { return std::string(prefix) + clip; }

// Three digit clips of a number, most significant first.
void ShowThreeDigits(TL2D::CLayerBase *layer, const char *prefix, const char *name, int32_t value) {
  const std::string clip = std::string(prefix) + name;
  ShowGeneratorDigits(layer, {clip + "_0100_usr", clip + "_0010_usr", clip + "_0001_usr"}, value);
}

}  // namespace

// Clips come most significant first, and the divisor starts at the first clip's place. With three
// clips 57 shows as 0, 5, 7, and 1234 loses its thousands and shows as 2, 3, 4. A negative value
// puts the minus texture in every clip.
void ShowGeneratorDigits(TL2D::CLayerBase *layer, const std::vector<std::string> &clips, int32_t value) {
  int32_t divisor = 1;
  for (size_t place = 1; place < clips.size(); ++place) divisor *= 10;
  for (const std::string &clip : clips) {
    char texture[32];
    if (value < 0) std::snprintf(texture, sizeof texture, "gn_num_minus");
    else std::snprintf(texture, sizeof texture, "gn_num_%d", value / divisor % 10);
    GraphicUtility::SetMovieClipTexture(layer, clip.c_str(), texture);
    // The divisor drops to 0 only after the last clip, so it never divides.
    divisor /= 10;
  }
}

GeneratorGauge GetGeneratorGauge(const GeneratorTypeRecord &record) {
  GeneratorGauge gauge;
  // Stored before HasPower is asked, because that call judges the gauge while it is being built.
  // Keeping it at 0 or more also gives std::clamp a valid range.
  gauge.maximum = std::max(0, record.guaranteePeriod);
  gauge.power = gauge.HasPower() ? std::clamp(GetDrawCount(record), 0, gauge.maximum) : 0;
  return gauge;
}

void FillGeneratorPanel(TL2D::CLayerBase *layer, const char *prefix, const GeneratorTypeRecord &record,
                        TL2D::CLayer *power) {
  ShowThreeDigits(layer, prefix, "get", CountOwnedPrizes(record));
  ShowThreeDigits(layer, prefix, "total", static_cast<int32_t>(record.prizes.size()));
  GraphicUtility::SetMovieClipTextureOrHide(layer, Path(prefix, "flame_usr").c_str(), record.frameTexture);
  GraphicUtility::SetMovieClipTextureOrHide(layer, Path(prefix, "icon_usr").c_str(), record.banner);
  GraphicUtility::SetMovieClipTextureOrHide(layer, Path(prefix, "illust_usr").c_str(), record.illustration);
  GraphicUtility::SetMovieClipVisible(layer, Path(prefix, "new_usr").c_str(), IsGeneratorNew(record, false));
  GraphicUtility::SetMovieClipVisible(layer, Path(prefix, "comp_usr").c_str(), AreAllPrizesOwned(record));
  // Callers without a gauge layer still get all the other clips filled.
  if (power == nullptr) return;
  const GeneratorGauge gauge = GetGeneratorGauge(record);
  power->SetVisible(gauge.HasPower());
  // A full gauge takes its own labelled frame; below that the percentage serves directly as the
  // frame number.
  if (gauge.IsFull()) power->SetFrameLabel("max", true, false);
  else if (gauge.HasPower()) power->SetFrame(gauge.Percent(), true, false);
}

void GeneratorPanel::Bind(const GeneratorTypeRecord *record, int32_t priority, int32_t y,
                          const TL2D::IntRect clips[2]) {
  y_ = y;
  clips_[0] = clips[0];
  clips_[1] = clips[1];
  // The midpoint between the top of the first clip area and the bottom of the second, by which
  // Draw picks one. Areas at 100 and 1000, the second 600 high, give 850.
  centreY_ = (clips[0].y + clips[1].y + clips[1].height) / 2;
  // The same record keeps its layers, so a scrolling panel is not rebuilt on each frame. A
  // different record must not be null, as it is read below.
  if (record == record_) {
    priority_ = priority;
    // Turns the rank round so that panels nearer the current one get the higher priority: rank 10
    // gives 200, rank 12 gives 198. Above rank 200 the layer keeps the priority it had.
    if (layer_ != nullptr && priority <= kMostRankedPriority) layer_->SetPriority(kPanelPriorityTop - priority);
    return;
  }
  Unbind();
  record_ = record;
  priority_ = priority;
  visible_ = true;
  if (!GraphicUtility::CreateLayerByPackageId(&layer_, kPanelPackage, "generator_half", priority + kPanelPriorityBase,
                                              1 | GraphicUtility::kLayerCentredFlag, true)) {
    // Without its package the panel stays bound, drawn as nothing.
    if (layer_ != nullptr) layer_->Destroy();
    layer_ = nullptr;
    return;
  }
  // The gauge is optional: when it can't be made, power_ stays null and filling, Update and Draw
  // pass over it.
  if (!GraphicUtility::CreateLayerByPackageId(&power_, kPanelPackage, "gene_power02", kPanelPowerPriority, 1, false)) {
    if (power_ != nullptr) power_->Destroy();
    power_ = nullptr;
  }
  FillGeneratorPanel(layer_, "", *record, power_);
  CardEntryComponent::SetupMarkupText(&name_, layer_, "tx", kNameAlignment, priority + kPanelPriorityBase + 1,
                                      record->name);
}

// Can be called again on an empty panel. Clearing record_ matters: otherwise the next Bind of the
// same record would take the short path and make no layers.
void GeneratorPanel::Unbind() {
  for (TL2D::CLayer **layer : {&layer_, &power_}) {
    if (*layer != nullptr) (*layer)->Destroy();
    *layer = nullptr;
  }
  record_ = nullptr;
  state_ = kIdle;
  visible_ = false;
}

// The state indexes the label table, so it must lie in 0 to 3. Entry 0 has no label and leaves the
// animation as it is.
void GeneratorPanel::Play(int32_t state) {
  state_ = state;
  static const char *const kLabels[] = {nullptr, "in", "loop", "out"};
  if (layer_ != nullptr && kLabels[state] != nullptr) layer_->SetFrameLabel(kLabels[state], true, true);
}

void GeneratorPanel::Update() {
  if (layer_ == nullptr) return;
  if (state_ == kOut && layer_->IsAtLastFrame()) state_ = kIdle;
  layer_->SetPosition(kPanelX, y_);
  layer_->SetVisible(IsVisible());
  // The gauge is only hidden here, never shown, so a generator without power does not get one
  // back.
  if (power_ != nullptr && !IsVisible()) power_->SetVisible(false);
  name_.Refresh();
}

void GeneratorPanel::Draw() {
  if (layer_ == nullptr || !IsVisible()) return;
  // The fade is a parabola around y 850: full there, 0.75 at 425 and nothing at 0 or 1700.
  const float distance = (static_cast<float>(y_) - kFadeCentre) / kFadeCentre;
  const float alpha = 1.0f - distance * distance;
  layer_->SetMultiplyColor(alpha, 1, 1, 1);
  // The panel is cut to one of two areas, depending on which side of the middle it stands.
  const TL2D::IntRect &clip = y_ < centreY_ ? clips_[0] : clips_[1];
  layer_->SetRect(&clip);
  if (power_ != nullptr && power_->IsVisible()) {
    // Attached again on each draw so that the gauge follows the moving panel; it shares the
    // panel's fade and cut.
    GraphicUtility::AttachLayerToClip(power_, layer_, "gene_power", false, 0);
    power_->SetMultiplyColor(alpha, 1, 1, 1);
    power_->SetRect(&clip);
  }
  name_.Draw();
}
