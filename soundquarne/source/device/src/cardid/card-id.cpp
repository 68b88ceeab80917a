// The card-ID code. A code is 16 groups of 5 bits: 13 groups carry the 64
// cipher bits and one padding bit, then a marker (1) and the kind, all
// XOR-chained from the kind on; the last group is a weighted checksum.
#include "device-card-id.h"

#include <cstring>

#include "cardid/des.h"
#include "kzm-log.h"

const char kCardIdDefaultKey[] = "Tq7#mWv2Lp9Zr4Nd8Xs1Kf6!";

namespace {

enum { kGroups = 16, kCipherGroups = 13, kMarkerGroup = 13, kKindGroup = 14, kSumGroup = 15 };

const char kAlphabet[] = "0123456789ABCDEFGHJKLMNPRSTUWXYZ";
const char kVersionText[] = "Jan 23 2014";

struct CardIdKeys {
  DesSchedule schedules[3];
  bool installed;
};

CardIdKeys g_keys;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int LetterValue(char c) {
  const char *found = c ? std::strchr(kAlphabet, c) : nullptr;
  return found ? static_cast<int>(found - kAlphabet) : -1;
}

// Weights 1, 2, 3 in turn, folded into 5 bits with an end-around carry.
int Checksum(const int v[kGroups]) {
  int sum = 0;
  for (int i = 0; i < kSumGroup; ++i) sum += v[i] * (i % 3 + 1);
  while (sum >= 32) sum = (sum & 31) + (sum >> 5);
  return sum & 31;
}

bool UidMatchesKind(const uint8_t uid[8], int32_t kind) {
  switch (kind) {
    case kCardIdKindIso15693: return uid[7] == 0xE0 && uid[6] == 0x04;
    case kCardIdKindFelica: return uid[7] < 0x10;
    case kCardIdKindOther: return uid[7] == 0x40;
    default: return false;
  }
}

void EnsureKeys() {
  if (!g_keys.installed) SetCardIdKey(nullptr);
}

uint64_t LoadBlock(const uint8_t bytes[8]) {
  uint64_t block = 0;
  for (int i = 0; i < 8; ++i) block = (block << 8) | bytes[i];
  return block;
}

void StoreBlock(uint64_t block, uint8_t bytes[8]) {
  for (int i = 7; i >= 0; --i, block >>= 8) bytes[i] = static_cast<uint8_t>(block);
}

}  // namespace

int32_t ParseCardUid(uint8_t uid[8], const char *text) {
  if (!uid || !text || std::strlen(text) != 16) return kCardIdBadUid;
  uint8_t parsed[8];
  for (int i = 0; i < 8; ++i) {
    int high = HexValue(text[2 * i]);
    int low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return kCardIdBadUid;
    parsed[7 - i] = static_cast<uint8_t>(high << 4 | low);
  }
  std::memcpy(uid, parsed, sizeof parsed);
  return kCardIdOk;
}

namespace {

// Only the refusal is logged, never the key or why it was refused.
int32_t RefuseKey() {
  log_warning("CardId", "card-ID key refused; the key before stays in force");
  return -1;
}

}  // namespace

int32_t SetCardIdKey(const char *key) {
  if (!key) key = kCardIdDefaultKey;
  size_t length = std::strlen(key);
  if (length == 0) return RefuseKey();
  uint8_t bytes[3][8];
  for (size_t i = 0; i < sizeof bytes; ++i) {
    bytes[i / 8][i % 8] = static_cast<uint8_t>(static_cast<uint8_t>(key[i % length]) << 1);
  }
  if (std::memcmp(bytes[0], bytes[1], 8) == 0 || std::memcmp(bytes[1], bytes[2], 8) == 0) return RefuseKey();
  for (const uint8_t *part : bytes) {
    if (DesIsWeakKey(part)) return RefuseKey();
  }
  for (int i = 0; i < 3; ++i) DesSetKey(&g_keys.schedules[i], bytes[i]);
  g_keys.installed = true;
  return 0;
}

int32_t CardIdEncode(CardIdRecord *record) {
  if (!record) return kCardIdNullRecord;
  std::memset(record->code, 0, sizeof record->code);
  if (record->kind == kCardIdKindVersion) {
    std::memcpy(record->code, kVersionText, sizeof kVersionText);
    return kCardIdVersionWritten;
  }
  if (record->kind != kCardIdKindIso15693 && record->kind != kCardIdKindFelica &&
      record->kind != kCardIdKindOther) {
    return kCardIdUnknownKind;
  }
  if (!UidMatchesKind(record->uid, record->kind)) return kCardIdBadUid;
  EnsureKeys();
  const DesSchedule *keys = g_keys.schedules;
  uint64_t cipher = Des3Encipher(keys, LoadBlock(record->uid));
  int v[kGroups];
  // The 65th bit, below the cipher's last, is the padding 0.
  for (int i = 0; i < kCipherGroups; ++i) {
    int shift = 59 - 5 * i;
    v[i] = static_cast<int>(shift >= 0 ? cipher >> shift : cipher << -shift) & 31;
  }
  v[kMarkerGroup] = 1;
  v[kKindGroup] = record->kind & 31;
  int chained = v[kKindGroup];
  for (int i = 0; i <= kMarkerGroup; ++i) {
    chained ^= v[i];
    v[i] = chained;
  }
  v[kSumGroup] = Checksum(v);
  for (int i = 0; i < kGroups; ++i) record->code[i] = kAlphabet[v[i]];
  return kCardIdOk;
}

int32_t CardIdDecode(uint8_t uid[8], const char *code) {
  if (!uid || !code || std::strlen(code) != kGroups) return -1;
  int v[kGroups];
  for (int i = 0; i < kGroups; ++i) {
    v[i] = LetterValue(code[i]);
    if (v[i] < 0) return -1;
  }
  if (Checksum(v) != v[kSumGroup]) return -1;
  for (int i = kMarkerGroup; i >= 1; --i) v[i] ^= v[i - 1];
  v[0] ^= v[kKindGroup];
  if (v[kMarkerGroup] != 1) return -1;
  if (v[kCipherGroups - 1] & 1) return -1;
  uint64_t cipher = 0;
  for (int i = 0; i < kCipherGroups; ++i) {
    int shift = 59 - 5 * i;
    uint64_t group = static_cast<uint64_t>(v[i]);
    cipher |= shift >= 0 ? group << shift : group >> -shift;
  }
  EnsureKeys();
  const DesSchedule *keys = g_keys.schedules;
  StoreBlock(Des3Decipher(keys, cipher), uid);
  return 0;
}
