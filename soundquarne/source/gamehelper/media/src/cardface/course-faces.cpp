// The course faces: the total result of a course (face kind 4) with its
// three tracks and their graphs, and the skill analyzer's face (kind 5)
// with the course's name and charts.
#include "cardface/face-elements.h"
#include "gamedata-manager.h"
#include "gamedata-skill.h"
#include "gamehelper-card-face.h"
#include "gamehelper-charts.h"
#include "gamehelper-genesis.h"
#include "gamehelper-printed-cards.h"

namespace {

// Passed to GetGeneratorCardInfo for the illustration of each face, whatever card the slot itself
// prints.
constexpr int32_t kTotalResultIllustCard = 853;
constexpr int32_t kSkillIllustCard = 854;
// Written unsigned and cast, since the value does not fit a positive int32_t.
constexpr int32_t kTotalResultEffect = (int32_t)0x80000001u;
const TL2D::Color kCourseNameWhite(1, 1, 1, 1);
const TL2D::Color kSkillName(1.0f / 255.0f, 37.0f / 255.0f, 1.0f, 1.0f);

constexpr const char *kTrackPrefixes[kCourseTracks] = {"skill_base_1_usr/", "skill_base_2_usr/",
                                                       "skill_base_3_usr/"};

// The clips of one track on the skill face. All three tracks share the parent kSkillPrefix and
// differ by clip name, whereas the total result face repeats the same clip names under a parent
// per track (kTrackPrefixes).
struct SkillTrackClips {
  const char *plate, *tens, *ones, *title;
};
constexpr SkillTrackClips kSkillTrackClips[kCourseTracks] = {
    {"level_bg_01_usr", "level_01_0_usr", "level_01_1_usr", "title_01_usr"},
    {"level_bg_02_usr", "level_02_0_usr", "level_02_1_usr", "title_02_usr"},
    {"level_bg_03_usr", "level_03_0_usr", "level_03_1_usr", "title_03_usr"},
};
constexpr const char *kSkillPrefix = "res_total2_usr/";

// The same path can name several instances, and each has to be hidden on its own. A path the layer
// lacks gives null at once and the loop does nothing.
void hide_every_instance(CardFace *face, const std::string &path) {
  for (TL2D::CMovieClip *clip = TL2D::CreateMovieClip(face->face_layer, path.c_str()); clip;
       clip = TL2D::CreateNextInstance(clip))
    clip->SetVisible(false);
}

// Covers the clips set_total_track would otherwise fill, so an unused track shows no leftover
// artwork from the layout. A clip newly filled there needs its name here too.
void hide_total_track(CardFace *face, const char *prefix) {
  for (const char *clip : {"jacket_usr", "title_usr", "level_usr", "hantei_usr", "grade_usr", "diff_1_usr",
                           "diff_2_usr"})
    HideFaceClip(face, FacePath(prefix, clip));
  hide_every_instance(face, FacePath(prefix, "graph_total_usr"));
}

// Music id -1 marks a track without a result: its clips are hidden and no graph dot is drawn.
void set_total_track(CardFace *face, int32_t n, const CourseResultTrack &track) {
  const char *prefix = kTrackPrefixes[n];
  if (track.music_id == -1) {
    hide_total_track(face, prefix);
    return;
  }
  const MusicInfoData *music = FindMusicInfo(track.music_id);
  SetGradeClips(face, track.grade, 0, prefix);
  SetClearMarkClip(face, track.clear_mark, track.clear_override, prefix);
  SetDifficultyClip(face, music, track.difficulty, "level_usr", prefix);
  SetLevelDigitClips(face, music, track.difficulty, "diff_1_usr", "diff_2_usr", prefix);
  SetJacketClip(face, track.music_id, track.difficulty, prefix);
  SetMusicTitleText(face, music, track.difficulty, "title_usr", prefix);
  // The graph_total_usr instances stay only for gauge type 0; the dots below are drawn for every
  // type.
  if (track.gauge_type != 0) hide_every_instance(face, FacePath(prefix, "graph_total_usr"));
  for (int32_t i = 0; i < kCardGraphPoints; ++i) {
    int32_t value = track.graph[i];
    // A value outside 0..100 draws no dot but still uses up its index. With -1 at point 10, point
    // 11 is still placed as point 11 and the graph shows a gap.
    if (value < 0 || value > 100) continue;
    int32_t x, y;
    GetTotalResultGraphPoint(n, i, value, &x, &y);
    DrawFaceGraphDot(face, x, y, track.gauge_type, value);
  }
}

// Shows only the difficulty plate, level digits and title; grade, clear mark, jacket and graph
// belong to the total result face.
void set_skill_track(CardFace *face, int32_t n, const CourseResultTrack &track) {
  const SkillTrackClips &clips = kSkillTrackClips[n];
  if (track.music_id == -1) {
    for (const char *clip : {clips.plate, clips.tens, clips.ones, clips.title})
      HideFaceClip(face, FacePath(kSkillPrefix, clip));
    return;
  }
  const MusicInfoData *music = FindMusicInfo(track.music_id);
  SetDifficultyClip(face, music, track.difficulty, clips.plate, kSkillPrefix);
  SetLevelDigitClips(face, music, track.difficulty, clips.tens, clips.ones, kSkillPrefix);
  SetMusicTitleText(face, music, track.difficulty, clips.title, kSkillPrefix);
}

// Missing course data or an unknown key pair gives an empty text, so the face is still composed,
// just without a course name.
const char *course_name(const CourseResultView &view) {
  CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
  const SkillCourseDefinition *course = courses ? courses->FindCourse(view.course_list_key, view.course_key) : nullptr;
  return course ? course->courseName : "";
}

// The closing steps both course faces share. The prefix reaches only the navigator text and the
// date, whose clips sit at the top of the total result layout but under res_total2_usr on the
// skill face. Licensor marks follow the slot's own card, while the illustration comes from
// illust_card.
void finish_course_face(CardFace *face, const RealGeneratorSlot *slot, const CourseResultView &view,
                        const char *prefix, int32_t illust_card) {
  SetNavigatorText(face, view.character, view.comment_column, prefix);
  SetDateText(face, view.date, prefix);
  SetLicensorClips(face, slot->card);
  SetYearMarkClips(face, GetCardFaceYear(), kResultFacePackage);
  AddFaceIllustration(face, GetGeneratorCardInfo(illust_card));
}

}  // namespace

