// The frame's input step: one snapshot of the board's buttons and knob
// deltas, the headphone check, then every registered pad.
#include <cstring>

#include "device-buttons.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamehelper-player.h"
#include "pads/pad-input.h"
#include "play-pads.h"

namespace {

// Each InputUpdate fetches the board, or null while it is not ready, stores held buttons and knob
// deltas in g_input, and then runs the pads, which read that state back through the getters. The
// order matters: pads run before the snapshot would work on the previous frame's input. InputReset
// has to come before GetKnobPad can return a pad, and InputShutdown frees those pads again.
enum { kKnobPadCount = kKnobLevels * 2 };

struct InputSnapshot {
  uint32_t buttons, previousButtons;
  int16_t knobDeltas[2];
  bool plugged;
  int32_t headphoneLevel;
};

InputSnapshot g_input;
cPadTickVol *g_knobPads[kKnobPadCount];
bool (*g_inGame)() = nullptr;

// Board input number of each snapshot bit, from bit 0 up.
constexpr int32_t kButtonInputs[] = {kInputBtA,     kInputBtA + 1, kInputBtA + 2,
                                     kInputBtA + 3, kInputFxL,     kInputFxR,
                                     kInputStart,   kInputService, kInputCoinMech};

// The board is asked for only once the devices exist. Callers take null as nothing held and no
// movement.
CJRMADevice *ReadyBoard() {
  CJRMADevice *board = AreIODevicesCreated() ? GetJRMADevice() : nullptr;
  return board && board->IsBoardActive() ? board : nullptr;
}

bool IsHeld(CJRMADevice *board, int32_t input) { return board && board->IsInputHeld(input); }

void FollowHeadphones(CJRMADevice *board) {
  bool plugged = IsHeld(board, kInputHeadphone) && !IsHeld(board, kInputRecorder);
  // Only the change from plugged to unplugged resets the player's setting, so a player who never
  // plugs in keeps it. A held recorder input counts as unplugged.
  if (g_input.plugged && !plugged) {
    PlayerSettingData *settings = GetPlayerSettingRecord();
    if (settings) settings->SetHeadphone(0);
  }
  g_input.plugged = plugged;
}

void TakeSnapshot(CJRMADevice *board) {
  // This happens even without a board, so buttons held when the board drops out read as released
  // instead of staying stuck.
  g_input.previousButtons = g_input.buttons;
  g_input.buttons = 0;
  g_input.knobDeltas[0] = g_input.knobDeltas[1] = 0;
  if (!board) return;
  for (int32_t knob = 0; knob < 2; ++knob)
    g_input.knobDeltas[knob] = (int16_t)board->GetKnobMovementQuarter((uint32_t)knob);
  for (uint32_t bit = 0; bit < sizeof kButtonInputs / sizeof kButtonInputs[0]; ++bit) {
    if (board->IsInputHeld(kButtonInputs[bit])) g_input.buttons |= 1u << bit;
  }
}

int32_t ClampLevel(int32_t level, int32_t low) {
  return level < low ? low : level > 10 ? 10 : level;
}

}  // namespace

int32_t ReadKnobAngle(int32_t knob) {
  CJRMADevice *board = ReadyBoard();
  return board ? board->GetKnobPosition((uint32_t)(knob == 1 ? 1 : 0)) : 0;
}

void InputReset() {
  // Freeing first keeps a repeated reset from leaking pads. Each new pad takes the knob's present
  // angle as its base.
  InputShutdown();
  std::memset(&g_input, 0, sizeof g_input);
  for (int32_t level = 0; level < kKnobLevels; ++level) {
    for (int32_t knob = 0; knob < 2; ++knob)
      g_knobPads[level * 2 + knob] = new cPadTickVol(knob, level);
  }
}

void InputShutdown() {
  for (cPadTickVol *&pad : g_knobPads) {
    delete pad;
    pad = nullptr;
  }
}

void SetInputInGameQuery(bool (*inGame)()) { g_inGame = inGame; }

void InputUpdate() {
  CJRMADevice *board = ReadyBoard();
  if (g_inGame && g_inGame()) FollowHeadphones(board);
  TakeSnapshot(board);
  UpdateRegisteredPads();
}

uint32_t GetButtonBits() { return g_input.buttons; }

uint32_t GetPreviousButtonBits() { return g_input.previousButtons; }

int16_t GetKnobDelta16(int32_t index) {
  if (index == 0 || index == 1) return g_input.knobDeltas[index];
  // Index 2 joins both knobs: deltas 5 and -3 give 2, and equal opposite turns cancel.
  if (index == 2) return (int16_t)(g_input.knobDeltas[0] + g_input.knobDeltas[1]);
  return 0;
}

cPadTickVol *GetKnobPad(int32_t knob, int32_t level) {
  if (knob < 0 || knob > 1) knob = 0;
  if (level < 0 || level >= kKnobLevels) level = 0;
  return g_knobPads[level * 2 + knob];
}

void SetHeadphoneVolume(int32_t level) {
  bool switchHeld = IsHeld(ReadyBoard(), kInputHeadphone);
  g_input.headphoneLevel = switchHeld && level < 10 ? ClampLevel(level, 1) : 1;
}

// The lower bound is 0 here, unlike in the setter, because a reset leaves the level at 0 until one
// is set.
int32_t GetHeadphoneVolume() { return ClampLevel(g_input.headphoneLevel, 0); }

bool IsHeadphonePlugged() { return g_input.plugged; }
