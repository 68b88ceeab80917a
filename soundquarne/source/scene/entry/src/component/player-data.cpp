// The player-data screen: its life, its opening sequence and its drawing.
// Its values are copied at Open and drawn into the play-data composition
// every frame; a clip the graphics lack is skipped.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app-debug-trace.h"
#include "device-buttons.h"
#include "device-input.h"
#include "entry-components.h"
#include "entry-play-data-clips.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamehelper-appeal-frame.h"
#include "gamehelper-events.h"
#include "gamehelper-player.h"
#include "gamehelper-skill-badges.h"
#include "gamehelper-skill.h"
#include "gamehelper-zemtra.h"
#include "tl2d-number-clips.h"
#include "tl2d-texture.h"
#include "ui-bonus-panel.h"
#include "ui-fontset.h"

namespace CardEntryComponent {

namespace {

// Builds the screen's layers, texts and panels in Create, copies one player's values in Open, and
// then runs the opening as a chain of steps driven by Update. Create has to come first, since Open
// and the steps use what it makes. openingStep_ tells which step runs and state_ counts the frames
// inside it; NextOpeningStep changes both together. Draw writes the stored values into clips of
// the play-data layer, then draws that composition, the texts and the panels.
constexpr int32_t kPlayDataPackage = 167, kPlayDataOffset = 34, kMainOffset = 35, kEmblemPackage = 190;
constexpr int32_t kSkillFramePackage = 72, kSkillFrameOffset = 32;
constexpr int32_t kSkillBadgeKind = 0;
constexpr int32_t kPauseFrames = 30;
constexpr int32_t kPanelOffset = 30;
constexpr int32_t kRatingAlignment = 9, kLocationAlignment = 4;
constexpr float kDataTextColour[4] = {1, 1, 1, 1};
constexpr int32_t kDigitalGlyphs = 512, kDigitalSheetSide = 1024;
const TL2D::Color kNameColour = {1, 1, 1, 1};

// The floor's slot stays empty until the opening builds it; the skill
// frame's movie follows the player's medal at Open.
const GraphicUtility::LayerDefinition kPlayerDataLayers[] = {
    {kEntryPackage, "entry_02_id", kMainOffset, 0, false},
    {-1, nullptr, 0, 0, false},
    {kSkillFramePackage, "skill_frame", kSkillFrameOffset, 0, false}};


// Compared unsigned, so a negative count reads as the limit too.
int32_t ClampBooster(int32_t value) {
  // As an unsigned number -1 is 4294967295, so the minimum picks the limit.
  return static_cast<int32_t>(
      std::min(static_cast<uint32_t>(value), static_cast<uint32_t>(CCardEntryPlayerData::kBoosterLimit)));
}

void ShowClip(TL2D::CLayerBase *layer, const char *path, bool shown) {
  if (TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer, path)) clip->SetVisible(shown);
}

// The currency digits are drawn black over their light plates.
void DarkenDigits(TL2D::CLayerBase *data) {
  for (const char *const *clips : {play_data_clips::kLiveEnergyClips, play_data_clips::kBlockClips})
    for (int32_t digit = 0; digit < play_data_clips::kCurrencyDigits; ++digit)
      if (TL2D::CMovieClip *clip = TL2D::CreateMovieClip(data, clips[digit])) clip->SetColor(1, 0, 0, 0);
}

}  // namespace

CCardEntryPlayerData::CCardEntryPlayerData() : bonusPanel_(std::make_unique<CBonusPointPanel>()) {}

CCardEntryPlayerData::~CCardEntryPlayerData() { Release(); }

