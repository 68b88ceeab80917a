// Keep-alive inputs from outside: a backup document, the parameters of the
// "keepalive" service URL and echo reply datagrams. None may crash or
// leave a target with intervals the prober cannot use.
#include <string>

#include "keepalive-target.h"
#include "kzm-property.h"
#include "ov3-core.h"
#include "ov3-fuzz-boot.h"

bool ov3_query_value(const char *text, const char *name, char *out, int32_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  ov3_fuzz_boot();
  static bool keepalive = [] {
    kzm_keepalive_boot();
    return true;
  }();
  check(keepalive);
  uint8_t mode = data[0] % 3;
  const uint8_t *body = data + 1;
  size_t length = size - 1;
  if (mode == 0) {
    static std::vector<uint8_t> memory(2808);
    property doc = property_mem_read(body, (uint32_t)length, PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                     memory.data(), (uint32_t)memory.size());
    if (doc) {
      keepalive_backup_apply(doc);
      property_destroy(doc);
    }
  } else if (mode == 1) {
    std::string text(reinterpret_cast<const char *>(body), length);
    for (const char *key : {"ga", "ma", "pa", "ia", "t1", "t2", "uc", "uf"}) {
      char value[176];
      if (ov3_query_value(text.c_str(), key, value, sizeof value)) {
        check(std::strlen(value) < sizeof value);
        keepalive_percent_decode(value);
        check(std::strlen(value) < sizeof value);
      }
    }
  } else {
    uint32_t desc = 0;
    uint16_t seq = 0;
    if (keepalive_echo_reply(body, (int32_t)length, 0x1234, &desc, &seq)) {
      check(length >= 36 && desc != 0);
    }
  }
  return 0;
}
