// The faces' decorated texts: white, scale 1, priority 90, in the face
// font set, each bound to its placeholder clip, which it hides.
#include <cstdio>
#include <cstring>

#include "cardface/face-elements.h"
#include "gamedata-title-names.h"
#include "gamehelper-card-face.h"
#include "gamehelper-events.h"
#include "gamehelper-navigator.h"
#include "tl2d-movie-clip.h"

namespace {

// Each Set function here picks a clip path, some markup and a source string and passes them to
// AttachFaceText, which builds the font, ties it to that clip and stores it in face->texts.
// SetAchievementTitleText hides its clips through HideFaceClip when it has no title to show.
// Neither helper does anything without face->face_layer, so the layer has to be created before
// these calls.
constexpr float kTextWhite[4] = {1, 1, 1, 1};
constexpr const char *kMusicTextMarkup = "[ds:1][dsc:33333333:CC333333][sz:22][c:2748a6]";
constexpr int32_t kFittedNavigators = 40;
constexpr size_t kFitMinLength = 64;
// Offset of the two size digits in a navigator comment's markup. FitNavigatorText reads and
// rewrites characters 42 and 43, and kFitMinLength is larger than both, so shorter texts are left
// alone before the offset is used.
constexpr size_t kFitSizeAt = 42;
constexpr int32_t kFitSlack = 50;

}  // namespace

std::string FacePath(const char *prefix, const char *clip) { return std::string(prefix ? prefix : "") + clip; }

// The returned pointer is borrowed: face->texts owns the font and keeps it alive. The result is
// null when the face has no layer.
CULKazariFontMcOff *AttachFaceText(CardFace *face, const std::string &path, const std::string &text) {
  if (!face->face_layer) return nullptr;
  auto font = std::make_unique<CULKazariFontMcOff>();
  font->SetupWithFontSet(GetCardFaceFontSet(), kFaceTextPriority, nullptr, 0, 0, kTextWhite, false, 0, 0, 0, 0);
  font->SetText("%s", text.c_str());
  font->SetLayer(face->face_layer);
  font->SetPlaceholderPath(path.c_str());
  font->Refresh();
  face->texts.push_back(std::move(font));
  return face->texts.back().get();
}

void HideFaceClip(CardFace *face, const std::string &path) {
  if (face->face_layer) GraphicUtility::SetMovieClipVisible(face->face_layer, path.c_str(), false);
}

void SetMusicTitleText(CardFace *face, const MusicInfoData *music, int32_t difficulty, const char *clip,
                       const char *prefix) {
  // An unknown music or unplayable difficulty yields an empty title, but the text is still
  // attached, so the placeholder is handled the same way.
  const char *title = music && IsMusicDifficultyPlayable(music, difficulty) ? music->GetTitleName(difficulty) : "";
  AttachFaceText(face, FacePath(prefix, clip), std::string(kMusicTextMarkup) + title);
}

void SetArtistText(CardFace *face, const MusicInfoData *music, int32_t difficulty) {
  const char *artist = music && IsMusicDifficultyPlayable(music, difficulty) ? music->GetArtistName(difficulty) : "";
  AttachFaceText(face, "artist_usr", std::string(kMusicTextMarkup) + artist);
}

void SetBalloonText(CardFace *face, const GenesisCardDefinition *card, int32_t column) {
  int32_t navigator = FindNavigatorIndex(card ? card->id : -1);
  AttachFaceText(face, "fukidashi_usr", GetNavigatorComment(navigator, column));
}

void SetNavigatorText(CardFace *face, int32_t navigator, int32_t column, const char *prefix) {
  std::string path = FacePath(prefix, "serifu_s_usr");
  CULKazariFontMcOff *text = AttachFaceText(face, path, GetNavigatorComment(navigator, column));
  // The null test also covers a face without a layer, which the clip lookup below relies on.
  if (!text || navigator < kFittedNavigators) return;
  if (const TL2D::CMovieClip *clip = TL2D::CreateMovieClip(face->face_layer, path.c_str()))
    FitNavigatorText(text, clip);
}

void SetAchievementTitleText(CardFace *face, int32_t part_id) {
  std::string player_title;
  AkaName_ComposePlayerText(&player_title);
  // The player's composed text only decides whether a title appears; the words shown are composed
  // from part_id.
  if (IsEventActive("ACHIEVEMENT_ENABLE") && !player_title.empty()) {
    std::string title;
    AkaName_ComposeText(&title, part_id, 0, 0);
    AttachFaceText(face, "sub_name_usr", title);
    return;
  }
  HideFaceClip(face, "fuki_huta_mat_usr");
  HideFaceClip(face, "sub_name_usr");
}

void SetDateText(CardFace *face, int32_t date, const char *prefix) {
  char text[48];
  // The date is one decimal number, year * 10000 + month * 100 + day, taken apart by division and
  // remainder.
  std::snprintf(text, sizeof text, "[sz:16]%4d.%02d.%02d", date / 10000, date / 100 % 100, date % 100);
  AttachFaceText(face, FacePath(prefix, "time_usr"), text);
}

void SetCourseNameText(CardFace *face, const char *name) {
  AttachFaceText(face, "res_total2_usr/course_name_usr", std::string("[sz:22]") + (name ? name : ""));
}

void FitNavigatorText(CKazariFont *text, const TL2D::CMovieClip *clip) {
  std::string markup = text->GetText();
  if (markup.size() < kFitMinLength || !clip) return;
  const char *digits = markup.c_str() + kFitSizeAt;
  // Markup without two digits at the offset keeps its size, as there is no number to lower.
  if (digits[0] < '0' || digits[0] > '9' || digits[1] < '0' || digits[1] > '9') return;
  int32_t size = (digits[0] - '0') * 10 + (digits[1] - '0');
  int32_t limit = clip->GetWidth() + kFitSlack;
  // Shrinks one size at a time and measures again after each SetText. A clip 300 wide allows 350,
  // and size 1 ends the loop even if the text is still too wide.
  while (text->GetTextWidth() > limit && size > 1) {
    --size;
    // The number stays two characters wide, so 9 is written as 09 and the rest of the markup does
    // not shift.
    const char number[2] = {(char)('0' + size / 10), (char)('0' + size % 10)};
    markup.replace(kFitSizeAt, 2, number, 2);
    text->SetText("%s", markup.c_str());
  }
}
