// The I/O layer's set-up and the board link's begin.
#include "app-cabinet-input.h"

#include <arpa/inet.h>

#include "device-card-unit.h"
#include "device-table.h"
#include "kzm-log.h"
#include "key-names.h"
#include "pwio-host.h"
#include "pwio.h"
#include "wbq-host.h"
#include "window-events.h"

namespace {

const char kBootModule[] = "DEVICE BOOT";
const char *const kBoardInputNames[kInputCount] = {
    "TEST", "SERVICE",   "COIN",     "START", "BT-A", "BT-B", "BT-C", "BT-D",  "FX-L",
    "FX-R", "HEADPHONE", "RECORDER", "EX-1",  "EX-2", "EX-3", "EX-4", "SPARE"};
const char *const kBoardKnobNames[kKnobCount] = {"VOL-L", "VOL-R", "VOL-EX1", "VOL-EX2"};
// The begin arguments of the cabinet's boards; the flags word is also
// what the boot's log lines show.
const int kBeginFlags = 16384;
// The walk takes three polls; a board that stays short of "finished ok"
// this long is taken as not coming up.
const int kBeginPolls = 64;
const int kBeginErrorStatus = 8;

void LogLayer(const char *line) { log_warning("PWIO", "%s", line); }
void LogCreditLibrary(const char *line) { log_warning("wbq", "%s", line); }

// The key's name as a map entry writes it, or "" (logged).
std::string MapKeyName(int32_t virtual_key, const char *entry) {
  std::string name = SdlNameOfVirtualKey(virtual_key);
  if (name.empty()) log_warning("App", "keymap/%s: key %d has no name on this machine", entry, virtual_key);
  for (char &c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

void AddKnobEntries(const GameConfig *config, int32_t knob, std::string *map) {
  const char *name = kBoardKnobNames[knob];
  std::string entry = "knob_" + std::to_string(knob);
  const int32_t *keys = config->knob_keys[knob];
  if ((keys[0] >= 0) != (keys[1] >= 0)) {
    log_warning("App", "keymap/%s: a knob needs both keys, the default stays", entry.c_str());
  } else if (keys[0] >= 0) {
    std::string left = MapKeyName(keys[0], (entry + "_left").c_str());
    std::string right = MapKeyName(keys[1], (entry + "_right").c_str());
    if (!left.empty() && !right.empty()) *map += std::string(name) + " keys " + left + " " + right + "\n";
  }
  if (!config->knob_axes[knob].empty()) *map += std::string(name) + " axis " + config->knob_axes[knob] + "\n";
  if (config->knob_mouse[knob]) *map += std::string(name) + " mouse\n";
}

}  // namespace

std::string MakeBoardKeyMap(const GameConfig *config) {
  std::string map;
  for (const GameConfig::KeyButton &key : config->key_buttons) {
    if (key.button < 0 || key.button >= kInputCount) continue;
    std::string name = MapKeyName(key.virtual_key, ("button_" + std::to_string(key.button)).c_str());
    if (!name.empty()) map += std::string(kBoardInputNames[key.button]) + " key " + name + "\n";
  }
  for (int32_t knob = 0; knob < kKnobCount; ++knob) AddKnobEntries(config, knob, &map);
  if (config->card_key >= 0) {
    std::string name = MapKeyName(config->card_key, "card");
    if (!name.empty()) map += "CARD key " + name + "\n";
  }
  return map;
}

bool ConfigureCabinetInput(const GameConfig *config, const std::string &script_path,
                           const std::string &trace_path) {
  std::string map = MakeBoardKeyMap(config);
  pwio_host_config host = {};
  host.backend = script_path.empty() ? PWIO_BACKEND_SDL : PWIO_BACKEND_SCRIPT;
  host.key_map = map.c_str();
  host.script_path = script_path.empty() ? nullptr : script_path.c_str();
  host.trace_path = script_path.empty() || trace_path.empty() ? nullptr : trace_path.c_str();
  // A code the layer refuses is logged by it and stops the configuration.
  host.test_card = config->card_code.empty() ? nullptr : config->card_code.c_str();
  host.log = LogLayer;
  host.keyboard = GetWindowKeyboard;
  if (int rc = pwio_host_configure(&host)) {
    log_warning("App", "the I/O layer does not take its configuration (%d)", rc);
    return false;
  }
  return true;
}

bool ConfigureCreditLibrary(const GameConfig *config, const std::string &calls_trace) {
  wbq_host_config host = {};
  host.folder = kCreditStateFolder;
  host.calls_trace = calls_trace.empty() ? nullptr : calls_trace.c_str();
  host.log = LogCreditLibrary;
  host.ov3_state = config->credit_update.state;
  host.update_pending = config->credit_update.pending;
  host.update_state = config->credit_update.update_state;
  host.update_percent = (float)config->credit_update.percent;
  const GameConfig::CreditEmoney &emoney = config->credit_emoney;
  host.operator_password = emoney.operator_password.empty() ? nullptr : emoney.operator_password.c_str();
  host.ovcoin_supply_limit = emoney.supply_limit;
  host.ovcoin_start_balance = emoney.start_balance;
  if (config->shop_address != 0) {
    host.net_address[0] = ntohl(config->shop_address);
    host.net_mask = 0xff000000u;
  }
  for (size_t i = 0; i < GameConfig::kKeepAliveTargets; ++i) {
    const GameConfig::LanEndpointSetting &target = config->keepalive_targets[i];
    host.keepalive_targets[i] = {ntohl(target.address), target.port};
  }
  if (int rc = wbq_host_configure(&host)) {
    log_warning("App", "the credit library does not take its configuration (%d)", rc);
    return false;
  }
  return true;
}

bool BeginBoardLink() {
  int status = 0;
  if (!pw_io_begin(2, "1.50.0", &status, kBeginFlags, 0, 57600, 0)) {
    log_warning(kBootModule, "PWIO ERROR BOOT %d, %x", 1, kBeginFlags);
    return false;
  }
  log_info(kBootModule, "PWIO BEGIN %d, %x", status, kBeginFlags);
  for (int poll = 0; poll < kBeginPolls; ++poll) {
    if (pw_io_is_active2(1, &status, 0)) {
      log_info(kBootModule, "PWIO ACTIVE %d, %x", status, kBeginFlags);
      return true;
    }
    if (status >= kBeginErrorStatus) break;
  }
  log_warning(kBootModule, "PWIO ERROR WAIT %d, %x, %d", 1, kBeginFlags, status);
  return false;
}

void EndBoardLink() { pw_io_end(0); }

// The cabinet's ten-key works wherever a scene reads it (the menus'
// passwords, the favourite key, the volume keys), not only after a scene
// that reads cards has enabled the unit; until the link is up the enable
// is asked again the next frame.
void StepCardUnitEnable() {
  CCardUnitDevice *unit = AreIODevicesCreated() ? GetCardUnitDevice() : nullptr;
  if (unit && !unit->IsEnabled()) unit->EnableCardUnit();
}
