// The course panel's parts on its frame layer, filled from a course and
// its best result, and its glide.
#include "scene-skill-panel.h"

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-music-font.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-package-table.h"

namespace {

// Shows one course on a frame layer through sprites, numbers and texts, with a gauge on the big
// size. Create makes the frame and binds the parts to clip paths in it, so it comes before
// SetCourse. SetCourse works out fill_ from the course and its result, and FillParts hands those
// values to the parts. Motion is separate: MoveTo sets a target and speed in motion_, Update steps
// it, and PlaceFrame passes the position on to the layer.
const int32_t kSkillPanelEffect = static_cast<int32_t>(0x80000001u);
const float kSkillPanelTextColour[4] = {1, 1, 1, 1};
constexpr float kSkillTitleSpeed = 1.5f;
constexpr int32_t kSkillTitlePause = 120, kSkillTitleGap = 40, kSkillPanelRollFrames = 10;
constexpr int32_t kSkillGaugeMaximum = 100;

// Indexed by the slot enumerators, so the order here has to follow theirs. The level_bg paths
// reach into movies that Create attaches.
const char *const kSkillSlotPaths[CSkillLevelPanel::kSlotCount] = {
    "skill_ex_usr/navi_usr", "mes_usr",         "icon_usr",        "b_new_usr",
    "b_mat_usr",             "skill_usr",       "grade_usr",       "grade_plus_usr",
    "past_grade_usr",        "past_status_usr", "level_bg_01_usr/level_usr", "level_bg_02_usr/level_usr",
    "level_bg_03_usr/level_usr", "jacket_usr"};
const char *const kSkillLevelBoxes[kSkillTracks] = {"level_bg_01_usr", "level_bg_02_usr", "level_bg_03_usr"};
const char *const kSkillTrackLevelPaths[kSkillTracks][2] = {
    {"level_bg_01_usr/level_0_usr", "level_bg_01_usr/level_00_usr"},
    {"level_bg_02_usr/level_0_usr", "level_bg_02_usr/level_00_usr"},
    {"level_bg_03_usr/level_0_usr", "level_bg_03_usr/level_00_usr"}};
const char *const kSkillScoreUpperPaths[] = {"score_4_usr", "score_3_usr", "score_2_usr", "score_1_usr"};
const char *const kSkillScoreLowerPaths[] = {"score_8_usr", "score_7_usr", "score_6_usr", "score_5_usr"};
const char *const kSkillRatePaths[] = {"per_2_usr", "per_1_usr", "per_0_usr"};

struct SkillTextRow {
  const char *path, *prefix;
  int32_t alignment;
  bool fit, ticker;
};
// Indexed by the text enumerators. The prefix carries colour and size codes and is put in front
// again at each SetText, since the string is replaced whole. Long track titles scroll as tickers,
// while the course name is fitted to its width.
const SkillTextRow kSkillTexts[CSkillLevelPanel::kTextCount] = {
    {"skill_ex_usr/tx", "[c:FFFFaaaa][dsc:33666666:88666666][ds:2][sz:16]", 0, false, false},
    {"title_01_usr", "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]", 1, false, true},
    {"title_02_usr", "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]", 1, false, true},
    {"title_03_usr", "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]", 1, false, true},
    {"course_name_usr", "[c:FF545754][dsc:33666666:88666666][ds:2][sz:24]", 1, true, false}};
// Both this and the faces below are indexed by notYet: 0 when the course is within reach, 1 when
// it is too hard.
const char16_t *const kSkillNavigatorLines[2] = {u"アナタなラ[br]やれるはずデス！", u"アナタにハ[br]まだ無理デス！"};
const char *const kSkillNavigatorFaces[2] = {"navi_ex_1", "navi_ex_2"};

}  // namespace

