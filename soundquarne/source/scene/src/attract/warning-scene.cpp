// CWarningScene: the warning picture, the five logos and the licence pages,
// one after another; meanwhile it refreshes the shop data (the high
// scores every tenth attach, the common data on the others), sends a
// pending crash report, offers the identification texts once after
// start-up, and hands over to card entry or the title for a player.
#include <climits>
#include <cstdio>

#include "MirtINTR.h"
#include "app-debug-config.h"
#include "app-debug-trace.h"
#include "app-numbers.h"
#include "app-scene.h"
#include "app-shutter.h"
#include "app-state-func.h"
#include "attract/attract-input.h"
#include "attract/licence-pages.h"
#include "attract/shop-refresh.h"
#include "attract/warning-rules.h"
#include "device-auto-start.h"
#include "device-card-unit.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "kzm-std.h"
#include "online-updater-front.h"
#include "scene-attract.h"
#include "tl2d-package-loader.h"
#include "tl2d-primitive.h"
#include "tl2d-sprite.h"
#include "tlsound-ctrl.h"
#include "ui-coin-blocker.h"
#include "ui-network-info.h"
#include "ui-print.h"
#include "ui-shop-closing.h"
#include "wbq.h"

namespace {

constexpr int32_t kWarningPackages[] = {29, 30};
constexpr int32_t kFadeSteps = 20;
constexpr int32_t kLogoHold = 120;
constexpr int32_t kSpritePriority = 50;
constexpr int32_t kLogoX = 540, kLogoY = 960;
constexpr int32_t kShopClosed = 3;
constexpr int32_t kWarningLampPattern = 1;
enum Fade : int32_t { kFromBlack = 0, kToBlack = 1, kFromWhite = 3, kToWhite = 4, kFromRed = 6, kToRed = 7 };

// Module-wide, for the whole run.
bool g_firstLogoPending = true;
// Lives outside the scene, since a new scene object must still know that the one offer has been
// made.
IdTextsOffer g_idTexts;
int32_t g_attachCount = 0;

TLSoundLib2017::CtrlSound &WarningSound() { return TLSoundLib2017::CtrlSound::Get(); }

// MoveMain sets the same pattern each frame without restarting it; this call starts it afresh when
// a logo has faded out.
void RestartWarningLamps(int32_t pattern) {
  if (CJRMADevice *io = GetJRMADevice()) io->SetLampPatternEx(pattern, true);
}

// The size must not exceed the 32 bytes of value; the callers pass 13 and 25. The buffer starts
// zeroed, so a variable that writes nothing prints as an empty text.
void PrintIdLine(int32_t y, const char *format, const char *path, int32_t size) {
  char value[32] = {};
  std_getenv(path, value, size);
  PrintTextExPriority(660, y, {1, 1, 1, 1}, 1, 2, 20, format, value);
}

void DrawIdTexts() {
  PrintIdLine(1202, "SOFTWARE ID %s", "/env/profile/software_id", 13);
  PrintIdLine(1218, " SYSTEM  ID %s", "/env/profile/system_id", 25);
  PrintIdLine(1234, "HARDWARE ID %s", "/env/profile/hardware_id", 25);
}

// The leftovers of a former installation, in the platform's root folder.
void DeleteInstallLeftovers() {
  for (int i = 1; i <= 3; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "ac%d", i);
    FILE *file = std::fopen(name, "rb");
    if (!file) continue;
    // Closed before the removal, because some platforms refuse to delete an open file. The open
    // itself just tests whether the file exists.
    std::fclose(file);
    if (std::remove(name) != 0) CrashLogPrintf("CWarningScene: %s not deleted", name);
  }
}

class CWarningScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;
  bool OnAttach() override;
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;
  void MoveIn() override;
  void MoveMain() override;
  void MoveOut() override;

 private:
  using State = void (CWarningScene::*)();
  // One logo as RunLogo plays it. The fadeIn kind has to match the colour the state before it
  // faded out to, or the screen jumps between two colours.
  struct Logo {
    const char *bitmap;
    int32_t fadeIn;
    State next;
  };
  void StateFuncWarning();
  void StateFuncMakerLogo();
  void StateFuncPartnerLogo();
  void StateFuncServiceLogo();
  void StateFuncSeriesLogo();
  void StateFuncRsaLogo();
  void StateFuncLicencePages();
  void RunLogo(const Logo &logo);
  bool StartFade(int32_t kind);
  bool FadeDone() { return ScreenFade_IsDone(GetFade()); }
  void NextStep(int32_t step) { states_.SetStep(step); }
  bool FirstFrame() const { return states_.GetFramesInStep() == 0; }
  void StepInput();
  void Return(intptr_t result);

  CStateFuncHolder<CWarningScene> states_;
  // Set once the shutter has been told to close for card entry. From then on StepInput just waits
  // for the shutter, and MoveOut leaves the result to it.
  bool leaving_ = false;
  bool coinSeen_ = false;
  bool returned_ = false;
  TL2D::CBoxFillPrim *idBackground_ = nullptr;
  TL2D::CBoxFillPrim *logoBackground_ = nullptr;
  // The logo shown, drawn each frame at the screen's centre; null: none.
  const char *logoBitmap_ = nullptr;
  TL2D::PackageSlot *logoPackage_ = nullptr;
  void ShowLogo(const char *bitmap) { logoBitmap_ = bitmap; }
  void HideLogo() { logoBitmap_ = nullptr; }
  void DrawLogo() const;
  LicencePages pages_;
};

