// Strict node access: conversions as stored, and the first missing node
// throwing with the node's name.
#include <gtest/gtest.h>

#include <string>

#include "gamedata-fixture.h"
#include "gamedata-strict-property.h"

namespace gamedata_test {
namespace {

// The values sit where a change of sign or width shows; the failing calls then check that the
// message carries the requested name.
TEST(StrictPropertyTest, ConvertsAsStoredAndThrowsOnTheFirstMissingNode) {
  Document doc;
  property_node info = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "info");
  property_node_create(doc.prop, info, PROP_TYPE_S8, "music_type", -1);
  property_node_create(doc.prop, info, PROP_TYPE_S32, "clear_rate", 70000);
  property_node_create(doc.prop, info, PROP_TYPE_U32, "avg_score", 4000000000u);
  property_node_create(doc.prop, info, PROP_TYPE_S16, "course_type", -2);
  property_node_create(doc.prop, info, PROP_TYPE_U8, "flag", 3);

  int32_t music_type = 0, avg = 0, course_type = 0;
  int16_t clear_rate = 0;
  uint8_t flag = 0;
  // The -1 must keep its sign when widened; zero extension would give 255.
  PropertyUtility::ReadInt8AsInt32(info, "music_type", &music_type);
  PropertyUtility::ReadInt32AsInt16(info, "clear_rate", &clear_rate);
  PropertyUtility::ReadUInt32AsInt32(info, "avg_score", &avg);
  EXPECT_EQ(PropertyUtility::ReadInt16AsInt32(info, "course_type", &course_type), -2);
  PropertyUtility::ReadBool(info, "flag", &flag);
  EXPECT_EQ(music_type, -1);
  // 70000 is 0x11170, so keeping the low 16 bits leaves 0x1170, which is 4464.
  EXPECT_EQ(clear_rate, (int16_t)(70000 & 0xffff));
  // The same 32 bits taken as signed: 4000000000 - 4294967296 = -294967296.
  EXPECT_EQ(avg, (int32_t)4000000000u);
  EXPECT_EQ(course_type, -2);
  // The stored 3 comes back as 1, not as the raw byte.
  EXPECT_EQ(flag, 1);

  int32_t skill_level = 42;
  try {
    PropertyUtility::ReadInt16AsInt32(info, "skill_level", &skill_level);
    // Reached only when the read returns normally, so a silent miss fails the test.
    ADD_FAILURE() << "no exception";
  } catch (const PropertyUtility::PropertyNotFoundException &e) {
    EXPECT_EQ(std::string(e.Message()), "skill_level が見つかりませんでした");
  }
  // A failed read leaves the output alone, so a default set beforehand survives.
  EXPECT_EQ(skill_level, 42);
  // EXPECT_THROW also accepts classes derived from PropertyException, so the exact class for a
  // null node stays open.
  EXPECT_THROW(PropertyUtility::ReadInt32(nullptr, "music_id", &skill_level),
               PropertyUtility::PropertyException);

  EXPECT_NE(PropertyUtility::WriteInt32(doc.prop, info, "card_id", 5), nullptr);
  try {
    // The space and exclamation mark make the name invalid, which must throw rather than return
    // null.
    PropertyUtility::WriteInt32(doc.prop, info, "bad name!", 5);
    ADD_FAILURE() << "no exception";
  } catch (const PropertyUtility::PropertyInvalidPathException &e) {
    EXPECT_EQ(std::string(e.Message()), "bad name! のパスが不正です。");
  }
}

}  // namespace
}  // namespace gamedata_test
