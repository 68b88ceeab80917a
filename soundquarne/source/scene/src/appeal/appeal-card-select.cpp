// The appeal-card select's life: built when the my room has loaded, opened
// from its panel, the states of the card grid and the narrow-down, and the
// decision written into the profile, after which it builds itself anew for
// the next opening.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app-debug-trace.h"
#include "device-input.h"
#include "entry-work.h"
#include "gamedata-player.h"
#include "gamehelper-appeal-message-font.h"
#include "gamehelper-appeal-frame.h"
#include "gamehelper-player.h"
#include "myroom/myroom-local.h"
#include "scene-appeal-card-select.h"
#include "tl2d-clip-placement.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"
#include "ui-sound-output.h"

namespace appeal_select {

// Lets the player browse owned cards in a paged grid, narrow them by folder, pick a message and
// store the chosen card. Start leads to the opening state and then to card selection, which goes
// out to the folders and back or on to the decision. Update steps the state and then eases scroll_
// towards cursor_; Draw shows the card nearest scroll_. Draw also changes state, as it advances
// messageFade_ and sets playerCard_ to the framed card, so the two must run in turn.
constexpr int32_t kAppealPackage = 66, kPlayDataPackage = 167, kSystemPackage = 8;
constexpr int32_t kOpenVoice = 89, kDecideVoice = 17;
constexpr int32_t kMessagePriority = 13, kAppealTextPriority = 13;
constexpr int32_t kMessageFadeStep = 20;
// Smooth keeps 0.7 of the distance per call and snaps below 0.05, so a move of one card ends on
// the ninth call. The settled distance is smaller than the snap, so the cursor counts as settled
// once the scroll has snapped.
constexpr float kSmoothKeep = 0.7f, kSmoothSnap = 0.05f, kSettledDistance = 0.02f;

// The skill frame's layer is made only for a skill-analyser player, whose
// packages the my room does not load.
const GraphicUtility::LayerDefinition kSelectLayers[] = {
    {-1, "skill_frame", 1, 0, false},         {kAppealPackage, "select_card", 12, 1, false},
    {kAppealPackage, "appeal_status", 14, 1, false},     {kPlayDataPackage, "play_data", 15, 1, false},
    {kAppealPackage, "appeal_card", 17, 1, false},       {kAppealPackage, "appeal_card_sel", 18, 1, false},
    {kSystemPackage, "top_title_apicasel", 14, 1, false},
};
// These are positions in kSelectLayers, so the two must be changed together. Position 0 is the
// skill frame.
constexpr int32_t kFrameLayer = 1, kStatusLayer = 2, kPlayDataLayer = 3, kGridLayer = 4, kSelLayer = 5,
                  kTitleLayer = 6;
constexpr float kWhite[4] = {1, 1, 1, 1};
constexpr char kTitlePrefix[] = "[ds:1][dsc:33333333:CC333333][sz:22][c:ffffff]";

void PlaySystemVoice(int32_t voice) { GetUiSoundOutput()->playVoice(myroom::kRoomSoundBank, voice, false); }

void PlayRootFrom(TL2D::CLayer *layer, const char *label) {
  if (layer == nullptr) return;
  layer->SetPlaySpeed(1.0f);
  layer->SetVisible(true);
  layer->SetFrameLabel(label, true, true);
}

// A card without a texture region leaves the clip with the picture it had.
void SetCardPicture(TL2D::CLayerBase *layer, const char *path, int32_t id) {
  if (layer == nullptr) return;
  const AppealCardTextureRect rect = GetAppealCardTextureRect(id);
  if (rect.region.textureId == 0) return;
  const TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(rect.region, "appealcard");
  layer->SetChildBitmapInfo(path, &info);
}

// Slots count from 0 and clip names from 1: slot 0 with "word_%02d_usr" gives word_01_usr.
void SlotPath(const char *format, int32_t slot, char *out, size_t size) { snprintf(out, size, format, slot + 1); }

}  // namespace appeal_select

using namespace appeal_select;

