// The name word filter: player names are refused when they hold a word of
// the forbidden-word file "/data/others/taboo", after decoration symbols
// are removed from them and their characters folded. The file is loaded
// once at start-up. Main thread only.
//
// File (Shift-JIS, lines ended by the line separator):
//   bytes 0..7  "TAB", the CRC-32 of bytes 8..end (most significant byte
//               first), a line separator;
//   line 2      exactly six fields (numbers the filter does not use);
//   lines 3..8  lists 0..5: a label, then word, skipped field, word, ...;
//               every line ends with a word.
// Runs of separators count as one, so empty lines and fields vanish.
#ifndef UI_TABOO_H
#define UI_TABOO_H

#include <cstdint>

#include "ui-string-list.h"

extern const char kTabooFilePath[];

// What stopped a load.
enum TabooLoadCheck : int32_t {
  kTabooLoaded = 0,
  kTabooUnreadable,  // the file cannot be opened or read whole
  kTabooHeader,      // no "TAB" header
  kTabooChecksum,    // the header's CRC-32 differs from the bytes'
  kTabooFieldCount,  // line 2 has not six fields
  kTabooListLine,    // a list line is missing or does not end with a word
};

struct TabooLoadResult {
  TabooLoadCheck check = kTabooLoaded;
  int32_t line = 0;  // the list line (3..8) for kTabooListLine
};

// "header", "checksum", ... for a log line.
const char *DescribeTabooCheck(TabooLoadCheck check);

class TabooList {
 public:
  // Lists 0..5 come from the file's lines 3..8; list 6 holds the strings
  // stripped from a name before it is compared.
  static constexpr int32_t kListCount = 7;
  static constexpr int32_t kWordListCount = 6;
  static constexpr int32_t kStripList = 6;

  // Empties lists 0..5 once the two header lines pass, then reads them;
  // false on the first failed check, keeping the words read so far.
  bool Load(const char *data, int32_t length, const char *fieldSeparators,
            const char *lineSeparators, TabooLoadResult *result = nullptr);
  // The whole file through the platform file system, then Load.
  bool LoadFile(const char *path, const char *fieldSeparators, const char *lineSeparators,
                TabooLoadResult *result = nullptr);

  bool IsTaboo(const char *name) const;

  void AddStripText(const char *text);
  // The 29 decoration symbols of the game's names, appended to list 6.
  void AddBuiltInStripTexts();
  // Optionally empties list 6, then appends every token of the first line
  // (at most 8191 bytes) and cuts the last appended token at the first
  // terminator; false, tokens kept, when it holds no terminator.
  bool LoadStripList(const char *path, const char *separators, const char *terminator, bool clear);
  bool LoadStripListFromMemory(const char *data, int32_t length, const char *separators,
                               const char *terminator, bool clear);

  const StringList &GetList(int32_t index) const { return lists_[index]; }

 private:
  StringList lists_[kListCount];
};

// The program's one list.
TabooList *GetTabooList();

// Start-up: loads kTabooFilePath with "," and "\n" and, when it loads, adds
// the built-in strip symbols; otherwise logs one warning naming the file
// and the failed check, and names are checked against what was read.
bool LoadTabooListAtStart();

#endif
