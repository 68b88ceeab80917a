// The information panel's smaller texts on the scene layer: the chart's
// purchase condition, running as a ticker on one line; the blaster energy
// beside the gauge bar, not while an event folder is open; the effector,
// the illustrator and the best scores' rate; the limit's guide text in the
// default font; and the data block's three composition gauges, rolling to
// the chart's counters.
#include "gamehelper-music-font.h"
#include "musicselect-music-info.h"
#include "ui-default-font-set.h"

namespace MusicSelectComponent {
namespace {

struct InfoTextRow {
  const char *path;
  int32_t priority;
  bool white, fit;
};

const InfoTextRow kTextRows[CMusicInfo::kInfoTexts] = {
    {"ms_sel_usr/data_usr/tx_usr", 59, false, false},
    {"ms_sel_usr/ib_gauge_usr/per_usr", 58, false, false},
    {"ms_sel_usr/effect_usr", 60, true, true},
    {"ms_sel_usr/illust_usr", 60, true, true},
    {"ms_sel_usr/rate_usr", 60, false, false},
    {"ms_sel_usr/shop_usr/limit_tx", 59, true, false},
};
const float kWhite[4] = {1, 1, 1, 1};
const float kGrey[4] = {84.0f / 255, 87.0f / 255, 84.0f / 255, 1};
// The condition waits 60 frames, then runs 2.5 pixels a frame with a gap
// of 50 between its turns.
constexpr float kTickerSpeed = 2.5f;
constexpr int32_t kTickerPause = 60, kTickerGap = 50;

const char *const kGaugePaths[kMusicInfoCounters] = {"ms_sel_usr/data_usr/sel_vol_usr", "ms_sel_usr/data_usr/sel_long_usr",
                                                     "ms_sel_usr/data_usr/sel_btn_usr"};
constexpr int32_t kGaugeFrames = 100, kGaugeStep = 6;

}  // namespace

void CMusicInfo::CreateTexts() {
  for (int32_t t = 0; t < kInfoTexts; ++t) {
    const InfoTextRow &row = kTextRows[t];
    FontSetHandle *font = !sceneLayer_ ? nullptr : t == kLimitText ? GetDefaultFontSet() : GetMusicFontSet();
    bool ticker = t == kConditionText;
    texts_[t].SetupWithFontSet(font, row.priority, "", 0, 0, row.white ? kWhite : kGrey, ticker,
                               ticker ? kTickerSpeed : 0, ticker ? kTickerPause : 0, ticker ? kTickerGap : 0, 0);
    texts_[t].SetFitToWidth(row.fit);
    texts_[t].SetLayer(sceneLayer_);
    texts_[t].SetPlaceholderPath(row.path);
  }
  texts_[kConditionText].SetAlignment(kKazariAlignCentre);
  for (int32_t k = 0; sceneLayer_ && k < kMusicInfoCounters; ++k)
    counters_[k].SetupGauge(sceneLayer_, kGaugePaths[k], kGaugeFrames, kMusicInfoCounterMax, 0, 0, kGaugeStep, 0, true,
                            false);
}

void CMusicInfo::ReleaseTexts() {
  for (CULKazariFont &text : texts_) text.SetLayer(nullptr);
  for (CULGaugeControl &gauge : counters_) gauge.Release();
}

// Texts from outside come through "%s" only.
void CMusicInfo::ApplyTexts() {
  const MusicInfoContent &c = content_;
  texts_[kConditionText].SetText("%s", c.condition.c_str());
  texts_[kEnergyText].SetText("%s", c.energyShown ? c.energy.c_str() : "");
  texts_[kEffectorText].SetText("%s", c.effector.c_str());
  texts_[kIllustratorText].SetText("%s", c.illustrator.c_str());
  texts_[kRateText].SetText("%s", c.rate.c_str());
  texts_[kLimitText].SetText("%s", c.limitText.c_str());
  for (int32_t k = 0; k < kMusicInfoCounters; ++k) counters_[k].SetTarget(c.counters[k]);
}

void CMusicInfo::UpdateTexts() {
  for (CULKazariFont &text : texts_) text.Refresh();
  for (CULGaugeControl &gauge : counters_) gauge.Apply();
}

void CMusicInfo::DrawTexts() {
  for (CULKazariFont &text : texts_) text.Draw();
}

}  // namespace MusicSelectComponent
