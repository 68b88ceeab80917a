// What the MIX information panel's pictures, numbers and texts show for
// the MIX: its record's medal, grade and score, the track of the play, the
// jackets, difficulties and levels of its parts and its texts.
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"
#include "genmusic-params.h"
#include "mixinfo/mix-info-content.h"
#include "model/difficulty-kinds.h"
#include "musicselect-mix-info.h"
#include "tl2d-graphic-utility.h"

namespace {

// Fills the panel's elements from one MixInfoContent, each method taking one kind: numbers,
// pictures or texts. They address elements by position, so the constants here and the literal ids
// below must agree with the element tables of the panel. Missing data is shown by a default
// picture, a dash or a hidden clip.
constexpr int32_t kParts = 4, kTempo = 180;
constexpr int32_t kComposedJacket = 13, kFirstPartJacket = 14, kFirstPartLabel = 18, kFirstPartLevel = 4;
constexpr const char *kTitleStyle = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]";
constexpr const char *kIdStyle = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:16]";
const char *const kMedals[6] = {"usr_no_medal", "usr_crash", "usr_comp", "usr_exc", "usr_uc", "usr_p"};
const char *const kGrades[11] = {"usr_no_grade", "usr_d",  "usr_c",   "usr_b",   "usr_a",  "usr_a",
                                 "usr_aa",       "usr_aa", "usr_aaa", "usr_aaa", "usr_sps"};
const char *const kTracks[4] = {"usr_track_01", "usr_track_02", "usr_track_final", "usr_track_ex"};

int32_t clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

// A picture's bitmap (null keeps the one there is) and visibility.
void show(CULTexture *picture, const char *bitmap, bool visible) {
  if (bitmap) picture->SetTexture(bitmap, kMixInfoPackage);
  picture->SetVisible(visible);
}

}  // namespace

void CAutomationMusicInfo::RefreshNumbers(const MixInfoContent &c) {
  // A clear type of 0 counts as no clear: the score is then shown as 0, whatever the record holds.
  bool cleared = c.record.best_clear_type != 0;
  uint32_t score = cleared ? c.record.best_score : 0;
  numbers_[0].SetValue(kTempo, 0);
  numbers_[0].SetDigitVisible(true);
  numbers_[1].SetValue(kTempo, 0);
  numbers_[1].SetDigitVisible(false);
  // The score is split over two four-digit groups: 9876543 gives 987 and 6543.
  numbers_[2].SetValue(static_cast<int32_t>(score / 10000), 0);
  numbers_[3].SetValue(static_cast<int32_t>(score % 10000), 0);
  for (int32_t n : {2, 3}) numbers_[n].SetColor(cleared ? 100 : 50, 1, 1, 1);
  // Set for all four parts, even missing ones; RefreshPictures hides the clip around those.
  for (int32_t i = 0; i < kParts; ++i) numbers_[kFirstPartLevel + i].SetValue(GetMixSourceLevel(c.parts, i), 0);
}

void CAutomationMusicInfo::RefreshPictures(const MixInfoContent &c) {
  // Kept within the table, since the grade indexes kGrades directly.
  int32_t grade = clamp(c.record.best_score_grade, 0, 10);
  show(pictures_[0].get(), "best_1", false);
  show(pictures_[1].get(), "best_2", false);
  for (int32_t id : {2, 3, 5, 6, 7, 22}) show(pictures_[id].get(), nullptr, false);
  show(pictures_[4].get(), "safe_01", true);
  show(pictures_[8].get(), kMedals[clamp(c.record.best_clear_type, 0, 5)], true);
  show(pictures_[9].get(), kGrades[grade], true);
  // Grades 5, 7 and 9 share their letter with the grade below, and this picture tells them apart:
  // 6 and 7 both show usr_aa, 7 with the plus.
  show(pictures_[10].get(), nullptr, grade == 5 || grade == 7 || grade == 9);
  // Stage indexes from 3 up share the last picture: 5 becomes 3, usr_track_ex.
  show(pictures_[11].get(), kTracks[clamp(GetStageIndex(false), 0, 3)], true);
  show(pictures_[12].get(), "usr_mat_off", true);
  std::vector<std::pair<int32_t, int32_t>> jackets;
  for (int32_t i = 0; i < kParts; ++i) {
    bool has = i < static_cast<int32_t>(c.parts.size());
    std::string group = "mix_jk_0" + std::to_string(i + 1) + "_usr";
    GraphicUtility::SetMovieClipVisible(layer_, group.c_str(), has);
    // The pictures of a missing part keep their old contents, which do not show because the clip
    // around them was just hidden.
    if (!has) continue;
    const SourcePart &part = c.parts[i];
    jackets.emplace_back(part.musicId, part.grade);
    // The cast relies on the panel's picture table marking entries 13 to 17 as jackets; moving
    // them there means changing the constants here.
    static_cast<CULMusicJacketTexture *>(pictures_[kFirstPartJacket + i].get())->SetJacket(part.musicId, part.grade);
    const MusicInfoData *music = FindMusicInfo(part.musicId);
    // A music that is not found falls back to kind 0, so the label still gets a bitmap.
    int32_t kind = music ? music->GetDifficultyKind(part.grade) : 0;
    show(pictures_[kFirstPartLabel + i].get(), DifficultyKindMonitorLabel(kind), true);
  }
  auto *composed = static_cast<CULMusicJacketTexture *>(pictures_[kComposedJacket].get());
  // Composed from the parts collected above, so it has to come after the loop. Without a MIX the
  // old picture stays but is hidden.
  if (c.mix) composed->SetJackets(jackets);
  composed->SetVisible(c.mix != nullptr);
}

void CAutomationMusicInfo::RefreshTexts(const MixInfoContent &c) {
  // The texts are rebuilt on each refresh; without clearing, the old rows would stay and be drawn
  // under the new ones.
  texts_.clear();
  struct Row {
    const char *clip, *style;
    std::string value;
  };
  // Without a MIX each row shows a dash. The rate row shows one in any case.
  const Row rows[4] = {{"title_selected_usr", kTitleStyle, c.mix ? c.mix->mix_name : "-"},
                       {"artist_selected_usr", kTitleStyle, c.mix ? c.mix->player_name : "-"},
                       {"id_usr", kIdStyle, c.mix ? FormatMixCode(*c.mix) : "-"},
                       {"rate_usr", kIdStyle, "-"}};
  for (const Row &row : rows) {
    CULKazariFont &text = texts_.emplace_back();
    SetupPlainKazariFont(&text, kMixInfoPriority);
    text.SetLayer(layer_);
    text.SetPlaceholderPath(row.clip);
    text.SetFitToWidth(false);
    // Style and value are arguments, so a percent sign in a MIX or player name is not read as a
    // format.
    text.SetText("%s%s", row.style, row.value.c_str());
  }
}
