// The purchase window's layers, widgets and states: the offer on layer 0,
// the success panel on layer 1 and the connecting indicator on layer 2.
// Without the packages (the model's tests) the states run on their own
// and every wait for a label ends at once.
#include <string>

#include "device-input.h"
#include "gamedata-music-info.h"
#include "gamehelper-charts.h"
#include "gamehelper-music-font.h"
#include "model/guide-texts.h"
#include "musicselect-purchase.h"
#include "tl2d-package-table.h"
#include "ui-default-font-set.h"
#include "ui-menu-frame.h"

namespace MusicSelectComponent {
namespace {

// Shows a purchase offer, takes the answer and sees the purchase through. Open builds offer_ once,
// and the texts, the request and the grant all use that copy. Decide leads to StateFuncPurchase or
// StateFuncCancel. The purchase runs in steps: 0 freezes the countdown, 1 sends and polls, 2
// grants and shows the success panel, 3 turns a refusal or failure into a cancel, and 4 closes.
// Both ways end in Close, which stops the layers and returns to idle.
enum { kOfferLayer, kSuccessLayer, kConnectLayer, kLayerCount };
constexpr int32_t kMusicSelectPackage = 35, kConnectPackage = 75;
// The order has to match the layer enum, whose values are used as indexes into the created layers.
const GraphicUtility::LayerDefinition kPurchaseLayers[kLayerCount] = {
    {kMusicSelectPackage, "shop_yesno", 37, 1, false},
    {kMusicSelectPackage, "shop_input", 35, 1, false},
    {kConnectPackage, "connect", 34, 1, false},
};
// Counted in frames within a step, as GetFramesInStep reports them.
constexpr int32_t kConnectFrame = 180, kSuccessFrames = 300, kSkipAfter = 90;
constexpr int32_t kOfferFont = 36, kSuccessFont = 34;
// The notice and success lists are indexed by the offer's notice, and an id of 0 means no text.
// Notice 2 adds text 37 to the offer and shows text 32 on success; notice 0 adds nothing and shows
// text 36.
constexpr int32_t kPriceText = 35, kNoticeText[] = {0, 0, 37, 38}, kSuccessText[] = {36, 0, 32, 33};
const char kTitleMarkup[] = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:36]";
const char kSuccessMarkup[] = "[c:FFFFFFFF][sz:22]";
const float kWindowWhite[4] = {1, 1, 1, 1};
const char *const kPlatePaths[kPurchasePlates] = {"diff_1_usr/level_usr", "diff_2_usr/level_usr",
                                                  "diff_3_usr/level_usr", "diff_4_usr/level_usr"};
const char *const kLevelPaths[kPurchasePlates][2] = {{"diff_1_usr/level_0_usr", "diff_1_usr/level_00_usr"},
                                                     {"diff_2_usr/level_0_usr", "diff_2_usr/level_00_usr"},
                                                     {"diff_3_usr/level_0_usr", "diff_3_usr/level_00_usr"},
                                                     {"diff_4_usr/level_0_usr", "diff_4_usr/level_00_usr"}};

void play_from(TL2D::CLayer *layer, const char *label) {
  if (!layer) return;
  layer->SetFrameLabel(label, false, true);
  layer->Play(true);
}

// Clears visibility without stopping the layer; stopping is left to Close.
void hide(TL2D::CLayer *layer) {
  if (layer) layer->SetVisible(false);
}

bool past(const TL2D::CLayer *layer, const char *label) { return !layer || layer->IsPastLabel(label); }
bool at_end(const TL2D::CLayer *layer) { return !layer || layer->IsAtLastFrame(); }

// Never returns null, so the result can go straight into a "%s" or a std::string.
const char *guide_text(int32_t id) {
  const char *text = id > 0 ? CurrentGuideText(id) : "";
  return text ? text : "";
}

}  // namespace

CMusicSelectInput::CMusicSelectInput() { state_.Init(this, &CMusicSelectInput::StateFuncIdle); }

CMusicSelectInput::~CMusicSelectInput() { Release(); }

