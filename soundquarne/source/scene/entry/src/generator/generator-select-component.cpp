// The generator menu's making and its frame: the allowance, the list, the
// layers and anchors, and the centre panel's information and price.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "entry-component.h"
#include "entry-generator-select.h"
#include "entry-payment.h"
#include "gamedata-generator-type.h"
#include "gamedata-music-records.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-generator.h"
#include "gamehelper-player.h"
#include "tl2d-clip-placement.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"

namespace {

// Builds the generator menu and runs its frame. Create settles how the player pays, then Setup
// works out the allowed pulls, lists the generators and makes the layers; if either the allowance
// or the list is empty, the menu has nothing to show. Update steps the current state, refreshes
// the texts, payment and panels, and then clears the input, so SetInput has to come before each
// Update that should see any. Draw fills in the count, tickets and price of the current generator.
// The result and unlock windows are reached through a replaceable table of functions.
constexpr int32_t kMenuPackage = 112, kFramePackage = 8;
constexpr int32_t kLastGeneratorList = 2, kLastGeneratorIndex = 23;
constexpr int32_t kNameAlignment = 1 + 4, kNamePriorityOffset = 4;
constexpr char kTicketCover[] = "no_ticket/ticket_frame_bga_ticket_cover";
constexpr int32_t kMostPowerShown = 99;

// With these defaults NoPulls allows nothing, so Setup fails. The windows report that they did not
// open, so a pull would not wait for them.
int32_t NoPulls() { return 0; }
bool NoResultWindow(const GeneratorPull &, int32_t) { return false; }
bool ResultDone(bool, bool) { return true; }
bool NoUnlockWindow(int32_t, int32_t, int32_t) { return false; }
bool UnlockDone() { return true; }
void NoWindowStep() {}

// Entries are matched to the fields by position, so their order must follow the struct's.
const GeneratorSelectLinks kDefaultLinks = {NoPulls,        NoResultWindow, ResultDone,   NoWindowStep, NoWindowStep,
                                            NoUnlockWindow, UnlockDone,     NoWindowStep, NoWindowStep};
GeneratorSelectLinks g_links = kDefaultLinks;

// Where a clip of a layer lies, as a rectangle.
TL2D::IntRect ClipRect(TL2D::CLayerBase *layer, const char *path) {
  TL2D::IntRect rect = {};
  TL2D::CMovieClip *clip = layer != nullptr ? TL2D::CreateMovieClip(layer, path) : nullptr;
  // A missing layer or clip yields a rectangle of zeros.
  if (clip == nullptr) return rect;
  float x = 0, y = 0;
  clip->GetPosition(&x, &y);
  rect.x = static_cast<int32_t>(std::lround(x));
  rect.y = static_cast<int32_t>(std::lround(y));
  clip->GetSize(&rect.width, &rect.height);
  return rect;
}

}  // namespace

std::string GeneratorNameMarkup(const GeneratorTypeRecord &record) {
  // The tags go in front of the name for the centre panel and the confirmation; the ring's panels
  // pass the plain name.
  return std::string("[sz:22][c:da205e]") + record.name;
}

// Setup reads this to open the menu on that generator; StateClose writes it once a purchase was
// confirmed.
int32_t GetLastGenerator() { return GetPlayerParam(kLastGeneratorList, kLastGeneratorIndex); }
void SetLastGenerator(int32_t id) { SetPlayerParam(kLastGeneratorList, kLastGeneratorIndex, id); }

// The table is copied, so the caller's need not outlive the call. Null brings back the defaults.
void SetGeneratorSelectLinks(const GeneratorSelectLinks *links) { g_links = links != nullptr ? *links : kDefaultLinks; }
const GeneratorSelectLinks &GetGeneratorSelectLinks() { return g_links; }

bool CGeneratorSelectComponent::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  state_.Init(this, &CGeneratorSelectComponent::StateExit);
  // Must be settled before Setup, whose allowance and price display both depend on it.
  paymentType_ = IsEmoneyPlay() ? kPaymentGeneratorOvcoin : kPaymentGeneratorCredit;
  count_ = GeneratorPullCount{};
  pulls_ = pullType_ = pullGenerator_ = 0;
  done_ = false;
  if (Setup()) return true;
  // A zero count is what makes StateOpen leave at once and Draw return before it reads a
  // generator.
  generatorCount_ = 0;
  return false;
}

