// The devices' questions to the game: the answers of a cabinet without game
// data until a table is installed, then the table's, question by question.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "device-game-queries.h"
#include "device-mirtintr.h"

namespace {

bool Saved() { return true; }
bool OnlyMonitorEvent(const char *name) { return std::strcmp(name, "DISABLE_MONITOR_ID_CHECK") == 0; }
int32_t Kind() { return 4; }
int32_t Major() { return 2; }
int32_t Minor() { return 7; }

const DeviceGameQueries kFull = {Saved, OnlyMonitorEvent, Kind, Major, Minor};
const DeviceGameQueries kEmpty = {};

struct Answers {
  bool saved, event, other_event;
  int32_t kind;
  int major, minor;
};

Answers Ask() {
  return {DeviceIsGameEndSaved(), DeviceIsEventActive("DISABLE_MONITOR_ID_CHECK"),
          DeviceIsEventActive("OTHER"), DeviceSpecialLocationKind(), GetPartnerVersionMajor(),
          GetPartnerVersionMinor()};
}

TEST(DeviceGameQueries, InstalledAnswersElseThoseOfACabinetWithoutGameData) {
  const struct {
    const char *name;
    const DeviceGameQueries *installed;
    Answers expected;
  } cases[] = {
      {"none installed", nullptr, {false, false, false, 0, 0, 0}},
      {"a table of nulls", &kEmpty, {false, false, false, 0, 0, 0}},
      {"a full table", &kFull, {true, true, false, 4, 2, 7}},
  };
  for (const auto &c : cases) {
    SetDeviceGameQueries(c.installed);
    Answers got = Ask();
    EXPECT_EQ(got.saved, c.expected.saved) << c.name;
    EXPECT_EQ(got.event, c.expected.event) << c.name;
    EXPECT_EQ(got.other_event, c.expected.other_event) << c.name;
    EXPECT_EQ(got.kind, c.expected.kind) << c.name;
    EXPECT_EQ(got.major, c.expected.major) << c.name;
    EXPECT_EQ(got.minor, c.expected.minor) << c.name;
  }
  SetDeviceGameQueries(nullptr);
}

}  // namespace
