// The station's top menu: card, policy break (only when offered) and exit
// under a knob-driven cursor shown through the entries' own movies, the
// balance window and the ticker of the shop's messages.
#include "app-numbers.h"
#include "device-auto-start.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamehelper-appeal-draw.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "scene-station.h"
#include "station/station-local.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"

namespace station {

namespace {

constexpr int32_t kMenuInVoice = 21, kMenuMoveVoice = 23, kMenuDecideVoice = 15, kMenuJumpVoice = 18;
// The least number of frames the cursor's entrance state lasts. The menu does not wait for it:
// SetEntry settles the cursor at once, and the menu movie's own labels pace the opening.
constexpr int32_t kCursorInFrames = 95;
constexpr int32_t kMenuTimerFrom = 28;
constexpr int32_t kTickerPriority = 42, kTickerY = -5;
// The last of the kinds that AnyGachaKindOnOffer scans, 1 to 4. When it is on offer, alone or with
// others, the card entry's mark becomes sel_sp instead of sel_up.
constexpr int32_t kSpecialKind = 4;
constexpr const char *kTickerPath = "sel_info_usr/info_usr";

// The placeholder is the clip in the menu movie on which the composition named by movie is hung.
// Create indexes the table with the entry number, so rows cannot be reordered on their own.
struct EntryMovie {
  const char *placeholder, *movie;
  int32_t priority;
};
// Compositions in entry order: card, policy break, exit.
constexpr EntryMovie kEntryMovies[3] = {{"card_usr", "sel_card", 46}, {"pb_usr", "sel_pb", 45}, {"exit_usr", "sel_exit", 44}};

// One clip for each of seven digits. The _g set goes to packets_ and the _p set below to blocks_.
const char *const kPacketClips[7] = {"now_num_1_g", "now_num_2_g", "now_num_3_g", "now_num_4_g",
                                     "now_num_5_g", "now_num_6_g", "now_num_7_g"};
const char *const kBlockClips[7] = {"now_num_1_p", "now_num_2_p", "now_num_3_p", "now_num_4_p",
                                    "now_num_5_p", "now_num_6_p", "now_num_7_p"};

bool AnyGachaKindOnOffer() {
  for (int32_t kind = 1; kind <= kSpecialKind; ++kind)
    if (HasDrawItemForRow(kind)) return true;
  return false;
}

}  // namespace

// ---- Cursor ----

bool CStationMenuCursor::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  states_.Init(this, &CStationMenuCursor::StateFuncIdle);
  return true;
}

bool CStationMenuCursor::Update() {
  states_.Step();
  return IsActive();
}

// Sets current_ and target_ together, so a move still queued in states_ lands on this same entry.
// A number outside 0 to 2, such as -1 or 3, becomes the exit entry.
void CStationMenuCursor::SetEntry(int32_t entry) {
  current_ = target_ = entry >= 0 && entry < 3 ? entry : kStationExitEntry;
  settled_ = true;
  direction_ = 0;
}

// Uses only the sign of the direction, so a knob delta of 5 moves one entry, not five. current_
// keeps the old entry until StateFuncMove runs; until then settled_ is false and the menu holds
// back its highlight.
void CStationMenuCursor::Move(int32_t direction) {
  if (direction == 0) return;
  settled_ = false;
  direction_ = direction > 0 ? 1 : -1;
  target_ = StationNextEntry(current_, direction_, offered_);
  states_.SetNextState(&CStationMenuCursor::StateFuncMove);
}

void CStationMenuCursor::StateFuncMove() {
  current_ = target_;
  direction_ = 0;
  settled_ = true;
  states_.SetNextState(&CStationMenuCursor::StateFuncIdle);
}

// outDone_ is cleared here and not in StartOut, so each closing needs a StartIn before it;
// otherwise the flag of the last closing would still stand.
void CStationMenuCursor::StartIn() {
  settled_ = false;
  outDone_ = false;
  states_.SetNextState(&CStationMenuCursor::StateFuncIn);
}

void CStationMenuCursor::StateFuncIn() {
  if (states_.IsFirstFrame()) SetEntry(current_);
  if (states_.GetFramesInState() >= kCursorInFrames) states_.SetNextState(&CStationMenuCursor::StateFuncIdle);
}

void CStationMenuCursor::StartOut() { states_.SetNextState(&CStationMenuCursor::StateFuncOut); }

