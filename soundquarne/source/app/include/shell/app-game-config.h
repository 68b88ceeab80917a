// The game configuration: a property document (the first argument of the
// game's command line) with the module's settings under "config".
#ifndef APP_GAME_CONFIG_H
#define APP_GAME_CONFIG_H

#include <cstdint>
#include <string>
#include <vector>

#include "app-input.h"

#include "memory-document.h"
#include "tlsound-manager.h"

struct GameConfig {
  memory_document document;
  std::string path;
  int32_t version_major = 0, version_minor = 0;  // "mirt_soft_version"
  TLSoundLib2017::SoundSettings sound;
  // "device/executor": "gl" draws, "recording" only records the calls.
  bool recording_executor = false;
  bool headless = false;
  int32_t frames = 0;  // 0: no frame limit
  std::string input_file;
  // "watchdog/check_ms", "watchdog/timeout_ms".
  int32_t watchdog_check_ms = 10000;
  int32_t watchdog_timeout_ms = 300000;
  // "keymap": "button_<n>" (n 0..16) one key each, "knob_<n>_left" and
  // "knob_<n>_right" (n 0..3) the keys that turn a knob; -1 where none.
  struct KeyButton {
    int32_t virtual_key, button;
  };
  std::vector<KeyButton> key_buttons;
  int32_t knob_keys[kKnobCount][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  // "office_mode_md5": 32 hex digits, or empty for no office mode.
  std::string office_md5;
};

// Reads the document at path; false after a logged reason. The settings
// it does not name keep their defaults.
bool ReadGameConfig(const char *path, GameConfig *config);
// The "mounttable" node of the document, or null.
property_node GetGameMountTable(const GameConfig *config);

#endif
