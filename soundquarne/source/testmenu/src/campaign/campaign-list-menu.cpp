// CVeskCampaignListTestMenuScene (the collaboration campaign's stock):
// the prize entries of this cabinet, forty a page, and the number of
// prizes in stock corrected and sent with SaveCampaign.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "campaign/campaign-common.h"
#include "device-buttons.h"
#include "device-input.h"
#include "gamedata-manager.h"
#include "kzm-std-number.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

// Treats the stock as the loaded entries plus one pending difference, and draws, edits and sends
// from that pair. Loading fills the rows and counts; the menu state then changes the difference
// and has the rows derived again, so the list previews the result before it is sent. Saving sends
// just the difference and, once it succeeds, goes back to loading, which clears it and takes the
// entries anew. A refused question returns to the menu with the difference kept, while a failed
// load or save ends in a message that leaves the page.
struct CampaignListRow {
  int32_t index;
  int32_t status;
  char refid[17];
  // Sixteen characters and the terminator; DrawList prints them as four groups of four, so it
  // reads at offsets up to 12.
  char cardNumber[17];
  uint32_t time;
  // Set for a row that stands for a positive change and has no entry behind it. Such a row is
  // passed over when rows are marked for removal.
  bool added;
  // A preview mark for a negative change; status keeps its loaded value, so the mark can be lifted
  // again.
  bool removal;
};

constexpr int32_t kRowsPerPage = 40;
// Upper bound for the loaded entries and the added rows together.
constexpr int32_t kEntryLimit = 100;
constexpr int32_t kListShowFrames = 120;
// The order is also the cursor order, and kItemCount is the modulus of the wrap.
enum { kItemList = 0, kItemSave = 1, kItemExit = 2, kItemCount = 3 };
// Indexed by an entry's status from 0 to 3; the last text also serves rows marked for removal.
const char *const kListStatusTexts[4] = {"在庫有り", "交換待ち", "交換済み", "  無効  "};
const char *const kFooterListItem[] = {"A/B BUTTON = SELECT ITEM", "C/D BUTTON = CHANGE VALUE",
                                       "TEST BUTTON = SELECT ITEM", nullptr};
const char *const kFooterListItemPages[] = {"A/B BUTTON = SELECT ITEM", "C/D BUTTON = CHANGE VALUE",
                                            "FX-L/FX-R = PREV/NEXT PAGE", "TEST BUTTON = SELECT ITEM", nullptr};
constexpr PrintColor kCampaignYellow = {1, 1, 0, 1};

const char *Colour(bool red, const char *otherwise) { return red ? "FF0000FF" : otherwise; }

class CVeskCampaignListTestMenuScene : public CTestMenuPage<CVeskCampaignListTestMenuScene> {
 public:
  bool AttachPage(intptr_t data) override;
  void OnMove(bool returned, intptr_t data) override;

  void StateFuncLoad();
  void StateFuncMenu();
  void StateFuncSave();
  void StateFuncExit();
  void StateFuncMessage();

 private:
  void Rebuild(bool in_full);
  void SetFooterForItem();
  void ShowMessage(const char *text);
  void DrawList();

  // The first entries_ rows mirror the loaded entries in order; added rows follow them.
  std::vector<CampaignListRow> rows_;
  int32_t page_ = 0;
  int32_t last_page_ = 0;
  int32_t item_ = kItemList;
  // The unsaved difference: positive adds prizes, negative takes them off, zero lets EXIT leave
  // without a question.
  int32_t change_ = 0;
  int32_t entries_ = 0;
  CampaignCounts counts_;
  // Just the pointer is kept, so the text must stay valid for as long as the message state draws
  // it.
  const char *message_ = "";
};

}  // namespace

CProcess *CreateVeskCampaignListTestMenuScene() { return new CVeskCampaignListTestMenuScene; }

bool CVeskCampaignListTestMenuScene::AttachPage(intptr_t) {
  SetTitle(ShiftJisText("キャンペーン在庫状況"));
  StartStates(&CVeskCampaignListTestMenuScene::StateFuncLoad);
  return true;
}

