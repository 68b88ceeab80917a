// Option flags: written during the boot, read by every thread.
#include <atomic>

#include "kzm-boot.h"
#include "ov3-core.h"

namespace {
std::atomic<uint8_t> g_options[OV3_OPT_COUNT];
}

extern "C" {

uint8_t ov3_option(uint32_t index) { return index < OV3_OPT_COUNT ? g_options[index].load() : 0; }

void ov3_option_set(uint32_t index, uint8_t value) {
  if (index < OV3_OPT_COUNT) g_options[index].store(value);
}

void ov3_option_clear_all(void) {
  for (auto &flag : g_options) flag.store(0);
}

int32_t ov3_is_product_mode(void) { return ov3_option(OV3_OPT_PRODUCT); }
int32_t ov3_is_lte(void) { return ov3_option(OV3_OPT_LTE); }
}
