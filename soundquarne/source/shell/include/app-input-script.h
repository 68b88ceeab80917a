// The launcher's input file (--input): one event a line, blank lines and
// lines starting with '#' skipped. Two forms mix freely:
//   "frame key down|up": the shell's key replay, the key a virtual-key
//     number (decimal or 0x hex) or one letter or digit; it drives the
//     developer keys and, through the key map, the cabinet's inputs;
//   "frame key NAME down|up", "frame button N down|up", "frame knob K V",
//     "frame coin [N]", "frame nostatus", "frame card HEX16 [felica]",
//     "frame keypad K down|up": the I/O layer's script lines (see
//     host/pwio/README.md), handed over as they are;
//   "frame mouse X Y down|up": the mouse's left button at (X, Y) of the
//     1080 x 1920 back buffer, for the developer tests that paint with it.
// A frame is a main-loop frame, counted from 0 in both forms.
// Lines "frame wait TEXT" may stand among them: the input's clock stands
// still at that frame until a log line holds TEXT (from the start of the
// run on), or a line the crash or debug trace still holds does, so the lines after it, the pictures of later frames and the
// run's end come as many frames later as the wait lasted. The lines before
// a wait are not later than its frame, the lines after it not earlier.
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
  // A mouse line's: the key is unused.
  bool mouse;
  int32_t x, y;
};

struct InputScript {
  std::vector<InputScriptEvent> keys;  // the shell's key and mouse lines, in file order
  // The whole file in the I/O layer's form, line for line, so the layer's
  // complaints name the file's own line numbers.
  std::string board_script;
  // The wait lines in file order: each one's frame and text, and the I/O
  // layer's lines after it (up to the next wait), their frames counted
  // from its own, which the layer receives once the wait is over (their
  // places in board_script are blank).
  struct Wait {
    int32_t frame;
    std::string text;
    std::string held_board_script;
  };
  std::vector<Wait> waits;
};

// A key as the replay and the game configuration's key map write it:
// a virtual-key number (decimal or 0x hex) or one letter or digit.
bool ParseVirtualKey(const std::string &text, int32_t *virtual_key);

// False with the line and reason in *error when a line of the shell's form
// is not readable; the I/O layer's lines it leaves to the layer, which
// logs and skips a malformed one.
bool ParseInputScript(const char *text, size_t size, InputScript *script, std::string *error);
// Feeds the key events of one frame to the developer keys and the QR
// log-in key, the mouse events to the shell's mouse.
void PlayInputScript(const std::vector<InputScriptEvent> &events, int32_t frame);

#endif
