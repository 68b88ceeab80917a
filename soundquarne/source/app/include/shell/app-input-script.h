// A replay of key events: "frame key down|up" lines, the key a virtual-key
// number (decimal or 0x hex) or one letter or digit. Blank lines and lines
// starting with '#' are skipped.
#ifndef APP_INPUT_SCRIPT_H
#define APP_INPUT_SCRIPT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct InputScriptEvent {
  int32_t frame;
  int32_t virtual_key;
  bool down;
};

// A key as the replay and the game configuration's key map write it:
// a virtual-key number (decimal or 0x hex) or one letter or digit.
bool ParseVirtualKey(const std::string &text, int32_t *virtual_key);

// The events in file order; false with the line and reason in *error.
bool ParseInputScript(const char *text, size_t size, std::vector<InputScriptEvent> *events,
                      std::string *error);
// Feeds the events of one frame to the input stand-in.
void PlayInputScript(const std::vector<InputScriptEvent> &events, int32_t frame);

#endif
