// The payment plates of the chosen mode panel. The plates sit on the
// panel's "tessum_credit_usr" clip; a cursor glides over them and the back
// position, which closes them the way they came. Every way out but a
// decision hands back nothing: a cancel never reuses an earlier choice.
#include <cmath>
#include <cstdio>

#include "app-debug-trace.h"
#include "entry-coin-consume.h"
#include "entry-component.h"
#include "gamehelper-cabinet.h"
#include "kzm-log.h"
#include "network-entry.h"
#include "tl2d-clip-placement.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-movie-clip.h"

namespace CoinConsumeComponents {

namespace {

constexpr int32_t kPlatesPackage = 54;
// In the order of the rows of kLayers; a change to one needs the same change to the other.
enum { kCursorLayer, kPlatesLayer };
const GraphicUtility::LayerDefinition kLayers[] = {
    {kPlatesPackage, "cursor_tessum_credit", 0, 1, false},
    {kPlatesPackage, "tessum_credit", 0, 1, false},
};
const char kHostClip[] = "tessum_credit_usr";
const char kHintClip[] = "cursor_sousa_usr";
constexpr double kGlideStep = 90;
constexpr int32_t kRefusalFrames = 60;
constexpr int32_t kMoveVoice = 14, kOpenVoice = 89, kRefuseVoice = 3, kDecideVoice = 15, kCloseVoice = 93;
constexpr int32_t kLeftMiddle = 0 + 4, kRightMiddle = 2 + 4;
constexpr int32_t kNoCursor = -1;
constexpr int32_t kModeSelectShortLight = 3;
const char16_t kFreePlay[] = u"[f:8][sz:48] 免费游戏  ";
// These texts serve as printf formats. This one takes one number and the next takes two numbers
// and a unit name, so the arguments in MakePlatePriceText must follow any change.
const char16_t kCoinPrice[] = u"%d[f:8][sz:32] 币 ";
const char16_t kCoinAndPartnerPrice[] = u"%d[f:8][sz:32] 币 [sz:65]+[sz:32] [f:0][sz:65]%d[f:8][sz:32] %s ";
const char kPriceHead[] = "[f:0][sz:65][c:ffffff]";
// Indexed by (type - 1) / 2, so a coin type and the service type after it share a title: 3 and 4
// both give 1.
const char *const kTitles[] = {"LIGHT START", "STANDARD START", "BLASTER START", "PARADISE START"};

std::string Chinese(const char16_t *text) {
  std::string out;
  return GraphicUtility::MakeCodePageText(out, GraphicUtility::kLanguageChinese, text);
}

// The format must hold exactly one integer field: "fuda_%02d_usr" with 1 gives "fuda_01_usr". A
// path longer than 63 characters is cut off.
std::string ClipPath(const char *format, int32_t number) {
  char path[64];
  std::snprintf(path, sizeof path, format, number);
  return path;
}

int32_t DescriptionText(int32_t type, int32_t mode) {
  // Pairs the types as the titles do: 1 and 2 give 1, 3 and 4 give 2, 5 and 6 give 3. The mode
  // matters only for the first pair.
  switch ((type + 1) / 2) {
    case 1:
      return mode == kModeSelectShortLight ? 13 : 10;
    case 2:
      return 12;
    case 3:
      return 14;
    default:
      return 15;
  }
}

void PlayLayer(TL2D::CLayer *layer, const char *label) {
  if (layer == nullptr) return;
  layer->SetPlaySpeed(1.0f);
  CardEntryComponent::PlayRootFrom(layer, label);
}

// The cursor target of a position; null without the plates.
TL2D::CMovieClip *CursorTarget(const TL2D::CLayer *plates, int32_t position) {
  // Positions count from 0 but the clips from 01, so position 0 looks for "cursor_01_usr".
  return plates != nullptr ? TL2D::CreateMovieClip(plates, ClipPath("cursor_%02d_usr", position + 1).c_str()) : nullptr;
}

bool IsPast(const TL2D::CLayer *layer, const char *label) {
  return CardEntryComponent::IsRootPastLabel(layer, label);
}

}  // namespace

// Free play hides every price. A service price above 0 is shown beside the coin price because both
// are paid; with a partner price of 0 only the coin price appears, as one credit is then the whole
// payment.
std::string MakePlatePriceText(const PaymentPriceInfo &record, int32_t creditPrice) {
  char price[kPlaceholderTextBytes];
  if (IsFreePlayOrEventMode()) {
    std::snprintf(price, sizeof price, "%s", Chinese(kFreePlay).c_str());
  } else if (record.paymentClass == kPaymentClassService && record.price > 0) {
    std::snprintf(price, sizeof price, Chinese(kCoinAndPartnerPrice).c_str(), creditPrice, record.price,
                  GetPartnerUnitName());
  } else {
    std::snprintf(price, sizeof price, Chinese(kCoinPrice).c_str(), creditPrice);
  }
  return std::string(kPriceHead) + price;
}

bool CPaymentSelectComponent::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  state_.Init(this, &CPaymentSelectComponent::StateClosed);
  return true;
}

