// Any bytes as a property document whose first node is read as one saved
// mix ("automation"), then everything derived from the record.
#include <memory>

#include "fuzz-support.h"
#include "gamedata-automation.h"
#include "genmusic-params.h"
#include "fuzz-core-boot.h"
#include "kzm-property.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_boot_core_once(8u << 20);
  constexpr uint32_t kBytes = 1u << 20;
  static std::unique_ptr<uint64_t[]> memory(new uint64_t[kBytes / 8]);
  property doc = property_mem_read(data, (uint32_t)size, 0x17, memory.get(), kBytes);
  if (!doc) return 0;
  property_node root = property_node_traversal(property_search(doc, nullptr, "/"), PROP_TRAVERSE_FIRST);
  if (root) {
    AutomaMusicData mix;
    ReadAutomaMusicData(&mix, root);
    check(mix.mix_id.has_value());
    check(mix.mix_code.size() < 1024 && mix.generate_param.size() < 1024);
    std::string code = FormatMixCode(mix);
    check(code.size() == mix.mix_code.size() + (mix.mix_code.empty() ? 0 : (mix.mix_code.size() - 1) / 4));
    check(GetMaxGrade(mix) >= 0);
    check(GetMaxLevel(mix) >= 1);
    GetMaxLevelIndex(mix);
  }
  property_destroy(doc);
  return 0;
}