TL2D::CBoxFillPrim *MakeBox(int32_t priority) {
  auto *box = new TL2D::CBoxFillPrim;
  box->Create(priority, 1024);
  return box;
}

// Returns false when the packages do not load, before the boxes are made or the states started.
// The logo pointers are cleared beforehand, as DrawLogo takes a non-null bitmap as something to
// draw.
bool CWarningScene::OnAttach() {
  leaving_ = false;
  CrashLogPrintf("CWarningScene::OnAttach %d", g_attachCount++);
  CBaseScene::OnAttach();
  if (!GraphicUtility::LoadPackages(kWarningPackages, 2)) {
    ShowAttractDataError();
    return false;
  }
  HideLogo();
  logoPackage_ = nullptr;
  WarningSound().StopAll();
  ApplyAttractSoundSettings();
  StartShopRefresh();
  coinSeen_ = false;
  idBackground_ = MakeBox(35);
  logoBackground_ = MakeBox(36);
  // The offer also needs START held at this moment. The box darkens the whole 1080 by 1920 screen
  // to 70 percent behind the texts.
  if (g_idTexts.Attach(IsStartHeld())) {
    idBackground_->AddBox(0, 0, 1080, 1920, {0, 0, 0, 0.7f});
    idBackground_->Update();
  }
  if (CCardUnitDevice *reader = GetCardUnitDevice()) {
    // A developer cabinet left to itself reads a card now and then.
    if (GetAutoStartMode() > 0 && RandomInt(10) > 2) reader->StartRead(true);
  }
  RestartCardReading();
  SetAutoStartCountdown(3600, true);
  ResetDebugExceptionReport();
  CShutter::GetInstance()->Open(true, false);
  pages_.Build();
  states_.Init(this, &CWarningScene::StateFuncWarning);
  return true;
}

// The first result wins, so a closing shop seen after StepInput has already handed over to card
// entry changes nothing.
void CWarningScene::Return(intptr_t result) {
  if (returned_) return;
  returned_ = true;
  ReturnProcess(result);
}

void CWarningScene::OnMove(bool returned, intptr_t data) {
  UpdateCoinBlocker(false);
  // Step must run once per frame, as it counts the texts' 1200 frames down. Once it gives false
  // the dark box is emptied.
  if (!g_idTexts.Step(IsStartPressed()) && idBackground_) idBackground_->Clear();
  RearmIdleCardUnit(GetFrameCount());
  OnlineUpdater_BuildPcbStateReport();
  StepShopRefresh();
  CBaseScene::OnMove(returned, data);
  StepInput();
  // Stays set until the next attach. As it follows StepInput, a coin counts from the next frame
  // on.
  if (CJRMADevice *io = GetJRMADevice(); io && io->IsCoinInserted()) coinSeen_ = true;
  CShopClosingWatch *watch = GetShopClosingWatch();
  if (watch && watch->GetState() == kShopClosed) Return(kAttractReturnShopClosing);
}

void CWarningScene::MoveIn() {
  StartMain();
  wbq_eventlog_request_otdemo();
  wbq_ov3_download_pause(0x7FFFFFFF);
}

void CWarningScene::MoveMain() {
  // Played on, not restarted: the swell runs through the whole warning.
  if (CJRMADevice *io = GetJRMADevice()) io->SetLampPattern(kWarningLampPattern);
  // The second step runs just in frames where the first one returns true.
  if (ExceptionReportStep()) DebugExceptionReportStep();
  states_.Step();
}

// Result 0 is for a scene that ends by itself or by a start. With leaving_ set StepInput returns
// INT_MAX instead, and a 0 sent from here first would win over it.
void CWarningScene::MoveOut() {
  ResetDeviceOutputs();
  if (!leaving_) Return(0);
}

