// The e-money consume test. The payment select of the card entry stays up
// and stepped the whole time; the menu beside it drives the e-money
// session by hand. An unfinished consumption is released with the flow
// when the test ends.
#include <algorithm>

#include "app-menu-bg2.h"
#include "device-input.h"
#include "devtest-coin-consume.h"
#include "entry-coin-consume.h"
#include "entry-payment.h"
#include "gamedata-boot-check.h"
#include "kzm-log.h"
#include "network-entry.h"
#include "service/test-checkin.h"
#include "tl2d-guide-text.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"
#include "ui-credit-footer.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"
#include "ui-menu-frame.h"
#include "wbq.h"

namespace {

constexpr int32_t kCoinTestPackages[] = {54, 55, 75, 76};
constexpr int32_t kCoinTestPriority = 20, kCoinTestBackground = 60;
constexpr int32_t kCoinTestRowX = 20, kCoinTestFirstRowY = 220, kCoinTestRowPitch = 24;
constexpr int32_t kCoinTestSessionY = 176, kCoinTestCheckingX = 120;
constexpr int32_t kCoinTestSupplyStep = 100;
constexpr int32_t kCoinTestStartRow = 2;
constexpr int32_t kCoinKindCoin = 1, kCoinKindEmoney = 2;
constexpr float kCoinTestWhite[4] = {1, 1, 1, 1}, kCoinTestGreen[4] = {0, 1, 0, 1}, kCoinTestRed[4] = {1, 0, 0, 1};
constexpr float kCoinTestNoAdd[4] = {0, 0, 0, 0};
// System sounds of bank 3.
enum { kCoinSoundActive = 2, kCoinSoundInactive = 3, kCoinSoundRefused = 6, kCoinSoundCursor = 11,
       kCoinSoundConsume = 24, kCoinSoundCheckout = 94, kCoinSoundCheckingIn = 97 };

const char16_t *const kCoinTestRows[TeldaneTest::CoinConsumeTest::kMenuRows] = {
    u"[sz:20][ds:2][dsc:80]TESSUM CHECK IN (要 ENABLE_DEBUG_OVCOIN)",
    u"[sz:20][ds:2][dsc:80]TESSUM CHECK OUT (要 ENABLE_DEBUG_OVCOIN)",
    u"[sz:20][ds:2][dsc:80]INITIALIZE",
    u"[sz:20][ds:2][dsc:80]Consume Coin",
    u"[sz:20][ds:2][dsc:80]Consume OvCoin",
    u"[sz:20][ds:2][dsc:80]Supply 100P",
    u"[sz:20][ds:2][dsc:80]---",
    u"[sz:20][ds:2][dsc:80]---",
};

// What each finished consumption logs; others log nothing.
const char *CoinConsumeResultText(int32_t result) {
  switch (result) {
    case kConsumePaid: return "\xe6\xb6\x88\xe8\xb2\xbb\xe6\x88\x90\xe5\x8a\x9f\xe3\x80\x82";
    case kConsumeRefused: return "\xe6\xae\x8b\xe9\xab\x98\xe4\xb8\x8d\xe8\xb6\xb3\xe3\x80\x82";
    case kConsumeMaintenance: return "\xe3\x83\xa1\xe3\x83\xb3\xe3\x83\x86\xe4\xb8\xad";
    case 5: return "\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab";
    case kConsumeFailed: return "\xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc";
    default: return nullptr;
  }
}

TLSoundLib2017::CtrlSound &CoinTestSound() { return TLSoundLib2017::CtrlSound::Get(); }

void DrawCoinTestText(float x, float y, const char *text, const float colour[4]) {
  DrawFontSetText(GetDefaultFontSet(), x, y, 0, text, nullptr, 1, 1, colour, kCoinTestNoAdd, 0, kAnchorStart,
                  kAnchorStart);
}

EntryFrameInput CoinTestFrameInput() {
  const int32_t knobs = GetKnobDelta(kKnobEither, 0, false);
  return {knobs < 0 ? -1 : knobs > 0 ? 1 : 0, IsButtonPressed(kInputStart), IsFxPairPressed(), false,
          IsAnyBtPressed(), false};
}

}  // namespace

int32_t CoinConsumeSupplyAmount(int32_t limit, int32_t extra) {
  const int32_t amount = std::min(limit, extra + kCoinTestSupplyStep);
  return amount > 0 ? amount : 0;
}

