// The my room's panel row: the slots with their panel movies, the texts,
// the panel states, the cursor's move and glide and the highlight.
#include <cmath>
#include <cstdio>

#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "myroom/myroom-local.h"
#include "scene-myroom.h"
#include "tl2d-movie-clip.h"
#include "ui-sound-output.h"

namespace myroom {

// Sets up the panel slots, decides which panels can be chosen and moves the cursor between them.
// cursor_ jumps to the new slot at once, while cursorX_ and cursorY_ trail behind it until
// FollowCursor has closed the gap. ComputePanelStates has to run before MoveCursor and
// UpdatePanelHighlight, since both go by panelStates_. Layer 0 carries the panels, layer 1 the
// cursor with its explanation and layer 2 the question.
constexpr int32_t kMyRoomTextPriority = 32, kEventDaysPriority = 34;
constexpr int32_t kExplanationAlign = 4, kQuestionAlign = 5, kNotAvailableAlign = 5, kEventDaysAlign = 4;
constexpr int32_t kUnavailableGuideText = 20, kQuestionGuideText = 30;
constexpr float kCursorSpeed = 90.0f;
constexpr int32_t kCursorVoice = 14;
constexpr char kSoldOutText[] = "[f:0][sz:34][c:ffffff]SOLD OUT";
const float kRoomTextWhite[4] = {1, 1, 1, 1};

// Kinds without a case of their own, the shop among them, share panel_05.
const char *PanelMovie(int32_t kind) {
  switch (kind) {
    case kPanelPlay:
      return "panel_01";
    case kPanelCrew:
      return "panel_02";
    case kPanelAppealCard:
      return "panel_03";
    default:
      return "panel_05";
  }
}

// Slots count from 0 and clip names from 1: slot 0 with child "none_usr" gives
// panel_01_usr/none_usr, and with an empty child just panel_01_usr.
void SlotPath(char *out, size_t size, int32_t slot, const char *child) {
  std::snprintf(out, size, child[0] != '\0' ? "panel_%02d_usr/%s" : "panel_%02d_usr", slot + 1, child);
}

void SetupText(CULKazariFontMcOff *text, TL2D::CLayerBase *layer, const char *path, int32_t priority,
               int32_t alignment) {
  text->Setup(priority, "", 0, 0, kRoomTextWhite, false, 0, 0, 0, 0);
  text->SetLayer(layer);
  text->SetPlaceholderPath(path);
  text->SetAlignment(alignment);
  text->SetFitToWidth(false);
}

// The positions are made whole by adding 0.5 and truncating.
float Whole(float value) { return static_cast<float>(static_cast<int32_t>(value + 0.5f)); }

}  // namespace myroom

using namespace myroom;

// Gives one slot its panel, or hides the slot when there are fewer panels than slots. panelCount_
// grows with each slot set up, so the caller has to zero it before going through the slots.
void CMyRoomScene::SetupSlot(int32_t slot) {
  TL2D::CLayer *room = layers_.GetLayer(0);
  char path[64];
  SlotPath(path, sizeof path, slot, "");
  TL2D::CMovieClip *clip = TL2D::CreateMovieClip(room, path);
  if (clip == nullptr) return;
  if (slot >= static_cast<int32_t>(panels_.size())) {
    clip->SetVisible(false);
    return;
  }
  const int32_t kind = panels_[slot];
  SlotPath(path, sizeof path, slot, "panel_usr");
  // The movie has to be attached before the days text is set up, as that text's placeholder lies
  // under panel_usr.
  GraphicUtility::AttachMovieToClip(room, path, PanelMovie(kind));
  SlotPath(path, sizeof path, slot, "none_usr");
  GraphicUtility::SetMovieClipVisible(room, path, false);
  clip->SetVisible(true);
  ++panelCount_;
  // There is a single eventDays_ text, so only the shop's panel carries days.
  if (kind != kPanelShop) return;
  SlotPath(path, sizeof path, slot, "panel_usr/event_day_usr");
  SetupText(&eventDays_, room, path, kEventDaysPriority, kEventDaysAlign);
  const CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  if (festival == nullptr || !festival->is_shop) {
    eventDays_.SetVisible(false);
    return;
  }
  char days[32];
  FormatShopDays(festival->shop_start, festival->shop_end, days, sizeof days);
  eventDays_.SetText("[f:0][sz:20][c:f4ea62]%s", days);
}

// Needs the layers to exist. The explanation starts with the play panel's text, and SetCursor
// replaces it from then on.
void CMyRoomScene::SetupTexts() {
  SetupText(&explanation_, layers_.GetLayer(1), "setsumei_usr", kMyRoomTextPriority, kExplanationAlign);
  explanation_.SetText("%s", GetMyRoomPanelText(kPanelPlay));
  SetupText(&question_, layers_.GetLayer(2), "text1_usr", kMyRoomTextPriority, kQuestionAlign);
  question_.SetText("%s", CurrentGuideText(kQuestionGuideText));
  for (int32_t slot = 0; slot < kMyRoomSlots; ++slot) {
    char path[48];
    std::snprintf(path, sizeof path, "panel_0%d_usr/none_usr/none_text_usr", slot + 1);
    SetupText(&notAvailable_[slot], layers_.GetLayer(0), path, kMyRoomTextPriority, kNotAvailableAlign);
  }
}

