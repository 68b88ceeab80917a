// Event definitions and an option document from arbitrary bytes (split at
// the first NUL): the consistency check ends, and every path of the
// definitions can be reported and queried without leaving the slots.
#include <cstring>
#include <string>
#include <vector>

#include "ov3-fuzz-boot.h"
#include "pos.h"

namespace {

constexpr uint32_t kFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;

// Walks depth first and lists a parent before its children. The limit of 64 is tested before each
// push at every level, so a full list also ends the recursion. A node whose path can't be had in
// 128 bytes is left out, but its children are still visited.
void collect(property_node node, std::vector<std::string> *paths) {
  for (property_node child = property_node_traversal(node, PROP_TRAVERSE_CHILD); child && paths->size() < 64;
       child = property_node_traversal(child, PROP_TRAVERSE_NEXT)) {
    char path[128];
    if (property_node_absolute_path(child, path, sizeof path, 0) > 0) paths->push_back(path);
    collect(child, paths);
  }
}

// Slot 0 must stay empty whatever was reported. In the other slots player 0 passes as it is, and
// any other player must lie below the player count.
void check_slots(const PosWork &work) {
  for (uint32_t i = 0; i < work.slots; ++i) {
    const PosSlot &s = work.slot[i];
    check(s.coin_value >= 0 && s.service_value >= 0 && s.credit >= 0);
    check(!s.player || s.player < work.players);
  }
  check(work.slot[0].credit == 0 && work.slot[0].coin == 0 && work.slot[0].service == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ov3_fuzz_boot();
  const uint8_t *cut = static_cast<const uint8_t *>(std::memchr(data, 0, size));
  // With 10 bytes and a NUL at index 4, the definitions get 4 bytes and the options the 5 after
  // it. Without a NUL there are no options, and the checks below are skipped.
  size_t first = cut ? (size_t)(cut - data) : size;
  static std::vector<uint8_t> def_memory(1 << 16), opt_memory(1 << 16);
  property defs = property_mem_read(data, (uint32_t)first, kFlags, def_memory.data(), (uint32_t)def_memory.size());
  property opts = cut ? property_mem_read(cut + 1, (uint32_t)(size - first - 1), kFlags, opt_memory.data(),
                                          (uint32_t)opt_memory.size())
                      : nullptr;
  PosSlot slots[3] = {};
  PosWork work{};
  work.in_use = 1;
  work.defs = defs;
  work.opts = opts;
  work.players = work.slots = 3;
  work.slot = slots;
  if (defs && opts) {
    ov3_posev_check_consistency(&work, defs, opts);
    ov3_posev_check_freeplay(&work, defs, opts);
    std::vector<std::string> paths;
    if (property_node root = property_search(defs, nullptr, "/coin")) collect(root, &paths);
    for (const std::string &path : paths) {
      // The slots aren't cleared between paths, so each check sees what all reports so far have
      // added up to.
      for (int32_t count : {1, 3}) ov3_posev_report_path(&work, "fuzz", path.c_str(), count);
      for (uint32_t cmd = 1; cmd <= 3; ++cmd) {
        int32_t out = 0;
        int32_t r = ov3_posev_query_work(&work, kPosLibraryVoice, cmd, path.c_str(), &out, 4);
        // A query either refuses with -1 or returns 4, the size given for the output.
        check(r == -1 || r == 4);
        if (r == 4 && cmd == 3) check(out == 0 || out == 1);
      }
      check_slots(work);
    }
    ov3_posev_reset_slots(&work);
    check_slots(work);
  }
  if (defs) property_destroy(defs);
  if (opts) property_destroy(opts);
  return 0;
}