// Runs at set-up and again at the end of the decision, and leaves the select idle until Start. A
// null work is refused before anything is changed.
bool CAppealCardSelect::Create(CCardEntryWork *work) {
  if (work == nullptr) return false;
  work_ = work;
  // The 7 is the number of rows in kSelectLayers and must follow it.
  layers_.Create(kSelectLayers, 7, 0);
  layers_.StopAll();
  layers_.SetVisibleAll(false);
  states_.Init(this, &CAppealCardSelect::StateFuncIdle);
  messageFont_ = GetAcmFont();
  narrowDown_.Create(kAppealFilterAll);
  narrowDown_.SetVisible(false);
  for (CULKazariFontMcOff *text : {&title_, &illustrator_}) {
    text->Setup(kAppealTextPriority, "", 0, 0, kWhite, false, 0, 0, 0, 0);
    text->SetLayer(layers_.GetLayer(kStatusLayer));
  }
  title_.SetPlaceholderPath("title_usr");
  illustrator_.SetPlaceholderPath("illust_usr");
  SetupCardLines();
  return true;
}

void CAppealCardSelect::Release() {
  narrowDown_.Release();
  // The rating texts are set up anew before ratingFont_ is dropped, so they are off that font by
  // the time it goes.
  for (CULKazariFontMcOff &text : ratingTexts_) SetupPlainKazariFont(&text, 0);
  ratingFont_.reset();
  layers_.Release();
  list_.clear();
  // With the mode at 0, Draw leaves out the selection frame until the next opening sets it to 2.
  layerMode_ = 0;
  firstDraw_ = true;
}

void CAppealCardSelect::Start() {
  states_.SetNextState(&CAppealCardSelect::StateFuncCardOpen);
  narrowDown_.PlayNarrowDownLabel("in_ap");
}

void CAppealCardSelect::SetupPlayerCard() {
  card_ = ReadAppealPlayerCard();
  playerCard_ = card_.appealCard;
  BuildCardList();
}

// The stored card is resolved first, so the search looks for one the player owns. If the filter
// does not hold it, the cursor becomes -1 and the scroll -1, which hides the frame. The scroll is
// set outright, so a new list appears without easing.
void CAppealCardSelect::BuildCardList() {
  list_ = BuildAppealCardList(filter_);
  playerCard_ = ResolvePlayerAppealCard(playerCard_);
  cursor_ = FindAppealCardIndex(list_, playerCard_);
  scroll_ = static_cast<float>(cursor_);
}

// Without a valid cursor the answer is playerCard_, so deciding on an empty or unselected list
// keeps the card held there.
int32_t CAppealCardSelect::CurrentCard() const {
  return cursor_ >= 0 && cursor_ < static_cast<int32_t>(list_.size()) ? list_[cursor_]->card_id : playerCard_;
}

void CAppealCardSelect::MoveCardCursor(int32_t direction, int32_t amount) {
  const AppealCursorMove step = MoveAppealCardCursor(cursor_, static_cast<int32_t>(list_.size()), direction, amount);
  if (!step.moved) return;
  cursor_ = step.cursor;
  // Jumps apply to vertical page turns; a sideways step onto another page eases from where the
  // scroll was.
  if (step.scrollJumps) scroll_ = step.scroll;
  if (step.pageChanged) {
    framesSincePage_ = 0;
    PlaySystemVoice(18);
  }
  PlaySystemVoice(16);
}

void CAppealCardSelect::SetMessage(int32_t row, int32_t column) {
  if (row < 0 || row > 1) row = 0;
  if (column < 0 || column > 3) column = 0;
  // Choosing the message already shown must not restart its fade or play the sound.
  if (row == messageRow_ && column == messageColumn_) return;
  messageRow_ = row;
  messageColumn_ = column;
  messageFade_ = 0;
  PlaySystemVoice(39);
}

void CAppealCardSelect::Smooth() {
  const float target = static_cast<float>(cursor_);
  scroll_ = kSmoothKeep * scroll_ + (1.0f - kSmoothKeep) * target;
  if (std::fabs(scroll_ - target) < kSmoothSnap) scroll_ = target;
}

// The state runs first, so a cursor moved in this frame is eased and drawn in the same frame. A
// page turn that sets framesSincePage_ to 0 therefore reaches Draw with it at 1.
void CAppealCardSelect::Update() {
  states_.Step();
  if (IsDone()) return;
  Smooth();
  ++framesSincePage_;
  for (CULKazariFontMcOff &text : messages_) text.Refresh();
  for (CULKazariFontMcOff *text : {&title_, &illustrator_}) text->Refresh();
  RefreshCardLines();
  narrowDown_.Update();
}

