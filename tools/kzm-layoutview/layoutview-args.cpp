// The command line: three positional arguments and the options, each at
// most once; --png is required.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "layoutview.h"

namespace layoutview {

namespace {

// Succeeds only when the whole text is a decimal number from low to 1000000, and leaves *out
// untouched otherwise. "12" gives 12, while "12x" fails because strtol stops at the x, and ""
// fails because no digit was read.
bool ParseCount(const char *text, int low, int *out) {
  char *end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  // strtol reports overflow through errno, which is why it is cleared first. The upper bound also
  // keeps the cast to int lossless.
  if (errno != 0 || end == text || *end != '\0' || value < low || value > 1000000) return false;
  *out = (int)value;
  return true;
}

// The option's value: the next argument, which must be there.
const char *TakeValue(int argc, char **argv, int *i, std::string *error) {
  if (*i + 1 >= argc) {
    *error = std::string(argv[*i]) + " needs a value";
    return nullptr;
  }
  // Advances the caller's loop index onto the value, so the loop's own i++ then steps past it. The
  // value is not inspected: "--goto --png" takes "--png" as the label.
  return argv[++*i];
}

}  // namespace

bool ParseArguments(int argc, char **argv, Request *out, std::string *error) {
  std::vector<const char *> positional;
  for (int i = 1; i < argc; i++) {
    const char *arg = argv[i];
    const char *value = nullptr;
    if (!std::strcmp(arg, "--outline")) {
      out->outline = true;
    } else if (!std::strcmp(arg, "--goto")) {
      if (!(value = TakeValue(argc, argv, &i, error))) return false;
      out->label = value;
    } else if (!std::strcmp(arg, "--frames")) {
      if (!(value = TakeValue(argc, argv, &i, error))) return false;
      // The comma operator stores the message and then yields false as the return value.
      if (!ParseCount(value, 1, &out->frames)) return *error = std::string("bad frame count: ") + value, false;
    } else if (!std::strcmp(arg, "--png")) {
      if (!(value = TakeValue(argc, argv, &i, error))) return false;
      out->png = value;
    } else if (arg[0] == '-' && arg[1] == '-') {
      return *error = std::string("unknown option ") + arg, false;
    } else {
      // A single dash does not make an option, so "-5" lands here and, as ID, is refused by the
      // lower bound of 0.
      positional.push_back(arg);
    }
  }
  if (positional.size() != 3) return *error = "DATA, ID and MOVIE are needed", false;
  out->data = positional[0];
  if (!ParseCount(positional[1], 0, &out->id)) return *error = std::string("bad id: ") + positional[1], false;
  out->movie = positional[2];
  if (out->movie.empty()) return *error = "empty movie name", false;
  if (out->png.empty()) return *error = "--png FILE is needed", false;
  return true;
}

}  // namespace layoutview