// Collects the frame's input and carries out what DecideWarningInput says. The first three fields
// are enough for IsWarningInputOpen; the others are read later, so no card, button or credit is
// asked for while input is held back.
void CWarningScene::StepInput() {
  CShutter *shutter = CShutter::GetInstance();
  WarningInput input = {};
  input.playAllowed = IsPartnerPlayAllowed();
  input.firstLogoPending = g_firstLogoPending;
  input.shutterState = shutter->GetState();
  if (!IsWarningInputOpen(input)) return;
  if (leaving_) {
    // An open or a closed shutter both end the wait; a state in between waits another frame.
    if (input.shutterState == kShutterOpen || input.shutterState == kShutterClosed) Return(INT_MAX);
    return;
  }
  input.cardTouched = IsAttractCardTouched();
  input.startPressed = IsStartPressed();
  input.button1Held = IsButtonHeld(1);
  input.coinSeen = coinSeen_;
  input.freePlay = IsFreePlayOrEventMode();
  input.shortfall = CreditShortfall();
  const WarningDecision decision = DecideWarningInput(input);
  if (decision.action == WarningAction::kCloseForCardEntry) {
    shutter->Close(true, false, 0);
    leaving_ = true;
    return;
  }
  if (decision.action == WarningAction::kStartOut) StartOut();
  if (CJRMADevice *io = GetJRMADevice(); io && decision.creditLamps) io->UpdateButtonLamps(1, 1);
}

// Meant to be called in each frame of a step: the first call starts the fade, and a later one
// returns true when it is done. The first frame never counts as done, so a fade finished in the
// step before cannot be taken for this one.
bool CWarningScene::StartFade(int32_t kind) {
  if (FirstFrame()) ScreenFade_Start(GetFade(), kind, kFadeSteps);
  return FadeDone() && !FirstFrame();
}

// Step 0 shows the bitmap and fades in, step 1 holds it for 120 frames, and step 2 fades to white
// and moves on. The state that follows therefore has to fade in from white.
void CWarningScene::RunLogo(const Logo &logo) {
  switch (states_.GetStep()) {
    case 0:
      if (FirstFrame()) ShowLogo(logo.bitmap);
      if (StartFade(logo.fadeIn)) NextStep(1);
      break;
    case 1:
      if (states_.GetFramesInStep() >= kLogoHold) NextStep(2);
      break;
    default:
      if (!StartFade(kToWhite)) break;
      HideLogo();
      // Back to the default sprite lookup, so a package chosen for this logo does not carry over
      // to the next one.
      logoPackage_ = nullptr;
      RestartWarningLamps(kWarningLampPattern);
      states_.SetNextState(logo.next);
      break;
  }
}

void CWarningScene::StateFuncWarning() {
  RunLogo({"warning", kFromBlack, &CWarningScene::StateFuncMakerLogo});
}

bool IsAnniversaryLogo() {
  return IsAnniversaryLogoShown(IsLogo50thEnabled(), IsPartnerServerConnected(), GetGMT());
}

// Steps 0 and 1 fade from white to a plain red screen and hold it 12 frames; 2 to 4 show the logo
// out of red, hold it 120 frames and fade it back to red; 5 waits 12 more frames. It ends on red,
// which is why the partner logo fades in from red.
void CWarningScene::StateFuncMakerLogo() {
  int32_t frames = states_.GetFramesInStep();
  switch (states_.GetStep()) {
    case 0:
      if (FirstFrame()) {
        logoBackground_->Clear();
        logoBackground_->AddBox(0, 0, 1080, 1920, {182 / 255.0f, 0, 20 / 255.0f, 1});
        logoBackground_->Update();
      }
      if (StartFade(kFromWhite)) NextStep(1);
      break;
    case 1:
      if (frames >= 12) NextStep(2);
      break;
    case 2:
      if (FirstFrame()) {
        // The red box goes in the same frame as the fade from red begins, so the fade covers the
        // change to the logo.
        logoBackground_->Clear();
        logoBackground_->Update();
        // The choice is made once, here; a server that connects later does not change the logo on
        // screen.
        ShowLogo(IsAnniversaryLogo() ? "dorvel_red50" : "dorvel_red");
        // The logo's voice is played just with the shutter open, so it is not heard while the
        // shutter closes for card entry.
        if (CShutter::GetInstance()->GetState() == kShutterOpen) WarningSound().PlayVoice(1, 0, false);
      }
      if (StartFade(kFromRed)) NextStep(3);
      break;
    case 3:
      if (frames >= kLogoHold) NextStep(4);
      break;
    case 4:
      if (!StartFade(kToRed)) break;
      HideLogo();
      RestartWarningLamps(kWarningLampPattern);
      // From here StepInput accepts cards and starts. The flag is module-wide, so later warnings
      // in the same run take input from their first frame.
      g_firstLogoPending = false;
      NextStep(5);
      break;
    default:
      if (frames >= 12) states_.SetNextState(&CWarningScene::StateFuncPartnerLogo);
      break;
  }
}

