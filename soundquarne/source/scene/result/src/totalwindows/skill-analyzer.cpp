// The skill course result: its layers, its display refresh and states.
#include <algorithm>
#include <cstdio>

#include "gamehelper-skill.h"
#include "ixa-layer.h"
#include "tl2d-clip-placement.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-number-clips.h"
#include "total-result-skill.h"
#include "ui-window-sound.h"

namespace {

// Runs the skill course result as a state machine over a set of layers that are addressed by
// index. Setup stores the values, and Update steps the current state and then redraws digits,
// textures and gauge from them. The way leads from Show to Slide, through BadgeChange only if the
// skill level or its slcs flag has changed, then to RateCount and Finished; Out ends in Hidden.
// The states share shownRate_, which RateCount raises and Refresh displays.
constexpr int32_t kSkillOpenVoice = 89, kSkillCountVoice = 56, kSkillFailVoice = 52, kSkillEndVoice = 53;
constexpr int32_t kSkillBadgeVoice = 108, kSkillBadgeEndVoice = 124, kSkillBadgePriority = 58;
// Slide frame f puts the layers at -10 * f, so frame 5 gives -50. The resting place of -54 is not
// a multiple of the step and is set on its own when the slide ends.
constexpr int32_t kSkillSlideFrames = 6, kSkillSlideStep = -10, kSkillSlidEnd = -54, kSkillPauseFrames = 20;
constexpr int32_t kSkillFullRate = 100, kSkillSuccessAt = 50;
constexpr uint32_t kSkillBadgeFlag = 0x800;
const char *const kSkillLevelClips[2] = {"skill_lv_2_usr", "skill_lv_1_usr"};
const char *const kSkillRateClips[3] = {"per_3_usr", "per_2_usr", "per_1_usr"};
const char *const kSkillLevelDigits[10] = {"skill_num_0", "skill_num_1", "skill_num_2", "skill_num_3", "skill_num_4",
                                      "skill_num_5", "skill_num_6", "skill_num_7", "skill_num_8", "skill_num_9"};
const char *const kSkillRateDigits[10] = {"fi_parcent_0", "fi_parcent_1", "fi_parcent_2", "fi_parcent_3",
                                     "fi_parcent_4", "fi_parcent_5", "fi_parcent_6", "fi_parcent_7",
                                     "fi_parcent_8", "fi_parcent_9"};
struct SkillSuccessCue {
  const char *label;
  int32_t offset, voice;
};
// Each cue is a label, a frame offset from it and the voice to play there; circle_02 sounds 50
// frames after its label, the others right on theirs.
const SkillSuccessCue kSkillSuccessCues[] = {{"in", 0, 123},  {"circle_02", 50, 124}, {"flash", 0, 125}, {"t01", 0, 105},
                                        {"t02", 0, 105}, {"t03", 0, 105},        {"t04", 0, 105}};

}  // namespace

const char *SkillMedalTexture(int32_t medalKind) {
  switch (medalKind) {
    case 2: return "skill_usr_comp";
    case 3: return "skill_usr_uc";
    case 4: return "skill_usr_per";
    default: return "skill_usr_crash";
  }
}

// The kinds that count as cleared are the same three that have a texture of their own in
// SkillMedalTexture; 1 or 5 falls to the crash texture and is not cleared.
bool IsSkillCourseCleared(int32_t medalKind) { return medalKind >= 2 && medalKind <= 4; }

// How much the shown rate climbs per frame. A rate of 100 takes 34 frames in steps of 3, the last
// one cut from 102 to 100, while 98 takes 49 frames in steps of 2.
int32_t SkillRateStep(int32_t rate) { return rate >= kSkillFullRate ? 3 : 2; }

// A layer counts as started when its speed is not zero. A null layer or a failed query gives
// false, so callers need no check of their own.
bool HasSkillLayerStarted(const TL2D::CLayer *layer) {
  ixa_layer_info info = {};
  return layer && ixa_layer_get_info(layer->GetLayerId(), &info) >= 0 && info.speed != 0.0f;
}

