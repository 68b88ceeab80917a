// The markup parser's passes and its walk over the bytes. Each pass starts
// from the same style with empty stacks; only the output count and the box
// carry over. A line in progress is always finished, at a pass's end too,
// so every command written has its final position.
#include <climits>
#include <cmath>
#include <cstring>

#include "markup/markup-run.h"
#include "ui-markup.h"

namespace ui_markup {

int32_t ToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(value);
}

void ResetStyle(Run *run) {
  Style &s = run->style;
  s = Style{};
  s.size = 16;
  s.lineLeft = INT32_MAX;
  s.lineRight = INT32_MIN;
  s.lineFeedGap = 2;
  s.lineFirst = run->count;
  s.faceColors = {{0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0}};
  s.scaleX = 100.0f;
  s.scaleY = 100.0f;
  s.align = {kAlignNone, 0};
}

namespace {

// A line feed: the line ends, the pen goes down by its height and the gap.
void FeedLine(Run *run) {
  float height = static_cast<float>(run->style.lineHeight);
  FinishLine(run);
  run->style.pen.y += height + static_cast<float>(run->style.lineFeedGap);
}

// One pass over the text; the line in progress is finished by the caller.
void ReadText(Run *run, const char *text) {
  const uint8_t *p = reinterpret_cast<const uint8_t *>(text);
  while (*p != 0) {
    uint8_t byte = *p;
    if (byte == '[' && run->style.escape) {
      if (std::strncmp(reinterpret_cast<const char *>(p + 1), "/esc]", 5) == 0) {
        run->style.escape = false;
        p += 6;
        continue;
      }
    } else if (byte == '[' && p[1] == '[') {
      p++;  // one literal bracket
    } else if (byte == '[') {
      p += 1 + ApplyTag(run, reinterpret_cast<const char *>(p + 1));
      continue;
    } else if (byte == '\n') {
      FeedLine(run);
      p++;
      continue;
    } else if (byte < 32) {
      p++;
      continue;
    }
    uint32_t code = byte;
    p++;
    if (IsMarkupLeadByte(run->charsets[run->style.face], byte)) {
      if (*p == 0) return;  // a lone lead byte at the end is not drawn
      code = code << 8 | *p++;
    }
    if (!PlaceCharacter(run, code)) return;
  }
}

}  // namespace
}  // namespace ui_markup

bool IsMarkupLeadByte(uint32_t charset, uint8_t byte) {
  switch (charset) {
    case kCharsetShiftJis: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case kCharsetHangul:
    case kCharsetGb2312:
    case kCharsetChineseBig5: return byte >= 0x81 && byte <= 0xFE;
    default: return false;
  }
}

int32_t FontRenderScriptParser::Parse(const char *text, MetricsCallback metrics, void *user,
                                      Character *output, int32_t capacity, RECT *box,
                                      const uint32_t charsets[kFaceCount]) {
  using namespace ui_markup;
  Run run;
  run.metrics = metrics;
  run.user = user;
  run.output = output;
  run.capacity = capacity;
  run.charsets = charsets;
  run.count = 0;
  run.box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (run.pass = kPassShadow; run.pass < kPassCount; run.pass++) {
    ResetStyle(&run);
    run.stacks = Stacks{};
    if (text != nullptr) ReadText(&run, text);
    FinishLine(&run);
  }
  if (box != nullptr) *box = run.box;
  return output != nullptr ? run.count : 0;
}
