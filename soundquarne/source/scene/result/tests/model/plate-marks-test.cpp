// What the side-monitor plates take from the stage record for each
// player, the small difficulty plates by kind, and the total result
// panel's clear-mark icons and skill frame fades.
#include <gtest/gtest.h>

#include <cstring>

#include "result-figures.h"
#include "result-layout-names.h"
#include "result-monitor-plates.h"
#include "total-result-panel.h"

namespace {

// A partner's record gives its creator titles, card and chart, and the
// badge image of its place; it holds no name or skill frame.
TEST(ResultMonitorPlates, WhatTheStageRecordHoldsOfEachPlayer) {
  StageResultData stage;
  ClearStageResult(&stage);
  stage.player.difficulty = 2;
  stage.player.settings.status_word = 1u << 9;
  stage.player.settings.appeal_card = 4100;
  stage.partner_count = 3;
  const uint32_t kTitles[3] = {1u << 5, 0, 1u << 6};
  for (int32_t j = 0; j < 3; ++j) {
    stage.partners[j].difficulty = j;
    stage.partners[j].settings.status_word = kTitles[j];
    stage.partners[j].settings.appeal_card = 4200 + j;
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
    EXPECT_EQ(plate.skill_frame, 0) << j;
    ASSERT_NE(plate.name, nullptr) << j;
    EXPECT_STREQ(plate.name, "") << j;
  }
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
