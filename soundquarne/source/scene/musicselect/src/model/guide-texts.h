// The language table's texts in the cabinet's current language.
#ifndef MUSICSELECT_MODEL_GUIDE_TEXTS_H
#define MUSICSELECT_MODEL_GUIDE_TEXTS_H

#include <cstdint>

#include "tl2d-guide-text.h"

inline const char *CurrentGuideText(int32_t id) {
  return GraphicUtility::GetGuideText(
      id, GraphicUtility::GetLanguage(GraphicUtility::GetLanguageSetting()));
}

#endif
