// The cabinet devices and the partner board as the game data asks them:
// the cabinet inputs, the headphone output, the partner's start-play
// message and the card printer's status word. The devices sit beside this library, so the shell (or a test)
// installs their functions; until then every question gets the fixed
// answer noted beside it.
#ifndef GAMEDATA_CABINET_HOOKS_H
#define GAMEDATA_CABINET_HOOKS_H

#include <cstdint>

// What the partner board's start-play message says about the player.
struct PartnerStartPlay {
  uint32_t player_value;
  uint8_t name[48];     // UTF-8, zero bytes anywhere
  uint8_t after_name[2];
};

struct CabinetDeviceHooks {
  bool (*is_button_held)(int32_t input);        // false: inputs not ready
  bool (*is_headphone_flag_set)();              // false
  int32_t (*get_cabinet_headphone_setting)();   // 0
  void (*apply_headphone_setting)(int32_t value);  // nothing: no output
  const PartnerStartPlay *(*start_play)();      // null: no partner message
  uint32_t (*printer_status)();                 // 0: no card printer
};

// Null restores the fixed answers; a null member keeps its fixed answer.
void SetCabinetDeviceHooks(const CabinetDeviceHooks *hooks);
// Never null, every member set.
const CabinetDeviceHooks *CabinetDevices();

#endif
