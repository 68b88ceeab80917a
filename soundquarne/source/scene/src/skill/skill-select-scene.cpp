// The skill level select's life: its packages on the load thread, the
// menu frame, option panel, preview, intro and course list at load, the
// parts stepped and drawn each frame, and the level dots.
#include <cstdio>

#include "app-menu-bg2.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-printed-cards.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "scene-skill-select.h"
#include "tl2d-guide-text.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"
#include "ui-menu-frame.h"

namespace {

// Loads the scene's packages, builds its parts and then steps and draws them until the scene is
// detached. LoadInThread asks for the packages, OnLoaded builds the parts and moves on to the main
// phase, and MoveMain steps the state holder ahead of the parts it drives. OnDetachScene lets the
// parts go before the packages. The background and the menu frame are made and destroyed through
// calls of their own, so the scene holds plain pointers to them, while the list, the option panel
// and the preview are owned through unique pointers.
const char kSkillSceneModule[] = "CSkillLevelSelectScene";
const int32_t kSkillScenePackages[] = {85, 73, 74, 35, 36};
constexpr int32_t kSkillBackground = 77, kSkillFrameMode = 2, kSkillFramePriority = 64, kSkillSeconds = 90;
constexpr int32_t kSkillOptionMode = 4, kSkillPreviewVoice = 1, kSkillPreviewBank = 5;
constexpr int32_t kSkillIntroPriority = 59, kSkillDotPriority = 65, kSkillDotY = 1500;
constexpr int32_t kSkillCardKind = 5;

int32_t g_skillAttaches = 0;

}  // namespace

CSkillLevelSelectScene::CSkillLevelSelectScene() = default;

// OnDetachScene sets both pointers to null, so after a detach nothing is destroyed a second time
// here.
CSkillLevelSelectScene::~CSkillLevelSelectScene() {
  if (frame_) DestroyMenuFrame();
  if (background_) CMenuBG2::Destroy();
}

CProcess *CreateSkillLevelSelectScene() { return new CSkillLevelSelectScene; }

bool CSkillLevelSelectScene::OnAttachScene(intptr_t) {
  log_info(kSkillSceneModule, "CSkillLevelSelectScene::OnAttach %d", g_skillAttaches++);
  states_.Init(this, &CSkillLevelSelectScene::StateFuncIn);
  return true;
}

void CSkillLevelSelectScene::LoadInThread() {
  // A package that fails to load is logged and the remaining ids are still tried.
  for (int32_t id : kSkillScenePackages)
    if (!GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey))
      log_warning(kSkillSceneModule, "package %d did not load", id);
}

void CSkillLevelSelectScene::MoveLoading() { kzm_thread_delay(0); }

void CSkillLevelSelectScene::OnLoaded() {
  background_ = CMenuBG2::Open(kSkillBackground);
  // Stays hidden until StateFuncIn shows it on that state's first frame.
  if (background_) background_->SetVisible(false);
  frame_ = CreateMenuFrame(kSkillFrameMode, kSkillFramePriority);
  if (frame_) frame_->InitTimer(kSkillSeconds, !IsEventOperationMode(), true);
  options_ = std::make_unique<MusicSelectComponent::COptionPanel>();
  options_->Setup();
  options_->SetMode(kSkillOptionMode);
  TLSoundLib2017::CtrlSound::Get().StopBank(kSkillPreviewBank);
  preview_ = std::make_unique<PreviewPlayer>();
  preview_->SetFade(kSkillPreviewVoice);
  if (intro_.Allocate(1)) intro_.CreateLayerAt(0, kSkillSelectPackage, "in_skill_sel", kSkillIntroPriority, 1, true);
  if (TL2D::CLayer *intro = intro_.GetLayer(0)) {
    // Held still and out of sight until StepIntro sets the speed to 1 and shows it.
    intro->SetPlaySpeed(0);
    intro->SetVisible(false);
  }
  list_ = std::make_unique<CSkillLevelListView>();
  list_->Build();
  list_->HideAll();
  levels_ = CollectSkillLevels();
  ResetRealGeneratorSlotsOf(kSkillCardKind);
  MarkRealGeneratorSeen(kSkillCardKind);
  RequeueFailedRealGeneratorPrints();
  // Comes last, so that the main phase is asked for once the parts above are in place.
  SetNextPhase(kPjoPhaseMain);
}

void CSkillLevelSelectScene::MoveMain(bool) {
  // The states go first, so that a move they start in the list or the option panel is already set
  // when those are updated below in the same frame.
  states_.Step();
  if (list_) list_->Update();
  if (background_) background_->Update();
  if (frame_) frame_->Update();
  if (preview_) preview_->Step();
  if (options_) options_->Move();
}

void CSkillLevelSelectScene::OnRender() {
  // The states still step while drawing is off, since MoveMain does not look at this flag.
  if (!IsDrawEnabled()) return;
  if (list_) list_->Draw();
  if (background_) background_->Draw();
  if (frame_) frame_->Draw();
  if (options_) options_->Render();
  DrawLevelDots();
}

// One dot per offered level, the list's level large and pink.
void CSkillLevelSelectScene::DrawLevelDots() {
  FontSetHandle *font = GetDefaultFontSet();
  if (!font || !list_) return;
  static const float kWhite[4] = {1, 1, 1, 1}, kNone[4] = {0, 0, 0, 0};
  const int32_t count = (int32_t)levels_.size();
  int32_t index = 0;
  for (int32_t level : levels_) {
    const bool current = level == list_->GetCurrentLevel();
    char text[128];
    // The current level's dot gets size 32 with an outline of 10, the others size 16 with an
    // outline of 5, and the two colours change places between fill and outline.
    std::snprintf(text, sizeof text,
                  GraphicUtility::JapaneseText(u"[f:0][ds:%d][dsc:000000][ol:%d][olc:%s][sz:%d][c:%s]●"),
                  current ? 1 : 0, current ? 10 : 5, current ? "FFFFFF" : "f04180", current ? 32 : 16,
                  current ? "f04180" : "FFFFFF");
    // The place comes from the dot's position in the row and the number of levels, not from the
    // level's own value, so a gap in the offered levels leaves no gap between the dots.
    DrawFontSetText(font, (float)SkillLevelDotX(index++, count), (float)kSkillDotY, kSkillDotPriority, text, nullptr,
                    1.0f, 1.0f, kWhite, kNone, 0, kAnchorMiddle, kAnchorMiddle);
  }
}

void CSkillLevelSelectScene::OnDetachScene() {
  if (list_) list_->Release();
  list_.reset();
  if (TL2D::CLayer *intro = intro_.GetLayer(0)) intro->SetVisible(false);
  intro_.Release();
  if (options_) options_->Release();
  options_.reset();
  if (preview_) preview_->Stop();
  preview_.reset();
  if (frame_) DestroyMenuFrame();
  frame_ = nullptr;
  if (background_) CMenuBG2::Destroy();
  background_ = nullptr;
  // Comes after the parts above are gone, with one release for each id that LoadInThread asked
  // for.
  for (int32_t id : kSkillScenePackages) GraphicUtility::ReleasePackage(id, false);
  log_info(kSkillSceneModule, "CSkillLevelSelectScene::OnDetach");
}
