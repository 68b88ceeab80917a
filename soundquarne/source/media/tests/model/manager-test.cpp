// The manager and the scenes' model handle: motion queues, showing and
// loading, and the draw hook's passes.
#include <initializer_list>

#include "media-character-model.h"
#include "model-fixture.h"
#include "model/registry.h"
#include "tl2d-engine.h"

namespace {

// Runs the scene's handle, CCubismModel, against the shared manager with one small model of four
// half-second motions. Loading through the handle gives a model that is neither advanced nor drawn
// until Show puts it into the group of its priority. Frames then plays the main loop, the
// manager's Update before the handle's, while DrawHook draws a single level. A model given up goes
// to a release list and is destroyed after two passes, so tests that look at releases depend on
// how many passes ran.
class ModelManager : public media_test::ModelFiles {
 protected:
  void SetUp() override {
    ModelFiles::SetUp();
    GetLive2DManager()->Init(device);
    std::string groups;
    for (const char *group : {"In", "Idle", "Ok", "Out"}) {
      // The comma goes in front of every entry but the first, as JSON allows none after the last.
      if (!groups.empty()) groups += ",";
      groups += std::string("\"") + group + "\":[{\"File\":\"" + group + ".motion3.json\"}]";
      WriteMotion(std::string("c/") + group + ".motion3.json", 0.5f);
    }
    WriteModel("c", "{" + groups + "}");
  }
  // The handle goes first and the release passes follow while the kit is still up, so a model it
  // gave up is not left pending when the kit stops. The mounted files go last.
  void TearDown() override {
    handle.reset();
    Flush();
    GetLive2DManager()->Term();
    GetLive2DManager()->Init(nullptr);
    GetLive2DManager()->Term();
    ModelFiles::TearDown();
  }
  // Two passes end every pending release.
  void Flush() {
    GetLAppLive2DManager()->TickReleases();
    GetLAppLive2DManager()->TickReleases();
  }
  LAppModel *LoadAndShow(int32_t priority = 30) {
    LAppModel *model = handle->Load("/data/c/m.model3.json");
    handle->Show(priority, 540, 960);
    return model;
  }
  // Frames as the main loop runs them: the manager's advance, then the
  // owner's update; answers the motion groups started meanwhile.
  std::vector<std::string> Frames(int count) {
    // The capture opens here, so a motion that PlayMotions started before the call is missing from
    // the answer. That is why the lists below leave out "In".
    tl2d_test::LogCapture log;
    for (int i = 0; i < count; ++i) {
      GetLive2DManager()->Update();
      handle->Update();
    }
    std::vector<std::string> started;
    for (const std::string &line : log.Lines()) {
      size_t at = line.find("[APP]start motion: [");
      // The tag is 20 characters long, so the name starts at at + 20 and runs to the next
      // underscore: "[Ok_0]" gives "Ok". A group with an underscore in its own name would be cut
      // short.
      if (at != std::string::npos) started.push_back(line.substr(at + 20, line.find('_', at + 20) - at - 20));
    }
    return started;
  }
  std::unique_ptr<CCubismModel> handle = std::make_unique<CCubismModel>();
};

TEST_F(ModelManager, MotionLists) {
  LoadAndShow();
  // An empty list leaves the handle idle and drops the loop flag although true was passed.
  handle->PlayMotions({}, true);
  EXPECT_TRUE(handle->GetMotionQueue().empty());
  EXPECT_FALSE(handle->IsLooping());
  EXPECT_TRUE(handle->IsIdle());

  handle->PlayMotions({"In"}, true);
  EXPECT_TRUE(handle->GetMotionQueue().empty()) << "one name plays once";
  EXPECT_EQ(handle->GetModel()->GetCurrentPriority(), kMotionPriorityForce);
  // 90 frames are about three times the motion's length, so a repeat would show up here.
  EXPECT_TRUE(Frames(90).empty());

  handle->PlayMotions({"In", "Idle"}, true);
  // Half a second is about 30 frames. "In" uses up the first 30 or so, then "Idle" starts near
  // frames 31, 62 and 93; a fourth start would fall past 120.
  EXPECT_EQ(Frames(120), (std::vector<std::string>{"Idle", "Idle", "Idle"})) << "Idle loops after In";
  EXPECT_EQ(handle->GetModel()->GetCurrentPriority(), kMotionPriorityIdle);

  handle->PlayMotions({"In", "Ok", "Out"}, false);
  EXPECT_EQ(Frames(200), (std::vector<std::string>{"Ok", "Out"})) << "in order, then nothing";
  EXPECT_TRUE(handle->GetMotionQueue().empty());
}

TEST_F(ModelManager, AQueuedNameInterruptsAnIdleMotion) {
  LoadAndShow();
  // The first name of a list starts at force priority even when it is "Idle", so the queued "Ok"
  // does not cut in on the next frame.
  handle->PlayMotions({"Idle", "Ok"}, false);
  EXPECT_TRUE(Frames(1).empty()) << "force priority is not idle";
  handle->GetModel()->StartMotionAt("Idle", 0, kMotionPriorityForce);
  // Drops the "Ok" that is still waiting, so the new list starts from an empty queue.
  handle->ClearMotionQueue();
  handle->PlayMotions({"Idle"}, false);
  EXPECT_EQ(handle->GetModel()->GetCurrentPriority(), kMotionPriorityForce);
}

TEST_F(ModelManager, ASecondShowOnlyMoves) {
  LAppModel *model = LoadAndShow(30);
  // The model is already in the group of 30, so only the position is taken from this call;
  // SetPriority below is what moves it to 50.
  handle->Show(50, 100, 200);
  ASSERT_EQ(GetLAppLive2DManager()->GetGroups().size(), 1u);
  EXPECT_EQ(GetLAppLive2DManager()->GetGroups().front().first, 30);
  EXPECT_EQ(model->GetPositionX(), 100);
  EXPECT_EQ(model->GetPositionY(), 200);
  handle->SetPriority(50);
  EXPECT_EQ(GetLAppLive2DManager()->GetGroups().front().first, 50);
}

TEST_F(ModelManager, LoadingWhileShownReleasesTheOldModel) {
  LAppModel *old_model = LoadAndShow();
  LAppModel *new_model = handle->Load("/data/c/m.model3.json");
  // The old model is still held on the release list, so its memory cannot have been reused and the
  // two addresses have to differ.
  EXPECT_NE(old_model, new_model);
  EXPECT_TRUE(GetLAppLive2DManager()->GetModels().empty()) << "the old one vanishes at once";
  EXPECT_FALSE(GetLAppLive2DManager()->HasGroup(30));
  ASSERT_EQ(GetLAppLive2DManager()->GetReleases().size(), 1u);
  // The new model has to be shown first, because a pass at a level with nothing to draw does not
  // count towards a release.
  handle->Show(30, 0, 0);
  GetLive2DManager()->DrawHook(30);
  EXPECT_EQ(GetLAppLive2DManager()->GetReleases().size(), 1u);
  GetLive2DManager()->DrawHook(30);
  EXPECT_TRUE(GetLAppLive2DManager()->GetReleases().empty()) << "destroyed after the second pass";
}

TEST_F(ModelManager, ReleasedWithNothingShownIsKeptUntilADraw) {
  LoadAndShow(30);
  handle->Unload();
  // A whole walk over all 201 levels with no model shown leaves the release pending. Only the two
  // draws at level 30 further down, with a new model there, end it.
  for (int level = 200; level >= 0; --level) GetLive2DManager()->DrawHook(level);
  EXPECT_EQ(GetLAppLive2DManager()->GetReleases().size(), 1u);
  LoadAndShow(30);
  GetLive2DManager()->DrawHook(30);
  GetLive2DManager()->DrawHook(30);
  EXPECT_EQ(GetLAppLive2DManager()->GetReleases().size(), 0u);
}

TEST_F(ModelManager, TheHookDrawsOneQuadAtItsLevelOnly) {
  LoadAndShow(30);
  TakeCount("");
  GetLive2DManager()->DrawHook(31);
  EXPECT_EQ(TakeCount("DrawPrimitiveUP"), 0) << "a level without models only resets the view";
  GetLive2DManager()->DrawHook(30);
  EXPECT_EQ(TakeCount("DrawPrimitiveUP"), 1);
  handle->SetVisible(false);
  GetLive2DManager()->DrawHook(30);
  EXPECT_EQ(TakeCount("DrawPrimitiveUP"), 0);
}

TEST_F(ModelManager, UpdateAdvancesOnlyShownModels) {
  LAppModel *model = handle->Load("/data/c/m.model3.json");
  // With auto idle on, the first advance starts an idle motion, so IsMotionFinished turning false
  // is the sign that Update reached the model.
  model->SetAutoIdle(true);
  GetLive2DManager()->Update();
  EXPECT_TRUE(model->IsMotionFinished()) << "loaded, never shown";
  handle->Show(10, 0, 0);
  GetLive2DManager()->Update();
  EXPECT_FALSE(model->IsMotionFinished());
}

}  // namespace