// Slots past panelCount_ and panels other than the shop come out selectable with an empty text.
// For the shop, being closed is tested first, so a closed shop shows as unavailable even with
// nothing left to buy. A missing live station counts as sold out, which is why the live station
// has to be created before this runs.
void CMyRoomScene::ComputePanelStates() {
  const CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  const bool shopOpen = festival != nullptr && festival->is_shop;
  for (int32_t slot = 0; slot < kMyRoomSlots; ++slot) {
    int32_t state = kPanelSelectable;
    if (slot < panelCount_ && panels_[slot] == kPanelShop)
      state = !shopOpen ? kPanelUnavailable : liveStation_ == nullptr || !liveStation_->HasBuyableItem() ? kPanelSoldOut : kPanelSelectable;
    panelStates_[slot] = state;
    const char *text = state == kPanelSoldOut ? kSoldOutText
                       : state == kPanelUnavailable ? CurrentGuideText(kUnavailableGuideText)
                                                    : "";
    notAvailable_[slot].SetText("%s", text);
  }
}

// cursor has to be a valid index into panels_. The cursor's picture doesn't move here;
// FollowCursor brings it over.
void CMyRoomScene::SetCursor(int32_t cursor) {
  cursor_ = cursor;
  explanation_.SetText("%s", GetMyRoomPanelText(panels_[cursor_]));
  UpdatePanelHighlight();
}

void CMyRoomScene::MoveCursor(int32_t step) {
  const int32_t before = cursor_;
  SetCursor(StepMyRoomCursor(cursor_, step, panelStates_, panelCount_));
  // Silent when the step ends on the same slot, for example when there is no other panel to go to.
  if (cursor_ != before) GetUiSoundOutput()->playVoice(kRoomSoundBank, kCursorVoice, false);
}

// Writes x and y only when the cursor's slot has a clip, so on false the caller's values are
// unchanged.
bool CMyRoomScene::PanelPosition(float *x, float *y) const {
  char path[32];
  SlotPath(path, sizeof path, cursor_, "");
  const TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layers_.GetLayer(0), path);
  if (clip == nullptr) return false;
  clip->GetPosition(x, y);
  *x = Whole(*x);
  *y = Whole(*y);
  return true;
}

// Puts the cursor on its panel without a glide, as needed when the screen is first built.
void CMyRoomScene::PlaceCursorAtPanel() {
  if (!PanelPosition(&cursorX_, &cursorY_)) return;
  if (TL2D::CLayer *cursor = layers_.GetLayer(1)) cursor->SetPosition(cursorX_, cursorY_);
}

// Moves the cursor at most 90 units per call in a straight line. From a gap of (150, 200),
// distance 250, the first step is (54, 72) and leaves 160; the second leaves 70, and the third
// lands on the panel.
void CMyRoomScene::FollowCursor() {
  float x = 0, y = 0;
  TL2D::CLayer *cursor = layers_.GetLayer(1);
  if (cursor == nullptr || !PanelPosition(&x, &y)) {
    // Clearing moving_ keeps a missing clip from leaving the glide unfinished for ever.
    moving_ = false;
    return;
  }
  const float dx = x - Whole(cursorX_), dy = y - Whole(cursorY_);
  const float distance = std::sqrt(dx * dx + dy * dy);
  moving_ = distance > kCursorSpeed;
  if (moving_) {
    // This branch needs a distance above 90, so the division can't be by zero.
    cursorX_ = Whole(cursorX_) + dx / distance * kCursorSpeed;
    cursorY_ = Whole(cursorY_) + dy / distance * kCursorSpeed;
    GraphicUtility::SetMovieClipVisible(cursor, "cursor_sousa_usr", false);
  } else {
    cursorX_ = x;
    cursorY_ = y;
  }
  cursor->SetPosition(cursorX_, cursorY_);
}

void CMyRoomScene::UpdatePanelHighlight() {
  TL2D::CLayer *room = layers_.GetLayer(0);
  char path[64];
  for (int32_t slot = 0; slot < panelCount_; ++slot) {
    // A panel that can't be chosen gets its none_usr cover and dimmed days; the colour and the
    // frame label of the panel itself are left alone.
    if (panelStates_[slot] != kPanelSelectable) {
      SlotPath(path, sizeof path, slot, "panel_usr/event_day_usr");
      if (TL2D::CMovieClip *days = TL2D::CreateMovieClip(room, path)) {
        days->SetColor(1.0f, 0.5f, 0.5f, 0.5f);
        days->SetAddColor(0.0f, 0.2f, 0.2f, 0.2f);
      }
      SlotPath(path, sizeof path, slot, "none_usr");
      GraphicUtility::SetMovieClipVisible(room, path, true);
      continue;
    }
    SlotPath(path, sizeof path, slot, "");
    TL2D::CMovieClip *clip = TL2D::CreateMovieClip(room, path);
    if (clip == nullptr) continue;
    const bool current = slot == cursor_;
    // The cursor's panel keeps its full colour, and the other selectable ones are toned down with
    // 0.7 and a small added value.
    clip->SetColor(1.0f, current ? 1.0f : 0.7f, current ? 1.0f : 0.7f, current ? 1.0f : 0.7f);
    clip->SetAddColor(0.0f, current ? 0.0f : 0.2f, current ? 0.0f : 0.2f, current ? 0.0f : 0.2f);
    SlotPath(path, sizeof path, slot, "panel_usr");
    GraphicUtility::SetMovieClipFrameLabel(room, path, current ? "sentaku" : "loop", false);
  }
}
