// The information: the news items of the common data the player has not
// seen, one after another in the news window, each until START or its
// countdown, the knob moving a body that does not fit. No item ends the
// child at once; it always returns 0.
#include "app-debug-trace.h"
#include "device-buttons.h"
#include "device-input.h"
#include "entry-children.h"
#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "gamehelper-events.h"
#include "gamehelper-player.h"
#include "gamehelper-notices.h"
#include "ui-default-font-set.h"

namespace {

constexpr int32_t kNewsEntries = 20;
constexpr int32_t kNewsSeconds = 20;
constexpr int32_t kNewsPriority = 70;
constexpr int32_t kNewsX = 0, kNewsY = 450;
constexpr int32_t kNewsKnobMode = 3;
// Kinds of a news entry: shown once a day; while the jackpot campaign has
// stock the player has not won; while the factory has free stock the
// player lacks; while the factory runs and has goods in stock the player
// lacks; shown once for good.
enum { kNewsDaily = 0, kNewsJackpot = 1, kNewsFactoryStock = 2, kNewsFactoryGoods = 3, kNewsOnce = 4 };

bool TakeNews(const NewsEntry &entry) {
  switch (entry.param_num_5) {
    case kNewsDaily:
      if (IsInformationSeenToday(entry.extend_id)) return false;
      MarkInformationSeenToday(entry.extend_id);
      return true;
    case kNewsJackpot:
      return GetCommonGameData()->GetCampaign7StockCount() > 0 && IsCampaignJackpotOpen();
    case kNewsFactoryStock:
      return GetCommonGameData()->CountFreeFactoryStock() > 0 && HasNewFactoryStock();
    case kNewsFactoryGoods:
      return IsEventActive("FACTORY") && HasNewFactoryGoods();
    case kNewsOnce:
      if (IsInformationSeenEver(entry.extend_id)) return false;
      MarkInformationSeenEver(entry.extend_id);
      return true;
    default:
      return true;
  }
}

}  // namespace

CProcess *CreateCardEntryInformationScene() { return new CCardEntryInformationScene; }

bool CCardEntryInformationScene::OnAttach(intptr_t data) {
  CrashLogPrintf("CCardEntryInformationScene::OnAttach");
  if (!AttachTo(data, &CCardEntryInformationScene::StateFuncNews)) return false;
  if (!work_->frame.IsBaseOutDone()) work_->frame.SetBaseLabel("out");
  SetupNews();
  MoveChild();
  return true;
}

void CCardEntryInformationScene::OnDetach() {
  infoFrame_.Release();
  CrashLogPrintf("CCardEntryInformationScene::OnDetach");
  CBaseScene::OnDetach();
}

void CCardEntryInformationScene::MoveChild() {
  CCardEntryChild::MoveChild();
  infoFrame_.Update();
}

void CCardEntryInformationScene::OnRender() {
  CCardEntryChild::OnRender();
  infoFrame_.Draw();
}

void CCardEntryInformationScene::SetupNews() {
  CRecentInformationList &list = infoFrame_.GetList();
  list.Clear();
  NewsEntry entry;
  for (int32_t index = 0; index < kNewsEntries && GetNewsEntry(index, &entry); ++index)
    if (TakeNews(entry))
      list.AddItem(entry.param_str_1, entry.param_str_2, static_cast<uint32_t>(entry.param_num_2), entry.param_num_3);
  infoFrame_.Release();
  infoFrame_.SetPosition(kNewsX, kNewsY);
  infoFrame_.SetClipRect(9999, 9999, 1, 1);
  infoFrame_.SetFontSet(GetDefaultFontSet());
  infoFrame_.Create(kNewsPriority);
}

void CCardEntryInformationScene::StateFuncNews() {
  if (infoFrame_.GetList().GetCount() == 0) {
    ReturnOk();
    return;
  }
  switch (states_.GetStep()) {
    case 0:
      if (IsEntryFrame()) {
        infoFrame_.Open();
        CardEntryComponent::PlaySystemSound(kEntryOpenSound);
        work_->frame.StartTimer(kNewsSeconds);
        work_->frame.StopTimer();
      }
      if (infoFrame_.IsOpen()) {
        work_->frame.ResumeTimer();
        SetStep(1);
      }
      break;
    case 1:
      if (IsEntryFrame()) Guide(true, false, false, false, false, infoFrame_.CanScroll());
      if (work_->frame.IsTimerLooping() || IsStartPressed()) {
        ClearGuide();
        work_->frame.StartTimer(0);
        SetStep(2);
      } else {
        infoFrame_.ScrollBy(GetKnobDelta(kKnobVolR, kNewsKnobMode, false));
      }
      break;
    default:
      if (IsEntryFrame()) {
        infoFrame_.Close();
        CardEntryComponent::PlaySystemSound(kEntryCloseSound);
      }
      if (!infoFrame_.IsClosed()) break;
      if (infoFrame_.NextItem()) {
        SetStep(0);
      } else {
        ReturnOk();
      }
      break;
  }
}
