// The monitor device: its type from fixture DRM folders, its settings
// while the serial control is closed, and the EDID reader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "device-fixture.h"
#include "device-monitor.h"
#include "monitor/monitor-edid.h"
#include "support/lcd-sim.h"

namespace {

std::vector<uint8_t> Edid(const char *id) {
  std::vector<uint8_t> edid(128, 0);
  const uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  std::memcpy(edid.data(), header, 8);
  unsigned maker = static_cast<unsigned>((id[0] - 'A' + 1) << 10 | (id[1] - 'A' + 1) << 5 | (id[2] - 'A' + 1));
  edid[8] = static_cast<uint8_t>(maker >> 8);
  edid[9] = static_cast<uint8_t>(maker);
  unsigned product = static_cast<unsigned>(std::stoul(id + 3, nullptr, 16));
  edid[10] = static_cast<uint8_t>(product);
  edid[11] = static_cast<uint8_t>(product >> 8);
  return edid;
}

struct Connector {
  const char *name;
  const char *status;
  std::vector<uint8_t> edid;
};

// A DRM folder of connectors, each with its status and EDID files.
std::string MakeDrmFolder(const std::vector<Connector> &connectors) {
  std::string folder = device_test::TempPath("drm");
  mkdir(folder.c_str(), 0755);
  for (const Connector &c : connectors) {
    std::string dir = folder + "/" + c.name;
    mkdir(dir.c_str(), 0755);
    std::ofstream(dir + "/status") << c.status << "\n";
    std::ofstream(dir + "/edid", std::ios::binary)
        .write(reinterpret_cast<const char *>(c.edid.data()), static_cast<std::streamsize>(c.edid.size()));
  }
  return folder;
}

class Monitor : public ::testing::Test {
 protected:
  void TearDown() override { SetMonitorDrmFolder(nullptr); }
};

TEST_F(Monitor, TypeIsTheHighestModelAttached) {
  std::vector<uint8_t> short_edid = Edid("TOS0162");
  short_edid.resize(100);
  std::vector<uint8_t> bad_header = Edid("YTE0002");
  bad_header[0] = 1;
  SetMonitorDrmFolder(MakeDrmFolder({{"card0-DP-1", "connected", Edid("KTD2102")},
                                     {"card0-DP-2", "disconnected", Edid("YTE0002")},
                                     {"card0-HDMI-A-1", "connected", Edid("RGB2101")},
                                     {"card0-HDMI-A-2", "connected", short_edid},
                                     {"card0-HDMI-A-3", "connected", bad_header}})
                          .c_str());
  CMonitorDevice monitor;
  EXPECT_FALSE(monitor.Init());
  EXPECT_FALSE(monitor.IsInitialized());
  EXPECT_STREQ(monitor.GetIdsText(), "KTD2102&RGB2101");
  EXPECT_EQ(monitor.GetDetectedType(), 5);
  EXPECT_EQ(monitor.GetConfiguredType(), 3);
  EXPECT_EQ(monitor.GetMonitorType(), 3);
  EXPECT_STREQ(monitor.GetMonitorText(), " / KTD2102&RGB2101");
}

TEST_F(Monitor, NoDisplaysGiveNoType) {
  SetMonitorDrmFolder(device_test::TempPath("no-such-folder").c_str());
  CMonitorDevice monitor;
  monitor.Init();
  EXPECT_STREQ(monitor.GetIdsText(), "");
  EXPECT_EQ(monitor.GetDetectedType(), 0);
  EXPECT_EQ(monitor.GetMonitorType(), 3);
}

TEST_F(Monitor, IdsStopBefore128Bytes) {
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back("card0-DP-" + std::string(1, static_cast<char>('a' + i)));
  std::vector<Connector> many;
  for (const std::string &name : names) many.push_back({name.c_str(), "connected", Edid("KTD3202")});
  SetMonitorDrmFolder(MakeDrmFolder(many).c_str());
  char ids[kMonitorIdsSize];
  EXPECT_EQ(CMonitorDevice::EnumerateMonitorIds(ids), 16);  // 16 x 7 + 15 = 127
  EXPECT_EQ(std::strlen(ids), 127u);
}

TEST_F(Monitor, SettersSendNothingWhileThePortIsClosed) {
  // A simulated monitor on port 1 would record any line.
  device_test::LcdSim sim;
  CMonitorDevice monitor;
  monitor.Init();
  EXPECT_FALSE(monitor.IsPortOpen());
  monitor.SetBrightness(2);
  monitor.SetContrast(9);
  monitor.SetBacklight(false);
  char model[16];
  bool echo_ok = true;
  EXPECT_EQ(monitor.QueryMonitorModel(model, sizeof model, &echo_ok), -1);
  EXPECT_FALSE(echo_ok);
  EXPECT_TRUE(sim.Received().empty());
}

TEST(MonitorEdid, IdsOfBlocks) {
  char id[kMonitorIdTextSize];
  std::vector<uint8_t> edid = Edid("KTD2102");
  ASSERT_EQ(MonitorIdFromEdid(edid.data(), edid.size(), id), 0);
  EXPECT_STREQ(id, "KTD2102");
  EXPECT_EQ(MonitorIdFromEdid(edid.data(), 127, id), -1);
  edid[8] = 0;
  edid[9] = 0;  // maker letters 0
  EXPECT_EQ(MonitorIdFromEdid(edid.data(), edid.size(), id), -1);
  EXPECT_EQ(MonitorIdFromEdid(nullptr, 128, id), -1);
}

}  // namespace
