// The credit mode the main flow and the entry flow set, and the credit
// options read with it.
#include "footer/footer-internal.h"
#include "ui-credit-footer.h"
#include "wbq.h"

namespace {

int32_t g_creditMode = kCreditModeNone;
wbq_credit_options g_creditOptions = {};

}  // namespace

void SetCreditOption(int32_t mode) {
  g_creditMode = mode;
  if (mode == kCreditModeNone) wbq_credit_reset();
  // A library that does not answer leaves no free play behind.
  if (mode == kCreditModeCredits && wbq_credit_get_option_blocking(&g_creditOptions) != WBQ_OK)
    g_creditOptions = {};
}

int32_t GetCreditOption() { return g_creditMode; }

bool IsCreditFreePlay() { return g_creditOptions.bytes[0] != 0; }

namespace ui_footer {

void ResetCreditMode() { g_creditMode = kCreditModeNone; }

}  // namespace ui_footer
