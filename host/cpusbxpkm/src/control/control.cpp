/*
 * Turns the text of the control file into a Control. Loading starts from the defaults and lays the
 * file's settings over them line by line, so a missing or empty file still gives a complete set of
 * answers. Each line is split into words and tried on a copy, which replaces the current settings
 * only when the line is valid; a later line for the same setting therefore wins.
 */
#include "control/control.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace cpux {

namespace {

// In the order of enum Call, since the index found here becomes the index into Control::result.
const char *const kCallNames[kCallCount_] = {"init",  "search", "fwinfo",   "check", "paper",
                                             "media", "count",  "print", "progress", "temp"};
const size_t kMaxControlBytes = 64 * 1024;

bool parse_number(const std::string &word, long low, long high, int32_t *out) {
  if (word.empty() || word.size() > 12) return false;
  errno = 0;
  char *end;
  long value = std::strtol(word.c_str(), &end, 0);
  // errno catches a value outside long, *end a tail such as the x in "7x", and the range check the
  // rest; out is untouched on failure.
  if (errno != 0 || *end != 0 || value < low || value > high) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

int call_from_name(const std::string &name) {
  for (int call = 0; call < kCallCount_; ++call) {
    if (name == kCallNames[call]) return call;
  }
  return -1;
}

bool parse_setting(Control *c, const std::vector<std::string> &w) {
  int32_t printers;
  if (w.size() == 2 && w[0] == "printers" && parse_number(w[1], 0, 1, &printers)) {
    c->printers = printers;
    return true;
  }
  if (w.size() == 2 && w[0] == "status") return parse_number(w[1], INT32_MIN, INT32_MAX, &c->status);
  if (w.size() == 2 && w[0] == "paper") return parse_number(w[1], 0, 65535, &c->paper);
  if (w.size() == 2 && w[0] == "media") return parse_number(w[1], 0, 65535, &c->media);
  if (w.size() == 2 && w[0] == "print_time") return parse_number(w[1], 0, 60000, &c->print_time_ms);
  if (w.size() == 3 && w[0] == "result") {
    int call = call_from_name(w[1]);
    return call >= 0 && parse_number(w[2], INT32_MIN, INT32_MAX, &c->result[call]);
  }
  return false;
}

}  // namespace

void control_default(Control *control) {
  // Zeroing gives every call the result 0 (CPUX_OK) and the status word 0 (idle).
  std::memset(control, 0, sizeof *control);
  control->printers = 1;
  control->paper = 100;
  control->media = 0x4801;
  control->print_time_ms = 1000;
}

void control_parse(Control *control, const char *text, size_t length, LogFn log) {
  std::string all(text, length);
  std::istringstream lines(all);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Blank and comment lines count too, so the logged number matches the line in the file.
    ++number;
    std::istringstream words_of(line);
    std::vector<std::string> words{std::istream_iterator<std::string>(words_of),
                                   std::istream_iterator<std::string>()};
    if (words.empty() || words[0][0] == '#') continue;
    Control next = *control;
    if (parse_setting(&next, words)) {
      *control = next;
    } else if (log) {
      char message[96];
      std::snprintf(message, sizeof message, "printer control line %d: malformed, skipped", number);
      log(message);
    }
  }
}

void control_load(const std::string &folder, Control *control, LogFn log) {
  control_default(control);
  std::ifstream in(folder + "/printer-control.txt", std::ios::binary);
  if (!in) return;
  std::string text(kMaxControlBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Cut to what was read; text past 64 KiB is ignored.
  text.resize(static_cast<size_t>(in.gcount()));
  control_parse(control, text.data(), text.size(), log);
}

}  // namespace cpux
