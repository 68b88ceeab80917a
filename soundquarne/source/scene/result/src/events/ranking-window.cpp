// The ranking window: its texts from the answer's entries and the common
// data's ranking definitions, and its show sequence.
#include <cinttypes>
#include <cstdio>

#include "device-buttons.h"
#include "device-input.h"
#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "events/event-dates.h"
#include "result-answers.h"
#include "result-ranking-window.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-loader.h"
#include "ui-image-tags.h"

namespace {

// Turns the stored ranking entries into three marked-up texts and shows the entries one after
// another on a single layer. Create builds the layer and texts; StateFuncShow prepares the show in
// step 0, StepShowEntry repeats steps 1 to 3 for each entry, and step 4 ends it. The entries are
// not copied: the list is fetched again at each use and entryIndex_ points into it, so it must not
// change during a show. Titles, units, dates and the rank border come from the common data, looked
// up by ranking id.
constexpr int32_t kRankingPartBytes = 256;
const char kRankingClip[] = "text_usr";
// The navigator character's event-code picture beside the texts.
const char kRankingImages[] = "[img:ver05/event_code.ifs:event_code_navi 600,20 0.65x0.65 f:on]";
const char kRankingOutside[] = "[ds:0][ol:0][olc:FFF][c:303030]\x83\x89\x83\x93\x83L\x83\x93\x83O\x8C\x97\x8AO";
// Indexed by rank - 1, so the order is first, second, third.
const char *const kRankingColours[] = {"[c:FFFFFF:FFFFFF:FFEEAA:E6B422]", "[c:FFFFFF:FFFFFF:CCCCCC:AAAAAA]",
                                       "[c:F5B1AA:F5B1AA:C0A080:8C4841]"};
const char kRankingPlainColour[] = "[ds:0][ol:0][olc:FFF][c:303030]";

void LoadRankingPackage(int32_t id) {
  if (!GraphicUtility::IsPackageLoaded(id))
    GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey);
}

// The caller owns the returned text; the window keeps it in a member and deletes it in Release.
CULKazariFont *MakeRankingText(int32_t priority, TL2D::CLayerBase *layer) {
  CULKazariFont *text = new CULKazariFont();
  SetupPlainKazariFont(text, priority);
  text->SetAlignment(1);
  text->SetLayer(layer);
  // All three texts get the same clip, alignment and priority, so what sets them apart on screen
  // is the markup in their strings.
  text->SetPlaceholderPath(kRankingClip);
  return text;
}

// Returns false for a ranking type it doesn't know and leaves out unwritten, so the caller must
// not use it then. Passing the array by reference keeps sizeof out at the full buffer size.
bool FormatScore(const RankingInfo &info, int64_t value, char (&out)[kRankingPartBytes]) {
  switch (info.ranking_type) {
    case 1: case 2: case 4: case 5: case 6:
      std::snprintf(out, sizeof out, "[ds:0][ol:0][olc:FFF][c:303030]%" PRId64 " [sz:22]%s[/sz]", value,
                    info.unit_str.c_str());
      return true;
    case 3:
      // The value is divided by 100 and then by 360 and shown with two decimals: 90000 gives 900,
      // then 2.50.
      std::snprintf(out, sizeof out, "[ds:0][ol:0][olc:FFF][c:303030]%.2f [sz:22]%s[/sz]",
                    (double)((float)value / 100.0f / 360.0f), info.unit_str.c_str());
      return true;
    default:
      return false;
  }
}

void FormatRank(const RankingInfo &info, int32_t rank, char (&out)[kRankingPartBytes]) {
  // With a border of 100, rank 101 gets the outside text while rank 100 still shows its number.
  if (rank > info.border_rank) {
    std::snprintf(out, sizeof out, "%s", kRankingOutside);
    return;
  }
  // The range check protects the table index: rank 2 takes entry 1, while rank 4, or the 0 of an
  // absent field, takes the plain colour.
  const char *colour = rank >= 1 && rank <= 3 ? kRankingColours[rank - 1] : kRankingPlainColour;
  std::snprintf(out, sizeof out, "%s%d \x88\xCA", colour, rank);
}

}  // namespace

bool CTotalResultSomethingRanking::Create(int32_t priority) {
  Release();
  CMenuComponentBase::Create(priority);
  LoadRankingPackage(kRankingPackage);
  LoadRankingPackage(kRankingImagePackage);
  const GraphicUtility::LayerDefinition layer = {kRankingPackage, "connect", priority + 1, 1, false};
  layers_.Create(&layer, 1, 0);
  layers_.StopAll();
  // The layer has to exist by now, since each text is handed its pointer.
  heading_ = MakeRankingText(priority, GetLayer());
  period_ = MakeRankingText(priority, GetLayer());
  score_ = MakeRankingText(priority, GetLayer());
  runner_.Init(this, &CTotalResultSomethingRanking::StateFuncIdle);
  return true;
}

void CTotalResultSomethingRanking::Release() {
  // Goes through the members' addresses so that each one is nulled after its delete; Update, Draw
  // and BuildRankingText all test for null.
  for (CULKazariFont **text : {&heading_, &period_, &score_}) {
    delete *text;
    *text = nullptr;
  }
  imageText_.clear();
  layers_.Release();
}

