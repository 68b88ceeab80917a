// What the side-monitor plates take from the stage record for each
// player, the small difficulty plates by kind, and the total result
// panel's clear-mark icons and skill frame fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "result-figures.h"
#include "result-layout-names.h"
#include "result-monitor-plates.h"
#include "total-result-panel.h"
#include "ui-holder-stars.h"

namespace {

// A partner's record gives its creator titles, card, chart, name, skill
// frame, class and crew, and the badge image of its place; a name that
// fills its field is cut at eight letters and marks outside their ranges
// show none.
TEST(ResultMonitorPlates, WhatTheStageRecordHoldsOfEachPlayer) {
  StageResultData stage;
  ClearStageResult(&stage);
  stage.player.difficulty = 2;
  stage.player.settings.status_word = 1u << 9;
  stage.player.settings.appeal_card = 4100;
  stage.partner_count = 3;
  const uint32_t kTitles[3] = {1u << 5, 0, 1u << 6};
  const struct {
    const char *name, *shown;
    uint8_t frame, klass, crew;
    int32_t shownFrame, shownClass;
  } kPartners[3] = {{"ALICE", "ALICE", 2, 7, 5, 2, 7},
                    {"ABCDEFGHI", "ABCDEFGH", 9, 10, 0, 0, 0},
                    {"", "", 0, 0, 103, 0, 0}};
  for (int32_t j = 0; j < 3; ++j) {
    StagePartnerResult &p = stage.partners[j];
    p.difficulty = j;
    p.settings.status_word = kTitles[j];
    p.settings.appeal_card = 4200 + j;
    // A record copied whole may hold a name without its end.
    std::memcpy(p.settings.player_name, kPartners[j].name, std::min<size_t>(9, std::strlen(kPartners[j].name)));
    p.settings.skill_frame = kPartners[j].frame;
    p.settings.rating_class = kPartners[j].klass;
    p.settings.crew = kPartners[j].crew;
    p.settings.crew_level = (uint8_t)j;
  }
  ResultFigures figures = {};
  ResultPlate plates[kResultPlates];
  ASSERT_EQ(BuildResultPlates(stage, figures, plates), 4);
  EXPECT_EQ(plates[0].title_bits, 1u << 9);
  EXPECT_EQ(plates[0].appeal_card, 4100);
  EXPECT_EQ(plates[0].badge_kind, 0);
  EXPECT_EQ(plates[0].difficulty, 2);
  const int32_t kBadges[3] = {2, 1, 3};
  for (int32_t j = 0; j < 3; ++j) {
    const ResultPlate &plate = plates[j + 1];
    EXPECT_EQ(plate.title_bits, kTitles[j]) << j;
    EXPECT_EQ(plate.appeal_card, 4200 + j) << j;
    EXPECT_EQ(plate.badge_kind, kBadges[j]) << j;
    EXPECT_EQ(plate.difficulty, j) << j;
    EXPECT_STREQ(plate.name, kPartners[j].shown) << j;
    EXPECT_EQ(plate.skill_frame, kPartners[j].shownFrame) << j;
    EXPECT_EQ(plate.rating_class, kPartners[j].shownClass) << j;
    EXPECT_EQ(plate.crew, kPartners[j].crew) << j;
    EXPECT_EQ(plate.crew_level, j) << j;
  }
}

// A partner's monitor text is its shop and its stars; the shop's bytes
// never open a tag, and a record no partner filled has none.
TEST(ResultMonitorPlates, APartnersShopAndStars) {
  const std::string kPrefix = "[c:FFFFFFFF][sz:16]";
  const struct {
    const char *name;
    int32_t kind;
    std::string shop;
    uint8_t rank;
    std::string text;
  } kCases[] = {
      {"a shop and three stars", 1, "SHOP", 3, kPrefix + "[esc:]SHOP[/esc]" + HolderStars(3)},
      {"markup in the shop", 2, "A[c:ff0000]B[/esc]C", 0, kPrefix + "[esc:]A[c:ff0000]B[/esc][[[esc:]/esc]C[/esc]"},
      {"a shop filling its field", 0, std::string(kStageShopBytes + 1, 'S'), 0,
       kPrefix + "[esc:]" + std::string(kStageShopBytes, 'S') + "[/esc]"},
      {"stars past nine", 3, "S", 12, kPrefix + "[esc:]S[/esc]"},
      {"a cleared record", 5, "SHOP", 3, ""},
  };
  for (const auto &c : kCases) {
    StagePartnerResult partner = {};
    partner.settings.kind = c.kind;
    std::memcpy(partner.settings.shop_name, c.shop.data(), c.shop.size());
    partner.settings.rank_mark = c.rank;
    EXPECT_EQ(ResultPartnerText(partner), c.text) << c.name;
  }
  StagePartnerResult partner = {};
  EXPECT_FALSE(HasResultPartnerTitle(partner));
  partner.settings.title_parts[2] = 12;
  EXPECT_TRUE(HasResultPartnerTitle(partner));
}

TEST(ResultLayoutNames, MonitorLevelPlatesByDifficultyKind) {
  const struct {
    int32_t kind;
    const char *plate;
  } kCases[] = {{0, "moni_s_01_nov"}, {2, "moni_s_03_exh"}, {3, "moni_s_04_tal"},
                {6, "moni_s_04_max"}, {7, "moni_s_04_fendo"}, {8, nullptr}, {-1, nullptr}};
  for (const auto &c : kCases) EXPECT_STREQ(ResultMonitorLevelPlate(c.kind), c.plate) << c.kind;
}

TEST(TotalResultPanel, ClearMarkIconsOfTheTrackSlots) {
  const struct {
    int32_t mark;
    bool saved;
    const char *icon;
  } kCases[] = {{0, false, nullptr},       {1, false, "usr_clush"}, {1, true, "usr_s"},
                {2, false, "usr_comp"},    {2, true, "usr_comp"},   {3, false, "usr_comp_super"},
                {4, false, "usr_uc"},      {5, false, "usr_p"},     {6, false, nullptr}};
  for (const auto &c : kCases) EXPECT_STREQ(TotalClearMarkIcon(c.mark, c.saved), c.icon) << c.mark << " " << c.saved;
}

// The current frame stays while no badge is shown and a level is
// recorded; a badge fades it out and fades the course's frame in only for
// a level won on a course. Both stay within 0..100.
TEST(TotalResultPanel, SkillFramesFadeByTheBadgeShown) {
  const struct {
    const char *name;
    TotalSkillFades from;
    int32_t badge;
    bool recorded, onCourse;
    TotalSkillFades to;
  } kCases[] = {{"the level as loaded", {100, 0}, 0, true, false, {100, 0}},
                {"no level recorded", {100, 0}, 0, false, false, {99, 0}},
                {"a new skill name on a course", {50, 50}, 2, true, true, {49, 51}},
                {"a badge without a course level", {50, 50}, 3, true, false, {49, 49}},
                {"faded out stays out", {0, 0}, 2, true, false, {0, 0}},
                {"faded in stays in", {100, 100}, 0, true, false, {100, 99}},
                {"the badge's frame tops out", {0, 100}, 2, false, true, {0, 100}}};
  for (const auto &c : kCases) {
    TotalSkillFades to = StepTotalSkillFades(c.from, c.badge, c.recorded, c.onCourse);
    EXPECT_EQ(to.frame, c.to.frame) << c.name;
    EXPECT_EQ(to.badge, c.to.badge) << c.name;
  }
}

}  // namespace