// Types that cannot be offered are dropped and the rest move up without gaps: 1 and 6 with no
// player entered leave 1 alone. The plates are built before StateIn starts, which needs their
// count and their clips. The host is read again by Update while the plates' layer exists, so it
// must stay valid that long.
void CPaymentSelectComponent::Open(TL2D::CLayerBase *hostLayer, int32_t mode, const PaymentAvailability &offered) {
  typeCount_ = 0;
  for (int32_t &type : types_) type = 0;
  for (int32_t type : offered.types) {
    const bool cardOnly = type == 5 || type == 6;
    if (type != 0 && !(cardOnly && !IsCardLoginPlayer())) types_[typeCount_++] = type;
  }
  mode_ = mode;
  host_ = hostLayer;
  chosen_ = 0;
  refusal_ = 0;
  BuildPlates();
  state_.SetNextState(&CPaymentSelectComponent::StateIn);
}

void CPaymentSelectComponent::BuildPlates() {
  layers_.Release();
  plateCount_ = 0;
  // On failure the plate count stays 0 and no texts are set up.
  if (!layers_.Create(kLayers, 2, GetPriority())) return;
  TL2D::CLayer *cursor = GetCursorLayer();
  cursor->SetVisible(false);
  TL2D::CLayer *plates = GetPlatesLayer();
  plates->SetVisible(true);
  // The clips of the cursor positions only supply coordinates for the cursor layer, so they are
  // hidden themselves.
  for (int32_t position = 1; position <= kPaymentPositions; ++position)
    GraphicUtility::SetMovieClipVisible(plates, ClipPath("cursor_%02d_usr", position).c_str(), false);
  for (int32_t plate = 0; plate < kPaymentPlates; ++plate) {
    const bool shown = types_[plate] != 0;
    GraphicUtility::SetMovieClipVisible(plates, ClipPath("fuda_%02d_usr", plate + 1).c_str(), shown);
    if (shown) plateCount_ = plate + 1;
  }
  for (int32_t plate = 0; plate < plateCount_; ++plate) SetupPlate(plate);
}

void CPaymentSelectComponent::SetupPlate(int32_t plate) {
  const int32_t type = types_[plate];
  const PaymentPriceInfo record = MakePaymentPrice(type);
  // A type without a price record gets no texts. MakePaymentPrice sets kind equal to the type, so
  // this range also keeps the index into kTitles within 0 to 3.
  if (record.kind < 1 || record.kind > 8) return;
  const int32_t number = plate + 1;
  TL2D::CLayer *plates = GetPlatesLayer();
  // One step in front of the plates' layer.
  const int32_t textPriority = GetPriority() - 1;
  const char *priceClip = record.paymentClass == kPaymentClassCredit ? "fuda_%02d_usr/credit_usr" : "fuda_%02d_usr/yen_usr";
  // Three paths for each plate, so plate 1 uses entries 3 to 5. They are held in the member, which
  // keeps the pointers passed on below valid after this method returns.
  std::string *paths = clipPaths_;
  paths[plate * 3] = ClipPath("fuda_%02d_usr/text_title_usr", number);
  paths[plate * 3 + 1] = ClipPath("fuda_%02d_usr/text_setsumei_usr", number);
  paths[plate * 3 + 2] = ClipPath(priceClip, number);
  char title[128];
  std::snprintf(title, sizeof title, "%s%s", type % 2 != 0 ? "[f:0][sz:40][c:eaff4b]" : "[f:0][sz:40][c:6dffd4]",
                kTitles[(type - 1) / 2]);
  CardEntryComponent::SetupMarkupText(&title_[plate], plates, paths[plate * 3].c_str(), kLeftMiddle, textPriority,
                                      title);
  CardEntryComponent::SetupMarkupText(
      &description_[plate], plates, paths[plate * 3 + 1].c_str(), kLeftMiddle, textPriority,
      GraphicUtility::GetGuideText(DescriptionText(type, mode_),
                                   GraphicUtility::GetLanguage(GraphicUtility::GetLanguageSetting())));
  const std::string price = MakePlatePriceText(record, GetPriceByPaymentType(kCreditKindPlay));
  CardEntryComponent::SetupMarkupText(&price_[plate], plates, paths[plate * 3 + 2].c_str(), kRightMiddle,
                                      textPriority, price.c_str());
}

