/*
 * Passes an error's code text to a replaceable sink, which by default tells the partner board.
 */
#include "ui-partner-error.h"

#include <atomic>

#include "device-mirtintr.h"
#include "device-table.h"

namespace {

constexpr int kPlayerStateError = 5;

void TellPartnerBoard(const char *code_text) {
  MirtINTRDevice *partner = GetMirtINTRDevice();
  if (!partner) return;
  partner->RefreshPlayerState(kPlayerStateError, 0);
  partner->SendFaultCode(code_text);
}

std::atomic<PartnerErrorSink> g_sink{TellPartnerBoard};

}  // namespace

void TellPartnerOfError(const char *code_text) { g_sink.load()(code_text); }

// Returns the sink it replaces, so a caller can restore it; null selects the default.
PartnerErrorSink SetPartnerErrorSink(PartnerErrorSink sink) {
  return g_sink.exchange(sink ? sink : TellPartnerBoard);
}
