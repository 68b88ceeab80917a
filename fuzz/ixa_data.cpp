// Feeds arbitrary bytes to the animation data reader: restore with a swap
// list cut from the input's end, initialisation, lookups by character id,
// name, label and string reference, import resolution, and release. Data that is refused leaves nothing allocated; data that is
// taken is walked without reading outside the block (ASan checks both).
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz-support.h"
#include "ixa-data-lookup.h"
#include "ixa-data.h"
#include "ixa-fuzz-support.h"
#include "ixa-render-entry.h"

namespace {

void install_render_params() {
  static ixa_render_params params = [] {
    ixa_render_params p = {};
    p.data_versions = 0xFFFFFFFF;
    p.malloc_cb = host_malloc;
    p.realloc_cb = host_realloc;
    p.free_cb = host_free;
    return p;
  }();
  static bool installed = [] {
    ixa_render_init();
    return ixa_render_set_params(&params) == 0;
  }();
  check(installed);
}

// Every label query of a timeline, with names taken from its own table.
void labels(ixa_data *d, const uint8_t *timeline) {
  ixa_label label;
  for (int32_t i = 0; i < 4; i++) {
    if (ixa_get_label_at(&label, d, timeline, i) == 0) {
      check(ixa_get_labeled_frame_no(d, timeline, label.text) >= -4);
      ixa_get_labeled_frame_in_range(d, timeline, 0, 100, label.text);
      ixa_get_script_labeled_frame_no(d, timeline, label.text);
    }
    ixa_get_script_label_at(&label, d, timeline, i);
    ixa_get_label_at_or_before(d, timeline, i * 7, &label);
    ixa_get_label_in_order(d, timeline, i * 7, &label);
    ixa_get_label_of_frame(d, timeline, i * 7, &label);
  }
}

void walk(const ixa_tags *tags) {
  for (int32_t i = 0; i < tags->count; i++) {
    const ixa_tag *tag = &tags->tags[i];
    volatile uint8_t sink = 0;
    for (uint32_t k = 0; k < ixa_tag_length(tag); k++) sink = sink + tag->body[k];
    if (ixa_tag_code(tag) == IXA_TAG_DEFINE_SPRITE && tag->work)
      walk(&static_cast<const ixa_sprite_work *>(tag->work)->tags);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  boot_player_heap();
  install_render_params();
  data_input in = split_data_input(input, size);
  std::vector<uint8_t> &block = in.block;
  std::vector<uint16_t> &swap = in.swap;
  if (block.size() < IXA_DATA_HEADER_SIZE) return 0;
  uint32_t length = (uint32_t)block.size();
  if (ixa_data_restore(block.data(), length, swap.empty() ? nullptr : swap.data(),
                       (uint32_t)swap.size()) != 0)
    return 0;
  ixa_data data;
  ixa_data_clear(&data);
  if (ixa_data_init(&data, block.data(), length) != 0) {
    check(data.root.tags == nullptr && data.index.dense == nullptr && data.index.sparse == nullptr);
    return 0;
  }
  walk(&data.root);
  labels(&data, data.root.timeline);
  for (int32_t i = 0; i < data.root.count; i++) {
    const ixa_tag *tag = &data.root.tags[i];
    if (ixa_tag_code(tag) == IXA_TAG_DEFINE_SPRITE && tag->work)
      labels(&data, static_cast<const ixa_sprite_work *>(tag->work)->tags.timeline);
  }
  for (uint16_t id = 0; id < 64; id++) {
    const char *name = ixa_data_character_name(&data, id);
    if (name) ixa_data_find_character_by_name(&data, name);
  }
  ixa_data_find_character_by_name(&data, "a");
  for (uint32_t reference = 0; reference < 0x400; reference += 4) {
    ixa_string_info info;
    ixa_data_string_info(&data, (uint16_t)reference, &info);
    check(info.text != nullptr);
  }
  // No stream or host source is there to bind: every slot stays as it is.
  check(ixa_data_load_missing_sources(&data) == 0);
  for (int32_t i = 0; i < data.import_slot_count; i++) ixa_data_resolve_import(&data, &data.import_tags[i]);
  ixa_data_is_swapped(block.data());
  for (uint32_t id = 0; id < 0x10000; id += 97) ixa_data_find_character(&data.index, id);
  ixa_data_info info;
  ixa_data_fill_info(&info, block.data(), length);
  ixa_data_release(&data);
  return 0;
}
