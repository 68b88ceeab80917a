// Key transitions reported through ixa_key_control as the layers' scripts
// see them: the state bits, the frame's down and up lists, ageing with the
// frame, all-layer reports and layers with key input off.
#include <vector>

#include "ixa-key.h"
#include "ixa-play-fixture.h"
#include "ixa-system.h"

namespace {

// Tests report keys by layer id, but the queries take no layer and answer for the selected one, so
// Select must come before them.
class KeySystemTest : public IxaPlayFixture {
 protected:
  // The movie runs at 60 frames a second, so one NextFrame step of 1/60 second advances it by one
  // frame.
  int32_t NewLayer() {
    ixaw::Movie m;
    m.frame_rate = 60;
    ixaw::add_frame(m.root, {});
    return Load(m);
  }
  static void Select(int32_t id) { ixa_layer_select(ixa_layer_lookup(id, nullptr)); }
  // ixa_key_control refuses -1 and 256, and a repeated down is listed once, so 256 entries are
  // enough.
  static std::vector<int> Downs() {
    uint8_t codes[256];
    int32_t n = ixa_key_down_list(codes, 256);
    return std::vector<int>(codes, codes + n);
  }
  static std::vector<int> Ups() {
    uint8_t codes[256];
    int32_t n = ixa_key_up_list(codes, 256);
    return std::vector<int>(codes, codes + n);
  }
  // The selection is dropped before the frame runs, so a test must call Select again before it
  // asks about keys.
  void NextFrame() {
    ixa_layer_select(nullptr);
    Frame(1.0f / 60);
  }
};

TEST_F(KeySystemTest, DownAndUpInOneFrameShowInBothLists) {
  int32_t l = NewLayer();
  EXPECT_EQ(ixa_key_control(l, 65, 1), 0);
  EXPECT_EQ(ixa_key_control(l, 65, 1), 0) << "the host's key repeat";
  EXPECT_EQ(ixa_key_control(l, 65, 0), 0);
  EXPECT_EQ(ixa_key_control(l, 66, 0), 0) << "up without a down";
  Select(l);
  EXPECT_TRUE(ixa_key_went_down(65));
  EXPECT_TRUE(ixa_key_went_up(65));
  EXPECT_FALSE(ixa_key_is_down(65));
  EXPECT_FALSE(ixa_key_went_up(66));
  EXPECT_EQ(Downs(), std::vector<int>{65}) << "a repeated down is one trigger";
  EXPECT_EQ(Ups(), std::vector<int>{65});
}

TEST_F(KeySystemTest, TheLayersAdvanceAgesItsKeys) {
  int32_t l = NewLayer();
  ixa_key_control(l, 40, 1);
  Select(l);
  ASSERT_TRUE(ixa_key_went_down(40));
  EXPECT_TRUE(ixa_key_mark_used(40) == 0 && ixa_key_is_used(40));
  // The first frame moves the key from went-down to went-down-before and the second clears that
  // too, though no up was reported.
  NextFrame();
  Select(l);
  EXPECT_FALSE(ixa_key_went_down(40));
  EXPECT_TRUE(ixa_key_went_down_before(40));
  EXPECT_TRUE(ixa_key_is_down(40)) << "a held key stays down";
  EXPECT_FALSE(ixa_key_is_used(40)) << "the used mark lasts one frame";
  EXPECT_TRUE(Downs().empty()) << "the trigger list goes with the frame";
  NextFrame();
  Select(l);
  EXPECT_FALSE(ixa_key_went_down_before(40));
}

TEST_F(KeySystemTest, AllLayerReportsReachEveryLayerTakingKeysAndAge) {
  int32_t on = NewLayer(), off = NewLayer();
  // With this bit cleared the layer ignores both reports to all layers (32) and reports to itself
  // (33), yet the latter still returns 0, not IXA_E_ARG.
  ixa_layer_lookup(off, nullptr)->render_flags &= ~(uint32_t)IXA_RENDER_KEYS;
  EXPECT_EQ(ixa_key_control(IXA_ALL_ID, 32, 1), 0);
  EXPECT_EQ(ixa_key_control(off, 33, 1), 0) << "a layer without key input ignores its reports";
  Select(on);
  EXPECT_TRUE(ixa_key_went_down(32));
  EXPECT_EQ(Downs(), std::vector<int>{32});
  Select(off);
  EXPECT_FALSE(ixa_key_went_down(32));
  EXPECT_FALSE(ixa_key_is_down(33));
  EXPECT_TRUE(Downs().empty());
  NextFrame();
  Select(on);
  EXPECT_FALSE(ixa_key_went_down(32)) << "the all-layers buffer ages with the frame";
  EXPECT_TRUE(ixa_key_went_down_before(32));
  EXPECT_TRUE(ixa_key_is_down(32));
  ixa_key_control(IXA_ALL_ID, 32, 0);
  Select(on);
  EXPECT_TRUE(ixa_key_went_up(32));
  NextFrame();
  Select(on);
  EXPECT_FALSE(ixa_key_went_up(32));
}

TEST_F(KeySystemTest, BadReportsRecordNothing) {
  int32_t l = NewLayer();
  // With one layer loaded, l + 1 names none. Code 256 is the first above a byte, and 300 shows
  // that all-layer reports have their key checked too.
  const struct {
    int32_t layer, key;
  } cases[] = {{l + 1, 65}, {0, 65}, {l, 256}, {l, -1}, {IXA_ALL_ID, 300}};
  for (const auto &k : cases) EXPECT_EQ(ixa_key_control(k.layer, k.key, 1), IXA_E_ARG) << k.layer << " " << k.key;
  Select(l);
  EXPECT_TRUE(Downs().empty());
  ixa_layer_select(nullptr);
  ixa_key_control(l, 65, 1);
  EXPECT_FALSE(ixa_key_went_down(65)) << "no current layer answers nothing";
}

TEST_F(KeySystemTest, ModifiersSuspendAndForgottenLayers) {
  int32_t l = NewLayer();
  ixa_key_control(l, 16, 1);
  // Shift is held for this layer and Alt for all layers; ixa_key_modifiers combines the two
  // sources.
  ixa_key_control(IXA_ALL_ID, 18, 1);
  ixa_key_control(l, 70, 1);
  Select(l);
  EXPECT_EQ(ixa_key_modifiers(), IXA_KEY_MOD_SHIFT | IXA_KEY_MOD_ALT);
  ixa_key_set_suspend(true);
  EXPECT_FALSE(ixa_key_went_down(70));
  EXPECT_TRUE(Downs().empty());
  EXPECT_TRUE(ixa_key_is_down(70)) << "is-down is not suspended";
  EXPECT_EQ(ixa_key_modifiers(), IXA_KEY_MOD_SHIFT | IXA_KEY_MOD_ALT);
  ixa_key_set_suspend(false);
  // Suspending only hides the triggers: the same three keys are listed again once it is lifted, 16
  // and 70 from the layer and 18 from the all-layers buffer.
  EXPECT_EQ(Downs(), (std::vector<int>{16, 18, 70}));
  ixa_key_forget_layer(l);
  EXPECT_EQ(Downs(), std::vector<int>{18}) << "only the all-layers entry is left";
}

}  // namespace
