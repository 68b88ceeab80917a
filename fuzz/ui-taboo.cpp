// The taboo file reader over any bytes, then names through the filter.
// Input: one control byte, then the file. The control byte's low bit asks
// for a valid checksum to be written over bytes 3..6 (so the list lines
// are reached, not only the checksum check); the rest of the file also
// serves, in slices, as the names. A load that passes must hold six word
// lists without empty words, and no name may crash the searches.
#include "ui-taboo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kzm-log.h"
#include "words/crc32.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool quiet = (log_boot_early(nullptr, nullptr, LOG_LEVEL_DISABLE), true);
  (void)quiet;
  if (size < 1) return 0;
  uint8_t control = data[0];
  std::string file(reinterpret_cast<const char *>(data + 1), size - 1);
  if ((control & 1) && file.size() >= 8) {
    uint8_t crc[4];
    WriteU32BE(crc, Crc32(file.data() + 8, file.size() - 8));
    file.replace(3, 4, reinterpret_cast<const char *>(crc), 4);
  }
  TabooList list;
  TabooLoadResult result;
  bool loaded = list.Load(file.data(), static_cast<int32_t>(file.size()), ",", "\n", &result);
  Check(loaded == (result.check == kTabooLoaded));
  if (loaded) {
    for (int32_t i = 0; i < TabooList::kWordListCount; i++) {
      Check(!list.GetList(i).empty());
      for (const std::string &word : list.GetList(i)) Check(!word.empty());
    }
    list.AddBuiltInStripTexts();
  }
  for (size_t at = 0; at < file.size(); at += 1 + file.size() / 8) {
    std::string name = file.substr(at, 1 + (control >> 1) % 24);
    list.IsTaboo(name.c_str());
  }
  return 0;
}