void CPaymentSelectComponent::SetInput(int32_t direction, bool start, bool fxPair, bool timeUp) {
  direction_ = direction;
  start_ = start;
  fxPair_ = fxPair;
  timeUp_ = timeUp;
}

// A refusal counts as selecting, since it returns to StateSelect; the payment flow would otherwise
// take it for the end of the choice.
bool CPaymentSelectComponent::IsSelecting() const {
  return state_.IsState(&CPaymentSelectComponent::StateSelect) ||
         state_.IsState(&CPaymentSelectComponent::StateRefuse);
}

// The back position counts as payable, so that StateSelect lets start through to StateDecide there
// instead of refusing it.
bool CPaymentSelectComponent::IsChoicePayable() const {
  if (cursor_ == kNoCursor || !IsSelecting()) return false;
  if (cursor_ == kPaymentBackPosition) return true;
  return IsPaymentKindAvailable(types_[cursor_]);
}

// Gives 0 after a cancel, a time out or the back position, and for a type that does not pay for a
// play.
int32_t CPaymentSelectComponent::GetChosenKind() const { return IsPlayPaymentType(chosen_) ? chosen_ : 0; }

bool CPaymentSelectComponent::Update() {
  if (host_ != nullptr && GetPlatesLayer() != nullptr)
    GraphicUtility::PlaceLayerOnClipPath(GetPlatesLayer(), host_, kHostClip, true, 0, 0);
  state_.Step();
  // Input lasts for one step. Without this a single press would act again in the next frame if the
  // caller passed nothing new.
  SetInput(0, false, false, false);
  for (int32_t plate = 0; plate < kPaymentPlates; ++plate) {
    title_[plate].Refresh();
    description_[plate].Refresh();
    price_[plate].Refresh();
  }
  return IsActive();
}

void CPaymentSelectComponent::Draw() {
  if (GetCursorLayer() == nullptr) return;
  // The texts are still drawn in the first frames after closing, then dropped, though the plates'
  // own "out" may still be playing.
  if (IsClosed() && state_.GetFramesInState() > 1) return;
  for (int32_t plate = 0; plate < plateCount_; ++plate) {
    title_[plate].Draw();
    description_[plate].Draw();
    price_[plate].Draw();
  }
}

// Jumps to the position without gliding and stores the rounded place, from which the next glide
// starts.
void CPaymentSelectComponent::PlaceCursorOn(int32_t position) {
  TL2D::CMovieClip *target = CursorTarget(GetPlatesLayer(), position);
  TL2D::CLayer *cursor = GetCursorLayer();
  if (target == nullptr || cursor == nullptr) return;
  float x = 0, y = 0;
  target->GetPosition(&x, &y);
  cursorAt_ = {std::round(x), std::round(y), 0};
  cursor->SetPosition(cursorAt_.x, cursorAt_.y);
}

void CPaymentSelectComponent::MoveCursor(int32_t direction) {
  const int32_t old = cursor_;
  // The first move only brings the cursor up on plate 0, whichever direction was pressed.
  if (old == kNoCursor) {
    PlayLayer(GetCursorLayer(), "in");
    if (GetCursorLayer() != nullptr) GetCursorLayer()->SetVisible(true);
    cursor_ = 0;
  } else {
    int32_t next = old + direction;
    // Jumps over the places of plates that are not shown. With four positions, the last being
    // back, and two plates, a step right from 1 reaches 2, which is empty, so 1 + (4 - 2) gives 3;
    // from 3 a step left gives 1.
    if (next >= plateCount_ && next < kPaymentPlates) next = old + direction * (kPaymentPositions - plateCount_);
    // Wraps round at both ends. The remainder of a negative number is negative in C++, so the
    // count is added before the second remainder: -1 of 4 becomes 3.
    cursor_ = ((next % kPaymentPositions) + kPaymentPositions) % kPaymentPositions;
  }
  if (cursor_ != old) CardEntryComponent::PlaySystemSound(kMoveVoice);
}

void CPaymentSelectComponent::GlideCursor() {
  TL2D::CLayer *cursor = GetCursorLayer();
  if (cursor_ == kNoCursor || cursor == nullptr) return;
  TL2D::CMovieClip *target = CursorTarget(GetPlatesLayer(), cursor_);
  if (target == nullptr) {
    // Without a target there is no way left to go; a distance left standing would keep StateSelect
    // from accepting start.
    distance_ = 0;
    return;
  }
  float tx = 0, ty = 0;
  target->GetPosition(&tx, &ty);
  const bool gliding = cursorAt_.StepToward(std::round(tx), std::round(ty), kGlideStep);
  distance_ = gliding ? cursorAt_.distance : 0;
  cursor->SetPosition(cursorAt_.x, cursorAt_.y);
  if (gliding) GraphicUtility::SetMovieClipVisible(cursor, kHintClip, false);
}

