// The wait for generated cards still printing at the end of a play: the
// print error window opens while any is pending and tells the printer's
// error; SERVICE gives the prints up; once none is pending the window
// plays out, the reminder to take the cards plays while any is still to
// come out, and the chain ends. The card printer never reports ready on
// this cabinet, so a pending card is always shown as the error.
#include <string>

#include "device-buttons.h"
#include "device-card-printer.h"
#include "device-input.h"
#include "gamehelper-printed-cards.h"
#include "kzm-log.h"
#include "result-memorial-print.h"
#include "scene-generator-error.h"
#include "total-result-scene.h"
#include "total/total-common.h"

namespace {

// The printer's error as the window's detail line: its code.
std::string TotalPrinterErrorText() {
  CCardPrinterDevice *printer = CCardPrinterDevice::GetInstance();
  return printer ? "ERROR " + std::to_string(printer->GetErrorCode()) : std::string();
}

}  // namespace

void CTotalResultScene::StateFuncGeneratorPrint() {
  Trace("StateFuncGeneratorPrint");
  switch (states_.GetStep()) {
    case 0:
      generatorError_ = new CGeneratorError_OLD;
      generatorError_->Reset();
      states_.SetStep(1);
      return;
    case 1:
      FollowGeneratorPrints();
      return;
    default:
      FollowCardRemind();
      return;
  }
}

// The reminder to take the printed cards while any is still to come out;
// none pending closes it.
void CTotalResultScene::FollowCardRemind() {
  const int32_t pending = CountPendingGeneratorCards();
  if (memorialTotal_) {
    if (states_.GetFramesInStep() == 0 && pending > 0) memorialTotal_->ShowCardRemind();
    if (pending < 1) memorialTotal_->RequestCancel();
    if (!memorialTotal_->IsIdle()) return;
  }
  states_.SetNextState(&CTotalResultScene::StateFuncEnd);
}

void CTotalResultScene::FollowGeneratorPrints() {
  GeneratorPrintState print = GetGeneratorPrintState();
  if (states_.GetFramesInStep() == 0) {
    if (print == kGeneratorPrintIdle) {
      states_.SetStep(2);
      return;
    }
    log_info(total::kModule, "generated cards are still printing: the print window opens");
    generatorError_->Restart();
    return;
  }
  if (!generatorError_->IsIdle()) return;
  if (print == kGeneratorPrintIdle) {
    if (generatorError_->IsIdleAndSettled()) states_.SetStep(2);
    else generatorError_->Setup();
    return;
  }
  if (print == kGeneratorPrintError && IsButtonPressed(kInputService)) {
    ConsumeServicePress();
    AbandonRealGeneratorSlots();
    log_info(total::kModule, "the generated cards' prints are given up");
  }
}

void CTotalResultScene::UpdateGeneratorError() {
  if (!generatorError_) return;
  generatorError_->UpdateTexts(GetGeneratorPrintState(), TotalPrinterErrorText().c_str());
  generatorError_->Update();
}
