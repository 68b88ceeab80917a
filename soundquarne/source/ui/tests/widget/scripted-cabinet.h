// The device tests' cabinet (the I/O board on its script, the device
// table created) for tests whose own fixture is another one.
#ifndef UI_TESTS_SCRIPTED_CABINET_H
#define UI_TESTS_SCRIPTED_CABINET_H

#include "device-fixture.h"

namespace ui_test {

class ScriptedCabinet : public device_test::DeviceTest {
 public:
  ScriptedCabinet() = default;
  ~ScriptedCabinet() override { TearDown(); }
  using DeviceTest::BringUp;
  using DeviceTest::Frames;

 private:
  void TestBody() override {}
};

}  // namespace ui_test

#endif
