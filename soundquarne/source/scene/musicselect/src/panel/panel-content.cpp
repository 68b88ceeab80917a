// A music cell's content. A MIX selection shows its generated track's own
// marks; the generated musics' records are never read; a locked chart
// shows why it is locked and what it costs.
#include <cstdio>

#include "gamedata-automation.h"
#include "gamedata-catalog.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamehelper-charts.h"
#include "gamehelper-events.h"
#include "gamehelper-music.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "musicselect-panel.h"
#include "musicselect-sort.h"
#include "model/guide-texts.h"

namespace {

// Turns a selection into the plain values a music cell draws: texture names, markup strings and
// flags. MakeMusicPanelContent looks up the music, the mix's track and the play record, lets
// apply_marks and apply_lock fill their parts, and sets the rest itself. The lock part has to come
// before the limit text, which reads the cap found there. The medal and grade getters clamp their
// argument, so an out-of-range number gives the nearest end of the table.
const char *const kMedals[6] = {"usr_no_medal", "usr_crash", "usr_comp",
                                "usr_exc",      "usr_uc",    "usr_p"};
// Grades 4 and 5, 6 and 7, 8 and 9 share a texture, and IsPlusGrade tells them apart: 6 is a bare
// "usr_aa", 7 is "usr_aa" with the plus. Reordering this table means changing that test as well.
const char *const kGrades[11] = {"usr_no_grade", "usr_d",  "usr_c",   "usr_b",   "usr_a",  "usr_a",
                                 "usr_aa",       "usr_aa", "usr_aaa", "usr_aaa", "usr_sps"};
// Indexed by two bits, 1 for a new music and 2 for a saved stage. Saved wins over new: both
// together give 3, which still shows "safe_02".
const char *const kNewOrSafe[4] = {"", "s_new", "safe_02", "safe_02"};
constexpr const char kTitlePrefix[] = "[c:FF545754][sz:16]";
constexpr const char kLimitPrefix[] = "[c:FFFFFFFF][sz:14]";
constexpr int32_t kSafeGaugeKind = 2;

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

void apply_marks(MusicPanelContent *c, int32_t clear_mark, int32_t grade) {
  c->medal = GetMedalTexture(clear_mark);
  c->grade = GetGradeTexture(grade);
  c->grade_plus = IsPlusGrade(grade);
}

// With existence_only a chart counts as unlocked as soon as the music has it, and neither the
// catalog states nor the level cap are asked.
void apply_lock(MusicPanelContent *c, const MusicInfoData *music, int32_t d, bool existence_only) {
  if (existence_only) {
    c->unlocked = music->HasDifficulty(d);
  } else {
    int32_t id = music->music_id;
    c->limit_flag1 = IsChartInCatalogState3ById(id, d);
    c->limit_flag2 = IsChartInCatalogState2ById(id, d);
    c->unlocked = IsChartFullyOpen(music, d);
    c->limited = IsChartLevelCapped(music, d);
    c->limit_kind = GetChartRequiredStage(music, d);
  }
  c->block_price = GetCatalogPriceUpTo(music->music_id, d);
  c->condition_shown = !c->unlocked;
  // Catalog state 2 outranks the price check. A negative price is compared as 0, because cast to
  // unsigned as it stands -1 would become 4294967295. With 50 blocks held, a price of 80 picks the
  // tx3 text and a price of 50 the tx1 text.
  if (c->limit_flag2)
    c->condition = "input_tx2_i_eab";
  else if (GetPlayerBlocks() < (uint32_t)(c->block_price < 0 ? 0 : c->block_price))
    c->condition = "input_tx3_i_eab";
  else
    c->condition = "input_tx1_i_eab";
  // A catalog lock hides the level cap: a chart with both gets "lock_loop".
  c->lock_label = (c->limit_flag1 || c->limit_flag2) ? "lock_loop" : c->limited ? "limit_loop" : "no";
  c->lock_plate_shown = c->limit_flag1 || c->limit_flag2 || c->limited;
}

}  // namespace

const char *GetMedalTexture(int32_t medal) { return kMedals[clamp(medal, 0, 5)]; }
const char *GetGradeTexture(int32_t grade) { return kGrades[clamp(grade, 0, 10)]; }

