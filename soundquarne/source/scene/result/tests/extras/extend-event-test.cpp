// The extended event: the values the scene reports from the first type-14
// extend entry; without an opening the component stays idle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extras/extras-fixture.h"
#include "gamedata-manager.h"
#include "result-extend-event.h"

namespace {

// Turns entries into the XML of an extend answer, has the extend game data read it, then creates
// the result scene's component and checks the two values it reports. The component is given only a
// number at its creation, so the entries reach it through the shared extend data, which must be
// filled before Create.
struct Entry {
  int event, kind, minutes;
  const char *value, *text;
};

class ExtendEventTest : public GameDataTest {
 protected:
  static void Read(const std::vector<Entry> &entries) {
    std::string xml = "<common><extend>";
    for (const Entry &e : entries) {
      auto num = [](int n, int v) {
        return "<param_num_" + std::to_string(n) + " __type=\"s32\">" + std::to_string(v) + "</param_num_" +
               std::to_string(n) + ">";
      };
      auto str = [](int n, const char *v) {
        return "<param_str_" + std::to_string(n) + " __type=\"str\">" + v + "</param_str_" + std::to_string(n) + ">";
      };
      // The id and type are the same for every entry; event, kind and minutes go into numbers 2 to
      // 4, and the text fills both strings 2 and 3.
      xml += "<info><extend_id __type=\"u32\">4</extend_id><extend_type __type=\"s32\">14</extend_type>" + num(1, 0) +
             num(2, e.event) + num(3, e.kind) + num(4, e.minutes) + num(5, 0) + str(1, e.value) + str(2, e.text) +
             str(3, e.text) + "</info>";
    }
    xml += "</extend></common>";
    std::vector<uint64_t> memory((1u << 16) / 8);
    property prop = property_mem_read(xml.data(), (uint32_t)xml.size(),
                                      PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                      memory.data(), (uint32_t)(memory.size() * 8));
    ASSERT_NE(prop, nullptr);
    GetExtendGameData()->ReadExtend(property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST));
    property_destroy(prop);
  }
};

TEST_F(ExtendEventTest, TheReportedValuesOfTheFirstEntry) {
  // An event of 0 or a kind of 3 instead of 2 makes both values 0, even though the entry carries a
  // 5. Only event 9 with kind 2 reports 9 and the 5 taken from "Constant:5".
  struct Case {
    std::vector<Entry> entries;
    int32_t event, value;
  } cases[] = {
      {{}, 0, 0},
      {{{0, 2, 1, "Constant:5", "%d"}}, 0, 0},
      {{{9, 3, 1, "Constant:5", "%d"}}, 0, 0},
      {{{9, 2, 1, "Constant:5", "%d"}}, 9, 5},
  };
  for (const Case &c : cases) {
    // The extend data outlives the loop's pass, so the entry of the case before has to go first.
    GetExtendGameData()->Reset();
    Read(c.entries);
    CTotalResultExtendEventComponent component;
    ASSERT_TRUE(component.Create(60));
    EXPECT_EQ(component.GetReportValue1(), c.event);
    EXPECT_EQ(component.GetReportValue2(), c.value);
    EXPECT_TRUE(component.IsIdle());
    EXPECT_FALSE(component.IsActive());
  }
}

}  // namespace
