/*
 * Checks that callbacks registered for a group or a priority level run at the right moments among
 * the layers the player draws. The fixture puts the hooks into the shared render block, then
 * starts the player on it, and each test adds layers and hooks before drawing a group. Layers and
 * hooks append to one global event list, so its order is the order of drawing. Other tests cover
 * the marker layer a hooked group gets, the end of registrations on uninstall or shutdown, and
 * drawing with no hooks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ixa-layer.h"
#include "tl2d-render-fixture.h"
#include "tl2d-render-hooks.h"
#include "tl2d-shape-draw.h"

namespace {

// Global because the hooks and draw functions are plain function pointers without captures. SetUp
// empties it, so a test sees its own events only.
std::vector<std::string> g_events;

void *TestMalloc(void *, size_t size) { return std::malloc(size); }
void *TestRealloc(void *, void *block, size_t size) { return std::realloc(block, size); }
void TestFree(void *, void *block) { std::free(block); }

// Boots the player over the game's render block,
// with the priority hooks in place, on a recording device.
class RenderHooksTest : public tl2d_test::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    g_events.clear();
    ixa_render_params *params = TL2D::GetGameRenderParams();
    // The render block is shared by the whole process. It is copied before the allocator callbacks
    // go in, so that TearDown can put the earlier ones back.
    saved = *params;
    params->malloc_cb = &TestMalloc;
    params->realloc_cb = &TestRealloc;
    params->free_cb = &TestFree;
    TL2D::SetNearFar(1.0f, 1000.0f);
    // The player takes its callbacks at init.
    TL2D::InstallRenderPriorityHooks();
    ASSERT_GE(ixa_system_init(params, nullptr), 0);
  }
  void TearDown() override {
    // Hooks come out first, then the layers are released and the player ends. The saved block is
    // restored only after that, so it does not change under a running player.
    TL2D::UninstallRenderPriorityHooks();
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
    ixa_system_term();
    *TL2D::GetGameRenderParams() = saved;
    RenderTest::TearDown();
  }

  // A custom layer at a TL2D priority that notes when it is drawn.
  int32_t NotingLayer(int32_t priority, int32_t group = 0) {
    int32_t layer = ixa_layer_create_kind(TL2D::MakeCustomShapeId(TL2D::kShapeFunction), nullptr);
    EXPECT_GT(layer, 0);
    ixa_layer_set_group(layer, static_cast<int16_t>(group));
    // The player draws low numbers first, TL2D high ones: 150, 100 and 50 become 60, 110 and 160,
    // so 150 is drawn first.
    ixa_layer_set_priority(layer, static_cast<int16_t>(210 - priority));
    // The user pointer is not an address but the priority itself, cast to pointer size and turned
    // back into a number when the layer is drawn.
    blocks.push_back({[](void *user, const TL2D::ShapeDrawCall &) {
                        g_events.push_back("layer " + std::to_string(reinterpret_cast<intptr_t>(user)));
                      },
                      reinterpret_cast<void *>(static_cast<intptr_t>(priority))});
    // The address passed is that of a vector element, and a later push_back that reallocates would
    // leave it dangling. A test with several layers therefore reserves room before the first one.
    ixa_layer_send_data(layer, &blocks.back(), sizeof(TL2D::ShapeDrawFunction));
    return layer;
  }

  ixa_render_params saved = {};
  std::vector<TL2D::ShapeDrawFunction> blocks = std::vector<TL2D::ShapeDrawFunction>();
};

void NoteBegin(void *) { g_events.push_back("begin"); }
void NoteEnd(void *) { g_events.push_back("end"); }
// Level hooks run at every level of their group; these act at 100.
void NoteBefore(void *, int32_t level, const TL2D::RenderHookEntry *) {
  if (level == 100) g_events.push_back("before 100");
}
void NoteAfter(void *, int32_t level, const TL2D::RenderHookEntry *) {
  if (level == 100) g_events.push_back("after 100");
}

TEST_F(RenderHooksTest, HooksRunBetweenTheLayersOfTheirLevels) {
  blocks.reserve(8);
  NotingLayer(150);
  NotingLayer(100);
  NotingLayer(50);
  TL2D::AddGroupBeginHook(0, nullptr, &NoteBegin);
  TL2D::AddBeforeLevelHook(0, nullptr, &NoteBefore);
  TL2D::AddBeforeLevelHook(0, nullptr, &NoteBefore);
  // The same hook was added twice and one removal takes off one registration: "before 100" must
  // still appear, and exactly once.
  EXPECT_TRUE(TL2D::RemoveBeforeLevelHook(0, nullptr, &NoteBefore));
  TL2D::AddAfterLevelHook(0, nullptr, &NoteAfter);
  TL2D::AddGroupEndHook(0, nullptr, &NoteEnd);
  TL2D::AddGroupEndHook(5, nullptr, &NoteEnd);  // another group: never runs here
  // The second argument is the group to draw, so the end hook of group 5 adds no second "end".
  ixa_system_draw(2, 0);
  const std::vector<std::string> expected = {"begin",     "layer 150", "before 100", "layer 100",
                                             "after 100", "layer 50",  "end"};
  EXPECT_EQ(g_events, expected);
  // Removal looks in the list of its own kind: NoteBefore was never an after-level hook, so
  // nothing matches. A null callback matches nothing either.
  EXPECT_FALSE(TL2D::RemoveAfterLevelHook(0, nullptr, &NoteBefore));
  EXPECT_FALSE(TL2D::RemoveGroupBeginHook(0, nullptr, nullptr));
}

TEST_F(RenderHooksTest, MarkerLayersOnePerGroup) {
  // A group has no marker layer until its first hook is registered; 0 means none.
  EXPECT_EQ(TL2D::GetRenderHookMarkerLayer(3), 0);
  TL2D::AddGroupBeginHook(3, nullptr, &NoteBegin);
  TL2D::AddBeforeLevelHook(3, nullptr, &NoteBefore);
  TL2D::AddGroupBeginHook(4, nullptr, nullptr);  // a null callback registers nothing
  int32_t marker = TL2D::GetRenderHookMarkerLayer(3);
  ASSERT_GT(marker, 0);
  EXPECT_EQ(TL2D::GetRenderHookMarkerLayer(4), 0);
  // Two hooks in group 3 share one marker, and the null callback made none for group 4.
  EXPECT_EQ(ixa_system_command(IXA_CMD_LAYER_COUNT), 1);
  ixa_layer_info info = {};
  ASSERT_GE(ixa_layer_get_info(marker, &info), 0);
  // Player priority 0 comes ahead of ordinary layers, as even TL2D priority 200 maps to 10.
  EXPECT_EQ(info.priority, 0);
  EXPECT_EQ(info.group, 3);
  ixa_system_draw(2, 3);
  // With no layer at 100 its hook runs on the walk at render end.
  EXPECT_EQ(g_events, (std::vector<std::string>{"begin", "before 100"}));

  // Shutdown frees the marker layers and drops the registrations. A hook added afterwards gets no
  // marker, and removing the old one from group 3 finds nothing.
  TL2D::ShutdownRenderPriorityHooks();
  EXPECT_EQ(ixa_system_command(IXA_CMD_LAYER_COUNT), 0);
  TL2D::AddGroupBeginHook(6, nullptr, &NoteBegin);
  EXPECT_EQ(TL2D::GetRenderHookMarkerLayer(6), 0);
  EXPECT_FALSE(TL2D::RemoveGroupBeginHook(3, nullptr, &NoteBegin));
}

TEST_F(RenderHooksTest, RegistrationsEndWithTheEngineRun) {
  TL2D::AddGroupBeginHook(0, nullptr, &NoteBegin);
  TL2D::AddGroupEndHook(0, nullptr, &NoteEnd);
  // Uninstalling forgets both hooks, and installing again does not bring them back, although the
  // player runs on throughout.
  TL2D::UninstallRenderPriorityHooks();
  TL2D::InstallRenderPriorityHooks();
  blocks.reserve(1);
  NotingLayer(20);
  // The draw sits inside an explicit hook pass, and even there the forgotten hooks must stay
  // silent.
  TL2D::BeginRenderHookPass(0);
  ixa_system_draw(1, 0);
  TL2D::EndRenderHookPass();
  EXPECT_EQ(g_events, std::vector<std::string>{"layer 20"});
}

TEST_F(RenderHooksTest, WithoutHooksTheCallbacksOnlyChain) {
  NotingLayer(20);
  blocks.reserve(1);
  ixa_system_draw(1, 0);
  EXPECT_EQ(g_events, std::vector<std::string>{"layer 20"});
  // The one layer is the test's own: without a registration no marker layer is made.
  EXPECT_EQ(ixa_system_command(IXA_CMD_LAYER_COUNT), 1);
  bool framed = false;
  // The flag gathers over all recorded device calls, so the line may stand anywhere in the frame.
  for (const std::string &line : Take()) framed |= line == "SetFVF 0x142";
  EXPECT_TRUE(framed);  // the game's init_frame ran
}

}  // namespace