// Safe to call again, since it releases the former parts first. The size chosen here settles which
// slots exist and whether there is a gauge.
bool CSkillLevelPanel::Create(int32_t priority, bool big) {
  Release();
  CMenuComponentBase::Create(priority);
  big_ = big;
  const GraphicUtility::LayerDefinition frame = {kSkillSelectPackage, big ? "big_frame" : "small_frame", priority, 1,
                                                 false};
  // Without the package (the model's tests) the panel keeps its content
  // and motion but draws nothing.
  if (FindLoadedGraphicPackage(kSkillSelectPackage)) layers_.Create(&frame, 1, 0);
  layers_.StopAll();
  layers_.GotoLabelAll("loop");
  layers_.CenterAll();
  TL2D::CLayer *layer = GetFrameLayer();
  if (layer) layer->SetEffectKind(kSkillPanelEffect);
  // The level boxes are filled before CreateParts, because the level icons and digits are bound to
  // paths below these clips.
  for (const char *box : kSkillLevelBoxes)
    GraphicUtility::AttachPackageMovieToClip(layer, box, kSkillSelectPackage, big ? "level" : "level_s");
  CreateParts(layer);
  created_ = true;
  return true;
}

void CSkillLevelPanel::CreateParts(TL2D::CLayer *layer) {
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    // These slots stay null on a small panel, and ShowSprite passes over null slots.
    if (!big_ && (slot == kNavigator || slot == kMessage)) continue;
    // The jacket slot gets its own class, which the static_cast in FillParts counts on.
    slots_[slot] = slot == kJacket ? std::make_unique<CULMusicJacketTexture>() : std::make_unique<CULTexture>();
    slots_[slot]->SetupBasic(layer, kSkillSlotPaths[slot], nullptr);
  }
  for (int32_t track = 0; track < kSkillTracks; ++track)
    numbers_[kTrack1Level + track].SetupBasic(layer, 2, false, kSkillTrackLevelPaths[track], "ms_diff_num_s%d",
                                              nullptr, nullptr);
  numbers_[kScoreUpper].SetupBasic(layer, 4, false, kSkillScoreUpperPaths, "score_num_%d", nullptr, nullptr);
  numbers_[kScoreLower].SetupBasic(layer, 4, false, kSkillScoreLowerPaths, "score_num_s_%d", nullptr, nullptr);
  numbers_[kRate].SetupBasic(layer, 3, false, kSkillRatePaths, "score_num_s_%d", nullptr, nullptr);
  FontSetHandle *font = layer ? GetMusicFontSet() : nullptr;
  for (int32_t t = 0; t < kTextCount; ++t) {
    const SkillTextRow &row = kSkillTexts[t];
    texts_[t].SetupWithFontSet(font, GetPriority() - 1, "", 0, 0, kSkillPanelTextColour, row.ticker,
                               kSkillTitleSpeed, kSkillTitlePause, kSkillTitleGap, 0);
    texts_[t].SetLayer(layer);
    texts_[t].SetPlaceholderPath(row.path);
    texts_[t].SetAlignment(row.alignment);
    texts_[t].SetFitToWidth(row.fit);
    // The navigator text starts hidden, and Draw leaves out hidden texts although FillParts still
    // sets its string.
    texts_[t].SetVisible(t != kNavigatorText);
  }
  // Small panels end here with gauge_ null, which FillParts and Draw both test for.
  if (!big_) return;
  gauge_ = std::make_unique<CULGaugeComposition>();
  const GraphicUtility::LayerDefinition bar = {kSkillSelectPackage, "u_big_gauge", GetPriority() - 1, 1, false};
  gauge_->CreateGauge(layer, "gauge_usr", bar, kSkillGaugeMaximum, kSkillGaugeMaximum, 0, 0, 1, 0, 0);
}

// Parts and texts let go of the frame layer before layers_ destroys it. The ids return to their
// "no course" values, 0 and -1.
void CSkillLevelPanel::Release() {
  for (auto &slot : slots_) slot.reset();
  gauge_.reset();
  for (CULNumberTexture &number : numbers_) number.Release();
  for (CULKazariFont &text : texts_) text.SetLayer(nullptr);
  layers_.Release();
  course_ = nullptr;
  result_ = nullptr;
  courseId_ = 0;
  seasonId_ = -1;
  created_ = false;
}