namespace TeldaneTest {

CoinConsumeTest::CoinConsumeTest() = default;
CoinConsumeTest::~CoinConsumeTest() = default;

void CoinConsumeTest::Init(bool, intptr_t) {
  cursor_ = kCoinTestStartRow;
  SetCreditOption(2);
  if (!GraphicUtility::LoadPackages(kCoinTestPackages, 4)) ShowHddDataError();
  flow_ = std::make_unique<CoinConsumeFlow>();
  flow_->Create(kCoinTestPriority, nullptr);
  flow_->OpenPaymentSelect(nullptr, 0, 0);
  states_.Init(this, &CoinConsumeTest::StateMenu);
  if (MenuFrame *frame = CreateMenuFrame(0, kCoinTestPriority)) frame->Open();
  if (CMenuBG2 *background = CMenuBG2::Open(kCoinTestBackground)) background->Show();
  CoinTestSound().PlayVoice(8, 5, true);
}

bool CoinConsumeTest::Update(bool, intptr_t) {
  states_.Step();
  flow_->Update(CoinTestFrameInput());
  if (MenuFrame *frame = GetMenuFrame()) frame->Update();
  if (CMenuBG2 *background = CMenuBG2::GetInstance()) background->Update();
  return IsFxPairPressed();
}

void CoinConsumeTest::StateMenu() {
  if (states_.GetStep() == 0)
    MenuIdle();
  else
    MenuCheckIn();
}

void CoinConsumeTest::MenuIdle() {
  if (IsButtonPressed(kInputStart)) {
    Execute();
    return;
  }
  const int32_t delta = GetKnobDelta(kKnobEither, 0, false);
  if (delta == 0) return;
  CoinTestSound().PlayVoice(TLSoundLib2017::kSystemBank, kCoinSoundCursor, false);
  cursor_ = (cursor_ + delta + 8000) % kMenuRows;
}

void CoinConsumeTest::Execute() {
  switch (cursor_) {
    case 0:
      states_.SetStep(1);
      break;
    case 2:
      flow_->Reset();
      [[fallthrough]];
    case 1:
      OvcoinCheckoutIfActive();
      CoinTestSound().PlayVoice(TLSoundLib2017::kSystemBank, kCoinSoundCheckout, false);
      break;
    case 3:
      kind_ = kCoinKindCoin;
      if (!IsPaymentKindAvailable(kind_)) {
        CoinTestSound().PlayVoice(TLSoundLib2017::kSystemBank, kCoinSoundRefused, false);
        break;
      }
      states_.SetNextState(&CoinConsumeTest::StateConsume);
      CoinTestSound().PlayVoice(TLSoundLib2017::kSystemBank, kCoinSoundConsume, false);
      break;
    case 4:
      kind_ = kCoinKindEmoney;
      states_.SetNextState(&CoinConsumeTest::StateConsume);
      break;
    case 5:
      wbq_ovcoin_supply_extra(1, CoinConsumeSupplyAmount(wbq_ovcoin_query_supply_limit(), wbq_ovcoin_query_extra(1)));
      CoinTestSound().PlayVoice(0, 1, false);
      break;
    default:
      break;
  }
}

void CoinConsumeTest::MenuCheckIn() {
  if (states_.GetFramesInStep() == 0) {
    CoinTestSound().PlayVoice(TLSoundLib2017::kSystemBank, kCoinSoundCheckingIn, true);
    StartDeveloperCheckIn(GetCardId());
    return;
  }
  if (wbq_ovcoin_query_checkin_status(nullptr) == WBQ_SESSION_CHECKING_IN) return;
  CoinTestSound().StopVoice(TLSoundLib2017::kSystemBank, kCoinSoundCheckingIn);
  CoinTestSound().PlayVoice(TLSoundLib2017::kSystemBank,
                            IsOvcoinSessionActive() ? kCoinSoundActive : kCoinSoundInactive, false);
  states_.SetStep(0);
}

void CoinConsumeTest::StateConsume() {
  if (states_.IsFirstFrame()) flow_->StartConsume(kind_);
  if (!flow_->IsFinished()) return;
  if (const char *text = CoinConsumeResultText(flow_->GetStatus())) log_misc("CoinConsumeTest", "%s", text);
  flow_->ClearRequest();
  states_.SetNextState(&CoinConsumeTest::StateMenu);
}

void CoinConsumeTest::Draw() {
  flow_->Draw();
  if (MenuFrame *frame = GetMenuFrame()) frame->Draw();
  if (CMenuBG2 *background = CMenuBG2::GetInstance()) background->Draw();
  DrawCoinTestText(kCoinTestRowX, kCoinTestSessionY,
                   IsOvcoinSessionActive() ? "[sz:20][ds:2][dsc:80][c:00CC00]TESSUM SESSION: [c:00FF00]ACTIVE"
                                           : "[sz:20][ds:2][dsc:80][c:00CC00]TESSUM SESSION: [c:CC0000]INACTIVE",
                   kCoinTestWhite);
  const bool idle = states_.IsState(&CoinConsumeTest::StateMenu) && states_.GetStep() == 0;
  if (states_.IsState(&CoinConsumeTest::StateMenu) && states_.GetStep() == 1)
    DrawCoinTestText(kCoinTestCheckingX, kCoinTestSessionY,
                     "[sz:20][ds:2][dsc:80][c:00CC00]TESSUM SESSION: [c:FFFFFF]Checking in...", kCoinTestWhite);
  for (int32_t row = 0; row < kMenuRows; ++row)
    DrawCoinTestText(kCoinTestRowX, kCoinTestFirstRowY + kCoinTestRowPitch * row,
                     GraphicUtility::JapaneseText(kCoinTestRows[row]),
                     row != cursor_ ? kCoinTestWhite : idle ? kCoinTestGreen : kCoinTestRed);
}

void CoinConsumeTest::Term() {
  if (flow_) flow_->Release();
  flow_.reset();
  CMenuBG2::Destroy();
  DestroyMenuFrame();
  CoinTestSound().StopAll();
}

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateCoinConsumeTest() { return new TeldaneTest::CoinConsumeTest; }