// The cursor has no closing movie of its own, so its first step here already reports the end.
void CStationMenuCursor::StateFuncOut() {
  outDone_ = true;
  states_.SetNextState(&CStationMenuCursor::StateFuncIdle);
}

// ---- Balance window ----

bool CStationBalanceWindow::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  static const GraphicUtility::LayerDefinition kWindow = {kShopPackage, "possession_window", 41, 0, false};
  // On failure the states are never initialised and the digits never set up.
  if (!layers_.Create(&kWindow, 1, 0)) return false;
  layers_.SetScaleAll(kShopScale);
  TL2D::CLayer *layer = layers_.GetLayer(0);
  for (CULNumberTexture *digits : {&packets_, &blocks_}) {
    digits->Setup(layer, 7, true, true, digits == &packets_ ? kPacketClips : kBlockClips, "num_%d", nullptr, nullptr);
    digits->SetColor(-1, 1.0f, 1.0f, 1.0f);
    digits->SetFillColor(50, 0.7f, 0.7f, 0.7f);
  }
  Refresh();
  states_.Init(this, &CStationBalanceWindow::StateFuncIdle);
  StartIn();
  return true;
}

// The digits were set up on the window's layer, so they are released before it.
void CStationBalanceWindow::Release() {
  packets_.Release();
  blocks_.Release();
  layers_.Release();
}

bool CStationBalanceWindow::Update() {
  states_.Step();
  packets_.Update();
  blocks_.Update();
  return IsActive();
}

void CStationBalanceWindow::Draw() {
  packets_.Draw();
  blocks_.Draw();
}

void CStationBalanceWindow::Reset() {
  packets_.Reset();
  blocks_.Reset();
}

// The balances are read only here. Whatever changes them has to be followed by a Refresh, from
// outside through CStationMenu::RefreshBalance, or the window keeps the old figures.
void CStationBalanceWindow::Refresh() {
  blocks_.SetValue(StationShownBalance(GetPlayerBlocks()), 10);
  packets_.SetValue(StationShownBalance(GetPlayerPackets()), 10);
}

void CStationBalanceWindow::StartIn() {
  outDone_ = false;
  states_.SetNextState(&CStationBalanceWindow::StateFuncIn);
}

void CStationBalanceWindow::StateFuncIn() {
  if (states_.IsFirstFrame()) RestartStationLayer(layers_.GetLayer(0));
  if (IsLayerPast(layers_.GetLayer(0), "possession_loop")) states_.SetNextState(&CStationBalanceWindow::StateFuncIdle);
}

void CStationBalanceWindow::StartOut() { states_.SetNextState(&CStationBalanceWindow::StateFuncOut); }

// Waits for the closing movie to end before it hides the window. outDone_ is what lets
// CStationMenu::StateFuncClose finish.
void CStationBalanceWindow::StateFuncOut() {
  TL2D::CLayer *layer = layers_.GetLayer(0);
  if (states_.IsFirstFrame() && layer != nullptr) layer->SetFrameLabel("out", true, true);
  if (!IsLayerAtEnd(layer)) return;
  outDone_ = true;
  layers_.SetVisibleAll(false);
  SetVisible(false);
  states_.SetNextState(&CStationBalanceWindow::StateFuncIdle);
}

// ---- Menu ----