bool CGeneratorSelectComponent::Setup() {
  // Entry 0 holds the price of one pull. The e-money prices are always gathered, though
  // GeneratorAllowedPulls reads them only for that payment.
  int32_t prices[kGeneratorMostPulls];
  for (int32_t count = 1; count <= kGeneratorMostPulls; ++count)
    prices[count - 1] = GetGeneratorPullPrice(kPaymentGeneratorOvcoin, count);
  maxPulls_ = GeneratorAllowedPulls(g_links.maxPulls(), paymentType_, IsSoftRegionJ(), prices);
  if (maxPulls_ <= 0) return false;
  CGeneratorTypeInfoData *types = GetGeneratorTypeInfoData();
  // Capped so that the list fits generators_; absent data counts as an empty list.
  generatorCount_ = types != nullptr ? std::min<int32_t>(types->GetGeneratorTypeCount(), kGeneratorMostListed) : 0;
  if (generatorCount_ == 0) return false;
  current_ = 0;
  for (int32_t i = 0; i < generatorCount_; ++i) {
    generators_[i] = types->GetGeneratorTypeAt(i);
    // When the last used generator is no longer listed, the first one stays current.
    if (generators_[i]->id == GetLastGenerator()) current_ = i;
  }
  // Scroll and shown index start on the current generator, so the carousel opens at rest and makes
  // no tick.
  scroll_ = static_cast<float>(current_);
  shownRound_ = current_;

  // The order fixes the layer numbers used throughout the menu: 0 frame, 1 centre panel, 2 bar, 3
  // confirmation, 4 its background, 5 gauge, 6 title. StateClose also relies on the first three
  // being the ones it plays out together. A new entry needs the count of 7 raised in both calls
  // below.
  const GraphicUtility::LayerDefinition menu[] = {
      {kMenuPackage, maxPulls_ > 1 ? "select_flame_a" : "select_flame_b", 8, 1, false},
      {kMenuPackage, "generator_center", 7, 1, true},
      {kMenuPackage, "gn_bar", 3, 1, false},
      {kMenuPackage, "confirmation_action", 0, 1, false},
      {kMenuPackage, "bg", 1, 1, false},
      {kMenuPackage, "gene_power01", 2, 1, false},
      {kFramePackage, "top_title_generator", 0, 1, false},
  };
  // Missing layers are skipped by the 2D services: the menu still runs.
  if (!layers_.Create(menu, 7, GetPriority())) layers_.Allocate(7);
  // This layer only supplies positions and is destroyed once they are read. If it can't be made,
  // the clip areas and the upper and lower anchors keep their earlier values.
  TL2D::CLayer *position = nullptr;
  if (GraphicUtility::CreateLayerByPackageId(&position, kMenuPackage, "position_generator", 0, 1, false)) {
    clips_[0] = ClipRect(position, "clip_top_usr");
    clips_[1] = ClipRect(position, "clip_under_usr");
    upperY_ = static_cast<float>(ClipRect(position, "position_up_usr").y);
    lowerY_ = static_cast<float>(ClipRect(position, "position_dw_usr").y);
    const TL2D::IntRect centre = ClipRect(position, "generator_center_usr");
    if (TL2D::CLayer *layer = layers_.GetLayer(1)) layer->SetPosition(centre.x, centre.y);
  }
  if (position != nullptr) position->Destroy();

  TL2D::CLayer *centre = layers_.GetLayer(1);
  ShowPullPrice(centre, "generator_half_usr/", count_.current);
  GraphicUtility::SetMovieClipVisible(centre, "generator_half_usr/gene_power", false);
  if (maxPulls_ > 1) {
    GraphicUtility::SetMovieClipVisible(layers_.GetLayer(0), "generator_center_usr", false);
  } else {
    static const char *const kSingle[] = {"generator_center_usr 2", "generator_center_usr 3", "gene_power 2"};
    GraphicUtility::HideMovieClips(layers_.GetLayer(0), kSingle, 3);
  }
  // Stays hidden until StateOpen plays its opening, which shows it again.
  if (centre != nullptr) centre->SetVisible(false);
  // Both texts start empty. ShowGeneratorInfo below fills the first, so it must run after this;
  // StateConfirmIn fills the second.
  CardEntryComponent::SetupMarkupText(&name_, centre, "generator_half_usr/tx", kNameAlignment,
                                      GetPriority() + kNamePriorityOffset, "");
  CardEntryComponent::SetupMarkupText(&confirmName_, layers_.GetLayer(3), "confirmation_action_moto_usr/text1_usr",
                                      kNameAlignment, GetPriority() + kNamePriorityOffset, "");
  // Stopped first: the chosen generator's gauge shows from the start.
  if (TL2D::CLayer *power = layers_.GetLayer(5)) power->Stop(false);
  ShowGeneratorInfo(current_);
  payment_.Create(GetPriority(), nullptr);
  payment_.AskInPrintWording();
  return true;
}

