// The clear mark and the grade panel of both pages: layers of their own
// laid over the pages' places, so a page switch carries them along and
// the grade reveal restarts them with the new grade's shine.
#include <cstdio>

#include "result-layout-names.h"
#include "result-scene.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

const char *const kMarkPages[kResultPages] = {"kantan_usr", "syousai_usr"};
constexpr int32_t kClearMarkLayer = 4, kGradeLayer = 6, kShineLayer = 8;

}  // namespace

// The icon shows the grade below a new plus grade, and nothing of a new
// top grade, until the reveal; a grade up also shows the best before.
void CResultScene::BuildMarkPanels(const char *beforeGrade) {
  TL2D::CLayer *main = layers_.GetLayer(0);
  TL2D::CLayer *shine = layers_.GetLayer(kShineLayer);
  if (shine) shine->Stop(false);
  for (int32_t page = 0; page < kResultPages; ++page) {
    char clip[64];
    std::snprintf(clip, sizeof clip, "%s/hantei_usr", kMarkPages[page]);
    clearMarks_[page].Attach(main, clip, layers_.GetLayer(kClearMarkLayer + page), 0);
    clearMarks_[page].SetVisible(false, false);
    TL2D::CLayer *panel = layers_.GetLayer(kGradeLayer + page);
    std::snprintf(clip, sizeof clip, "%s/grade_usr", kMarkPages[page]);
    gradePanels_[page].Attach(main, clip, panel, 0);
    gradePanels_[page].SetSecondLayer(shine);
    gradePanels_[page].SetVisible(false);
    GraphicUtility::SetMovieClipTexture(panel, "grade_icon_usr", ResultGradeName(ShownGradeIcon(figures_)));
    GraphicUtility::SetMovieClipVisible(panel, "grade_icon_usr", !IsResultNewTopGrade(figures_));
    if (beforeGrade) GraphicUtility::SetMovieClipTexture(panel, "grade_icon_befor_usr", beforeGrade);
  }
}

void CResultScene::ShowMarkPanels() {
  for (int32_t page = 0; page < kResultPages; ++page) {
    clearMarks_[page].SetVisible(true, true);
    gradePanels_[page].SetVisible(true);
  }
}

void CResultScene::ShowGradeIcon() {
  gradeIconShown_ = true;
  for (int32_t page = 0; page < kResultPages; ++page) {
    TL2D::CLayer *panel = layers_.GetLayer(kGradeLayer + page);
    GraphicUtility::SetMovieClipTexture(panel, "grade_icon_usr", ResultGradeName(figures_.grade));
    GraphicUtility::SetMovieClipVisible(panel, "grade_icon_usr", true);
  }
}

// A new grade's icon comes as the shine's clip reaches "grade_icon_on": a
// new top grade's shows, a new plus grade's turns to the new grade. The
// reveal goes on 50 frames past it (30 for a plus grade), or once the
// shine has ended; a play without a new grade waits for the main layer's
// loop. A shine that ends before its label still leaves the icon shown.
bool CResultScene::StepGradeIcon() {
  bool top = IsResultNewTopGrade(figures_);
  if (!top && !IsResultNewPlusGrade(figures_)) {
    TL2D::CLayer *main = layers_.GetLayer(0);
    return !main || main->IsPastLabel("loop") || main->IsAtLastFrame();
  }
  TL2D::CLayer *effect = layers_.GetLayer(kShineLayer);
  const TL2D::CMovieClip *shine = effect ? TL2D::CreateMovieClip(effect, "shining_usr") : nullptr;
  if (!gradeIconShown_ && GraphicUtility::IsClipPastLabel(shine, "grade_icon_on", 0)) ShowGradeIcon();
  bool done = !shine || (top && effect->IsAtLastFrame()) ||
              GraphicUtility::IsClipPastLabel(shine, "grade_icon_on", top ? 50 : 30);
  if (done && !gradeIconShown_) ShowGradeIcon();
  return done;
}

// Every frame, so the marks, the panels and the bars follow the page
// switch's movement.
void CResultScene::RefreshDetailCounts() {
  for (int32_t page = 0; page < kResultPages; ++page) {
    clearMarks_[page].Draw();
    gradePanels_[page].Draw();
  }
  for (CULCompositionMask &bar : rateBars_) bar.Draw();
  SetDetailCounts();
}

void CResultScene::ReleaseMarkPanels() {
  for (int32_t page = 0; page < kResultPages; ++page) {
    clearMarks_[page].Release();
    gradePanels_[page].Release();
  }
}
