// The story radar's life: creation, the sheet's layers and texts, and the
// per-frame work around its states.
#include <cstdio>

#include "device-input.h"
#include "gamehelper-story.h"
#include "result-unlock-popup.h"
#include "scene-appeal-card-window.h"
#include "scene-story-radar.h"
#include "scene-story.h"
#include "tl2d-package-loader.h"
#include "ui-fontset.h"
#include "ui-sound-output.h"

namespace {

constexpr int32_t kRadarVoiceBank = 3;
constexpr char kRadarFace[] = "DFPMaruGothic-SB";
constexpr float kRadarWhite[4] = {1, 1, 1, 1};

// Binds a text to a placeholder path in a layer. It starts empty and white; the caller sets the
// words afterwards.
void bind_radar_text(CULKazariFont *text, FontSetHandle *fonts, int32_t priority, TL2D::CLayer *layer,
                     const char *placeholder, bool fit) {
  text->SetupWithFontSet(fonts, priority, "", 0, 0, kRadarWhite, false, 0, 0, 0, 0);
  text->SetLayer(layer);
  text->SetPlaceholderPath(placeholder);
  text->SetFitToWidth(fit);
}

}  // namespace

// Gathers the player's place in the story into one value that Refresh can take. The definition is
// joined for the stage read just above, so stage has to be filled first.
StoryRadarProgress ReadStoryRadarProgress() {
  StoryRadarProgress progress;
  progress.stage = GetStoryStageNo();
  progress.mission_index = GetStoryStageMissionIndex();
  progress.halvings = GetStoryValue(GetCurrentStoryId());
  progress.pending_chat = GetStoryPendingChat();
  JoinStageRadarDefinition(progress.stage, progress.definition);
  return progress;
}

// The unlock window is borrowed: it is kept as a plain pointer, neither Release nor the destructor
// touches it, and it must outlive the radar's music state. The radar starts idle and hidden until
// Open.
CStoryRadarComponent::CStoryRadarComponent(CTotalResultUnlockWindow *unlock) : unlock_(unlock) {
  state_.Init(this, &CStoryRadarComponent::StateFuncIdle);
  CMenuComponentBase::SetActive(false);
  CMenuComponentBase::SetVisible(false);
}

// Release drops the drama and the card window; the crew and ticket windows are plain members and
// are released here.
CStoryRadarComponent::~CStoryRadarComponent() {
  Release();
  crew_window_.Release();
  ticket_window_.Release();
}

// Without its package nothing is created and the result is false. Refresh may come before or
// after: an earlier one has left its definition in progress_, and the sheet is built here from it.
bool CStoryRadarComponent::Create(int32_t priority) {
  if (!GraphicUtility::IsPackageLoaded(kPackage)) return false;
  CMenuComponentBase::Create(priority);
  CMenuComponentBase::SetActive(false);
  CMenuComponentBase::SetVisible(false);
  // The font set has to be complete before BuildRadar, because SetupTexts binds every text to it.
  CreateFontSet(&fonts_, 4096, 1024, 512);
  SetFontFace(&fonts_, 0, kRadarFace, 128);
  // The reward texts may hold the engine's symbol characters, which no
  // face renders.
  RegisterExChipTable(&fonts_, 0);
  skip_ = false;
  if (progress_.definition[0] != '\0') BuildRadar();
  created_ = true;
  state_.SetNextState(&CStoryRadarComponent::StateFuncIdle);
  card_window_ = std::make_unique<CAppealCardGetWindow>();
  card_window_->Create(priority);
  drama_ = std::make_unique<CStoryComponent>();
  drama_->Reset();
  return true;
}

void CStoryRadarComponent::Release() {
  drama_.reset();
  card_window_.reset();
}

// Stores the progress in any case. Stage 0 has no radar and returns false; before Create the sheet
// is not built yet, as the layers and fonts are not there.
bool CStoryRadarComponent::Refresh(const StoryRadarProgress &progress) {
  progress_ = progress;
  if (progress_.mission_index < 0) progress_.mission_index = 0;
  if (progress_.stage == 0) return false;
  if (created_) BuildRadar();
  return true;
}