bool CStationMenu::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  UpdateAppealDrawStats();
  // Layer 0 is the menu itself, on which entries and ticker are hung. offered_ picks its movie
  // here and goes to the cursor below, so that picture and reachable entries agree.
  const GraphicUtility::LayerDefinition layers[2] = {
      {kShopPackage, offered_ ? "shop_menu_pb" : "shop_menu", 43, 1, false},
      {kShopPackage, "no_generator", 40, 1, false},
  };
  // Leaving here keeps cursor_, balance_ and the compositions null. That is why Update, Draw and
  // Reset test the layer count before touching them.
  if (!layers_.Create(layers, 2, 0)) return false;
  layers_.SetScaleAll(kShopScale);
  cursor_ = std::make_unique<CStationMenuCursor>(offered_);
  cursor_->Create(0);
  balance_ = std::make_unique<CStationBalanceWindow>();
  balance_->Create(0);
  TL2D::CLayer *menu = layers_.GetLayer(0);
  // All three compositions are made even when the policy break is not offered. They stay hidden
  // until StateFuncIn shows them.
  for (int32_t entry = 0; entry < 3; ++entry) {
    entries_[entry] = std::make_unique<CULComposition>();
    entries_[entry]->Create(menu, kEntryMovies[entry].placeholder, kShopPackage, kEntryMovies[entry].movie,
                            kEntryMovies[entry].priority, 0, 0);
    entries_[entry]->SetVisible(false, false);
  }
  tickerCounter_ = 0;
  static const float kWhite[4] = {1, 1, 1, 1};
  for (std::unique_ptr<CULKazariFont> &text : ticker_) {
    text = std::make_unique<CULKazariFont>();
    // With no messages the text objects still exist but have no setup: Update can refresh both
    // without a null test, while Draw returns before drawing them.
    if (GetStationTextCount() == 0) continue;
    text->Setup(kTickerPriority, "", 0, 0, kWhite, false, 0, 0, 0, 0);
    text->SetLayer(menu);
    text->SetPlaceholderPath(kTickerPath);
  }
  // Every message parsed once, its pictures' packages loaded, before the
  // ticker first shows it. The loader refuses an unsafe path.
  for (int32_t i = 0; i < GetStationTextCount(); ++i) {
    // The first text only serves as a parser here; RunTicker overwrites it on each update.
    ticker_[0]->SetText("%s", GetStationText(i));
    GraphicUtility::LoadPackagesInText(GetStationText(i));
  }
  states_.Init(this, &CStationMenu::StateFuncIdle);
  return true;
}

void CStationMenu::Release() {
  layers_.Release();
  for (std::unique_ptr<CULComposition> &entry : entries_) entry.reset();
  // The entry has to be read before the cursor is destroyed. StateFuncIn puts the cursor back on
  // result_ at the next opening.
  if (cursor_) result_ = cursor_->GetEntry();
  balance_.reset();
  cursor_.reset();
  for (std::unique_ptr<CULKazariFont> &text : ticker_) text.reset();
}

// The menu's state runs before the cursor's, so a move it asks for reaches the cursor's Step
// within the same update. The ticker runs in every menu state, not just while input is taken.
bool CStationMenu::Update() {
  timer_.Start(-1);
  if (layers_.GetCount() == 0) return IsActive();
  states_.Step();
  cursor_->Update();
  balance_->Update();
  RunTicker();
  for (std::unique_ptr<CULKazariFont> &text : ticker_) text->Refresh();
  return IsActive();
}

void CStationMenu::Draw() {
  if (layers_.GetCount() == 0) return;
  balance_->Draw();
  for (std::unique_ptr<CULComposition> &entry : entries_) {
    entry->Draw();
    entry->DrawTextures();
  }
  if (GetStationTextCount() == 0) return;
  for (std::unique_ptr<CULKazariFont> &text : ticker_) text->Draw();
}

// This is the only place that clears done_; Start leaves it set. A menu that has closed once
// therefore needs a Reset before it is started again, or it counts as done from the outset.
void CStationMenu::Reset() {
  done_ = false;
  states_.Init(this, &CStationMenu::StateFuncIdle);
  tickerCounter_ = 0;
  if (layers_.GetCount() == 0) return;
  // Putting the cursor on its own entry drops a move that has not landed yet.
  cursor_->SetEntry(cursor_->GetEntry());
  UpdateAppealDrawStats();
  for (std::unique_ptr<CULComposition> &entry : entries_) entry->Restart();
}

void CStationMenu::SetVisible(bool visible) {
  CMenuComponentBase::SetVisible(visible);
  layers_.SetVisibleAll(visible);
  if (cursor_) cursor_->SetVisible(visible);
}

// Only stores the frame and queues the entrance, which StateFuncIn carries out at a later Step.
// topFrame may be null; then no top frame is restarted or shown.
void CStationMenu::Start(MenuFrame *frame, TL2D::CLayer *topFrame) {
  timer_.Attach(frame);
  topFrame_ = topFrame;
  states_.SetNextState(&CStationMenu::StateFuncIn);
}

void CStationMenu::RefreshBalance() {
  if (balance_) balance_->Refresh();
}

// Gives null for a number outside 0 to 2, which Highlight and StateFuncDecide test for. The menu
// keeps ownership of the composition.
CULComposition *CStationMenu::EntryComposition(int32_t entry) {
  return entry >= 0 && entry < 3 ? entries_[entry].get() : nullptr;
}

