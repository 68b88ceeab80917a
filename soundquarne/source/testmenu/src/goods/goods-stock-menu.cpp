// CGoodsCampaignListTestMenuScene (the goods campaign's stock): each
// prize item's stock as the service holds it, raised or lowered by the
// operator, its exchange history, and the changes sent to the game server.
// Everything is drawn by the states during the move.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "device-input.h"
#include "gamedata-manager.h"
#include "gamehelper-goods.h"
#include "page/test-menu-page.h"
#include "testmenu-goods.h"
#include "kzm-log.h"
#include "kzm-std-number.h"
#include "kzm-time.h"
#include "campaign/campaign-common.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "testmenu-widgets.h"
#include "tl2d-package-loader.h"
#include "tl2d-sprite.h"

namespace {

// Loads the campaign data, lets the operator change counts held in stock_, and sends them or drops
// them on the way out. The states pass control along: load builds the list, the list leads to save
// or exit, a finished save goes back to load, and a failed load or save ends in the timed error
// state. Pending changes live in stock_ until the next load rebuilds it, so returning to the list
// from a dialog keeps them. Each state has to draw its own parts on each frame.
constexpr int32_t kGoodsErrorFrames = 180;
constexpr int32_t kGoodsShowFrames = 120;
const char kGoodsRed[] = "ff0000ff", kGoodsWhite[] = "ffffffff", kGoodsGreen[] = "00ff00ff";
const char kLoadFailed[] = "情報を取得できませんでした。";
const char kSaveFailed[] = "情報を更新できませんでした。";
// Indexed by a status clamped to 0 to 4. The last text carries its own colour tag, which takes
// over from the green that DrawHistory puts before it.
const char *const kGoodsStatusTexts[5] = {"在庫有り", "交換済み", "　無効　", "交換待ち", "　<color=ff0000ff>無効　"};
constexpr PrintColor kGoodsYellow = {1, 1, 0, 1};
constexpr int32_t kGoodsPictureX = 540, kGoodsPictureY = 180;
constexpr int32_t kGoodsPicturePriority = 31;
constexpr int32_t kGoodsPictureStage = 5;
constexpr int32_t kAlignCentre = 3;

uint32_t GoodsNowSeconds() { return (uint32_t)(kzm_time_clock_get(1) / 1000); }

void PrintGoods(int32_t x, int32_t y, const char *text) {
  PrintTextEx(x, y, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", text);
}

class CGoodsCampaignListTestMenuScene : public CTestMenuPage<CGoodsCampaignListTestMenuScene> {
 public:
  ~CGoodsCampaignListTestMenuScene() override;
  bool AttachPage(intptr_t data) override;
  void OnMove(bool returned, intptr_t data) override;

  void StateLoad();
  void StateList();
  void StateSave();
  void StateExit();
  void StateError();

 private:
  int32_t Items() const { return stock_.ItemCount(); }
  // The cursor also runs over SAVE at Items() and EXIT at Items() + 1, so this test has to come
  // before it is used as an index into the lines.
  bool IsItem(int32_t row) const { return row >= 0 && row < Items(); }
  void SelectItem(int32_t index);
  void RequestItemPictures();
  void BindItemPicture();
  void ShowError(const char *text);
  void DrawLines();
  void DrawNote();
  void DrawSaveAndExit();
  void DrawHistory();
  const char *SaveHint() const;

  GoodsStock stock_;
  std::vector<FactoryStock> history_;
  CGoodsDataList goods_;
  // The selected item's picture. Its package may still be loading when the
  // item is chosen, so the sprite takes the bitmap once it is there.
  TL2D::CSprite *picture_ = nullptr;
  std::string picture_name_;
  // True when no picture is waited for, which includes a row without an item and an item without a
  // picture name.
  bool picture_bound_ = true;
  int32_t cursor_ = 0;
  int32_t visible_lines_ = 30;
  int32_t history_y_ = 780;
  const char *error_ = "";
};

}  // namespace

CProcess *CreateGoodsCampaignListTestMenuScene() { return new CGoodsCampaignListTestMenuScene; }

CGoodsCampaignListTestMenuScene::~CGoodsCampaignListTestMenuScene() {
  if (picture_) picture_->Destroy();
}

bool CGoodsCampaignListTestMenuScene::AttachPage(intptr_t) {
  SetTitle(ShiftJisText("キャンペーン在庫確認"));
  StartStates(&CGoodsCampaignListTestMenuScene::StateLoad);
  return true;
}

// The states read the keys of the last frame's base move.
void CGoodsCampaignListTestMenuScene::OnMove(bool returned, intptr_t data) {
  holder_.Step();
  CBaseTestMenuScene::OnMove(returned, data);
}

void CGoodsCampaignListTestMenuScene::ShowError(const char *text) {
  error_ = text;
  holder_.SetNextState(&CGoodsCampaignListTestMenuScene::StateError);
}

void CGoodsCampaignListTestMenuScene::StateLoad() {
  CCommonGameData *common = GetCommonGameData();
  if (holder_.GetStep() == 0) {
    DrawBusyLine(holder_.GetFramesInState(), ShiftJisText("通信中"));
    // Restarted before the first poll, so coming back here after a save fetches the data again.
    if (holder_.IsFirstFrame() && common) common->RestartLoad();
    if (common && !common->UpdateLoad()) return;
    if (!common || !common->IsLoadValid()) {
      ShowError(ShiftJisText(kLoadFailed));
      return;
    }
    holder_.SetStep(1);
    return;
  }
  BuildGoodsList(&goods_);
  // An empty list leaves the page without an error text.
  if (goods_.GetGoodsCount() == 0) {
    Leave();
    return;
  }
  stock_.Build(goods_, *common);
  log_info("GoodsStock", "the list of %d items", (int)Items());
  RequestItemPictures();
  holder_.SetNextState(&CGoodsCampaignListTestMenuScene::StateList);
}

void CGoodsCampaignListTestMenuScene::RequestItemPictures() {
  for (const GoodsStockLine &line : stock_.Lines()) {
    // The length is bounded by the array, so a name that fills it without a terminator is not read
    // past its end.
    std::string name(line.item.imageName, strnlen(line.item.imageName, sizeof line.item.imageName));
    if (!line.item.imageFolder.empty() && !name.empty() && !GraphicUtility::IsBitmapLoaded(name.c_str()))
      GraphicUtility::LoadPackageByPath(line.item.imageFolder.c_str(), kGoodsPictureStage, 0,
                                        GraphicUtility::kCurrentSceneKey);
  }
}

void CGoodsCampaignListTestMenuScene::BindItemPicture() {
  // Tried on each frame of the list until the bitmap is there; once bound, it returns at once.
  if (picture_bound_ || !GraphicUtility::IsBitmapLoaded(picture_name_.c_str())) return;
  if (!picture_) {
    picture_ = TL2D::CreateSprite(TL2D::GetSpritePools(), picture_name_.c_str(), kGoodsPicturePriority);
    // picture_bound_ stays false here, so the next frame tries to create the sprite again.
    if (!picture_) return;
    picture_->SetPosition(kGoodsPictureX, kGoodsPictureY);
  } else {
    picture_->SetBitmap(picture_name_.c_str());
  }
  picture_->SetAlign(kAlignCentre, kAlignCentre);
  picture_->SetVisible(true);
  picture_bound_ = true;
}

void CGoodsCampaignListTestMenuScene::SelectItem(int32_t index) {
  history_.clear();
  if (picture_) picture_->SetVisible(false);
  // Cancels a picture still awaited for the previous item. Without this it could appear later,
  // while the cursor is on SAVE or EXIT.
  picture_bound_ = true;
  if (!IsItem(index)) {
    SetFooter(kFooterExecute);
    return;
  }
  const GoodsRecord &item = stock_.Lines()[index].item;
  picture_name_.assign(item.imageName, strnlen(item.imageName, sizeof item.imageName));
  picture_bound_ = picture_name_.empty();
  // A bitmap that is already loaded shows in this same frame; otherwise StateList keeps trying.
  BindItemPicture();
  history_ = stock_.History(index);
  SetFooter((int32_t)history_.size() > visible_lines_ ? kFooterListValueScroll : kFooterListValue);
}

void CGoodsCampaignListTestMenuScene::StateList() {
  int32_t rows = Items() + 2;
  if (holder_.IsFirstFrame()) {
    // Beyond ten items the history starts lower and gets shorter, so its last row stays at 1380.
    // Ten items: 30 rows from 800. Twelve items: heading at 820, 28 rows from 840. Both values
    // must be set before SelectItem, which compares the history with visible_lines_.
    visible_lines_ = Items() > 10 ? 40 - Items() : 30;
    history_y_ = Items() > 10 ? 20 * Items() + 580 : 780;
    cursor_ = 0;
    SelectItem(0);
  }
  if (IsTestMenuKeyPressed(kTestKeysExecute) && cursor_ == Items()) {
    holder_.SetNextState(&CGoodsCampaignListTestMenuScene::StateSave);
  } else if (IsTestMenuKeyPressed(kTestKeysExecute) && cursor_ == Items() + 1) {
    holder_.SetNextState(&CGoodsCampaignListTestMenuScene::StateExit);
    return;
  }
  if (IsTestMenuKeyPressed(kTestKeyA)) {
    // Wraps over items, SAVE and EXIT. With 12 items rows is 14, so up from 0 gives 13, which is
    // EXIT.
    cursor_ = (cursor_ + rows - 1) % rows;
    SelectItem(cursor_);
  } else if (IsTestMenuKeyPressed(kTestKeysDown)) {
    cursor_ = (cursor_ + 1) % rows;
    SelectItem(cursor_);
  }
  // An accepted change selects the item again, so that its history and the matching footer are
  // read anew.
  if (IsTestMenuKeyPressed(kTestKeyC) && stock_.Decrease(cursor_, GoodsNowSeconds())) SelectItem(cursor_);
  if (IsTestMenuKeyPressed(kTestKeyD) && stock_.Increase(cursor_)) SelectItem(cursor_);
  BindItemPicture();
  DrawLines();
  DrawHistory();
  DrawSaveAndExit();
  DrawNote();
}

void CGoodsCampaignListTestMenuScene::StateSave() {
  switch (holder_.GetStep()) {
    case 0:
      if (holder_.IsFirstFrame()) {
        SetFooter(kFooterExecute);
        confirm_.Open(ShiftJisText("グッズの在庫状況の変更を保存します。よろしいですか？"));
      }
      DrawLines();
      DrawNote();
      if (!confirm_.IsClosed()) return;
      // A no keeps the changed counts, as only StateLoad rebuilds stock_, but the list's first
      // frame puts the cursor back on the first item.
      if (confirm_.GetChoice() == kConfirmYes)
        holder_.SetStep(1);
      else
        holder_.SetNextState(&CGoodsCampaignListTestMenuScene::StateList);
      return;
    case 1: {
      DrawBusyLine(holder_.GetFramesInStep(), ShiftJisText("通信中"));
      bool first = holder_.GetFramesInStep() == 0;
      // More changed items than the request holds are not sent at all.
      CampaignRecord record;
      // The request is built on the first frame of the step only. 0 means the saving still runs, a
      // positive result goes to step 2 and a negative one to the error; a request that cannot be
      // built becomes -1 without StepSaveCampaign being called.
      int32_t saved = first && !stock_.BuildRequest(&record) ? -1 : StepSaveCampaign(first, record);
      if (saved != 0) holder_.SetStep(saved > 0 ? 2 : 3);
      return;
    }
    case 2:
      // Loading again replaces the counts and pending changes with what the service now holds.
      holder_.SetNextState(&CGoodsCampaignListTestMenuScene::StateLoad);
      return;
    default:
      ShowError(ShiftJisText(kSaveFailed));
  }
}

void CGoodsCampaignListTestMenuScene::StateExit() {
  DrawLines();
  DrawNote();
  DrawSaveAndExit();
  switch (holder_.GetStep()) {
    case 0:
      // With nothing pending the page leaves without a question.
      if (!stock_.HasChanges()) {
        Leave();
        return;
      }
      SetFooter(kFooterExecute);
      confirm_.Open(ShiftJisText("グッズの在庫状況の変更を保存せずに終了します。よろしいですか？ "));
      holder_.SetStep(1);
      return;
    case 1:
      if (!confirm_.IsClosed()) return;
      if (confirm_.GetChoice() == kConfirmYes)
        holder_.SetStep(2);
      else
        holder_.SetNextState(&CGoodsCampaignListTestMenuScene::StateList);
      return;
    default:
      PrintTextEx(kTestMenuCentreX, kTestMenuStatusY, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignCentre,
                  "%s", ShiftJisText("変更を保存しませんでした"));
      // The message stays for kGoodsShowFrames, then the page leaves by itself.
      if (holder_.GetFramesInStep() >= kGoodsShowFrames) Leave();
  }
}

void CGoodsCampaignListTestMenuScene::StateError() {
  PrintTextEx(kTestMenuCentreX, 100, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignCentre, "%s", error_);
  if (holder_.GetFramesInState() >= kGoodsErrorFrames) Leave();
}

void CGoodsCampaignListTestMenuScene::DrawLines() {
  char text[1200];
  for (int32_t i = 0; i < Items(); ++i) {
    const GoodsStockLine &line = stock_.Lines()[i];
    int32_t y = 330 + 20 * i;
    std::snprintf(text, sizeof text, "<color=%s>%s %s", i == cursor_ ? kGoodsRed : kGoodsWhite, line.item.goodsIndex,
                  line.item.goodsName.c_str());
    PrintGoods(90, y, text);
    // Red marks a count with a pending change, green an unchanged one.
    std::snprintf(text, sizeof text, "<color=%s>%2d", line.change != 0 ? kGoodsRed : kGoodsGreen, (int)line.Shown());
    PrintGoods(870, y, text);
    if (line.item.IsReserved()) {
      std::snprintf(text, sizeof text, "<color=%s>(%2d)", kGoodsGreen, (int)line.waiting);
      PrintGoods(870, y, text);
    }
  }
}

void CGoodsCampaignListTestMenuScene::DrawNote() {
  std::string header = goods_.inventoryCaption;
  PrintTextEx(825, 310, kTestMenuGreen, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s", header.c_str());
  // Everything below the list moves with its length. With 10 items the last line is at 510, this
  // note at 550, SAVE at 570 and EXIT at 590.
  PrintTextEx(kTestMenuCentreX, 350 + 20 * Items(), kGoodsYellow, kTestMenuFontJapanese, kTestMenuAlignCentre,
              "%s", ShiftJisText("※実際のグッズの在庫状況をご確認の上、在庫の個数を変更してください。"));
}

const char *CGoodsCampaignListTestMenuScene::SaveHint() const {
  if (!IsItem(cursor_)) return "";
  const GoodsStockLine &line = stock_.Lines()[cursor_];
  // The first hint that fits wins. Stock 2 with change -2 and 1 waiting gives 0 left, so the
  // shortage text comes before both limits.
  if (line.inStock + line.change <= 0 && line.waiting > 0)
    return ShiftJisText("    <color=ffff00ff>※当選分の在庫が無い場合は営業担当までご連絡下さい。");
  // Applies to an item that is not being lowered, once the raises of all items together reach the
  // limit.
  if (line.change >= 0 && stock_.PositiveTotal() >= kGoodsChangeTotalLimit)
    return ShiftJisText("    <color=ffff00ff>※さらに在庫数を増やす場合は一度 SAVE を行って下さい。");
  // Pending change and existing records count together against the limit per item; the caption
  // appears when their sum reaches it.
  if (line.change + line.records < kGoodsRecordLimit) return "";
  return goods_.overorderCaption.c_str();
}

void CGoodsCampaignListTestMenuScene::DrawSaveAndExit() {
  char text[600];
  // The Japanese hints bring their own colour tag, so the red or white chosen here covers only the
  // word SAVE before them.
  std::snprintf(text, sizeof text, "<color=%s>SAVE%s", cursor_ == Items() ? kGoodsRed : kGoodsWhite, SaveHint());
  PrintGoods(90, 370 + 20 * Items(), text);
  std::snprintf(text, sizeof text, "<color=%s>EXIT", cursor_ == Items() + 1 ? kGoodsRed : kGoodsWhite);
  PrintGoods(90, 390 + 20 * Items(), text);
}

void CGoodsCampaignListTestMenuScene::DrawHistory() {
  if (!IsItem(cursor_)) return;
  int32_t records = (int32_t)history_.size();
  // The knob is read only when the history is longer than the window. The top row is kept in the
  // item's stock line, so it is fetched after the scroll to draw this frame at the new place.
  if (records > visible_lines_) stock_.ScrollHistory(cursor_, GetKnobDelta(0, 0, false), visible_lines_);
  int32_t top = stock_.Lines()[cursor_].historyTop;
  PrintGoods(90, history_y_, ShiftJisText("交換履歴"));
  char text[400];
  for (int32_t k = 0; k < visible_lines_ && top + k < records; ++k) {
    const FactoryStock &unit = history_[top + k];
    char code[17] = {};
    // Padded and cut to exactly 16 characters, so the four groups below can be taken at offsets 0,
    // 4, 8 and 12. A number of 10 characters gives two full groups, one of two characters and
    // blanks.
    std::snprintf(code, sizeof code, "%-16.16s", unit.get_cardnumber[0] ? unit.get_cardnumber : "");
    std_tm local{};
    std_localtime(&local, unit.get_date);
    // A status outside the table is pulled to its nearest end before it is used as an index.
    int32_t status = std::clamp(unit.status, 0, 4);
    // A date of 0 is still printed, but in a colour with zero opacity, so the status keeps its
    // column. The year counts from 1900 and the month from 0, hence the additions below.
    std::snprintf(text, sizeof text, "%2d  %.4s %.4s %.4s %.4s  <color=%s>%4d/%02d/%02d %02d:%02d:%02d  <color=00ff00ff>%s",
                  (int)(top + k + 1), code, code + 4, code + 8, code + 12, unit.get_date ? kGoodsWhite : "00000000",
                  (int)local.year + 1900, (int)local.mon + 1, (int)local.mday, (int)local.hour, (int)local.min,
                  (int)local.sec, ShiftJisText(kGoodsStatusTexts[status]));
    PrintGoods(90, history_y_ + 20 + 20 * k, text);
  }
}