bool IsPlusGrade(int32_t grade) {
  grade = clamp(grade, 0, 10);
  return grade == 5 || grade == 7 || grade == 9;
}

const char *GetMusicPanelFrame(const MusicInfoData *music, const MusicSelection &selection) {
  if (selection.mix_id) return "s_frame_apmix";
  switch (selection.difficulty) {
    case 0: return "s_frame_nov";
    case 1: return "s_frame_adv";
    case 2: return "s_frame_exh";
    case 4: return "s_frame_max";
    case 3:
      // Difficulty 3 has several display kinds, so its frame depends on the music. A null music
      // counts as kind 0 and ends in the default frame.
      switch (music ? music->GetDifficultyKind(3) : 0) {
        case 3: return "s_frame_vvd";
        case 4: return "s_frame_hvn";
        case 5: return "s_frame_grv";
        default: return "s_frame_inf";
      }
    default: return "";
  }
}

MusicPanelContent MakeMusicPanelContent(const MusicSelection &selection, bool mix_id_input,
                                        bool existence_only) {
  MusicPanelContent c;
  if (!selection.HasMusic()) return c;
  if (mix_id_input) {
    c.shown = c.mix_id_input = true;
    c.title = std::string(kTitlePrefix) + "MIX ID INPUT";
    c.frame = "s_frame_apmix";
    c.jacket = "5_ap_id_jacket";
    return c;
  }
  int32_t m = selection.music_id, d = selection.difficulty;
  const MusicInfoData *music = FindMusicInfo(m);
  if (!music) return c;
  c.shown = true;
  std::shared_ptr<AutomaMusicData> track;
  if (selection.mix_id && GetAutomationTrackGameData())
    track = GetAutomationTrackGameData()->FindTrack(selection.mix_id);
  // A null record leaves the medal and grade as MusicPanelContent starts them.
  const MusicRecordData *record =
      IsGeneratedMusicId(m) ? nullptr : GetMusicRecordGameData()->GetRecord(m, d);

  c.new_or_safe = (music->IsNewMusic() ? 1 : 0) |
                  (IsCurrentStageSaved(IsGaugeOption1() ? kSafeGaugeKind : 0, m, d) ? 2 : 0);
  c.new_texture = kNewOrSafe[c.new_or_safe];
  if (selection.mix_id) {
    CAutomationRecordGameData *records = GetAutomationRecordGameData();
    // HasRecord comes first, so showing an unplayed mix never reaches the call that may create a
    // record.
    if (records && records->HasRecord(selection.mix_id)) {
      std::shared_ptr<AutomaRecordData> played = records->GetOrCreateRecord(selection.mix_id);
      apply_marks(&c, played->best_clear_type, played->best_score_grade);
    }
  } else if (record) {
    int32_t source = GetMusicSelectRecordSource();
    apply_marks(&c, record->GetClearMark(source), record->GetGrade(source));
  }
  apply_lock(&c, music, d, existence_only);
  c.level_number = music->GetLevel(d) + 1;
  c.level_question = m == kStyleOnlyMusicId || (m == kGeneratedMusicId && !selection.mix_id);
  c.genre = music->GetGenreLayerName(0);
  c.matching = IsMatchingTargetMusic(m) ? "usr_s_mat_on" : "usr_s_mat_off";
  c.frame = GetMusicPanelFrame(music, selection);
  c.favourite = IsFavoriteMusic(m) || (selection.mix_id && IsFavoriteGeneratedTrack(*selection.mix_id));
  c.rating_target = IsEventActive("ZEMTRA_ENABLE") && IsChartInZemtraTop(m, d);
  // A mix whose track isn't found falls back to the music's own title.
  c.title = std::string(kTitlePrefix) + (track ? track->mix_name.c_str() : music->GetTitleName(d));
  c.limit_text = kLimitPrefix;
  // Without a cap the text stays at its bare markup prefix.
  if (c.limited) c.limit_text += CurrentGuideText(c.limit_kind == 2 ? 33 : 32);
  return c;
}
