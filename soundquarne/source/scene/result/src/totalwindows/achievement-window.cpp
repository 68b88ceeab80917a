// The achievement window's steps: the pages of rows, each new page
// pushing the old rows out, then the summary window when there is one.
#include <cstdio>

#include "app-font-component.h"
#include "app-layer-component.h"
#include "device-input.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer.h"
#include "total-result-achievement.h"
#include "ui-window-sound.h"

namespace {

// Draw priorities, the lower on top: the texts and marks over the rows,
// the plates behind them. The layers play from their start and stand at
// the movie's corner.
constexpr int32_t kRowLayers = 10, kRowPriority = 31, kPlatePriority = 32, kTextPriority = 30;
constexpr uint32_t kAchievementLayerFlags = 0;
constexpr int32_t kPageVoice = 59, kRowWait = 3, kLastPageWait = 30;
constexpr int32_t kSummaryPitch = 42, kSummaryTop = 27, kSummaryLeft = 30, kSummaryRight = 480, kSummaryMore = 600;
constexpr int32_t kSummaryTitleWidth = 410, kMarkGap = 20;
const float kAchievementWhite[4] = {1, 1, 1, 1};
const char *const kTrophies[3] = {"trofi_3", "trofi_2", "trofi_1"};
const char kSummaryLayer[] = "bulkbase";

// The line over the summary: what else was won besides the rows.
std::string AchievementSummaryLine(bool titles, bool blocks) {
  if (titles && blocks) return GraphicUtility::JapaneseText(u"[c:000000][sz:20]その他下記アピール称号とPCBも獲得しました。");
  if (titles) return GraphicUtility::JapaneseText(u"[c:000000][sz:20]その他下記アピール称号も獲得しました。");
  if (blocks) return GraphicUtility::JapaneseText(u"[c:000000][sz:20]その他下記PCBも獲得しました。");
  return "";
}

}  // namespace

void CAchievementComponent::BuildList() { SetList(UnlockAchievements()); }

void CAchievementComponent::SetList(const std::vector<AchievementRecord> &reached) {
  lists_ = SplitNewAchievements(reached);
  current_ = summaryCount_ = 0;
  // At least one row even for an empty list, because the row arithmetic divides by this count.
  rows_ = std::min(kAchievementRowsAPage, std::max(1, (int32_t)lists_.shown.size()));
  // Centres the rows around 0: with three rows the offset is minus one pitch, so they stand at -1,
  // 0 and +1 pitch.
  topOffset_ = (kAchievementRowPitch - rows_ * kAchievementRowPitch) / 2;
}

// Reading empties the sums, so a reward is handed over once.
void CAchievementComponent::TakeRewards(int32_t *packets, int32_t *blocks) {
  *packets = earnedPackets_;
  *blocks = earnedBlocks_;
  earnedPackets_ = earnedBlocks_ = 0;
}

// The first layer's name is spelled differently from the rest. Update looks for that literal name,
// so both places must change together.
std::string CAchievementComponent::RowName(int32_t k) const {
  return k == 0 ? "funda0" : "fuda" + std::to_string(k);
}

// A skip counts only while the first row layer or the summary exists. The marks are placed after
// the base update, on each call.
void CAchievementComponent::Update() {
  bool shown = GetLayerComponent("funda0") || GetLayerComponent(kSummaryLayer);
  if (shown && (IsStartPressed() || IsBothFxHeld())) skipRequested_ = true;
  C2DComponent::Update();
  PlaceMarks();
}

// Steps 1 and 2 alternate, placing rows and holding a page, until the pages are out. Steps 3 and 4
// hold the summary and send it off, and step 5 resets. Without a summary, step 2 leads straight to
// 5.
void CAchievementComponent::Setup() {
  switch (GetStep()) {
    case 0:
      if (lists_.shown.empty()) {
        ResetState();
        return;
      }
      CreateRows();
      SetStep(1);
      StepRows();
      return;
    case 1:
      StepRows();
      return;
    case 2:
      EndPages();
      return;
    case 3:
      // The marks were added hidden; this step comes after the summary's trigger on its loop
      // label, so they do not appear during its opening.
      for (int32_t j = 0; j < summaryCount_; ++j)
        if (CLayerComponent *mark = GetLayerComponent(("mark" + std::to_string(j)).c_str())) mark->Show();
      StartWait(skipRequested_ ? 1 : kAchievementSummaryFrames, false);
      SetStep(4);
      return;
    case 4:
      if (CLayerComponent *summary = GetLayerComponent(kSummaryLayer)) summary->GotoRootLabel("out", false);
      SetEndTrigger(kSummaryLayer);
      SetStep(5);
      return;
    default:
      ResetState();
      return;
  }
}

