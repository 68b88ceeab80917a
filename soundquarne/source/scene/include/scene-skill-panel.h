// CSkillLevelPanel: one skill-analyzer course with the player's best
// result on a frame layer of package 73 ("small_frame", or "big_frame" for
// the course under the list's cursor): name, tracks with their levels and
// difficulty icons, the last track's jacket, the badge, grade, medal,
// clear mark, score and clear rate, and the new, matching and tournament
// marks. It glides toward a target with a decelerating speed, which the
// course list uses for all its moves. Main thread only.
#ifndef SCENE_SKILL_PANEL_H
#define SCENE_SKILL_PANEL_H

#include <array>
#include <cstdint>
#include <memory>

#include "app-menu-component.h"
#include "scene-skill-courses.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"
#include "ui-ul-composition.h"
#include "ui-ul-number.h"
#include "ui-ul-texture.h"

class CSkillLevelPanel : public CMenuComponentBase {
 public:
  enum Slot : int32_t {
    kNavigator, kMessage, kVqtIcon, kNewMark, kMatchingMark, kBadge, kGrade, kGradePlus, kMedal, kClearMark,
    kTrack1Icon, kTrack2Icon, kTrack3Icon, kJacket, kSlotCount
  };
  enum Number : int32_t { kTrack1Level, kTrack2Level, kTrack3Level, kScoreUpper, kScoreLower, kRate, kNumberCount };
  enum Text : int32_t { kNavigatorText, kTrack1Title, kTrack2Title, kTrack3Title, kCourseName, kTextCount };

  CSkillLevelPanel() = default;
  ~CSkillLevelPanel() override { Release(); }

  using CMenuComponentBase::Create;
  virtual bool Create(int32_t priority, bool big);
  void Release() override;
  bool Update() override;
  void Draw() override;
  void SetVisible(bool visible) override;
  void SetPosition(float x, float y) override;

  void SetCourse(const SkillCourseDefinition *course, const SkillCourseResult *result, bool is_new);
  void MoveTo(int32_t x, int32_t y, float speed);
  bool IsMoving() const { return motion_.speed > 0; }
  int32_t GetY() const { return (int32_t)(motion_.y + 0.5f); }
  void SetAlpha(float alpha);
  void SetLoopFrame(bool centre);
  void PlayIn();
  void PlayOut();

  int32_t GetCourseId() const { return courseId_; }
  int32_t GetSeasonId() const { return seasonId_; }
  int32_t GetSkillBadgeId() const { return badgeId_; }
  bool IsBig() const { return big_; }
  TL2D::CLayer *GetFrameLayer() const { return layers_.GetLayer(0); }
  // What SetCourse last showed; for the tests.
  const SkillPanelFill &GetFill() const { return fill_; }

 private:
  void CreateParts(TL2D::CLayer *frame);
  void FillParts(const SkillCourseDefinition &course);
  void ShowSprite(int32_t slot, const SkillPanelSprite &sprite, bool drawn);
  void PlaceFrame();

  GraphicUtility::CLayerSet layers_;
  std::array<std::unique_ptr<CULTexture>, kSlotCount> slots_;
  std::unique_ptr<CULGaugeComposition> gauge_;
  std::array<CULNumberTexture, kNumberCount> numbers_;
  std::array<CULKazariFont, kTextCount> texts_;
  int32_t courseId_ = 0, seasonId_ = -1, badgeId_ = 0, skillLevel_ = -1;
  const SkillCourseDefinition *course_ = nullptr;
  const SkillCourseResult *result_ = nullptr;
  SkillPanelFill fill_ = {};
  bool big_ = false;
  bool created_ = false;
  SkillPanelMotion motion_ = {};
};

#endif
