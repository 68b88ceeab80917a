// The program's taboo list: the strip list and the order of the searches.
#include "ui-taboo.h"
#include "ui-text-fold.h"

namespace {

// Full-width decoration symbols in Shift-JIS: . - _ middle dot & ! ? / * #
// flat, black star, @, eighth note, arrows down, up, right, left, ( ),
// infinity, black diamond, black circle, black down triangle, yen, ^, for
// all, %, ideographic space.
const char *const kBuiltInStripTexts[] = {
    "\x81\x44", "\x81\x7C", "\x81\x51", "\x81\x45", "\x81\x95", "\x81\x49", "\x81\x48", "\x81\x5E",
    "\x81\x96", "\x81\x94", "\x81\xF3", "\x81\x9A", "\x81\x97", "\x81\xF4", "\x81\xAB", "\x81\xAA",
    "\x81\xA8", "\x81\xA9", "\x81\x69", "\x81\x6A", "\x81\x87", "\x81\x9F", "\x81\x9C", "\x81\xA5",
    "\x81\x8F", "\x81\x4F", "\x81\xCD", "\x81\x93", "\x81\x40",
};

struct TabooSearch {
  int32_t list;
  StringMatchMode mode;
};

const TabooSearch kTabooSearches[] = {
    {0, kMatchEqual},    {2, kMatchEqual},      {1, kMatchContains},
    {3, kMatchContains}, {4, kMatchStartsWith}, {5, kMatchEndsWith},
};

}  // namespace

const char kTabooFilePath[] = "/data/others/taboo";

TabooList *GetTabooList() {
  static TabooList list;
  return &list;
}

bool TabooList::IsTaboo(const char *name) const {
  std::string folded = RemoveAll(lists_[kStripList], name ? name : "");
  FoldText(&folded);
  for (const TabooSearch &search : kTabooSearches) {
    if (MatchStringList(lists_[search.list], folded, search.mode)) return true;
  }
  return false;
}

void TabooList::AddStripText(const char *text) { lists_[kStripList].push_back(text ? text : ""); }

void TabooList::AddBuiltInStripTexts() {
  for (const char *text : kBuiltInStripTexts) AddStripText(text);
}

bool TabooList::LoadStripListFromMemory(const char *data, int32_t length, const char *separators,
                                        const char *terminator, bool clear) {
  if (clear) lists_[kStripList].clear();
  StringList tokens = SplitTokens(data, length > 0 ? static_cast<size_t>(length) : 0, separators);
  for (const std::string &token : tokens) lists_[kStripList].push_back(token);
  if (tokens.empty()) return false;
  std::string &last = lists_[kStripList].back();
  size_t end = last.find(terminator);
  if (end == std::string::npos) return false;
  last.erase(end);
  return true;
}
