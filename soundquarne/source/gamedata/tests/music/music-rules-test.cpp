// Repairs of a music record, the price rule and the date calendar.
#include <gtest/gtest.h>

#include <time.h>

#include <cstring>

#include "gamedata-music-info.h"

namespace {

// Checks how a music record is repaired, priced and dated. The helper returns a record that
// validation leaves unchanged; each row of kCases alters one field of a fresh copy, runs
// ValidateMusicInfoData and judges the result, so a failure points at a single repair. The
// remaining tests call the price, date and range functions directly.
MusicInfoData Valid() {
  MusicInfoData r;
  InitMusicInfoData(&r);
  r.music_id = 100;
  r.version = 2;
  r.inf_ver = 2;
  r.genre = 5;
  r.bg_no = 10;
  r.demo_pri = 1;
  r.distribution_date = 20150101;
  r.bpm_min = 12000;
  r.bpm_max = 18000;
  r.volume = 90;
  for (int d = 0; d < kDifficultyCount; ++d) {
    r.level[d] = 4 + d;
    r.price[d] = -1;
  }
  return r;
}

// One repair case: set alters a valid record before validation and holds judges it afterwards.
// Both are plain function pointers, so the lambdas in the table cannot capture anything.
struct FieldCase {
  const char *name;
  void (*set)(MusicInfoData *);
  bool (*holds)(const MusicInfoData &);
};

// Repairs differ by field: version 5 is clamped to 4, volume 128 falls back to 64, and bpm_max 100
// is raised to the record's bpm_min of 12000. The fourth level and inf_ver depend on each other,
// so setting either one to -1 clears the other too. Rows named "kept" hold values that must
// survive.
const FieldCase kCases[] = {
    {"id 9001 kept", [](MusicInfoData *r) { r->music_id = 9001; },
     [](const MusicInfoData &r) { return r.music_id == 9001; }},
    {"id 1536", [](MusicInfoData *r) { r->music_id = 1536; },
     [](const MusicInfoData &r) { return r.music_id == -1; }},
    {"version 5", [](MusicInfoData *r) { r->version = 5; },
     [](const MusicInfoData &r) { return r.version == 4; }},
    {"genre 0x85", [](MusicInfoData *r) { r->genre = 0x85; },
     [](const MusicInfoData &r) { return r.genre == 5; }},
    {"bg_no 82", [](MusicInfoData *r) { r->bg_no = 82; },
     [](const MusicInfoData &r) { return r.bg_no == 3; }},
    {"demo_pri -2 kept", [](MusicInfoData *r) { r->demo_pri = -2; },
     [](const MusicInfoData &r) { return r.demo_pri == -2; }},
    {"demo_pri 3", [](MusicInfoData *r) { r->demo_pri = 3; },
     [](const MusicInfoData &r) { return r.demo_pri == 0; }},
    {"fourth without level", [](MusicInfoData *r) { r->level[3] = -1; },
     [](const MusicInfoData &r) { return r.inf_ver == -1 && r.level[3] == -1; }},
    {"no inf_ver", [](MusicInfoData *r) { r->inf_ver = -1; },
     [](const MusicInfoData &r) { return r.level[3] == -1; }},
    {"inf_ver 7", [](MusicInfoData *r) { r->inf_ver = 7; },
     [](const MusicInfoData &r) { return r.inf_ver == 4 && r.level[3] == 7; }},
    {"bpm_max below bpm_min", [](MusicInfoData *r) { r->bpm_max = 100; },
     [](const MusicInfoData &r) { return r.bpm_max == 12000; }},
    {"bpm_max 100000", [](MusicInfoData *r) { r->bpm_max = 100000; },
     [](const MusicInfoData &r) { return r.bpm_max == 12000; }},
    {"date 20200101", [](MusicInfoData *r) { r->distribution_date = 20200101; },
     [](const MusicInfoData &r) { return r.distribution_date == 0; }},
    {"date 20191231 kept", [](MusicInfoData *r) { r->distribution_date = 20191231; },
     [](const MusicInfoData &r) { return r.distribution_date == 20191231; }},
    {"volume 128", [](MusicInfoData *r) { r->volume = 128; },
     [](const MusicInfoData &r) { return r.volume == 64; }},
    {"volume 0 kept", [](MusicInfoData *r) { r->volume = 0; },
     [](const MusicInfoData &r) { return r.volume == 0; }},
    {"price -5", [](MusicInfoData *r) { r->price[1] = -5; },
     [](const MusicInfoData &r) { return r.price[1] == -2 && r.GetPrice(1) == 10; }},
    {"price 12000", [](MusicInfoData *r) { r->price[1] = 12000; },
     [](const MusicInfoData &r) { return r.price[1] == 9999; }},
    {"price -1 kept", [](MusicInfoData *r) { r->price[1] = -1; },
     [](const MusicInfoData &r) { return r.GetPrice(1) == -1; }},
    {"level 20", [](MusicInfoData *r) { r->level[0] = 20; },
     [](const MusicInfoData &r) { return r.level[0] == -1 && !r.HasDifficulty(0); }},
    {"limited 4", [](MusicInfoData *r) { r->limited[2] = 4; },
     [](const MusicInfoData &r) { return r.limited[2] == 0; }},
};

TEST(MusicRulesTest, ValidationRepairsEachField) {
  for (const FieldCase &c : kCases) {
    // The check below reads the same for every row, so the name is what tells which one failed.
    SCOPED_TRACE(c.name);
    MusicInfoData r = Valid();
    c.set(&r);
    ValidateMusicInfoData(&r);
    EXPECT_TRUE(c.holds(r));
  }
  MusicInfoData untouched = Valid(), validated = Valid();
  ValidateMusicInfoData(&validated);
  // Comparing raw bytes catches a change to any field, including those without a row in the table.
  EXPECT_EQ(std::memcmp(&untouched, &validated, sizeof untouched), 0);
}

TEST(MusicRulesTest, PriceRule) {
  struct {
    int32_t edition, level, price;
  } cases[] = {{0, 0, 10}, {4, 9, 100}, {0, 9, 10}, {3, 10, 100}, {2, 18, 3200},
               {0, 19, 5000}, {5, 0, -1}, {0, 20, -1}, {-1, 3, -1}};
  // Editions 0 to 4 and levels 0 to 19 have a price, and anything outside gives -1. The edition
  // matters as well as the level: level 9 costs 10 in edition 0 but 100 in edition 4.
  for (auto c : cases) EXPECT_EQ(ComputeMusicPrice(c.edition, c.level), c.price);
  MusicInfoData r = Valid();
  r.price[0] = -2;
  // A stored price of -2 asks for the computed one. The arguments follow Valid(), which puts 2 in
  // both version and inf_ver and 4 in level[0].
  EXPECT_EQ(r.GetPrice(0), ComputeMusicPrice(2, 4));
  EXPECT_EQ(r.GetPrice(5), -1);
}

TEST(MusicRulesTest, DateToSeconds) {
  EXPECT_EQ(DateToSeconds(19700101), 0);
  EXPECT_EQ(DateToSeconds(20200101), 1577836800);
  EXPECT_EQ(DateToSeconds(20200229), 1582934400);
  // Steps through each day from 1970-01-01 to 2019-12-31 and compares with the C library's
  // calendar, so all leap days in that span are covered, that of 2000 included. The assert stops
  // at the first mismatch.
  for (time_t t = 0; t < 1577836800; t += 86400) {
    struct tm day;
    gmtime_r(&t, &day);
    uint32_t date = (uint32_t)((day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday);
    ASSERT_EQ(DateToSeconds(date), (int32_t)timegm(&day)) << date;
  }
}

TEST(MusicRulesTest, RangeQueries) {
  EXPECT_TRUE(IsValidDistributionDate(20100101));
  // The date is compared as one number: 20200100 is still below 20200101, the first value refused
  // at the upper end.
  EXPECT_TRUE(IsValidDistributionDate(20200100));
  EXPECT_FALSE(IsValidDistributionDate(20100100));
  EXPECT_FALSE(MusicLevelIsValid(-1));
  EXPECT_TRUE(MusicLevelIsValid(19));
  EXPECT_FALSE(GenreIndexIsValid(3));
  MusicInfoData r = Valid();
  r.SetVolume(127);
  EXPECT_EQ(r.volume, 127);
  // A volume out of range is replaced by 64, not clamped to the nearest bound.
  r.SetVolume(-1);
  EXPECT_EQ(r.volume, 64);
}

}  // namespace
