// The entry work: its packages, its components in registration order
// (the frame first, under all others) and their per-frame update and draw.
// A component whose layers could not be built stays out of both loops.
#include <algorithm>

#include "app-debug-trace.h"
#include "device-jrma.h"
#include "device-table.h"
#include "entry-work.h"
#include "gamedata-boot-check.h"
#include "gamehelper-crews.h"
#include "gamehelper-music-font.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"

const int32_t kCardEntryPackages[kCardEntryPackageCount] = {
    48,  49,  52,  53,  54, 55, 190, 212, 223, 77,  78,  75,  76,  94,  83,  85,  150, 151, 112, 113, 33,  118, 167,
    168, 116, 250, 251, 66, 67, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 262, 263, 264, 265, 266,
    68,  72};

namespace {

const int32_t kTrimmedPackages[] = {48,  49,  52,  53,  54,  55,  77,  78,  75,  76,  94,  83,  150,
                                    112, 113, 33,  118, 250, 251, 66,  67,  239, 240, 241, 242, 243,
                                    244, 245, 246, 247, 248, 249, 262, 263, 264, 265, 266};
// The frame and the eleven components over it.
constexpr size_t kRegisteredComponents = 12;
constexpr int32_t kEntryLampPattern = 13;
constexpr int32_t kLeftKnob = 0, kRightKnob = 1, kKnobMin = 0, kKnobMax = 127, kKnobScale = 2;
constexpr int kCrewVoiceBank = 3, kCrewVoiceA = 96, kCrewVoiceB = 97;
constexpr int32_t kPaymentPriority = 35;
// The crew stands behind the entry's windows, placed by its own home
// position; the owner id keeps its package with the running scene.
constexpr int32_t kCrewOwner = 21, kCrewPriority = 50, kCrewX = 2000, kCrewY = 2000;
constexpr uint32_t kBtBits = 0x0f, kFxLeft = 1u << 4, kFxRight = 1u << 5, kStartBit = 1u << 6;
constexpr uint32_t kMenuKeyBits = (1u << 7) | (1u << 8);

// None when even the fallback crew's package is missing.
std::shared_ptr<CCrewComponentBase> MakeCrew(int32_t crew) {
  std::shared_ptr<CCrewComponentBase> component;
  if (IsLive2DCrew(crew)) component = std::make_shared<CLive2DCrewComponent>();
  else component = std::make_shared<CCrewComponent>();
  if (!component->Create(crew, kCrewOwner)) component.reset();
  return component;
}

// A crew whose layer cannot be built is dropped: the entry goes on without.
void ShowCrew(std::shared_ptr<CCrewComponentBase> *crew) {
  if (!*crew) return;
  if (!(*crew)->Attach(kCrewPriority, kCrewX, kCrewY)) {
    crew->reset();
    return;
  }
  (*crew)->SetSlide(0, 1.0f);
}

template <size_t N>
int32_t CountOf(const int32_t (&)[N]) {
  return static_cast<int32_t>(N);
}

}  // namespace

CCardEntryWork::CCardEntryWork() { fade.kind = kScreenFadeNone; }

CCardEntryWork::~CCardEntryWork() { Term(); }

bool CCardEntryWork::LoadResources() {
  if (!GraphicUtility::LoadPackages(kCardEntryPackages, kCardEntryPackageCount)) {
    ShowHddDataError();
    return false;
  }
  return true;
}

// The steps, each about a frame's share or less: the packages; the music
// font, whose preload the unlock window's Create would otherwise make at
// once, one music a step; the components; the blank skill badge; the rest.
bool CCardEntryWork::SetupStep() {
  constexpr int32_t kMusicFont = 1, kFirstComponent = 2;
  constexpr int32_t kBadge = kFirstComponent + static_cast<int32_t>(kRegisteredComponents);
  if (IsSetupOver()) return true;
  if (setupStep_ == 0) {
    setupFailed_ = !LoadResources();
    setupStep_ = setupFailed_ ? kSetupOver : kMusicFont;
  } else if (setupStep_ == kMusicFont) {
    if (MusicFontUtility::PreloadCharactersStep()) setupStep_ = kFirstComponent;
  } else if (setupStep_ < kBadge) {
    RegisterComponent(static_cast<size_t>(setupStep_ - kFirstComponent));
    ++setupStep_;
  } else if (setupStep_ == kBadge) {
    playerData.DrawBlankSkillBadge();
    ++setupStep_;
  } else {
    FinishSetup();
    setupStep_ = kSetupOver;
  }
  return IsSetupOver();
}