void CAppealCardSelect::BindSlotTexts() {
  TL2D::CLayer *grid = layers_.GetLayer(kGridLayer);
  for (int32_t slot = 0; slot < kAppealCardsPerPage; ++slot) {
    char path[32];
    SlotPath("word_%02d_usr", slot, path, sizeof path);
    CULKazariFontMcOff &text = messages_[slot];
    text.SetupWithFontSet(messageFont_, kMessagePriority, "", 0, 0, kWhite, false, 0, 0, 0, 0);
    text.SetLayer(grid);
    text.SetPlaceholderPath(path);
    text.SetFitToWidth(true);
  }
}

void CAppealCardSelect::ShowBigCard(int32_t id) {
  SetCardPicture(layers_.GetLayer(kPlayDataLayer), "card_usr", id);
  const AppealCardInfo *card = FindAppealCardInfo(id);
  // The title goes in as an argument, not as the format, so a percent sign in it is printed as it
  // stands. An unknown card shows empty text.
  title_.SetText("%s%s", kTitlePrefix, card != nullptr ? card->title : "");
  illustrator_.SetText("%s%s", kTitlePrefix, card != nullptr ? card->illustrator : "");
}

void CAppealCardSelect::SetGuideForList() {
  // The same one-page limit as in MoveCursorByKnobs and MoveAppealCardCursor, which keeps the
  // guide in step with what the knobs do.
  const bool paged = list_.size() > static_cast<size_t>(kAppealCardsPerPage);
  work_->frame.SetGuide(true, false, !paged, true, paged, false);
}

void CAppealCardSelect::StateFuncCardOpen() {
  if (states_.IsFirstFrame()) {
    DebugTrace("AC.Open");
    layerMode_ = 2;
    framesSincePage_ = 0;
    // The list and cursor must exist before ShowBigCard below asks for the current card.
    SetupPlayerCard();
    BindSlotTexts();
    for (int32_t index : {kFrameLayer, kStatusLayer, kGridLayer, kSelLayer, kTitleLayer})
      if (TL2D::CLayer *layer = layers_.GetLayer(index)) {
        layer->SetPlaySpeed(1.0f);
        layer->SetVisible(true);
      }
    for (int32_t index : {kFrameLayer, kGridLayer, kSelLayer, kTitleLayer}) PlayRootFrom(layers_.GetLayer(index), "in");
    PlaySystemVoice(kOpenVoice);
    ShowBigCard(CurrentCard());
    ShowCardSprites();
    return;
  }
  // No input is read until the grid has passed its "loop" label.
  if (!GraphicUtility::IsLayerPastLabel(layers_.GetLayer(kGridLayer), "loop", 0)) return;
  narrowDown_.SetVisible(true);
  SetGuideForList();
  // Forgets an earlier press, so that its release cannot open the folders as soon as selection
  // starts.
  fxDownHere_ = false;
  states_.SetNextState(&CAppealCardSelect::StateFuncCardSelect);
}

void CAppealCardSelect::StateFuncCardSelect() {
  if (states_.IsFirstFrame()) DebugTrace("AC.Select");
  const bool confirm = IsStartPressed() || work_->frame.IsTimerLooping() || IsFxPairPressed();
  if (confirm) {
    const bool settled = std::fabs(scroll_ - static_cast<float>(cursor_)) <= kSettledDistance &&
                         GetCardFade() == 100;
    // A confirm that comes while the scroll is easing or the page is fading is dropped and not
    // remembered; it has to be true again on a later frame.
    if (!settled) return;
    work_->frame.SetGuide(false, false, false, false, false, false);
    // Shows the message balloons at full strength for the closing animation, even if a message was
    // changed just before.
    messageFade_ = 100;
    states_.SetNextState(&CAppealCardSelect::StateFuncCardDecide);
    return;
  }
  if (IsButtonPressed(8) || IsButtonPressed(9)) fxDownHere_ = true;
  // The folders open on release, not on press, which leaves time for the pair to be read as a
  // confirm. The press must have been seen in this state, so letting go of the button that closed
  // the folders does not open them again.
  if (fxDownHere_ && !IsButtonHeld(8) && !IsButtonHeld(9)) {
    fxDownHere_ = false;
    states_.SetNextState(&CAppealCardSelect::StateFuncFolderSelect);
    return;
  }
  if (IsKeyPressed(0)) PlaySystemVoice(ToggleFavoriteAppealCard(CurrentCard()) ? 11 : 70);
  MoveCursorByKnobs();
  // A changed message starts at 0 and gains 20 per draw, so another can be picked after two draws,
  // at 40.
  if (messageFade_ >= 21) PickMessage();
}

