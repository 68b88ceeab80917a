// The crew and appeal-card unlock windows, one step per Setup call:
// in with the item and its sound, held until skipped or 180 frames, out
// with its sound, then reset. The appeal-card window shows its picture
// only once the card's record is known, and closes at once without one.
#include "scene-unlock-windows.h"

#include <string>

#include "app-layer-component.h"
#include "gamehelper-appeal-frame.h"
#include "gamehelper-appeal.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-crews.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tlsound-ctrl.h"

namespace {

constexpr char kUnlockPackage[] = "ver05/event_code.ifs";
constexpr char kCrewIconPackage[] = "chara/chara_icon.ifs";
constexpr int32_t kUnlockBasePriority = 31, kUnlockTextPriority = 30, kUnlockTextAlignment = 5;
constexpr int32_t kUnlockBank = 3, kUnlockInVoice = 59, kUnlockOutVoice = 93;
constexpr int32_t kUnlockHoldFrames = 180;
constexpr int32_t kSubCrewKind = 2;
constexpr int32_t kAppealCardGuide = 27, kSubCrewGuide = 28, kCrewGuide = 29;
constexpr float kUnlockWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

constexpr char kSubCrewTextK[] = "[sz:26][ol:6][olc:ffffff][c:f04180]You got a Sub Crew!!";
constexpr char kCrewTextK[] = "[sz:26][ol:6][olc:ffffff][c:f04180]You got a Tarsyl Crew!!";
constexpr char kAppealCardTextK[] = "[sz:26][ol:6][olc:ffffff][c:f04180]You got this Appeal Card!!";

std::string UnlockGuideText(int32_t id) {
  return GraphicUtility::GetGuideText(id, GraphicUtility::GetLanguage(GraphicUtility::GetLanguageSetting()));
}

// The crew window keeps the texts of its first build for the process.
const std::string &CrewGuideText(bool sub_crew) {
  static const std::string sub = UnlockGuideText(kSubCrewGuide), other = UnlockGuideText(kCrewGuide);
  return sub_crew ? sub : other;
}

const char *CrewUnlockText(int32_t crew) {
  const bool sub_crew = GetCrewKind(crew) == kSubCrewKind;
  if (IsSoftRegionK()) return sub_crew ? kSubCrewTextK : kCrewTextK;
  return CrewGuideText(sub_crew).c_str();
}

void PlayUnlockVoice(int32_t voice) { TLSoundLib2017::CtrlSound::Get().PlayVoice(kUnlockBank, voice, false); }

// The base layer playing from "in" and the text on it, shown, with the in sound.
void BuildUnlockBase(C2DComponent *window, const char *movie, const char *text) {
  C2DComponent::FindPackage(kUnlockPackage, 5);
  window->AddLayerComponent("base", kUnlockPackage, movie, kUnlockBasePriority, 1, "in");
  window->AddFontComponent("text", kUnlockTextPriority, "base", "text_usr", kUnlockWhite, false, kUnlockTextAlignment,
                           "%s", text);
  PlayUnlockVoice(kUnlockInVoice);
  if (CLayerComponent *base = window->GetLayerComponent("base")) base->Show();
}

// The steps after the item is shown, from 0: the skippable hold, then out
// with its sound to the layer's end, then the reset.
void StepUnlockTail(C2DComponent *window, int32_t tail_step) {
  switch (tail_step) {
    case 0:
      window->StartWait(kUnlockHoldFrames, true);
      return;
    case 1:
      PlayUnlockVoice(kUnlockOutVoice);
      if (CLayerComponent *base = window->GetLayerComponent("base")) base->GotoRootLabel("out", false);
      window->SetEndTrigger("base");
      return;
    default:
      window->ResetState();
      return;
  }
}

// The step this call runs; the counter moves on to the next.
int32_t TakeUnlockStep(C2DComponent *window) {
  const int32_t step = window->GetStep();
  window->SetStep(step + 1);
  return step;
}

}  // namespace

CTarsylCrewUnlockWindow::~CTarsylCrewUnlockWindow() { ClearAll(); }

void CTarsylCrewUnlockWindow::Setup() {
  const int32_t step = TakeUnlockStep(this);
  switch (step) {
    case 0: {
      FindPackage(kCrewIconPackage, 5);
      BuildUnlockBase(this, "get_crew", CrewUnlockText(crew_));
      const CrewLevelInfo *record = GetCrewLevelInfo(crew_, 0);
      CLayerComponent *base = GetLayerComponent("base");
      if (base != nullptr && record != nullptr) base->SetClipTexture("crew_usr", kCrewIconPackage, record->icon);
      SetLabelTrigger("base", "loop");
      return;
    }
    default:
      StepUnlockTail(this, step - 1);
      return;
  }
}

CAppealCardUnlockWindow::~CAppealCardUnlockWindow() { ClearAll(); }

void CAppealCardUnlockWindow::Setup() {
  const int32_t step = TakeUnlockStep(this);
  switch (step) {
    case 0: {
      const std::string text = IsSoftRegionK() ? kAppealCardTextK : UnlockGuideText(kAppealCardGuide);
      BuildUnlockBase(this, "get_apcard", text.c_str());
      return;
    }
    case 1: {
      CLayerComponent *base = GetLayerComponent("base");
      if (!HasAppealCardInfo(card_) || base == nullptr || base->GetLayer() == nullptr) {
        ResetState();
        return;
      }
      picture_ = GetAppealCardTexture(card_);
      TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(picture_.info, "appealcard");
      base->GetLayer()->SetChildBitmapInfo("card_usr", &info);
      SetLabelTrigger("base", "loop");
      return;
    }
    default:
      StepUnlockTail(this, step - 2);
      return;
  }
}

void ShowCrewUnlock(CTarsylCrewUnlockWindow *window, int32_t crew) {
  window->SetCrew(crew);
  window->Restart();
}

void ShowAppealCardUnlock(CAppealCardUnlockWindow *window, int32_t card) {
  window->SetCard(static_cast<int16_t>(card));
  window->Restart();
}
