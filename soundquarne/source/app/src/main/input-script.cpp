// The launcher's input file.
#include "app-input-script.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app-virtual-keys.h"
#include "key-names.h"

namespace {

// The second words of the I/O layer's script lines.
const char *const kBoardLineKinds[] = {"key", "button", "knob", "coin", "nostatus", "card", "keypad"};

// A whole number from text up to its end; false when it is not one.
bool ReadNumber(const std::string &text, long max, long *value) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  char *end = nullptr;
  errno = 0;
  long read = std::strtol(text.c_str(), &end, 0);
  if (*end || errno || read > max) return false;
  *value = read;
  return true;
}

std::vector<std::string> Words(const std::string &line) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = line.find_first_not_of(" \t\r", at)) != std::string::npos) {
    size_t end = line.find_first_of(" \t\r", at);
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

bool IsBoardLine(const std::vector<std::string> &words) {
  if (words.size() < 2) return false;
  for (const char *kind : kBoardLineKinds)
    if (words[1] == kind) return true;
  return false;
}

// The reason a key line is not an event, or null after filling event.
const char *ParseKeyLine(const std::vector<std::string> &words, InputScriptEvent *event) {
  if (words.size() != 3) return "not \"frame key down|up\"";
  long frame = 0;
  if (!ReadNumber(words[0], INT32_MAX, &frame)) return "bad frame number";
  if (!ParseVirtualKey(words[1], &event->virtual_key)) return "bad key";
  if (words[2] != "down" && words[2] != "up") return "neither down nor up";
  event->frame = (int32_t)frame;
  event->down = words[2] == "down";
  return nullptr;
}

// The key line for the I/O layer; a key SDL has no name for drives only
// the developer keys, and its line stays blank.
std::string BoardKeyLine(const InputScriptEvent &event) {
  std::string name = SdlNameOfVirtualKey(event.virtual_key);
  if (name.empty()) return "";
  return std::to_string(event.frame) + " key " + name + (event.down ? " down" : " up");
}

}  // namespace

bool ParseVirtualKey(const std::string &text, int32_t *key) {
  if (text.size() == 1 && std::isalnum((unsigned char)text[0])) {
    *key = std::toupper((unsigned char)text[0]);
    return true;
  }
  long value = 0;
  if (!ReadNumber(text, kVirtualKeyCount - 1, &value)) return false;
  *key = (int32_t)value;
  return true;
}

bool ParseInputScript(const char *text, size_t size, InputScript *script, std::string *error) {
  script->keys.clear();
  script->board_script.clear();
  std::string all(text, size);
  size_t start = 0;
  for (int line_number = 1; start <= all.size(); ++line_number) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    start = end + 1;
    std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#' || IsBoardLine(words)) {
      script->board_script += line + "\n";
      continue;
    }
    InputScriptEvent event{};
    if (const char *why = ParseKeyLine(words, &event)) {
      *error = "line " + std::to_string(line_number) + ": " + why;
      script->keys.clear();
      script->board_script.clear();
      return false;
    }
    script->keys.push_back(event);
    script->board_script += BoardKeyLine(event) + "\n";
  }
  return true;
}

void PlayInputScript(const std::vector<InputScriptEvent> &events, int32_t frame) {
  for (const InputScriptEvent &event : events)
    if (event.frame == frame) InputKeyEvent(event.virtual_key, event.down);
}
