// The HUD side of the chart's background events: the background rows
// shown, hidden, sent to labels and speeds, the cover box over a hidden
// background, the lane frame's visibility, the part monitors' layouts, and
// the background's transform. A row that has no layer takes no event.
#include <cstdio>

#include "hud/hud-layout.h"
#include "play-hud.h"
#include "app-debug-trace.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-primitive.h"

namespace {

enum { kCoverPriority = 45, kScreenWidth = 1080, kScreenHeight = 1920 };
constexpr int32_t kTransformOriginX = 360, kTransformOriginY = 440;
enum { kFirstColourCue = 21, kLastAction = 26, kLayoutKinds = 33 };

// The chart's layout number is the index, so the order is fixed and a new label needs kLayoutKinds
// raised with it.
const char *const kLayoutLabels[kLayoutKinds] = {
    "non", "solo", "r_double", "l_double", "r_out_r_double", "l_out_l_double", "u_out_solo",
    "u_out_solo_k", "u_out_r_double", "u_out_l_double", "solo_r_double", "solo_l_double",
    "r_double_solo", "l_double_solo", "r_double_r_out", "l_double_l_out", "r_out_solo",
    "l_out_solo", "solo_u_out", "solo_r_out", "solo_l_out", "l_double_l_big", "l_big",
    "l_big_l_double", "l_double_l_small", "l_small", "l_small_l_double", "r_double_r_big",
    "r_big", "r_big_r_double", "r_double_r_small", "r_small", "r_small_r_double"};

// Labels of the actions 0..26 (null: no label; 0 stops, 1 and 2 restart or
// play); 21..26 are the colour cues.
const char *const kActionLabels[kLastAction + 1] = {
    nullptr, nullptr, nullptr, "in",  "out",  "in1",  "in2",     "in3",     "in4",
    "in5",   "in6",   "in",    "out", "in1",  "out1", "in2",     "in3",     "in",
    "out",   "in2",   "out2",  "red", "red_blue", "red_out", "blue", "blue_red", "blue_out"};

}  // namespace

// Actions 11 to 16 belong to part 1 and 17 to 20 to part 2; the rest of 0 to 26, colour cues
// included, belong to part 0. Anything else gives -1.
int32_t cPlayHud::BackgroundActionRow(int32_t kind) {
  if (kind < 0 || kind > kLastAction) return -1;
  if (kind >= 11 && kind <= 16) return kHudRowPart1;
  if (kind >= 17 && kind <= 20) return kHudRowPart2;
  return kHudRowPart0;
}

// Null has two meanings here: a number out of range, or one of the actions 0 to 2, which have no
// label.
const char *cPlayHud::BackgroundActionLabel(int32_t kind) {
  return kind < 0 || kind > kLastAction ? nullptr : kActionLabels[kind];
}

const char *cPlayHud::MonitorLayoutLabel(int32_t kind) {
  return kind < 0 || kind >= kLayoutKinds ? nullptr : kLayoutLabels[kind];
}

// Backgrounds 75 and 76 keep their scale and others are enlarged by 1.5, so x = 0, y = 0 becomes
// 360, 440 for the first two and 540, 660 for the rest.
void cPlayHud::BackgroundPosition(int32_t kind, double x, double y, int32_t *outX, int32_t *outY) {
  double d = kind == 75 || kind == 76 ? 1.0 : 1.5;
  *outX = (int32_t)((x + kTransformOriginX) * d);
  *outY = (int32_t)((y + kTransformOriginY) * d);
}

// The cover starts hidden and is seen only after SetCoverVisible(true). ReleaseCover() deletes it.
void cPlayHud::CreateCover() {
  cover_ = new TL2D::CBoxFillPrim;
  cover_->Create(kCoverPriority, 1);
  cover_->AddBox(0, 0, kScreenWidth, kScreenHeight, TL2D::PrimitiveColor{0, 0, 0, 0.0625f});
  cover_->SetVisible(false);
  coverShown_ = false;
}

void cPlayHud::ReleaseCover() {
  delete cover_;
  cover_ = nullptr;
  coverShown_ = false;
}

void cPlayHud::SetBackgroundVisible(bool visible) { SetBackgroundShown(visible); }

// The wanted state is noted even while no cover exists.
void cPlayHud::SetCoverVisible(bool visible) {
  coverShown_ = visible;
  if (cover_) cover_->SetVisible(visible);
}

