// Outside bytes as the board's replies to each of the payment service's
// five channels, through the parsers the per-frame update runs: a reply is
// taken or refused, and whatever it held, the results stay in range and
// the names stay terminated within their fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "partner-service.h"
#include "service/service-replies.h"

namespace {

void check(const PartnerService &s) {
  for (int32_t i = 1; i < kPartnerPriceCount; ++i)
    if (s.prices[i] < -1 || s.prices[i] > 255) std::abort();
  if (s.payment_flag != 0 && s.payment_flag != 1) std::abort();
  if (s.payment_detail < -1 || s.payment_detail > 255 || s.payment_result < 0 || s.payment_result > 255) std::abort();
  if (s.name_wide[kPartnerNameUnits - 1] != 0) std::abort();
  if (std::memchr(s.name_cp936, 0, sizeof s.name_cp936) == nullptr) std::abort();
  if (std::memchr(s.name_utf8, 0, sizeof s.name_utf8) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const int32_t length = (int32_t)(size > kPayoutReplySize ? kPayoutReplySize : size);
  for (int32_t channel = 1; channel < kPartnerServiceChannels; ++channel) {
    PartnerService s = {};
    PartnerService_ResetChannel(&s, channel);
    PartnerService_HandleReply(&s, channel, true, data, length);
    check(s);
    if (s.valid[channel] && (length <= 5 || data[0] != 1 || data[1] != channel)) std::abort();
  }
  return 0;
}
