// Text definitions of the oldest layout. A line runs to and includes its
// line feed. Names apply in ascending byte order, each until no occurrence
// is left; a value that holds its own name would never run out, so such a
// name is put in at most kSelfReferringLimit times per line.
#include <cstdio>
#include <cstring>
#include <map>

#include "text/qel-text.h"

namespace {

constexpr int kSelfReferringLimit = 16;

bool DeclaresName(const std::string &line, std::map<std::string, std::string> *names) {
  if (line.compare(0, 6, "define") != 0) return false;
  char name[100], value[100];
  if (std::sscanf(line.c_str() + 6, "%99s %99s", name, value) == 2) (*names)[name] = value;
  return true;
}

void PutValue(std::string *line, const std::string &name, const std::string &value) {
  bool selfReferring = value.find(name) != std::string::npos;
  size_t from = 0;
  for (int done = 0;; ++done) {
    if (selfReferring && done >= kSelfReferringLimit) return;
    size_t at = line->find(name, selfReferring ? 0 : from);
    if (at == std::string::npos) return;
    line->replace(at, name.size(), value);
    from = at + value.size();
  }
}

}  // namespace

std::string ExpandQelDefinitions(const char *text, size_t length) {
  std::map<std::string, std::string> names;
  std::string out;
  size_t start = 0;
  while (start < length) {
    const void *lf = std::memchr(text + start, '\n', length - start);
    size_t end = lf ? (size_t)((const char *)lf - text) + 1 : length;
    std::string line(text + start, end - start);
    start = end;
    if (DeclaresName(line, &names)) continue;
    for (const auto &[name, value] : names) PutValue(&line, name, value);
    out += line;
  }
  return out;
}