void CWarningScene::StateFuncPartnerLogo() {
  RunLogo({"mirt", kFromRed, &CWarningScene::StateFuncServiceLogo});
}

void CWarningScene::StateFuncServiceLogo() {
  // Region C has a service logo of its own, in package 30.
  if (IsSoftRegionC() && FirstFrame() && states_.GetStep() == 0) logoPackage_ = FindLoadedGraphicPackage(30);
  RunLogo({"orv-u", kFromWhite, &CWarningScene::StateFuncSeriesLogo});
}

void CWarningScene::StateFuncSeriesLogo() {
  RunLogo({"tolven_logo", kFromWhite, &CWarningScene::StateFuncRsaLogo});
}

void CWarningScene::StateFuncRsaLogo() {
  RunLogo({"RSA", kFromWhite, &CWarningScene::StateFuncLicencePages});
}

// Steps 0 to 2 fade a page in, hold it 90 frames and fade it out, then start over at 0 for the
// next page.
void CWarningScene::StateFuncLicencePages() {
  switch (states_.GetStep()) {
    case 0:
      if (FirstFrame()) {
        pages_.Layout();
        if (pages_.GetPageCount() > 0) {
          // Step 0 comes round again for later pages, so it shows the current page and not the
          // first.
          pages_.ShowPage(pages_.GetCurrentPage());
          pages_.SetVisible(true);
        } else {
          // Without pages there is nothing to fade through, so the scene starts to leave at once.
          StartOut();
        }
      }
      if (StartFade(kFromWhite)) NextStep(1);
      break;
    case 1:
      if (states_.GetFramesInStep() >= 90) NextStep(2);
      break;
    default: {
      // With three pages, page 0 gives 1 >= 3 and goes on through white, while page 2 gives 3 >= 3
      // and fades to black as the last.
      bool last = pages_.GetCurrentPage() + 1 >= pages_.GetPageCount();
      if (!StartFade(last ? kToBlack : kToWhite)) break;
      if (!last) {
        pages_.ShowPage(pages_.GetCurrentPage() + 1);
        pages_.SetVisible(true);
        NextStep(0);
      } else if (CShutter::GetInstance()->GetState() == kShutterOpen) {
        // With the shutter not open this step stays and tests again each frame, so a card entry
        // under way is ended by StepInput.
        StartOut();
      }
      break;
    }
  }
}

// Asks for the sprite anew on each call and gives up quietly if there is none, so a missing bitmap
// just leaves the screen without a logo.
void CWarningScene::DrawLogo() const {
  if (!logoBitmap_) return;
  TL2D::SpritePools *pools = TL2D::GetSpritePools();
  TL2D::CSprite *logo =
      logoPackage_ ? TL2D::DrawSpriteFromPackage(pools, logoPackage_, logoBitmap_, kLogoX, kLogoY, 1.0f,
                                                 kSpritePriority, 0)
                   : TL2D::DrawSprite(pools, logoBitmap_, kLogoX, kLogoY, 1.0f, kSpritePriority, 0);
  if (!logo) return;
  int32_t width = 0, height = 0;
  logo->GetSize(&width, &height);
  // Half the size as the origin puts the middle at 540, 960: a bitmap of 600 by 200 gets the
  // origin 300, 100.
  logo->SetOrigin(width / 2, height / 2);
}

void CWarningScene::OnRender() {
  CBaseScene::OnRender();
  DrawLogo();
  if (g_idTexts.IsShown()) DrawIdTexts();
  // The pages are drawn in their own state alone, although they are built at attach.
  if (states_.IsState(&CWarningScene::StateFuncLicencePages)) pages_.Draw();
}

// Takes the pointer by reference and nulls it, so a second call does nothing and the null test in
// OnMove stays true to the box.
void DestroyBox(TL2D::CBoxFillPrim *&box) {
  if (!box) return;
  box->Destroy();
  delete box;
  box = nullptr;
}

void CWarningScene::OnDetach() {
  g_idTexts.Detach();
  WarningSound().FadeOutAll();
  CCommonGameData *common = GetCommonGameData();
  // The old files go just after the common data has loaded and proved valid; otherwise they are
  // left for a later detach.
  if (common && common->IsLoaded() && common->IsLoadValid()) DeleteInstallLeftovers();
  DestroyBox(idBackground_);
  DestroyBox(logoBackground_);
  HideLogo();
  pages_.Release();
  CBaseScene::OnDetach(false);
  CrashLogPrintf("CWarningScene::OnDetach");
}

}  // namespace


CProcess *CreateWarningScene() { return new CWarningScene; }
