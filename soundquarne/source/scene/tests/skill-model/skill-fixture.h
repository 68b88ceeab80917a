// Skill courses over the store's booted core.
#ifndef SCENE_TESTS_SKILL_FIXTURE_H
#define SCENE_TESTS_SKILL_FIXTURE_H

#include "skill-model/skill-courses-fixture.h"
#include "store/store-fixture.h"

namespace skill_test {

class SkillCourseTest : public gamedata_test::StoreTest {
 protected:
  // The musics go into the created game data, so that comes first, and tests add courses
  // afterwards. TearDown removes the rule hooks AddSkillTestMusics installed before it destroys
  // the data.
  void SetUp() override {
    StoreTest::SetUp();
    CreateAllGameData();
    AddSkillTestMusics();
  }
  void TearDown() override {
    SetGameRuleHooks(nullptr);
    DestroyAllGameData();
    StoreTest::TearDown();
  }
  static void AddCourses(const std::vector<CourseRow> &rows) { AddSkillTestCourses(rows); }
};

}  // namespace skill_test

#endif
