// The top monitor: the frame with the music's title that comes in with the
// HUD, one form for a matched play and one for a single player, and the
// HUD's coming in with it. The title scrolls in the frame's "title_usr"
// box when it is wider.
#include "hud/hud-layout.h"
#include "play-hud.h"
#include "play-matching.h"
#include "tl2d-layer-set.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "ui-kazari-font.h"

namespace {

constexpr int32_t kRowTop = 1, kTopPriority = 16;
// Over a generated music's part rows the frame stands higher.
constexpr int32_t kPartsLayoutTopY = -512;
constexpr float kTitleSpeed = 1.5f;
constexpr int32_t kTitlePause = 120;

}  // namespace

const char *cPlayHud::TopFrameMovie(int32_t players) { return players >= 2 ? "top_frame" : "top_frame_single"; }

void cPlayHud::ShowTopMonitor() {
  if (GetOwnMemberIndex() == kMatchNoPosition) SetOwnMatchingPosition(0);
  TL2D::CLayer *top =
      rows_ ? rows_->CreateLayerAt(kRowTop, kHudMonitorPackage, TopFrameMovie(matchedPlayers_),
                                   kHudBasePriority + kTopPriority, 1, false)
            : nullptr;
  if (top && partRows_ > 0) top->SetPosition(0, kPartsLayoutTopY);
  TL2D::CMovieClip clip;
  if (!top || !title_ || !clip.Init(top->GetLayerId(), "title_usr")) return;
  float scale = clip.GetScaleX();
  // Bound to the clip, the title follows the frame and sits in its box.
  title_->SetLayer(top);
  title_->SetPlaceholderPath("title_usr");
  title_->tickerBoxWidth = scale > 0.0f ? (int32_t)((float)clip.GetWidth() / scale) : clip.GetWidth();
  title_->tickerOn = true;
  title_->tickerSpeed = kTitleSpeed;
  title_->tickerPause = kTitlePause;
  title_->SetVisible(true);
  clip.SetVisible(false);
}

void cPlayHud::ShowHudIn() {
  for (int32_t row : {kRowTop, (int32_t)kHudRowSideMonitor})
    if (TL2D::CLayer *layer = RowLayer(row)) layer->Play(true);
  if (!hud_) return;
  hud_->SetFrameLabel("hud_in", true, true);
  hud_->Play(true);
}

bool cPlayHud::IsTitleShown() const { return title_ && title_->IsVisible(); }
