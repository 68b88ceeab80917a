// A decision on the map reaches the server only in the regular save.
#include <vector>

#include "gamedata-player.h"
#include "scene-map-select-rules.h"
#include "story-map/radar-map-fixture.h"

namespace gamedata_test {
namespace {

using MapSelectSaveTest = RadarMapTest;

// Writes the regular save request into a property document in memory and returns it as text, or an
// empty string if the request is not filled or nothing is written. The tests decide an episode
// through SelectFrame and then look for its traces, either in this text or in a second navigator
// set up from the same game data.
std::string SaveDocument() {
  // The document lives in this 1 MiB buffer, held as 64-bit words for alignment, so the buffer has
  // to outlast property_destroy.
  std::vector<uint64_t> memory((1u << 20) / 8);
  property doc = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                 memory.data(), (uint32_t)(memory.size() * 8));
  std::string text;
  if (OvmServ::FillSaveRequest(doc, property_node_create(doc, nullptr, PROP_TYPE_VOID, "save"))) {
    std::vector<char> bytes(1 << 18);
    int32_t size = property_mem_write(doc, bytes.data(), (uint32_t)bytes.size());
    if (size > 0) text.assign(bytes.data(), (size_t)size);
  }
  property_destroy(doc);
  return text;
}

TEST_F(MapSelectSaveTest, TheSaveCarriesThePageItems) {
  LoadStories(23);
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = 1;
  OvmServ::SetRefId("MAPREF");
  GetPlayerMirtInfo()->SetPlayerValue(77);
  Start(15);
  bool decided = false;
  // START alone stores the page items; no separate store call comes before the save is built.
  ASSERT_EQ(SelectFrame(&map, &decided, {true, false, 0, 0}), kSelectEnd);
  std::string saved = SaveDocument();
  ASSERT_FALSE(saved.empty());
  // Page 2 remembers episode 15 in item (5, 7); the last page is item 3.
  EXPECT_NE(saved.find("<id __type=\"u32\">7</id><type __type=\"u32\">5</type><param __type=\"u32\">15</param>"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("<id __type=\"u32\">3</id><type __type=\"u32\">5</type><param __type=\"u32\">2</param>"),
            std::string::npos);
}

TEST_F(MapSelectSaveTest, ATimeOutKeepsTheEpisodeUnderTheCursorForTheNextVisit) {
  LoadStories(23);
  Start(15);
  Step(1);
  ASSERT_EQ(map.CurrentEpisode(), 16);
  bool decided = false;
  ASSERT_EQ(SelectFrame(&map, &decided, {false, true, 0, 0}), kSelectEnd);
  SetCurrentStory(map.CurrentEpisode());  // the end state's hand-over
  SetCurrentStory(GetCurrentStoryId());   // a later visit's entry
  // A fresh navigator takes nothing over from the first one, so episode 16 and page 2 can only
  // come from the current story and the stored items.
  CRadarMapNavigator next;
  next.Setup(Holes());
  EXPECT_EQ(next.CurrentEpisode(), 16);
  EXPECT_EQ(next.CurrentPage(), 2);
  EXPECT_EQ(LoadPageSelection(2), 16);
}

}  // namespace
}  // namespace gamedata_test
