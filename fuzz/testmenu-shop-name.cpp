// Any bytes as the shop name handed to the name editor: the first 24
// bytes are the name (cut there as the caller's text would be), the rest
// one frame's button each. The editor runs and draws those frames; the
// edited name stays a terminated text of at most 24 bytes.
#include <cstring>
#include <string>

#include "app-dispatcher.h"
#include "app-process-table.h"
#include "app-sequence.h"
#include "fuzz-testmenu.h"
#include "testmenu-menus.h"

namespace {

constexpr size_t kNameBytes = 24;
const int32_t kButtons[] = {0, 1, 3, 4, 5, 6, 7, 12};
const int32_t kNoIds[] = {kProcessTableEnd};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string root = fuzz_boot_test_menus();
  if (root.empty() || size > 1024) return 0;
  char name[kNameBytes + 1] = {};
  size_t name_bytes = size < kNameBytes ? size : kNameBytes;
  std::memcpy(name, data, name_bytes);
  std::string script;
  for (size_t i = name_bytes; i < size; ++i) {
    int32_t button = kButtons[data[i] & 7];
    const char *state = (data[i] & 8) ? "down" : "up";
    script += std::to_string(i - name_bytes) + " button " + std::to_string(button) + " " + state +
              "\n";
  }
  if (!fuzz_start_cabinet(root, script)) __builtin_trap();
  SetShopNameEditBuffer(name);
  const CProcessTable table[] = {
      {kShopNameEditTestMenuId, 4, CreateShopNameEditTestMenuScene, "MENU", kNoIds, kNoIds},
      {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr}};
  {
    CDispatcher dispatcher(table);
    dispatcher.PostCreate(kShopNameEditTestMenuId, 0);
    dispatcher.EndFrame();
    for (size_t frame = 0; frame < size - name_bytes + 2; ++frame) {
      UpdateIODevices();
      dispatcher.RunFrame();
    }
  }
  const char *edited = GetShopNameEditBuffer();
  if (std::memchr(edited, 0, kShopNameBufferSize) == nullptr) __builtin_trap();
  fuzz_stop_cabinet();
  return 0;
}
