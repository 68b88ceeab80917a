// Reading the taboo file's bytes into the word lists. The 8-byte header is
// read where it lies, before the bytes are cut into lines, so that a
// checksum holding a separator byte does not split the first line; the
// lines start after the separator that ends the header.
#include <cstring>

#include "ui-taboo.h"
#include "words/crc32.h"

namespace {

constexpr size_t kTabooHeaderBytes = 8;
constexpr size_t kTabooChecksumAt = 3;
constexpr size_t kHeaderFieldCount = 6;
constexpr int32_t kFirstListLine = 3;

bool Fail(TabooLoadResult *result, TabooLoadCheck check, int32_t line = 0) {
  if (result) *result = {check, line};
  return false;
}

// Offset of the first byte after the header's line: the first line
// separator at or after the checksum's end.
size_t SkipHeaderLine(const char *data, size_t length, const char *lineSeparators) {
  size_t at = kTabooChecksumAt + 4;
  while (at < length && (data[at] == '\0' || !std::strchr(lineSeparators, data[at]))) at++;
  return at < length ? at + 1 : length;
}

// Words of one list line: fields 2, 4, 6, ...; false when the line has no
// word after its label or ends on a skipped field.
bool ReadListLine(const std::string &line, const char *fieldSeparators, StringList *list) {
  StringList fields = SplitTokens(line.data(), line.size(), fieldSeparators);
  if (fields.size() < 2) return false;
  for (size_t i = 1; i < fields.size(); i += 2) list->push_back(fields[i]);
  return fields.size() % 2 == 0;
}

}  // namespace

const char *DescribeTabooCheck(TabooLoadCheck check) {
  switch (check) {
    case kTabooLoaded:
      return "loaded";
    case kTabooUnreadable:
      return "cannot be read whole";
    case kTabooHeader:
      return "header";
    case kTabooChecksum:
      return "checksum";
    case kTabooFieldCount:
      return "field count";
    case kTabooListLine:
      return "list line";
  }
  return "unknown";
}

bool TabooList::Load(const char *data, int32_t length, const char *fieldSeparators,
                     const char *lineSeparators, TabooLoadResult *result) {
  size_t size = length > 0 ? static_cast<size_t>(length) : 0;
  if (size < kTabooHeaderBytes || std::memcmp(data, "TAB", 3) != 0)
    return Fail(result, kTabooHeader);
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(data);
  if (ReadU32BE(bytes + kTabooChecksumAt) !=
      Crc32(bytes + kTabooHeaderBytes, size - kTabooHeaderBytes))
    return Fail(result, kTabooChecksum);
  size_t body = SkipHeaderLine(data, size, lineSeparators);
  StringList lines = SplitTokens(data + body, size - body, lineSeparators);
  if (lines.empty() ||
      SplitTokens(lines[0].data(), lines[0].size(), fieldSeparators).size() != kHeaderFieldCount)
    return Fail(result, kTabooFieldCount);
  for (int32_t i = 0; i < kWordListCount; i++) lists_[i].clear();
  for (int32_t i = 0; i < kWordListCount; i++) {
    size_t index = static_cast<size_t>(i) + 1;
    if (index >= lines.size() || !ReadListLine(lines[index], fieldSeparators, &lists_[i]))
      return Fail(result, kTabooListLine, kFirstListLine + i);
  }
  if (result) *result = {kTabooLoaded, 0};
  return true;
}
