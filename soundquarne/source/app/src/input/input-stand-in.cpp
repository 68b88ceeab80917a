// The input stand-in. Events only mark what is down; InputUpdate, once a
// frame, turns that into the frame's held and pressed buttons and grows the
// key hold counts, so every caller of one frame sees the same answers.
// Main thread only, like the window messages that feed it.
#include <cstring>

#include "app-input.h"

namespace {

struct InputState {
  bool pad_down[kButtonCount];
  int32_t key_button[kVirtualKeyCount];
  bool key_down[kVirtualKeyCount];
  int32_t key_held_frames[kVirtualKeyCount];
  bool held[kButtonCount];
  bool pressed[kButtonCount];
  int32_t knob[kKnobCount];
};

InputState g_input;

const struct {
  int32_t key, button;
} kDefaultKeyMap[] = {{'T', kButtonTest},    {'Y', kButtonService}, {0x0d, kButtonStart},
                      {'D', kButtonBtA},     {'F', kButtonBtA + 1}, {'J', kButtonBtA + 2},
                      {'K', kButtonBtA + 3}, {'C', kButtonFxL},     {'M', kButtonFxR}};

bool g_input_ready;

void EnsureReady() {
  if (g_input_ready) return;
  InputReset();
}

int32_t ButtonIndex(int32_t button) { return button >= 1 && button < kButtonCount ? button : 0; }
int32_t KnobIndex(int32_t knob) { return knob >= 1 && knob < kKnobCount ? knob : 0; }
bool IsKey(int32_t key) { return key >= 0 && key < kVirtualKeyCount; }

}  // namespace

void InputReset() {
  std::memset(&g_input, 0, sizeof g_input);
  for (int32_t &button : g_input.key_button) button = -1;
  for (const auto &entry : kDefaultKeyMap) g_input.key_button[entry.key] = entry.button;
  g_input_ready = true;
}

void InputMapKey(int32_t virtual_key, int32_t button) {
  EnsureReady();
  if (!IsKey(virtual_key)) return;
  g_input.key_button[virtual_key] = button >= 0 && button < kButtonCount ? button : -1;
}

void InputKeyEvent(int32_t virtual_key, bool down) {
  EnsureReady();
  if (IsKey(virtual_key)) g_input.key_down[virtual_key] = down;
}

void InputPadButton(int32_t button, bool down) {
  EnsureReady();
  if (button >= 0 && button < kButtonCount) g_input.pad_down[button] = down;
}

void InputPadKnob(int32_t knob, int32_t position) {
  EnsureReady();
  if (knob >= 0 && knob < kKnobCount) g_input.knob[knob] = position & (kKnobRange - 1);
}

void InputUpdate() {
  EnsureReady();
  bool down[kButtonCount];
  std::memcpy(down, g_input.pad_down, sizeof down);
  for (int32_t key = 0; key < kVirtualKeyCount; ++key) {
    if (!g_input.key_down[key]) {
      g_input.key_held_frames[key] = 0;
      continue;
    }
    g_input.key_held_frames[key]++;
    if (g_input.key_button[key] >= 0) down[g_input.key_button[key]] = true;
  }
  for (int32_t b = 0; b < kButtonCount; ++b) {
    g_input.pressed[b] = down[b] && !g_input.held[b];
    g_input.held[b] = down[b];
  }
}

bool IsButtonHeld(int32_t button) {
  EnsureReady();
  return g_input.held[ButtonIndex(button)];
}

bool IsButtonPressed(int32_t button) {
  EnsureReady();
  return g_input.pressed[ButtonIndex(button)];
}

bool IsStartPressed() { return IsButtonPressed(kButtonStart); }

bool IsBothFxHeld() { return IsButtonHeld(kButtonFxL) && IsButtonHeld(kButtonFxR); }

int32_t GetKnobPosition(int32_t knob) {
  EnsureReady();
  return g_input.knob[KnobIndex(knob)];
}

int32_t GetKeyHeldFrames(int32_t virtual_key) {
  EnsureReady();
  return IsKey(virtual_key) ? g_input.key_held_frames[virtual_key] : 0;
}
