/*
 * Runs render targets and render groups on the fixture's engine and device, and checks them
 * through the recorded device calls, the log and a shared list of notes. Layers and hooks made
 * here append to that list while the engine draws, so its order shows which pass ran what. The
 * hook notes also tell whether the device was drawing into a texture or the back buffer at that
 * moment. Tests build a group, attach layers or hooks, render once, and then compare.
 */
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "ixa-layer.h"
#include "render/directx.h"
#include "tl2d-running-engine-fixture.h"
#include "tl2d-fixture.h"
#include "tl2d-layer.h"
#include "tl2d-primitive.h"
#include "tl2d-render-hooks.h"
#include "tl2d-render-target.h"
#include "tl2d-shape-draw.h"

namespace {

// Outlives each test, so a test that compares it has to clear it first.
std::vector<std::string> g_drawn;

// A layer object over a player layer the test made.
class NotingLayerObject : public TL2D::CLayerBase {
 public:
  // Takes the id of a player layer that NotingLayer has already created and set up.
  explicit NotingLayerObject(int32_t layerId) { Adopt(layerId); }
  void GetSize(int32_t *width, int32_t *height) const override { *width = *height = 0; }
};

// Owns the layers and hook records whose addresses the engine is given, so both lists must live as
// long as anything can still draw.
class RenderTargetsTest : public tl2d_test::RunningEngineTest {
 protected:
  void TearDown() override {
    // The hooks carry addresses of entries in witnesses_, so they come out before the engine stops
    // and the list is destroyed. Removal passes the same group, user pointer and function as
    // WatchGroup did.
    for (Witness &witness : witnesses_) {
      TL2D::RemoveBeforeLevelHook(witness.group, &witness, &NoteLevel);
      TL2D::RemoveGroupEndHook(witness.group, &witness, &NoteEnd);
    }
    RunningEngineTest::TearDown();
  }
  // The surface the device draws into now; the caller's reference.
  IDirect3DSurface9 *CurrentTarget() {
    IDirect3DSurface9 *surface = nullptr;
    EXPECT_EQ(device->GetRenderTarget(0, &surface), D3D_OK);
    return surface;
  }
  // Compares surface pointers, not sizes. Both device getters add a reference, and each must be
  // released here or the surface would be kept alive after the test.
  bool DrawsIntoBackBuffer() {
    IDirect3DSurface9 *current = CurrentTarget(), *back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    bool same = current == back;
    current->Release();
    back->Release();
    return same;
  }
  // A layer of a draw group at a TL2D priority that notes "layer <tag>"
  // when drawn; the fixture keeps it.
  TL2D::CLayerBase *NotingLayer(int32_t priority, int32_t tag, int16_t group = 0) {
    int32_t layer = ixa_layer_create_kind(TL2D::MakeCustomShapeId(TL2D::kShapeFunction), nullptr);
    EXPECT_GT(layer, 0);
    ixa_layer_set_group(layer, group);
    // The player's scale runs the other way: TL2D priority 150 becomes 60 and priority 20 becomes
    // 190, so the higher TL2D priority is drawn first.
    ixa_layer_set_priority(layer, static_cast<int16_t>(210 - priority));
    TL2D::ShapeDrawFunction block = {
        [](void *user, const TL2D::ShapeDrawCall &) {
          g_drawn.push_back("layer " + std::to_string(reinterpret_cast<intptr_t>(user)));
        },
        reinterpret_cast<void *>(static_cast<intptr_t>(tag))};
    ixa_layer_send_data(layer, &block, sizeof(block));
    return &layers_.emplace_back(layer);
  }
  // A renderer for group with a 64 x 64 target, enabled.
  TL2D::RendererBase *ReadyGroup(int32_t group, bool depth = false) {
    // The group has to exist before it can be given a target. Every call makes a 64 x 64 one;
    // depth decides whether a depth buffer comes with it.
    TL2D::CreateRenderGroup(group, false);
    TL2D::RenderGroupCreateTarget(group, 64, 64, D3DFMT_A8R8G8B8, depth);
    TL2D::RenderGroupSetEnabled(group, true);
    return TL2D::FindRenderGroup(group);
  }

