// Tags, tag conditions, the model-code list and event masks of find-circle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "find-circle-tag.h"
#include "kzm-std.h"
#include "ov3-fixture.h"

namespace {

find_circle_tag Tag(const char *text) {
  find_circle_tag t;
  EXPECT_EQ(find_circle_tag_parse(text, &t), 0) << text;
  return t;
}

std::string Format(const find_circle_tag &t, int32_t size = kFindCircleTagText) {
  std::vector<char> buffer((size_t)size + 1, '#');
  int32_t n = find_circle_tag_format(&t, buffer.data(), size);
  return n < 0 ? "<fail>" : std::string(buffer.data(), (size_t)n);
}

struct RoundTrip {
  const char *text;
  const char *formatted;
};

TEST(FindCircleTags, ParseAndFormatRoundTrips) {
  const RoundTrip cases[] = {
      {"JRM:J:A:A:2026121703:GRP", "JRM:J:A:A:2026121703:GRP"},  // ten-digit ext
      {"JRM:J:A:A:20261217:GRP", "JRM:J:A:A:20261217:GRP"},      // eight digits only
      {"JRM:J:A:A:20261217X:GRP", "JRM:J:A:A:20261217X:GRP"},    // a trailing letter kept
      {"JRM:J:A:A:2026121700:GRP", "JRM:J:A:A:2026121700:GRP"},  // "00" is not absent
      {"JRM:J:A:A:20261217:ABCDEFGH", "JRM:J:A:A:20261217:ABCDEFGH"},  // 5+3 name
      {"A1Z:B:C:D:00000000:X_.9", "A1Z:B:C:D:00000000:X_.9"},
  };
  for (const RoundTrip &c : cases) EXPECT_EQ(Format(Tag(c.text)), c.formatted) << c.text;
}

TEST(FindCircleTags, PackedLayout) {
  find_circle_tag t = Tag("JRM:J:A:B:2026121703X:GRP");
  EXPECT_EQ(t.w[2], 0x31372328u);  // digits 2,0,2,6,1,2,1,7 as codes 3,1,3,7,2,3,2,8
  EXPECT_EQ(t.w[3] & 0xFF, 0x14u);  // "03"
  EXPECT_EQ(t.w[3] >> 14, (20u << 12) | (28u << 6) | 23u);  // J R M
  EXPECT_EQ((t.w[3] >> 8) & 63, 20u);                       // J
  EXPECT_EQ((t.w[1] >> 6) & 63, 11u);                       // A
  EXPECT_EQ(t.w[1] & 63, 12u);                              // B
  EXPECT_TRUE(t.w[1] & (1u << 12));
  uint64_t name = ((uint64_t)t.w[0] << 16) | (t.w[1] >> 16);
  EXPECT_EQ(name, ((uint64_t)17 << 42) | ((uint64_t)28 << 36) | ((uint64_t)26 << 30));  // G R P
}

TEST(FindCircleTags, BadTagsAreRefused) {
  const char *bad[] = {
      "JRM:J:A:A:20261217:grp",       // lower-case name
      "JRM:J:A:A:20261217:",          // empty name
      "JRM:J:A:A:20261217:ABCDEFGHI", // nine characters
      "JRM:J:A:A:2026121:GRP",        // seven digits
      "JRM:J:A:A:202612170:GRP",      // nine digits
      "JR:J:A:A:20261217:GRP",        // short model
      "JRM:1:A:A:20261217:GRP",       // digit as dest
      "JRM:J:A:A:20261217:GRP:",      // something after the name
      "JRM:J:A:A:20261217Y:GRP",      // a letter other than X
      "",
  };
  find_circle_tag t;
  for (const char *text : bad) EXPECT_EQ(find_circle_tag_parse(text, &t), -1) << text;
  EXPECT_EQ(find_circle_tag_parse(nullptr, &t), -1);
}

TEST(FindCircleTags, FormatFailsRatherThanCuts) {
  find_circle_tag t = Tag("JRM:J:A:A:20261217:GRP");
  EXPECT_EQ(Format(t, 23), "JRM:J:A:A:20261217:GRP");
  EXPECT_EQ(Format(t, 22), "<fail>");
  find_circle_tag zero = {};
  EXPECT_FALSE(find_circle_tag_is_valid(&zero));
  find_circle_tag bad_digit = t;
  bad_digit.w[2] = 0xB1111111u;  // code 11 is no digit
  EXPECT_FALSE(find_circle_tag_is_valid(&bad_digit));
  find_circle_tag no_name = t;
  no_name.w[0] = 0;
  no_name.w[1] &= 0xFFFF;
  EXPECT_FALSE(find_circle_tag_is_valid(&no_name));
  EXPECT_TRUE(find_circle_tag_is_valid(&t));
}

struct MatchCase {
  const char *condition;
  std::vector<bool> expected;  // one per tag of kTags
};

const char *const kTags[] = {
    "JRM:J:A:A:20261217:GRP",    // 0
    "ABC:J:A:A:20261217:GRP",    // 1
    "XYZ:J:A:A:20261217:GRP",    // 2
    "JRM:J:A:A:20261216:GRX",    // 3: older ext
    "JRM:K:B:C:20270101:GR",     // 4
    "JRM:J:A:A:20261218:XGR",    // 5
};

TEST(FindCircleTags, ConditionsAgainstTagTable) {
  const MatchCase cases[] = {
      {"-", {1, 1, 1, 1, 1, 1}},
      {"JRM:-", {1, 0, 0, 1, 1, 1}},
      {"{JRM,ABC}:*:*:*:*:*", {1, 1, 0, 1, 1, 1}},
      {"*:*:*:*:>=20261217:GR*", {1, 1, 1, 0, 1, 0}},
      {"*:*:*:*:*:GR", {0, 0, 0, 0, 1, 0}},
      {"*:{J}:*:*:*:-", {1, 1, 1, 1, 0, 1}},
      {"*:*:{A,B}:{A,C}:*:-", {1, 1, 1, 1, 1, 1}},
      {"*:*:*:*:<20261217:*", {0, 0, 0, 1, 0, 0}},
      {"*:*:*:*:<=20261217:-", {1, 1, 1, 1, 0, 0}},
      {"*:*:*:*:>20261217:-", {0, 0, 0, 0, 1, 1}},
      {"*:*:*:*:=20261218:-", {0, 0, 0, 0, 0, 1}},
      {"*:*:*:*:20261216:-", {0, 0, 0, 1, 0, 0}},
      {"*:*:*:*:[20261217,20261218]:*", {1, 1, 1, 0, 0, 1}},
      {"*:*:*:*:*:*", {1, 1, 1, 1, 1, 1}},
      {nullptr, {1, 1, 1, 1, 1, 1}},
  };
  for (const MatchCase &c : cases) {
    find_circle_tag_condition cond;
    ASSERT_EQ(find_circle_condition_parse(c.condition, &cond), 0) << c.condition;
    for (size_t i = 0; i < std::size(kTags); ++i) {
      find_circle_tag t = Tag(kTags[i]);
      EXPECT_EQ(find_circle_tag_match(&t, &cond), c.expected[i])
          << (c.condition ? c.condition : "(none)") << " vs " << kTags[i];
    }
  }
}

TEST(FindCircleTags, AnExplicitExtRangeIsAppliedEvenWhenNothingElseIsConstrained) {
  find_circle_tag_condition cond;
  ASSERT_EQ(find_circle_condition_parse("*:*:*:*:>=20270101:-", &cond), 0);
  EXPECT_FALSE(find_circle_condition_matches_all(&cond));
  find_circle_tag old = Tag("JRM:J:A:A:20261217:GRP");
  find_circle_tag fresh = Tag("JRM:J:A:A:20270101:GRP");
  EXPECT_FALSE(find_circle_tag_match(&old, &cond));
  EXPECT_TRUE(find_circle_tag_match(&fresh, &cond));
  ASSERT_EQ(find_circle_condition_parse("*:*:*:*:*:-", &cond), 0);
  EXPECT_TRUE(find_circle_condition_matches_all(&cond));
}

TEST(FindCircleTags, BadConditionsAreRefused) {
  const char *bad[] = {"JR:*:*:*:*:*",         "{JRM,AB}:*:*:*:*:*",
                       "{A01,A02,A03,A04,A05,A06,A07,A08,A09}:*:*:*:*:*",
                       "*:*:*:*:*",            "*:1:*:*:*:*",
                       "*:*:*:*:2026121:*",    "*:*:*:*:[20261217,20261218:*",
                       "*:*:*:*:*:GRP:",       "*:*:*:*:*:",
                       "*:*:*:*:*:ABCDEFGHI",  "*:*:*:*:*:grp",
                       "*:{J:*:*:*:*",         ""};
  find_circle_tag_condition cond;
  for (const char *text : bad) EXPECT_EQ(find_circle_condition_parse(text, &cond), -1) << text;
}

std::string FilterList(const char *filter, int32_t *length) {
  find_circle_tag own = Tag("JRM:J:A:A:20261217:GRP");
  find_circle_tag_condition f, out;
  EXPECT_EQ(find_circle_condition_parse(filter, &f), 0) << filter;
  char list[kFindCircleMcodeList];
  *length = find_circle_instance_condition(&f, &own, &out, list);
  return *length < 0 ? "" : std::string(list);
}

TEST(FindCircleTags, ModelCodeListOfTheSocket) {
  int32_t length = 0;
  EXPECT_EQ(FilterList("ABC:*:*:*:*:*", &length), "JRM:ABC");
  EXPECT_EQ(length, 8);
  EXPECT_EQ(FilterList("-", &length), "JRM");
  EXPECT_EQ(length, 4);
  EXPECT_EQ(FilterList("{JRM,ABC}:*:*:*:*:-", &length), "JRM:ABC");
  EXPECT_EQ(FilterList("{A01,A02,A03,A04,A05,A06,A07}:*:*:*:*:*", &length),
            "JRM:A01:A02:A03:A04:A05:A06:A07");
  EXPECT_EQ(length, 32);
  FilterList("{A01,A02,A03,A04,A05,A06,A07,A08}:*:*:*:*:*", &length);
  EXPECT_EQ(length, -1);
  // The own code among eight still leaves seven foreign ones.
  EXPECT_EQ(FilterList("{A01,A02,A03,JRM,A05,A06,A07,A08}:*:*:*:*:*", &length),
            "JRM:A01:A02:A03:A05:A06:A07:A08");
}

TEST(FindCircleTags, OwnCodeInTheFilterAllowsAnyModel) {
  find_circle_tag own = Tag("JRM:J:A:A:20261217:GRP");
  find_circle_tag other = Tag("XYZ:J:A:A:20261217:GRP");
  find_circle_tag_condition f, out;
  ASSERT_EQ(find_circle_condition_parse("{ABC,JRM}:*:*:*:*:GRP", &f), 0);
  char list[kFindCircleMcodeList];
  ASSERT_EQ(find_circle_instance_condition(&f, &own, &out, list), 8);
  EXPECT_TRUE(find_circle_tag_match(&other, &out));
  ASSERT_EQ(find_circle_condition_parse("JRM:-", &f), 0);
  ASSERT_EQ(find_circle_instance_condition(&f, &own, &out, list), 4);
  EXPECT_TRUE(find_circle_condition_matches_all(&out));
}

class FindCircleTagsCore : public ov3test::CoreTest {};

TEST_F(FindCircleTagsCore, EventMasks) {
  BootCore();
  struct Mask {
    const char *text;
    bool interval;
    int32_t result;
    uint32_t bits;
  };
  const Mask cases[] = {
      {"RECV,REJECT", false, 0, 0x12}, {"RECV,REJECT", true, 0, 0x12},
      {"", false, 0, 0},               {"*", false, 0, 0x3F},
      {"*", true, 0, 0x1E},            {"SEND", true, -1, 0},
      {"TERMINATE", true, -1, 0},      {"SEND,TERMINATE", false, 0, 0x21},
      {"NODE_OVERFLOW,REJECT,SEND,TERMINATE", false, 0, 0x39},
      {"BOGUS", false, -1, 0},
  };
  for (const Mask &m : cases) {
    uint32_t bits = 0;
    EXPECT_EQ(find_circle_event_mask_parse(m.text, m.interval, &bits), m.result) << m.text;
    if (m.result == 0) {
      EXPECT_EQ(bits, m.bits) << m.text;
    }
  }
}

TEST_F(FindCircleTagsCore, SoftIdCondition) {
  BootCore();
  find_circle_tag_condition cond;
  ASSERT_GE(std_setenv("/env/profile/soft_id_code", "JRM:J:A:A:2026121700"), 0);
  ASSERT_EQ(find_circle_soft_id_condition(&cond), 0);
  find_circle_tag same = Tag("JRM:J:B:C:20200101:ANY");
  find_circle_tag other_dest = Tag("JRM:K:A:A:2026121700:GRP");
  EXPECT_TRUE(find_circle_tag_match(&same, &cond));
  EXPECT_FALSE(find_circle_tag_match(&other_dest, &cond));
}

}  // namespace
