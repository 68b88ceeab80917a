// Identifiers from 16 random bytes read as four little-endian words; group
// 3 starts with the version digit 4, group 4 with the variant bits 10.
#include <openssl/rand.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kzm-log.h"
#include "partner-uuid.h"

namespace {

std::atomic<UuidRandomSource> g_source{nullptr};

uint32_t WordAt(const unsigned char *bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void Draw(unsigned char (&bytes)[16]) {
  UuidRandomSource source = g_source.load(std::memory_order_acquire);
  int drawn = source ? source(bytes, sizeof bytes) : RAND_bytes(bytes, sizeof bytes);
  if (drawn == 1) return;
  std::memset(bytes, 0, sizeof bytes);
  log_warning("KzmX::Uuid", "the random source failed: the identifier has no random bits");
}

}  // namespace

void Uuid_SetRandomSource(UuidRandomSource source) { g_source.store(source, std::memory_order_release); }

std::string Uuid_GenerateV4() {
  unsigned char bytes[16] = {};
  Draw(bytes);
  uint32_t w0 = WordAt(bytes), w1 = WordAt(bytes + 4), w2 = WordAt(bytes + 8), w3 = WordAt(bytes + 12);
  unsigned version = ((w1 >> 16) & 0x0FFF) | 0x4000;
  unsigned variant = (w2 & 0x3FFF) | 0x8000;
  char text[64];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%04X%08X", w0, w1 & 0xFFFF, version, variant,
                w2 >> 16, w3);
  return text;
}
