/*
 * Checks player settings and a text helper: the mode bits, the colour write state after start-up,
 * the property nodes of the configuration and the step over one Shift JIS character. The
 * PlayerSettingsTest cases run on a started engine, while the plain PlayerSettings ones need
 * neither device nor engine.
 */
#include <gtest/gtest.h>

#include "ixa-system.h"
#include "render/render-groups.h"
#include "tl2d-device.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"

namespace {

class PlayerSettingsTest : public tl2d_test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    TL2D::InitializeAllocator();
    ASSERT_EQ(TL2D::SystemInitialize(device), 1);
  }
  void TearDown() override {
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    DeviceTest::TearDown();
  }
};

TEST_F(PlayerSettingsTest, TheModeTypeSelectsItsBit) {
  const struct {
    int32_t type;
    uint32_t bits;
  } cases[] = {{2, 0x1}, {5, 0x10000}, {0, 0}, {3, 0}};
  for (const auto &c : cases) {
    // Type 5 first sets 0x10000, so the cases for 2, 0 and 3 also prove that the old bit is
    // cleared.
    TL2D::SelectPlayerMode(5);
    TL2D::SelectPlayerMode(c.type);
    EXPECT_EQ(ixa_system_get_flags() & 0x10001u, c.bits) << c.type;
  }
}

TEST_F(PlayerSettingsTest, StartUpNotesTheDevicesColourWrites) {
  EXPECT_TRUE(TL2D::GetRenderGroupColorWrite());
}

TEST(PlayerSettings, TheMaskLimitNodeAndTheConfigNode) {
  // The document is built inside this buffer, which therefore has to last until property_destroy.
  alignas(8) static uint8_t buffer[4096];
  property document = property_create(7, buffer, sizeof(buffer));
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(TL2D::CreateMaxMasksNode(document), 2);
  property_node config = TL2D::FindConfigNode(document);
  ASSERT_NE(config, nullptr);
  int16_t masks = 0;
  EXPECT_GT(property_node_read(property_search(document, config, "render/max_nr_masks"), PROP_TYPE_S16,
                               &masks, sizeof(masks)),
            0);
  EXPECT_EQ(masks, 16);
  property_destroy(document);
  EXPECT_EQ(TL2D::CreateMaxMasksNode(nullptr), -1);
  EXPECT_EQ(TL2D::FindConfigNode(nullptr), nullptr);
}

TEST(PlayerSettings, AShiftJisLeadByteTakesTwoBytes) {
  // The values sit on both sides of each range edge: 0x81 to 0x9F and 0xE0 to 0xFC lead two bytes,
  // the rest stand alone.
  const struct {
    uint8_t first;
    int step;
  } cases[] = {{'a', 1}, {0x80, 1}, {0x81, 2}, {0x9F, 2}, {0xA0, 1}, {0xDF, 1}, {0xE0, 2}, {0xFC, 2}, {0xFD, 1}};
  for (const auto &c : cases) {
    // The second byte is the same in each case, so the step depends on the first alone.
    const char text[3] = {static_cast<char>(c.first), 'x', '\0'};
    EXPECT_EQ(TL2D::NextShiftJisCharacter(text) - text, c.step) << static_cast<int>(c.first);
  }
}

}  // namespace
