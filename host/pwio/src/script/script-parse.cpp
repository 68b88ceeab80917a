#include "script/script-parse.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/log.h"
#include "core/words.h"
#include "input/inputs.h"
#include "input/keymap.h"

namespace pwio {

namespace {

const long kMaxFrame = 0x7fffffff;

// A decimal number in [low, high], digits only.
bool parse_number(const std::string &word, long low, long high, long *out) {
  if (word.empty() || word.size() > 10) return false;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  long value = std::strtol(word.c_str(), nullptr, 10);
  if (value < low || value > high) return false;
  *out = value;
  return true;
}

bool parse_state(const std::string &word, int *out) {
  if (word == "down") {
    *out = 1;
  } else if (word == "up") {
    *out = 0;
  } else {
    return false;
  }
  return true;
}

bool parse_card(const std::string &hex, uint8_t card[8]) {
  if (hex.size() != 16) return false;
  for (int i = 0; i < 8; ++i) {
    unsigned value = 0;
    for (int j = 0; j < 2; ++j) {
      char c = hex[2 * i + j];
      int nibble = c >= '0' && c <= '9' ? c - '0'
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                          : -1;
      if (nibble < 0) return false;
      value = value * 16 + static_cast<unsigned>(nibble);
    }
    card[i] = static_cast<uint8_t>(value);
  }
  return true;
}

int keypad_key(const std::string &word) {
  if (word == "00") return 10;
  if (word == "blank") return 11;
  if (word.size() == 1 && word[0] >= '0' && word[0] <= '9') return word[0] - '0';
  return -1;
}

// The key's name is every word between "key" and the state, so SDL's
// names with spaces ("Keypad Enter") need no underscores here.
bool parse_key_event(const std::vector<std::string> &w, ScriptEvent *event) {
  if (w.size() < 4 || !parse_state(w.back(), &event->value)) return false;
  std::string name = w[2];
  for (size_t i = 3; i + 1 < w.size(); ++i) name += " " + w[i];
  event->index = scancode_from_name(name.c_str());
  return event->index != kNoBinding;
}

bool parse_event(const std::vector<std::string> &w, ScriptEvent *event) {
  const std::string &op = w[1];
  long n = 0, v = 0;
  if (op == "key") {
    event->op = kScriptKey;
    return parse_key_event(w, event);
  }
  if (op == "button") {
    event->op = kScriptButton;
    if (w.size() != 4 || !parse_number(w[2], 0, kButtonCount - 1, &n)) return false;
    event->index = static_cast<int>(n);
    return parse_state(w[3], &event->value);
  }
  if (op == "knob") {
    event->op = kScriptKnob;
    if (w.size() != 4 || !parse_number(w[2], 0, kKnobCount - 1, &n) ||
        !parse_number(w[3], 0, kKnobRange - 1, &v)) {
      return false;
    }
    event->index = static_cast<int>(n);
    event->value = static_cast<int>(v);
    return true;
  }
  if (op == "coin") {
    event->op = kScriptCoin;
    event->value = 1;
    if (w.size() == 3 && parse_number(w[2], 1, 255, &n)) event->value = static_cast<int>(n);
    return w.size() == 2 || (w.size() == 3 && n > 0);
  }
  if (op == "nostatus") {
    event->op = kScriptNoStatus;
    return w.size() == 2;
  }
  if (op == "card") {
    event->op = kScriptCard;
    if (w.size() < 3 || w.size() > 5 || !parse_card(w[2], event->card)) return false;
    for (size_t i = 3; i < w.size(); ++i) {
      bool *flag = w[i] == "felica" ? &event->felica : w[i] == "unsupported" ? &event->unsupported : nullptr;
      if (!flag || *flag) return false;
      *flag = true;
    }
    return true;
  }
  if (op == "keypad") {
    event->op = kScriptKeypad;
    if (w.size() != 4) return false;
    event->index = keypad_key(w[2]);
    return event->index >= 0 && parse_state(w[3], &event->value);
  }
  return false;
}

}  // namespace

int script_parse_line(const char *line, size_t length, ScriptEvent *event) {
  std::vector<std::string> words = split_words(line, length);
  if (words.empty() || words[0][0] == '#') return kScriptLineEmpty;
  *event = ScriptEvent{};
  long frame;
  if (words.size() < 2 || !parse_number(words[0], 0, kMaxFrame, &frame)) return kScriptLineBad;
  event->frame = static_cast<uint32_t>(frame);
  return parse_event(words, event) ? kScriptLineEvent : kScriptLineBad;
}

std::vector<ScriptEvent> script_parse(const char *text, size_t length, pwio_log_fn log,
                                      int *first_bad) {
  std::vector<ScriptEvent> events;
  if (first_bad) *first_bad = 0;
  for_each_line(text, length, [&](int line, const char *start, size_t size) {
    ScriptEvent event;
    int rc = script_parse_line(start, size, &event);
    if (rc == kScriptLineEvent) {
      events.push_back(event);
    } else if (rc == kScriptLineBad) {
      log_line(log, "script line %d: malformed, skipped", line);
      if (first_bad && *first_bad == 0) *first_bad = line;
    }
  });
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent &a, const ScriptEvent &b) { return a.frame < b.frame; });
  return events;
}

}  // namespace pwio
