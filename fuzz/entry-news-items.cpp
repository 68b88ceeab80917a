// News entries from outside through the store's extend reader into the
// card entry's news list, as the information child takes them, and the
// same bytes as one item's title and body: the list stays within its 256
// items and its pool, every kept text is terminated inside the pool, the
// order holds, and no item keeps more than 16 pictures.
#include <cstring>
#include <string>
#include <vector>

#include "entry-information.h"
#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-manager.h"
#include "gamehelper-notices.h"

namespace {

void check_list(const CRecentInformationList &list) {
  check(list.GetCount() >= 0 && list.GetCount() <= kInformationItemCount);
  check(list.GetPoolUsed() <= kInformationPoolBytes);
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const RecentInformationItem &item = list.GetItem(i);
    check(item.lineCount >= 0 && item.lineCount <= kInformationLineCount);
    check(std::strlen(item.title) < kInformationPoolBytes && std::strlen(item.text) < kInformationPoolBytes);
    if (i == 0) continue;
    const RecentInformationItem &before = list.GetItem(i - 1);
    check(before.secondNumber > item.secondNumber ||
          (before.secondNumber == item.secondNumber && before.firstNumber >= item.firstNumber));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_game_data(), true);
  (void)booted;
  static std::vector<uint64_t> memory((1u << 20) / 8);
  static CRecentInformationList list;
  list.Clear();
  if (property prop = fuzz_read_document(data, size, &memory)) {
    CExtendGameData *extend = GetExtendGameData();
    extend->Reset();
    if (property_node top = fuzz_top_node(prop)) extend->ReadExtend(top);
    NewsEntry entry;
    for (int32_t index = 0; GetNewsEntry(index, &entry); ++index)
      list.AddItem(entry.param_str_1, entry.param_str_2, static_cast<uint32_t>(entry.param_num_2), entry.param_num_3);
    check_list(list);
    property_destroy(prop);
  }
  const std::string text(reinterpret_cast<const char *>(data), size);
  list.AddItem(text.c_str(), text.c_str(), static_cast<uint32_t>(size), static_cast<int32_t>(size % 7));
  check_list(list);
  return 0;
}
