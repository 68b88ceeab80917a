// One model over the null kit: loading, the start rule, the fixed step,
// the whole-model shift and the texture slots.
#include "media-character-model.h"
#include "model-fixture.h"
#include "model/registry.h"
#include "nullkit/application.h"
#include "nullkit/glue.h"

namespace {

// Loads one model straight from the manager, without a scene handle, and steps it with Tick. The
// test owns the model, so nothing is released through the manager's list and TearDown deletes it
// before the kit stops. Motions, the whole-model shift and outside parameters all take effect in
// Tick, which advances a fixed sixtieth of a second, so results depend on the number of ticks and
// not on real time.
class ModelObject : public media_test::ModelFiles {
 protected:
  void SetUp() override {
    ModelFiles::SetUp();
    GetLive2DManager()->Init(device);
    WriteModel("m", R"({"Idle":[{"File":"idle.motion3.json"}],"Tap":[{"File":"tap.motion3.json","FadeInTime":0.2}],"Empty":[]})");
    WriteMotion("m/idle.motion3.json", 1.0f);
    WriteMotion("m/tap.motion3.json", 0.5f);
  }
  void TearDown() override {
    // Deleted while the kit is still running; a test that loaded nothing deletes null, which does
    // nothing.
    delete model;
    GetLive2DManager()->Term();
    GetLive2DManager()->Init(nullptr);
    GetLive2DManager()->Term();
    ModelFiles::TearDown();
  }
  // Overwrites the pointer without deleting, so a test that loads twice has to delete the first
  // model itself.
  void Load(const char *path = "/data/m/m.model3.json") { model = GetLAppLive2DManager()->CreateModel(path, false); }
  float Param(const char *name) { return model->GetParameterValue(GetCubismId(name)); }