void CAppealCardSelect::MoveCursorByKnobs() {
  const bool paged = list_.size() > static_cast<size_t>(kAppealCardsPerPage);
  const int32_t right = GetKnobDelta(1, 0, true);
  if (right > 0) return MoveCardCursor(kAppealCursorRight, right);
  if (right < 0) return MoveCardCursor(kAppealCursorLeft, -right);
  // Read when the right knob is still, so the right one wins if both turn. On a single page its up
  // and down become left and right in MoveAppealCardCursor.
  const int32_t left = GetKnobDelta(0, paged ? 1 : 0, !paged);
  if (left > 0) return MoveCardCursor(kAppealCursorDown, left);
  if (left < 0) MoveCardCursor(kAppealCursorUp, -left);
}

// Takes one change per frame. Buttons come before keys and the lowest column wins; a column change
// keeps the row, and a row change keeps the column.
void CAppealCardSelect::PickMessage() {
  for (int32_t column = 0; column < 4; ++column)
    if (IsButtonPressed(4 + column)) return SetMessage(messageRow_, column);
  if (IsKeyPressed(3)) return SetMessage(0, messageColumn_);
  if (IsKeyPressed(9)) SetMessage(1, messageColumn_);
}

void CAppealCardSelect::CloseFolders() {
  narrowDown_.NarrowDownExit(true);
  PlaySystemVoice(38);
  const int32_t sub = narrowDown_.GetCurrentSubFolderId();
  // An unchanged or negative sub-folder keeps the list and cursor as they are. A new one rebuilds
  // the list around playerCard_.
  if (sub >= 0 && sub != filter_) {
    filter_ = sub;
    BuildCardList();
    framesSincePage_ = 0;
  }
  SetGuideForList();
  states_.SetNextState(&CAppealCardSelect::StateFuncFolderClose);
}

void CAppealCardSelect::StateFuncFolderSelect() {
  // Step 0 waits for the panel to open, 1 reads input, and 2, 4 and 5 wait for a scroll, an entry
  // into a folder and the way back out. Waiting steps return to 1 once the panel has settled; an
  // unknown step starts over at 0.
  const int32_t step = states_.GetStep();
  if (step == 0) {
    if (states_.IsFirstFrame()) {
      narrowDown_.NarrowDownEnter();
      PlaySystemVoice(37);
      work_->frame.SetGuide(false, false, false, false, false, false);
    } else if (narrowDown_.IsNarrowDownSettled()) {
      states_.SetStep(1);
    }
    return;
  }
  if (step == 2 || step == 4 || step == 5) {
    if (step == 2)
      if (const int32_t turn = GetKnobDelta(0, 1, false); turn != 0 && narrowDown_.NarrowDownScroll(turn))
        PlaySystemVoice(36);
    if (narrowDown_.IsNarrowDownSettled()) states_.SetStep(1);
    return;
  }
  if (step != 1) return states_.SetStep(0);
  const bool folderLevel = narrowDown_.IsOnFolderLevel();
  const bool canEnter = folderLevel && narrowDown_.CanEnterFolder();
  // Start has two meanings: on a folder that can be entered it goes in, elsewhere it closes the
  // panel and applies the filter. The other two conditions close from either level.
  if ((IsStartPressed() && !canEnter) || IsEitherFxPressed() || work_->frame.IsTimerLooping()) return CloseFolders();
  const int32_t left = GetKnobDelta(0, 1, false);
  if (folderLevel && canEnter && (IsStartPressed() || left > 0)) {
    narrowDown_.NarrowDownEnter();
    PlaySystemVoice(178);
    return states_.SetStep(4);
  }
  if (!folderLevel && left < 0) {
    narrowDown_.NarrowDownExit(false);
    PlaySystemVoice(179);
    return states_.SetStep(5);
  }
  if (const int32_t turn = GetKnobDelta(1, 1, false); turn != 0 && narrowDown_.NarrowDownScroll(turn)) {
    PlaySystemVoice(36);
    states_.SetStep(2);
  }
}

