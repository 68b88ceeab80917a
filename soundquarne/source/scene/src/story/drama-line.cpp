// The drama line search: at a line start, three tab-ended fields, then a
// double-quoted value that runs to the last '"' + line feed before the
// next tab. Fields hold no tab but may hold line feeds, so a line without
// tabs joins the next line's target. Scanned by hand, in linear time, so
// that long or hostile scripts cost no recursion.
#include "scene-story.h"

namespace {

constexpr size_t kNone = std::string_view::npos;

// Where a line starting at start would end, or kNone; *next_start is the
// first start worth trying after a failure.
size_t match_at(std::string_view text, size_t start, DramaLine *line, size_t *next_start) {
  size_t t1 = text.find('\t', start);
  size_t t2 = t1 == kNone ? kNone : text.find('\t', t1 + 1);
  size_t t3 = t2 == kNone ? kNone : text.find('\t', t2 + 1);
  if (t3 == kNone) return *next_start = text.size(), kNone;
  *next_start = t1 + 1;
  size_t open = t3 + 1;
  if (open >= text.size() || text[open] != '"') return kNone;
  size_t t4 = text.find('\t', open + 1);
  std::string_view body = text.substr(open + 1, (t4 == kNone ? text.size() : t4) - (open + 1));
  size_t close = body.rfind("\"\n");
  if (close == kNone) return kNone;
  line->target = text.substr(start, t1 - start);
  line->action = text.substr(t1 + 1, t2 - t1 - 1);
  line->argument = text.substr(t2 + 1, t3 - t2 - 1);
  line->value = body.substr(0, close);
  return open + 1 + close + 2;
}

}  // namespace

bool FindDramaLine(std::string_view text, DramaLine *line) {
  size_t start = 0;
  while (start < text.size()) {
    size_t next = 0;
    size_t end = match_at(text, start, line, &next);
    if (end != kNone) return line->end = end, true;
    // Starts before next share the failed fields; the next line start after it.
    size_t feed = text.find('\n', next);
    if (feed == kNone) return false;
    start = feed + 1;
  }
  return false;
}