// The states read the keys of the last frame's base move.
void CVeskCampaignListTestMenuScene::OnMove(bool returned, intptr_t data) {
  holder_.Step();
  CBaseTestMenuScene::OnMove(returned, data);
}

void CVeskCampaignListTestMenuScene::ShowMessage(const char *text) {
  message_ = text;
  holder_.SetNextState(&CVeskCampaignListTestMenuScene::StateFuncMessage);
}

// In full: a row an entry; then rows added for a positive change, rows
// dropped back to the entries, and for a negative change the first rows
// in stock marked to be taken off.
void CVeskCampaignListTestMenuScene::Rebuild(bool in_full) {
  const CCommonGameData *common = GetCommonGameData();
  // Without the game data the rows, counts and pages stay as they were and the change alone is
  // applied.
  if (in_full && common) {
    rows_.clear();
    entries_ = common->GetLotteryEntryCount();
    for (int32_t i = 0; i < entries_; ++i) {
      const LotteryEntry *entry = common->GetLotteryEntry(i);
      // The empty braces fill both texts with zeros, so for a card number shorter than 16
      // characters the later groups read as empty strings in DrawList.
      CampaignListRow row{i, entry->status, {}, {}, entry->date, false, false};
      std::snprintf(row.refid, sizeof row.refid, "%s", entry->refid);
      std::snprintf(row.cardNumber, sizeof row.cardNumber, "%s", entry->card_number);
      rows_.push_back(row);
    }
    page_ = 0;
    // Zero-based: 40 entries give page 0, 41 give 1 and 100 give 2.
    last_page_ = std::max(entries_ - 1, 0) / kRowsPerPage;
    counts_ = CountCampaignEntries(*common);
  }
  // With 60 entries, a change of 3 gives 63 rows, and going back to 2 drops one. A change of -5
  // gives 55, which is below the entries, so nothing is dropped and rows are marked instead.
  int32_t target = entries_ + change_;
  while ((int32_t)rows_.size() < target)
    rows_.push_back({(int32_t)rows_.size(), 0, "0000000000000000", "                ", 0, true, false});
  while ((int32_t)rows_.size() > target && target >= entries_) rows_.pop_back();
  int32_t to_remove = change_ <= 0 ? -change_ : 0;
  // Each row's mark is written anew, which also lifts marks from an earlier change. With a change
  // of -2 and statuses 0, 1, 0, 0 the first and third rows are marked and the fourth is not.
  for (CampaignListRow &row : rows_) {
    row.removal = to_remove > 0 && row.status == 0 && !row.added;
    if (row.removal) --to_remove;
  }
}

void CVeskCampaignListTestMenuScene::StateFuncLoad() {
  // Polled on each frame of the state: zero means still loading, a negative result failure and a
  // positive one success.
  int32_t loaded = StepCampaignLoad(holder_.IsFirstFrame(), holder_.GetFramesInState());
  if (loaded == 0) return;
  if (loaded < 0) {
    ShowMessage(ShiftJisText(kCampaignLoadFailed));
    return;
  }
  item_ = kItemList;
  // Must come before Rebuild, which reads it; a change that was just saved would otherwise be laid
  // over the fresh entries a second time.
  change_ = 0;
  Rebuild(true);
  holder_.SetNextState(&CVeskCampaignListTestMenuScene::StateFuncMenu);
}

void CVeskCampaignListTestMenuScene::SetFooterForItem() {
  if (item_ != kItemList)
    SetFooter(kFooterExecute);
  else
    SetFooter(last_page_ > 0 ? kFooterListItemPages : kFooterListItem);
}