void CAppealCardSelect::StateFuncFolderClose() {
  // The turn is read and thrown away, so the knob does not move the card cursor while the panel
  // closes.
  if (!work_->frame.IsTimerLooping()) GetKnobDelta(0, 1, false);
  if (narrowDown_.IsNarrowDownClosed()) states_.SetNextState(&CAppealCardSelect::StateFuncCardSelect);
}

// Each step waits for the previous animation: first the frame goes out, then the panel and title,
// and the choice is stored once the panel's clip has reached its last frame.
void CAppealCardSelect::StateFuncCardDecide() {
  switch (states_.GetStep()) {
    case 0:
      work_->frame.SetGuide(false, false, false, false, false, false);
      PlaySystemVoice(kDecideVoice);
      // Ends any remaining easing, so the frame sits exactly on the chosen card as it plays out.
      scroll_ = static_cast<float>(cursor_);
      PlayRootFrom(layers_.GetLayer(kFrameLayer), "out");
      states_.SetStep(1);
      return;
    case 1:
      if (!GraphicUtility::IsLayerPastLabel(layers_.GetLayer(kFrameLayer), "out_end", 0)) return;
      PlayRootFrom(layers_.GetLayer(kSelLayer), "out");
      PlayRootFrom(layers_.GetLayer(kTitleLayer), "out");
      narrowDown_.PlayNarrowDownLabel("out_ap");
      states_.SetStep(2);
      return;
    default: {
      const TL2D::CMovieClip *root = TL2D::CreateMovieClip(layers_.GetLayer(kSelLayer), "");
      // A missing or invalid clip counts as finished, so the decision still goes through.
      if (root != nullptr && root->IsValid() && !root->IsAtLastFrame()) return;
      // Must be read before Release, which empties the list that CurrentCard looks in.
      const int32_t chosen = CurrentCard();
      if (PlayerInfoData *profile = GetPlayerInfoRecord()) profile->appeal_id = static_cast<uint16_t>(chosen);
      PushRecentAppealCard(chosen);
      CCardEntryWork *work = work_;
      Release();
      // Create initialises the state machine from inside one of its own states, so this has to
      // stay the last thing done here.
      Create(work);
    }
  }
}

void CAppealCardSelect::DrawSelectionFrame() {
  TL2D::CLayer *frame = layers_.GetLayer(kFrameLayer);
  if (frame == nullptr) return;
  // A scroll of -1 means no card is selected.
  if (scroll_ <= -0.5f) return frame->SetVisible(false);
  // Rounds to the nearest card: 3.4 frames card 3 and 3.6 frames card 4.
  const int32_t index = static_cast<int32_t>(scroll_ + 0.5f);
  char path[32];
  SlotPath("appealcard%02d_usr", index % kAppealCardsPerPage, path, sizeof path);
  GraphicUtility::PlaceLayerOnClipPath(frame, layers_.GetLayer(kGridLayer), path, false, 0, 0);
  frame->SetMultiplyColor(GetAppealCardFrameFade(scroll_), 1.0f, 1.0f, 1.0f);
  frame->SetVisible(true);
  if (index >= 0 && index < static_cast<int32_t>(list_.size())) {
    // playerCard_ follows the frame, so a later filter change looks for the card last framed and
    // falls back on it when the new list lacks it.
    playerCard_ = list_[index]->card_id;
    ShowBigCard(playerCard_);
  }
}

