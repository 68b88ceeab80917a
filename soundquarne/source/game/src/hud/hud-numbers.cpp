// The HUD's numbers: the score counting up, the chain with its hit
// animation and milestones, the maximum chain and the BPM, each digit a
// sprite on a placeholder clip.
#include <cstdio>

#include "play-hud.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

enum { kChainWindowSame = 30, kChainWindowNew = 60, kMilestoneStep = 100, kFirstDigitLabel = 5 };
constexpr float kOpaque = 2.55f, kLeadingZero = 0.2f;

// The digit is appended to the prefix: "score_s0" with 7 names the sprite "score_s07".
void SetDigit(TL2D::CLayer *layer, const char *clip, const char *prefix, int32_t digit) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%d", prefix, digit);
  GraphicUtility::SetMovieClipTexture(layer, clip, name);
}

void SetClipAlpha(TL2D::CLayer *layer, const char *path, float alpha) {
  TL2D::CMovieClip clip;
  if (clip.Init(layer->GetLayerId(), path)) clip.SetColor(alpha, 1.0f, 1.0f, 1.0f);
}

}  // namespace

// The shown score closes in by steps that shrink with the gap and are never larger than it, so it
// cannot overshoot. A gap of 1000 moves by 573, then the remaining 427 is taken at once; a score
// that drops is also taken at once.
void cPlayHud::StepScore() {
  int64_t gap = score_ - shownScore_;
  if (gap > 171900)
    shownScore_ += 17190;
  else if (gap > 17190)
    shownScore_ += 5730;
  else if (gap > 573)
    shownScore_ += 573;
  else
    shownScore_ = score_;
  static const char *const kClips[8] = {"usr_score_0",        "usr_score_00",       "usr_score_000",
                                        "usr_score_0000",     "usr_score_00000",    "usr_score_000000",
                                        "usr_score_0000000",  "usr_score_00000000"};
  // The count above runs even without the layer, so only the drawing is skipped.
  if (!hud_) return;
  // Digits are peeled off from the ones upward, and anything above eight digits is not drawn.
  int64_t value = shownScore_;
  for (int32_t i = 0; i < 8; ++i, value /= 10)
    SetDigit(hud_, kClips[i], i < 4 ? "score_s0" : "score_b0", (int32_t)(value % 10));
}

void cPlayHud::StepNumbers() {
  // A missing BPM clip keeps the digit for the next one.
  int32_t bpm = (int32_t)bpm_;
  // The clips run from the ones to the hundreds, and the BPM's fraction has been cut: 179.9 shows
  // 179.
  for (const char *clip : {"usr_bpm_004", "usr_bpm_003", "usr_bpm_002"}) {
    if (hud_->GetClipId(clip) <= 0) continue;
    SetDigit(hud_, clip, "h_hi_bpm_0", bpm % 10);
    bpm /= 10;
  }
  SetHiSpeedDigits();
  int32_t chain = maxChain_;
  // Four places from the ones up: 1234 puts 4 on the first clip, and a ten-thousands digit would
  // be dropped.
  for (const char *clip :
       {"usr_max_combo_0", "usr_max_combo_00", "usr_max_combo_000", "usr_max_combo_0005"}) {
    SetDigit(hud_, clip, "h_hi_bpm_0", chain % 10);
    chain /= 10;
  }
  SetTrackNumber();
}

void cPlayHud::SetTrackNumber() {
  char name[32];
  // The index counts from 0, so the first track's sprite is "hud_left_track01".
  std::snprintf(name, sizeof name, "hud_left_track0%d", trackIndex_ + 1);
  GraphicUtility::SetMovieClipTexture(hud_, "usr_track", name);
}

std::string cPlayHud::DifficultySprite(int32_t kind) {
  char name[32];
  std::snprintf(name, sizeof name, "lv_0%d_k%d", kind + 1, kind + 1);
  return name;
}

void cPlayHud::SetLevelDigits() {
  GraphicUtility::SetMovieClipTexture(hud_, "lv_usr", DifficultySprite(difficultyKind_).c_str());
  SetDigit(hud_, "level_00", "h_hi_bpm_0", level_ % 10);
  SetDigit(hud_, "level_0", "h_hi_bpm_0", level_ / 10 % 10);
}

void cPlayHud::UpdateTrackCursor() {
  // A length below 1 must stop here, since it is the divisor of the frame below.
  if (lengthMs_ < 1 || !cursor_) return;
  if (playMs_ <= 0) {
    cursor_->SetVisible(false);
    return;
  }
  // The cursor movie's frame count is read once.
  if (cursorFrames_ < 0) cursorFrames_ = cursor_->GetFrameCount();
  // Time past the end is held at the length, which lands on the last frame, count minus one. With
  // 100 frames, 30000 of 120000 ms gives 30000 * 99 / 120000 = 24. The 64-bit type keeps the
  // product from overflowing.
  int64_t elapsed = playMs_ < lengthMs_ ? playMs_ : lengthMs_;
  cursor_->SetVisible(true);
  cursor_->SetFrame((int32_t)(elapsed * (cursorFrames_ - 1) / lengthMs_), false, false);
}