void CVeskCampaignListTestMenuScene::StateFuncMenu() {
  DrawList();
  // The save and exit states put up their own footer, so it is set again on each return to the
  // menu.
  if (holder_.IsFirstFrame()) SetFooterForItem();
  int32_t pages = last_page_ + 1;
  // On the list item an execute key does nothing here and falls through to the tests below.
  if (IsTestMenuKeyPressed(kTestKeysExecute) && item_ != kItemList) {
    holder_.SetNextState(item_ == kItemSave ? &CVeskCampaignListTestMenuScene::StateFuncSave
                                            : &CVeskCampaignListTestMenuScene::StateFuncExit);
  } else if (IsTestMenuKeyPressed(kTestKeyA | kTestKeysDown)) {
    // Adding kItemCount - 1 steps back without a negative remainder: key A on item 0 gives 2, and
    // a step down from 2 gives 0.
    item_ = (item_ + (IsTestMenuKeyPressed(kTestKeyA) ? kItemCount - 1 : 1)) % kItemCount;
    SetFooterForItem();
  } else if (pages > 1 && (IsButtonPressed(kInputFxL) || IsButtonPressed(kInputFxR))) {
    page_ = (page_ + (IsButtonPressed(kInputFxL) ? pages - 1 : 1)) % pages;
  } else if (item_ == kItemList && IsTestMenuKeyPressed(kTestKeyC | kTestKeyD)) {
    change_ += IsTestMenuKeyPressed(kTestKeyC) ? -1 : 1;
    // At most all prizes in stock can be taken off, and waiting ones cannot. With 60 entries, 12
    // of them in stock, the change runs from -12 to 40.
    change_ = std::clamp(change_, -counts_.byStatus[0], kEntryLimit - entries_);
    Rebuild(false);
  }
}

void CVeskCampaignListTestMenuScene::StateFuncSave() {
  DrawList();
  switch (holder_.GetStep()) {
    case 0:
      if (holder_.IsFirstFrame()) {
        SetFooter(kFooterExecute);
        confirm_.Open(ShiftJisText("在庫状況の変更を保存します。よろしいですか？"));
      }
      // The state idles in this step until the question is closed; an answer other than yes
      // returns to the menu with the change intact.
      if (!confirm_.IsClosed()) return;
      if (confirm_.GetChoice() == kConfirmYes)
        holder_.SetStep(1);
      else
        holder_.SetNextState(&CVeskCampaignListTestMenuScene::StateFuncMenu);
      return;
    case 1: {
      CampaignRecord record{};
      // The record carries the difference, not the new total.
      record.num = change_;
      // The flag is true while the step's frame count is zero; later frames poll the same call
      // until it gives a nonzero result.
      int32_t saved = StepSaveCampaign(holder_.GetFramesInStep() == 0, record);
      if (saved != 0) holder_.SetStep(saved > 0 ? 2 : 3);
      return;
    }
    case 2:
      PrintCampaignCentred(kTestMenuStatusY, ShiftJisText("在庫状況の変更を保存しました"));
      // Loading again replaces the previewed rows with real entries and resets the change.
      if (holder_.GetFramesInStep() >= kListShowFrames)
        holder_.SetNextState(&CVeskCampaignListTestMenuScene::StateFuncLoad);
      return;
    default:
      ShowMessage(ShiftJisText("在庫状況を更新できませんでした。"));
  }
}

void CVeskCampaignListTestMenuScene::StateFuncExit() {
  DrawList();
  switch (holder_.GetStep()) {
    case 0:
      // With nothing pending there is nothing to lose, so the page closes at once. Otherwise the
      // step moves on in the frame that opens the question, which keeps it from being opened
      // twice.
      if (change_ == 0) {
        Leave();
        return;
      }
      SetFooter(kFooterExecute);
      confirm_.Open(ShiftJisText("在庫状況の変更を保存せずに終了します。よろしいですか？ "));
      holder_.SetStep(1);
      return;
    case 1:
      if (!confirm_.IsClosed()) return;
      if (confirm_.GetChoice() == kConfirmYes)
        holder_.SetStep(2);
      else
        holder_.SetNextState(&CVeskCampaignListTestMenuScene::StateFuncMenu);
      return;
    default:
      PrintCampaignCentred(kTestMenuStatusY, ShiftJisText("在庫状況の変更を保存しませんでした"));
      if (holder_.GetFramesInStep() >= kListShowFrames) Leave();
  }
}

