// The installed device table, completed with the fixed answers.
#include "gamedata-cabinet-hooks.h"

namespace {

// Each fixed answer has the exact signature of the member it fills, so a caller may call through
// the table without testing for null.
bool inputs_not_ready(int32_t) { return false; }
bool headphone_flag_clear() { return false; }
int32_t no_headphone_setting() { return 0; }
void no_headphone_output(int32_t) {}
const PartnerStartPlay *no_start_play() { return nullptr; }
uint32_t no_printer_status() { return 0; }

// Positional, in the member order of CabinetDeviceHooks; the six signatures differ, so a misplaced
// entry does not compile.
constexpr CabinetDeviceHooks kFixedDevices = {inputs_not_ready, headphone_flag_clear,
                                              no_headphone_setting, no_headphone_output,
                                              no_start_play, no_printer_status};

// Holds the fixed answers from the start, so CabinetDevices() works before SetCabinetDeviceHooks()
// has been called.
CabinetDeviceHooks g_devices = kFixedDevices;

// F is deduced from all three arguments, so slot, given hook and fixed answer must be one pointer
// type.
template <typename F>
void take_device(F *slot, F given, F fixed) {
  *slot = given ? given : fixed;
}

}  // namespace

// Replaces rather than merges: a hook from an earlier call is dropped unless given again, and a
// null table restores all fixed answers. The pointers are copied one by one.
void SetCabinetDeviceHooks(const CabinetDeviceHooks *hooks) {
  g_devices = kFixedDevices;
  if (!hooks) return;
  take_device(&g_devices.is_button_held, hooks->is_button_held, kFixedDevices.is_button_held);
  take_device(&g_devices.is_headphone_flag_set, hooks->is_headphone_flag_set,
              kFixedDevices.is_headphone_flag_set);
  take_device(&g_devices.get_cabinet_headphone_setting, hooks->get_cabinet_headphone_setting,
              kFixedDevices.get_cabinet_headphone_setting);
  take_device(&g_devices.apply_headphone_setting, hooks->apply_headphone_setting,
              kFixedDevices.apply_headphone_setting);
  take_device(&g_devices.start_play, hooks->start_play, kFixedDevices.start_play);
  take_device(&g_devices.printer_status, hooks->printer_status, kFixedDevices.printer_status);
}

// The address stays the same across installs, so a kept pointer sees the newest hooks.
const CabinetDeviceHooks *CabinetDevices() { return &g_devices; }
