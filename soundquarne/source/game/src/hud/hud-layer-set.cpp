// The HUD's layer set: the lane frame's anchor row, the hi-speed pop-up,
// the background's movies with their priorities read from the background's
// text, the matching parts and the monitors of a generated music's parts.
// A row whose package is not loaded stays empty, as any missing layer.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hud/hud-layout.h"
#include "kzm-log.h"
#include "play-hud.h"
#include "tl2d-layer-set.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

// Turns the background's text and the play's settings into a table of layer rows, then into
// layers. BuildHudLayerRows only fills the table; CreateLayerSet creates each layer at its row's
// index and sets scales, effects and origins. Later code finds a layer by that index alone, so
// these values, the table and the shared row constants must agree. The anchor can be read, the
// background shown or hidden and the gauge label stepped only once the set exists; before that
// RowLayer gives null and RowCount gives 0.
enum {
  kRowAnchors = 0,
  kRowTopFrame = 1,
  kRowHiSpeed = kHudRowHiSpeed,
  kRowBackground = kHudRowBackground,
  kRowMatchingMessage = 4,
  kRowSideMonitor = kHudRowSideMonitor,
  kRowPart0 = kHudRowPart0,
  kRowMatchingTop = 7,
  kRowCrew = 8,
  kRowPart1 = kHudRowPart1,
  kRowPart2 = kHudRowPart2
};
// Without offsets the background rows stand next to each other: part 1 at 43, part 0 at 44, the
// background at 45 and part 2 at 46.
enum { kBackgroundSpan = 43, kPartLayoutPackage = 224, kPartLayoutPackageB = 225 };
enum { kAltBackgroundKind = 76, kPictureFlag = 1 };
constexpr float kBackgroundScale = 1.5f;

void SetRow(HudLayerRow *row, int32_t package, const char *movie, int32_t priority, uint32_t flags,
            bool visible) {
  // An empty name marks the row with package -1, and CreateLayerSet then creates nothing for it,
  // while its index stays taken.
  row->package = movie && movie[0] ? package : -1;
  std::snprintf(row->movie, sizeof row->movie, "%s", movie ? movie : "");
  row->priority = priority;
  row->flags = flags;
  row->visible = visible;
}

// The priority offset after ':' (digits with an optional sign; anything
// else reads as 0), clamped so that it cannot push a row off the engine's
// priorities.
int32_t ReadOffset(const char *text) {
  char *end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text) return 0;
  // strtol saturates on overflow, so a huge number ends at 1000 too. Text after the digits is
  // ignored: "12abc" reads as 12.
  return (int32_t)(value < -1000 ? -1000 : value > 1000 ? 1000 : value);
}

bool UsesHalfEffect(int32_t package) { return package == 23 || package == 24 || package == 84; }

}  // namespace

// Takes one comma-separated field of the text's first line, dropping quotes. From "a,b",sky:-3
// with the first field quoted, part 0 is a,b with offset 0 and part 1 is sky with offset -3. A
// null text, a negative part or a missing field gives an empty name and 0.
void ReadBackgroundPart(char name[kHudBackgroundNameBytes], const char *text, int32_t part,
                        int32_t *offset) {
  name[0] = '\0';
  *offset = 0;
  if (!text || part < 0) return;
  int32_t at = 0, length = 0;
  bool quoted = false;
  for (const char *c = text; *c && *c != '\r' && *c != '\n'; ++c) {
    if (*c == '"') {
      quoted = !quoted;
    } else if (*c == ',' && !quoted) {
      // The comma that closes the wanted field ends the scan; any other moves on to the next
      // field.
      if (at++ == part) break;
    } else if (at == part && length < kHudBackgroundNameBytes - 1) {
      // Stops one byte short of the array to leave room for the terminator; further characters are
      // dropped.
      name[length++] = *c;
    }
  }
  name[length] = '\0';
  if (char *colon = std::strchr(name, ':')) {
    *offset = ReadOffset(colon + 1);
    *colon = '\0';
  }
}

int32_t BuildHudLayerRows(int32_t kind, int32_t package, const char *text, bool matchingPicture,
                          int32_t partRows, HudLayerRow rows[kHudMaxRows]) {
  char parts[3][kHudBackgroundNameBytes];
  int32_t offsets[3];
  for (int32_t i = 0; i < 3; ++i) ReadBackgroundPart(parts[i], text, i, &offsets[i]);
  // A '#' in part 0 cuts its name and puts its movie under the lanes.
  char *hash = std::strchr(parts[0], '#');
  // The offset was already split off, so "sky#:5" arrives as "sky#" with 5 and becomes "sky". A
  // lone "#" leaves an empty name and so no layer.
  if (hash) *hash = '\0';
  SetRow(&rows[kRowAnchors], kHudFramePackage, "tarsyl_posi_game", 25, 1, false);
  SetRow(&rows[kRowTopFrame], kHudMonitorPackage, "", 16, 1, false);
  SetRow(&rows[kRowHiSpeed], kHudPackage, "hispeed", 14, 1, false);
  // Part 0's offset moves this row, not part 0's own: with ":4" the background goes to 43 + 4 + 2
  // = 49 while part 0 stays at 44.
  SetRow(&rows[kRowBackground], package, kind == kAltBackgroundKind ? "ap_bg_all" : "bg_all",
         kBackgroundSpan + offsets[0] + 2, 0, false);
  SetRow(&rows[kRowMatchingMessage], kHudCommonPackage, "_maching_mes", -11, 1, false);
  SetRow(&rows[kRowSideMonitor], kHudMonitorPackage, "monitor_side", 16, 1, false);
  SetRow(&rows[kRowPart0], package, parts[0], hash ? 2 : kBackgroundSpan + 1, hash ? 1 : 0, false);
  SetRow(&rows[kRowMatchingTop], kHudIntroPackage, "maching_ue", 10, 1, false);
  SetRow(&rows[kRowCrew], kHudIntroPackage, matchingPicture ? "chara_usr" : "", 12, 1, false);
  SetRow(&rows[kRowPart1], package, parts[1], kBackgroundSpan + offsets[1], 0, true);
  SetRow(&rows[kRowPart2], package, parts[2], kBackgroundSpan + offsets[2] + 3, 0, true);
  // The clamp keeps the extra rows inside the caller's array; a negative count adds none.
  int32_t extra = partRows < 0 ? 0 : partRows > kHudMaxPartRows ? kHudMaxPartRows : partRows;
  for (int32_t i = 0; i < extra; ++i)
    SetRow(&rows[kHudFixedRows + i], kPartLayoutPackage, "ap_monitor", 42, 1, false);
  return kHudFixedRows + extra;
}