bool ComposeTotalResultFace(RealGeneratorSlot *slot) {
  CardFace *face = GetCardFace(slot);
  // The layer comes first because the later steps work on its clips; on false nothing has been
  // unpacked or set.
  if (!CreateFaceLayer(face, "collection_total_result")) return false;
  face->face_layer->SetEffectKind(kTotalResultEffect);
  CourseResultView view;
  // Fills the view from the slot's options, so it has to run before any setter reads it.
  UnpackCourseResultOptions(&slot->options, &view);
  SetAchievementTitleText(face, view.title_part_id);
  SetPlayerNameClips(face, view.name, kCourseNameWhite);
  SetCardImage(face, view.title_icon_id);
  SetSkillRankClips(face, view.skill_level);
  for (int32_t n = 0; n < kCourseTracks; ++n) set_total_track(face, n, view.tracks[n]);
  finish_course_face(face, slot, view, "", kTotalResultIllustCard);
  return true;
}

// Same order as ComposeTotalResultFace: layer, view, then clips. This face adds the course name
// and the character illustration, and sets neither an effect kind nor the title icon.
bool ComposeSkillFace(RealGeneratorSlot *slot) {
  CardFace *face = GetCardFace(slot);
  if (!CreateFaceLayer(face, "collection_skill")) return false;
  CourseResultView view;
  UnpackCourseResultOptions(&slot->options, &view);
  SetAchievementTitleText(face, view.title_part_id);
  SetPlayerNameClips(face, view.name, kSkillName);
  SetSkillRankClips(face, view.skill_level);
  SetCourseNameText(face, course_name(view));
  for (int32_t n = 0; n < kCourseTracks; ++n) set_skill_track(face, n, view.tracks[n]);
  SetCharacterIllust(face);
  finish_course_face(face, slot, view, kSkillPrefix, kSkillIllustCard);
  return true;
}
