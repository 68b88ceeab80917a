// Model identifiers and model filters.
#include <gtest/gtest.h>

#include "sic.h"

namespace {

TEST(SicModel, ParsesTheFiveFields) {
  struct Case {
    const char *text;
    int32_t rc;
    uint32_t date, tail, x;
  } cases[] = {
      {"QKS:J:A:B:2024010155", 0, 0x31351212, 0x66, 0},
      {"QKS:J:A:B:20240101", 0, 0x31351212, 0, 0},
      {"QKS:J:A:B:2024010155X", 0, 0x31351212, 0x66, 1},
      {"QKS:J:A:B:20240101X", 0, 0x31351212, 0, 1},
      {"QKS:J:A:B:2024010", -1, 0, 0, 0},
      {"QKS:J:A:B:202401015", -1, 0, 0, 0},
      {"QK:J:A:B:20240101", -1, 0, 0, 0},
      {"qks:J:A:B:20240101", -1, 0, 0, 0},
      {"QKS:j:A:B:20240101", -1, 0, 0, 0},
      {"QKS:J:A:B:20240101Y", -1, 0, 0, 0},
      {"QKS:J:A:B:2024010155X:", -1, 0, 0, 0},
      {"QKS:JJ:A:B:20240101", -1, 0, 0, 0},
  };
  for (const auto &c : cases) {
    sic_model m{};
    ASSERT_EQ(sic_model_parse(&m, c.text), c.rc) << c.text;
    if (c.rc) continue;
    EXPECT_EQ(ov3_model_date(&m), c.date) << c.text;
    EXPECT_EQ(m.word[3] & 0xff, c.tail) << c.text;
    EXPECT_EQ(m.word[1] >> 12 & 1, c.x) << c.text;
    EXPECT_EQ(ov3_model_dest(&m), (uint32_t)('J' - 'A' + 11));
    EXPECT_EQ(ov3_model_spec(&m), (uint32_t)('A' - 'A' + 11));
    EXPECT_EQ(ov3_model_rev(&m), (uint32_t)('B' - 'A' + 11));
    EXPECT_EQ(ov3_model_game(&m), (uint32_t)((('Q' - 'A' + 11) << 12) | (('K' - 'A' + 11) << 6) | ('S' - 'A' + 11)));
  }
  sic_model m{};
  ASSERT_EQ(sic_model_parse(&m, "ABC:A:A:A:00000000"), 0);
  EXPECT_EQ(ov3_model_date(&m), 0x11111111u);
  ASSERT_EQ(sic_model_parse(&m, "ABC:A:A:A:99999999"), 0);
  EXPECT_EQ(ov3_model_date(&m), 0xAAAAAAAAu);
}

TEST(SicCondition, FiltersAcceptAndRefuseModels) {
  struct Case {
    const char *filter;
    const char *model;
    bool match;
  } cases[] = {
      {"-", "QKS:J:A:A:20240101", true},
      {nullptr, "QKS:J:A:A:20240101", true},
      {"*:*:*:*:*", "QKS:J:A:A:20240101", true},
      {"*:{J,K}:*:*:*", "QKS:J:A:A:20240101", true},
      {"*:{J,K}:*:*:*", "QKS:K:A:A:20240101", true},
      {"*:{J,K}:*:*:*", "QKS:A:A:A:20240101", false},
      {"*:J:*:*:*", "QKS:K:A:A:20240101", false},
      {"{QKS,ABC}:*:*:*:>=20240101", "QKS:J:A:A:20231231", false},
      {"{QKS,ABC}:*:*:*:>=20240101", "ABC:J:A:A:20240101", true},
      {"{QKS,ABC}:*:*:*:>=20240101", "XYZ:J:A:A:20240101", false},
      {"*:*:*:*:>=20240101", "QKS:J:A:A:20000101", true},  // the date alone never restricts
      {"QKS:*:*:*:<20240101", "QKS:J:A:A:20231231", true},
      {"QKS:*:*:*:<20240101", "QKS:J:A:A:20240101", false},
      {"QKS:*:*:*:<=20240101", "QKS:J:A:A:20240101", true},
      {"QKS:*:*:*:>20240101", "QKS:J:A:A:20240101", false},
      {"QKS:*:*:*:20240101", "QKS:J:A:A:20240101", true},
      {"QKS:*:*:*:=20240101", "QKS:J:A:A:20240102", false},
      {"QKS:*:*:*:[20240101,20240131]", "QKS:J:A:A:20240131", true},
      {"QKS:*:*:*:[20240101,20240131]", "QKS:J:A:A:20240201", false},
      {"QKS:-", "ABC:J:A:A:20240101", true},
      {"*:*:{A,B}:*:*", "QKS:J:C:A:20240101", false},
  };
  for (const auto &c : cases) {
    sic_condition cond{};
    ASSERT_EQ(sic_condition_parse(&cond, c.filter), 0) << (c.filter ? c.filter : "null");
    sic_model m{};
    ASSERT_EQ(sic_model_parse(&m, c.model), 0) << c.model;
    EXPECT_EQ(sic_condition_match(&cond, &m), c.match) << (c.filter ? c.filter : "null") << " " << c.model;
  }
}

TEST(SicCondition, MalformedFiltersAreRefused) {
  for (const char *bad : {"*:*:*:*", "*:*:*:*:*:", "*:*:*:*:*x", "{A,B,C,D,E,F,G,H,I}:*:*:*:*",
                          "{AAA,BBB,CCC,DDD,EEE,FFF,GGG,HHH,III}:*:*:*:*", "QK:*:*:*:*", "*:j:*:*:*",
                          "*:*:*:*:2024", "*:*:*:*:[20240101,2024]", "*:{J,K:*:*:*", ""}) {
    sic_condition cond{};
    EXPECT_EQ(sic_condition_parse(&cond, bad), -1) << bad;
  }
  sic_condition cond{};
  EXPECT_EQ(sic_condition_parse(&cond, "{AAA,BBB,CCC,DDD,EEE,FFF,GGG,HHH}:*:*:*:*"), 0);
}

TEST(SicField, ReaderPadsShortFieldsAndStopsAtOtherClasses) {
  uint32_t v = 0;
  EXPECT_EQ(sic_read_field(&v, "12:", 4, 4, 1, 4), 2);
  EXPECT_EQ(v, 0x2300u);
  EXPECT_EQ(sic_read_field(&v, "1:", 4, 4, 2, 4), -1);
  EXPECT_EQ(sic_read_field(&v, "_.", 6, 8, 2, 2), 2);
  EXPECT_EQ(v, (37u << 6) | 38u);
}

}  // namespace
