// One panel of the gacha select: a generator with its card counts, its
// price per draw, the packets held and what they come to after the chosen
// draws; or the cancel panel, which shows none of them.
#include <cstdlib>

#include "gamehelper-appeal-draw.h"
#include "gamehelper-player.h"
#include "scene-station.h"
#include "station/station-local.h"
#include "tl2d-graphic-utility.h"

namespace station {

namespace {

// Builds one panel from two layers, the panel movie and an information layer attached to it, and
// lays five number displays over the latter. Setup must succeed before the rest has any effect:
// Update and Draw do little or nothing while there are no layers. The panel starts idle and
// hidden; StateFuncIn shows it and StateFuncOut plays it away. The cancel panel has the layers but
// no displays, which is why every loop over them tests for null.
constexpr int32_t kPanelPriority = 42;
constexpr int32_t kSpecialPanel = 4;
const char *const kPanelMovies[] = {"generator_01", "generator_02", "generator_03", "generator_04", "generator_sp"};

const char *const kTotalClips[] = {"total_0001_usr", "total_0010_usr", "total_0100_usr", "total_1000_usr"};
const char *const kOwnedClips[] = {"get_0001_usr", "get_0010_usr", "get_0100_usr", "get_1000_usr"};
const char *const kPriceClips[] = {"pc_0000001_usr", "pc_0000010_usr", "pc_0000100_usr", "pc_0001000_usr",
                                   "pc_0010000_usr", "pc_0100000_usr", "pc_1000000_usr"};
const char *const kHeldClips[] = {"pc_have_0000001_usr", "pc_have_0000010_usr", "pc_have_0000100_usr",
                                  "pc_have_0001000_usr", "pc_have_0010000_usr", "pc_have_0100000_usr",
                                  "pc_have_1000000_usr"};
const char *const kAfterClips[] = {"pc_out_0000001_usr", "pc_out_0000010_usr", "pc_out_0000100_usr",
                                   "pc_out_0001000_usr", "pc_out_0010000_usr", "pc_out_0100000_usr",
                                   "pc_out_1000000_usr"};

// One number display: its digit clips from the units upward, how many there are, and the pattern
// naming the digit images. The digits field must match the length of the clips array.
struct PanelDisplay {
  const char *const *clips;
  int32_t digits;
  const char *images;
};
// The rows pair by index with the values in SetupDisplays, so both lists must keep the same order.
constexpr PanelDisplay kPanelDisplays[] = {
    {kTotalClips, 4, "apca_get_%02d"},
    {kOwnedClips, 4, "apca_get_%02d"},
    {kPriceClips, 7, "apca_pc_%02d"},
    {kHeldClips, 7, "apca_pcs_%02d"},
    {kAfterClips, 7, "apca_pcs_%02d"},
};

// Gives the distance from zero, not a signed balance: 100 packets and 3 draws at 50 come to -50
// and show as 50. The sum is done in 64 bits so that count times price cannot overflow.
int32_t PacketsAfter(int32_t count, int32_t price) {
  return StationShownBalance(std::llabs(static_cast<int64_t>(GetPlayerPackets()) - static_cast<int64_t>(count) * price));
}

}  // namespace

bool CStationGachaSelectPanel::Setup(int32_t kind, int32_t priority) {
  // The range is tested first because kind indexes kPanelMovies below; -1 stands for the cancel
  // panel.
  if (kind < -1 || kind > kSpecialPanel) return false;
  SetPriority(priority);
  kind_ = kind;
  const GraphicUtility::LayerDefinition layers[2] = {
      {kShopPackage, kind == -1 ? "apca_cancel" : kPanelMovies[kind], kPanelPriority, 0, false},
      {kShopPackage, "position_generator", kPanelPriority, 0, false},
  };
  if (!layers_.Create(layers, 2, 0)) return false;
  layers_.SetScaleAll(kShopScale);
  TL2D::CLayer *information = layers_.GetLayer(1);
  if (kind != -1) {
    // The price must be stored before SetupDisplays, which reads it for two of the displays.
    price_ = GetGeneratorPrice(kind);
    SetupDisplays();
    // The clip shows when a single draw costs more than the packets held: 80 held at a price of
    // 100 shows it, exactly 100 held does not.
    GraphicUtility::SetMovieClipVisible(information, "apca_flame_nopack_usr",
                                        static_cast<int64_t>(GetPlayerPackets()) - price_ < 0);
  }
  composition_.Attach(GetPanelLayer(), "position_usr", information, 0);
  // Stays hidden until StateFuncIn makes the composition visible.
  composition_.SetVisible(false, false);
  if (kind == kSpecialPanel) {
    GraphicUtility::SetMovieClipVisible(information, "sel_sp_usr", false);
    caption_ = std::make_unique<CULKazariFont>();
    SetupPlainKazariFont(caption_.get(), kPanelPriority);
    caption_->SetLayer(information);
    caption_->SetPlaceholderPath("tx");
    if (const char *text = GetMarkedDrawTitle()) caption_->SetText("%s%s", "[sz:18][c:45479D]", text);
  }
  Reset();
  return true;
}

// Card counts are looked up by the generator that belongs to this row. The last value starts as
// the balance after one draw and later follows SetDrawCount.
void CStationGachaSelectPanel::SetupDisplays() {
  const int32_t generator = GetGeneratorOfRow(kind_);
  const int32_t values[kDisplays] = {GetAvailableCardCount(generator), GetOwnedCardCount(generator), price_,
                                     StationShownBalance(GetPlayerPackets()), PacketsAfter(1, price_)};
  for (int32_t i = 0; i < kDisplays; ++i) {
    displays_[i] = std::make_unique<CULNumberTexture>();
    displays_[i]->Setup(layers_.GetLayer(1), kPanelDisplays[i].digits, false, true, kPanelDisplays[i].clips,
                        kPanelDisplays[i].images, nullptr, nullptr);
    displays_[i]->SetColor(100, 1.0f, 1.0f, 1.0f);
    displays_[i]->SetFillColor(40, 1.0f, 1.0f, 1.0f);
    displays_[i]->SetValue(values[i], 0);
  }
  // Comes after the loop, which has just set every display to white, so the price alone gets its
  // own colour.
  displays_[kPrice]->SetColor(100, 254.0f / 255.0f, 1.0f, 113.0f / 255.0f);
}

// The displays, the composition and the caption all refer to the layers, so the layers go last.
void CStationGachaSelectPanel::Release() {
  for (std::unique_ptr<CULNumberTexture> &display : displays_) display.reset();
  composition_.Release();
  caption_.reset();
  layers_.Release();
}

bool CStationGachaSelectPanel::Update() {
  if (layers_.GetCount() == 0) return IsActive();
  states_.Step();
  for (std::unique_ptr<CULNumberTexture> &display : displays_)
    if (display) display->Update();
  if (caption_) caption_->Refresh();
  return IsActive();
}

void CStationGachaSelectPanel::Draw() {
  if (layers_.GetCount() == 0) return;
  composition_.Draw();
  composition_.DrawTextures();
  for (std::unique_ptr<CULNumberTexture> &display : displays_)
    if (display) display->Draw();
  if (caption_) caption_->Draw();
}

void CStationGachaSelectPanel::Reset() {
  for (std::unique_ptr<CULNumberTexture> &display : displays_)
    if (display) display->Reset();
  states_.Init(this, &CStationGachaSelectPanel::StateFuncIdle);
}

// Without instant the display gets 10 instead of 0 as its second argument. On the cancel panel
// only the count is stored.
void CStationGachaSelectPanel::SetDrawCount(int32_t count, bool instant) {
  drawCount_ = count;
  if (displays_[kAfter]) displays_[kAfter]->SetValue(PacketsAfter(count, price_), instant ? 0 : 10);
}

void CStationGachaSelectPanel::StateFuncIn() {
  TL2D::CLayer *information = layers_.GetLayer(1);
  if (states_.IsFirstFrame()) {
    RestartStationLayer(GetPanelLayer());
    composition_.SetVisible(true, true);
    RestartStationLayer(information);
    if (kind_ == kSpecialPanel) GraphicUtility::SetMovieClipVisible(information, "sel_sp_usr", true);
  }
  // The information layer alone decides when the entrance is over. It counts as past the label
  // when it is null, so the state cannot hang on it.
  if (IsLayerPast(information, "loop")) states_.SetNextState(&CStationGachaSelectPanel::StateFuncIdle);
}

// Acts once and sets no next state, so the panel remains here until something else, such as Reset,
// changes the state.
void CStationGachaSelectPanel::StateFuncOut() {
  if (!states_.IsFirstFrame()) return;
  TL2D::CLayer *information = layers_.GetLayer(1);
  ShowLayerFrom(information, "out");
  if (kind_ != kSpecialPanel) return;
  GraphicUtility::SetMovieClipFrameLabel(information, "sel_sp_usr", "out_up", true);
  if (caption_) caption_->SetVisible(false);
}

}  // namespace station
