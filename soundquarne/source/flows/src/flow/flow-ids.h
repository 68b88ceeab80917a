// The ids of the processes the flows call.
#ifndef APP_FLOW_IDS_H
#define APP_FLOW_IDS_H

#include <cstdint>

constexpr int32_t kOnlineUpdateCheckId = 1;
constexpr int32_t kShopClosingSceneId = 7;
constexpr int32_t kCautionSceneId = 8;
constexpr int32_t kGameOverSceneId = 9;
constexpr int32_t kConfigVersionCheckId = 11;
constexpr int32_t kTitleSceneId = 12;
constexpr int32_t kWarningSceneId = 13;
constexpr int32_t kMovieSceneId = 14;
constexpr int32_t kResultSceneId = 15;
constexpr int32_t kTotalResultSceneId = 16;
constexpr int32_t kMusicSelectSceneId = 17;
constexpr int32_t kGameSceneId = 18;
constexpr int32_t kDemoGameSceneId = 19;
constexpr int32_t kDemoTutorialSceneId = 20;
constexpr int32_t kCardEntrySceneId = 21;
constexpr int32_t kCardOutSceneId = 33;
constexpr int32_t kStationSceneId = 34;
constexpr int32_t kSkillLevelSelectId = 35;
constexpr int32_t kTutorialSceneId = 36;
constexpr int32_t kInformationSceneId = 37;
constexpr int32_t kNetworkCheckSceneId = 42;
constexpr int32_t kTestMenuSceneId = 43;
constexpr int32_t kQcMenuSceneId = 79;
// The unplayable-notes check; its start data points at its mode.
constexpr int32_t kNotesCheckSceneId = 38;

// Play modes the main flow tells apart.
constexpr int32_t kPlayModeOnline = 0;
constexpr int32_t kPlayModeLocal = 1;
constexpr int32_t kPlayModeSkill = 3;
constexpr int32_t kPlayModeNone = 7;

// The card entry's result when the player asked for the tutorial.
constexpr intptr_t kCardEntryTutorialAsked = 1;
// The game scene's result when the play was cut short: back to the select.
constexpr intptr_t kGameInterrupted = 17;
// The movie scene's start data: after the caution, after the tutorial.
constexpr intptr_t kMovieAfterCaution = 2;
constexpr intptr_t kMovieAfterTutorial = 3;

#endif