bool CTotalResultSkillAnalyzerComponent::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  // The row order is the index that GetLayer takes in every method: 0 result, 1 gauge, 2 success,
  // 3 fail, 4 badge, 5 rate effect, 6 connect. Moving a row means changing those indices too.
  const GraphicUtility::LayerDefinition defs[] = {
      {kSkillPackage, "skill_all", 2, 1, false},       {kSkillPackage, "skill_achievememt", 1, 1, false},
      {kSkillPackage, "success", 0, 1, false},         {kSkillPackage, "fail", 0, 1, false},
      {kSkillPackage, "skill_change", -2, 1, false},   {kSkillPackage, "skill_rate_eff", -5, 1, false},
      {kSkillConnectPackage, "connect", -6, 1, false}};
  if (!layers_.Create(defs, 7, priority)) return false;
  layers_.StopAll();
  states_.Init(this, &CTotalResultSkillAnalyzerComponent::StateFuncHidden);
  return true;
}

void CTotalResultSkillAnalyzerComponent::Release() { layers_.Release(); }

void CTotalResultSkillAnalyzerComponent::SetPosition(float x, float y) {
  CMenuComponentBase::SetPosition(x, y);
  // Only the badge takes the component's position directly. Layers 0, 2 and 3 get theirs from
  // PlaceResultLayers, and the gauge is placed in Draw.
  if (TL2D::CLayer *badge = layers_.GetLayer(4)) badge->GetRootClip()->SetPosition(x, y);
}

void CTotalResultSkillAnalyzerComponent::Setup(int32_t courseLevel, int32_t rate, int32_t medalKind,
                                               int32_t loadedSkillLevel, bool levelRecorded, int32_t skillLevel,
                                               bool slcs) {
  courseLevel_ = courseLevel;
  rate_ = rate;
  medalKind_ = medalKind;
  loadedSkillLevel_ = loadedSkillLevel;
  levelRecorded_ = levelRecorded;
  skillLevel_ = skillLevel;
  slcs_ = slcs;
  // Starting from zero makes RateCount climb the whole way again for the new result.
  shownRate_ = 0;
}

// The result block slides by its root clip's pivot (PlaceResultLayers),
// which is what the windows that follow it take; where the pivot is drawn
// stays put.
int32_t CTotalResultSkillAnalyzerComponent::GetOffsetY() const {
  TL2D::CLayer *result = layers_.GetLayer(0);
  if (!result) return 0;
  float x = 0, y = 0;
  result->GetRootClip()->GetOrigin(&x, &y);
  // Adding a half rounds a non-negative pivot to the nearest whole number before the cast. A pivot
  // of 108 gives -54, and an odd 107 gives -53, since the division drops the fraction.
  return (int32_t)(y + 0.5f) / -2;
}

bool CTotalResultSkillAnalyzerComponent::Update() {
  states_.Step();
  // Refresh comes after the step, so the digits show the rate that the state has just set.
  if (!IsHidden()) Refresh();
  return IsActive();
}

void CTotalResultSkillAnalyzerComponent::Refresh() {
  TL2D::CLayer *result = layers_.GetLayer(0), *gauge = layers_.GetLayer(1);
  if (gauge) {
    // The gauge never falls back below the frame it has reached, so the fill made by StateFuncShow
    // survives while shownRate_ is still 0. A current frame of 60 with a shown rate of 0 stays at
    // 60, and a shown rate of 120 is held to 100.
    int32_t frame = std::min(std::max(gauge->GetCurrentFrame(), shownRate_), kSkillFullRate);
    gauge->SetFrame(frame < 1 ? 0 : frame, false, gauge->IsPlaying());
  }
  GraphicUtility::SetDigitMovieClips(shownRate_, 3, result, kSkillRateClips, kSkillRateDigits, false);
  GraphicUtility::SetMovieClipTexture(result, "skill_medal_usr", SkillMedalTexture(medalKind_));
  bool infinite = courseLevel_ == kSkillInfiniteLevel;
  // A level outside 1 to kSkillInfiniteLevel is shown as 0.
  int32_t level = courseLevel_ >= 1 && courseLevel_ <= kSkillInfiniteLevel ? courseLevel_ : 0;
  GraphicUtility::SetDigitMovieClips(level, 2, result, kSkillLevelClips, kSkillLevelDigits, false);
  // The infinite level has a clip of its own, so both digit clips are hidden again after
  // SetDigitMovieClips has filled them.
  for (const char *clip : kSkillLevelClips)
    if (infinite) GraphicUtility::SetMovieClipVisible(result, clip, false);
  GraphicUtility::SetMovieClipVisible(result, "skill_lv_inf_usr", infinite);
  GraphicUtility::SetMovieClipTexture(result, "skill_frame_usr", GetSkillBadgeName(1));
  TL2D::CLayer *badge = layers_.GetLayer(4);
  GraphicUtility::SetMovieClipTexture(badge, "skill_01_usr", GetSkillBadgeName(2));
  GraphicUtility::SetMovieClipVisible(badge, "skill_01_usr", false);
  GraphicUtility::SetMovieClipTexture(badge, "skill_00_usr", GetSkillBadgeName(0));
  GraphicUtility::SetMovieClipVisible(badge, "skill_00_usr", true);
}