void CAppealCardSelect::DrawCardGrid() {
  TL2D::CLayer *grid = layers_.GetLayer(kGridLayer);
  const bool opening = states_.IsState(&CAppealCardSelect::StateFuncCardOpen);
  const int32_t cardFade = opening ? 100 : GetCardFade();
  // While opening, balloons gain 10 per frame and are full at frame 10. Afterwards message fade
  // and page fade multiply: 60 and 44 give 26.
  const int32_t balloonFade = opening ? std::min(10 * states_.GetFramesInState(), 100) : messageFade_ * cardFade / 100;
  const int32_t page = std::max(static_cast<int32_t>(scroll_ + 0.5f), 0) / kAppealCardsPerPage;
  for (int32_t slot = 0; slot < kAppealCardsPerPage; ++slot) {
    const size_t index = static_cast<size_t>(page * kAppealCardsPerPage + slot);
    char card[32], balloon[32], favourite[32];
    SlotPath("appealcard%02d_usr", slot, card, sizeof card);
    SlotPath("fukidashi%02d_usr", slot, balloon, sizeof balloon);
    SlotPath("favorite_%02d_usr", slot, favourite, sizeof favourite);
    // Guards the list access on the favourite line below, where the && stops before an index past
    // the end.
    const bool filled = index < list_.size();
    GraphicUtility::SetMovieClipVisible(grid, card, filled);
    GraphicUtility::SetMovieClipVisible(grid, balloon, filled);
    GraphicUtility::SetMovieClipVisible(grid, favourite, filled && IsFavoriteAppealCard(list_[index]->card_id));
    if (!filled) {
      // Clears the text, or a short last page would keep messages from the page before.
      messages_[slot].SetText("%s", "");
      continue;
    }
    const int32_t id = list_[index]->card_id;
    SetCardPicture(grid, card, id);
    if (TL2D::CMovieClip *clip = TL2D::CreateMovieClip(grid, card)) clip->SetColorPercent(cardFade, 1, 1, 1);
    if (TL2D::CMovieClip *clip = TL2D::CreateMovieClip(grid, balloon)) clip->SetColorPercent(balloonFade, 1, 1, 1);
    messages_[slot].SetText("%s%s", kAppealMessagePrefix, GetAppealCardText(id, messageRow_, messageColumn_));
  }
  messageFade_ = std::min(messageFade_ + kMessageFadeStep, 100);
  // The page count rounds up: one card beyond a full page adds a page, and an empty list has 0.
  narrowDown_.SetPageDisplay((static_cast<int32_t>(list_.size()) + kAppealCardsPerPage - 1) / kAppealCardsPerPage, page);
}

void CAppealCardSelect::Draw() {
  if (IsDone()) return;
  // The layers are attached from the second draw after Create onwards, and again on each later
  // draw.
  if (!firstDraw_) {
    GraphicUtility::AttachLayerToClip(layers_.GetLayer(kStatusLayer), layers_.GetLayer(kSelLayer),
                                      "x_appeal_card_sel_usr/appeal_status_usr", false, 0);
    GraphicUtility::AttachLayerToClip(layers_.GetLayer(kGridLayer), layers_.GetLayer(kSelLayer),
                                      "x_appeal_card_sel_usr/appeal_card_usr", false, 0);
    GraphicUtility::AttachLayerToClip(layers_.GetLayer(kPlayDataLayer), layers_.GetLayer(kStatusLayer),
                                      "play_data_usr", false, 0);
  }
  firstDraw_ = false;
  for (int32_t index : {kSelLayer, kStatusLayer, kPlayDataLayer, kGridLayer, kTitleLayer})
    if (TL2D::CLayer *layer = layers_.GetLayer(index)) layer->SetVisible(true);
  // Comes before the texts are drawn, because it sets the title and illustrator of the framed
  // card.
  if (layerMode_ == 2) DrawSelectionFrame();
  DrawCardGrid();
  for (CULKazariFontMcOff &text : messages_) text.Draw();
  for (CULKazariFontMcOff *text : {&title_, &illustrator_}) text->Draw();
  DrawPlayerCard();
  narrowDown_.Draw();
}

bool PreloadAppealCardSelectPackages() {
  // Includes the three packages named in kSelectLayers, 66, 167 and 8. The loop adds 239 to 249,
  // which makes 18 in all.
  std::vector<int32_t> ids = {66, 67, 8, 167, 168, 48, 190};
  for (int32_t id = 239; id <= 249; ++id) ids.push_back(id);
  return GraphicUtility::LoadPackages(ids.data(), static_cast<int32_t>(ids.size()));
}
