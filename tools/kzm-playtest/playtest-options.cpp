// The harness's command line.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "playtest.h"

namespace playtest {

namespace {

// Takes base 10 text that must be used up to its end; *out is written only on success.
bool ParseNumber(const char *text, int64_t low, int64_t high, int64_t *out) {
  // strtoll turns empty text into 0 with end on the terminator, so an empty difficulty would
  // otherwise pass as 0.
  if (!*text) return false;
  char *end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  // "12x" stops at the x. An overflow comes back as the largest value, which still fits a high of
  // INT64_MAX, so only errno shows it.
  if (*end || errno == ERANGE || v < low || v > high) return false;
  *out = v;
  return true;
}

}  // namespace

// Fields are filled as the options are met: a repeated one overwrites, and a failure leaves the
// earlier ones set.
bool ParseOptions(int argc, const char *const *argv, Options *o, std::string *error) {
  for (int i = 0; i < argc; ++i) {
    std::string name = argv[i];
    if (name == "--autoplay" || name == "--mirror" || name == "--random" || name == "--gl") {
      bool *flag = name == "--autoplay" ? &o->autoplay
                   : name == "--mirror" ? &o->mirror
                   : name == "--gl"     ? &o->gl
                                        : &o->random;
      *flag = true;
      continue;
    }
    std::string *text = name == "--chart"   ? &o->chart
                        : name == "--sound" ? &o->sound
                        : name == "--data"  ? &o->data
                        : name == "--input" ? &o->input
                                            : nullptr;
    if (name == "--png-at") {
      int64_t frame = 0;
      // The count is checked before either argument is read.
      if (i + 2 >= argc || !ParseNumber(argv[i + 1], 1, INT64_MAX, &frame) || !*argv[i + 2]) {
        *error = "--png-at needs a frame (1 or more) and a path";
        return false;
      }
      o->png_frame = frame;
      o->png_path = argv[i + 2];
      i += 2;
      continue;
    }
    bool number = name == "--difficulty" || name == "--frames";
    // Tested before a value is fetched, so an unknown last option is reported as unknown.
    if (!text && !number) {
      *error = "unknown option " + name;
      return false;
    }
    if (i + 1 >= argc) {
      *error = name + " needs a value";
      return false;
    }
    const char *value = argv[++i];
    if (text) {
      *text = value;
      continue;
    }
    int64_t v = 0;
    bool difficulty = name == "--difficulty";
    if (!ParseNumber(value, difficulty ? 0 : 1, difficulty ? 4 : INT64_MAX, &v)) {
      *error = name + (difficulty ? " is a difficulty 0..4" : " is a positive number of frames");
      return false;
    }
    if (difficulty)
      o->difficulty = (int32_t)v;
    else
      o->frames = v;
  }
  // Checked after the loop because options come in any order; an empty value counts as missing.
  if (o->chart.empty() || o->sound.empty()) {
    *error = "--chart and --sound are needed";
    return false;
  }
  return true;
}

}  // namespace playtest