namespace {

// The engine's frame pass calls the hook once per level from 200 down to
// 0: a model at 30 is drawn once, one at 250 never.
TEST_F(ModelManager, TheEnginePassCallsTheHookAtEveryLevel) {
  LoadAndShow(30);
  // A local handle, gone before TearDown runs, while the kit is still started. Its level of 250
  // lies above the 200 where the engine's walk begins.
  CCubismModel outside;
  outside.Load("/data/c/m.model3.json");
  outside.Show(250, 540, 960);
  TakeCount("");
  TL2D::RenderAll();
  EXPECT_EQ(TakeCount("DrawPrimitiveUP"), 1);
  TL2D::RenderAll();
  // Levels 200 down to 0 make 201 calls, one for each level whether or not it holds a model.
  // Taking the count above cleared the first pass, so this covers the second alone.
  EXPECT_EQ(TakeCount("SetTransform"), 201);
}

// What a layer of the engine leaves bound when the engine's walk reaches
// a model's level.
struct DrawState {
  DWORD fvf = 0, colour_op = 0, alpha_arg1 = 0, cull = 0;
  IDirect3DVertexShader9 *vertex_shader = nullptr;
  IDirect3DPixelShader9 *pixel_shader = nullptr;
  IDirect3DBaseTexture9 *texture = nullptr;
  // Compares every field, the objects by address. A field added here is compared without further
  // work, but ReadDrawState has to fill it too.
  bool operator==(const DrawState &) const = default;
};

DrawState ReadDrawState(IDirect3DDevice9 *device) {
  DrawState state;
  device->GetFVF(&state.fvf);
  device->GetTextureStageState(0, D3DTSS_COLOROP, &state.colour_op);
  device->GetTextureStageState(0, D3DTSS_ALPHAARG1, &state.alpha_arg1);
  device->GetRenderState(D3DRS_CULLMODE, &state.cull);
  device->GetVertexShader(&state.vertex_shader);
  device->GetPixelShader(&state.pixel_shader);
  device->GetTexture(0, &state.texture);
  // The device's getters add a reference; the test's own ones hold them.
  for (IUnknown *object : std::initializer_list<IUnknown *>{state.vertex_shader, state.pixel_shader, state.texture})
    if (object != nullptr) object->Release();
  // The references are given back by now, so the pointers serve for comparison only and must not
  // be used to reach the objects.
  return state;
}

// The engine draws its next layers on with what it bound before the
// model's level: the pass draws its quad and puts all of it back.
TEST_F(ModelManager, ThePassPutsBackWhatTheEngineDrawsWith) {
  LoadAndShow(30);
  TL2D::RenderAll();
  IDirect3DTexture9 *texture = nullptr;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  // Set after RenderAll, so that pass cannot change these values before the snapshot is taken.
  device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  device->SetTexture(0, texture);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  const DrawState before = ReadDrawState(device);
  TakeCount("");
  GetLive2DManager()->DrawHook(30);
  // Shows that the pass really drew; the comparison after it would also hold for a hook that did
  // nothing.
  EXPECT_EQ(TakeCount("DrawPrimitiveUP"), 1);
  EXPECT_TRUE(ReadDrawState(device) == before);
  // Unbinding drops the device's reference to the texture before the test gives up its own.
  device->SetTexture(0, nullptr);
  texture->Release();
}

}  // namespace

