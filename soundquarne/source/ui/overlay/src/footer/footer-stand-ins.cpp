// Until the network system and the partner service exist: the counter and
// the member answers live here.
#include <cstring>

#include "ui-footer-stand-ins.h"

namespace {

int32_t g_serviceCredits = 0;
PartnerServiceMember g_member = {};

// The byte length of at most `chars` UTF-8 characters of text, within
// the name's buffer.
size_t Utf8Prefix(const char *text, size_t chars) {
  size_t at = 0, seen = 0;
  for (; text[at] && at < kPartnerMemberNameSize - 1; ++at) {
    bool starts_character = ((unsigned char)text[at] & 0xC0) != 0x80;
    if (starts_character && seen++ == chars) break;
  }
  return at;
}

}  // namespace

void AddServiceCredit() { ++g_serviceCredits; }
int32_t GetServiceCreditCount() { return g_serviceCredits; }

const PartnerServiceMember &GetPartnerServiceMember() { return g_member; }

void SetPartnerServiceMember(bool member, int32_t value, const char *name) {
  g_member.member = member;
  g_member.value = value;
  size_t length = name ? Utf8Prefix(name, kPartnerMemberNameChars) : 0;
  std::memcpy(g_member.name, name ? name : "", length);
  g_member.name[length] = '\0';
}
