// CVeskCampaignConfirmTestMenuScene (the collaboration campaign's win
// confirmation): the player's card and PIN are checked with the card
// manager, the card's prize entry is shown, and a won prize handed over
// is marked exchanged with SaveCampaign.
#include <cstdio>
#include <cstring>

#include "campaign/campaign-common.h"
#include "device-card-unit.h"
#include "device-input.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "network-entry.h"
#include "testmenu-menus.h"
#include "testmenu-ovcoin.h"
#include "vcoin/vcoin-secret-menu.h"
#include "wbq.h"

namespace {

constexpr int32_t kConfirmPinLength = 4;
const char *const kFooterConfirmExit[] = {"START BUTTON = EXIT", "SERVICE BUTTON = EXIT", nullptr};
const char kPlayerUnread[] = "プレーヤー情報を取得できませんでした。";
enum { kEntryNone = 1, kEntryWon = 2, kEntryExchanged = 3, kEntryInvalid = 4 };
enum { kExchangeYes = 0, kExchangeNo = 1 };
enum { kExchangeWaiting = 0, kExchangeDone = 1, kExchangeFailed = 2 };
const char *const kEntryTexts[5] = {"", "当選していません", "当選しています", "既に景品を交換済みです",
                                    "受け取り期限を過ぎています"};

// The card's entry: the first with a status whose player is the card's.
// An entry keeps 16 characters of the player's reference id, which the
// card manager gives in 32: the entry names the player whose id begins
// with its text.
const LotteryEntry *FindCardEntry() {
  char refid[WBQ_REFID_SIZE] = {};
  const CCommonGameData *common = GetCommonGameData();
  if (!common || wbq_cardmng_get_refid(1, refid) != WBQ_OK) return nullptr;
  for (int32_t i = 0; i < common->GetLotteryEntryCount(); ++i) {
    const LotteryEntry *entry = common->GetLotteryEntry(i);
    size_t length = strnlen(entry->refid, sizeof entry->refid);
    if (entry->status != 0 && length > 0 && std::strncmp(entry->refid, refid, length) == 0) return entry;
  }
  return nullptr;
}

class CVeskCampaignConfirmTestMenuScene : public CVcoinSecretMenuScene<CVeskCampaignConfirmTestMenuScene> {
 public:
  bool OnAttach(intptr_t data) override;
  void OnDetach() override;

  void StateFuncLoad();
  void StateFuncReadCard();
  void StateFuncInquire();
  void StateFuncInputPin();
  void StateFuncLogin();
  void StateFuncShowEntry();
  void StateFuncExchange();

 private:
  void DrawCardText(int32_t entry_step);

  int32_t choice_ = kExchangeYes;
  char card_number_[17] = {};
};

}  // namespace

CProcess *CreateVeskCampaignConfirmTestMenuScene() { return new CVeskCampaignConfirmTestMenuScene; }

bool CVeskCampaignConfirmTestMenuScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  if (!AttachSecret(&CVeskCampaignConfirmTestMenuScene::StateFuncLoad, kConfirmPinLength, nullptr, nullptr))
    return false;
  SetTitle(ShiftJisText("キャンペーン当選確認"));
  return true;
}

void CVeskCampaignConfirmTestMenuScene::OnDetach() {
  if (CCardUnitDevice *reader = GetCardUnitDevice()) reader->ResetCardRead();
}

void CVeskCampaignConfirmTestMenuScene::StateFuncLoad() {
  int32_t loaded = StepCampaignLoad(holder_.IsFirstFrame(), holder_.GetFramesInState());
  if (loaded > 0)
    holder_.SetNextState(&CVeskCampaignConfirmTestMenuScene::StateFuncReadCard);
  else if (loaded < 0)
    ShowMessage(ShiftJisText(kCampaignLoadFailed));
}

void CVeskCampaignConfirmTestMenuScene::StateFuncReadCard() {
  CCardUnitDevice *reader = GetCardUnitDevice();
  if (holder_.IsFirstFrame()) SetFooter(kFooterConfirmExit);
  const CCommonGameData *common = GetCommonGameData();
  CampaignCounts counts = common ? CountCampaignEntries(*common) : CampaignCounts();
  char text[400];
  std::snprintf(text, sizeof text,
                ShiftJisText("抽選中: %d件, 当選済: %d件, 交換済: %d件, 無効: %d件\n\n当選したOrvane passを読み取り部分にあててください"),
                (int)counts.byStatus[0], (int)counts.byStatus[1], (int)counts.byStatus[2], (int)counts.byStatus[3]);
  PrintVcoinCentred(kVcoinTextY, text);
  if (LeaveOnExecute() || !reader) return;
  // The reader reads once it is enabled, which outside the card entry
  // nothing else does.
  if (holder_.GetStep() == 0) {
    if (!reader->IsEnabled() && !reader->EnableCardUnit()) return;
    reader->StartReadOnce();
    holder_.SetStep(1);
    return;
  }
  if (GetCardReaderState()) holder_.SetNextState(&CVeskCampaignConfirmTestMenuScene::StateFuncInquire);
}