void CTotalResultSkillAnalyzerComponent::Draw() {
  TL2D::CLayer *result = layers_.GetLayer(0), *gauge = layers_.GetLayer(1);
  // The gauge is not moved by PlaceResultLayers; being laid on the result's clip at each draw is
  // what makes it follow the slide.
  if (result && gauge && result->IsVisible()) GraphicUtility::PlaceLayerOnClipPath(gauge, result, "skill_gauge_usr", true, 0, 0);
}

void CTotalResultSkillAnalyzerComponent::PlaceResultLayers(int32_t y) {
  for (int32_t i : {0, 2, 3})
    if (TL2D::CLayer *layer = layers_.GetLayer(i)) layer->GetRootClip()->SetPosition(0.0f, (float)y);
}

void CTotalResultSkillAnalyzerComponent::PlaySuccessCues() {
  TL2D::CLayer *success = layers_.GetLayer(2);
  if (!success || !success->IsPlaying()) return;
  // The first cue that matches wins and ends the call, so at most one voice starts per call, and
  // table order decides between two that fall on the same frame.
  for (const SkillSuccessCue &cue : kSkillSuccessCues) {
    if (!GraphicUtility::IsLayerAtLabel(success, cue.label, cue.offset)) continue;
    PlayWindowVoice(cue.voice, false);
    return;
  }
}

// ---- States ----

void CTotalResultSkillAnalyzerComponent::StateFuncShow() {
  TL2D::CLayer *result = layers_.GetLayer(0), *gauge = layers_.GetLayer(1);
  TL2D::CLayer *success = layers_.GetLayer(2), *fail = layers_.GetLayer(3);
  if (states_.IsFirstFrame()) {
    GraphicUtility::RestartLayer(result);
    if (result) result->SetVisible(true);
    PlayWindowVoice(kSkillOpenVoice, false);
    states_.SetStep(0);
  }
  // Nothing else begins until the result's opening has passed this label; without a result layer
  // there is no wait.
  if (result && !GraphicUtility::IsLayerPastLabel(result, "skill_result", 0)) return;
  if (IsSkillCourseCleared(medalKind_)) {
    // Step 0 only moves on to step 1, so the frame count used below starts with the gauge's fill
    // and not with the opening.
    if (states_.GetStep() == 0) {
      states_.SetStep(1);
    } else if (states_.GetFramesInStep() == 0) {
      PlayWindowVoice(kSkillCountVoice, false);
    } else {
      int32_t f = states_.GetFramesInStep();
      if (gauge) gauge->SetFrame(std::min(2 * f, kSkillFullRate), false, true);
      if (gauge) gauge->SetVisible(true);
      // The gauge gains 2 per frame, so at frame 50 it reaches 100; that is when the count sound
      // stops and the success layer starts. The equality makes this happen once.
      if (f == kSkillSuccessAt && success) {
        success->Play(true);
        StopWindowVoice(kSkillCountVoice);
      }
    }
  } else if (fail && !HasSkillLayerStarted(fail)) {
    // Once the speed is 1, HasSkillLayerStarted holds, so later frames do not restart the layer or
    // its sound.
    fail->SetPlaySpeed(1.0f);
    fail->Play(true);
    PlayWindowVoice(kSkillFailVoice, true);
  }
  PlaySuccessCues();
  // Whichever ending layer is running releases the state. The started test keeps a layer that
  // stands still from counting, whatever its frame.
  bool moved = (success && GraphicUtility::IsLayerPastLabel(success, "move", 0) && HasSkillLayerStarted(success)) ||
               (fail && GraphicUtility::IsLayerPastLabel(fail, "loop", 0) && HasSkillLayerStarted(fail));
  if (!moved) return;
  StopWindowVoice(kSkillFailVoice);
  states_.SetNextState(&CTotalResultSkillAnalyzerComponent::StateFuncSlide);
}