// The plates and their cursor keep their last frame once their "out" has
// played: hidden then, as their texts are, they are neither seen nor drawn
// on the screens after the payment.
void CPaymentSelectComponent::StateClosed() {
  TL2D::CLayer *plates = GetPlatesLayer();
  // The test for visibility makes this run once for each closing; later frames return here.
  if (plates == nullptr || !plates->IsVisible() || !IsPast(plates, "out_end")) return;
  plates->SetVisible(false);
  if (TL2D::CLayer *cursor = GetCursorLayer()) cursor->SetVisible(false);
}

void CPaymentSelectComponent::StateIn() {
  if (state_.IsFirstFrame()) {
    if (GetCursorLayer() != nullptr) GetCursorLayer()->SetVisible(false);
    CardEntryComponent::PlaySystemSound(kOpenVoice);
    // No position is marked at first, so start does nothing until the player moves. With a single
    // plate the cursor is put on it below.
    cursor_ = kNoCursor;
    distance_ = 0;
    PlaceCursorOn(0);
  }
  // The plates wait until the host panel's animation has passed "decide_loop". The cast requires
  // the host to be a CLayer.
  if (host_ != nullptr && !IsPast(static_cast<TL2D::CLayer *>(host_), "decide_loop")) return;
  if (plateCount_ == 1) MoveCursor(0);
  CrashLogPrintf("CoinConsume plates up (%d)", plateCount_);
  log_info("CoinConsume", "plates up (%d)", plateCount_);
  state_.SetNextState(&CPaymentSelectComponent::StateSelect);
}

void CPaymentSelectComponent::StateSelect() {
  // Goes before start and skips StateDecide, so chosen_ keeps the 0 set by Open even if start is
  // pressed in the same frame.
  if (timeUp_ || fxPair_) {
    state_.SetNextState(&CPaymentSelectComponent::StateOut);
    return;
  }
  // Start counts only with a marked position and a cursor at rest. While it glides, start is
  // dropped but a direction still moves it on.
  if (!start_ || cursor_ == kNoCursor || distance_ != 0) {
    if (direction_ != 0) MoveCursor(direction_ < 0 ? -1 : 1);
  } else {
    state_.SetNextState(IsChoicePayable() ? &CPaymentSelectComponent::StateDecide
                                          : &CPaymentSelectComponent::StateRefuse);
  }
  GlideCursor();
}

void CPaymentSelectComponent::StateRefuse() {
  if (state_.IsFirstFrame()) {
    CrashLogPrintf("CoinConsume refused (%d)", types_[cursor_ == kPaymentBackPosition ? 0 : cursor_]);
    CardEntryComponent::PlaySystemSound(kRefuseVoice);
    refusal_ = kRefusalFrames;
  }
  // Counts 60 frames down to 0, during which no input is looked at, and then returns to the same
  // cursor position.
  if (--refusal_ <= 0) state_.SetNextState(&CPaymentSelectComponent::StateSelect);
}

void CPaymentSelectComponent::StateDecide() {
  TL2D::CLayer *cursor = GetCursorLayer();
  if (state_.IsFirstFrame()) {
    CardEntryComponent::PlaySystemSound(kDecideVoice);
    PlayLayer(cursor, "decide");
    chosen_ = cursor_ == kPaymentBackPosition ? 0 : types_[cursor_];
  }
  // Without a cursor layer there is no animation to wait for, and the state would not end.
  if (cursor == nullptr || IsPast(cursor, "decide_end")) state_.SetNextState(&CPaymentSelectComponent::StateOut);
}

void CPaymentSelectComponent::StateOut() {
  TL2D::CLayer *cursor = GetCursorLayer();
  // After a decision the cursor has already played its ending, so neither "out" nor a wait is
  // needed. On a cancel the plates leave only once the cursor has gone.
  const bool decided = IsPast(cursor, "decide_end");
  if (state_.IsFirstFrame() && !decided) PlayLayer(cursor, "out");
  if (cursor != nullptr && !decided && !IsPast(cursor, "out_end")) return;
  PlayLayer(GetPlatesLayer(), "out");
  CardEntryComponent::PlaySystemSound(kCloseVoice);
  // Closed is entered as the plates' "out" begins, so the payment flow can go on while they leave;
  // StateClosed hides them at its end.
  state_.SetNextState(&CPaymentSelectComponent::StateClosed);
}

}  // namespace CoinConsumeComponents
