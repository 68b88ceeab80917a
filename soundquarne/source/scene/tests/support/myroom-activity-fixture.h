// What the my room's activity tests share: the card entry's fixture (the
// 2D engine on the recording device, the entry's packages, the board's
// script, the sounds recorded) with the game data, the crew select's and
// the live station's packages from their manifests, a card-entry work
// object set up as the my room has it, and the player's crews and items.
#ifndef SCENE_TESTS_MYROOM_ACTIVITY_FIXTURE_H
#define SCENE_TESTS_MYROOM_ACTIVITY_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "device-input.h"
#include "device-knob-steps.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamehelper-appeal-message-font.h"
#include "gamehelper-player.h"
#include "network-answers.h"
#include "support/entry-fixture.h"

namespace myroom_test {

// A press of the button (START by default) on that frame, up on the next.
inline std::string Press(int frame, int button = 3) {
  return std::to_string(frame) + " button " + std::to_string(button) + " down\n" + std::to_string(frame + 1) +
         " button " + std::to_string(button) + " up\n";
}
// The knob at that position from that frame.
inline std::string Turn(int frame, int knob, int position) {
  return std::to_string(frame) + " knob " + std::to_string(knob) + " " + std::to_string(position) + "\n";
}

inline std::string SaveDocument() { return network_testing::SaveRequestText(); }

// The debug trace's lines of one activity (its prefix, as "CS."), oldest
// first, each from the prefix on.
inline std::vector<std::string> TracedLines(const std::string &prefix) {
  std::vector<std::string> lines;
  for (const std::string &line : ReadDebugTrace()) {
    const size_t at = line.find(prefix);
    if (at != std::string::npos) lines.push_back(line.substr(at));
  }
  return lines;
}

// The item as the save writes a changed one.
inline std::string SavedItem(int32_t type, int32_t id, int32_t param) {
  return "<id __type=\"u32\">" + std::to_string(id) + "</id><type __type=\"u32\">" + std::to_string(type) +
         "</type><param __type=\"u32\">" + std::to_string(param) + "</param>";
}

class ActivityTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    CreateAllGameData();
    // One step a frame in the knob's direction, as the pads give it.
    SetKnobStepReader([](int32_t knob, int32_t) {
      const int32_t movement = GetKnobMovement(knob);
      return (movement > 0) - (movement < 0);
    });
    app_component_test::WriteCachedPackages(root, "myroom-activities", [](std::vector<layoutgen::Package> *out) {
      entry_test::ManifestPackages({"crew-select.xml", "live-station.xml"}, out);
    });
  }
  void TearDown() override {
    work_.Term();
    // The appeal-card select's message font holds a texture of the device.
    ReleaseAcmFont();
    SetKnobStepReader(nullptr);
    DestroyAllGameData();
    EntryTest::TearDown();
  }

  // The board's script from frame 0, the knobs at rest, and the work.
  void Boot(const std::string &board) {
    ScriptButtons("0 knob 0 512\n0 knob 1 512\n" + board);
    ClearDebugTraces();
    ASSERT_TRUE(LoadEntryPackages());
    ASSERT_TRUE(work_.Setup());
    // The my room's menu frame: open, with its countdown.
    work_.frame.Open();
    work_.frame.StartTimer(99);
  }

  // The crew's forms item holds these level bits.
  static void OwnCrew(int32_t crew, int32_t levels = 1) {
    PlayerItemData *forms = GetPlayerItemGameData()->FindItem(11, crew);
    ASSERT_NE(forms, nullptr) << crew;
    forms->MarkObtained();
    forms->SetParam(levels, true);
  }

  CCardEntryWork work_;
};

}  // namespace myroom_test

#endif
