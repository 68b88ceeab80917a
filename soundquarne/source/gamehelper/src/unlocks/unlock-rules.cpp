// The built-in unlock rules: a catalog entry (kind:id) in a state between
// locked and condition met rises to condition met (3) once the player's
// records satisfy its rule. Difficulty bounds 6 and level, clear and
// grade bounds -1 mean no bound.
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-music.h"
#include "gamehelper-unlocks.h"

namespace {

// Walks three rule tables and sets the entry of each rule that holds to state 3. For each row the
// shared walker finds the entry, passes over it unless its state is 1 or 2, and only then runs the
// table's test against the player's records. An entry named in more than one table therefore needs
// just one of its rules, and no rule lowers an entry that is already further on.
constexpr int32_t kRuleNewState = 3;

// Enough charts within the bounds, by the loaded records.
struct CountRule {
  int32_t kind, id;
  // Levels stand before difficulties here, while CountLoadedCharts takes them after the clear mark
  // and grade; every field is an int32_t, so the compiler would not notice a swap in a row or in
  // the call.
  int32_t lowest_level, highest_level;
  int32_t lowest_difficulty, highest_difficulty;
  int32_t lowest_clear_mark, lowest_grade;
  int32_t lowest_edition, genre_mask;
  int32_t required_count;
};

// A chart of the music reached, owned to the lowest open state on the
// lowest difficulty. A music id of -1 ends a list.
struct ChartRequirement {
  // The walk over a list stops only at -1, so each list has to end with such a row; the other
  // values of that row are never read.
  int32_t music_id;
  int32_t lowest_difficulty, highest_difficulty;
  int32_t lowest_clear_mark, lowest_grade;
  // Compared with a value that is 0, 1 or 2, so 0 here always passes and 2 asks for a record value
  // of exactly 2.
  int32_t lowest_open_state;
  int32_t play_count;
};

// The entry's own chart reached (no own music: -1) and every requirement.
struct ReachRule {
  int32_t kind, id;
  // Often differs from the entry's id: the row for entry 0:125 tests music 123.
  int32_t music_id;
  int32_t lowest_difficulty, highest_difficulty;
  int32_t lowest_clear_mark, lowest_grade;
  // Points to one of the static lists below; the rule does not own it.
  const ChartRequirement *requirements;  // null: none
};

// Enough plays of the music on the difficulty (6: all of them).
struct PlayRule {
  int32_t kind, id;
  // The music whose plays are summed, which need not share the entry's id: entry 2:58 counts plays
  // of music 44.
  int32_t music_id, difficulty;
  int32_t play_count;
};

// The first row reads: entry 0:638 rises once 40 charts of level 15 or higher, on any difficulty,
// have at least clear mark 2 and grade 4. The last row asks for only 15 such charts but passes 8
// as the genre mask.
const CountRule kCountRules[] = {
    {0, 638, 15, -1, 6, 6, 2, 4, -1, 0, 40},
    {0, 658, 15, -1, 3, 3, 2, 4, -1, 0, 20},
    {0, 640, 15, -1, 6, 6, 3, -1, -1, 0, 20},
    {0, 645, 15, -1, 6, 6, 2, 4, -1, 8, 15},
};

// The first row wants record value 2 for music 791 on difficulty 2, and a chart from difficulty 2
// up with at least clear mark 2 and grade 6. The second reads the record on difficulty 3, because
// the open state follows the row's own lowest difficulty.
const ChartRequirement kR1[] = {
    {791, 2, 6, 2, 6, 2, 0}, {366, 3, 6, 1, -1, 2, 0}, {-1, 6, 6, -1, -1, 0, 0}};
const ChartRequirement kR2[] = {
    {797, 2, 6, 2, 4, 0, 0}, {804, 2, 6, 2, 4, 0, 0}, {807, 2, 6, 2, 4, 0, 0},
    {814, 2, 6, 2, 4, 0, 0}, {-1, 6, 6, -1, -1, 0, 0}};
const ChartRequirement kR3[] = {
    {638, 2, 6, 2, 4, 0, 0}, {640, 2, 6, 2, 4, 0, 0}, {658, 2, 6, 2, 4, 0, 0},
    {645, 2, 6, 2, 4, 0, 0}, {-1, 6, 6, -1, -1, 0, 0}};
const ChartRequirement kR4[] = {
    {786, 2, 6, 2, 4, 2, 0}, {788, 2, 6, 2, 4, 2, 0}, {787, 2, 6, 2, 4, 2, 0},
    {789, 2, 6, 2, 4, 2, 0}, {790, 2, 6, 2, 4, 2, 0}, {-1, 6, 6, -1, -1, 0, 0}};
const ChartRequirement kR5[] = {
    {1049, 2, 6, 2, -1, 2, 0}, {1030, 2, 6, 2, -1, 2, 0}, {1038, 2, 6, 2, -1, 2, 0},
    {1033, 2, 6, 2, -1, 2, 0}, {-1, 6, 6, -1, -1, 0, 0}};
// Starts with the same four musics as the list before it, but from difficulty 4 instead of 2, and
// adds music 927 from difficulty 3 with clear mark 1. The earlier list serves entry 0:1036 and
// this one 2:1036, so the kind decides which applies.
const ChartRequirement kR6[] = {
    {1049, 4, 6, 2, -1, 2, 0}, {1030, 4, 6, 2, -1, 2, 0}, {1038, 4, 6, 2, -1, 2, 0},
    {1033, 4, 6, 2, -1, 2, 0}, {927, 3, 6, 1, -1, 2, 0}, {-1, 6, 6, -1, -1, 0, 0}};
const ChartRequirement kR7[] = {
    {802, 2, 6, 2, -1, 0, 0}, {808, 2, 6, 2, -1, 0, 0}, {793, 2, 6, 2, -1, 0, 0},
    {792, 2, 6, 2, -1, 0, 0}, {818, 2, 6, 2, -1, 0, 0}, {-1, 6, 6, -1, -1, 0, 0}};
const ChartRequirement kR8[] = {
    {1027, 2, 6, 2, -1, 2, 0}, {1025, 2, 6, 2, -1, 2, 0}, {1044, 2, 6, 2, -1, 2, 0},
    {1032, 2, 6, 2, -1, 2, 0}, {-1, 6, 6, -1, -1, 0, 0}};
const ChartRequirement kR9[] = {
    {635, 2, 6, 1, -1, 0, 0}, {642, 2, 6, 1, -1, 0, 0}, {-1, 6, 6, -1, -1, 0, 0}};
// Repeats musics 635 and 642 of the previous list with higher clear marks, a grade bound and 50 as
// the play count, then adds music 116. It belongs to entry 3:636, the previous list to 0:636.
const ChartRequirement kR10[] = {
    {635, 2, 6, 2, 6, 0, 50}, {642, 2, 6, 2, 6, 0, 50}, {116, 3, 6, 2, 4, 0, 50},
    {-1, 6, 6, -1, -1, 0, 0}};
const ChartRequirement kR11[] = {
    {632, 2, 6, 2, 6, 0, 50}, {633, 2, 6, 2, 6, 0, 50}, {634, 2, 6, 2, 6, 0, 50},
    {-1, 6, 6, -1, -1, 0, 0}};
const ChartRequirement kR12[] = {
    {650, 2, 6, 2, 4, 0, 50}, {653, 2, 6, 2, 4, 0, 50}, {657, 2, 6, 2, 4, 0, 50},
    {-1, 6, 6, -1, -1, 0, 0}};

// Each entry here also has a row in the reach table, so plays are a second way to the same state:
// entry 0:123 rises with 10 plays of music 122 on difficulty 2, or by reaching that music's chart
// with clear mark 2 and grade 4.
const PlayRule kPlayRules[] = {
    {2, 16, 16, 6, 10}, {2, 23, 23, 6, 10}, {2, 24, 24, 6, 10}, {2, 22, 22, 6, 10},
    {2, 58, 44, 6, 10}, {2, 25, 25, 6, 10}, {2, 7, 7, 6, 10}, {2, 6, 254, 6, 10},
    {0, 123, 122, 2, 10}, {0, 125, 123, 2, 10}, {0, 124, 125, 2, 10}, {0, 126, 124, 2, 10},
    {0, 365, 363, 2, 30}, {0, 364, 365, 2, 30}, {0, 374, 364, 2, 30}, {0, 366, 374, 2, 50},
    {0, 367, 366, 2, 50}, {0, 548, 521, 2, 10}, {0, 540, 548, 2, 10}, {0, 542, 540, 2, 10},
    {0, 525, 542, 2, 10}, {0, 633, 632, 2, 30}, {0, 634, 633, 2, 30}, {0, 653, 650, 2, 30},
    {0, 657, 653, 2, 30}, {0, 612, 616, 2, 10}, {0, 615, 612, 2, 10}, {0, 600, 615, 2, 10},
    {0, 602, 527, 2, 10}, {0, 547, 602, 2, 10}, {0, 595, 547, 2, 10}, {0, 551, 595, 2, 10}};

// Many rows form chains in which one row's entry id is the next row's music: 0:123 tests music
// 122, 0:125 tests 123, 0:124 tests 125 and 0:126 tests 124. A row has either its own music or a
// list; with neither, its test would hold at once.
const ReachRule kReachRules[] = {
    {0, 123, 122, 2, 6, 2, 4, nullptr}, {0, 125, 123, 2, 6, 2, 4, nullptr},
    {0, 124, 125, 2, 6, 2, 4, nullptr}, {0, 126, 124, 2, 6, 2, 4, nullptr},
    {2, 16, 16, 2, 6, 2, 8, nullptr}, {2, 23, 23, 2, 6, 2, 8, nullptr},
    {2, 24, 24, 2, 6, 2, 8, nullptr}, {2, 22, 22, 2, 6, 2, 8, nullptr},
    {2, 58, 44, 2, 6, 2, 8, nullptr}, {2, 19, 24, 3, 6, 2, -1, nullptr},
    {2, 25, 25, 2, 6, 2, 6, nullptr}, {2, 42, 253, 2, 6, 2, -1, nullptr},
    {2, 26, 26, 2, 6, 1, -1, nullptr}, {2, 7, 7, 2, 6, 4, -1, nullptr},
    {2, 4, 40, 2, 6, 2, 4, nullptr}, {2, 54, 54, 2, 6, 1, -1, nullptr},
    {2, 34, 34, 2, 6, 2, 6, nullptr}, {2, 72, 299, 2, 6, 2, -1, nullptr},
    {2, 6, 254, 2, 6, 2, 6, nullptr}, {2, 10, 10, 2, 6, 2, -1, nullptr},
    {2, 76, 76, 2, 6, 2, -1, nullptr}, {2, 87, 87, 2, 6, 2, -1, nullptr},
    {2, 155, 155, 2, 6, 2, 4, nullptr}, {0, 365, 363, 2, 6, 2, 4, nullptr},
    {0, 364, 365, 2, 6, 2, 4, nullptr}, {0, 374, 364, 2, 6, 2, 4, nullptr},
    {0, 366, 374, 2, 6, 2, 4, nullptr}, {0, 367, 366, 2, 6, 2, 4, nullptr},
    {0, 548, 521, 2, 6, 2, 4, nullptr}, {0, 540, 548, 2, 6, 2, 4, nullptr},
    {0, 542, 540, 2, 6, 2, 4, nullptr}, {0, 525, 542, 2, 6, 2, 4, nullptr},
    {0, 633, 632, 2, 6, 2, 4, nullptr}, {0, 634, 633, 2, 6, 2, 4, nullptr},
    {0, 635, -1, 6, 6, -1, -1, kR11}, {0, 653, 650, 2, 6, 2, 4, nullptr},
    {0, 657, 653, 2, 6, 2, 4, nullptr}, {0, 642, -1, 6, 6, -1, -1, kR12},
    {0, 636, -1, 6, 6, -1, -1, kR9}, {3, 636, -1, 6, 6, -1, -1, kR10},
    {0, 612, 616, 2, 6, 2, 4, nullptr}, {0, 615, 612, 2, 6, 2, 4, nullptr},
    {0, 600, 615, 2, 6, 2, 4, nullptr}, {0, 602, 527, 2, 6, 2, 4, nullptr},
    {0, 547, 602, 2, 6, 2, 4, nullptr}, {0, 595, 547, 2, 6, 2, 4, nullptr},
    {0, 551, 595, 2, 6, 2, 4, nullptr}, {0, 654, -1, 6, 6, -1, -1, kR3},
    {0, 788, 786, 2, 6, 2, 4, nullptr}, {0, 787, 788, 2, 6, 2, 4, nullptr},
    {0, 789, 787, 2, 6, 2, 4, nullptr}, {0, 790, 789, 2, 6, 2, 4, nullptr},
    {0, 791, -1, 6, 6, -1, -1, kR4}, {3, 791, -1, 6, 6, -1, -1, kR1},
    {0, 804, 797, 2, 6, 2, 4, nullptr}, {0, 807, 804, 2, 6, 2, 4, nullptr},
    {0, 814, 807, 2, 6, 2, 4, nullptr}, {0, 816, -1, 6, 6, -1, -1, kR2},
    {0, 792, 802, 2, 6, 2, -1, nullptr}, {0, 808, 792, 2, 6, 2, -1, nullptr},
    {0, 793, 808, 2, 6, 2, -1, nullptr}, {0, 818, 793, 2, 6, 2, -1, nullptr},
    {0, 803, -1, 6, 6, -1, -1, kR7}, {0, 1025, 1027, 2, 6, 2, -1, nullptr},
    {0, 1044, 1025, 2, 6, 2, -1, nullptr}, {0, 1032, 1044, 2, 6, 2, -1, nullptr},
    {0, 1028, -1, 6, 6, -1, -1, kR8}, {0, 1030, 1049, 2, 6, 2, -1, nullptr},
    {0, 1038, 1030, 2, 6, 2, -1, nullptr}, {0, 1033, 1038, 2, 6, 2, -1, nullptr},
    {0, 1036, -1, 6, 6, -1, -1, kR5}, {2, 1030, 1049, 4, 6, 2, -1, nullptr},
    {2, 1038, 1030, 4, 6, 2, -1, nullptr}, {2, 1033, 1038, 4, 6, 2, -1, nullptr},
    {2, 1036, -1, 6, 6, -1, -1, kR6}, {0, 1023, 1048, 2, 6, 2, -1, nullptr},
    {0, 1045, 1023, 2, 6, 2, -1, nullptr}, {0, 1024, 1045, 2, 6, 2, -1, nullptr},
    {0, 1043, 1024, 2, 6, 2, -1, nullptr}, {2, 1023, 1048, 4, 6, 2, -1, nullptr},
    {2, 1045, 1023, 4, 6, 2, -1, nullptr}, {2, 1024, 1045, 4, 6, 2, -1, nullptr},
    {2, 1043, 1024, 4, 6, 2, -1, nullptr}, {0, 1034, 1026, 2, 6, 2, -1, nullptr},
    {0, 1029, 1034, 2, 6, 2, -1, nullptr}, {0, 1040, 1029, 2, 6, 2, -1, nullptr},
    {0, 1035, 1040, 2, 6, 2, -1, nullptr}, {2, 1034, 1026, 4, 6, 2, -1, nullptr},
    {2, 1029, 1034, 4, 6, 2, -1, nullptr}, {2, 1040, 1029, 4, 6, 2, -1, nullptr},
    {2, 1035, 1040, 4, 6, 2, -1, nullptr}, {0, 1194, 1210, 2, 6, 2, -1, nullptr},
    {0, 1198, 1194, 2, 6, 2, -1, nullptr}, {0, 1216, 1198, 2, 6, 2, -1, nullptr},
    {0, 1195, 1216, 2, 6, 2, -1, nullptr}, {2, 1194, 1210, 4, 6, 2, -1, nullptr},
    {2, 1198, 1194, 4, 6, 2, -1, nullptr}, {2, 1216, 1198, 4, 6, 2, -1, nullptr},
    {2, 1195, 1216, 4, 6, 2, -1, nullptr}, {0, 1372, 1372, 4, 6, 2, -1, nullptr},
    {0, 1382, 1382, 4, 6, 2, -1, nullptr}, {0, 1373, 1373, 4, 6, 2, -1, nullptr},
    {0, 1380, 1380, 4, 6, 2, -1, nullptr}, {0, 1369, 1369, 4, 6, 2, -1, nullptr}};

// The entry when it exists and a rule may still raise it.
CatalogEntry *raisable_entry(int32_t kind, int32_t id) {
  CatalogEntry *entry = FindCatalogEntry(kind, id);
  // Only states 1 and 2 pass. State 0 is not raised by any rule, and an entry at 3 or above, such
  // as 5, would be pulled back by setting it to 3.
  return entry && entry->state > 0 && entry->state < kRuleNewState ? entry : nullptr;
}

// The open state as the requirements read it: 1 and 2, anything else 0.
int32_t requirement_open_state(int32_t music_id, int32_t difficulty) {
  // A record value of 3 or a negative one comes out as 0, so it cannot pass for an open state of 2
  // in the comparison.
  int32_t state = GetMusicRecordValue(music_id, difficulty);
  return state == 1 || state == 2 ? state : 0;
}

bool requirement_holds(const ChartRequirement &r) {
  // The open state is checked on the lowest difficulty alone, even when the chart may be reached
  // on a higher one; with bounds 2 to 6, a record value of 2 on difficulty 3 does not make up for
  // 0 on difficulty 2.
  return requirement_open_state(r.music_id, r.lowest_difficulty) >= r.lowest_open_state &&
         HasReachedChart(r.lowest_difficulty, r.highest_difficulty, r.lowest_clear_mark,
                         r.lowest_grade, r.music_id, r.play_count);
}

bool count_rule_holds(const CountRule &r) {
  return CountLoadedCharts(r.lowest_difficulty, r.highest_difficulty, r.lowest_clear_mark,
                           r.lowest_grade, r.lowest_level, r.highest_level, r.lowest_edition,
                           r.genre_mask, nullptr) >= r.required_count;
}

bool reach_rule_holds(const ReachRule &r) {
  // With music -1 the own chart is skipped and the list alone decides.
  if (r.music_id != -1 && !HasReachedChart(r.lowest_difficulty, r.highest_difficulty,
                                           r.lowest_clear_mark, r.lowest_grade, r.music_id, 0))
    return false;
  // A null list ends the loop before its first step, and the first requirement that fails ends the
  // test.
  for (const ChartRequirement *q = r.requirements; q && q->music_id != -1; ++q)
    if (!requirement_holds(*q)) return false;
  return true;
}

bool play_rule_holds(const PlayRule &r) {
  // The sum may equal the bound: 10 plays satisfy a rule of 10.
  return SumMusicPlayCount(r.music_id, r.difficulty) >= r.play_count;
}

template <typename Rule, size_t N>
void apply_rule_table(const Rule (&rules)[N], bool (*holds)(const Rule &), bool silent) {
  for (const Rule &rule : rules) {
    CatalogEntry *entry = raisable_entry(rule.kind, rule.id);
    // The entry is tested first, so the record queries run only for entries that can still rise.
    if (entry && holds(rule)) entry->SetState(kRuleNewState, silent);
  }
}

}  // namespace

bool ApplyUnlockRules(bool silent) {
  // The tables run one after another on the same entries, so an entry raised here is passed over
  // by the later ones. The result is true whether or not any entry rose.
  apply_rule_table(kCountRules, count_rule_holds, silent);
  apply_rule_table(kReachRules, reach_rule_holds, silent);
  apply_rule_table(kPlayRules, play_rule_holds, silent);
  return true;
}
