// A partner player for the footer's tests: the payment service answered
// as the board would, the flag on or off, the amount and the name.
#ifndef UI_OVERLAY_TESTS_PARTNER_MEMBER_H
#define UI_OVERLAY_TESTS_PARTNER_MEMBER_H

#include <cstring>
#include <string>
#include <vector>

#include "partner-service.h"

namespace overlay_test {

inline std::vector<uint8_t> &PartnerReply() {
  static std::vector<uint8_t> reply;
  return reply;
}

// Each request is answered at once with the reply set before it.
inline const PartnerPayoutChannel *AnsweringPayout() {
  static const PartnerPayoutChannel channel = {
      [](const uint8_t *, int) -> int64_t { return 1; },
      [](int64_t) { return true; },
      [](int64_t, uint8_t *buffer, int *length) {
        std::memcpy(buffer, PartnerReply().data(), PartnerReply().size());
        *length = (int)PartnerReply().size();
        return true;
      },
      [](int64_t) {}};
  return &channel;
}

inline void ScriptPartnerMember(bool member, int32_t amount, const std::string &name) {
  PartnerService_SetPayoutChannel(AnsweringPayout());
  PartnerService_Stop();
  PartnerService_Start();
  PartnerReply() = {1, 1, 2, 0, 0, (uint8_t)member};
  PartnerService_StartRequest1();
  PartnerService_Update();
  PartnerReply() = {1, 2, (uint8_t)(name.size() + 2), 0, 0};
  PartnerReply().insert(PartnerReply().end(), name.begin(), name.end());
  PartnerReply().push_back(0);
  PartnerService_StartRequest2();
  PartnerService_Update();
  PartnerReply() = {1, 5, 5, 0, 0};
  for (int i = 0; i < 4; ++i) PartnerReply().push_back((uint8_t)((uint32_t)amount >> (8 * i)));
  PartnerService_StartRequest5(1);
  PartnerService_Update();
  PartnerService_SetPayoutChannel(nullptr);
}

}  // namespace overlay_test

#endif
