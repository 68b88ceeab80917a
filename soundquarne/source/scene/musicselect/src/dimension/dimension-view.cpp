// What the event dimension list shows where: the cells' places and
// placeholders, the packages of a group's kind, and each cell's base,
// face, jacket, marks, level and names.
#include "gamedata-music-records.h"
#include "gamehelper-charts.h"
#include "musicselect-dimension-list.h"

namespace {

// Turns a cell into what is drawn and where, with no state of its own. MakeDimensionPanelView
// starts from a default view and fills it in stages, returning early when the event entry, the
// music or the difficulty is missing, so later fields keep their defaults. The place and path
// functions take a position on the page, whereas the view takes the cell's value: positive for an
// event entry, negative for a special cell, zero for none.
constexpr int32_t kColumns = 3, kCellWidth = 288, kCellHeight = 284, kFirstX = 75, kFirstY = 584;
constexpr int32_t kFirstGroup = 1, kLastChartDifficulty = 4;
constexpr int32_t kKindMarks = 7, kFourthKindMark = 3;

const char *const kCellPaths[kDimensionCells] = {"content/music01", "content/music02",    "content/music03",
                                                  "content/music04", "content/music_boss", "content/music05",
                                                  "content/music06", "content/music07",    "content/music08"};
// Shares its index with kMarks, so both tables must keep one order.
const char *const kMarkBases[kKindMarks] = {"o_diff_m_nov", "o_diff_m_adv", "o_diff_m_exh", "o_diff_m_tal",
                                            "o_diff_m_bek", "o_diff_m_dor", "o_diff_m_mxm"};
const char *const kMarks[kKindMarks] = {"o_diff_nov", "o_diff_adv", "o_diff_exh", "o_diff_tal",
                                        "o_diff_bek", "o_diff_dor", "o_diff_mxm"};

// A kind past the table's is one of the other editions' fourth ones.
int32_t mark_of(int32_t kind) { return kind >= 0 && kind < kKindMarks ? kind : kFourthKindMark; }

void show_special(DimensionPanelView *v, int32_t cell) {
  v->base = cell == kDimensionClosed ? "o_music_base" : "o_music_bossbase_reverse";
  v->face = cell == kDimensionNextGate ? "face" : cell == kDimensionPreviousGate ? "reverse" : "unknown";
}

}  // namespace

DimensionCellPlace GetDimensionCellPlace(int32_t cell) {
  // Cell 5 is column 2, row 1: x = 2 * 288 + 75 = 651, y = 284 + 584 = 868. The row wraps after
  // three, so cell 9 lands on cell 0's place.
  return {(cell % kColumns) * kCellWidth + kFirstX, ((cell / kColumns) % kColumns) * kCellHeight + kFirstY};
}

const char *GetDimensionCellPath(int32_t cell) {
  return cell >= 0 && cell < kDimensionCells ? kCellPaths[cell] : "";
}

DimensionPackages GetDimensionPackages(int32_t group) {
  switch (GetEventFolderPhaseGroup(group)) {
    case 2: return {199, 201};
    case 3: return {257, 258};
    default: return {198, 200};
  }
}

DimensionPanelView MakeDimensionPanelView(int32_t cell, int32_t difficulty) {
  DimensionPanelView v;
  if (cell < 0) show_special(&v, cell);
  const EventFolderEntry *e = cell > 0 ? GetEventFolderEntry(cell) : nullptr;
  if (!e) return v;
  // Difficulty 5 is uncharted: no record is looked up, the face is "no" and the names are those of
  // difficulty 0.
  bool charted = difficulty >= 0 && difficulty <= kLastChartDifficulty;
  bool cleared = charted && IsDimensionChartCleared(e->music_id, difficulty);
  // Group 1 never gets the boss base, whatever its tier.
  v.base = e->phase != kFirstGroup && e->tier > 0 ? "o_music_bossbase" : "o_music_base";
  v.face = cleared ? "clear" : "no";
  // A cleared entry without a clear image keeps its ordinary one.
  v.jacket = cleared && e->clear_image ? e->clear_image : e->image;
  const MusicInfoData *music = FindMusicInfo(e->music_id);
  if (!music) return v;
  int32_t named = charted ? difficulty : 0;
  v.title = music->GetTitleName(named);
  v.artist = music->GetArtistName(named);
  if (!charted || !music->HasDifficulty(difficulty)) return v;
  int32_t mark = mark_of(music->GetDifficultyKind(difficulty));
  v.markBase = kMarkBases[mark];
  v.mark = kMarks[mark];
  v.level = music->GetLevelNumber(difficulty);
  return v;
}
