// The option pages the play-option panel offers in each of its modes:
// music select uses modes 0 to 3 and 5, the skill-course level select 4.
// The panel never offers page 7; it shows one icon per page it keeps.
#ifndef UI_OPTION_PAGES_H
#define UI_OPTION_PAGES_H

#include <cstdint>
#include <vector>

constexpr int32_t kOptionPageCount = 10;
constexpr int32_t kOptionPageNeverOffered = 7;
// The icon movies live in this graphics package.
constexpr int32_t kOptionIconPackage = 35;

struct OptionPageInfo {
  const char *iconMovie;
  const char *pageName;
};

class OptionPageLists {
 public:
  // The mode's pages in order; an empty list for a mode outside the table.
  static const std::vector<int32_t> &ForMode(int32_t mode);
  // The same without page 7, as the panel offers them.
  static std::vector<int32_t> OfferedPages(int32_t mode);
};

// The page's icon movie and name; null outside 0..9.
const OptionPageInfo *GetOptionPageInfo(int32_t page);

#endif