void CVeskCampaignConfirmTestMenuScene::StateFuncInquire() {
  if (holder_.IsFirstFrame()) {
    std::snprintf(card_number_, sizeof card_number_, "%s", GetCardCode());
    if (WbqCardmngInquire(GetCardId(), GetCardType(), 0) != 0) ShowMessage(ShiftJisText(kPlayerUnread));
    return;
  }
  int32_t status = -1;
  if (WbqCardmngInquireWait(&status, nullptr) == WBQ_WAIT_BUSY) {
    DrawBusyLine(holder_.GetFramesInState(), ShiftJisText("カード情報読み取り中"));
    return;
  }
  if (status == 0)
    holder_.SetNextState(&CVeskCampaignConfirmTestMenuScene::StateFuncInputPin);
  else
    ShowMessage(ShiftJisText(kPlayerUnread));
}

void CVeskCampaignConfirmTestMenuScene::StateFuncInputPin() {
  if (holder_.IsFirstFrame()) {
    SetFooter(kFooterConfirmExit);
    secret_.StoreAndClear();
    secret_.SetVisible(true);
  }
  PrintVcoinCentred(kVcoinTextY, ShiftJisText("暗証番号を入力してください"));
  DrawPasswordBoxes(148, secret_.GetLength(), secret_.GetMaxLength(), false);
  if (LeaveOnExecute()) return;
  if (!secret_.IsFull()) return;
  secret_.SetVisible(false);
  holder_.SetNextState(&CVeskCampaignConfirmTestMenuScene::StateFuncLogin);
}

void CVeskCampaignConfirmTestMenuScene::StateFuncLogin() {
  if (holder_.IsFirstFrame()) {
    if (WbqCardmngPlayerLogin(secret_.GetText()) != 0) ShowMessage(ShiftJisText(kPlayerUnread));
    return;
  }
  int32_t status = -1;
  if (WbqCardmngPlayerLoginWait(&status) == WBQ_WAIT_BUSY) {
    DrawBusyLine(holder_.GetFramesInState(), ShiftJisText("確認しています"));
    return;
  }
  if (status == 0)
    holder_.SetNextState(&CVeskCampaignConfirmTestMenuScene::StateFuncShowEntry);
  else
    ShowMessage(ShiftJisText("暗証番号が違います。"));
}

void CVeskCampaignConfirmTestMenuScene::DrawCardText(int32_t entry_step) {
  char text[400];
  std::snprintf(text, sizeof text,
                ShiftJisText("このOrvane passのカードナンバー(ユーザーコード)\n\n%.4s %.4s %.4s %.4s\n\nこのOrvane passは%s。"),
                card_number_, card_number_ + 4, card_number_ + 8, card_number_ + 12, ShiftJisText(kEntryTexts[entry_step]));
  PrintVcoinCentred(kVcoinTextY, text);
}

void CVeskCampaignConfirmTestMenuScene::StateFuncShowEntry() {
  if (holder_.IsFirstFrame()) {
    const LotteryEntry *entry = FindCardEntry();
    holder_.SetStep(!entry ? kEntryNone : entry->status + 1);
    choice_ = kExchangeYes;
    if (entry && entry->status == 1) SetFooter(kFooterExecute);
    return;
  }
  int32_t step = holder_.GetStep();
  DrawCardText(step);
  if (step != kEntryWon) {
    LeaveOnExecute();
    return;
  }
  if (IsTestMenuKeyPressed(kTestKeysExecute)) {
    if (choice_ == kExchangeNo)
      Leave();
    else
      holder_.SetNextState(&CVeskCampaignConfirmTestMenuScene::StateFuncExchange);
    return;
  }
  if (IsTestMenuKeyRepeat(kTestKeyA | kTestKeysDown)) choice_ = choice_ == kExchangeYes ? kExchangeNo : kExchangeYes;
  char text[300];
  std::snprintf(text, sizeof text,
                ShiftJisText("<color=FF0000FF>景品を交換しますか？</color>\n\n<color=%s>交換する</color> / <color=%s>交換しない</color>"),
                choice_ == kExchangeYes ? "FF0000FF" : "FFFFFFFF", choice_ == kExchangeNo ? "FF0000FF" : "FFFFFFFF");
  PrintVcoinCentred(244, text);
}

void CVeskCampaignConfirmTestMenuScene::StateFuncExchange() {
  static const char *const kDots[] = {"    ", ".   ", "..  ", "... ", "...."};
  DrawCardText(kEntryWon);
  int32_t step = holder_.GetStep();
  if (step == kExchangeWaiting) {
    char text[64];
    std::snprintf(text, sizeof text, ShiftJisText("通信中%s"), kDots[(holder_.GetFramesInState() / 20) % 5]);
    PrintVcoinCentred(244, text);
    const LotteryEntry *entry = holder_.IsFirstFrame() ? FindCardEntry() : nullptr;
    int32_t saved = -1;
    if (!holder_.IsFirstFrame())
      saved = StepSaveCampaign(false, CampaignRecord{});
    else if (entry && entry->status == 1)
      saved = StepSaveCampaign(true, CampaignRecord{entry->entry_no, 1, 2, 0, {}});
    if (saved != 0) holder_.SetStep(saved > 0 ? kExchangeDone : kExchangeFailed);
    return;
  }
  if (holder_.GetFramesInStep() == 0) SetFooter(kFooterConfirmExit);
  PrintVcoinCentred(244, step == kExchangeDone
                             ? ShiftJisText("<color=FF0000FF>当選を確定しました。景品をお渡ししてください。</color>")
                             : ShiftJisText("<color=FF0000FF>通信に失敗しました。もう一度やり直してください。</color>"));
  LeaveOnExecute();
}