bool CMusicSelectInput::Setup(MenuFrame *menu_frame) {
  Create(0);
  menuFrame_ = menu_frame;
  Release();
  // Both packages are needed, or no layer is created at all; a window with only some of its layers
  // doesn't occur this way.
  bool packages = FindLoadedGraphicPackage(kMusicSelectPackage) && FindLoadedGraphicPackage(kConnectPackage);
  if (packages) layers_.Create(kPurchaseLayers, kLayerCount, 0);
  layers_.StopAll();
  TL2D::CLayer *offer = GetLayer(kOfferLayer), *success = GetLayer(kSuccessLayer);
  offerJacket_.SetupBasic(offer, "jacket_usr", nullptr);
  successJacket_.SetupBasic(success, "jacket_usr", nullptr);
  for (int32_t k = 0; k < kPurchasePlates; ++k) {
    plates_[k].SetupBasic(offer, kPlatePaths[k], nullptr);
    levels_[k].SetupBasic(offer, 2, false, kLevelPaths[k], "ms_diff_num_s%d", nullptr, nullptr);
    levels_[k].SetPackageId(kMusicSelectPackage);
  }
  // The offer layer stands for the whole set here: without it the fonts are set up with a null
  // font set.
  FontSetHandle *music = offer ? GetMusicFontSet() : nullptr, *plain = offer ? GetDefaultFontSet() : nullptr;
  offerTitle_.SetupWithFontSet(music, kOfferFont, "", 0, 0, kWindowWhite, false, 0, 0, 0, 0);
  offerBody_.SetupWithFontSet(plain, kOfferFont, "", 0, 0, kWindowWhite, false, 0, 0, 0, 0);
  successTitle_.SetupWithFontSet(music, kSuccessFont, "", 0, 0, kWindowWhite, false, 0, 0, 0, 0);
  successBody_.SetupWithFontSet(plain, kSuccessFont, "", 0, 0, kWindowWhite, false, 0, 0, 0, 0);
  for (CULKazariFont *text : {&offerTitle_, &offerBody_}) text->SetLayer(offer);
  for (CULKazariFont *text : {&successTitle_, &successBody_}) text->SetLayer(success);
  // Offer and success texts use the same placeholder names; the layer set above decides which
  // panel each belongs to.
  for (CULKazariFont *text : {&offerTitle_, &successTitle_}) text->SetPlaceholderPath("title_usr");
  for (CULKazariFont *text : {&offerBody_, &successBody_}) text->SetPlaceholderPath("tx_usr");
  madeWidgets_ = true;
  state_.Init(this, &CMusicSelectInput::StateFuncIdle);
  return true;
}

void CMusicSelectInput::Release() {
  offerJacket_.Release();
  successJacket_.Release();
  for (int32_t k = 0; k < kPurchasePlates; ++k) {
    plates_[k].Release();
    levels_[k].Release();
  }
  // The widgets let go of their layers before layers_ frees them. Clearing madeWidgets_ also keeps
  // Update and Draw away from the widgets until the next Setup.
  for (CULKazariFont *text : {&offerTitle_, &offerBody_, &successTitle_, &successBody_}) text->SetLayer(nullptr);
  madeWidgets_ = false;
  layers_.Release();
  offer_ = PurchaseOffer();
}

void CMusicSelectInput::Open(int32_t music_id, int32_t difficulty) {
  offer_ = MakePurchaseOffer(music_id, difficulty);
  choice_ = kYes;
  state_.SetNextState(&CMusicSelectInput::StateFuncOpen);
}

// The ends don't wrap: moving left on yes, or a direction of 0, changes nothing and returns false.
// The clips are refreshed either way.
bool CMusicSelectInput::MoveChoice(int32_t direction) {
  Choice previous = choice_;
  if (direction < 0) choice_ = kYes;
  if (direction > 0) choice_ = kNo;
  ShowChoice();
  return choice_ != previous;
}

void CMusicSelectInput::Decide() {
  state_.SetNextState(choice_ == kYes ? &CMusicSelectInput::StateFuncPurchase : &CMusicSelectInput::StateFuncCancel);
}

bool CMusicSelectInput::IsConnectingShown() const {
  TL2D::CLayer *connect = GetLayer(kConnectLayer);
  return connect && connect->IsVisible();
}

bool CMusicSelectInput::IsSuccessShown() const {
  TL2D::CLayer *success = GetLayer(kSuccessLayer);
  return success && success->IsVisible();
}

bool CMusicSelectInput::Update() {
  state_.Step();
  // The state has already stepped by now, so the states advance even when the widgets were never
  // made.
  if (!madeWidgets_) return IsActive();
  for (CULNumberTexture &n : levels_) n.Update();
  for (CULKazariFont *text : {&offerTitle_, &offerBody_, &successTitle_, &successBody_}) text->Refresh();
  return IsActive();
}

void CMusicSelectInput::Draw() {
  if (!madeWidgets_ || IsIdle()) return;
  offerJacket_.Draw();
  successJacket_.Draw();
  for (int32_t k = 0; k < kPurchasePlates; ++k) {
    plates_[k].Draw();
    levels_[k].Draw();
  }
  for (CULKazariFont *text : {&offerTitle_, &offerBody_, &successTitle_, &successBody_}) text->Draw();
}

void CMusicSelectInput::ShowChoice() {
  TL2D::CLayer *offer = GetLayer(kOfferLayer);
  GraphicUtility::SetMovieClipVisible(offer, "yes_decide", choice_ == kYes);
  GraphicUtility::SetMovieClipVisible(offer, "no_decide", choice_ == kNo);
}

