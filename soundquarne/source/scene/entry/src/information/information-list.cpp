// The news items: their titles and expanded texts copied into the pool,
// the pictures their tags place parsed once, and an order kept by
// inserting each new item at its place.
#include <cstring>

#include "entry-information.h"
#include "gamehelper-extend.h"

CRecentInformationList::CRecentInformationList()
    : pool_(new char[kInformationPoolBytes]), items_(new RecentInformationItem[kInformationItemCount]) {}

void CRecentInformationList::Clear() {
  count_ = 0;
  poolUsed_ = 0;
}

const char *CRecentInformationList::Keep(const char *text, size_t length) {
  char *kept = pool_.get() + poolUsed_;
  std::memcpy(kept, text, length);
  kept[length] = '\0';
  poolUsed_ += length + 1;
  return kept;
}

namespace {

// The newer of two items with the same order comes first.
bool ComesBefore(const RecentInformationItem &a, const RecentInformationItem &b) {
  if (a.secondNumber != b.secondNumber) return a.secondNumber > b.secondNumber;
  return a.firstNumber > b.firstNumber;
}

}  // namespace

bool CRecentInformationList::AddItem(const char *title, const char *text, uint32_t firstNumber,
                                     int32_t secondNumber) {
  if (count_ >= kInformationItemCount) return false;
  char expanded[kValueTagOutputSize];
  ExpandValueTags(expanded, text != nullptr ? text : "");
  if (title == nullptr) title = "";
  const size_t titleLength = std::strlen(title), textLength = std::strlen(expanded);
  if (titleLength + textLength + 2 > kInformationPoolBytes - poolUsed_) return false;
  RecentInformationItem &item = items_[count_];
  item.title = Keep(title, titleLength);
  item.text = Keep(expanded, textLength);
  item.firstNumber = firstNumber;
  item.secondNumber = secondNumber;
  PreloadImageTags(item.text);
  ParseMarkupParams(&parsed_, item.text);
  item.lineCount = 0;
  for (InlineImageItem &line : item.lines) InitImageItem(&line);
  for (const InlineImageItem &line : parsed_.items) {
    if (item.lineCount == kInformationLineCount) break;
    item.lines[item.lineCount++] = line;
  }
  int32_t at = count_;
  while (at > 0 && ComesBefore(item, items_[order_[at - 1]])) {
    order_[at] = order_[at - 1];
    --at;
  }
  order_[at] = count_++;
  return true;
}
