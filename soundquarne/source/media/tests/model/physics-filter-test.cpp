// The chest-sway filter over physics settings of every shape it meets.
#include <gtest/gtest.h>

#include "nanojson.h"
#include "nullkit/physics-filter.h"

namespace {

// Passes physics settings through FilterPhysicsSettings and compares the text that comes back.
// Settings of the known shape are parsed, lose their chest-sway entries and come back as JSON on
// one line, so expected values go through the same parser and writer first. Text of any other
// shape has to return byte for byte.
std::string Canonical(const std::string &text) { return JsonValue_ToText(JsonParse_String(text), false); }

TEST(ModelPhysicsFilter, RemovesChestSwayAndKeepsTheRest) {
  struct Case {
    const char *name;
    std::string in;
    std::string expected;  // as JSON content
  };
  // In the case of two entries of one id, both names contain the chest-sway word, so both settings
  // with P2 go and the count drops from 4 to 2. The settings without an Id or with a numeric one
  // stay. A numeric id in the dictionary keeps its entry even when the name matches, and a count
  // of 2.5 is left as it is although the entries go.
  const Case cases[] = {
      {"no match: content kept",
       R"({"Meta":{"PhysicsSettingCount":1,"PhysicsDictionary":[{"Id":"P1","Name":"髪揺れ"}]},"PhysicsSettings":[{"Id":"P1"}]})",
       R"({"Meta":{"PhysicsSettingCount":1,"PhysicsDictionary":[{"Id":"P1","Name":"髪揺れ"}]},"PhysicsSettings":[{"Id":"P1"}]})"},
      {"no dictionary: content kept", R"({"Meta":{"PhysicsSettingCount":3},"Z":1})",
       R"({"Meta":{"PhysicsSettingCount":3},"Z":1})"},
      {"two entries of one id",
       R"({"Meta":{"PhysicsSettingCount":4,"Other":7,"PhysicsDictionary":[{"Id":"P2","Name":"胸揺れ左"},{"Id":"P1","Name":"髪"},{"Id":"P2","Name":"右胸揺れ"}]},)"
       R"("PhysicsSettings":[{"Id":"P2","A":1},{"Id":"P1"},{"Id":"P2","A":2},{"X":1},{"Id":2}]})",
       R"({"Meta":{"PhysicsSettingCount":2,"Other":7,"PhysicsDictionary":[{"Id":"P1","Name":"髪"}]},)"
       R"("PhysicsSettings":[{"Id":"P1"},{"X":1},{"Id":2}]})"},
      {"numeric id stays",
       R"({"Meta":{"PhysicsSettingCount":1,"PhysicsDictionary":[{"Id":5,"Name":"胸揺れ"}]},"PhysicsSettings":[{"Id":5}]})",
       R"({"Meta":{"PhysicsSettingCount":1,"PhysicsDictionary":[{"Id":5,"Name":"胸揺れ"}]},"PhysicsSettings":[{"Id":5}]})"},
      {"fractional count unchanged",
       R"({"Meta":{"PhysicsSettingCount":2.5,"PhysicsDictionary":[{"Id":"P","Name":"胸揺れ"}]},"PhysicsSettings":[{"Id":"P"}]})",
       R"({"Meta":{"PhysicsSettingCount":2.5,"PhysicsDictionary":[]},"PhysicsSettings":[]})"},
  };
  for (const Case &c : cases) {
    std::string out = FilterPhysicsSettings(c.in);
    EXPECT_EQ(out, Canonical(c.expected)) << c.name;
    EXPECT_EQ(out.find('\n'), std::string::npos) << c.name << ": one line";
  }
}

TEST(ModelPhysicsFilter, TextOfAnotherShapeComesBackAsItCame) {
  // The spaces inside some of these texts would be lost if they were parsed and written again, so
  // equality shows that the input itself was returned.
  for (const std::string &text :
       {std::string(""), std::string("[1, 2]"), std::string("not json"), std::string("{\"Meta\": 3}"),
        std::string("{ \"Meta\": {\"PhysicsDictionary\": {}} }"), std::string("{ \"X\": 1 }")}) {
    EXPECT_EQ(FilterPhysicsSettings(text), text) << text;
  }
}

}  // namespace
