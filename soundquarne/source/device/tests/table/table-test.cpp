// The device table: created once, visited in table order, emptied with
// the printer's instance kept.
#include "device-card-printer.h"
#include "device-card-unit.h"
#include "device-fixture.h"
#include "device-input-switch.h"
#include "device-mirtintr.h"
#include "device-monitor.h"
#include "device-rgb-camera.h"
#include "device-tower-led.h"

namespace {

using namespace device_test;

class Table : public DeviceTest {};

std::vector<CIODeviceBase *> Entries() {
  return {GetInputSwitchDevice(), GetTowerLEDDevice(), GetCardUnitDevice(),
          GetJRMADevice(),        GetMonitorDevice(),  GetCardPrinterDevice(),
          GetRgbCameraDevice(),   GetMirtINTRDevice()};
}

TEST_F(Table, CreateFillsEveryEntryOnceAndInitialisesIt) {
  BringUp("", false);
  ASSERT_TRUE(CreateIODevices());
  std::vector<CIODeviceBase *> first = Entries();
  // The board and the tower keep their own started flags instead of the
  // base's, the card unit its enabled flag, the monitor and the camera
  // none; the card unit asks the link for its node.
  const bool initialized[] = {true, false, false, false, false, true, false, true};
  const bool available[] = {false, false, true, false, false, false, false, false};
  for (size_t entry = 0; entry < first.size(); ++entry) {
    ASSERT_NE(first[entry], nullptr) << entry;
    EXPECT_EQ(first[entry]->IsInitialized(), initialized[entry]) << entry;
    EXPECT_EQ(first[entry]->IsAvailable(), available[entry]) << entry;
  }
  EXPECT_EQ(GetCardPrinterDevice(), CCardPrinterDevice::GetInstance());
  EXPECT_TRUE(CreateIODevices());
  EXPECT_EQ(Entries(), first);
}

TEST_F(Table, DestroyEmptiesTheTableButKeepsThePrinter) {
  BringUp("");
  CCardPrinterDevice *printer = CCardPrinterDevice::GetInstance();
  ASSERT_TRUE(DestroyIODevices());
  for (CIODeviceBase *device : Entries()) EXPECT_EQ(device, nullptr);
  EXPECT_FALSE(AreIODevicesCreated());
  EXPECT_EQ(CCardPrinterDevice::GetInstance(), printer);
  ASSERT_TRUE(CreateIODevices());
  EXPECT_EQ(GetCardPrinterDevice(), printer);
}

// The board's update is the one that ends a frame of the link, so an
// update of an empty table would move the script on: START, down from
// frame 1, would be seen in the first frame after creation.
TEST_F(Table, UpdatesWithoutTheTableDoNothing) {
  BringUp("1 button 3 down\n", false);
  UpdateIODevices();
  StartIODevices();
  EnterTestModeIODevices();
  LeaveTestModeIODevices();
  CreateIODevices();
  DestroyIODevices();
  UpdateIODevices();
  // Destroying the devices ends the link (the tower's Term): walk it up again.
  int status = 0;
  ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
  for (int poll = 0; poll < 3; ++poll) pw_io_is_active2(1, &status, 0);
  CreateIODevices();
  UpdateIODevices();
  EXPECT_FALSE(Board()->IsInputHeld(kInputStart));
  UpdateIODevices();
  EXPECT_TRUE(Board()->IsInputPressed(kInputStart));
}

// The input switch comes before the board, so it publishes the board's
// counters of the frame before: one frame late, never a frame early.
TEST_F(Table, UpdatesRunInTableOrder) {
  BringUp("0 button 0 down\n");
  UpdateIODevices();
  EXPECT_TRUE(Board()->IsInputPressed(kInputTest));
  EXPECT_EQ(GetInputSwitchDevice()->GetHeldMask(), 0u);
  UpdateIODevices();
  EXPECT_EQ(GetInputSwitchDevice()->GetHeldMask(), kSwitchTestBit);
  EXPECT_EQ(GetInputSwitchDevice()->GetPressedMask(), kSwitchTestBit);
}

// Test mode darkens the board's lamps and LEDs; leaving it keeps them.
TEST_F(Table, TestModeTurnsTheBoardsOutputsOff) {
  BringUp("0 button 3 down\n");
  UpdateIODevices();
  Board()->UpdateButtonLamps(0, 0);
  Board()->SetLedColor(2, 0, 0, 7);
  EnterTestModeIODevices();
  LeaveTestModeIODevices();
  EXPECT_EQ(Trace(),
            "1 jrma_control_button_led 6 1\n"
            "1 jrma_control_led_bright 0x100 7\n"
            "1 jrma_control_led_bright 0x100 0\n"
            "1 jrma_control_button_led 6 0\n");
}

}  // namespace
