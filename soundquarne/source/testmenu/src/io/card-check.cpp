// CICCardCheckTestMenuScene (IC CARD CHECK): reads cards in a loop and
// shows the kind of the last one. A read the reader does not finish in 60
// frames is abandoned and started again.
#include "device-card-unit.h"
#include "device-table.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

constexpr int32_t kBusyFrames = 60;
constexpr int32_t kResultFrames = 40;
constexpr int32_t kAbortedFrames = 119;

class CICCardCheckTestMenuScene : public CTestMenuPage<CICCardCheckTestMenuScene> {
 public:
  void StateRead();
  void StateAborted();

 protected:
  bool AttachPage(intptr_t) override {
    ShowTitles("IC CARD CHECK", nullptr, kFooterExitOnly);
    card_found_ = false;
    card_kind_ = 1;
    StartStates(&CICCardCheckTestMenuScene::StateRead);
    return true;
  }
  void DrawPage() override;

 private:
  bool card_found_ = false;
  int32_t card_kind_ = 1;
};

void CICCardCheckTestMenuScene::StateRead() {
  CCardUnitDevice *reader = GetCardUnitDevice();
  if (IsTestMenuKeyPressed(kTestKeysExecute)) {
    if (reader) reader->ResetCardRead();
    holder_.SetNextState(&CICCardCheckTestMenuScene::StateAborted);
    return;
  }
  if (!reader) return;
  switch (holder_.GetStep()) {
    case 0:
      reader->StartRead(false);
      holder_.SetStep(1);
      break;
    case 1:
      if (!reader->IsBusy()) {
        card_found_ = reader->IsCardRead();
        card_kind_ = reader->GetCardType();
        holder_.SetStep(2);
      } else if (holder_.GetFramesInStep() > kBusyFrames) {
        card_found_ = false;
        reader->ResetCardRead();
        holder_.SetStep(1);
      }
      break;
    default:
      if (holder_.GetFramesInStep() > kResultFrames) holder_.SetStep(0);
      break;
  }
}

void CICCardCheckTestMenuScene::StateAborted() {
  if (holder_.GetStep() != 0) {
    ReturnProcess(0);
    return;
  }
  PrintTextEx(kTestMenuCentreX, kTestMenuStatusY, kTestMenuRed, kTestMenuFontPlain,
              kTestMenuAlignCentre, "ABORTED");
  if (IsTestMenuKeyPressed(kTestKeysExecute) || holder_.GetFramesInStep() > kAbortedFrames)
    holder_.SetStep(1);
}

void CICCardCheckTestMenuScene::DrawPage() {
  PrintTextEx(kTestMenuRowX, kTestMenuFirstRowY, kTestMenuWhite, kTestMenuFontPlain,
              kTestMenuAlignLeft, "IC CARD");
  if (card_found_)
    PrintTextEx(kTestMenuValueX, kTestMenuFirstRowY, kTestMenuGreen, kTestMenuFontPlain,
                kTestMenuAlignLeft, "OK[%d]", card_kind_);
  else
    PrintTextEx(kTestMenuValueX, kTestMenuFirstRowY, kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignLeft, "---");
  if (!card_found_ && !holder_.IsState(&CICCardCheckTestMenuScene::StateAborted))
    PrintTextEx(kTestMenuCentreX, kTestMenuStatusY, kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignCentre, "TOUCH THE IC CARD TO THE IC CARD READER.");
}

}  // namespace

CProcess *CreateICCardCheckTestMenuScene() { return new CICCardCheckTestMenuScene; }