bool CCardEntryPlayerData::Create(int32_t priority) {
  // The result covers only the three layers of the table; what is created after them does not
  // change it.
  const bool created = CreateLayers(priority, kPlayerDataLayers, 3);
  TL2D::CLayer *main = GetMainLayer();
  // Without a main layer the play-data composition is not created here, and Draw returns early
  // when that composition has no layer.
  if (main != nullptr)
    playData_.Create(main, "play_data_usr", kPlayDataPackage, "play_data", priority + kPlayDataOffset, 0, 0);
  if (main != nullptr) GraphicUtility::AttachPackageMovieToClipChecked(main, "code_usr", kEntryPackage, "usrcode_mirt");
  // One step in front of the play-data composition, which would cover
  // texts of its own priority.
  SetupTexts(main, playData_.GetLayer(), priority + kPlayDataOffset - 1);
  // Comes after playData_.Create, so that SetVisible finds the composition's layer and hides it
  // too.
  SetVisible(false);
  BuildPolicyFrames(priority);
  pbcPanel_.Create(priority + kPanelOffset);
  pbPanel_.Create(0, priority + kPanelOffset);
  unlockWindow_ = std::make_unique<CMusicUnlockWindow>();
  unlockWindow_->Create(0);
  DarkenDigits(playData_.GetLayer());
  ShowBanners();
  bonusPanel_->Create(kBonusPanelPlayer);
  return created;
}

void CCardEntryPlayerData::DrawBlankSkillBadge() { SetSkillBadgeText(kSkillBadgeKind, 0, 0, 0); }

// The texts are markup of the default set, the rating's of the digital
// face; each starts empty.
void CCardEntryPlayerData::SetupTexts(TL2D::CLayer *main, TL2D::CLayerBase *data, int32_t priority) {
  SetupMarkupText(&codeText_, main, "code_usr/code_usr", 0, priority, "");
  SetupMarkupText(&titleText_, data, "sub_name_usr", kLocationAlignment, priority, "");
  SetupMarkupText(&locationText_, data, "location_usr", kLocationAlignment, priority, "");
  SetupMarkupText(&fesDateText_, data, "fes_day_usr", 0, priority, "");
  SetupMarkupText(&fesTitleText_, main, "fes_usr/fes_season_usr", 0, priority, "");
  // Without a texture device no font set is made: digitalFont_ stays null, and the rating texts
  // are set up with a null font set.
  if (TL2D::GetTextureDevice() != nullptr) {
    digitalFont_ = std::make_unique<FontSetHandle>();
    CreateFontSet(digitalFont_.get(), kDigitalGlyphs, kDigitalSheetSide, kDigitalSheetSide);
    SetFontFace(digitalFont_.get(), 0, "Digital", 0);
  }
  const char *const ratingClips[] = {"force_usr/force_1100_usr", "force_usr/force_0011_usr"};
  // Part 0 takes the rating's hundreds and part 1 its last two digits; DrawRating fills them in
  // the same order.
  for (int32_t part = 0; part < 2; ++part) {
    ratingTexts_[part].SetupWithFontSet(digitalFont_.get(), priority, "", 0, 0, kDataTextColour, false, 0, 0, 0, 0);
    ratingTexts_[part].SetLayer(data);
    ratingTexts_[part].SetPlaceholderPath(ratingClips[part]);
    ratingTexts_[part].SetAlignment(kRatingAlignment);
  }
}

// The compositions' layers are drawn by the engine where this screen's
// Draw last placed them, and a hidden screen does not draw: hidden with
// it, they do not stay on under the screens that follow it.
void CCardEntryPlayerData::SetVisible(bool visible) {
  CEntryComponent::SetVisible(visible);
  // Only hiding reaches the compositions. This method does not switch their layers on again.
  if (visible) return;
  for (const CULComposition *composition : {&playData_, &policyFrames_[0].frame, &policyFrames_[1].frame})
    if (TL2D::CLayerBase *layer = composition->GetLayer()) layer->SetVisible(false);
}

