// What the operator settings hand to the cabinet's devices: the monitor's
// levels, the amplifier's volumes and the card printer's use flag. The
// devices are a library of their own beside this one, so the shell
// installs these operations at start-up; without them (or for one left
// null) nothing is sent.
#ifndef GAMEDATA_SETTING_DEVICES_H
#define GAMEDATA_SETTING_DEVICES_H

#include <cstdint>

struct SettingDeviceOps {
  // Brightness and contrast levels 0..4 (the monitor takes 5 and above as 4).
  void (*set_monitor_levels)(int32_t brightness, int32_t contrast);
  // Sound and woofer volumes 0..30, then the third channel.
  void (*set_amplifier_volume)(int32_t sound, int32_t woofer, int32_t third);
  // The card printer is in use; the printer refreshes its state.
  void (*set_printer_in_use)(bool in_use);
};

// Keeps the table (which must outlive its use); null removes it.
void SetSettingDeviceOps(const SettingDeviceOps *ops);

#endif