// This only stores the hit; StepCombo consumes it on its next call, so of several hits set before
// that the last one counts.
void cPlayHud::SetChainState(int32_t kind, int32_t chain, int32_t objectKind, bool noError) {
  chainPending_ = true;
  chainKind_ = kind;
  chain_ = chain;
  chainObject_ = objectKind;
  chainNoError_ = noError;
}

// Each pending hit refills chainWindow_, which loses one per call; a window of 30 is thus drawn
// for 30 calls and hidden on the next. The digits are redrawn on every call in between unless the
// last kind is 2.
void cPlayHud::StepCombo() {
  if (chainPending_ && chainKind_ == 2) {
    // An error stops the refresh; the window runs out.
    lastKind_ = 2;
    chainPending_ = false;
  } else if (chainPending_) {
    // An error leaves lastKind_ at 2, so the first hit after it never counts as the same and gets
    // the longer window.
    bool same = chainKind_ == lastKind_ && chainObject_ == lastObject_;
    chainWindow_ = same ? kChainWindowSame : kChainWindowNew;
    lastKind_ = chainKind_;
    lastObject_ = chainObject_;
  }
  if (chainWindow_ < 1) {
    if (chainLayer_) chainLayer_->SetVisible(false);
    if (chainHit_) chainHit_->SetVisible(false);
    return;
  }
  // After an error the layers keep their last digits until the window has run out.
  if (lastKind_ != 2) {
    static const char *const kChain[4] = {"usr_combo_0", "usr_combo_00", "usr_combo_000",
                                          "usr_combo_0000"};
    static const char *const kHit[4] = {"chain_hit0_usr", "chain_hit00_usr", "chain_hit000_usr",
                                        "chain_hit0000_usr"};
    if (chainLayer_) {
      chainLayer_->SetVisible(true);
      chainLayer_->SetMultiplyColor(1.0f, 1.0f, 1.0f, chainNoError_ ? 0.5f : 1.0f);
    }
    if (chainHit_) {
      chainHit_->SetVisible(true);
      // The hit animation restarts only when the chain has grown, not on the redraws of an
      // unchanged number.
      if (chain_ > chainHitShown_) chainHit_->SetFrame(0, true, true);
    }
    int32_t value = chain_;
    for (int32_t i = 0; i < 4; ++i, value /= 10) {
      // What is left of the value decides, not the digit, so inner zeros stay: 105 shows three
      // digits. The chain layer dims leading zeros where the hit layer hides them.
      bool shown = i == 0 ? chain_ != 0 : value != 0;
      if (chainLayer_) {
        SetDigit(chainLayer_, kChain[i], "combo_num", value % 10);
        SetClipAlpha(chainLayer_, kChain[i], i == 0 || value != 0 ? kOpaque : kLeadingZero);
      }
      if (chainHit_) {
        SetDigit(chainHit_, kHit[i], "combo_num", value % 10);
        GraphicUtility::SetMovieClipVisible(chainHit_, kHit[i], shown);
      }
    }
    chainHitShown_ = chain_;
    // One milestone is taken per call: a chain jumping to 250 with 100 next plays 100 now and 200
    // on the following drawn call.
    if (chain_ >= nextMilestone_) {
      int32_t reached = nextMilestone_;
      char label[32];
      // Milestones 100 to 400 have labels of their own, 300 giving "eff_combo_03"; from 500 on
      // they share label 5.
      std::snprintf(label, sizeof label, "eff_combo_0%d",
                    reached >= 500 ? kFirstDigitLabel : reached / kMilestoneStep);
      milestoneLabel_ = label;
      if (comboEffect_) {
        // The shared label needs its number filled in: 1200 sets 2 for the hundreds and 1 for the
        // thousands.
        if (reached >= 500) {
          SetDigit(comboEffect_, "combo_eff_000", "combo_num", reached / 100 % 10);
          SetDigit(comboEffect_, "combo_eff_0000", "combo_num", reached / 1000 % 10);
        }
        comboEffect_->SetFrameLabel(label, true, true);
        // The layer was made stopped: it plays, so the effect runs out.
        comboEffect_->Play(true);
      }
      nextMilestone_ = reached + kMilestoneStep;
    }
    chainPending_ = false;
  }
  --chainWindow_;
}