void CCardEntryPlayerData::Release() {
  pbPanel_.Release();
  pbcPanel_.Release();
  bonusPanel_->Release();
  playData_.Release();
  for (PolicyFrame &frame : policyFrames_) {
    frame.logo.Release();
    for (CULComposition &gauge : frame.gauges) gauge.Release();
    frame.frame.Release();
  }
  layers_.Release();
  // The rating texts were given a plain pointer to the font set, so they let go of it before the
  // reset below frees it.
  for (CULKazariFontMcOff &text : ratingTexts_) text.SetFontSet(nullptr);
  digitalFont_.reset();
  // Forgetting the attached emblem makes the next DrawRating attach it again, which a newly
  // created composition needs.
  emblemMovie_ = nullptr;
  unlockWindow_.reset();
}

bool CCardEntryPlayerData::Update() {
  // The state steps first, so a panel that a step starts gets its update in the same call.
  state_.Step();
  for (CULKazariFont *text : {&codeText_, &locationText_, &titleText_, &fesDateText_, &fesTitleText_})
    text->Refresh();
  for (CULKazariFontMcOff &text : ratingTexts_) text.Refresh();
  bonusPanel_->Update();
  pbcPanel_.Update();
  pbPanel_.Update();
  if (unlockWindow_ != nullptr) unlockWindow_->Update();
  return IsActive();
}

void CCardEntryPlayerData::Open(const PlayerDataSummary &summary) {
  std::memset(name_, 0, sizeof name_);
  // The buffer is zeroed and the copy leaves out its last byte, so name_ ends in a zero even when
  // the name is too long. A null name leaves it empty.
  if (summary.name != nullptr) std::strncpy(name_, summary.name, sizeof name_ - 1);
  FillLocation(summary.shopName);
  liveEnergy_ = summary.liveEnergy;
  blocks_ = summary.blocks;
  appealCardId_ = summary.appealCardId;
  spareValue_ = summary.spareValue;
  rating_ = summary.rating;
  ratingStars_ = summary.ratingStars;
  ratingEmblem_ = summary.ratingEmblem;
  packetBooster_ = ClampBooster(GetPlayerPacketBooster());
  blockBooster_ = ClampBooster(GetPlayerBlockBooster());
  FillNames();
  // The list only waits in unlocks_ for now; the kOpeningUnlocks step hands it to the window.
  BuildUnlockList();
  FillFestival();
  RebuildSkillFrame();
  openingStep_ = 0;
  state_.SetNextState(&CCardEntryPlayerData::StateOpeningSequence);
}

// The screen in, the unlock window, then the counter panels one after the
// other, each after a pause of 30 frames that a press cuts short (a panel
// itself runs on), then the festival bonus, which START held hurries.
void CCardEntryPlayerData::StateOpeningSequence() {
  const bool pressed = IsButtonPressed(kInputStart);
  if (state_.IsFirstFrame()) StartOpeningSequence();
  // Relies on SetStep(0) in NextOpeningStep restarting the frame count, so that entry holds on the
  // first frame of each step.
  const bool entry = state_.GetFramesInStep() == 0;
  switch (openingStep_) {
    case kOpeningScreenIn:
      // The entry frame is left out, so the label is not tested in the same frame in which
      // StartOpeningSequence starts the screen.
      if (!entry && IsRootPastLabel(GetMainLayer(), "loop")) NextOpeningStep(kOpeningUnlocks);
      break;
    case kOpeningUnlocks:
      if (entry) {
        // The queue is filled before the start. IsIdle is not asked until a later frame, so a
        // window that has only just been started is not taken for a finished one.
        unlockWindow_->GetQueue() = unlocks_;
        unlockWindow_->Start();
      } else if (unlockWindow_->IsIdle()) {
        NextOpeningStep(kOpeningPauseBeforeThree);
      }
      break;
    case kOpeningPauseBeforeThree:
    case kOpeningPauseBeforeTwo:
      // Counting up by 1 needs the enum kept in order: each pause directly before its panel, the
      // second pause directly after the three counters, and the bonus directly after the two
      // counters.
      if (pressed || state_.GetFramesInStep() >= kPauseFrames) NextOpeningStep(openingStep_ + 1);
      break;
    case kOpeningThreeCounters:
    case kOpeningTwoCounters: {
      // The casts give both panels their common base type, so that one reference can stand for
      // either.
      CInfectionPanelBase &panel = openingStep_ == kOpeningThreeCounters
                                       ? static_cast<CInfectionPanelBase &>(pbcPanel_)
                                       : static_cast<CInfectionPanelBase &>(pbPanel_);
      if (entry) {
        panel.Start();
      } else if (panel.IsIdle()) {
        NextOpeningStep(openingStep_ + 1);
      }
      break;
    }
    case kOpeningBonus:
      bonusPanel_->Fill();
      // A panel without entries is not started. The next step then depends on IsFinished being
      // true for it, as nothing else there leads on.
      if (bonusPanel_->HasEntries()) bonusPanel_->Start();
      NextOpeningStep(kOpeningBonusRuns);
      break;
    case kOpeningBonusRuns:
      if (bonusPanel_->IsFinished()) {
        NextOpeningStep(kOpeningDone);
      } else if (IsStartHeld()) {
        bonusPanel_->RequestClose();
      }
      break;
    default:
      // kOpeningDone has no case of its own and ends up here, as does any other step number
      // without one.
      FinishOpening();
      break;
  }
}