bool CCardEntryWork::Setup() {
  while (!SetupStep()) {
  }
  return !setupFailed_;
}

void CCardEntryWork::FinishSetup() {
  ScreenFade_Init(&fade, kEntryFadePriority);
  knobLeft = std::make_unique<cPadVol>(kLeftKnob, kKnobMin, kKnobMax, kKnobScale, false);
  knobRight = std::make_unique<cPadVol>(kRightKnob, kKnobMin, kKnobMax, kKnobScale, false);
  button = std::make_unique<cPadButton>();
  coinConsume.Create(kPaymentPriority, &frame);
}

void CCardEntryWork::AddComponent(CMenuComponentBase *component, int32_t priority) {
  if (component->Create(priority)) components_.push_back(component);
}

// The frame first, under all others.
void CCardEntryWork::RegisterComponent(size_t index) {
  CMenuComponentBase *const order[kRegisteredComponents] = {
      &frame,          &waitCard,   &cardInquire, &authPassword, &registPassword, &agreement,
      &newRegistGuide, &playerData, &warning,     &error,        &notTiedGuide,   &dataInheritance};
  AddComponent(order[index], index == 0 ? kEntryFramePriority : kEntryComponentPriority);
}

void CCardEntryWork::Update() {
  pin.Update();
  for (CMenuComponentBase *component : components_) component->Update();
  // The started mark first: until it is set the load thread may still be
  // building the crew.
  if (crewStarted && crew_) crew_->Update();
  coinConsume.Update(ReadInput());
  ScreenFade_Update(&fade);
}

void CCardEntryWork::Draw() {
  if (CJRMADevice *board = GetJRMADevice()) board->SetLampPattern(kEntryLampPattern);
  for (CMenuComponentBase *component : components_) component->Draw();
  if (crewStarted && crew_) crew_->Draw();
  coinConsume.Draw();
  SetLastMessage("CCardEntryWork::Draw compo term");
  SetLastMessage("CCardEntryWork::Draw out");
}

bool CCardEntryWork::TrimComponents() {
  for (CMenuComponentBase *component : components_)
    if (component != &frame) component->Release();
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [this](CMenuComponentBase *component) { return component != &frame; }),
                    components_.end());
  return GraphicUtility::ArePackagesLoaded(kTrimmedPackages, CountOf(kTrimmedPackages));
}

void CCardEntryWork::Term() {
  for (CMenuComponentBase *component : components_) component->Release();
  components_.clear();
  setupStep_ = 0;
  coinConsume.Release();
  button.reset();
  knobLeft.reset();
  knobRight.reset();
  if (crew_) crew_->Release();
  crew_.reset();
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  sound.StopVoice(kCrewVoiceBank, kCrewVoiceA);
  sound.StopVoice(kCrewVoiceBank, kCrewVoiceB);
}

bool CCardEntryWork::CreateCrew() {
  if (crew_) return false;
  crew_ = MakeCrew(GetPlayerCrewId());
  return crew_ != nullptr;
}

void CCardEntryWork::ChangeCrew(int32_t crew) {
  if (crew_) crew_->Release();
  crew_ = MakeCrew(crew);
  ShowCrew(&crew_);
  crewStarted = true;
  changedCrew = crew;
  crewChanged = true;
}

void CCardEntryWork::StartCrew() {
  if (crewStarted) return;
  ShowCrew(&crew_);
  crewStarted = true;
  if (crew_) log_info("CCardEntryWork", "the crew comes on as its %s", crew_->IsLive2D() ? "model" : "movie");
}

EntryFrameInput CCardEntryWork::ReadInput() const {
  EntryFrameInput input = {};
  if (button == nullptr || knobLeft == nullptr || knobRight == nullptr) return input;
  const bool left = knobLeft->GetDelta() < 0 || knobRight->GetDelta() < 0;
  const bool right = knobLeft->GetDelta() > 0 || knobRight->GetDelta() > 0;
  input.direction = (right ? 1 : 0) - (left ? 1 : 0);
  input.start = button->IsPressed(kStartBit);
  input.fxPair = (button->IsHeld(kFxLeft) && button->IsPressed(kFxRight)) ||
                 (button->IsHeld(kFxRight) && button->IsPressed(kFxLeft));
  input.btPressed = button->IsPressed(kBtBits);
  input.menuKeyPressed = button->IsPressed(kMenuKeyBits);
  return input;
}
