// The bonus point panel: filling it from the player profile and its steps.
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "kzm-std-number.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "ui-bonus-panel.h"
#include "ui-window-sound.h"

// Sums the player's bonus entries by kind, writes them into the texts of a movie layer and plays
// that layer through opening, holding and closing. Create comes first, since it makes the layer
// the texts are bound to and sets the variant that Fill reads. Start then queues the opening, and
// Update steps the states once per call until the panel is idle again. Apart from the variant,
// Fill and the states share only the layer, so the panel can be filled again and restarted.
static const char16_t *const kBonusKindNames[kBonusKindCount] = {
    u"デイリーボーナス",        u"MIXがプレーされた",       u"MIXにGOODがつけられた",
    u"LIGHT START ボーナス",    u"STANDARD START ボーナス", u"BLASTER START ボーナス",
    u"PARADISE START ボーナス", u"TRACK プレー ボーナス",   u"MIX TRACK プレー ボーナス"};
// Indexed by the number of cards less one: two cards use "bd_fuda2".
static const char *const kBonusCardMovies[kBonusCardCount] = {"bd_fuda1", "bd_fuda2", "bd_fuda3"};
static const int32_t kBonusPriorityOffset = 31;
// Taken off the festival's end to get its last day: an end at midnight on 11 May is shown as
// 05.10.
static const int32_t kBonusDaySeconds = 86400;

const char *BonusKindName(int32_t kind) {
  return kind >= 0 && kind < kBonusKindCount ? GraphicUtility::JapaneseText(kBonusKindNames[kind]) : nullptr;
}

bool CBonusPointPanel::Create(int32_t variant) {
  const char *movie = variant == kBonusPanelFestival ? "sp_bonus_2" : "sp_bonus";
  const GraphicUtility::LayerDefinition layer = {kBonusPackage, movie, kBonusPriorityOffset, 0, false};
  layers_.Create(&layer, 1, 0);
  variant_ = variant;
  runner_.Init(this, &CBonusPointPanel::StateIdle);
  return true;
}

// After Start the runner is still in the idle state until its next step. Without the test for a
// pending state, a panel just started would count as finished.
bool CBonusPointPanel::IsFinished() const {
  const Runner::State idle = &CBonusPointPanel::StateIdle;
  return runner_.IsStatePending() ? false : runner_.IsState(idle);
}

// A request made outside the holding state is dropped, so an owner that asks during the opening
// has to ask again.
void CBonusPointPanel::RequestClose() {
  if (runner_.IsState(&CBonusPointPanel::StateHolding)) closeRequest_ = true;
}

static void BindBonusText(CULKazariFontMcOff *font, TL2D::CLayerBase *layer, const char *path, int32_t alignment,
                          float offsetY, bool fit) {
  SetupPlainKazariFont(font, 0);
  font->SetLayer(layer);
  font->SetPlaceholderPath(path);
  font->SetAlignment(alignment);
  font->offsetX = 0;
  font->offsetY = offsetY;
  font->SetFitToWidth(fit);
}

// Entries of one kind are added up into one card. Entries {1,100}, {1,50}, {4,20} and {9,5} give
// the total 175 and two cards, kind 1 with 150 and kind 4 with 20. Without a profile the total is
// 0 and there are no cards.
void CBonusPointPanel::Fill() {
  TL2D::CLayer *layer = GetLayer();
  if (variant_ == kBonusPanelPlayer) {
    GraphicUtility::SetMovieClipTexture(layer, "bonus01_usr", "le_bonus_sp_10");
    GraphicUtility::SetMovieClipTexture(layer, "bonus02_usr", "le_bonus_sp_09");
  }
  PlayerInfoData *profile = GetPlayerInfoRecord();
  source_.clear();
  if (profile != nullptr) {
    const std::vector<LiveEnergyEntry> &list =
        variant_ == kBonusPanelFestival ? profile->live_energy_history : profile->live_energy_bonus;
    for (const LiveEnergyEntry &entry : list) source_.push_back({entry.energy_type, entry.live_energy});
  }
  int32_t total = 0;
  for (int32_t &points : pointsPerKind_) points = 0;
  for (const BonusPointEntry &entry : source_) {
    // Keeps an unknown kind from writing outside the array; its points still count in the total.
    if (entry.kind >= 0 && entry.kind < kBonusKindCount) pointsPerKind_[entry.kind] += entry.points;
    total += entry.points;
  }
  FillTotal(total);
  if (variant_ == kBonusPanelFestival) FillFestival();
  shown_.clear();
  for (int32_t kind = 0; kind < kBonusKindCount; kind++)
    if (pointsPerKind_[kind] > 0) shown_.push_back({kind, pointsPerKind_[kind]});
  FillCards();
}

void CBonusPointPanel::FillTotal(int32_t total) {
  BindBonusText(&total_, GetLayer(), "bonus_bar_usr/bonus_le_usr", kKazariAlignCentre, -8.0f, true);
  total_.SetText("[f:9][c:000000][sz:60][p:5]+ %d", total);
}

