// The side-monitor plates' records and the names they show.
#include "result-monitor-plates.h"

#include <algorithm>
#include <cstring>

#include "play-hud.h"
#include "ui-holder-stars.h"

namespace {

// Builds the plates of the side monitor, the player's first and the partners' after it, and picks
// the names they show. BuildResultPlates fills all plates before ranking them, since a rank
// depends on every score. Values from partner records are bounded before they serve as frames or
// classes, and their texts are read with a length limit.
constexpr int32_t kPartnerBadgeKinds[kResultPlates - 1] = {2, 1, 3};
constexpr const char kPartnerTextMarkup[] = "[c:FFFFFFFF][sz:16]";
enum { kClearedRecordKind = 5, kHolderRanks = 10, kSkillFrames = 3, kRatingClasses = 10 };

// A value out of range becomes 0, not the nearest limit: with a most of 3, both 4 and -1 give 0.
int32_t Bounded(int32_t value, int32_t most) { return value >= 0 && value <= most ? value : 0; }

ResultPlate PartnerPlate(const StageResultData &stage, int32_t j) {
  const StagePartnerResult &p = stage.partners[j];
  const StagePlaySettings &s = p.settings;
  // The rank is left at 0 here, as BuildResultPlates sets it once all scores are known. Fields are
  // filled by position, so the order must follow ResultPlate.
  ResultPlate plate = {p.clear_mark, CanRescuePartner(stage, j), p.score, s.gauge_option, p.rates[1], 0, false,
                       p.difficulty, s.status_word, s.appeal_card, kPartnerBadgeKinds[j], Bounded(s.skill_frame, kSkillFrames),
                       Bounded(s.rating_class, kRatingClasses - 1), s.crew, s.crew_level, {}};
  SetResultPlateName(&plate, s.player_name);
  return plate;
}

}  // namespace

void SetResultPlateName(ResultPlate *plate, const char *name) {
  // The length is limited because a stored name may fill its field without an end. plate->name
  // must have room for kStageNameBytes and the closing zero.
  size_t length = name ? strnlen(name, kStageNameBytes) : 0;
  std::memcpy(plate->name, name, length);
  plate->name[length] = '\0';
}

std::string ResultPartnerText(const StagePartnerResult &partner) {
  // A record of this kind has no shop line at all, not even the stars.
  if (partner.settings.kind == kClearedRecordKind) return std::string();
  // Closed here: a record copied whole may hold a shop without its end.
  std::string shop(partner.settings.shop_name, strnlen(partner.settings.shop_name, kStageShopBytes));
  // Only the shop name is escaped, so markup characters in it are shown as text, while the
  // program's own colour and size codes still work.
  return kPartnerTextMarkup + EscapedMarkup(shop.c_str(), shop.size()) +
         HolderStars(Bounded(partner.settings.rank_mark, kHolderRanks - 1));
}

// One part other than zero is enough for a title.
bool HasResultPartnerTitle(const StagePartnerResult &partner) {
  for (int32_t part : partner.settings.title_parts)
    if (part != 0) return true;
  return false;
}

int32_t BuildResultPlates(const StageResultData &stage, const ResultFigures &figures, ResultPlate plates[kResultPlates]) {
  // The player's plate is always there, so the count is at least 1, and a partner count out of
  // range cannot run past the array.
  int32_t count = 1 + std::clamp(stage.partner_count, 0, kResultPlates - 1);
  // The score and gauge come from the figures passed in, not from the stage record. The name is
  // left empty here, unlike the partners' names.
  plates[0] = {figures.clear_mark, CanRescueStage(stage), figures.score, stage.player.settings.gauge_option,
               figures.gauge_percent, 0, true, stage.player.difficulty, stage.player.settings.status_word,
               stage.player.settings.appeal_card, 0, 0, 0, 0, 0, {}};
  for (int32_t j = 1; j < count; ++j) plates[j] = PartnerPlate(stage, j - 1);
  // Missing partners count as a score of 0 in the ranking.
  uint32_t scores[kResultPlates] = {};
  // Only plates that exist are read; entries past the count are not filled by this function.
  for (int32_t i = 0; i < count; ++i) scores[i] = plates[i].score;
  int32_t positions[kResultPlates];
  // Ranks all the places at once, and the loop below copies back only those that have a plate.
  RankPositions(scores, positions);
  for (int32_t i = 0; i < count; ++i) plates[i].rank = positions[i];
  return count;
}

ResultMedal ResultMedalOf(int32_t clear_mark, bool saved) {
  static const char *const kMedals[] = {"medal_crash", "medal_crash", "medal_comp", "medal_comp_super", "medal_uc", "medal_p"};
  // The saved medal replaces only marks 0 and 1. A saved play with a higher mark keeps that mark's
  // medal, whereas ResultClearMarkMovie puts saved first in every case.
  if (saved && (clear_mark == 0 || clear_mark == 1)) return {"medal_s", false};
  if (clear_mark < 0 || clear_mark > 5) return {nullptr, false};
  // The flag is set for marks 4 and 5 only, the last two medals of the table.
  return {kMedals[clear_mark], clear_mark >= 4};
}

const char *ResultModeIcon(int32_t gauge_option) {
  // The blastive level is asked first, so the switch sees only options without one, and those
  // other than 1 and 2 share modeicon03.
  if (GetBlastiveGaugeLevel((uint8_t)gauge_option) > 0) return "modeicon01";
  switch (gauge_option) {
    case 1: return "modeicon04";
    case 2: return "modeicon05";
    default: return "modeicon03";
  }
}

const char *ResultRankName(int32_t rank) {
  static const char *const kRanks[] = {"moni_01st", "moni_02nd", "moni_03rd", "moni_04th"};
  // Ranks start at 0, so rank 0 is moni_01st; a rank outside 0 to 3 has no name.
  return rank >= 0 && rank < 4 ? kRanks[rank] : nullptr;
}