void CAchievementComponent::CreateRows() {
  FindPackage(kAchievementPackage, 0);
  // Two pages of layers are in use at once, the arriving and the leaving one, so ten layers serve
  // up to five rows a page. The text names are unpadded and the prize names have two digits;
  // ShowRow builds them the same way.
  for (int32_t k = 0; k < kRowLayers; ++k) {
    std::string row = RowName(k);
    AddLayerComponent(row.c_str(), kAchievementPackage, "window", kRowPriority, kAchievementLayerFlags, "in");
    AddFontComponent(("tx" + std::to_string(k)).c_str(), kTextPriority, row.c_str(), "tx", kAchievementWhite, false,
                     5, "%s", "");
    char prize[32];
    std::snprintf(prize, sizeof prize, "prize%02d", k);
    AddFontComponent(prize, kTextPriority, row.c_str(), "prize_tx", kAchievementWhite, false, 4, "%s", "");
  }
  for (int32_t i = 0; i < rows_; ++i) {
    std::string plate = "back" + std::to_string(i);
    if (!AddLayerComponent(plate.c_str(), kAchievementPackage, "base1", kPlatePriority, kAchievementLayerFlags, "in")) continue;
    CLayerComponent *layer = GetLayerComponent(plate.c_str());
    // The same height formula as in ShowRow, which keeps a plate behind its row. Plates stay in
    // place while pages change.
    layer->GetLayer()->SetPosition(0.0f, (float)(i * kAchievementRowPitch + topOffset_));
    layer->Show();
  }
}

// Needs e below the number of shown entries. Layers are used in a ring of two pages: with three
// rows, entry 7 takes layer 1 and slot 1, while entry 4 before it used layer 4 in that same slot.
void CAchievementComponent::ShowRow(int32_t e) {
  const AchievementRecord &entry = lists_.shown[(size_t)e];
  int32_t k = e % (2 * rows_);
  char name[32];
  std::snprintf(name, sizeof name, "tx%d", k);
  if (CFontComponent *text = GetFontComponent(name)) text->SetText("[c:000000][sz:20]%s", entry.text ? entry.text : "");
  std::snprintf(name, sizeof name, "prize%02d", k);
  // Formatted before the layer is looked up, so the reward is granted even if the row cannot be
  // drawn.
  std::string reward = FormatAchievementReward(entry, &earnedBlocks_);
  if (CFontComponent *prize = GetFontComponent(name)) prize->SetText("[c:ffffff]%s", reward.c_str());
  CLayerComponent *row = GetLayerComponent(RowName(k).c_str());
  if (!row) return;
  row->GetLayer()->SetPosition(0.0f, (float)(e % rows_ * kAchievementRowPitch + topOffset_));
  row->GotoRootLabel("in", false);
  // Ranks 0 to 2 index the trophy names; any other rank hides the clip and must not reach the
  // table.
  bool ranked = entry.rank >= 0 && entry.rank < 3;
  if (ranked) row->SetClipTexture("trofi", kAchievementPackage, kTrophies[entry.rank]);
  row->SetClipVisible("trofi", ranked);
  row->Show();
  if (e % rows_ == 0) PlayWindowVoice(kPageVoice, false);
}

// Handles one entry per call and runs on for one page past the last entry, to push the remaining
// rows out. With 4 entries and 3 rows, calls 0 to 2 fill the first page, call 3 shows the fourth
// entry while row 0 leaves, calls 4 and 5 send rows 1 and 2 out, and call 6 sends the last one.
void CAchievementComponent::StepRows() {
  int32_t e = current_, size = (int32_t)lists_.shown.size();
  if (e < size) ShowRow(e);
  if (e >= rows_) {
    // Gives the layer filled one page earlier: with three rows, e = 5 yields 8 % 6 = 2.
    std::string leaving = RowName((e + rows_) % (2 * rows_));
    if (CLayerComponent *row = GetLayerComponent(leaving.c_str())) row->GotoRootLabel("out", false);
    if (e + 1 == size + rows_) {
      SetEndTrigger(leaving.c_str());
      for (int32_t i = 0; i < rows_; ++i)
        if (CLayerComponent *plate = GetLayerComponent(("back" + std::to_string(i)).c_str()))
          plate->GotoRootLabel("out", false);
      skipRequested_ = false;
      SetStep(2);
      ++current_;
      return;
    }
  }
  if (e % rows_ == rows_ - 1) {
    // On a partly filled last page the final slot has no new row whose label could be awaited, so
    // a fixed wait stands in.
    if (size % rows_ == 0 || e < size) SetLabelTrigger(RowName(e % (2 * rows_)).c_str(), "loop");
    else StartWait(kLastPageWait, false);
    // Forgets presses made while the rows came in; EndPages sees only one made after this point.
    skipRequested_ = false;
    SetStep(2);
  } else {
    StartWait(kRowWait, false);
  }
  ++current_;
}

void CAchievementComponent::EndPages() {
  // With 4 entries and 3 rows the count is 3, then 6, and both return to the rows; 7 ends the
  // pages.
  if (current_ < (int32_t)lists_.shown.size() + rows_) {
    StartWait(skipRequested_ ? 0 : kAchievementPageFrames, false);
    SetStep(1);
    return;
  }
  // The summary reuses names such as back0, tx0 and prize00, so the row components must go first.
  ClearAll();
  if (lists_.summary.empty()) {
    StartWait(1, false);
    SetStep(5);
    return;
  }
  OpenSummary();
}

