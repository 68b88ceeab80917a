// The test menus' three key sets, rebuilt from the cabinet's buttons at
// every base move. Only one test menu runs at a time, so one set of each
// serves them all.
#include "device-buttons.h"
#include "device-input.h"
#include "testmenu-base.h"

namespace {

struct TestMenuKeys {
  uint32_t pressed, held, repeat;
};

TestMenuKeys g_keys;

struct KeyButton {
  uint32_t bit;
  int32_t input;
};

// The order in which the first button down wins.
const KeyButton kPressOrder[] = {{kTestKeyA, kInputBtA},          {kTestKeyB, kInputBtA + 1},
                                 {kTestKeyD, kInputBtD},          {kTestKeyC, kInputBtA + 2},
                                 {kTestKeyStart, kInputStart},    {kTestKeyService, kInputService},
                                 {kTestKeyTest, kInputTest}};
constexpr int kFirstOfFive = 5;  // A, B, D, C and START

uint32_t FirstOf(bool (*test)(int32_t), int count) {
  for (int i = 0; i < count; ++i)
    if (test(kPressOrder[i].input)) return kPressOrder[i].bit;
  return 0;
}

uint32_t HeldStyleSet(bool (*test)(int32_t)) {
  uint32_t set = FirstOf(test, kFirstOfFive);
  if (test(kInputService)) set |= kTestKeyService;
  if (test(kInputTest)) set |= kTestKeyTest;
  return set;
}

}  // namespace

void ReadTestMenuKeys() {
  g_keys.pressed = FirstOf(IsButtonPressed, sizeof kPressOrder / sizeof kPressOrder[0]);
  g_keys.held = HeldStyleSet(IsButtonHeld);
  g_keys.repeat = HeldStyleSet(IsButtonRepeat);
}

void ClearTestMenuPressedKeys() { g_keys.pressed = 0; }

bool IsTestMenuKeyPressed(uint32_t mask) { return (g_keys.pressed & mask) != 0; }
bool IsTestMenuKeyHeld(uint32_t mask) { return (g_keys.held & mask) != 0; }
bool IsTestMenuKeyRepeat(uint32_t mask) { return (g_keys.repeat & mask) != 0; }

int32_t TestMenuLeadByteFont(const char *text) {
  unsigned char first = text ? (unsigned char)text[0] : 0;
  bool lead = (first >= 0x81 && first <= 0x9F) || (first >= 0xE0 && first <= 0xFC);
  return lead ? kTestMenuFontJapanese : kTestMenuFontPlain;
}

bool HasHighByte(const char *text) {
  for (; text && *text; ++text)
    if ((unsigned char)*text >= 0x80) return true;
  return false;
}
