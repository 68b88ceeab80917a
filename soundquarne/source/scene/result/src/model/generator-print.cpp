// The generated cards' print state and the print error window's texts.
// Every slot is walked: a pending card in any slot keeps the window open.
#include "gamedata-records.h"
#include "gamehelper-printed-cards.h"
#include "device-card-printer.h"
#include "result-generator-print.h"
#include "tl2d-guide-text.h"

namespace {

constexpr int32_t kGeneratedCardKind = 5;

const char16_t kPrintErrorMessage[] =
    u"[c:444][ol:1][olc:fff][c:bb0]印刷エラーが発生しました。お店の方をお呼びください。[/c]\n \nエラーの詳細：\n"
    u"[posx:16][c:f80]%s[/c]\n \n[posx:0]エラーが復旧されると自動的に印刷が再開されます。\n"
    u"復旧が不可能な場合はサービスボタンを押してください。\n印刷をスキップしてゲームを続行させることができます。";
const char16_t kPrintingMessage[] =
    u"[ol:6][olc:FFFFFF][ds:4][dsc:DD000000][sz:46][c:99FF00A8:FF00A8][center:]カードを生成しています[br:50]"
    u"しばらくお待ち下さい";

}  // namespace

GeneratorPrintState GetGeneratorPrintState() {
  GeneratorPrintState state = kGeneratorPrintIdle;
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    const RealGeneratorSlot *slot = GetRealGeneratorSlot(i);
    if (!slot || slot->kind != kGeneratedCardKind) continue;
    if (slot->state == kSlotQueued || slot->state == kSlotPrinting)
      state = IsCardPrinterReady() ? kGeneratorPrinting : kGeneratorPrintError;
    else if (slot->state == kSlotFailed && state < kGeneratorPrinting)
      state = kGeneratorPrintError;
  }
  return state;
}

bool GetGeneratorErrorText(GeneratorPrintState state, const char *printerError, GeneratorErrorText *out) {
  if (state == kGeneratorPrinting) {
    *out = {"er_tx2", GraphicUtility::JapaneseText(kPrintingMessage)};
    return true;
  }
  if (state != kGeneratorPrintError) return false;
  // The detail goes in as a value: the message's markup stays the program's.
  std::string message = GraphicUtility::JapaneseText(kPrintErrorMessage);
  message.replace(message.find("%s"), 2, printerError ? printerError : "");
  *out = {"er_tx", message};
  return true;
}