void CStationMenu::StateFuncIn() {
  TL2D::CLayer *menu = layers_.GetLayer(0);
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  if (states_.IsFirstFrame()) {
    // The base version is called on purpose: the menu's own SetVisible would show every layer,
    // no_generator included.
    CMenuComponentBase::SetVisible(true);
    RestartStationLayer(menu);
    balance_->StartIn();
    cursor_->StartIn();
    // Must follow StartIn, which clears settled_; SetEntry sets it again and restores the entry
    // chosen last time.
    cursor_->SetEntry(result_);
    if (topFrame_ != nullptr) {
      topFrame_->SetFrame(0, true, true);
      topFrame_->SetVisible(true);
    }
    for (std::unique_ptr<CULComposition> &entry : entries_) {
      entry->SetVisible(true, true);
      entry->Restart();
    }
    TL2D::CLayerBase *card = entries_[kStationCardEntry]->GetLayer();
    // The mark is attached hidden. It appears at frame 2 of this state, and only if one of the
    // kinds 1 to 4 is on offer.
    GraphicUtility::AttachPackageMovieToClip(card, "sel_1_up_usr", kShopPackage,
                                             HasDrawItemForRow(kSpecialKind) ? "sel_sp" : "sel_up");
    GraphicUtility::SetMovieClipVisible(card, "sel_1_up_usr", false);
    sound.SetVoiceGain(kMusicBank, kMusicVoice, 1.0f);
    PlayStationSound(kMenuInVoice);
    sound.StopBank(5);
    sound.FadeInVoice(kMusicBank, kMusicVoice);
  }
  if (states_.GetFramesInState() == 2 && AnyGachaKindOnOffer())
    GraphicUtility::SetMovieClipVisible(entries_[kStationCardEntry]->GetLayer(), "sel_1_up_usr", true);
  if (!IsLayerPast(menu, "menu_loop") || !cursor_->IsSettled()) return;
  if (timer_.GetRemaining() > kMenuTimerFrom) timer_.Start(-1);
  Highlight();
  states_.SetNextState(&CStationMenu::StateFuncMain);
}

// Input is taken only in this state, in a fixed order: start or time up first, then the knob or
// the automatic move, and the FX pair only when neither moves the cursor.
void CStationMenu::StateFuncMain() {
  if (states_.IsFirstFrame()) {
    if (!timer_.IsTimeUp()) timer_.SetGuide(true, false, true, true);
    log_info("CStationMenu", "menu ready on entry %d", (int)cursor_->GetEntry());
  }
  // RandomInt is drawn only while auto start is on and active, and a single one of its values
  // triggers a move.
  const bool autoInput = GetAutoStartSetting() != 0 && IsAutoStartActive() && RandomInt(60) == 1;
  const int32_t knob = GetKnobDelta(kKnobEither, 2, false);
  const bool start = IsStartPressed();
  if (CJRMADevice *io = GetJRMADevice()) io->UpdateButtonLamps(1, 1);
  const bool timeUp = timer_.IsTimeUp();
  if (start || timeUp) {
    // Time up overrides the cursor: even if start is pressed on the same frame with the card
    // selected, the exit is decided.
    if (timeUp && cursor_->GetEntry() != kStationExitEntry) {
      cursor_->SetEntry(kStationExitEntry);
      Highlight();
    }
    states_.SetNextState(&CStationMenu::StateFuncDecide);
    return;
  }
  if (knob == 0 && !autoInput) {
    if (IsFxPairPressed() && cursor_->GetEntry() != kStationExitEntry) {
      // SetEntry settles at once, so this jump needs no StateFuncMoved and the menu stays in this
      // state.
      cursor_->SetEntry(kStationExitEntry);
      Highlight();
      PlayStationSound(kMenuJumpVoice);
    }
    return;
  }
  // An automatic move goes backwards and wins over a knob turned on the same frame.
  cursor_->Move(autoInput ? -1 : knob);
  PlayStationSound(kMenuMoveVoice);
  states_.SetNextState(&CStationMenu::StateFuncMoved);
}

// Presses and knob turns are not read while the cursor is under way. The highlight waits for
// current_ to change, or it would replay on the entry being left.
void CStationMenu::StateFuncMoved() {
  if (!cursor_->IsSettled()) return;
  Highlight();
  states_.SetNextState(&CStationMenu::StateFuncMain);
}