// A null name keeps the texture the slot already has and changes its visibility alone; the fixed
// marks, such as the new mark, are switched this way.
void CSkillLevelPanel::ShowSprite(int32_t slot, const SkillPanelSprite &sprite, bool drawn) {
  if (!slots_[slot]) return;
  if (sprite.name) slots_[slot]->SetTexture(sprite.name, sprite.package);
  slots_[slot]->SetVisible(drawn);
}

// Takes a course and its result by pointer without owning them, so both have to outlive their use
// here. A null argument clears the ids but leaves the former picture on the parts.
void CSkillLevelPanel::SetCourse(const SkillCourseDefinition *course, const SkillCourseResult *result, bool is_new) {
  if (!course || !result) {
    courseId_ = 0;
    seasonId_ = -1;
    return;
  }
  seasonId_ = course->seasonId;
  courseId_ = course->courseId;
  // Either "no course" value stops the fill, so the badge, the pointers and the parts keep what
  // they had.
  if (courseId_ == 0 || seasonId_ == -1) return;
  badgeId_ = course->skillNameId;
  skillLevel_ = course->skillLevel;
  course_ = course;
  result_ = result;
  // FillParts reads fill_, so it has to be computed first.
  fill_ = MakeSkillPanelFill(*course, *result, is_new);
  FillParts(*course);
}

void CSkillLevelPanel::FillParts(const SkillCourseDefinition &course) {
  const SkillPanelFill &f = fill_;
  if (big_) {
    ShowSprite(kNavigator, {kSkillNavigatorFaces[f.notYet ? 1 : 0], kSkillAnyPackage}, true);
    ShowSprite(kMessage, {nullptr, kSkillAnyPackage}, f.vqtCourse);
  }
  ShowSprite(kVqtIcon, {f.vqtCourse ? "icon_vqt" : nullptr, kSkillAnyPackage}, HasPlayerVqtId());
  ShowSprite(kNewMark, {nullptr, kSkillAnyPackage}, f.newMark);
  ShowSprite(kMatchingMark, {nullptr, kSkillAnyPackage}, f.matchingMark);
  ShowSprite(kBadge, {GetSkillBadgeSpriteName(course.skillNameId, 0), kSkillAnyPackage}, true);
  ShowSprite(kGrade, f.grade, true);
  ShowSprite(kGradePlus, {nullptr, kSkillAnyPackage}, f.gradePlus);
  ShowSprite(kMedal, f.medal, true);
  ShowSprite(kClearMark, f.clearMark, true);
  for (int32_t track = 0; track < kSkillTracks; ++track)
    ShowSprite(kTrack1Icon + track, {GetSkillDifficultyIcon(f.difficultyKinds[track], big_), kSkillAnyPackage}, true);
  // The jacket is that of the course's last track.
  const SkillCourseTrack last = GetCourseTrack(&course, kSkillTracks - 1);
  if (auto *jacket = static_cast<CULMusicJacketTexture *>(slots_[kJacket].get())) {
    jacket->SetJacket(last.musicId, last.musicType);
    jacket->SetVisible(true);
  }
  for (int32_t track = 0; track < kSkillTracks; ++track)
    numbers_[kTrack1Level + track].SetValue(f.trackLevels[track], kSkillPanelRollFrames);
  numbers_[kScoreUpper].SetValue(f.scoreUpper, kSkillPanelRollFrames);
  numbers_[kScoreLower].SetValue(f.scoreLower, kSkillPanelRollFrames);
  numbers_[kRate].SetValue(f.rate, kSkillPanelRollFrames);
  // Both halves of the score share one alpha, so they dim together when the course has no counted
  // play.
  numbers_[kScoreUpper].SetColor(f.scoreAlpha, 1, 1, 1);
  numbers_[kScoreLower].SetColor(f.scoreAlpha, 1, 1, 1);
  texts_[kNavigatorText].SetText("%s%s", kSkillTexts[kNavigatorText].prefix,
                                 GraphicUtility::JapaneseText(kSkillNavigatorLines[f.notYet ? 1 : 0]));
  CMusicInfoGameData *musics = GetMusicInfo();
  for (int32_t track = 0; track < kSkillTracks; ++track) {
    const SkillCourseTrack t = GetCourseTrack(&course, track);
    const MusicInfoData *music = musics ? musics->FindMusic(t.musicId) : nullptr;
    // A track missing from the music list shows an empty title instead of keeping that of the
    // former course.
    texts_[kTrack1Title + track].SetText("%s%s", kSkillTexts[kTrack1Title + track].prefix,
                                         music ? music->GetTitleName(t.musicType) : "");
  }
  texts_[kCourseName].SetText("%s%s", kSkillTexts[kCourseName].prefix, course.courseName);
  if (gauge_) {
    gauge_->SetTarget(f.gauge);
    gauge_->SetVisible(true, true);
  }
}

