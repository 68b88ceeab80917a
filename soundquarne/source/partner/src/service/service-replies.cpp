// The channels' reply parsers. A name is cut to what its fields hold: 8
// UTF-16 units (a pair of surrogates is never split) and 32 bytes of code
// page 936, where a character without a code is "?".
#include <cstring>

#include "app-property-strings.h"
#include "service/service-replies.h"

namespace {

constexpr int32_t kHead = 4;

int32_t length_field(const uint8_t *r) { return r[2] | r[3] << 8; }

int32_t read32(const uint8_t *p) { return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24); }

// One UTF-8 character at text[*at] (advanced past it); U+FFFD for a bad one.
uint32_t next_code_point(const char *text, size_t *at) {
  const auto *s = reinterpret_cast<const uint8_t *>(text);
  uint32_t c = s[(*at)++];
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (c < 0x80) return c;
  if (extra == 0) return 0xFFFD;
  c &= 0x3F >> extra;
  for (int i = 0; i < extra; ++i) {
    if ((s[*at] & 0xC0) != 0x80) return 0xFFFD;
    c = c << 6 | (s[(*at)++] & 0x3F);
  }
  return c;
}

void append_utf8(char *out, size_t *used, uint32_t c) {
  if (c < 0x80) {
    out[(*used)++] = (char)c;
  } else if (c < 0x800) {
    out[(*used)++] = (char)(0xC0 | c >> 6);
    out[(*used)++] = (char)(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out[(*used)++] = (char)(0xE0 | c >> 12);
    out[(*used)++] = (char)(0x80 | (c >> 6 & 0x3F));
    out[(*used)++] = (char)(0x80 | (c & 0x3F));
  } else {
    out[(*used)++] = (char)(0xF0 | c >> 18);
    out[(*used)++] = (char)(0x80 | (c >> 12 & 0x3F));
    out[(*used)++] = (char)(0x80 | (c >> 6 & 0x3F));
    out[(*used)++] = (char)(0x80 | (c & 0x3F));
  }
}

// The UTF-8 name into the wide field and, as cut, back into UTF-8.
void store_wide(PartnerService *s, const char *utf8) {
  size_t at = 0, units = 0, used = 0;
  while (utf8[at]) {
    uint32_t c = next_code_point(utf8, &at);
    size_t need = c >= 0x10000 ? 2 : 1;
    if (units + need > kPartnerNameUnits - 1) break;
    if (need == 2) {
      s->name_wide[units++] = (char16_t)(0xD800 + ((c - 0x10000) >> 10));
      s->name_wide[units++] = (char16_t)(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      s->name_wide[units++] = (char16_t)c;
    }
    append_utf8(s->name_utf8, &used, c);
  }
}

bool parse_flag(PartnerService *s, const uint8_t *r) {
  if (length_field(r) != 2) return false;
  s->payment_flag = r[5] != 0 ? 1 : 0;
  return true;
}

bool parse_name(PartnerService *s, const uint8_t *r) {
  char utf8[kPartnerNameUtf8Size + 1] = {};
  const int32_t limit = length_field(r) < kPartnerNameUtf8Size ? length_field(r) : kPartnerNameUtf8Size;
  for (int32_t i = 0; i < limit && kHead + 1 + i < kPayoutReplySize && r[kHead + 1 + i]; ++i) utf8[i] = (char)r[kHead + 1 + i];
  store_wide(s, utf8);
  if (ConvertTextEncoding("UTF-8", "GBK", s->name_utf8, s->name_cp936, kPartnerNameCp936Size) < 0) return false;
  return true;
}

bool parse_prices(PartnerService *s, const uint8_t *r) {
  const int32_t end = kHead + length_field(r);
  for (int32_t at = kHead + 1; at < end && at + 1 < kPayoutReplySize; at += 2)
    if (r[at] >= 1 && r[at] <= 6) s->prices[r[at]] = r[at + 1];
  return true;
}

bool parse_payment(PartnerService *s, const uint8_t *r) {
  if (length_field(r) != 6) return false;
  s->payment_result = r[4];
  if (s->payment_result == 1 || s->payment_result == 2) {
    s->payment_detail = s->payment_result == 1 ? r[5] : -1;
    s->payment_value = s->amount = read32(r + 6);
  } else {
    s->payment_detail = s->payment_value = -1;
  }
  return true;
}

bool parse_amount(PartnerService *s, const uint8_t *r) {
  if (length_field(r) != 5) return false;
  s->amount = read32(r + 5);
  return true;
}

bool parse(PartnerService *s, int32_t channel, const uint8_t *r) {
  switch (channel) {
    case 1: return parse_flag(s, r);
    case 2: return parse_name(s, r);
    case 3: return parse_prices(s, r);
    case 4: return parse_payment(s, r);
    case 5: return parse_amount(s, r);
    default: return false;
  }
}

}  // namespace

void PartnerService_ResetChannel(PartnerService *s, int32_t channel) {
  if (channel < 0 || channel >= kPartnerServiceChannels) return;
  s->valid[channel] = 0;
  switch (channel) {
    case 1: s->payment_flag = 0; break;
    case 2:
      std::memset(s->name_wide, 0, sizeof s->name_wide);
      std::memset(s->name_cp936, 0, sizeof s->name_cp936);
      std::memset(s->name_utf8, 0, sizeof s->name_utf8);
      break;
    case 3:
      for (int32_t &price : s->prices) price = -1;
      break;
    case 4:
      s->payment_result = 3;
      s->payment_detail = s->payment_value = -1;
      break;
    case 5: s->amount = 0; break;
    default: break;
  }
}

void PartnerService_HandleReply(PartnerService *s, int32_t channel, bool read, const uint8_t *reply,
                                int32_t length) {
  uint8_t r[kPayoutReplySize] = {};
  if (read && reply && length > 0) std::memcpy(r, reply, length < kPayoutReplySize ? length : kPayoutReplySize);
  bool accepted = read && length > 5 && r[0] == 1 && r[1] == channel && (channel == 4 || r[4] == 0);
  PartnerService_ResetChannel(s, channel);
  if (accepted && parse(s, channel, r)) {
    s->valid[channel] = 1;
    return;
  }
  PartnerService_ResetChannel(s, channel);
}
