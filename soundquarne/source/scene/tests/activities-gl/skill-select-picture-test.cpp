// The skill level select drawn by the 2D engine on the graphics layer's GL
// executor (headless, over Mesa) at the portrait screen's size, over the
// packages of its manifest and the booted store, its phases stepped as
// the dispatcher steps them: partway through the intro its picture stands
// where the intro's movie places it; once the list has come in and the
// cursor has gone back three courses of eight, the small panels above and
// below the big one show their course's badge, grade, medal, clear mark
// and first track's difficulty where the small panel's movie places them,
// and so does the big one in its own, its badge the plain plate of the
// course's skill level with the name printed beside it; each one's jacket
// (the stand-in, as no course's music has one) keeps to its place.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "gamedata-game-rules.h"
#include "picture-check.h"
#include "result-gl-fixture.h"
#include "scene-skill-list.h"
#include "scene-skill-select.h"
#include "skill-model/skill-courses-fixture.h"
#include "support/region-checks.h"

namespace {

const std::initializer_list<const char *> kSkillPictureManifests = {"skill-select.xml", "music-select.xml",
                                                                    "menu-frame.xml"};
constexpr int32_t kSkillPictureLevel = 5, kSkillCourses = 8, kSkillCursorBack = 3;
// The width of the badge images the game prints a skill name into.
constexpr int kBadgeWidth = 240;
constexpr int32_t kIntroFrame = 40, kFrameLimit = 1200;
// Where the list's small panels stand, centred (the list's places), and
// whether all their parts are in sight. The top one stands above the
// screen's edge but for its last rows and the one at the centre fades out
// behind the big panel. A jacket drawn past its place would cover the
// grade, medal and clear mark of the panel below.
struct PanelCentre {
  int index, x, y;
  bool whole;
};
const PanelCentre kShownSmallPanels[] = {
    {1, 750, 201, true}, {2, 660, 465, true}, {4, 660, 1203, true}, {5, 750, 1467, true}, {6, 907, 1731, true}};
constexpr int kSmallWidth = 340, kSmallHeight = 240, kBigX = 577, kBigY = 876, kBigWidth = 560, kBigHeight = 380;

void SkillPicturePackages(std::vector<layoutgen::Package> *out) {
  entry_test::ManifestPackages(kSkillPictureManifests, out);
}

class SkillSelectPictureTest : public result_gl_test::ResultGlTest {
 protected:
  SkillSelectPictureTest() : ResultGlTest("skill-select-gl", SkillPicturePackages, kSkillPictureManifests) {}
  void TearDown() override {
    if (attached_) scene_.OnDetachScene();
    SetGameRuleHooks(nullptr);
    ResultGlTest::TearDown();
  }
  // The scene's phases as the dispatcher steps them: the load, then the
  // main phase, drawn from its first frame on.
  void Frames(int count) {
    for (int n = 0; n < count; ++n) {
      scene_.OnMove(false, 0);
      scene_.OnRender();
      TL2D::Period(1.0f / 60.0f);
    }
  }
  template <class Done>
  bool RunUntil(Done done) {
    for (int frame = 0; frame < kFrameLimit; ++frame) {
      Frames(1);
      if (done()) return true;
    }
    return false;
  }
  // The load runs on its own thread, which the frames serve: it is waited
  // for by time, since unpaced frames may run through any count of them
  // before it ends.
  bool RunUntilLoaded() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      if (scene_.IsDrawEnabled()) return true;
    }
    return false;
  }
  picture_check::Picture Screen() {
    entry_test::RenderScreenFrame(device);
    return entry_test::ReadScreen(device);
  }
  // The badge (drawn at its own size, a share of its place) over the
  // panel's plate; the grade, medal and clear mark of a course graded A
  // with an ultimate chain, and its first track's difficulty.
  std::vector<picture_check::Check> PanelParts(const std::string &movie, const char *plate, const char *noviceIcon,
                                               bool whole) {
    std::vector<picture_check::Check> parts = {app_test::Differing(movie + "/skill_usr", ImageMean(plate), 0.2, 1)};
    if (!whole) return parts;
    parts.push_back(app_test::Differing(movie + "/jacket_usr", ImageMean(plate), 0.9, 1));
    parts.insert(parts.end(), {Shows(movie + "/grade_usr", "usr_a"), Shows(movie + "/past_grade_usr", "usr_uc"),
                               Shows(movie + "/past_status_usr", "usr_clear_b"),
                               Shows(movie + "/level_bg_01_usr/level_usr", noviceIcon)});
    return parts;
  }

  // The faults of the badge in the region, its movie at (x, y) of the
  // frame: the badge images are made as wide as the game's print of the
  // name and drawn at the region's share of that width.
  std::vector<std::string> BadgeFaults(const picture_check::Picture &picture, const std::string &region, int x,
                                       int y) {
    picture_check::Rect box;
    std::string error;
    uint32_t plate = 0;
    EXPECT_TRUE(picture_check::FindRegion(layout_, region, &box, &error)) << error;
    EXPECT_TRUE(picture_check::NamedImageMean(layout_, LevelPlateName(kSkillPictureLevel),
                                              picture_check::Options().font, &plate, &error))
        << error;
    return app_test::SkillBadgeFaults(picture, {box.x + x, box.y + y, box.width, box.height},
                                      (double)box.width / kBadgeWidth, plate);
  }
  static std::string LevelPlateName(int32_t level) {
    return (level < 10 ? "skill_0" : "skill_") + std::to_string(level);
  }
  CSkillLevelSelectScene scene_;
  bool attached_ = false;
};

