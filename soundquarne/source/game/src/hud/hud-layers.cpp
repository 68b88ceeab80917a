// The HUD's layers: each from its package at the base priority plus its
// offset; a package that is not loaded leaves its layers out.
#include "gamehelper-player.h"
#include "hud/hud-layout.h"
#include "play-hud.h"
#include "play-work.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer-set.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "gamehelper-music-font.h"
#include "ui-kazari-font.h"

namespace {

enum : uint32_t { kCentred = GraphicUtility::kLayerCentredFlag };

constexpr const char *kLampMovies[kHudLanes] = {"io_button1", "io_button2", "io_button3",
                                                "io_button4", "io_long1",   "io_long2"};
constexpr const char *kKnobMovies[kHudSides] = {"io_vol_left", "io_vol_right"};
constexpr const char *kNoticeMovies[kHudSides] = {"vol_left_notice", "vol_right_notice"};
constexpr const char *kNoticeFrameClips[kHudSides] = {"shiji_left_waku_usr", "shiji_right_waku_usr"};
// A notice's frame by its side's laser colour (0 blue, 1 red, 2 green,
// 3 yellow), read from the colour's two bits as the laser lanes read it,
// so the frame always matches the laser drawn.
constexpr const char *kLaserFrames[4] = {"shiji_blue_waku", "shiji_red_waku", "shiji_green_waku",
                                         "shiji_yellow_waku"};
// The gauge bar by gauge kind: effective, carried hard, excessive, blastive.
constexpr const char *kBarMovies[4] = {"gauge_ef", "gauge_skill", "guage_excessive",
                                       "guage_blastive"};
constexpr const char *kBarBases[4] = {"gauge_ef_base", "gauge_skill_base", "guage_excessive_base",
                                      "guage_blastive_base"};

TL2D::CLayer *Make(int32_t package, const char *movie, int32_t offset, uint32_t flags, bool visible) {
  TL2D::CLayer *layer = nullptr;
  GraphicUtility::CreateLayerByPackageId(&layer, package, movie, kHudBasePriority + offset, flags,
                                         visible);
  return layer;
}

void StopHidden(TL2D::CLayer *layer) {
  if (layer) layer->Stop(false);
}

void FrameNotice(TL2D::CLayer *notice, int32_t side, int32_t colour) {
  if (notice) GraphicUtility::SetMovieClipTexture(notice, kNoticeFrameClips[side], kLaserFrames[colour & 3]);
}

int32_t BarRow(int32_t kind) { return kind < 3 ? (kind < 0 ? 0 : kind) : 3; }

// The layer of `movie` placed where the clip first stands in the HUD
// movie's frames, centred; the clip is looked for frame by frame.
void PlaceAtClip(TL2D::CLayer *layer, TL2D::CLayer *hud, const char *clip) {
  if (!layer || !hud) return;
  int32_t current = hud->GetCurrentFrame();
  for (int32_t frame = 0; frame < hud->GetFrameCount(); ++frame) {
    hud->SetFrame(frame, true, false);
    TL2D::CMovieClip placeholder;
    if (!placeholder.Init(hud->GetLayerId(), clip)) continue;
    layer->SetPosition(placeholder.GetPositionX(), placeholder.GetPositionY());
    break;
  }
  hud->SetFrame(current, true, false);
  layer->SetAlign(1, 1);
}

// Left and top: the line's box is the clip's.
constexpr int32_t kTitleAlignment = 0;

// Over its own frame, which stands at the HUD's priority 16.
void CreateTitle(CKazariFont *title, const std::string &line) {
  static const float kWhite[4] = {1, 1, 1, 1};
  title->SetupWithFontSet(GetMusicFontSet(), kHudBasePriority + 15, nullptr, 0, 0, kWhite, true, 1.5f,
                          120, 40, 0);
  title->SetText("%s", line.c_str());
  // From the box's left edge, where a long line's ticker starts too.
  title->SetAlignment(kTitleAlignment);
  title->SetVisible(false);
}

}  // namespace

void cPlayHud::CreateLayers() {
  CreateLayerSet(packages_[0], style_);
  CreateCover();
  ReadFrameAnchor();
  intro_ = Make(kHudIntroPackage, "loading_shita", 2, 1, true);
  CreateCrewPicture();
  if (rows_) rows_->StopAll();
  io_ = Make(kHudFramePackage, "io", 19, kCentred, true);
  hud_ = Make(kHudPackage, "hud", 15, 1, true);
  int32_t row = BarRow(gaugeKind_);
  if (hud_) {
    GraphicUtility::SetMovieClipTexture(hud_, "gauge_base_usr", kBarBases[row]);
    GraphicUtility::SetMovieClipFrameLabel(hud_, "gauge_base_usr", "guage_noclear", false);
  }
  bar_ = Make(kHudPackage, kBarMovies[row], 5, 0, false);
  if (gaugeKind_ != 0) {
    fallbackBar_ = Make(kHudPackage, kBarMovies[0], 5, 0, false);
    StopHidden(fallbackBar_);
  }
  position_ = Make(kHudPackage, "guage_posi", 3, 0, false);
  StopHidden(position_);
  if (position_) position_->SetAlign(0, 1);
  if (HardGauge()) {
    skillUp_ = Make(kHudPackage, "skill_up", 15, 0, false);
    StopHidden(skillUp_);
    if (skillUp_) skillUp_->SetAlign(0, 1);
  }
  cursor_ = Make(kHudPackage, "track_cursor", 3, 0, false);
  PlaceAtClip(cursor_, hud_, "your_psition_usr");
  seventy_ = Make(kHudPackage, "hud_70_eff", 16, 1, false);
  StopHidden(seventy_);
  StopHidden(io_);
  StopHidden(hud_);
  const int32_t laserColours[kHudSides] = {work_ ? work_->leftCursorColour : 0,
                                           work_ ? work_->rightCursorColour : 1};
  for (int32_t side = 0; side < kHudSides; ++side) {
    knobs_[side] = Make(kHudFramePackage, kKnobMovies[side], 18, kCentred, true);
    notices_[side] = Make(kHudPackage, kNoticeMovies[side], 16, 1, false);
    FrameNotice(notices_[side], side, laserColours[side]);
    StopHidden(notices_[side]);
    if (knobs_[side]) knobs_[side]->Stop(true);
  }
  chainLayer_ = Make(kHudPackage, "chain", 28, 0, false);
  chainHit_ = Make(kHudPackage, "chain_hit", 27, 1, false);
  comboEffect_ = Make(kHudPackage, "eff_combo", 26, 1, false);
  StopHidden(comboEffect_);
  for (int32_t lane = 0; lane < kHudLanes; ++lane) {
    lamps_[lane] = Make(kHudFramePackage, kLampMovies[lane], 17, kCentred, true);
    if (lamps_[lane]) lamps_[lane]->Stop(true);
  }
  // The indicator shows only where the chain layer has its place.
  if (chainLayer_ && chainLayer_->GetClipId("push_usr") > 0) {
    GraphicUtility::SetMovieClipVisible(chainLayer_, "push_usr", false);
    PlayerSettingData *settings = GetPlayerSettingRecord();
    push_.Create(PushTimingIndicator::PositionOf(settings ? settings->early_late_disp : 0));
  }
  title_ = new CKazariFont;
  ::CreateTitle(title_, titleLine_);
  CreateControls();
  CreateMonitorResources();
}
