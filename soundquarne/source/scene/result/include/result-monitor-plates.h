// The side-monitor plates of the track result: the player's own and one
// for each matching partner, with the medal, score, gauge, rank and mode
// they show. Plain records and names, so the scene and its tests share
// one copy of each rule.
#ifndef RESULT_MONITOR_PLATES_H
#define RESULT_MONITOR_PLATES_H

#include <cstdint>
#include <string>

#include "gamedata-stage-result.h"
#include "result-figures.h"

enum { kResultPlates = 4 };

struct ResultPlate {
  int32_t clear_mark;
  bool saved;
  uint32_t score;
  int32_t gauge_option, gauge_percent;
  int32_t rank;  // 0 first; equal scores share the better place
  bool own;
  int32_t difficulty;
  // What the stage record holds of the player behind the plate: the
  // creator titles, the appeal card, the name, the skill medal's frame,
  // the rating class and the crew at its level.
  uint32_t title_bits;
  int32_t appeal_card;
  int32_t badge_kind;    // the skill badge image: the player's 0, the partners' 2, 1 and 3
  int32_t skill_frame;   // the skill medal's frame kind, 0 none
  int32_t rating_class;  // the class emblem a partner's plate shows
  int32_t crew, crew_level;  // crew 0 none
  char name[kStageNameBytes + 1];
};

// The player's plate first, then one for each partner of the stage;
// returns how many (1..4). The player's own name, card, skill frame and
// crew come from the profile; the scene sets them.
int32_t BuildResultPlates(const StageResultData &stage, const ResultFigures &figures, ResultPlate plates[kResultPlates]);
// The first eight characters of a name (none for null).
void SetResultPlateName(ResultPlate *plate, const char *name);

// A partner's shop with its score-holder stars, as markup: the shop's
// bytes are shown as they are. Empty for a record no partner filled.
std::string ResultPartnerText(const StagePartnerResult &partner);
// The title parts of a partner's record name a title.
bool HasResultPartnerTitle(const StagePartnerResult &partner);

struct ResultMedal {
  const char *name;
  bool movie;  // the ultimate and perfect medals play; the others are pictures
};
ResultMedal ResultMedalOf(int32_t clear_mark, bool saved);
const char *ResultModeIcon(int32_t gauge_option);
// Null outside the four places.
const char *ResultRankName(int32_t rank);

#endif