// Leaves the radar invisible; StateFuncIntro shows it once it has found a sheet layer.
void CStoryRadarComponent::Open() {
  CMenuComponentBase::SetActive(true);
  state_.SetNextState(&CStoryRadarComponent::StateFuncIntro);
}

void CStoryRadarComponent::BuildRadar() {
  mission_index_ = progress_.mission_index;
  // The old layers go before the new sheet is worked out, so a stage without steps does not keep
  // the sheet of the one before.
  layers_.Release();
  if (!BuildStoryRadarSheet(progress_.definition, mission_index_, progress_.halvings, &sheet_)) return;
  static const char *const kSheets[] = {"story_radar_1", "story_radar_2", "story_radar_3", "story_radar_4",
                                        "story_radar_5"};
  // One sheet exists for each number of steps, so three steps take story_radar_3. The build above
  // has succeeded, which makes step_count at least 1 and the index valid.
  const GraphicUtility::LayerDefinition layers[2] = {
      {kPackage, kSheets[sheet_.step_count - 1], 1, 1, false},
      {kPackage, "mission_next", 0, 1, false},
  };
  layers_.Create(layers, 2, GetPriority());
  layers_.StopAll();
  SetupTexts();
}

void CStoryRadarComponent::SetupTexts() {
  TL2D::CLayer *sheet = GetSheetLayer();
  char path[64];
  // Runs over every slot, not just those in use: one without a stamp is bound to no layer, which
  // also drops its tie to an earlier sheet.
  for (int32_t s = 0; s < kStoryRadarSlots; ++s) {
    const char *stamp = StampClip(s);
    std::snprintf(path, sizeof path, "%s/bonus_usr/tx_usr", stamp ? stamp : "");
    bind_radar_text(&slot_texts_[s], &fonts_, GetPriority(), stamp ? sheet : nullptr, path, false);
  }
  bind_radar_text(&title_, &fonts_, GetPriority(), sheet, "font_usr", true);
  title_.SetText("[sz:24][c:fffd02]%s", GetStoryStageTitle());
  bind_radar_text(&mission_, &fonts_, GetPriority() + 1, sheet, "mission_usr", false);
  mission_.SetText("[c:ffffff]%s", GetStoryMissionText());
  bind_radar_text(&explanation_, &fonts_, GetPriority(), sheet, "explain_usr", false);
  // Stands in until ShowStep writes the explanation of the current step.
  explanation_.SetText("[sz:18]Explain");
}

// The state runs first, even while inactive, so the texts and windows updated below already
// reflect its changes in the same frame. The result tells the caller whether the radar is still
// active after that.
bool CStoryRadarComponent::Update() {
  state_.Step();
  if (IsActive()) {
    for (CULKazariFont &text : slot_texts_) text.Refresh();
    title_.Refresh();
    mission_.Refresh();
    explanation_.Refresh();
    if (drama_) drama_->Update();
    crew_window_.Update();
    ticket_window_.Update();
    if (card_window_) card_window_->Update();
    // Latched, not read per frame: one press shortens the timed waits of the later states too. The
    // state has already run, so it sees the flag from the next frame on.
    if (IsStartPressed()) skip_ = true;
  }
  // sound_ holds one requested voice, and -1 means none. A second request in the same frame
  // replaces the first.
  if (sound_ >= 0) {
    GetUiSoundOutput()->playVoice(kRadarVoiceBank, sound_, false);
    sound_ = -1;
  }
  return IsActive();
}

void CStoryRadarComponent::Draw() {
  if (!IsVisible()) return;
  // Just these two reward kinds put words in the slot; the others are shown by the label of the
  // sheet's bonus clip. ShowBonus fills the texts for the same two kinds, so keep both lists in
  // step.
  for (int32_t s = 0; s < sheet_.step_count; ++s)
    if (sheet_.slots[s].kind == kMissionRewardText || sheet_.slots[s].kind == kMissionRewardSkillTicket)
      slot_texts_[s].Draw();
  title_.Draw();
  mission_.Draw();
  explanation_.Draw();
  if (card_window_) card_window_->Draw();
  if (drama_) drama_->Draw();
  crew_window_.Draw();
  ticket_window_.Draw();
}