void CCardEntryPlayerData::StartOpeningSequence() {
  openingStep_ = kOpeningScreenIn;
  StartOpening();
  BuildFloor();
  for (PolicyFrame &frame : policyFrames_) frame.frame.Restart();
  // The serial-code entry has no mark on this screen.
  ShowClip(GetMainLayer(), "event_code", false);
  ShowCloudLink();
  // DrawDigits asks both panels for their held-back blocks on every draw, well before the steps
  // that start them.
  pbPanel_.PrepareNumbers();
  pbcPanel_.PrepareNumbers();
}

void CCardEntryPlayerData::NextOpeningStep(int32_t step) {
  // The two calls belong together: with the step changed but the frame count left running, the
  // entry branch would be missed and the window or panel of that step would not start.
  openingStep_ = step;
  state_.SetStep(0);
}

void CCardEntryPlayerData::DrawDigits(TL2D::CLayerBase *data) {
  const CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  // Live energy is shown only while the festival is open or its shop flag is set; otherwise its
  // digits are hidden rather than drawn as 0.
  if (festival != nullptr && (festival->is_open || festival->is_shop)) {
    GraphicUtility::SetDigitMovieClips(liveEnergy_, play_data_clips::kCurrencyDigits, data,
                                       play_data_clips::kLiveEnergyClips, play_data_clips::kDigitSprites, false);
  } else {
    for (const char *clip : play_data_clips::kLiveEnergyClips) ShowClip(data, clip, false);
  }
  // The total rises while the panels roll their gains in.
  const int32_t shownBlocks = blocks_ - pbcPanel_.GetHeldBackBlocks() - pbPanel_.GetHeldBackBlocks();
  GraphicUtility::SetDigitMovieClips(shownBlocks, play_data_clips::kCurrencyDigits, data, play_data_clips::kBlockClips,
                                     play_data_clips::kDigitSprites, false);
}

void CCardEntryPlayerData::DrawBoosters(TL2D::CLayerBase *data) {
  // ClampBooster leaves no negative value, so a booster that fails this test is 0. Its clip is
  // then hidden and its digits are left as they were.
  if (packetBooster_ > 0)
    GraphicUtility::SetDigitMovieClips(packetBooster_, play_data_clips::kBoosterDigits, data,
                                       play_data_clips::kPacketBoosterClips, play_data_clips::kDigitSprites, true);
  ShowClip(data, "booster_le_usr", packetBooster_ > 0);
  if (blockBooster_ > 0)
    GraphicUtility::SetDigitMovieClips(blockBooster_, play_data_clips::kBoosterDigits, data,
                                       play_data_clips::kBlockBoosterClips, play_data_clips::kDigitSprites, true);
  ShowClip(data, "booster_pcb_usr", blockBooster_ > 0);
}