  // Hooks of a group that note, at level 100 and at the group's end,
  // whether the device draws on the screen then.
  void WatchGroup(int32_t group) {
    // The hooks get the address of the list entry, not of the temporary it was built from.
    Witness *witness = &witnesses_.emplace_back(Witness{this, group});
    TL2D::AddBeforeLevelHook(group, witness, &NoteLevel);
    TL2D::AddGroupEndHook(group, witness, &NoteEnd);
  }

  // A list, because renderers hold pointers to these objects and a vector would move them as it
  // grows.
  std::list<NotingLayerObject> layers_;

 private:
  struct Witness {
    RenderTargetsTest *test;
    int32_t group;
  };
  // Asks the device at the moment of the call, so the text records where the pass is drawing then,
  // not where it ends up.
  static void Note(void *user, const char *what) {
    Witness *witness = static_cast<Witness *>(user);
    g_drawn.push_back("group " + std::to_string(witness->group) + what +
                      (witness->test->DrawsIntoBackBuffer() ? " on the screen" : " in a target"));
  }
  static void NoteLevel(void *user, int32_t level, const TL2D::RenderHookEntry *) {
    // The hook is told the level it runs for; the others are passed over, so one pass leaves at
    // most one such note per level 100 call.
    if (level == 100) Note(user, " at 100");
  }
  static void NoteEnd(void *user) { Note(user, " ends"); }

  // A list for the same reason as layers_: the addresses are registered with the engine.
  std::list<Witness> witnesses_;
};

TEST_F(RenderTargetsTest, BeginTwiceEndOnceRestoresTheFirstState) {
  {
    // The inner scope ends the record's life before the live count is read again at the bottom.
    TL2D::RenderTarget target;
    EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 1);
    ASSERT_TRUE(TL2D::RenderTargetCreate(&target, 64, 32, 21, 0));
    EXPECT_EQ(TL2D::GetRenderTargetTextureCount(), 1);
    TL2D::RenderTargetBegin(&target);
    EXPECT_EQ(TL2D::GetDirectX()->targetWidth, 64);
    EXPECT_FALSE(DrawsIntoBackBuffer());
    lines.clear();
    TL2D::RenderTargetBegin(&target);
    // The second Begin makes no device calls and saves nothing over the first state, which is why
    // a single End is enough to return to the 1080 x 1920 screen.
    EXPECT_TRUE(lines.empty());
    TL2D::RenderTargetEnd(&target);
    EXPECT_TRUE(DrawsIntoBackBuffer());
    EXPECT_EQ(TL2D::GetDirectX()->targetWidth, 1080);
    EXPECT_EQ(TL2D::GetDirectX()->targetHeight, 1920);
    D3DVIEWPORT9 viewport = {};
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 1080u);
    EXPECT_FALSE(TL2D::RenderTargetIsBegun(&target));
    // An End with no Begin outstanding must be harmless; the Begin below starts again from the
    // screen.
    TL2D::RenderTargetEnd(&target);

    // Released while begun, the record puts the screen back first.
    TL2D::RenderTargetBegin(&target);
    TL2D::RenderTargetRelease(&target);
    EXPECT_TRUE(DrawsIntoBackBuffer());
    EXPECT_EQ(TL2D::GetRenderTargetTextureCount(), 0);
  }
  EXPECT_EQ(TL2D::GetLiveRenderTargetCount(), 0);
}

struct FormatCase {
  int32_t code;
  bool made;
};

TEST_F(RenderTargetsTest, FormatsTheDeviceCannotDrawIntoFailWithTheirCode) {
  const FormatCase cases[] = {{11, true},  {14, true},  {16, true},  {19, true},
                              {21, true},  {32, true},  {1, false},  {22, false},
                              {26, false}, {27, false}, {31, false}, {99, false}};
  for (const FormatCase &c : cases) {
    // A fresh capture for each code keeps the counts apart. For code 22 the create must return
    // false, leave the texture null and log one warning that ends in "(22)".
    tl2d_test::LogCapture log;
    TL2D::RenderTarget target;
    EXPECT_EQ(TL2D::RenderTargetCreate(&target, 16, 16, c.code, 0), c.made) << c.code;
    EXPECT_EQ(target.texture != nullptr, c.made) << c.code;
    std::string text = "W:texture: unsupported texture data format(" + std::to_string(c.code) + ")";
    EXPECT_EQ(log.Count(text), c.made ? 0 : 1) << c.code;
  }
}

