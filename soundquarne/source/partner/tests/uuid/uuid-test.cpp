// Identifiers: their shape, their spread, and a failing random source.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "partner-uuid.h"
#include "support/partner-core.h"

namespace {

void ExpectShape(const std::string &id) {
  ASSERT_EQ(id.size(), 36u) << id;
  for (size_t i = 0; i < id.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(id[i], '-') << id;
    } else {
      EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[i])) && !std::islower(static_cast<unsigned char>(id[i])))
          << id;
    }
  }
  EXPECT_EQ(id[14], '4') << id;
  EXPECT_NE(std::string("89AB").find(id[19]), std::string::npos) << id;
}

TEST(UuidTest, ShapeAndNoRepeats) {
  std::set<std::string> seen;
  for (int i = 0; i < 100000; ++i) {
    std::string id = Uuid_GenerateV4();
    if (i < 1000) ExpectShape(id);
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
}

int FailingSource(unsigned char *bytes, int count) {
  for (int i = 0; i < count; ++i) bytes[i] = 0xFF;
  return 0;
}

TEST(UuidTest, FailedDrawGivesThePatternOnce) {
  partner_test::Core().reset_logged();
  Uuid_SetRandomSource(FailingSource);
  EXPECT_EQ(Uuid_GenerateV4(), "00000000-0000-4000-8000-000000000000");
  Uuid_SetRandomSource(nullptr);
  EXPECT_EQ(partner_test::CountLogged("KzmX::Uuid: the random source failed"), 1);
  std::string next = Uuid_GenerateV4();
  ExpectShape(next);
  EXPECT_NE(next, "00000000-0000-4000-8000-000000000000");
  EXPECT_EQ(partner_test::CountLogged("KzmX::Uuid"), 1);
}

}  // namespace