  LAppModel *model = nullptr;
};

TEST_F(ModelObject, LoadsEverythingAndReleasesItsBuffers) {
  size_t buffers = CountLoadedBuffers();
  tl2d_test::LogCapture log;
  Load();
  EXPECT_TRUE(model->HasContent());
  EXPECT_EQ(model->GetBoundTextureIds().size(), 1u);
  // Every file buffer taken during the load has been released again by the time CreateModel
  // returns.
  EXPECT_EQ(CountLoadedBuffers(), buffers);
  EXPECT_EQ(log.Count("[APP]load model setting: m.model3.json"), 1);
  EXPECT_EQ(log.Count("[APP]create model: m.moc3"), 1);
  EXPECT_EQ(log.Count("[APP]load motion: idle.motion3.json => [Idle_0]"), 1);
  EXPECT_EQ(log.Count("[APP]delete buffer: /data/m/m.physics3.json"), 1);
}

TEST_F(ModelObject, ReferencesOutsideTheFolderReadAsMissing) {
  Write("secret.moc3", "MOC3");
  // The first two names both lead to the file just written, so HasContent would be true if either
  // were followed. In the third the JSON parser turns the escape into a control character.
  for (const char *moc : {"../secret.moc3", "/data/secret.moc3", "m\\u0001.moc3"}) {
    Write("bad/m.model3.json", std::string("{\"FileReferences\":{\"Moc\":\"") + moc + "\"}}");
    tl2d_test::LogCapture log;
    Load("/data/bad/m.model3.json");
    EXPECT_FALSE(model->HasContent()) << moc;
    EXPECT_EQ(log.Count("secret"), 0) << moc;
    delete model;
    // Keeps TearDown from deleting the last model a second time.
    model = nullptr;
  }
}

TEST_F(ModelObject, AnEmptyTextureNameIsSkipped) {
  WriteModel("e", "{}", "");
  Load("/data/e/m.model3.json");
  EXPECT_TRUE(model->GetBoundTextureIds().empty());
}

TEST_F(ModelObject, WholeModelShiftWeights) {
  Load();
  // An x of 540 stands for a parameter value of 1. Weight 0.5 covers half the remaining way at
  // each tick: 0 to 0.5, then 0.5 + 0.5 * 0.5 = 0.75.
  model->SetParamAllX(540, 0.5f);
  EXPECT_EQ(Param("ParamAll_X"), 0.0f) << "weight below 1 waits for the tick";
  model->Tick();
  EXPECT_FLOAT_EQ(Param("ParamAll_X"), 0.5f);
  model->Tick();
  EXPECT_FLOAT_EQ(Param("ParamAll_X"), 0.75f) << "blended again at every tick";
  model->SetParamAllX(540, 1.0f);
  EXPECT_FLOAT_EQ(Param("ParamAll_X"), 1.0f) << "weight 1 sets at once";
  model->SetParamAllY(960, 1.0f);
  // The vertical sign is turned: a y of 960 gives -1.
  EXPECT_FLOAT_EQ(Param("ParamAll_Y"), -1.0f);
  model->Tick();
  EXPECT_FLOAT_EQ(Param("ParamAll_X"), 1.0f);
  EXPECT_FLOAT_EQ(Param("ParamAll_Y"), -1.0f);
}

TEST_F(ModelObject, StartRule) {
  Load();
  tl2d_test::LogCapture log;
  EXPECT_GT(model->StartMotionAt("Idle", 0, kMotionPriorityIdle), 0);
  // A start needs a higher priority than the running motion's, so an equal one is refused with -1.
  // Force is the exception and replaces even a force motion.
  EXPECT_EQ(model->StartMotionAt("Idle", 0, kMotionPriorityIdle), -1);
  EXPECT_EQ(log.Count("[APP]can't start motion."), 1);
  EXPECT_GT(model->StartMotionAt("Tap", 0, kMotionPriorityNormal), 0);
  EXPECT_EQ(model->StartMotionAt("Tap", 0, kMotionPriorityNormal), -1);
  EXPECT_GT(model->StartMotionAt("Tap", 0, kMotionPriorityForce), 0);
  EXPECT_GT(model->StartMotionAt("Tap", 0, kMotionPriorityForce), 0);
  // One normal start and two forced ones; the refused start is not logged as started.
  EXPECT_EQ(log.Count("[APP]start motion: [Tap_0]"), 3);
  int lines = static_cast<int>(log.Lines().size());
  EXPECT_EQ(model->StartMotionOfGroup("Empty", kMotionPriorityForce), -1);
  EXPECT_EQ(model->StartMotionOfGroup("None", kMotionPriorityForce), -1);
  EXPECT_EQ(static_cast<int>(log.Lines().size()), lines) << "an empty group writes nothing";
}

TEST_F(ModelObject, AMotionEndsAfterItsDurationAtSixtyTicksASecond) {
  Load();
  model->StartMotionAt("Idle", 0, kMotionPriorityNormal);
  for (int i = 0; i < 59; ++i) model->Tick();
  EXPECT_FALSE(model->IsMotionFinished());
  EXPECT_EQ(model->GetCurrentPriority(), kMotionPriorityNormal);
  model->Tick();
  // One second is 60 ticks. The end is checked after 61, so the exact tick on which the motion
  // finishes is left open.
  model->Tick();
  EXPECT_TRUE(model->IsMotionFinished());
  EXPECT_EQ(model->GetCurrentPriority(), 0);
}

TEST_F(ModelObject, AutoIdleStartsIdleWhenMotionsHaveFinished) {
  Load();
  tl2d_test::LogCapture log;
  model->SetAutoIdle(true);
  model->Tick();
  EXPECT_FALSE(model->IsMotionFinished());
  EXPECT_EQ(model->GetCurrentPriority(), kMotionPriorityIdle);
  EXPECT_EQ(log.Count("[APP]start motion: [Idle_0]"), 1);
}

TEST_F(ModelObject, OutsideParametersApplyAtEveryTick) {
  Load();
  model->SetOutsideParameter(GetCubismId("ParamMouthOpenY"), 0.8f, 1.0f);
  model->Tick();
  EXPECT_FLOAT_EQ(Param("ParamMouthOpenY"), 0.8f);
  // Without an entry nothing writes the parameter any more, and Tick does not put it back to its
  // default.
  model->GetOutsideParameters().clear();
  model->Tick();
  EXPECT_FLOAT_EQ(Param("ParamMouthOpenY"), 0.8f) << "the saved value stays";
}

}  // namespace
