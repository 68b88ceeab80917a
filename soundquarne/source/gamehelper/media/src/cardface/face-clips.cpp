// The faces' music clips: the difficulty plate, the level digits, the
// jacket, the clear mark and the grades.
#include <cstdio>

#include "cardface/face-elements.h"
#include "gamehelper-card-face.h"
#include "gamehelper-charts.h"
#include "gamehelper-genesis.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"
#include "tl2d-sprite.h"

namespace {

// Chooses textures and movies for one chart's data and puts them into placeholder clips of the
// face layer. Each setter does nothing without a face layer, so CreateFaceLayer has to succeed
// first. A chart that is missing or not playable hides the plate and the digits, while the jacket
// falls back to music id 0. Jacket handles are kept in the CardFace, so that ReleaseCardFaceLayers
// can drop them after the draw.
constexpr int32_t kHighestLevel = 20;
constexpr int32_t kGrades = 11;

bool playable(const MusicInfoData *music, int32_t difficulty) {
  return music && IsMusicDifficultyPlayable(music, difficulty);
}

const char *difficulty_plate(const MusicInfoData *music, int32_t difficulty) {
  switch (difficulty) {
    case 0: return "moni_01_nov_cd";
    case 1: return "moni_02_adv_cd";
    case 2: return "moni_03_exh_cd";
    case 4: return "moni_04_max_cd";
    default: break;
  }
  // Difficulty 3, or any value outside 0 to 4, gets here and reads music, so the caller must have
  // passed playable() first.
  if (music->IsInfVer1()) return "moni_04_vvd_cd";
  if (music->IsInfVer2()) return "moni_04_hvn_cd";
  if (music->IsInfVer3()) return "moni_04_grv_cd";
  return "moni_04_inf_cd";
}

const char *grade_texture(int32_t grade) {
  static const char *const kTable[kGrades] = {nullptr,     "grade_d",       "grade_c",   "grade_b",
                                              "grade_a",   "grade_a_puls",  "grade_aa",  "grade_aa_puls",
                                              "grade_aaa", "grade_aaa_puls", "grade_s"};
  // Grade 0 and anything outside 1 to 10 give null, which set_grade_icon takes as "hide the icon".
  return grade > 0 && grade < kGrades ? kTable[grade] : nullptr;
}

// The icon shows the grade's texture, its pivot at the middle of the bitmap.
void set_grade_icon(CardFace *face, const std::string &path, int32_t grade) {
  TL2D::CMovieClip *clip = TL2D::CreateMovieClip(face->face_layer, path.c_str());
  if (!clip) return;
  const char *texture = grade_texture(grade);
  if (!texture) {
    clip->SetVisible(false);
    return;
  }
  clip->SetTexture(texture);
  int32_t width = 0, height = 0;
  TL2D::GetBitmapSize(texture, nullptr, &width, &height);
  // Integer halves: a bitmap 101 pixels wide is placed at x = 50.
  clip->SetPosition(width / 2, height / 2);
}

}  // namespace

void SetDifficultyClip(CardFace *face, const MusicInfoData *music, int32_t difficulty, const char *clip,
                       const char *prefix) {
  if (!face->face_layer) return;
  std::string path = FacePath(prefix, clip);
  if (!playable(music, difficulty)) {
    HideFaceClip(face, path);
    return;
  }
  GraphicUtility::SetMovieClipTexture(face->face_layer, path.c_str(), difficulty_plate(music, difficulty));
}

void SetLevelDigitClips(CardFace *face, const MusicInfoData *music, int32_t difficulty, const char *tens,
                        const char *ones, const char *prefix) {
  if (!face->face_layer) return;
  std::string tens_path = FacePath(prefix, tens), ones_path = FacePath(prefix, ones);
  if (!playable(music, difficulty)) {
    HideFaceClip(face, tens_path);
    HideFaceClip(face, ones_path);
    return;
  }
  int32_t level = music->GetLevel(difficulty);
  level = (level < 0 ? 0 : level > kHighestLevel ? kHighestLevel : level) + 1;
  char digit[24];
  // The tens digit is drawn even when it is zero: 7 gives ms_diff_num_s0 here and ms_diff_num_s7
  // below.
  std::snprintf(digit, sizeof digit, "ms_diff_num_s%d", (int)(level / 10));
  GraphicUtility::SetMovieClipTexture(face->face_layer, tens_path.c_str(), digit);
  std::snprintf(digit, sizeof digit, "ms_diff_num_s%d", (int)(level % 10));
  GraphicUtility::SetMovieClipTexture(face->face_layer, ones_path.c_str(), digit);
}

void SetJacketClip(CardFace *face, int32_t music_id, int32_t difficulty, const char *prefix) {
  if (!face->face_layer) return;
  const MusicInfoData *music = FindMusicInfo(music_id);
  // The difficulty is kept when the id becomes 0, so this is the same request load_result_face
  // makes for an unprintable jacket.
  if (!playable(music, difficulty) || IsJacketUnprintable(music_id, difficulty)) music_id = 0;
  JacketHandle jacket = RequestCardJacket(music_id, difficulty);
  // The handle is stored before it is tested, so the face holds it until its layers are released.
  // Without a texture the clip keeps what the layout gave it.
  face->jackets.push_back(jacket);
  if (!jacket || jacket->GetTextureId() == 0) return;
  TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(jacket->GetInfo(), "jacket");
  face->face_layer->SetChildBitmapInfo(FacePath(prefix, "jacket_usr").c_str(), &info);
}

void SetClearMarkClip(CardFace *face, int32_t index, int32_t override_mark, const char *prefix) {
  static const char *const kMarks[6] = {"hantei_save", "hantei_crash", "hantei_comp",
                                        "hantei_comp", "hantei_ult",   "hantei_per"};
  if (!face->face_layer) return;
  // Any non-zero override wins over the index, and an index outside 0 to 5 is treated alike. Index
  // 4 gives hantei_ult with override 0, but hantei_save with override 1.
  const char *mark = override_mark != 0 || index < 0 || index > 5 ? "hantei_save" : kMarks[index];
  GraphicUtility::AttachPackageMovieToClip(face->face_layer, FacePath(prefix, "hantei_usr").c_str(),
                                           kResultFacePackage, mark);
}

void SetGradeClips(CardFace *face, int32_t grade, int32_t grade_before, const char *prefix) {
  if (!face->face_layer) return;
  std::string path = FacePath(prefix, "grade_usr");
  // The double movie needs an earlier grade that is lower than the new one: 3 before 5 is double,
  // while 5 before 5 or 0 before 5 is single.
  const char *symbol = grade_before > 0 && grade_before < grade ? "grade_double" : "grade_single";
  // The movie is attached before the icons are set, because their paths lie below the clip it goes
  // into.
  GraphicUtility::AttachPackageMovieToClip(face->face_layer, path.c_str(), kResultFacePackage, symbol);
  set_grade_icon(face, path + "/grade_icon_befor_usr", grade_before);
  set_grade_icon(face, path + "/grade_icon_usr", grade);
}