void CGeneratorSelectComponent::Release() {
  for (GeneratorPanel &panel : panels_) panel.Unbind();
  layers_.Release();
  payment_.Release();
  // Windows still open are closed through the links. Clearing the flags afterwards keeps a second
  // Release from closing them twice.
  if (resultOpen_) g_links.closeResult();
  if (unlockOpen_) g_links.closeUnlock();
  resultOpen_ = unlockOpen_ = false;
}

// Only stores the input; the states read it during the next Update.
void CGeneratorSelectComponent::SetInput(int32_t countDirection, int32_t indexDirection, bool start, bool back,
                                         bool timeUp) {
  countDirection_ = countDirection;
  indexDirection_ = indexDirection;
  start_ = start;
  back_ = back;
  timeUp_ = timeUp;
}

bool CGeneratorSelectComponent::Update() {
  // The state goes first, so the texts, payment and panels refreshed below already follow this
  // frame's decisions.
  state_.Step();
  if (!IsClosed()) {
    name_.Refresh();
    confirmName_.Refresh();
    // Both directions are merged into a single sign: -1 and -1 give -1, while 1 and -1 cancel to
    // 0.
    payment_.Update({countDirection_ + indexDirection_ < 0 ? -1 : countDirection_ + indexDirection_ > 0 ? 1 : 0,
                     start_, false, timeUp_, false, false});
    for (GeneratorPanel &panel : panels_) panel.Update();
  }
  // Input lasts one Update, so a press is not acted on again in the next frame.
  SetInput(0, 0, false, false, false);
  return true;
}

void CGeneratorSelectComponent::Draw() {
  // The count check also guards the read of generators_[current_] just below.
  if (layers_.GetCount() == 0 || generatorCount_ == 0 || IsClosed()) return;
  TL2D::CLayer *frame = layers_.GetLayer(0);
  const GeneratorTypeRecord &record = *generators_[current_];
  if (maxPulls_ > 1) {
    ShowGeneratorDigits(frame, {"count_usr"}, count_.current);
    ShowGeneratorDigits(frame, {"count_max_usr"}, PullLimit());
  }
  const bool explained = IsGeneratorExplainShown(record, maxPulls_, IsPlayerEntered());
  GraphicUtility::SetMovieClipVisible(frame, "explain", explained);
  if (explained) GraphicUtility::SetMovieClipTexture(frame, "explain", GeneratorExplainTexture(record));
  ShowPullPrice(layers_.GetLayer(1), "generator_half_usr/", count_.current);
  const int32_t tickets = GetTicketCount(record);
  GraphicUtility::SetMovieClipTexture(frame, kTicketCover, "gn_ticket_cover");
  // The cover shows for a generator without tickets and for a player who has none left.
  GraphicUtility::SetMovieClipVisible(frame, kTicketCover, record.ticketItemId == 0 || tickets <= 0);
  // Two digits are available, so 120 tickets show as 99.
  if (record.ticketItemId != 0 && tickets > 0)
    ShowGeneratorDigits(frame, {"no_ticket/ticket_10_usr", "no_ticket/ticket_1_usr"}, std::min(tickets, 99));
  GraphicUtility::SetMovieClipTextureOrHide(frame, "generator_half_usr/frame_usr", record.frameTexture);
  if (TL2D::CLayer *power = layers_.GetLayer(5); power != nullptr && power->IsVisible())
    GraphicUtility::AttachLayerToClip(
        power, frame, maxPulls_ > 1 ? "generator_center_usr/generator_half_usr/gene_power" : "gene_power 2", false, 0);
  name_.Draw();
  if (TL2D::CLayer *confirmation = layers_.GetLayer(3); confirmation != nullptr && confirmation->IsVisible())
    confirmName_.Draw();
  for (GeneratorPanel &panel : panels_) panel.Draw();
  payment_.Draw();
  if (resultOpen_) g_links.drawResult();
  if (unlockOpen_) g_links.drawUnlock();
}

