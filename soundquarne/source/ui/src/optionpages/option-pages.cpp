// The fixed table of option pages per panel mode and the pages' icons.
#include <algorithm>
#include <map>

#include "ui-option-pages.h"

namespace {

// Gives each panel mode its ordered page numbers and each page number its icon and text names. The
// mode lists hold indices into kOptionPages: mode 4 starts with page 1, whose names are
// "5_option_icon02" and "option_rate_ars". ForMode hands out the stored list itself, while
// OfferedPages filters a copy.
const std::map<int32_t, std::vector<int32_t>> &PagesByMode() {
  static const std::map<int32_t, std::vector<int32_t>> table = {
      {0, {0, 1, 2, 3, 4, 5, 6, 7}}, {1, {1, 2, 3, 4, 5, 6, 7}},    {2, {0, 8, 1, 2, 3, 4, 5, 6, 7}},
      {3, {8, 1, 2, 3, 4, 5, 6, 7}}, {4, {1, 4, 5, 6, 7}},          {5, {9, 1, 2, 3, 4, 5, 6, 7}},
  };
  return table;
}

// The position is the page number, so moving an entry changes what the mode lists refer to.
const OptionPageInfo kOptionPages[kOptionPageCount] = {
    {"5_option_icon01", "option_hispeed"},     {"5_option_icon02", "option_rate_ars"},
    {"5_option_icon03", "option_mr"},          {"5_option_icon05", "option_line"},
    {"5_option_icon06", "option_earlylate"},   {"5_option_icon07", "option_hantei"},
    {"5_option_icon08", "option_volume"},      {"5_option_icon04", "option_ap_kyokusu"},
    {"5_option_icon09", "option_ap_mixkyoku"}, {"5_option_icon10", "NULL"},
};

}  // namespace

const std::vector<int32_t> &OptionPageLists::ForMode(int32_t mode) {
  // Static, so the reference returned for an unknown mode stays valid.
  static const std::vector<int32_t> none;
  auto found = PagesByMode().find(mode);
  return found != PagesByMode().end() ? found->second : none;
}

std::vector<int32_t> OptionPageLists::OfferedPages(int32_t mode) {
  std::vector<int32_t> pages = ForMode(mode);
  pages.erase(std::remove(pages.begin(), pages.end(), kOptionPageNeverOffered), pages.end());
  return pages;
}

const OptionPageInfo *GetOptionPageInfo(int32_t page) {
  return page >= 0 && page < kOptionPageCount ? &kOptionPages[page] : nullptr;
}
