// The row of bought cards on the card machine: a "new_card" frame per
// card, 60 pixels apart, the middle card selected in front and the others
// dimmed behind it; the selected card's text and whether it is new.
#include <cmath>

#include "gamehelper-appeal.h"
#include "gamehelper-appeal-draw.h"
#include "gamedata-music-records.h"
#include "scene-station.h"
#include "station/station-local.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"

namespace station {

namespace {

// Shows a row of cards about a message clip and blends it into the picture of the selected one.
// AddCard fills the entries and rebuilds their layers, and SetSelected changes the choice and the
// text that goes with it. The states then move the row: it slides in, scrolls after the selection,
// gathers on the selected card and fades while the picture appears. They share selected_,
// rowPosition_ and each entry's offset and alpha, which PlaceRow turns into positions and colours.
// Attach has to supply the layer that holds the clips.
constexpr int32_t kRowSpacing = 60, kRowFrontPriority = 41, kRowSelectedPriority = 41, kRowBehindPriority = 43;
constexpr int32_t kListInFrames = 6, kGatherFrames = 8;
constexpr float kRowFollow = 0.4f, kDimmed = 0.4f;
constexpr int32_t kRowDx = -95, kRowDy = 26;
constexpr const char *kMessageMarkup = "[p:-2][sx:90][sy:90][sz:22][c:373737]";

}  // namespace

bool CStationGachaUnlockItem::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  SetupPlainKazariFont(&message_, 64);
  message_.SetPlaceholderPath("message_naka_usr");
  states_.Init(this, &CStationGachaUnlockItem::StateFuncIdle);
  return true;
}

void CStationGachaUnlockItem::Release() {
  picture_.Release();
  badge_.Release();
  textImage_.Release();
  // The layers are destroyed first, because clearing the entries drops the last pointers to them.
  DestroyEntries();
  entries_.clear();
  selected_ = 0;
}

void CStationGachaUnlockItem::DestroyEntries() {
  for (Entry &entry : entries_) {
    if (entry.layer != nullptr) entry.layer->Destroy();
    // Set to null so that a later call, from RebuildEntries or Release, does not destroy the layer
    // twice.
    entry.layer = nullptr;
  }
}

bool CStationGachaUnlockItem::Update() {
  message_.Refresh();
  states_.Step();
  return IsActive();
}

void CStationGachaUnlockItem::Draw() {
  picture_.Draw();
  if (IsSelectedNew()) badge_.Draw();
  textImage_.Draw();
  message_.Draw();
}

void CStationGachaUnlockItem::Reset() {
  picture_.Reset();
  badge_.Reset();
  textImage_.Reset();
}

void CStationGachaUnlockItem::Attach(TL2D::CLayer *layer) {
  // Kept because PlaceRow looks up the message clip in it to find where the row belongs.
  layer_ = layer;
  picture_.Setup(layer, "usr_card", nullptr, 0, 0, 0);
  badge_.Setup(layer, "new_card_usr", nullptr, 0, 0, 0);
  textImage_.Setup(layer, "apcard_text_usr", nullptr, 0, 0, 0);
  message_.SetLayer(layer);
}

// Gives the movie package of the first generator kind whose package is loaded, or -1 when none is.
// AddCard takes -1 as a reason to add nothing.
int32_t CStationGachaUnlockItem::RowPackage() const {
  for (int32_t kind = 0; kind < kAppealGenerators; ++kind) {
    int32_t movies = 0;
    StationDrawPackages(kind, &movies, nullptr, nullptr);
    if (GraphicUtility::IsPackageLoaded(movies)) return movies;
  }
  return -1;
}

