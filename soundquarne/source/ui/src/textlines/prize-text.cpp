// The achievement window's prize lines.
#include <cstdio>

#include "gamedata-manager.h"
#include "gamedata-akaname.h"
#include "gamedata-title-names.h"
#include "tl2d-guide-text.h"
#include "ui-text-line.h"

// Builds a prize's text in one static buffer, so the next call overwrites the text returned
// before. Formatting can also apply the prize, depending on runningTotal.
static char g_prizeText[kTextLineBytes];

static const char *prize_title_text(int32_t partId) {
  CAkaNameGameData *titles = GetAkaNameGameData();
  return titles != nullptr ? titles->GetPartText(partId) : "";
}

const char *FormatPrizeText(const PrizeRecord *prize, int32_t *runningTotal) {
  g_prizeText[0] = '\0';
  if (prize == nullptr) return g_prizeText;
  switch (prize->kind) {
    case 0:
      std::snprintf(g_prizeText, sizeof(g_prizeText), "[sz:20]%d[sz:15] pcb.", prize->value);
      if (runningTotal != nullptr) *runningTotal += prize->value;
      break;
    case 1:
      std::snprintf(g_prizeText, sizeof(g_prizeText), GraphicUtility::JapaneseText(u"[sz:15]アピール称号[sz:20] : %s"),
                    prize_title_text(prize->value));
      // The total is not changed here; a non-null pointer only decides whether the title is
      // unlocked, so pass null to format without that effect.
      if (runningTotal != nullptr) AkaName_SetUnlocked(prize->value);
      break;
    default: break;
  }
  return g_prizeText;
}