void CStationMenu::StateFuncDecide() {
  CULComposition *chosen = EntryComposition(cursor_->GetEntry());
  TL2D::CLayer *layer = chosen ? static_cast<TL2D::CLayer *>(chosen->GetLayer()) : nullptr;
  if (states_.IsFirstFrame()) {
    ShowLayerFrom(layer, "decide");
    PlayStationSound(kMenuDecideVoice);
  }
  // Without a layer there is no movie to wait for, so the menu goes straight on.
  if (layer == nullptr || IsLayerPast(layer, "end_decide")) states_.SetNextState(&CStationMenu::StateFuncOut);
}

void CStationMenu::StateFuncOut() {
  TL2D::CLayer *menu = layers_.GetLayer(0);
  if (states_.IsFirstFrame()) {
    cursor_->StartOut();
    for (std::unique_ptr<CULComposition> &entry : entries_)
      ShowLayerFrom(static_cast<TL2D::CLayer *>(entry->GetLayer()), "out");
    timer_.SetGuide(false, false, false, false);
  }
  // Sends the menu movie back to its loop as it nears menu_out, so that the closing part does not
  // play before StateFuncClose asks for it.
  if (menu != nullptr && GraphicUtility::IsLayerAtLabel(menu, "menu_out", -2)) menu->SetFrameLabel("menu_loop", true, true);
  if (cursor_->IsOutDone()) states_.SetNextState(&CStationMenu::StateFuncClose);
}

void CStationMenu::StateFuncClose() {
  TL2D::CLayer *menu = layers_.GetLayer(0);
  const bool exit = cursor_->GetEntry() == kStationExitEntry;
  if (states_.IsFirstFrame()) {
    ShowLayerFrom(menu, "menu_out");
    GraphicUtility::SetMovieClipFrameLabel(menu, "sel_info_usr", "out", true);
    balance_->StartOut();
    if (exit) {
      timer_.SetTime(0);
      TLSoundLib2017::CtrlSound::Get().SetVoiceGain(kMusicBank, kMusicVoice, 1.0f);
      TLSoundLib2017::CtrlSound::Get().FadeOutVoice(kMusicBank, kMusicVoice);
    }
  }
  // Both the menu movie and the balance window must have finished. result_ is then written before
  // done_, so whoever sees the menu done also finds the entry.
  if (!IsLayerAtEnd(menu) || !balance_->IsOutDone()) return;
  result_ = cursor_->GetEntry();
  done_ = true;
  // On exit the menu layer stays visible, frozen on its last frame; for the other entries
  // everything is hidden.
  if (exit && menu != nullptr) menu->SetPlaySpeed(0.0f);
  else SetVisible(false);
  states_.SetNextState(&CStationMenu::StateFuncIdle);
}

// An entry past its select label is first sent back to its loop, then the current one plays
// select. Moving from card to exit thus calms the card and lights the exit.
void CStationMenu::Highlight() {
  for (std::unique_ptr<CULComposition> &entry : entries_) {
    TL2D::CLayer *layer = static_cast<TL2D::CLayer *>(entry->GetLayer());
    if (layer != nullptr && layer->IsPastLabel("select")) layer->SetFrameLabel("loop", true, true);
  }
  if (CULComposition *current = EntryComposition(cursor_->GetEntry()))
    ShowLayerFrom(static_cast<TL2D::CLayer *>(current->GetLayer()), "select");
}

// Two texts let one message slide in while the other leaves: ticker_[0] carries the incoming one,
// ticker_[1] the current one. Both positions follow from tickerCounter_ alone.
void CStationMenu::RunTicker() {
  const int32_t messages = GetStationTextCount();
  if (messages == 0) return;
  const StationTickerFrame frame = StationTickerAt(tickerCounter_, messages);
  ticker_[0]->SetText("%s", GetStationText(frame.incoming));
  ticker_[1]->SetText("%s", GetStationText(frame.current));
  ticker_[0]->offsetX = static_cast<float>(frame.incomingX);
  ticker_[1]->offsetX = static_cast<float>(frame.currentX);
  for (std::unique_ptr<CULKazariFont> &text : ticker_) text->offsetY = kTickerY;
  // A single message has nothing to alternate with, so the frames do not advance the counter.
  if (messages >= 2) ++tickerCounter_;
  if (IsEitherFxPressed()) tickerCounter_ = StationTickerAfterFx(tickerCounter_);
}

}  // namespace station
