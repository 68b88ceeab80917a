// The raw guide texts: one row per (text id, language), in id order, as the
// program holds them before they are converted for the markup text objects.
#ifndef TL2D_GUIDE_GUIDE_TEXTS_H
#define TL2D_GUIDE_GUIDE_TEXTS_H

#include <cstdint>

namespace GraphicUtility {

struct GuideTextRow {
  int32_t id;
  int32_t language;
  const char16_t *text;
};

// The rows and their count.
const GuideTextRow *GetGuideTextRows(int32_t *count);

}  // namespace GraphicUtility

#endif
