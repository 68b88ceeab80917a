// The default map is the one README.md documents; the parser keeps the
// default of every entry it cannot use.
#include "input/keymap.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/words.h"

namespace pwio {

namespace {

const struct {
  int target;
  SDL_Scancode key;
} kDefaultKeys[] = {
    {kInputTest, SDL_SCANCODE_F1},        {kInputService, SDL_SCANCODE_F2},
    {kInputCoin, SDL_SCANCODE_F3},        {kInputStart, SDL_SCANCODE_RETURN},
    {kInputBtA, SDL_SCANCODE_D},          {kInputBtA + 1, SDL_SCANCODE_F},
    {kInputBtA + 2, SDL_SCANCODE_J},      {kInputBtA + 3, SDL_SCANCODE_K},
    {kInputFxL, SDL_SCANCODE_C},          {kInputFxR, SDL_SCANCODE_M},
    {kInputHeadphone, SDL_SCANCODE_H},    {kInputRecorder, SDL_SCANCODE_R},
    {kInputEx1, SDL_SCANCODE_Z},          {kInputEx1 + 1, SDL_SCANCODE_X},
    {kInputEx3, SDL_SCANCODE_COMMA},      {kInputEx4, SDL_SCANCODE_PERIOD},
    {kTargetKeypad + 10, SDL_SCANCODE_KP_ENTER}, {kTargetKeypad + 11, SDL_SCANCODE_KP_PERIOD},
    {kTargetCard, SDL_SCANCODE_F5}};

const SDL_Scancode kKeypadDigits[10] = {SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2,
                                        SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5,
                                        SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8,
                                        SDL_SCANCODE_KP_9};

const struct {
  int target;
  SDL_GameControllerButton button;
} kDefaultPad[] = {{kInputBtA, SDL_CONTROLLER_BUTTON_A},
                   {kInputBtA + 1, SDL_CONTROLLER_BUTTON_B},
                   {kInputBtA + 2, SDL_CONTROLLER_BUTTON_X},
                   {kInputBtA + 3, SDL_CONTROLLER_BUTTON_Y},
                   {kInputFxL, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
                   {kInputFxR, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
                   {kInputStart, SDL_CONTROLLER_BUTTON_START},
                   {kInputService, SDL_CONTROLLER_BUTTON_BACK}};

struct Entry {
  KeyMap *map;
  pwio_log_fn log;
  int line;
};

bool parse_key(const Entry &e, const std::string &input, const std::string &name, int *out) {
  int code = scancode_from_name(name.c_str());
  if (code == kNoBinding) {
    log_line(e.log, "key map line %d: unknown key '%s' for %s, default kept", e.line,
             name.c_str(), input.c_str());
    return false;
  }
  *out = code;
  return true;
}

void parse_target_entry(const Entry &e, int target, const std::vector<std::string> &w) {
  if (w.size() == 3 && w[1] == "key") {
    int code;
    if (parse_key(e, w[0], w[2], &code)) e.map->key[target] = code;
  } else if (w.size() == 3 && w[1] == "pad") {
    SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(w[2].c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) {
      log_line(e.log, "key map line %d: unknown pad button '%s' for %s, default kept", e.line,
               w[2].c_str(), w[0].c_str());
      return;
    }
    e.map->pad[target] = button;
  } else {
    log_line(e.log, "key map line %d: bad binding for %s, default kept", e.line, w[0].c_str());
  }
}

void parse_knob_entry(const Entry &e, int knob, const std::vector<std::string> &w) {
  KnobBinding &binding = e.map->knob[knob];
  if (w.size() == 4 && w[1] == "keys") {
    int down, up;
    if (parse_key(e, w[0], w[2], &down) && parse_key(e, w[0], w[3], &up)) {
      binding.key_down = down;
      binding.key_up = up;
    }
  } else if (w.size() == 3 && w[1] == "axis") {
    SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(w[2].c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID) {
      log_line(e.log, "key map line %d: unknown pad axis '%s' for %s, default kept", e.line,
               w[2].c_str(), w[0].c_str());
      return;
    }
    binding.axis = axis;
  } else if (w.size() == 2 && w[1] == "mouse") {
    binding.mouse = true;
  } else {
    log_line(e.log, "key map line %d: bad binding for %s, default kept", e.line, w[0].c_str());
  }
}

void parse_entry(const Entry &e, const char *line, size_t length) {
  std::vector<std::string> words = split_words(line, length);
  if (words.empty() || words[0][0] == '#') return;
  int target = target_from_name(words[0].c_str());
  int knob = knob_from_name(words[0].c_str());
  if (target >= 0) {
    parse_target_entry(e, target, words);
  } else if (knob >= 0) {
    parse_knob_entry(e, knob, words);
  } else {
    log_line(e.log, "key map line %d: unknown input '%s', default kept", e.line,
             words[0].c_str());
  }
}

}  // namespace

int scancode_from_name(const char *name) {
  std::string spaced(name);
  for (char &c : spaced) {
    if (c == '_') c = ' ';
  }
  SDL_Scancode code = SDL_GetScancodeFromName(spaced.c_str());
  return code == SDL_SCANCODE_UNKNOWN ? static_cast<int>(kNoBinding) : static_cast<int>(code);
}

void keymap_default(KeyMap *map) {
  for (int t = 0; t < kTargetCount; ++t) map->key[t] = map->pad[t] = kNoBinding;
  for (const auto &entry : kDefaultKeys) map->key[entry.target] = entry.key;
  for (int digit = 0; digit < 10; ++digit) map->key[kTargetKeypad + digit] = kKeypadDigits[digit];
  for (const auto &entry : kDefaultPad) map->pad[entry.target] = entry.button;
  for (KnobBinding &knob : map->knob) knob = {kNoBinding, kNoBinding, kNoBinding, false};
  map->knob[0] = {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_CONTROLLER_AXIS_LEFTX, false};
  map->knob[1] = {SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_CONTROLLER_AXIS_RIGHTX, false};
}

void keymap_parse(KeyMap *map, const char *text, size_t length, pwio_log_fn log) {
  for_each_line(text, length, [&](int line, const char *start, size_t size) {
    parse_entry(Entry{map, log, line}, start, size);
  });
}

}  // namespace pwio