bool FormatRankingTexts(const RankingEntry &entry, const RankingInfo &info, RankingTexts *texts) {
  char score[kRankingPartBytes], rank[kRankingPartBytes];
  // An unknown ranking type fails here, before anything is written to texts.
  if (!FormatScore(info, entry.value, score)) return false;
  FormatRank(info, entry.rank, rank);
  // The literal is split after some hex escapes because a following letter such as f or A would
  // otherwise be read as another hex digit. Keep those breaks when editing. An overlong title is
  // cut at the size of the field.
  std::snprintf(texts->heading, sizeof texts->heading, "[ds:2][dsc:44333333][sz:32][ol:3][olc:000][c:F0F0F0][sz:36][ol:5][olc:FF1493][c:FFFFFF]%s \x8AJ\x8D\xC3\x92\x86\x83" "f\x83X\x81\xF4[/c][/olc][/ol][/sz][br:120]\x81@", info.ranking_title.c_str());
  EventLocalDate s = ToEventLocalDate(info.time_start), e = ToEventLocalDate(info.time_end);
  std::snprintf(texts->period, sizeof texts->period, "[sz:22][ol:0][olc:FFF][c:FF1493]%04d/%02d/%02d %2d:%02d \x81` %04d/%02d/%02d %2d:%02d[br:50]\x81@", s.year, s.month, s.day, s.hour, s.minute, e.year,
                e.month, e.day, e.hour, e.minute);
  // The score and rank strings carry their own colour tags, which take over from the colour set
  // before each label.
  std::snprintf(texts->scoreAndRank, sizeof texts->scoreAndRank, "[ds:2][dsc:44333333][sz:32][ol:3][olc:000][c:F0F0F0]\x81@[br:100]\x8C\xBB\x8D\xDD\x82\xCC\x83X\x83R\x83" "A\x81" "F%s[br:16][ds:2][dsc:44333333][sz:32][ol:3][olc:000][c:F0F0F0]\x8C\xBB\x8D\xDD\x82\xCC\x8F\x87\x88\xCA\x81@\x81@\x81" "F%s[br:16][posx:600]\x81@", score, rank);
  return true;
}

bool CTotalResultSomethingRanking::BuildRankingText(int32_t index) {
  const std::vector<RankingEntry> &entries = GetRankingEntryList();
  // Testing heading_ alone is enough, because Create makes the three texts together and Release
  // clears them together.
  if (index < 0 || index >= (int32_t)entries.size() || !heading_) return false;
  const CCommonGameData *common = GetCommonGameData();
  const RankingInfo *info = common ? common->FindRanking(entries[index].rankingId) : nullptr;
  RankingTexts texts;
  // The texts start uninitialised and are used only after FormatRankingTexts has succeeded.
  if (!info || !FormatRankingTexts(entries[index], *info, &texts)) return false;
  // Passed through "%s" so that a percent sign in a title or unit isn't taken as a format.
  heading_->SetText("%s", texts.heading);
  period_->SetText("%s", texts.period);
  score_->SetText("%s", texts.scoreAndRank);
  return true;
}

bool CTotalResultSomethingRanking::Update() {
  // Refreshes before the state steps, so a text set in this step gets its first refresh on the
  // next Update.
  for (CULKazariFont *text : {heading_, period_, score_})
    if (text) text->Refresh();
  runner_.Step();
  return IsActive();
}

void CTotalResultSomethingRanking::Draw() {
  for (CULKazariFont *text : {heading_, period_, score_})
    if (text) text->Draw();
  // imageText_ is filled only between step 0 and EndShow, which ties the picture to a running
  // show.
  if (!imageText_.empty()) DrawImageTagsAtLayerClip(imageText_.c_str(), GetLayer(), kRankingClip, 0, 0);
}

void CTotalResultSomethingRanking::EndShow() {
  imageText_.clear();
  runner_.SetNextState(&CTotalResultSomethingRanking::StateFuncIdle);
}

// Step 1 to 3: one entry plays in, stands until START or its time, and
// plays out; the next entry follows.
void CTotalResultSomethingRanking::StepShowEntry(bool first) {
  TL2D::CLayer *layer = GetLayer();
  switch (runner_.GetStep()) {
    case 1:
      if (first) {
        // An empty list ends here too, since index 0 is already out of range. A failure ends the
        // whole show, including the entries still to come.
        if (!BuildRankingText(entryIndex_)) return runner_.SetStep(4);
        if (layer) {
          layer->SetFrame(0, false, true);
          layer->Play(true);
        }
      } else if (!layer || GraphicUtility::IsLayerPastLabel(layer, "loop", 0)) {
        runner_.SetStep(2);
      }
      return;
    case 2:
      if (runner_.GetFramesInStep() >= kRankingShowFrames || IsButtonPressed(kInputStart)) {
        // The jump to "out" is made on leaving this step, so step 3 only has to wait for the last
        // frame.
        if (layer) layer->GetRootClip()->SetFrameLabel("out", false, true);
        runner_.SetStep(3);
      }
      return;
    default:
      if (layer && !layer->IsAtLastFrame()) return;
      if (layer) layer->Stop(true);
      ++entryIndex_;
      // With two entries, index 0 becomes 1 and goes back to step 1; index 1 becomes 2 and goes to
      // step 4.
      runner_.SetStep(entryIndex_ < (int32_t)GetRankingEntryList().size() ? 1 : 4);
      return;
  }
}

void CTotalResultSomethingRanking::StateFuncShow() {
  bool first = runner_.GetFramesInStep() == 0;
  switch (runner_.GetStep()) {
    case 0:
      // Without an entered player the null answer empties the list, so step 1 finds no entry and
      // the show ends.
      if (!IsPlayerEntered()) ReadRankingAnswer(nullptr);
      entryIndex_ = 0;
      imageText_ = kRankingImages;
      runner_.SetStep(1);
      return;
    case 4:
      return EndShow();
    default:
      return StepShowEntry(first);
  }
}
