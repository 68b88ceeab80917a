// What the footer reads from services that come later: the network
// system's service-credit counter and the partner service's member
// answers. Until the entry flow asks the partner service nobody is a
// member, so the partner line stays hidden.
#ifndef UI_FOOTER_STAND_INS_H
#define UI_FOOTER_STAND_INS_H

#include <cstdint>

// Service credits granted since start, read with the coin counter.
void AddServiceCredit();
int32_t GetServiceCreditCount();

enum { kPartnerMemberNameChars = 17, kPartnerMemberNameSize = 4 * kPartnerMemberNameChars + 1 };

struct PartnerServiceMember {
  bool member;   // the first request's answer
  int32_t value; // the fifth request's answer
  char name[kPartnerMemberNameSize];  // the second's, UTF-8
};

const PartnerServiceMember &GetPartnerServiceMember();
// The entry flow's answers; the name is cut to 17 characters.
void SetPartnerServiceMember(bool member, int32_t value, const char *name);

#endif