void CTotalResultSkillAnalyzerComponent::StateFuncSlide() {
  int32_t f = states_.GetFramesInState();
  if (f < kSkillSlideFrames) {
    PlaceResultLayers(kSkillSlideStep * f);
    return;
  }
  TL2D::CLayer *success = layers_.GetLayer(2), *fail = layers_.GetLayer(3);
  // Show let a success go at its move label, so here it must still reach its loop; a fail has
  // already passed its own and goes on as soon as the slide frames are over.
  bool looping = (success && GraphicUtility::IsLayerPastLabel(success, "loop", 0) && HasSkillLayerStarted(success)) ||
                 (fail && GraphicUtility::IsLayerPastLabel(fail, "loop", 0) && HasSkillLayerStarted(fail));
  if (!looping) return;
  PlaceResultLayers(kSkillSlidEnd);
  bool unchanged = skillLevel_ == loadedSkillLevel_ && slcs_ == levelRecorded_;
  states_.SetNextState(unchanged ? &CTotalResultSkillAnalyzerComponent::StateFuncRateCount
                                 : &CTotalResultSkillAnalyzerComponent::StateFuncBadgeChange);
}

void CTotalResultSkillAnalyzerComponent::StateFuncBadgeChange() {
  TL2D::CLayer *badge = layers_.GetLayer(4);
  if (badge) ixa_layer_set_flags(badge->GetLayerId(), kSkillBadgeFlag, 0);
  if (states_.IsFirstFrame()) {
    PlayWindowVoice(kSkillBadgeVoice, false);
    GraphicUtility::RestartLayer(badge);
    if (badge) badge->SetVisible(true);
  }
  // Without a badge layer the state ends in one call, with both sounds played.
  if (badge && !GraphicUtility::IsLayerPastLabel(badge, "loop", 0)) return;
  PlayWindowVoice(kSkillBadgeEndVoice, false);
  if (badge) badge->SetPriority(kSkillBadgePriority);
  states_.SetNextState(&CTotalResultSkillAnalyzerComponent::StateFuncRateCount);
}

void CTotalResultSkillAnalyzerComponent::StateFuncRateCount() {
  // Show may have left the step at 1, and the count must begin with its pause.
  if (states_.IsFirstFrame()) states_.SetStep(0);
  int32_t f = states_.GetFramesInStep();
  switch (states_.GetStep()) {
    case 0:
      if (f >= kSkillPauseFrames) states_.SetStep(1);
      break;
    case 1:
      if (f == 0) {
        bool cleared = IsSkillCourseCleared(medalKind_);
        PlayWindowVoice(cleared ? kSkillFailVoice : kSkillCountVoice, cleared);
        break;
      }
      // The inner maximum keeps the shown rate from ever going down. A rate of 75 climbs by 2 to
      // 74, and the next step is cut from 76 to 75, which ends the count.
      shownRate_ = std::min(shownRate_ + SkillRateStep(rate_), std::max(rate_, shownRate_));
      if (shownRate_ < rate_) break;
      // Either voice may be the one that was started, depending on whether the course was cleared,
      // so both are stopped.
      StopWindowVoice(kSkillCountVoice);
      StopWindowVoice(kSkillFailVoice);
      PlayWindowVoice(kSkillEndVoice, false);
      states_.SetStep(2);
      break;
    default:
      if (f == 0 && rate_ >= kSkillFullRate) {
        if (TL2D::CLayer *effect = layers_.GetLayer(5)) {
          effect->Play(true);
          // Multiplying by -2 undoes GetOffsetY's halving, so the effect lands at the result's
          // pivot height: -54 gives 108.
          effect->GetRootClip()->SetPosition(0.0f, (float)(-2 * GetOffsetY()));
        }
      }
      if (f >= kSkillPauseFrames) states_.SetNextState(&CTotalResultSkillAnalyzerComponent::StateFuncFinished);
      break;
  }
}

void CTotalResultSkillAnalyzerComponent::StateFuncOut() {
  TL2D::CLayer *result = layers_.GetLayer(0);
  if (states_.IsFirstFrame()) {
    for (int32_t i : {0, 2, 3})
      if (TL2D::CLayer *layer = layers_.GetLayer(i)) layer->SetFrameLabel("out", false, true);
    if (TL2D::CLayer *badge = layers_.GetLayer(4)) badge->SetVisible(false);
  }
  // Only the result layer's end is awaited; the other layers are then hidden wherever they are.
  if (result && !result->IsAtLastFrame()) return;
  layers_.SetVisibleAll(false);
  states_.SetNextState(&CTotalResultSkillAnalyzerComponent::StateFuncHidden);
}
