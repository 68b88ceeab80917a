// The generator menu's purchase: the charge through the payment dialogue,
// which asks for the PIN again past the e-money notch and explains a
// refused or failed charge in its window, then the pull itself: the cards
// recorded to print, the generator's power, the window of the drawn cards
// and the appeal cards and crews they unlocked, announced in turn. Only a
// paid charge draws; whatever fails leaves the credit as it was and ends
// the menu once the player was told.
#include <algorithm>

#include "app-debug-trace.h"
#include "entry-generator-select.h"
#include "entry-payment.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-generator-type.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamehelper-appeal.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-crews.h"
#include "gamehelper-genesis.h"
#include "gamehelper-generator.h"
#include "gamehelper-pcb-events.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-printed-cards.h"
#include "network-entry.h"
#include "network-pcb-event.h"

namespace {

constexpr int32_t kPrintKind = 5;
constexpr float kPrintScale = 0.75f;
constexpr int32_t kResultPriorityOffset = 2;
enum { kPullDraw = 0, kPullAppealCards = 1, kPullCrews = 2, kPullReport = 4 };

// The cabinet's bookkeeping counts the pulls by how they were paid.
void CountGeneratorPulls(int32_t paymentType, int32_t pulls) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (settings == nullptr) return;
  if (paymentType == kPaymentGeneratorOvcoin) settings->GetBookkeeping()->AddDrawsFirst(pulls);
  else settings->GetBookkeeping()->AddDrawsSecond(pulls);
}

// Why a purchase was not charged is for the developer's trace and dump,
// not for the player, whom the payment window has told.
void TraceUnpaid(const char *why) {
  DebugTrace("%s", why);
  WriteDebugDump();
}

}  // namespace

void CGeneratorSelectComponent::StatePay() {
  if (state_.IsFirstFrame()) {
    done_ = true;
    if (IsOvcoinDeclined() != 0) return state_.SetNextState(&CGeneratorSelectComponent::StateExit);
    const PaymentPriceInfo price = MakePaymentPrice(pullType_);
    if (price.paymentClass != kPaymentClassCredit && price.paymentClass != kPaymentClassService) {
      TraceUnpaid("Can't Pay TESSUM&CREDIT");
      return state_.SetNextState(&CGeneratorSelectComponent::StateExit);
    }
    payment_.StartConsume(pullType_, pulls_);
    return;
  }
  if (!payment_.HasResult()) return;
  payResult_ = payment_.GetResult();
  if (payResult_ == kConsumePaid) return state_.SetNextState(&CGeneratorSelectComponent::StatePull);
  TraceUnpaid("Can't Pay CREDIT");
  state_.SetNextState(&CGeneratorSelectComponent::StateExit);
}

void CGeneratorSelectComponent::Pull() {
  const GeneratorTypeRecord *record = nullptr;
  for (int32_t i = 0; i < generatorCount_ && record == nullptr; ++i)
    if (generators_[i]->id == pullGenerator_) record = generators_[i];
  pull_ = GeneratorPull{};
  if (record == nullptr) return;
  CountGeneratorPulls(pullType_, pulls_);
  pull_.generatorId = record->id;
  pull_.gauge = GetGeneratorGauge(*record);
  // A full gauge pays for a card the player lacks.
  if (!DrawPrizes(*record, pull_.cards, pulls_, pull_.gauge.IsFull())) return;
  pull_.count = pulls_;
  const int32_t power = GeneratorPullPowers(pull_.gauge, pull_.count, pull_.powers);
  if (pull_.gauge.HasPower()) SetPlayerItemType7(record->id, power);
  for (int32_t i = 0; i < pull_.count; ++i) {
    pull_.fresh[i] = GetPlayerItemType4Count(pull_.cards[i]) <= 0;
    AddRealGeneratorCard(pull_.cards[i], kPrintKind, pull_.powers[i], pullGenerator_, nullptr, 0, 0, 0, kPrintScale);
  }
  CollectUnlocks();
}

void CGeneratorSelectComponent::CollectUnlocks() {
  unlockedCards_.clear();
  unlockedCrews_.clear();
  unlockShown_ = 0;
  for (int32_t i = 0; i < pull_.count; ++i) {
    const GenesisCardDefinition *card = GetGeneratorCardInfo(pull_.cards[i]);
    if (card == nullptr || card->appeal_card_id == 0 || !IsAppealCardNew(card->appeal_card_id)) continue;
    CountAppealCardItem(card->appeal_card_id);
    // Counted, but announced only once the player can show it: a card
    // without its record or not yet in force is not.
    if (!IsAppealCardNew(card->appeal_card_id) && unlockedCards_.size() < kGeneratorMostUnlockedCards)
      unlockedCards_.push_back(card->appeal_card_id);
  }
  if (!IsPlayerEntered()) return;
  for (int32_t crew = 0; crew < kCrewCount; ++crew) {
    const bool drawn = std::any_of(pull_.cards, pull_.cards + pull_.count, [crew](int32_t row) {
      const GenesisCardDefinition *card = GetGeneratorCardInfo(row);
      return card != nullptr && card->character_id == crew;
    });
    if (drawn && GrantCrewBaseForm(crew)) unlockedCrews_.push_back(crew);
  }
}

// One frame of the announcements of `ids`, in turn; true once all are done.
bool CGeneratorSelectComponent::StepUnlocks(int32_t kind, const std::vector<int32_t> &ids) {
  const GeneratorSelectLinks &links = GetGeneratorSelectLinks();
  if (unlockOpen_ && !links.stepUnlock()) return false;
  if (unlockOpen_) links.closeUnlock();
  unlockOpen_ = false;
  while (!unlockOpen_ && unlockShown_ < ids.size())
    unlockOpen_ = links.openUnlock(kind, ids[unlockShown_++], GetPriority() + kResultPriorityOffset);
  if (unlockOpen_) return false;
  unlockShown_ = 0;
  return true;
}

void CGeneratorSelectComponent::StatePull() {
  const GeneratorSelectLinks &links = GetGeneratorSelectLinks();
  switch (state_.GetStep()) {
    case kPullDraw:
      if (state_.IsFirstFrame()) {
        Pull();
        if (pull_.count == 0) return state_.SetStep(kPullReport);
        resultOpen_ = links.openResult(pull_, GetPriority() + kResultPriorityOffset);
      }
      if (resultOpen_ && !links.stepResult(start_, timeUp_)) return;
      if (resultOpen_) links.closeResult();
      resultOpen_ = false;
      return state_.SetStep(kPullAppealCards);
    case kPullAppealCards:
      if (!StepUnlocks(kGeneratorUnlockAppealCard, unlockedCards_)) return;
      unlockedCards_.clear();
      return state_.SetStep(kPullCrews);
    case kPullCrews:
      if (!StepUnlocks(kGeneratorUnlockCrew, unlockedCrews_)) return;
      return state_.SetStep(kPullReport);
    default:
      ReportPull();
      state_.SetNextState(&CGeneratorSelectComponent::StateExit);
  }
}

void CGeneratorSelectComponent::ReportPull() {
  done_ = true;
  if (pull_.count == 0) return;
  if (PlayerInfoData *player = GetPlayerInfoRecord()) player->print_card_count = static_cast<uint32_t>(pull_.count);
  SetGeneratorSelectedFlag(1);
  if (pullType_ == kPaymentGeneratorOvcoin || pull_.count > 1) {
    SetSpecialGeneratorFlag(1);
    SendPcbEvent(kPcbEventPrintPremium);
  }
  SendPcbEvent(kPcbEventPrintCards1 + pull_.count - 1);
}
