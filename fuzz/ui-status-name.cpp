// Credit-library status names through the error status box. Input: one
// byte saying whether the online service answers, its status word 1 (four
// bytes), the error number (four bytes), then the name. Every name must
// land on a network status (7..24) and the box must show it with its code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ov3-control.h"
#include "ui-error-status.h"
#include "ui-partner-error.h"

namespace {

bool g_serviceAnswers;
int32_t g_serviceWord1;

void IgnoreCode(const char *) {}

}  // namespace

// The online client's status query, answered from the input.
extern "C" int32_t ov3_query(uint32_t cmd, const char *, void *out, int32_t size) {
  if (cmd != 16 || !g_serviceAnswers || size < 12) return -1;
  int32_t words[3] = {0, g_serviceWord1, 0};
  std::memcpy(out, words, sizeof words);
  return 12;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 9) return 0;
  g_serviceAnswers = data[0] & 1;
  int32_t number;
  std::memcpy(&g_serviceWord1, data + 1, 4);
  std::memcpy(&number, data + 5, 4);
  std::string name(reinterpret_cast<const char *>(data + 9), size - 9);
  SetPartnerErrorSink(IgnoreCode);
  static CErrorStatus *status = [] {
    CErrorStatus *box = GetErrorStatus();
    box->Create(0);
    return box;
  }();
  int32_t shown = StatusFromName(name.c_str());
  if (shown < 7 || shown > 24) std::abort();
  // A status shown already answers false and stays.
  status->SetStatus(25, 0);  // a notice that no name maps to
  if (!status->SetStatusByName(name.c_str(), number) || status->GetStatus() != shown) std::abort();
  const char *code = status->GetLine(CErrorStatus::kCodeLine).GetText();
  if (shown != kStatusBlank && std::strncmp(code, "5-20", 4) != 0) std::abort();
  return 0;
}