void CStationGachaUnlockItem::AddCard(int32_t card, bool isNew) {
  // A card is dropped without notice when there is no package to draw it from or the row is full.
  if (RowPackage() < 0 || GetCount() >= kCapacity) return;
  Entry entry;
  entry.card = card;
  entry.isNew = isNew;
  entries_.push_back(entry);
  // The middle is chosen anew for each added card, and rowPosition_ is set to match, so that the
  // row does not scroll when it is first shown.
  selected_ = StationMiddleCard(GetCount());
  rowPosition_ = static_cast<float>(selected_);
  // All layers are made again, since the offsets and priorities of the earlier cards depend on
  // which card is selected.
  RebuildEntries();
  ShowSelectedCard();
  if (!IsPlayerEntered()) textImage_.SetTexture("text_nocard", -1);
}

void CStationGachaUnlockItem::RebuildEntries() {
  DestroyEntries();
  const int32_t package = RowPackage();
  for (int32_t i = 0; i < GetCount(); ++i) {
    Entry &entry = entries_[static_cast<size_t>(i)];
    // Five cards with index 2 selected get the offsets -120, -60, 0, 60 and 120. The priorities
    // below grow by 2 for each place away: 45, 43, 41, 43, 45.
    entry.offset = (i - selected_) * kRowSpacing;
    const GraphicUtility::LayerDefinition definition = {
        package, "new_card", kRowFrontPriority + 2 * std::abs(selected_ - i), 0, false};
    GraphicUtility::CreateLayerFromDef(&entry.layer, &definition);
  }
}

void CStationGachaUnlockItem::ShowSelectedCard() {
  if (entries_.empty()) return;
  const int32_t card = entries_[static_cast<size_t>(selected_)].card;
  // A card without a texture name leaves the previous picture in place.
  if (const char *texture = GetAppealCardTextureName(card)) picture_.SetTexture(texture, -1);
  const char *text = GetAppealCardText(card, 0, 0);
  message_.SetText("%s%s", kMessageMarkup, text != nullptr ? text : "");
  badge_.SetTexture("new_card", RowPackage());
}

void CStationGachaUnlockItem::SetSelected(int32_t index) {
  if (entries_.empty()) return;
  // An index beyond either end stops at that end: in a row of five, -1 becomes 0 and 7 becomes 4.
  selected_ = std::clamp(index, 0, GetCount() - 1);
  // Only priorities change here: the selected card gets 41, its neighbours 45, the next ones 47.
  // The offsets stay as built, and StateFuncListScroll moves the row through rowPosition_.
  for (int32_t i = 0; i < GetCount(); ++i)
    if (TL2D::CLayer *layer = entries_[static_cast<size_t>(i)].layer)
      layer->SetPriority(i == selected_ ? kRowSelectedPriority : kRowBehindPriority + 2 * std::abs(selected_ - i));
  ShowSelectedCard();
}

int32_t CStationGachaUnlockItem::GetCardId(int32_t index) const {
  // An index outside the row gives kNoAppealCard.
  return index >= 0 && index < GetCount() ? entries_[static_cast<size_t>(index)].card : kNoAppealCard;
}

bool CStationGachaUnlockItem::IsSelectedNew() const {
  // The range check matters for an empty row, where selected_ is 0 but there is no entry to read.
  return selected_ >= 0 && selected_ < GetCount() && entries_[static_cast<size_t>(selected_)].isNew;
}

bool CStationGachaUnlockItem::IsListShown() const {
  // Gathering and fading no longer count as the list being shown.
  return states_.IsState(&CStationGachaUnlockItem::StateFuncListIn) ||
         states_.IsState(&CStationGachaUnlockItem::StateFuncListScroll);
}