TEST_F(SkillSelectPictureTest, TheIntroThenTheSmallPanelsAroundTheCursorAndTheBigOneShowTheirParts) {
  skill_test::AddSkillTestMusics();
  std::vector<skill_test::CourseRow> courses;
  for (int32_t id = 1; id <= kSkillCourses; ++id) {
    skill_test::CourseRow row = {0, id, kSkillPictureLevel};
    row.gr = 5;
    row.ct = 3;
    row.ar = 15000;
    row.skillNameId = kSkillPictureLevel;  // the skill name of that level
    courses.push_back(row);
  }
  skill_test::AddSkillTestCourses(courses);
  SetPlayerMainParam(49, kSkillPictureLevel);
  ASSERT_TRUE(scene_.OnAttachScene(0));
  attached_ = true;
  ASSERT_TRUE(RunUntilLoaded());

  Frames(kIntroFrame);
  ASSERT_FALSE(scene_.IsSelecting()) << "the intro is over before its frame";
  Expect(Screen(), {app_test::DrawnAsMade("in_skill_sel/skill_intro")});

  ASSERT_TRUE(RunUntil([this] { return scene_.IsSelecting() && scene_.GetList()->IsIdle(); }));
  // No board turns the right knob here: the list moves as the knob's
  // steps would move it.
  CSkillLevelListView *list = const_cast<CSkillLevelListView *>(scene_.GetList());
  ASSERT_EQ(list->MoveCourse(-kSkillCursorBack), -kSkillCursorBack);
  ASSERT_TRUE(RunUntil([list] { return list->IsIdle(); }));
  EXPECT_EQ(list->GetSelectedCourseId(), kSkillCourses - kSkillCursorBack);
  Frames(2);
  const picture_check::Picture picture = Screen();
  for (const PanelCentre &panel : kShownSmallPanels) {
    SCOPED_TRACE("small panel " + std::to_string(panel.index));
    Expect(picture, PanelParts("small_frame", "small_plate", "moni_s_01_nov", panel.whole),
           panel.x - kSmallWidth / 2, panel.y - kSmallHeight / 2);
  }
  Expect(picture, PanelParts("big_frame", "big_plate", "moni_01_nov", true), kBigX - kBigWidth / 2,
         kBigY - kBigHeight / 2);
  // The badge the list drew for the course's skill name: its level's
  // plain plate, the name printed beside it.
  for (const std::string &fault : BadgeFaults(picture, "big_frame/skill_usr", kBigX - kBigWidth / 2,
                                              kBigY - kBigHeight / 2))
    ADD_FAILURE() << "the big panel's badge: " << fault;
}

}  // namespace