void CVeskCampaignListTestMenuScene::StateFuncMessage() {
  PrintCampaignCentred(100, message_);
  // No key is read here; the frame count alone ends the page.
  if (holder_.GetFramesInState() > kCampaignMessageFrames) Leave();
}

void CVeskCampaignListTestMenuScene::DrawList() {
  // Shared by the summary and the rows: each text is printed before the buffer is filled again.
  char text[400];
  PrintTextEx(100, 100, item_ == kItemList ? kTestMenuRed : kTestMenuWhite, kTestMenuFontJapanese,
              kTestMenuAlignLeft, "%s", ShiftJisText("在庫状況"));
  int32_t waiting = counts_.byStatus[1];
  // The total counts stock, waiting prizes and the pending change: 12 in stock, 3 waiting and a
  // change of -2 show 13 ( 3), in red because the change is not zero.
  std::snprintf(text, sizeof text, ShiftJisText("在庫(内 当選分)　<color=%s>%d ( %d)</color>"), Colour(change_ != 0, "00FF00FF"),
                (int)(change_ + counts_.byStatus[0] + waiting), (int)waiting);
  PrintTextEx(250, 100, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", text);
  PrintTextEx(kTestMenuCentreX, 124, kCampaignYellow, kTestMenuFontJapanese, kTestMenuAlignCentre,
              "%s", ShiftJisText("※実際の在庫状況をご確認の上、在庫の個数を変更してください。"));
  PrintTextEx(100, 172, item_ == kItemSave ? kTestMenuRed : kTestMenuWhite, kTestMenuFontJapanese,
              kTestMenuAlignLeft, "SAVE");
  PrintTextEx(100, 196, item_ == kItemExit ? kTestMenuRed : kTestMenuWhite, kTestMenuFontJapanese,
              kTestMenuAlignLeft, "EXIT");
  PrintTextEx(100, 244, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", ShiftJisText("在庫状況"));
  for (int32_t i = 0; i < kRowsPerPage; ++i) {
    int32_t at = page_ * kRowsPerPage + i;
    if (at >= (int32_t)rows_.size()) break;
    const CampaignListRow &row = rows_[at];
    // Keeps a status outside 0 to 3 from indexing past the text table.
    int32_t status = std::clamp(row.status, 0, 3);
    const char *status_text = ShiftJisText(row.removal ? kListStatusTexts[3] : kListStatusTexts[status]);
    const char *status_colour = Colour(row.added || row.removal, status <= 1 ? "00FF00FF" : "FFFFFFFF");
    std_tm local{};
    std_localtime(&local, row.time);
    // The date of a row in stock gets an all-zero colour instead of being left out, so one format
    // serves all rows. The %4.4s groups pad and cut to four characters, which keeps the columns
    // aligned.
    std::snprintf(text, sizeof text,
                  "%3d  <color=%s>%s</color>  %4.4s %4.4s %4.4s %4.4s  <color=%s>%4d/%02d/%02d %02d:%02d:%02d</color>",
                  (int)(at + 1), status_colour, status_text, row.cardNumber, row.cardNumber + 4,
                  row.cardNumber + 8, row.cardNumber + 12, status == 0 ? "00000000" : "FFFFFFFF",
                  (int)local.year + 1900, (int)local.mon + 1, (int)local.mday, (int)local.hour, (int)local.min,
                  (int)local.sec);
    PrintTextEx(100, 268 + 24 * i, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", text);
  }
  if ((int32_t)rows_.size() > kRowsPerPage)
    PrintTextEx(kTestMenuCentreX, 1276, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignCentre,
                "<< PAGE %d / %d >", (int)page_ + 1, (int)last_page_ + 1);
}
