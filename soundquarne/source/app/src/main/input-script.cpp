// The launcher's input file and its wait on the main loop.
#include "app-input-script.h"
#include "app-input-wait.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app-virtual-keys.h"
#include "kzm-log.h"
#include "key-names.h"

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
  *script = InputScript{};
  std::string all(text, size);
  size_t start = 0;
  long latest = -1;  // the latest frame of the lines before the wait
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
    const bool held = script->wait_frame >= 0;
    long frame = -1;
    if (!words.empty() && !ReadNumber(words[0], INT32_MAX, &frame)) frame = -1;
    if (frame >= 0 && held && frame < script->wait_frame) return refuse(line_number, "earlier than the wait before it");
    if (words.size() >= 2 && words[1] == "wait") {
      if (held) return refuse(line_number, "a second wait");
      if (frame < 0 || words.size() < 3) return refuse(line_number, "not \"frame wait TEXT\"");
      if (latest > frame) return refuse(line_number, "a wait earlier than the lines before it");
      script->wait_frame = (int32_t)frame;
      size_t text_at = line.find("wait") + 4;
      script->wait_text = line.substr(line.find_first_not_of(" \t", text_at));
      script->wait_text.erase(script->wait_text.find_last_not_of(" \t\r") + 1);
      script->board_script += "\n";
      continue;
    }
    if (frame > latest && !held) latest = frame;
    if (words.empty() || words[0][0] == '#' || IsBoardLine(words)) {
      if (!held || words.empty() || words[0][0] == '#') {
        script->board_script += line + "\n";
      } else {
        script->board_script += "\n";
        script->held_board_script += (frame >= 0 ? std::to_string(frame - script->wait_frame) +
                                                       line.substr(line.find(words[0]) + words[0].size())
                                                 : line) + "\n";
      }
      continue;
    }
    InputScriptEvent event{};
    if (const char *why = ParseKeyLine(words, &event)) return refuse(line_number, why);
    script->keys.push_back(event);
    if (held) {
      InputScriptEvent from_wait = event;
      from_wait.frame -= script->wait_frame;
      script->board_script += "\n";
      script->held_board_script += BoardKeyLine(from_wait) + "\n";
    } else {
      script->board_script += BoardKeyLine(event) + "\n";
    }
  }
  return true;
}

void PlayInputScript(const std::vector<InputScriptEvent> &events, int32_t frame) {
  for (const InputScriptEvent &event : events)
    if (event.frame == frame) InputKeyEvent(event.virtual_key, event.down);
}

void InputWait::Reset(int32_t frame, std::function<bool()> seen, std::function<void()> release) {
  frame_ = frame;
  held_ = 0;
  holding_ = false;
  over_ = false;
  seen_ = std::move(seen);
  release_ = std::move(release);
}

void InputWait::BeginFrame(int32_t frame) {
  holding_ = false;
  if (frame_ < 0 || over_ || Clock(frame) < frame_) return;
  if (seen_ && seen_()) return End();
  if (held_ == 0) log_info(kInputWaitModule, "input: frame %d waits for its log line", frame_);
  if (held_ >= kInputWaitMaxFrames) {
    log_warning(kInputWaitModule, "input: the wait at frame %d gave up after %d frames", frame_, held_);
    return End();
  }
  holding_ = true;
}

void InputWait::End() {
  over_ = true;
  log_info(kInputWaitModule, "input: frame %d went on after %d held frames", frame_, held_);
  if (release_) release_();
}