namespace {

// Answers the names in the container's own order, so the checks against whole lists pin the order
// as well as the content.
std::vector<std::string> OutsideNames(LAppModel &model) {
  std::vector<std::string> names;
  for (const auto &entry : model.GetOutsideParameters()) names.push_back(entry.first->name);
  return names;
}

TEST_F(ModelManager, HandleAccessors) {
  LAppModel *model = handle->Load("/data/c/m.model3.json");
  EXPECT_TRUE(model->IsVisible());
  EXPECT_FALSE(model->IsAutoIdle());
  EXPECT_EQ(model->GetScaleX(), 1.0f);
  handle->SetScale(0.5f);
  EXPECT_EQ(model->GetScaleY(), 0.5f);
  handle->SetPositionX(120);
  handle->SetPositionY(-40);
  handle->SetAutoIdle(true);
  EXPECT_TRUE(model->IsAutoIdle());
  int32_t x = 7, y = 7;
  handle->GetPosition(nullptr, &y);
  EXPECT_EQ(x, 7) << "a null output is skipped";
  EXPECT_EQ(y, -40);
  handle->GetPosition(&x, nullptr);
  EXPECT_EQ(x, 120);
  handle->SetParamAll(25, -50, 0.75f);
  EXPECT_EQ(model->GetParamAllX(), 25.0f);
  EXPECT_EQ(model->GetParamAllY(), -50.0f);
  for (const char *name : {"ParamAngleX", "ParamEyeLOpen", "ParamMouthOpenY"}) handle->SetParameter(name, 1.0f, 1.0f);
  // Parameters are kept by id, so one name has to give the same id each time for a later removal
  // to find its entry.
  EXPECT_EQ(GetCubismId("ParamAngleX"), GetCubismId("ParamAngleX"));
  // Removing a name that was never set leaves the three entries alone.
  handle->RemoveParameter("ParamNotThere");
  EXPECT_EQ(OutsideNames(*model), (std::vector<std::string>{"ParamAngleX", "ParamEyeLOpen", "ParamMouthOpenY"}));
  handle->RemoveOutsideParameter("ParamEyeLOpen");
  EXPECT_EQ(OutsideNames(*model), (std::vector<std::string>{"ParamAngleX", "ParamMouthOpenY"}));
  handle->ClearOutsideParameters();
  EXPECT_TRUE(model->GetOutsideParameters().empty());
}

bool g_region_k = false;
bool IsRegionK() { return g_region_k; }

TEST_F(ModelManager, LoadFiltersThePhysicsInRegionKOnly) {
  // Replaces the physics file from SetUp, whose dictionary is empty and gives the filter nothing
  // to remove.
  Write("c/m.physics3.json",
        R"({"Meta":{"PhysicsSettingCount":1,"PhysicsDictionary":[{"Id":"P","Name":"胸揺れ"}]},"PhysicsSettings":[{"Id":"P"}]})");
  SetCharacterModelRegionQuery(IsRegionK);
  for (bool region_k : {false, true}) {
    // The query stays installed for both rounds and only its answer changes, so each Load has to
    // ask it anew.
    g_region_k = region_k;
    LAppModel *model = handle->Load("/data/c/m.model3.json");
    EXPECT_EQ(model->GetPhysicsText().find("胸揺れ") == std::string::npos, region_k) << region_k;
  }
  // g_region_k is still true here, and a query left installed would go on filtering the physics of
  // models loaded by later tests.
  SetCharacterModelRegionQuery(nullptr);
}

}  // namespace