void CBonusPointPanel::FillFestival() {
  BindBonusText(&festival_, GetLayer(), "fes_season_usr", 0, 0, true);
  CQrnFesInfoGameData *fes = GetQrnFesInfoGameData();
  if (fes == nullptr || fes->fes_id == 0) {
    festival_.SetVisible(false);
    return;
  }
  std_tm start = {}, last = {};
  std_localtime(&start, fes->time_start);
  std_localtime(&last, fes->time_end - kBonusDaySeconds);
  // Undoes the hiding that an earlier Fill without a festival left behind.
  festival_.SetVisible(true);
  festival_.SetText("[f:8][sz:65][c:004392:16a5ff][ol:5][olc:ffffff]%s  %02d.%02d - %02d.%02d", fes->fes_name.c_str(),
                    start.mon + 1, start.mday, last.mon + 1, last.mday);
}

void CBonusPointPanel::FillCards() {
  int32_t count = static_cast<int32_t>(shown_.size());
  cardMovie_ = count >= 1 && count <= kBonusCardCount ? kBonusCardMovies[count - 1] : nullptr;
  // Attached before the texts are bound, because their paths lead through "fes_bd_usr" into this
  // movie.
  if (cardMovie_ != nullptr)
    GraphicUtility::AttachPackageMovieToClip(GetLayer(), "fes_bd_usr", kBonusPackage, cardMovie_);
  for (int32_t n = 0; n < kBonusCardCount && n < count; n++) {
    char path[64];
    snprintf(path, sizeof path, "fes_bd_usr/fes_fuda%d_usr/bd_text1_usr", n + 1);
    BindBonusText(&titles_[n], GetLayer(), path, 4, 0, false);
    // The name is not null here: shown_ is built from kinds 0 to 8 only.
    titles_[n].SetText("[f:0][c:000000][sz:25]%s", BonusKindName(shown_[n].kind));
    snprintf(path, sizeof path, "fes_bd_usr/fes_fuda%d_usr/bd_text2_usr", n + 1);
    BindBonusText(&points_[n], GetLayer(), path, kKazariAlignCentre, -3.0f, true);
    points_[n].SetText("[f:0][c:000000][sz:25]%d", shown_[n].points);
  }
}

// Also reaches texts that Fill has not bound, such as the festival line of the player variant, so
// fn has to cope with those.
template <class Fn>
void CBonusPointPanel::ForEachText(Fn fn) {
  for (CULKazariFontMcOff &font : titles_) fn(font);
  for (CULKazariFontMcOff &font : points_) fn(font);
  fn(total_);
  fn(festival_);
}

void CBonusPointPanel::Update() {
  ForEachText([](CULKazariFontMcOff &font) { font.Refresh(); });
  runner_.Step();
}

void CBonusPointPanel::Draw() {
  ForEachText([](CULKazariFontMcOff &font) { font.Draw(); });
}

// The layer from a label at normal speed, shown.
static void PlayBonusLabel(TL2D::CLayer *layer, const char *label) {
  if (layer == nullptr) return;
  // StateClosing leaves the speed at 0; without this a reopened panel would stand still on its
  // first frame.
  layer->SetPlaySpeed(1.0f);
  layer->SetVisible(true);
  layer->SetFrameLabel(label, false, true);
}

// A panel whose layer could not be made goes on rather than waiting for
// ever.
static bool IsBonusLayerPast(const TL2D::CLayer *layer, const char *label) {
  return layer == nullptr || GraphicUtility::IsLayerPastLabel(layer, label, 0);
}

void CBonusPointPanel::StateOpening() {
  if (runner_.IsFirstFrame()) {
    PlayBonusLabel(GetLayer(), "in");
    PlayWindowVoice(kWindowVoiceOpen, false);
  }
  if (IsBonusLayerPast(GetLayer(), "loop")) {
    // Drops a request left from an earlier showing, which would otherwise end the holding at once.
    closeRequest_ = false;
    runner_.SetNextState(&CBonusPointPanel::StateHolding);
  }
}

void CBonusPointPanel::StateHolding() {
  // The comparison is strict: a count of 300 still holds, 301 closes.
  if (closeRequest_ || runner_.GetFramesInState() > kBonusHoldFrames)
    runner_.SetNextState(&CBonusPointPanel::StateClosing);
}

void CBonusPointPanel::StateClosing() {
  if (runner_.IsFirstFrame()) {
    PlayBonusLabel(GetLayer(), "out");
    PlayWindowVoice(kWindowVoiceClose, false);
  }
  if (IsBonusLayerPast(GetLayer(), "out_end")) {
    // Stops the movie at the end of its closing, so that it does not play on while the panel is
    // idle.
    if (GetLayer() != nullptr) GetLayer()->SetPlaySpeed(0);
    runner_.SetNextState(&CBonusPointPanel::StateIdle);
  }
}
