// The main flow's start and stop of the two system processes: a create
// mail for each, a dispose mail only for one that runs, and the network
// information's state set back.
#include <gtest/gtest.h>

#include "app-dispatcher.h"
#include "netinfo/netinfo-cabinet.h"
#include "tl2d-package-loader.h"
#include "ui-network-info.h"
#include "ui-serial-number.h"
#include "ui-text-line.h"

namespace {

const int32_t kNone[] = {kProcessTableEnd};
const CProcessTable kSystemTable[] = {
    {kSerialNumberProcessId, 6, MakeSerialNumberDisplay, "SERIAL_NUMBER_DISPPROCESS", kNone, kNone},
    {kNetworkInformationProcessId, 6, MakeNetworkInformation, "NETWORK_INFORMATION", kNone, kNone},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

class OverlayStartTest : public overlay_test::NetworkCabinetTest {
 protected:
  void SetUp() override {
    NetworkCabinetTest::SetUp();
    StartEngine();
    GraphicUtility::InitPackageLoader();
  }
  void TearDown() override {
    ReleaseSharedInlineText();  // its font set belongs to this test's device
    GraphicUtility::TermPackageLoader();
    NetworkCabinetTest::TearDown();
  }
};

TEST_F(OverlayStartTest, StartCreatesAndStopDisposesBothProcesses) {
  CDispatcher dispatcher(kSystemTable);
  StopSerialNumberDisplay(&dispatcher);  // nothing runs: no mail
  StopNetworkInformation(&dispatcher);
  dispatcher.RunFrame();
  SetNetworkInfoState(kNetworkInfoAttract);
  StartSerialNumberDisplay(&dispatcher);
  StartNetworkInformation(&dispatcher);
  EXPECT_EQ(GetNetworkInfoState(), kNetworkInfoReset);
  EXPECT_FALSE(IsPartnerPlayAllowed());
  dispatcher.RunFrame();
  EXPECT_NE(dispatcher.Find(kSerialNumberProcessId), nullptr);
  EXPECT_NE(dispatcher.Find(kNetworkInformationProcessId), nullptr);
  dispatcher.RunFrame();
  StopSerialNumberDisplay(&dispatcher);
  StopNetworkInformation(&dispatcher);
  dispatcher.RunFrame();
  EXPECT_EQ(dispatcher.Find(kSerialNumberProcessId), nullptr);
  EXPECT_EQ(dispatcher.Find(kNetworkInformationProcessId), nullptr);
}

}  // namespace
