// Option-document bytes from outside (the file an operator edits), then
// the consistency walk and every option and slot path resolved against
// them: refusals only warn, nothing crashes, and a slot found is a player
// slot.
#include <cstring>
#include <vector>

#include "kzm-hstr.h"
#include "ov3-fuzz-boot.h"
#include "ovcoin-option.h"

namespace {

const char kDefinitions[] =
    "<ovcoin><game><play><type __type=\"str\">consume</type><event __type=\"str\">ov.play</event>"
    "<player_ref __type=\"str\">/opt/p1</player_ref><price_ref __type=\"str\">/opt/price</price_ref></play>"
    "<item><type __type=\"str\">iconsume</type><player_ref __type=\"str\">/opt/p2</player_ref>"
    "<article_id __type=\"str\">SC1/A1</article_id></item></game></ovcoin>";
const char *const kOptionPaths[] = {"/ovcoin/game/play", "/ovcoin/game/item", "/ovcoin/game", "/ovcoin/none"};
const char *const kSlotPaths[] = {"/opt/p1", "/opt/p2", "/opt/price", "internal", "/opt", "/"};

property read_document(const void *data, size_t size, std::vector<uint8_t> *memory) {
  return property_mem_read(data, (uint32_t)size, PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, memory->data(),
                           (uint32_t)memory->size());
}

}  // namespace

// Input: the number of player slots, then the option document's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  ov3_fuzz_boot();
  static std::vector<uint8_t> definition_memory(1 << 14), option_memory(1 << 16);
  static property definitions = read_document(kDefinitions, sizeof kDefinitions - 1, &definition_memory);
  check(definitions != nullptr);
  property options = read_document(data + 1, size - 1, &option_memory);
  ovcoin_option_docs docs = {definitions, options, (uint32_t)(data[0] % 8)};
  hashmap *articles = hashmap_init();
  ovcoin_check_consistency(&docs, nullptr, articles, OVCOIN_WARN);
  for (const char *path : kOptionPaths) {
    ovcoin_consume_param param{};
    if (ovcoin_get_consume_param(&docs, "fuzz", path, &param, OVCOIN_WARN) == 0)
      check(param.slot >= 1 && param.slot <= docs.nr_vslot && param.kind <= 1);
  }
  for (const char *path : kSlotPaths) {
    int32_t slot = ovcoin_slot_number(&docs, "fuzz", path, OVCOIN_WARN);
    check(slot == -16 || (slot >= 1 && slot <= (int32_t)docs.nr_vslot + 1));
  }
  hashmap_destroy(articles);
  if (options) property_destroy(options);
  return 0;
}
