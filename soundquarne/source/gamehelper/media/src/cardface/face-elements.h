// The element setters of the card faces: each fills placeholder clips of
// the slot's face layer (below a clip-path prefix, "" for none). A clip
// the layout lacks is skipped.
#ifndef GAMEHELPER_CARDFACE_FACE_ELEMENTS_H
#define GAMEHELPER_CARDFACE_FACE_ELEMENTS_H

#include <cstdint>
#include <string>

#include "cardface/face-resources.h"
#include "gamedata-genesis-card.h"
#include "gamedata-music-info.h"
#include "tl2d-values.h"

constexpr int32_t kHighestCardYear = 9999;

// prefix + clip.
std::string FacePath(const char *prefix, const char *clip);
// A decorated text in place of the placeholder, which is hidden; null
// without a face layer.
CULKazariFontMcOff *AttachFaceText(CardFace *face, const std::string &path, const std::string &text);
void HideFaceClip(CardFace *face, const std::string &path);

void SetDifficultyClip(CardFace *face, const MusicInfoData *music, int32_t difficulty, const char *clip,
                       const char *prefix);
void SetLevelDigitClips(CardFace *face, const MusicInfoData *music, int32_t difficulty, const char *tens,
                        const char *ones, const char *prefix);
void SetJacketClip(CardFace *face, int32_t music_id, int32_t difficulty, const char *prefix);
void SetMusicTitleText(CardFace *face, const MusicInfoData *music, int32_t difficulty, const char *clip,
                       const char *prefix);
void SetArtistText(CardFace *face, const MusicInfoData *music, int32_t difficulty);
void SetClearMarkClip(CardFace *face, int32_t index, int32_t override_mark, const char *prefix);
void SetGradeClips(CardFace *face, int32_t grade, int32_t grade_before, const char *prefix);
void SetCardImage(CardFace *face, int32_t title_icon_id);
void SetSkillRankClips(CardFace *face, int32_t skill_level);
void SetBalloonText(CardFace *face, const GenesisCardDefinition *card, int32_t column);
void SetNavigatorText(CardFace *face, int32_t navigator, int32_t column, const char *prefix);
void SetAchievementTitleText(CardFace *face, int32_t part_id);
void SetPlayerNameClips(CardFace *face, const char *name, const TL2D::Color &colour);
void SetLicensorClips(CardFace *face, const GenesisCardDefinition *card);
void SetYearMarkClips(CardFace *face, int32_t year, int32_t package_id);
// date as yyyymmdd.
void SetDateText(CardFace *face, int32_t date, const char *prefix);
void SetCourseNameText(CardFace *face, const char *name);
void SetCharacterIllust(CardFace *face);

// The face layer of a layout of the face package (priority 93, draw
// group 8, at (0, 0), shown on its first frame); false when the package
// lacks the layout.
bool CreateFaceLayer(CardFace *face, const char *layout);
// The illustration of a card (priority 94), brightened by its offset.
void AddFaceIllustration(CardFace *face, const GenesisCardDefinition *card);
// A graph point's "dot2" sprite of the face package for this frame.
void DrawFaceGraphDot(CardFace *face, int32_t x, int32_t y, int32_t gauge_type, int32_t value);
// The package id of a frame face by card version: 172, 171, else 170.
int32_t FramePackageOfVersion(int32_t version);

#endif