// Below a speed of 0.1 the panel jumps to the target and stops, even in mid-glide. Otherwise the
// glide starts from the present position, so callers who want another starting point first call
// this with speed 0.
void CSkillLevelPanel::MoveTo(int32_t x, int32_t y, float speed) {
  motion_.targetX = x;
  motion_.targetY = y;
  motion_.speed = speed;
  if (speed >= 0.1f) return;
  motion_.x = (float)x;
  motion_.y = (float)y;
  motion_.speed = 0;
  PlaceFrame();
}

// Moves the panel without touching target or speed, so a running glide goes on from the new point.
void CSkillLevelPanel::SetPosition(float x, float y) {
  CMenuComponentBase::SetPosition(x, y);
  motion_.x = x;
  motion_.y = y;
  PlaceFrame();
}

void CSkillLevelPanel::PlaceFrame() {
  if (TL2D::CLayer *layer = GetFrameLayer()) layer->SetPosition(motion_.x, motion_.y);
}

// Reaches the frame layers only; the slots, numbers and texts are not given the alpha here.
void CSkillLevelPanel::SetAlpha(float alpha) {
  for (int32_t i = 0; i < layers_.GetCount(); ++i)
    if (TL2D::CLayer *layer = layers_.GetLayer(i)) layer->SetMultiplyColor(alpha, 1, 1, 1);
}

void CSkillLevelPanel::SetLoopFrame(bool centre) {
  TL2D::CLayer *layer = GetFrameLayer();
  if (!layer) return;
  const int32_t loop = layer->GetLabelFrame("loop");
  // The centre course starts 30 frames ahead of the loop, or at frame 0 if the label comes sooner:
  // a loop at 100 gives 70, one at 20 gives 0.
  layer->SetFrame(centre ? std::max(0, loop - 30) : loop, false, true);
}

void CSkillLevelPanel::PlayIn() {
  if (TL2D::CLayer *layer = GetFrameLayer()) layer->SetFrameLabel("in", false, true);
}

void CSkillLevelPanel::PlayOut() {
  if (TL2D::CLayer *layer = GetFrameLayer()) layer->SetFrameLabel("out", false, true);
}

void CSkillLevelPanel::SetVisible(bool visible) {
  CMenuComponentBase::SetVisible(visible);
  TL2D::CLayer *layer = GetFrameLayer();
  if (!layer) return;
  // A hidden frame is also halted, so its timeline does not run on unseen.
  layer->SetPlaySpeed(visible ? 1.0f : 0.0f);
  layer->SetVisible(visible);
}

bool CSkillLevelPanel::Update() {
  // Speed doubles as the moving flag: both the snap in MoveTo and the arrival in
  // StepSkillPanelMotion set it to 0. The parts below are updated even while the panel is hidden.
  if (motion_.speed > 0) {
    StepSkillPanelMotion(&motion_);
    PlaceFrame();
  }
  for (auto &slot : slots_)
    if (slot) slot->Update();
  for (CULNumberTexture &number : numbers_) number.Update();
  for (CULKazariFont &text : texts_) text.Refresh();
  return true;
}

void CSkillLevelPanel::Draw() {
  // created_ is set at the end of Create and cleared by Release, so a panel without parts draws
  // nothing.
  if (!IsVisible() || !created_) return;
  for (auto &slot : slots_)
    if (slot) slot->Draw();
  if (gauge_) gauge_->Draw();
  for (CULNumberTexture &number : numbers_) number.Draw();
  for (CULKazariFont &text : texts_)
    if (text.IsVisible()) text.Draw();
}