// Null for an index outside the list. The carousel relies on this, as it asks for places before
// the first and after the last generator.
const GeneratorTypeRecord *CGeneratorSelectComponent::Record(int32_t index) const {
  return index >= 0 && index < generatorCount_ ? generators_[index] : nullptr;
}

// An allowance of 3 with 2 tickets gives 2. It can be 0 without tickets; AdjustGeneratorPullCount
// still keeps the count at 1, and IsPayable is what turns the purchase down.
int32_t CGeneratorSelectComponent::PullLimit() const {
  const GeneratorTypeRecord &record = *generators_[current_];
  return record.ticketItemId != 0 ? std::min(maxPulls_, GetTicketCount(record)) : maxPulls_;
}

// Holding one ticket passes here. Where several pulls are allowed, it is AdjustGeneratorPullCount
// that holds the count to the tickets, by way of PullLimit.
bool CGeneratorSelectComponent::IsPayable(int32_t count) const {
  const GeneratorTypeRecord &record = *generators_[current_];
  return (record.ticketItemId == 0 || GetTicketCount(record) > 0) && CanPayGeneratorPulls(paymentType_, count);
}

// The index must be inside the list, as it is not checked here; MoveSelection clamps it
// beforehand.
void CGeneratorSelectComponent::ShowGeneratorInfo(int32_t index) {
  current_ = index;
  const GeneratorTypeRecord &record = *generators_[index];
  TL2D::CLayer *power = layers_.GetLayer(5);
  FillGeneratorPanel(layers_.GetLayer(1), "generator_half_usr/", record, power);
  CardEntryComponent::SetMarkupText(&name_, GeneratorNameMarkup(record).c_str());
  // Held to 99 because two digit clips would show 100 as 00.
  ShowGeneratorDigits(power, {"genep_num00_usr.psd", "genep_num0_usr.psd"},
                      std::min(GetGeneratorGauge(record).Percent(), kMostPowerShown));
}

// Hides the clips of the other payment but does not show its own again, which works because the
// payment type is set once in Create. The prefix lets the centre panel and the confirmation share
// this.
void CGeneratorSelectComponent::ShowPullPrice(TL2D::CLayerBase *layer, const char *prefix, int32_t count) {
  const std::string path(prefix);
  const int32_t price = GetGeneratorPullPrice(paymentType_, count);
  if (paymentType_ == kPaymentGeneratorCredit) {
    GraphicUtility::SetMovieClipVisible(layer, (path + "flame_tessum_usr").c_str(), false);
    const std::string digits = path + "flame_credit_usr/price_";
    ShowGeneratorDigits(layer, {digits + "0_usr", digits + "1_usr", digits + "2_usr"}, price);
  } else {
    GraphicUtility::SetMovieClipVisible(layer, (path + "flame_credit_usr").c_str(), false);
    const std::string digits = path + "flame_tessum_usr/price_";
    // The e-money price has four digits, the credit price three. A price of 0 or less is passed as
    // -1, which shows as a minus in all four clips.
    ShowGeneratorDigits(layer, {digits + "0_usr", digits + "1_usr", digits + "2_usr", digits + "3_usr"},
                        price > 0 ? price : -1);
  }
  GraphicUtility::SetMovieClipVisible(layer, (path + "no_credit_usr").c_str(), false);
  GraphicUtility::SetMovieClipVisible(layer, (path + "no_tessum_usr").c_str(), false);
}