void CMusicSelectInput::ShowOffer() {
  for (int32_t k = 0; k < kPurchasePlates; ++k) {
    bool shown = k < offer_.plateCount;
    plates_[k].SetVisible(shown);
    levels_[k].SetDigitVisible(shown);
    // Slots past the plate count are hidden, which also clears plates left from a longer offer,
    // and their values are not read.
    if (!shown) continue;
    plates_[k].SetTexture(offer_.plateLabel[k], kMusicSelectPackage);
    levels_[k].SetValue(offer_.plateLevel[k], 0);
  }
  offerJacket_.SetVisible(true);
  offerJacket_.SetJacket(offer_.musicId, offer_.difficulty);
  const MusicInfoData *music = FindMusicInfo(offer_.musicId);
  const char *title = music ? music->GetTitleName(offer_.difficulty) : "";
  offerTitle_.SetText("%s%s", kTitleMarkup, title);
  successTitle_.SetText("%s%s", kTitleMarkup, title);
  // The price is put in first and the result passed as an argument, so percent signs left in the
  // guide text are not read as formats.
  std::string price = InsertPrice(guide_text(kPriceText), offer_.price);
  offerBody_.SetText("%s%s", price.c_str(), guide_text(kNoticeText[offer_.notice]));
  successBody_.SetText("%s%s", kSuccessMarkup, guide_text(kSuccessText[offer_.notice]));
}

void CMusicSelectInput::StateFuncOpen() {
  TL2D::CLayer *offer = GetLayer(kOfferLayer);
  if (state_.IsFirstFrame()) {
    play_from(offer, "in");
    // Set again here, so a choice moved between Open and this first frame doesn't carry over.
    choice_ = kYes;
    ShowChoice();
    ShowOffer();
  }
  if (past(offer, "loop")) state_.SetNextState(&CMusicSelectInput::StateFuncChoosing);
}

void CMusicSelectInput::StateFuncCancel() {
  TL2D::CLayer *offer = GetLayer(kOfferLayer);
  // A failed purchase also comes this way with "decide" already played, so the layer has to be
  // sent back to that label before at_end is asked, or its old last frame could end the state at
  // once.
  if (state_.IsFirstFrame()) play_from(offer, "decide");
  ShowChoice();
  if (at_end(offer)) Close();
}

void CMusicSelectInput::Close() {
  for (int32_t index = 0; index < kLayerCount; ++index)
    if (TL2D::CLayer *layer = GetLayer(index)) layer->Stop(false);
  // The jackets have visibility of their own, which stopping the layers doesn't touch.
  successJacket_.SetVisible(false);
  offerJacket_.SetVisible(false);
  state_.SetNextState(&CMusicSelectInput::StateFuncIdle);
}

void CMusicSelectInput::StateFuncPurchase() {
  switch (state_.GetStep()) {
    case 0:
      if (menuFrame_) menuFrame_->FreezeTimer();
      successJacket_.SetVisible(true);
      successJacket_.SetJacket(offer_.musicId, offer_.difficulty);
      play_from(GetLayer(kOfferLayer), "decide");
      state_.SetStep(1);
      break;
    case 1: PurchaseAnswer(); break;
    case 2: PurchaseSuccess(); break;
    case 3:
      // Makes the cancel animation show no, although the player had chosen yes.
      choice_ = kNo;
      state_.SetNextState(&CMusicSelectInput::StateFuncCancel);
      break;
    default: PurchaseClose(); break;
  }
}

void CMusicSelectInput::PurchaseAnswer() {
  // The request goes out on the step's first frame only; polling starts on the next. An offline
  // purchase, already settled, therefore passes through PollPurchase unchanged and ends there.
  if (state_.GetFramesInStep() == 0) {
    status_ = SendPurchase(offer_);
    return;
  }
  status_ = PollPurchase(status_);
  if (status_ == kChartPurchaseWaiting) {
    // Compared for equality so that "in" starts once. An answer that arrives before frame 180
    // never brings up the indicator.
    if (state_.GetFramesInStep() == kConnectFrame) play_from(GetLayer(kConnectLayer), "in");
    return;
  }
  // The countdown the purchase froze runs on, whatever the answer: a
  // frozen one would hold the select open until the player moved.
  if (menuFrame_) menuFrame_->StartTimer();
  if (status_ == kChartPurchaseBought) {
    play_from(GetLayer(kSuccessLayer), "in");
    state_.SetStep(2);
    return;
  }
  play_from(GetLayer(kConnectLayer), "out");
  state_.SetStep(3);
}

void CMusicSelectInput::PurchaseSuccess() {
  // The first frame alone grants, so staying in this step for hundreds of frames doesn't count the
  // purchase again.
  if (state_.GetFramesInStep() == 0) {
    GrantPurchase(offer_);
    hide(GetLayer(kConnectLayer));
    return;
  }
  int32_t frames = state_.GetFramesInStep();
  // The panel stays for 300 frames unless start cuts it short, which works from frame 90: a press
  // at frame 60 is ignored, one at frame 120 ends the step.
  if (frames < kSuccessFrames && !(frames >= kSkipAfter && IsStartPressed())) return;
  hide(GetLayer(kSuccessLayer));
  state_.SetStep(4);
}

void CMusicSelectInput::PurchaseClose() {
  // Waits for the success layer's last frame; without that layer the window closes right away.
  if (!at_end(GetLayer(kSuccessLayer))) return;
  Close();
}

}  // namespace MusicSelectComponent