// The emblem's movie holds the rating's texts and stars; it is attached
// only when it changes, so the stars' clips stay those the frame shows.
void CCardEntryPlayerData::DrawRating(TL2D::CLayerBase *data) {
  if (!IsEventActive("ZEMTRA_ENABLE")) {
    ShowClip(data, "force_usr", false);
    return;
  }
  const char *emblem = GetPlayDateEmblemName(ratingEmblem_);
  // This compares pointers, not letters, so an equal name at another address attaches the movie
  // once more. emblemMovie_ changes only when the attachment succeeds, so a failed one is tried
  // again on the next draw.
  if (emblem != nullptr && emblem != emblemMovie_ &&
      GraphicUtility::AttachPackageMovieToClipChecked(data, "force_usr", kEmblemPackage, emblem))
    emblemMovie_ = emblem;
  ShowClip(data, "force_usr", true);
  ShowClip(data, "force_usr/force_cover_usr", false);
  // The remainder gives the highest star to light. If kStars were 5, a count of 7 would give 2 and
  // light stars 0, 1 and 2; a remainder of 0 still lights star 0.
  const int32_t lit = ratingStars_ % play_data_clips::kStars;
  for (int32_t star = 0; star < play_data_clips::kStars; ++star)
    ShowClip(data, play_data_clips::kStarClips[star], lit >= star);
  char texts[2][32];
  // A rating of 1234 becomes "12" and "34", and 905 becomes " 9" and "05": the second part keeps
  // its leading zero, or 905 would read as 9 and 5.
  std::snprintf(texts[0], sizeof texts[0], "[sz:36][c:FFFFFF]%2d", rating_ / 100);
  std::snprintf(texts[1], sizeof texts[1], "[sz:30][c:FFFFFF]%02d", rating_ % 100);
  // Draw comes here every frame, so the markup is set only for a part whose text has changed.
  for (int32_t part = 0; part < 2; ++part)
    if (std::strcmp(ratingTexts_[part].GetText(), texts[part]) != 0) SetMarkupText(&ratingTexts_[part], texts[part]);
}

void CCardEntryPlayerData::Draw() {
  if (!IsVisible()) return;
  // These messages mark how far the drawing has come: each is set before the part it names.
  SetLastMessage("CCardEntryPlayerData::Draw");
  TL2D::CLayerBase *data = playData_.GetLayer();
  if (data == nullptr) return;
  DrawDigits(data);
  GraphicUtility::SetMovieClipTexture(data, "skill_usr", GetSkillBadgeName(kSkillBadgeKind));
  GraphicUtility::SetMovieClipVisible(data, "skill_usr", true);
  SetLastMessage("CCEPD::Draw SetAppealCardMC");
  DrawAppealCard(data);
  SetLastMessage("CCEPD::Draw skill");
  DrawSkillFrame(data);
  SetLastMessage("CCEPD::Draw name");
  GraphicUtility::SetCharacterClips(data, play_data_clips::kNameClips, name_, 0, kNameColour);
  playData_.Draw();
  codeText_.Draw();
  locationText_.Draw();
  titleText_.Draw();
  fesDateText_.Draw();
  fesTitleText_.Draw();
  bonusPanel_->Draw();
  for (PolicyFrame &frame : policyFrames_) {
    frame.frame.Draw();
    for (CULComposition &gauge : frame.gauges) gauge.Draw();
    frame.logo.Draw();
  }
  DrawBoosters(data);
  DrawRating(data);
  // Drawn after DrawRating, which sets these texts and attaches the emblem movie that holds their
  // clips.
  for (CULKazariFontMcOff &text : ratingTexts_) text.Draw();
  pbcPanel_.Draw();
  pbPanel_.Draw();
  if (unlockWindow_ != nullptr) unlockWindow_->Draw();
  SetLastMessage("CCEPD::Draw exit");
}

}  // namespace CardEntryComponent
