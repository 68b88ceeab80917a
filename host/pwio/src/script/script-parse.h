// The frame script: one event a line, F the number of pw_io_update calls
// made before it applies (one a frame).
//   F key NAME down|up      a key of the key map (SDL's name)
//   F button N down|up      cabinet input 0..16 held or released
//   F knob K V              knob 0..3 set to 0..1023
//   F coin [N]              N coins (1..255, default 1)
//   F nostatus              the board delivers no new status that frame
//   F card HEX16 [felica] [unsupported]   a card tapped on the reader
//   F keypad K down|up      key pad key 0..9, 00 or blank
// "#" starts a comment line; blank lines are skipped.
#ifndef PWIO_SCRIPT_SCRIPT_PARSE_H
#define PWIO_SCRIPT_SCRIPT_PARSE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pwio-host.h"

namespace pwio {

enum ScriptOp { kScriptKey, kScriptButton, kScriptKnob, kScriptCoin, kScriptNoStatus, kScriptCard,
                kScriptKeypad };

struct ScriptEvent {
  uint32_t frame;
  ScriptOp op;
  int index;  // scancode, input, knob or key pad key
  int value;  // down (1) / up (0), knob position, coins
  uint8_t card[8];
  bool felica;
  bool unsupported;
};

enum { kScriptLineEmpty = 0, kScriptLineEvent = 1, kScriptLineBad = -1 };

int script_parse_line(const char *line, size_t length, ScriptEvent *event);
// Events in frame order (lines of one frame in file order); a malformed
// line is logged with its number and left out. first_bad, when given,
// receives the number of the first malformed line (0: none).
std::vector<ScriptEvent> script_parse(const char *text, size_t length, pwio_log_fn log,
                                      int *first_bad = nullptr);

}  // namespace pwio

#endif