// Entries about the message's clip: the selected card at (X - 95, Y + 26),
// the others 60 pixels apart, sliding in from the selected one's place.
void CStationGachaUnlockItem::PlaceRow(float rise, bool slideIn) {
  int32_t x = 0, y = 0;
  if (TL2D::CMovieClip *clip = layer_ != nullptr ? TL2D::CreateMovieClip(layer_, "message_naka_usr") : nullptr)
    clip->GetPosition(&x, &y);
  const float frames = static_cast<float>(states_.GetFramesInState());
  // Whole-number division: five cards give 2 and ten give 4.
  const float middle = static_cast<float>((GetCount() - 1) / 2);
  for (int32_t i = 0; i < GetCount(); ++i) {
    Entry &entry = entries_[static_cast<size_t>(i)];
    if (entry.layer == nullptr) continue;
    // While sliding in, an offset of 120 counts as 0 on frame 0, 60 on frame 3 and the full 120 on
    // frame 6.
    const float offset = slideIn ? entry.offset * frames / kListInFrames : static_cast<float>(entry.offset);
    // Scrolling shifts the whole row by the distance of rowPosition_ from the middle. For five
    // cards built about index 2, moving on to index 3 takes 60 off each place, so the card with
    // offset 60 ends where the middle one was.
    entry.layer->SetPosition(static_cast<int32_t>(x + kRowDx + offset - (rowPosition_ - middle) * kRowSpacing),
                             static_cast<int32_t>(y + kRowDy - rise));
    // Brightness depends on the selection alone; alpha is left to the states, which must set it
    // before calling PlaceRow.
    entry.brightness = i == selected_ ? 1.0f : kDimmed;
    entry.layer->SetMultiplyColor(entry.alpha, entry.brightness, entry.brightness, entry.brightness);
  }
}

void CStationGachaUnlockItem::StateFuncListIn() {
  for (Entry &entry : entries_) {
    entry.alpha = 1.0f;
    if (entry.layer != nullptr) {
      entry.layer->SetVisible(true);
      GraphicUtility::RestartLayer(entry.layer);
    }
  }
  // The single picture and its badge give way to the row and come back in StateFuncListFade.
  picture_.SetVisible(false);
  badge_.SetVisible(false);
  PlaceRow(0, true);
  // On frame 6 the slide has reached the full offsets, so the next state takes over without a
  // jump.
  if (states_.GetFramesInState() >= kListInFrames) states_.SetNextState(&CStationGachaUnlockItem::StateFuncListScroll);
}

void CStationGachaUnlockItem::StateFuncListScroll() {
  // Covers 40 percent of the remaining way each frame: from 2 towards 3 it passes 2.4, 2.64 and
  // 2.784.
  rowPosition_ += (static_cast<float>(selected_) - rowPosition_) * kRowFollow;
  PlaceRow(0, false);
}

void CStationGachaUnlockItem::StateFuncListGather() {
  for (int32_t i = 0; i < GetCount(); ++i) {
    Entry &entry = entries_[static_cast<size_t>(i)];
    // Each card walks towards the selected one in whole pixels, 7 a frame from one place away and
    // 15 from two. This changes the stored offsets, so the row has to be rebuilt before it can
    // spread out again.
    entry.offset += (selected_ - i) * kRowSpacing / kGatherFrames;
  }
  PlaceRow(0, false);
  if (states_.GetFramesInState() < kGatherFrames) return;
  for (int32_t i = 0; i < GetCount(); ++i)
    if (i != selected_ && entries_[static_cast<size_t>(i)].layer != nullptr)
      entries_[static_cast<size_t>(i)].layer->SetVisible(false);
  states_.SetNextState(&CStationGachaUnlockItem::StateFuncListFade);
}

void CStationGachaUnlockItem::StateFuncListFade() {
  const float f = static_cast<float>(states_.GetFramesInState());
  // The selected entry vanishes at once, because the picture shown below takes its place in the
  // same frame.
  for (int32_t i = 0; i < GetCount(); ++i)
    entries_[static_cast<size_t>(i)].alpha = i == selected_ ? 0.0f : 1.0f - f / kGatherFrames;
  picture_.SetVisible(true);
  badge_.SetVisible(IsSelectedNew());
  // The rise grows from 0 to 60 pixels over 8 frames, 30 at frame 4, and PlaceRow subtracts it
  // from y.
  PlaceRow(kRowSpacing * f / kGatherFrames, false);
  if (f >= kGatherFrames) states_.SetNextState(&CStationGachaUnlockItem::StateFuncIdle);
}

}  // namespace station