void CAchievementComponent::OpenSummary() {
  AddLayerComponent(kSummaryLayer, kAchievementPackage, "window_get", kRowPriority, kAchievementLayerFlags, "in");
  AddLayerComponent("back0", kAchievementPackage, "base2", kPlatePriority, kAchievementLayerFlags, "in");
  for (const char *name : {kSummaryLayer, "back0"})
    if (CLayerComponent *layer = GetLayerComponent(name)) layer->Show();
  PlayWindowVoice(kPageVoice, false);
  int32_t blocks = 0, titles = 0;
  markX_.clear();
  markY_.clear();
  std::vector<AchievementRecord> listed;
  for (const AchievementRecord &entry : lists_.summary) {
    // Runs for each summary entry, before anything is skipped: block rewards and titles beyond the
    // visible limit are granted too. The local sum keeps the text below to the summary's own
    // blocks.
    std::string reward = FormatAchievementReward(entry, &blocks);
    if (entry.rewardType != kAchievementRewardAppealTitle) continue;
    ++titles;
    listed.push_back(entry);
    if (summaryCount_ >= kAchievementSummaryTitles) continue;
    char name[32];
    std::snprintf(name, sizeof name, "prize%02d", summaryCount_);
    AddFontComponent(name, kTextPriority, kSummaryLayer, "prize_tx", kAchievementWhite, false, 4, "%s", "");
    CFontComponent *font = GetFontComponent(name);
    int32_t x = summaryCount_ % 2 == 0 ? kSummaryLeft : kSummaryRight;
    // Two columns, filled left to right: title 0 at 30, 27, title 1 at 480, 27, title 2 at 30, 69.
    int32_t y = summaryCount_ / 2 * kSummaryPitch + kSummaryTop;
    if (font) {
      font->SetText("[c:000000]%s", reward.c_str());
      int32_t width = font->GetFont()->GetTextWidth();
      // Squeezes a wide title to the column: width 500 gives 41000 / 500 = 82, and 82 percent of
      // 500 is 410.
      if (width > kSummaryTitleWidth) font->SetText("[c:000000][sx:%d]%s", 41000 / width, reward.c_str());
      font->GetFont()->offsetX = (float)x;
      font->GetFont()->offsetY = (float)y;
    }
    std::string mark = "mark" + std::to_string(summaryCount_);
    AddLayerComponent(mark.c_str(), kAchievementPackage, "ach_yj", kTextPriority, kAchievementLayerFlags, nullptr);
    // The index here matches the number in the mark's name, which is how PlaceMarks pairs them.
    markX_.push_back(x - kMarkGap);
    markY_.push_back(y);
    ++summaryCount_;
  }
  lists_.summary = listed;
  earnedBlocks_ += blocks;
  // Rounds up to full lines: 5 titles take 3 lines, so 3 * 42 + 27 = 153; without titles the text
  // starts at 27. The line for further titles moves the block sum one pitch lower.
  int32_t below = (std::min(summaryCount_, kAchievementSummaryTitles) + 1) / 2 * kSummaryPitch + kSummaryTop;
  if (titles > kAchievementSummaryTitles) {
    AddFontComponent("tx2", kTextPriority, kSummaryLayer, "tx", kAchievementWhite, false, 4, "%s",
                     "[c:000000][sz:24]... and more ...");
    if (CFontComponent *more = GetFontComponent("tx2")) {
      more->GetFont()->offsetX = (float)kSummaryMore;
      more->GetFont()->offsetY = (float)below;
    }
    below += kSummaryPitch;
  }
  if (blocks >= 1) {
    AddFontComponent("blc", kTextPriority, kSummaryLayer, "tx", kAchievementWhite, false, 4,
                     "[c:000000][sz:24]%d[sz:20] pcb.", blocks);
    if (CFontComponent *sum = GetFontComponent("blc")) {
      sum->GetFont()->offsetX = (float)kSummaryLeft;
      sum->GetFont()->offsetY = (float)below;
    }
  }
  std::string line = AchievementSummaryLine(titles > 0, blocks >= 1);
  if (!line.empty()) AddFontComponent("tx0", kTextPriority, kSummaryLayer, "tx", kAchievementWhite, false, 4, "%s", line.c_str());
  SetLabelTrigger(kSummaryLayer, "loop");
  SetStep(3);
}

// Positions may outlive their layers after a reset, so a mark that is not found is passed over.
void CAchievementComponent::PlaceMarks() {
  for (size_t j = 0; j < markX_.size(); ++j)
    if (CLayerComponent *mark = GetLayerComponent(("mark" + std::to_string(j)).c_str()))
      if (mark->GetLayer()) mark->GetLayer()->SetPosition((float)markX_[j], (float)markY_[j]);
}
