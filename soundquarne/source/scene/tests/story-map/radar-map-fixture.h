// The radar map's tests over the story data of a load answer: stories 1 to
// 23 cleared unless a test says otherwise, so that pages 0 to 3 hold the
// open episodes 1-4, 7-13 (ring order 7 8 10 11 9 12 13), 14-21 and 22-23.
#ifndef SCENE_TESTS_RADAR_MAP_FIXTURE_H
#define SCENE_TESTS_RADAR_MAP_FIXTURE_H

#include <set>
#include <string>

#include "gamehelper-player.h"
#include "gamehelper-story.h"
#include "scene-radar-map-model.h"
#include "story/story-fixture.h"

namespace gamedata_test {

class RadarMapTest : public StoryTest {
 protected:
  // Stories 1..last loaded; those in `unplayed` with clear count 0.
  void LoadStories(int32_t last, const std::set<int32_t> &unplayed = {}, const std::string &items = "") {
    std::string infos;
    for (int32_t id = 1; id <= last; ++id) infos += Info(id, 0, 0, unplayed.count(id) ? 0 : 1, 0);
    LoadAnswer(Answer("<item>" + items + "</item><story>" + infos + "</story>"));
  }
  void Start(int32_t current_story) {
    SetCurrentStory(current_story);
    map.Setup(Holes());
  }
  // Frames until the page has settled (bounded so a fault fails the test).
  void Settle() {
    for (int32_t frame = 0; frame < 600 && !map.IsPageSettled(); ++frame) map.Update();
    map.Update();
  }
  void Step(int32_t steps) {
    map.AddSteps(steps);
    while (map.PendingSteps() != 0) map.Update();
  }
  CRadarMapNavigator map;
};

}  // namespace gamedata_test

#endif