// An unknown action does nothing. Action 0 stops and hides the row, 1 rewinds it and 2 lets it run
// on; the labelled ones jump to their label, and the play argument decides whether they run from
// there.
void cPlayHud::PlayBackgroundAction(int32_t kind, bool play) {
  int32_t row = BackgroundActionRow(kind);
  TL2D::CLayer *layer = RowLayer(row);
  if (row < 0) return;
  // Colour cues are handled before the row's own layer is tested, because they reach two rows: the
  // clip inside part 0 and, if it has a layer, part 1. They play whatever the play argument says.
  if (kind >= kFirstColourCue) {
    GraphicUtility::SetMovieClipFrameLabel(RowLayer(kHudRowPart0), "chara_usr", kActionLabels[kind], true);
    if (TL2D::CLayer *part1 = RowLayer(kHudRowPart1)) part1->SetFrameLabel(kActionLabels[kind], true, true);
    return;
  }
  if (!layer) return;
  if (kind == 0) {
    layer->SetPlaySpeed(0.0f);
    layer->SetVisible(false);
    return;
  }
  if (kind == 1) layer->SetFrame(0, play, true);
  if (const char *label = kActionLabels[kind]) {
    layer->SetFrameLabel(label, play, true);
    return;
  }
  // Only actions 1 and 2 get here, as they have no label. The speed is set back to 1 because
  // action 0 may have left it at 0.
  layer->SetPlaySpeed(1.0f);
  layer->Play(true);
}

void cPlayHud::SetBackgroundTexture(int32_t n) {
  char name[16];
  // Number 7 becomes "tex07". Even the longest int32 needs just 15 bytes with its terminator, so
  // the name fits.
  std::snprintf(name, sizeof name, "tex%02d", n);
  GraphicUtility::SetMovieClipTexture(RowLayer(kHudRowPart0), "text_usr", name);
}

void cPlayHud::SetBackgroundFrame(int32_t frame) {
  if (TL2D::CLayer *layer = RowLayer(kHudRowPart0)) layer->SetFrame(frame, true, true);
}

void cPlayHud::SetBackgroundSpeed(float rate) {
  // The speed is kept even when part 0 has no layer. SetBackgroundRate() differs: it acts on the
  // background row and keeps nothing.
  partSpeed_ = rate;
  if (TL2D::CLayer *layer = RowLayer(kHudRowPart0)) layer->SetPlaySpeed(rate);
}

void cPlayHud::SetLaneFrameVisible(bool visible) {
  laneFrameShown_ = visible;
  // The lane frame is spread over four layers that must change together; those that do not exist
  // are skipped.
  for (TL2D::CLayer *layer : {hud_, bar_, position_, RowLayer(kHudRowSideMonitor)})
    if (layer) layer->SetVisible(visible);
}

// The label is checked before the part, so an unknown layout is traced whatever the part. True
// means both numbers were valid, even if the row has no layer to show the label.
bool cPlayHud::SetMonitorLabel(int32_t part, int32_t kind) {
  const char *label = MonitorLayoutLabel(kind);
  if (!label) {
    DebugTrace("HudMonitorLayout%d", kind);
    return false;
  }
  if (part < 0 || part >= kHudMaxPartRows) return false;
  if (TL2D::CLayer *layer = RowLayer(kHudFixedRows + part)) layer->SetFrameLabel(label, true, true);
  return true;
}

void cPlayHud::SetBackgroundRate(float rate) {
  if (TL2D::CLayer *layer = RowLayer(kHudRowBackground)) layer->SetPlaySpeed(rate);
}

float cPlayHud::GetBackgroundRate() const {
  TL2D::CLayer *layer = RowLayer(kHudRowBackground);
  // A missing layer reads as speed 0, the same as a stopped one.
  return layer ? layer->GetPlaySpeed() : 0.0f;
}

void cPlayHud::SetBackgroundTransform(double x, double y, double angle, double scale) {
  int32_t px = 0, py = 0;
  BackgroundPosition(background_, x, y, &px, &py);
  if (TL2D::CLayer *back = RowLayer(kHudRowBackground)) {
    back->SetRotation((float)angle);
    // The pivot is the same point that BackgroundPosition() adds to x and y, so rotation and scale
    // turn around it. Changing one without the other would shift the picture.
    back->SetOrigin(kTransformOriginX, kTransformOriginY);
    back->SetScale((float)scale);
    back->SetPosition(px, py);
  }
  // The part follows the background only in layout 0 and while the chart has the flag on. It
  // receives the position already converted, so it must not be scaled again.
  if (layout == 0 && flag) SetBackgroundPartTransform(px, py, angle, scale);
}

void cPlayHud::SetBackgroundPartTransform(double x, double y, double angle, double scale) {
  TL2D::CLayer *part = RowLayer(kHudRowPart0);
  if (!part) return;
  part->SetRotation((float)angle);
  part->SetScale((float)scale);
  part->SetPosition((float)x, (float)y);
}
