// The result face (face kind 3): one stage's chart, marks, grades and
// gauge graph, with the player's card, rank, title and name. The graph's
// points are sprites of this frame, drawn with the face.
#include "cardface/face-elements.h"
#include "gamehelper-card-face.h"
#include "gamehelper-charts.h"
#include "gamehelper-genesis.h"
#include "gamehelper-printed-cards.h"
#include "tl2d-sprite.h"

namespace {

// ComposeResultFace lays out one stage's result from the slot's options. It creates the layer,
// fills it through the shared Set helpers, then decodes the graph bytes in option_str[1]. Each
// usable value gets its position from GetResultGraphPoint and becomes a sprite in
// DrawFaceGraphDot, which takes the tint from GetGraphDotColour and records the sprite in
// face->graph_dots.
constexpr float kHighGauge = 70;
const TL2D::Color kResultNameWhite(1, 1, 1, 1);

}  // namespace

// The graph stands on its side: i moves the point up and value moves it left. Point 75 with value
// 100 lands at x 180, y 541. Multiplying before dividing keeps the integer steps fine.
void GetResultGraphPoint(int32_t i, int32_t value, int32_t *x, int32_t *y) {
  *x = 330 - value * 150 / 100;
  *y = 664 - (246 * i) / 150;
}

// Same sideways layout, with each track's graph 133 further right: track 1, point 75, value 100
// gives x 396, y 163.
void GetTotalResultGraphPoint(int32_t track, int32_t i, int32_t value, int32_t *x, int32_t *y) {
  *x = 368 + 133 * track - (105 * value) / 100;
  *y = 243 - (160 * i) / 150;
}

// Gauge type 0 is cyan below 70 and light red from 70 on. Types 1 and 2 are light red at any
// value, and other types are white.
void GetGraphDotColour(int32_t gauge_type, int32_t value, float rgb[3]) {
  bool cool = gauge_type == 0 && value < kHighGauge;
  bool warm = gauge_type == 0 || gauge_type == 1 || gauge_type == 2;
  rgb[0] = cool ? 0.0f : 1.0f;
  rgb[1] = cool ? 1.0f : warm ? 0.5f : 1.0f;
  rgb[2] = cool ? 1.0f : warm ? 0.5f : 1.0f;
}

// One "dot2" sprite of the face package per point of value 0..100.
void DrawFaceGraphDot(CardFace *face, int32_t x, int32_t y, int32_t gauge_type, int32_t value) {
  TL2D::CSprite *dot = TL2D::DrawSpriteFromPackage(TL2D::GetSpritePools(), face->face_package, "dot2", x, y, 1.0f,
                                                   kFaceIllustPriority, 0);
  if (!dot) return;
  face->graph_dots.push_back(dot);
  float rgb[3];
  GetGraphDotColour(gauge_type, value, rgb);
  dot->SetSubPriority(kFaceDrawGroup);
  dot->SetMultiplyColor(1.0f, rgb[0], rgb[1], rgb[2]);
}

bool ComposeResultFace(RealGeneratorSlot *slot) {
  CardFace *face = GetCardFace(slot);
  if (!CreateFaceLayer(face, "collection_result")) return false;
  // The options are read by position, among them 0 for the music, 1 for the difficulty, 12 for the
  // gauge type and 15 for the date, so whoever fills the slot must keep this order.
  const int32_t *opt = slot->options.option_int;
  const MusicInfoData *music = FindMusicInfo(opt[0]);
  int32_t difficulty = opt[1];
  SetDifficultyClip(face, music, difficulty, "level_usr", "");
  SetLevelDigitClips(face, music, difficulty, "diff_1_usr", "diff_2_usr", "");
  SetJacketClip(face, opt[0], difficulty, "");
  SetArtistText(face, music, difficulty);
  SetMusicTitleText(face, music, difficulty, "title_usr", "");
  SetClearMarkClip(face, opt[3], opt[11], "");
  SetGradeClips(face, opt[5], opt[4], "");
  SetCardImage(face, opt[13]);
  SetSkillRankClips(face, opt[10]);
  SetBalloonText(face, slot->card, opt[6]);
  SetAchievementTitleText(face, opt[14]);
  SetPlayerNameClips(face, slot->options.option_str[0], kResultNameWhite);
  SetLicensorClips(face, slot->card);
  SetDateText(face, opt[15], "");
  SetYearMarkClips(face, GetCardFaceYear(), kResultFacePackage);
  // The picture comes from the card in option 7, while the balloon and licensors above use
  // slot->card.
  AddFaceIllustration(face, GetGeneratorCardInfo(opt[7]));
  int32_t gauge_type = opt[12];
  // Only the graph_usr clip goes away for other gauge types; their dots are still drawn below.
  if (gauge_type != 0) HideFaceClip(face, "graph_usr");
  const uint8_t *graph = (const uint8_t *)slot->options.option_str[1];
  for (int32_t i = 0; i < kCardGraphPoints; ++i) {
    int32_t value = DecodeGraphValue(graph[i]);
    // A value outside 0..100 leaves a gap: i still advances, so later dots keep their height.
    if (value < 0 || value > 100) continue;
    int32_t x, y;
    GetResultGraphPoint(i, value, &x, &y);
    DrawFaceGraphDot(face, x, y, gauge_type, value);
  }
  return true;
}
