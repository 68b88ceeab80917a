// What the virtual-coin menus' tests share: the stored records, the
// e-money options the library holds, the prints at a place and the frames
// until a menu returns.
#ifndef TESTMENU_TESTS_VCOIN_FIXTURE_H
#define TESTMENU_TESTS_VCOIN_FIXTURE_H

#include <string>

#include "device-buttons.h"
#include "gamedata-manager.h"
#include "gamedata-setting-menu.h"
#include "support/menu-fixture.h"
#include "wbq.h"

namespace testmenu_test {

constexpr int32_t kVcoinB = kInputBtA + 1, kVcoinC = kInputBtA + 2, kVcoinD = kInputBtA + 3;

class VcoinMenuTest : public MenuTest {
 protected:
  CabinetVirtualCoinSettings *Vcoin() { return GetCabinetSettingGameData()->GetVirtualCoinSettings(); }
  CTaxRateSettings *Tax() { return GetCabinetSettingGameData()->GetTaxSettings(); }
  // The basic rate the e-money library was last handed.
  static int32_t HandedRate() {
    wbq_ovcoin_options options = {};
    EXPECT_EQ(wbq_ovcoin_get_option(&options), WBQ_OK);
    return options.bytes[1];
  }
  // The price of a play kind (0..14) the library was last handed.
  static int32_t HandedPrice(int32_t kind) {
    wbq_ovcoin_options options = {};
    EXPECT_EQ(wbq_ovcoin_get_option(&options), WBQ_OK);
    const uint8_t *bytes = options.bytes + (kind == 0 ? 4 : 8 + 2 * kind);
    return bytes[0] | bytes[1] << 8;
  }
  std::string TextAt(int32_t x, int32_t y) const {
    const Print *print = At(x, y);
    return print ? print->text : "(none)";
  }
  int32_t FramesUntilReturn(int32_t id, int32_t limit) {
    for (int32_t frame = 0; frame < limit; ++frame) {
      if (!IsRunning(id)) return frame;
      RunFrames(1);
    }
    return -1;
  }
};

}  // namespace testmenu_test

#endif
