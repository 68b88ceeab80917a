// Any bytes as ten-key presses into a PIN entry: the first byte chooses
// the length (1 to 8), each further byte one frame's key (0..9, "00",
// clear, or none). The entry never grows past its length and holds digits
// only.
#include <cstring>
#include <string>

#include "fuzz-testmenu.h"
#include "testmenu-widgets.h"

namespace {

const char *const kKeys[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "00", "blank"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string root = fuzz_boot_test_menus();
  if (root.empty() || size == 0 || size > 256) return 0;
  int32_t length = 1 + data[0] % 8;
  std::string script;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] % 13 == 12) continue;  // no key this frame
    std::string frame = std::to_string(i);
    std::string key = kKeys[data[i] % 13];
    script += frame + " keypad " + key + " down\n" + std::to_string(i + 1) + " keypad " + key + " up\n";
  }
  if (!fuzz_start_cabinet(root, script)) __builtin_trap();
  CInputPassword password;
  if (!password.Setup(length)) __builtin_trap();
  password.SetActive(true);
  for (size_t frame = 0; frame < size + 2; ++frame) {
    UpdateIODevices();
    password.Update();
    const char *text = password.GetText();
    if ((int32_t)std::strlen(text) != password.GetLength() || password.GetLength() > length)
      __builtin_trap();
    for (const char *c = text; *c; ++c)
      if (*c < '0' || *c > '9') __builtin_trap();
    if (frame == size / 2) password.StoreAndClear();
  }
  password.Matches();
  fuzz_stop_cabinet();
  return 0;
}
