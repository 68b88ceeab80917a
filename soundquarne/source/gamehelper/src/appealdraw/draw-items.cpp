// Reading the draw setting overrides. Numbers are decimal digits; one that
// would leave 32 bits ends its item there. Text that holds no digit is
// stepped over one character at a time.
#include <cctype>
#include <cstring>

#include "appealdraw/draw-items.h"
#include "gamedata-manager.h"
#include "kzm-crc.h"

namespace {

constexpr int32_t kExtendDrawSettingType = 2;
constexpr int32_t kDrawSettingKind = 1;
constexpr int32_t kFirstItemText = 1, kLastItemText = 4;

int32_t read_number(const char **p) {
  int64_t v = 0;
  while (std::isdigit((unsigned char)**p)) {
    if (v < INT32_MAX) v = v * 10 + (**p - '0');
    ++*p;
  }
  return v > INT32_MAX ? INT32_MAX : (int32_t)v;
}

// The item starting at the digit at *p; false when the text ends before
// the item names a card.
bool read_item(const char **p, AppealDrawItem *item) {
  *item = AppealDrawItem{};
  while (std::isdigit((unsigned char)**p)) {
    int32_t n = read_number(p);
    char separator = **p;
    if (separator) ++*p;
    switch (separator) {
      case ':': item->weight = n; break;
      case '/': item->rarity = n; break;
      case '@': item->bits = n; break;
      case '-': item->first = n; break;
      default:
        if (item->first < 0) item->first = n;
        item->last = n;
        return true;
    }
  }
  return false;
}

template <typename F>
bool for_each_entry(F visit) {
  CExtendGameData *extend = GetExtendGameData();
  if (!extend) return false;
  for (int32_t i = 0; i < extend->GetCount(kExtendDrawSettingType); ++i) {
    const ExtendData *entry = extend->GetEntry(kExtendDrawSettingType, i);
    if (entry->GetParam(0) == kDrawSettingKind && visit(*entry)) return true;
  }
  return false;
}

}  // namespace

bool VisitAppealDrawItems(bool (*visit)(const ExtendData &, const AppealDrawItem &, void *), void *context) {
  return for_each_entry([&](const ExtendData &entry) {
    for (int32_t t = kFirstItemText; t <= kLastItemText; ++t) {
      const char *p = entry.GetString(t);
      while (*p) {
        if (!std::isdigit((unsigned char)*p)) {
          ++p;
          continue;
        }
        AppealDrawItem item;
        if (read_item(&p, &item) && visit(entry, item, context)) return true;
      }
    }
    return false;
  });
}

uint16_t AppealDrawTitleChecksum() {
  uint16_t crc = 0;
  for_each_entry([&](const ExtendData &entry) {
    const char *title = entry.GetString(0);
    crc = crc16(crc, title, (int32_t)std::strlen(title));
    return false;
  });
  return crc;
}