TEST_F(RenderTargetsTest, WrappedTexturesStayTheCallers) {
  IDirect3DTexture9 *texture = nullptr;
  ASSERT_EQ(device->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                  D3DPOOL_DEFAULT, &texture, nullptr),
            D3D_OK);
  TL2D::RenderTarget target;
  EXPECT_FALSE(TL2D::RenderTargetWrap(&target, nullptr, 0));
  ASSERT_TRUE(TL2D::RenderTargetWrap(&target, texture, 0));
  TL2D::RenderTargetBegin(&target);
  EXPECT_EQ(TL2D::GetDirectX()->targetHeight, 32);
  TL2D::RenderTargetEnd(&target);
  TL2D::RenderTargetRelease(&target);
  EXPECT_EQ(target.texture, nullptr);
  // A count of 0 after the caller's own Release shows that the record gave back whatever reference
  // it took, and that the texture was still alive until now.
  EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(RenderTargetsTest, NineDrawsFillTheTableAndTheNinthIsRefused) {
  ReadyGroup(3);
  tl2d_test::LogCapture log;
  for (int32_t i = 0; i < TL2D::kRenderTextureEntries; i++)
    EXPECT_EQ(TL2D::DrawRenderTextureCentered(10, 3, 100, 100, 0, 0, 64, 64), i);
  // Every entry is taken, so this draw gets -1 in place of an index, and one warning.
  EXPECT_EQ(TL2D::DrawRenderTexture(10, 3, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(log.Count("W:DrawRenderTexture(): TexturePrim数が足りません"), 1);
  // Group 4 was never created. The missing texture is what gets reported, even though the table is
  // full as well.
  EXPECT_EQ(TL2D::DrawRenderTexture(10, 4, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(log.Count("W:DrawRenderTexture(): 指定されたRenderTextureはありません"), 1);

  // Each entry serves one draw a frame.
  lines.clear();
  TL2D::RenderAll();
  int quads = 0;
  for (const std::string &line : TakeDrawLines())
    quads += line.rfind("DrawPrimitiveUP TRIANGLESTRIP 2 vertices 4 stride 24", 0) == 0;
  EXPECT_EQ(quads, TL2D::kRenderTextureEntries);
  // Index 0 is handed out again because rendering the frame emptied the table.
  EXPECT_EQ(TL2D::DrawRenderTexture(10, 3, nullptr, nullptr, nullptr), 0);
}

TEST_F(RenderTargetsTest, FlagsFollowTheDeviceAndTheTarget) {
  TL2D::SetRenderGroupColorWrite(false);
  TL2D::CreateRenderGroup(1, false);
  TL2D::RenderGroupSetFlags(1, 0x9);
  // With colour write off, bit 0x8 does not take: 0x9 reads back as 0x1.
  EXPECT_EQ(TL2D::FindRenderGroup(1)->GetFlags(), 0x1u);
  TL2D::SetRenderGroupColorWrite(true);
  TL2D::RenderGroupSetFlags(1, 0x8);
  // Only 0x8 was passed, yet 0x1 is still there, so the call adds to the flags and does not
  // replace them.
  EXPECT_EQ(TL2D::FindRenderGroup(1)->GetFlags(), 0x9u);

  EXPECT_EQ(ReadyGroup(2, true)->GetFlags(), 0x196u);
  // With true as the second argument no renderer is made, and the queries for such a group must
  // answer null or false.
  TL2D::CreateRenderGroup(5, true);
  EXPECT_EQ(TL2D::FindRenderGroup(5), nullptr);
  EXPECT_FALSE(TL2D::RenderGroupIsEnabled(5));
  EXPECT_EQ(TL2D::RenderGroupGetTexture(5), nullptr);
}

TEST_F(RenderTargetsTest, ATargetMadeAgainReplacesTheFirstAndAFailedOneDrawsNothing) {
  g_drawn.clear();
  TL2D::RendererBase *renderer = ReadyGroup(6, true);
  IDirect3DTexture9 *first = renderer->GetTexture();
  ASSERT_NE(first, nullptr);
  // The extra reference keeps the first texture valid after the renderer lets go of it, so the
  // Release below can prove that this was the last one.
  first->AddRef();
  renderer->CreateRenderTarget(32, 32, D3DFMT_A8R8G8B8, false);
  EXPECT_EQ(first->Release(), 0u);
  EXPECT_EQ(renderer->GetViewport().Width, 32u);

  tl2d_test::LogCapture log;
  renderer->ResetFlags();
  // DXT1 is a compressed format that cannot be a render target. The failure leaves the renderer
  // with no texture at all, not with the 32 x 32 one, and adds no depth flags.
  renderer->CreateRenderTarget(16, 16, D3DFMT_DXT1, true);
  EXPECT_EQ(log.Count("W:CreateRenderTarget(): レンダーターゲット作成失敗 残り "), 1);
  EXPECT_EQ(renderer->GetTexture(), nullptr);
  EXPECT_EQ(renderer->GetFlags(), 0u);
  // The group is still enabled and now has a layer, so only the lack of a target can keep that
  // layer from being drawn.
  TL2D::RenderGroupAddLayer(6, NotingLayer(0, 1));
  lines.clear();
  TL2D::RenderGroupsRender();
  // Only the saved target is bound again.
  int targets = 0;
  for (const std::string &line : lines) {
    EXPECT_EQ(line.find("Clear"), std::string::npos) << line;
    targets += line.rfind("SetRenderTarget ", 0) == 0;
  }
  EXPECT_EQ(targets, 1);
  EXPECT_TRUE(g_drawn.empty());
}

TEST_F(RenderTargetsTest, RenderersDrawTheirLayersInPriorityThenInsertionOrder) {
  g_drawn.clear();
  TL2D::CLayerBase *back = NotingLayer(150, 1), *firstFront = NotingLayer(20, 2),
                   *secondFront = NotingLayer(20, 3), *mainOnly = NotingLayer(0, 4);
  TL2D::RendererBase *renderer = ReadyGroup(7);
  renderer->SetClearColor(0xFF102030u);
  // Added as 2, 1, 3 but expected as 1, 2, 3: priority 150 goes first, then the two layers at 20
  // in the order they were added.
  for (TL2D::CLayerBase *layer : {firstFront, back, secondFront}) renderer->AddLayer(layer);
  lines.clear();
  TL2D::RenderAll();
  // The renderer's layers, then the main pass without them.
  EXPECT_EQ(g_drawn, (std::vector<std::string>{"layer 1", "layer 2", "layer 3", "layer 4"}));
  bool cleared = false;
  for (const std::string &line : lines) cleared |= line.rfind("Clear ", 0) == 0 && line.find("0xff102030") != std::string::npos;
  EXPECT_TRUE(cleared);
  EXPECT_TRUE(DrawsIntoBackBuffer());
  EXPECT_EQ(TL2D::GetDirectX()->targetWidth, 1080);
  int32_t width = 0, height = 0;
  TL2D::GetScreenSize(&width, &height);
  EXPECT_EQ(width, 1080);

  // A disabled renderer is skipped and keeps its texture.
  g_drawn.clear();
  TL2D::RenderGroupSetEnabled(7, false);
  TL2D::RenderAll();
  // Layers 1 to 3 do not fall back to the main pass while their renderer is off.
  EXPECT_EQ(g_drawn, std::vector<std::string>{"layer 4"});
  EXPECT_NE(TL2D::RenderGroupGetTexture(7), nullptr);

  // Removing the last layer disables; so does removing one not in the set.
  TL2D::RenderGroupSetEnabled(7, true);
  // mainOnly was never added, and three layers remain, so the group stays enabled.
  TL2D::RenderGroupRemoveLayer(7, mainOnly);
  EXPECT_TRUE(TL2D::RenderGroupIsEnabled(7));
  for (TL2D::CLayerBase *layer : {back, firstFront, secondFront}) TL2D::RenderGroupRemoveLayer(7, layer);
  EXPECT_FALSE(TL2D::RenderGroupIsEnabled(7));
  TL2D::RenderGroupSetEnabled(7, true);
  // What counts is whether the set is empty after the call: here it already was, so removing a
  // stranger disables the group.
  TL2D::RenderGroupRemoveLayer(7, mainOnly);
  EXPECT_FALSE(TL2D::RenderGroupIsEnabled(7));
}

TEST_F(RenderTargetsTest, TestStatesReachTheDeviceAsTheirLowBytes) {
  TL2D::RendererBase *renderer = ReadyGroup(8);
  renderer->SetFlags(TL2D::kRenderAlphaTest | TL2D::kRenderStencilTest);
  // Reference values wider than a byte show the cut: 0x1FF is 511 and leaves 255, 0x280 is 640 and
  // leaves 128.
  renderer->SetTestStates({D3DCMP_EQUAL, D3DSTENCILOP_INCRSAT, D3DSTENCILOP_KEEP, 0x1FF,
                           D3DCMP_GREATER, 0x280});
  lines.clear();
  renderer->BeginRender();
  std::vector<std::string> got = lines;
  auto has = [&got](const std::string &text) {
    for (const std::string &line : got)
      if (line == text) return true;
    return false;
  };
  EXPECT_TRUE(has("SetRenderState STENCILREF 255"));
  EXPECT_TRUE(has("SetRenderState ALPHAREF 128"));
  EXPECT_TRUE(has("SetRenderState STENCILENABLE 1"));
  // The group was made without a depth buffer, so depth testing is off although the stencil test
  // is on.
  EXPECT_TRUE(has("SetRenderState ZENABLE FALSE"));
  EXPECT_FALSE(has("SetRenderState ALPHATESTENABLE 0"));
}

TEST_F(RenderTargetsTest, EachPassRunsTheHooksOfItsOwnGroup) {
  g_drawn.clear();
  WatchGroup(0);
  WatchGroup(1);
  NotingLayer(150, 1);
  // These two are in player group 1, layer 1 in group 0. Priorities 150 and 50 lie on either side
  // of level 100, so the level hook must fall between them.
  TL2D::CLayerBase *back = NotingLayer(150, 2, 1), *front = NotingLayer(50, 3, 1);
  ReadyGroup(1);
  TL2D::RenderGroupAddLayer(1, front);
  TL2D::RenderGroupAddLayer(1, back);
  const std::vector<std::string> screen = {"layer 1", "group 0 at 100 on the screen",
                                           "group 0 ends on the screen"};
  // Targets are filled before the screen pass, so all of group 1's notes come ahead of group 0's.
  std::vector<std::string> expected = {"layer 2", "group 1 at 100 in a target", "layer 3",
                                       "group 1 ends in a target"};
  expected.insert(expected.end(), screen.begin(), screen.end());
  TL2D::RenderAll();
  EXPECT_EQ(g_drawn, expected);

  // Group 1's marker is still drawn on the screen; its hooks stay out.
  g_drawn.clear();
  TL2D::RenderGroupSetEnabled(1, false);
  TL2D::RenderAll();
  EXPECT_EQ(g_drawn, screen);

  // A renderer with nothing to draw still takes its group's hooks.
  g_drawn.clear();
  // Clearing the renderer's list does not hand layers 2 and 3 to the screen pass; neither may
  // appear below.
  TL2D::RenderGroupClearLayers(1);
  TL2D::RenderGroupSetEnabled(1, true);
  TL2D::RenderAll();
  expected = {"group 1 at 100 in a target", "group 1 ends in a target"};
  expected.insert(expected.end(), screen.begin(), screen.end());
  EXPECT_EQ(g_drawn, expected);
}

}  // namespace
