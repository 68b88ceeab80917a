// The launcher's input file and its wait on the main loop.
#include "app-input-script.h"
#include "app-input-wait.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app-partner-login-key.h"
#include "app-virtual-keys.h"
#include "kzm-log.h"
#include "key-names.h"
#include "window-mouse.h"

namespace {

const char kInputWaitModule[] = "App";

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

// The reason a mouse line is not an event, or null after filling event.
const char *ParseMouseLine(const std::vector<std::string> &words, InputScriptEvent *event) {
  if (words.size() != 5) return "not \"frame mouse X Y down|up\"";
  long frame = 0, x = 0, y = 0;
  if (!ReadNumber(words[0], INT32_MAX, &frame)) return "bad frame number";
  if (!ReadNumber(words[2], INT32_MAX, &x) || !ReadNumber(words[3], INT32_MAX, &y)) return "bad mouse position";
  if (words[4] != "down" && words[4] != "up") return "neither down nor up";
  *event = {(int32_t)frame, 0, words[4] == "down", true, (int32_t)x, (int32_t)y};
  return nullptr;
}

// The key line for the I/O layer; a key SDL has no name for drives only
// the developer keys, and its line stays blank.
std::string BoardKeyLine(const InputScriptEvent &event) {
  std::string name = SdlNameOfVirtualKey(event.virtual_key);
  if (name.empty()) return "";
  return std::to_string(event.frame) + " key " + name + (event.down ? " down" : " up");
}

// The I/O layer's line in its place: before the first wait in the
// layer's script; after a wait blank there and, its frame counted from the
// wait's, among the lines that wait holds back.
void AddLayerLine(InputScript *script, const std::string &line) {
  std::vector<std::string> words = Words(line);
  if (script->waits.empty() || words.empty() || words[0][0] == '#') {
    script->board_script += line + "\n";
    return;
  }
  script->board_script += "\n";
  InputScript::Wait &wait = script->waits.back();
  long frame = 0;
  std::string held = line;
  if (ReadNumber(words[0], INT32_MAX, &frame))
    held = std::to_string(frame - wait.frame) + line.substr(line.find(words[0]) + words[0].size());
  wait.held_board_script += held + "\n";
}

// A wait line into the script; the reason it cannot be one, or null.
const char *ReadWaitLine(const std::string &line, size_t words, long frame, long latest, InputScript *script) {
  if (frame < 0 || words < 3) return "not \"frame wait TEXT\"";
  if (latest > frame) return "a wait earlier than the lines before it";
  std::string text = line.substr(line.find_first_not_of(" \t", line.find("wait") + 4));
  text.erase(text.find_last_not_of(" \t\r") + 1);
  script->waits.push_back({(int32_t)frame, text, ""});
  script->board_script += "\n";
  return nullptr;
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
  *script = InputScript{};
  std::string all(text, size);
  size_t start = 0;
  long latest = -1;  // the latest frame so far, a wait's among them
  auto refuse = [&](int line_number, const char *why) {
    *error = "line " + std::to_string(line_number) + ": " + why;
    *script = InputScript{};
    return false;
  };
  for (int line_number = 1; start <= all.size(); ++line_number) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    start = end + 1;
    std::vector<std::string> words = Words(line);
    long frame = -1;
    if (!words.empty() && !ReadNumber(words[0], INT32_MAX, &frame)) frame = -1;
    if (!script->waits.empty() && frame >= 0 && frame < script->waits.back().frame)
      return refuse(line_number, "earlier than the wait before it");
    if (words.size() >= 2 && words[1] == "wait") {
      if (const char *why = ReadWaitLine(line, words.size(), frame, latest, script)) return refuse(line_number, why);
      latest = frame;
      continue;
    }
    if (frame > latest) latest = frame;
    if (words.empty() || words[0][0] == '#' || IsBoardLine(words)) {
      AddLayerLine(script, line);
      continue;
    }
    InputScriptEvent event{};
    if (words.size() >= 2 && words[1] == "mouse") {
      if (const char *why = ParseMouseLine(words, &event)) return refuse(line_number, why);
      script->keys.push_back(event);
      AddLayerLine(script, "");
      continue;
    }
    if (const char *why = ParseKeyLine(words, &event)) return refuse(line_number, why);
    script->keys.push_back(event);
    AddLayerLine(script, BoardKeyLine(event));
  }
  return true;
}

// As the window's keys: a script walks the road with the same table.
void PlayInputScript(const std::vector<InputScriptEvent> &events, int32_t frame) {
  for (const InputScriptEvent &event : events) {
    if (event.frame != frame) continue;
    if (event.mouse) {
      SetShellMouse(event.x, event.y, event.down);
      continue;
    }
    InputKeyEvent(event.virtual_key, event.down);
    PartnerLoginKeyEvent(event.virtual_key, event.down);
  }
}

void InputWait::Reset(std::vector<Wait> waits) {
  waits_ = std::move(waits);
  next_ = 0;
  held_ = waitHeld_ = 0;
  holding_ = false;
}

void InputWait::BeginFrame(int32_t frame) {
  holding_ = false;
  while (next_ < waits_.size() && Clock(frame) >= waits_[next_].frame) {
    const Wait &wait = waits_[next_];
    if (wait.seen && wait.seen()) {
      End();
      continue;
    }
    if (waitHeld_ == 0) log_info(kInputWaitModule, "input: frame %d waits for its log line", wait.frame);
    if (waitHeld_ >= kInputWaitMaxFrames) {
      log_warning(kInputWaitModule, "input: the wait at frame %d gave up after %d frames", wait.frame, waitHeld_);
      End();
      continue;
    }
    holding_ = true;
    return;
  }
}

void InputWait::End() {
  const Wait &wait = waits_[next_++];
  log_info(kInputWaitModule, "input: frame %d went on after %d held frames", wait.frame, waitHeld_);
  waitHeld_ = 0;
  if (wait.release) wait.release();
}
