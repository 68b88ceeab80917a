// One panel of the policy break select: for an entry its logo, the jacket,
// title and artist of its current stage's music, its period, a gauge of
// its power now and a pulsing one of the power all held power reaches, and
// a mark when it is broken or no power is held; or the cancel panel.
#include <algorithm>
#include <ctime>

#include "gamehelper-charts.h"
#include "gamehelper-policy-break.h"
#include "play-hud.h"
#include "station/station-local.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"

namespace station {

namespace {

// A text of its layer's priority draws behind the layer: the texts stand
// one in front. They start at their box's top left corner.
constexpr int32_t kPolicyBreakPanelPriority = 49, kPolicyBreakMarkPriority = 46;
constexpr int32_t kPolicyBreakTextPriority = kPolicyBreakPanelPriority - 1;
constexpr int32_t kPolicyBreakTextFromCorner = 0;
constexpr int32_t kPolicyBreakGaugeNowPriority = 47, kPolicyBreakGaugeAddPriority = 48, kPolicyBreakGaugeFrames = 100;
// Used for both x and y: a panel that is set up waits here until Place gives it a position.
constexpr int32_t kPolicyBreakParkedAt = 2160;
constexpr float kPolicyBreakPeriodOffsetY = 2.0f;
// Takes ten integers: year, month, day, hour and minute of the start, then the same of the end.
// Hours are padded with a space and minutes with a zero, so five past nine reads " 9:05".
constexpr char16_t kPolicyBreakPeriodFormat[] =
    u"[c:1445db][p:-1]%04d/%02d/%02d %2d:%02d \u2192 %04d/%02d/%02d %2d:%02d";

// localtime_r fills a struct of its own for each call, so the start and end of a period can be
// held side by side.
std::tm PolicyBreakLocalTime(uint32_t seconds) {
  const std::time_t at = static_cast<std::time_t>(seconds);
  std::tm local = {};
  localtime_r(&at, &local);
  return local;
}

// The caller owns the text, but it hangs on the panel's layer and has to be reset before that
// layer is released.
std::unique_ptr<CULKazariFont> PolicyBreakPanelText(TL2D::CLayer *panel, const char *path) {
  auto text = std::make_unique<CULKazariFont>();
  SetupPlainKazariFont(text.get(), kPolicyBreakTextPriority);
  text->SetAlignment(kPolicyBreakTextFromCorner);
  text->SetLayer(panel);
  text->SetPlaceholderPath(path);
  return text;
}

}  // namespace

// Can be called again on a panel in use, since it first releases the old contents. On failure key_
// already holds the new key but there are no layers, and Draw then does nothing.
bool CStationPolicyBreakPanel::Setup(const StationPolicyBreakPanelKey &key) {
  Release();
  key_ = key;
  const bool cancel = key.kind == kPolicyBreakCancel;
  const char *mark = key.kind == kPolicyBreakBroken ? "pb_menu_break" : "pb_menu_nobreak";
  const GraphicUtility::LayerDefinition layers[2] = {
      {kShopPackage, cancel ? "pb_cancel" : "pb_menu_frame", kPolicyBreakPanelPriority, 1, false},
      {kShopPackage, mark, kPolicyBreakMarkPriority, 1, true},
  };
  // The mark is the second layer definition and is created only for these two kinds. An open entry
  // or the cancel panel passes a count of 1, so the name chosen above goes unused.
  const bool marked = key.kind == kPolicyBreakBroken || key.kind == kPolicyBreakNoPower;
  if (!layers_.Create(layers, marked ? 2 : 1, 0)) return false;
  layers_.SetScaleAll(kShopScale);
  for (int32_t i = 0; i < layers_.GetCount(); ++i) layers_.GetLayer(i)->SetEffectKind(0);
  Park();
  if (!cancel) SetupEntry(GetLayer());
  return true;
}

void CStationPolicyBreakPanel::SetupEntry(TL2D::CLayer *panel) {
  PolicyBreakEntry entry = {};
  int32_t current = 0, held = 0, music = -1;
  // An entry that cannot be read leaves the bare frame. The texts stay null after Release, which
  // Update and Draw test for.
  if (!GetPolicyBreakEntry(key_.entry, &entry, &current, &held, &music)) return;
  logo_.Setup(panel, "pb_logo_usr", GetCollaborationLogoSprite(entry.target_id), 0, 0, 0);
  jacket_.Setup(panel, "jacket_usr", nullptr, 0, 0, 0);
  // A panel's slot is 220 pixels: the small jacket fits it.
  if (music != -1) jacket_.SetSmallJacket(music, 0);
  title_ = PolicyBreakPanelText(panel, "title_usr");
  artist_ = PolicyBreakPanelText(panel, "artist_usr");
  // With no music, or none found, title and artist exist but get no words.
  if (const MusicInfoData *info = music != -1 ? FindMusicInfo(music) : nullptr) {
    // The names are escaped so that characters with a meaning in markup print as they are, and
    // passed through "%s" so that a percent sign is not taken as a format.
    title_->SetText("%s", EscapedMarkup(info->title_name, sizeof info->title_name).c_str());
    artist_->SetText("%s", EscapedMarkup(info->artist_name, sizeof info->artist_name).c_str());
  }
  period_ = PolicyBreakPanelText(panel, "date_usr");
  period_->SetAlignment(kKazariAlignCentre);
  period_->offsetY = kPolicyBreakPeriodOffsetY;
  const std::tm from = PolicyBreakLocalTime(entry.start_time), to = PolicyBreakLocalTime(entry.end_time);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024/01.
  period_->SetText(GraphicUtility::JapaneseText(kPolicyBreakPeriodFormat), from.tm_year + 1900, from.tm_mon + 1,
                   from.tm_mday, from.tm_hour, from.tm_min, to.tm_year + 1900, to.tm_mon + 1, to.tm_mday, to.tm_hour,
                   to.tm_min);
  const int32_t target = entry.max_point;
  // With current 300, target 1000 and 500 held, reach is 800: the first gauge stands at 300 and
  // the pulsing one at 800.
  const int32_t reach = StationPolicyBreakToReach({entry.id, current, target, held});
  const GraphicUtility::LayerDefinition now = {kShopPackage, "pb_gauge_now", kPolicyBreakGaugeNowPriority, 1, true};
  const GraphicUtility::LayerDefinition add = {kShopPackage, "pb_gauge_add", kPolicyBreakGaugeAddPriority, 1, true};
  now_.CreateGauge(panel, "gauge_now_usr", now, kPolicyBreakGaugeFrames, target, current, current, target / 100, 0, 0);
  add_.CreateGauge(panel, "gauge_add_usr", add, kPolicyBreakGaugeFrames, target, reach, reach, target / 100, 0, 0);
}

// The contents hang on the panel's layer, so they go first and the layers last.
void CStationPolicyBreakPanel::Release() {
  logo_.Release();
  jacket_.Release();
  title_.reset();
  artist_.reset();
  period_.reset();
  now_.Release();
  add_.Release();
  layers_.Release();
}

// Only the gauge of reachable power pulses. The cancel panel never gets gauges or texts, so it
// returns at once.
void CStationPolicyBreakPanel::Update(float pulse) {
  if (key_.kind == kPolicyBreakCancel) return;
  if (TL2D::CLayerBase *gauge = add_.GetLayer()) gauge->SetAddColor(0.0f, pulse, pulse, pulse);
  for (CULKazariFont *text : {title_.get(), artist_.get(), period_.get()})
    if (text) text->Refresh();
}

// The clip is handed on at each draw because the layers, the gauges' layers and the texts each
// keep a rectangle of their own.
void CStationPolicyBreakPanel::Draw(const TL2D::IntRect &clip) {
  if (layers_.GetCount() == 0) return;
  for (int32_t i = 0; i < layers_.GetCount(); ++i) layers_.GetLayer(i)->SetRect(&clip);
  for (CULGaugeComposition *gauge : {&now_, &add_})
    if (TL2D::CLayerBase *layer = gauge->GetLayer()) layer->SetRect(&clip);
  logo_.Draw();
  jacket_.Draw();
  for (CULKazariFont *text : {title_.get(), artist_.get(), period_.get()}) {
    if (!text) continue;
    text->clipOn = true;
    // The text's clip is an array in the order x, y, width, height, not two corners.
    const int32_t box[4] = {clip.x, clip.y, clip.width, clip.height};
    std::copy(box, box + 4, text->clip);
    text->Draw();
  }
  now_.Draw();
  add_.Draw();
}

void CStationPolicyBreakPanel::Restart() {
  for (int32_t i = 0; i < layers_.GetCount(); ++i) RestartStationLayer(layers_.GetLayer(i));
}

void CStationPolicyBreakPanel::StartOut() {
  for (int32_t i = 0; i < layers_.GetCount(); ++i) ShowLayerFrom(layers_.GetLayer(i), "out");
}

void CStationPolicyBreakPanel::Park() { Place(kPolicyBreakParkedAt, kPolicyBreakParkedAt); }

// Moves frame and mark together so that the mark stays on its panel. Texts and gauges are placed
// through the panel's placeholders and are not moved here.
void CStationPolicyBreakPanel::Place(int32_t x, int32_t y) {
  for (int32_t i = 0; i < layers_.GetCount(); ++i) layers_.GetLayer(i)->SetPosition(x, y);
}

}  // namespace station