void cPlayHud::CreateLayerSet(int32_t package, int32_t style) {
  HudLayerRow rows[kHudMaxRows];
  int32_t count = BuildHudLayerRows(background_, package, layerText.c_str(), UsesCrewPicture(), partRows_, rows);
  rows_ = new GraphicUtility::CLayerSet;
  if (!rows_->Allocate(count)) return;
  for (int32_t i = 0; i < count; ++i) {
    const HudLayerRow &row = rows[i];
    // Skipping leaves the slot empty instead of closing the gap, so later rows keep their indices.
    if (row.package >= 0)
      rows_->CreateLayerAt(i, row.package, row.movie, kHudBasePriority + row.priority, row.flags,
                           row.visible);
  }
  // Which background rows stood up tells a missing frame package or movie
  // from a layout that names none.
  for (int32_t i : {kRowBackground, kRowPart0, kRowPart1, kRowPart2})
    if (rows_->GetLayer(i))
      log_info(kHudLogModule, "background row %d: %s of package %d", i, rows[i].movie, rows[i].package);
  for (int32_t i : {kRowBackground, kRowPart0, kRowPart1, kRowPart2}) {
    // For these two packages only the background row keeps its own scale; the parts are still
    // enlarged.
    bool keepScale = i == kRowBackground &&
                     (package == kPartLayoutPackage || package == kPartLayoutPackageB);
    if (TL2D::CLayer *layer = rows_->GetLayer(i); layer && !keepScale) layer->SetScale(kBackgroundScale);
  }
  if (TL2D::CLayer *back = rows_->GetLayer(kRowBackground)) {
    back->SetEffectKind(UsesHalfEffect(package) ? (int32_t)0x80000000 : (int32_t)0x80000001);
    // Starts on the label that StepGaugeLabel later exchanges for "clear".
    back->SetFrameLabel("normal", true, true);
    back->SetVisible(false);
  }
  GraphicUtility::SetMovieClipTexture(rows_->GetLayer(kRowMatchingTop), "moni00_usr", "mach_moni00");
  for (int32_t i : {kRowSideMonitor, kRowPart0})
    if (TL2D::CLayer *layer = rows_->GetLayer(i)) layer->SetEffectKind((int32_t)0x80000001);
  if (TL2D::CLayer *part0 = rows_->GetLayer(kRowPart0)) {
    if (style == 0)
      part0->SetOrigin(360, 440);
    else
      part0->SetAlign(1, 1);
  }
}

// Runs after CreateLayerSet and before the first SetLaneTransform, which adds the anchor. The clip
// only marks a place, so it is hidden once read; without it the anchor keeps its values.
void cPlayHud::ReadFrameAnchor() {
  TL2D::CLayer *row = RowLayer(kRowAnchors);
  TL2D::CMovieClip clip;
  if (!row || !clip.Init(row->GetLayerId(), "io_usr")) return;
  clip.GetPosition(&anchorX_, &anchorY_);
  clip.SetVisible(false);
}

TL2D::CLayer *cPlayHud::RowLayer(int32_t row) const { return rows_ ? rows_->GetLayer(row) : nullptr; }

int32_t cPlayHud::RowCount() const { return rows_ ? rows_->GetCount() : 0; }

void cPlayHud::SetBackgroundShown(bool shown) {
  for (int32_t i = 0; i < RowCount(); ++i) {
    TL2D::CLayer *layer = RowLayer(i);
    bool background = i == kRowBackground || i == kRowPart0 || i == kRowPart1 || i == kRowPart2 ||
                      i >= kHudFixedRows;
    if (!layer || !background) continue;
    // The speed follows the visibility, so a hidden movie does not run on.
    layer->SetPlaySpeed(shown ? 1.0f : 0.0f);
    layer->SetVisible(shown);
  }
}

void cPlayHud::StepGaugeLabel() {
  bool clear = shownGauge_ >= clearLine_;
  // Acts only when the side of the line changes, since setting the label every time would restart
  // the movie. A gauge exactly on the line counts as clear.
  if (clear == gaugeLabelClear_) return;
  gaugeLabelClear_ = clear;
  if (TL2D::CLayer *back = RowLayer(kRowBackground)) back->SetFrameLabel(clear ? "clear" : "normal", true, true);
}
