// Both crews as their owners drive them: the 2D crew over packages the
// package writer makes, the model crew over model files of the null kit.
#include "gamehelper-crews.h"
#include "media-crew.h"
#include "model/model-fixture.h"
#include "model/registry.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-loader.h"

namespace {

// A crew package: the movie "chara_anime", 60 frames with the crew's labels.
ngppack::Package CrewPackage(const std::string &name) {
  ngppack::Package p = tl2d_test::MakeGraphicsPackage(name, name + "-bitmap");
  ngppack::Animation animation;
  animation.name = animation.movie.name = "chara_anime";
  animation.movie.xmax = 64;
  animation.movie.ymax = 64;
  for (int f = 0; f < 60; f++) ixaw::add_frame(animation.movie.root, {});
  // The frames run from 0 to 59, so "out_end" is also the last frame, the one on which the 2D
  // crew's Update hides its layer.
  animation.movie.root.labels = {{0, "in"},          {10, "neu_loop"}, {20, "kettei"},
                                 {30, "kettei_end"}, {40, "out"},      {59, "out_end"}};
  p.animations = {animation};
  return p;
}

// Holds one crew of either kind through the base class and sets up both the package loader and the
// model manager, so a test can use the 2D crew or the model crew without further preparation.
class Crew : public media_test::ModelFiles {
 protected:
  void SetUp() override {
    ModelFiles::SetUp();
    GraphicUtility::InitPackageLoader();
    GetLive2DManager()->Init(device);
  }
  void TearDown() override {
    // The crew goes first, while the manager and the package loader that its model or layer
    // depends on are still running.
    crew.reset();
    GetLAppLive2DManager()->TickReleases();
    GetLAppLive2DManager()->TickReleases();
    GetLive2DManager()->Term();
    GetLive2DManager()->Init(nullptr);
    GetLive2DManager()->Term();
    GraphicUtility::TermPackageLoader();
    ModelFiles::TearDown();
  }
  // A failed ASSERT here leaves only this helper; the calling test records the failure and runs
  // on.
  void WriteCrewPackages(const std::vector<std::string> &names) {
    std::vector<ngppack::Package> packages;
    for (const std::string &name : names) packages.push_back(CrewPackage(name));
    ngppack::Set set;
    set.packages = packages;
    std::string error;
    ASSERT_TRUE(ngppack::WriteSet(set, root + "/graphics/chara", true, &error)) << error;
  }
  // Replaces the crew of an earlier call and destroys it, so pointers from that call must not be
  // used again. The fixture keeps ownership of the returned object.
  CCrewComponent *Make2D() {
    crew = std::make_unique<CCrewComponent>();
    return static_cast<CCrewComponent *>(crew.get());
  }
  // Model index m's files with every crew motion group.
  void WriteCrewModel(int index) {
    char folder[64];
    snprintf(folder, sizeof folder, "graphics/live2d/crew%02d", index);
    // Builds the groups as JSON members, each naming one motion file, such as
    // "In":[{"File":"In.motion3.json"}], and writes that file beside the model.
    std::string groups;
    for (const char *group : {"In", "Idle", "Ok", "Out", "R_Good", "R_Bad", "R_Verygood"}) {
      if (!groups.empty()) groups += ",";
      groups += std::string("\"") + group + "\":[{\"File\":\"" + group + ".motion3.json\"}]";
      WriteMotion(std::string(folder) + "/" + group + ".motion3.json", 0.5f);
    }
    WriteModel(folder, "{" + groups + "}");
    // The settings file is renamed because GetModelPath looks for crew01.model3.json in folder
    // crew01, not for m.model3.json.
    std::string settings = root + "/" + folder + "/m.model3.json";
    char name[128];
    snprintf(name, sizeof name, "%s/crew%02d.model3.json", folder, index);
    ASSERT_EQ(rename(settings.c_str(), (root + "/" + name).c_str()), 0);
  }

  std::unique_ptr<CCrewComponentBase> crew;
};

TEST_F(Crew, CrewsOutsideTheTableShowCrewOne) {
  WriteCrewPackages({"chara_01a_c001"});
  // 0 and -1 are turned into crew 1 before the lookup, and 1 is the plain case. Only crew 1's
  // package exists, so a successful Create can only have loaded that one.
  for (int32_t id : {0, -1, 104, 1}) {
    CCrewComponent *c = Make2D();
    ASSERT_TRUE(c->Create(id, kCrewOwnerCurrentScene)) << id;
    ASSERT_TRUE(c->Attach(50, 200, 300)) << id;
    EXPECT_NE(c->GetPackage(), nullptr) << id;
  }
}

TEST_F(Crew, AMissingPackageFallsBackToCrewOneThenFails) {
  WriteCrewPackages({"chara_01a_c001"});
  CCrewComponent *c = Make2D();
  // The load for crew 2 gives null, and Create then tries crew 1 at level 0, whose package was
  // written above.
  EXPECT_TRUE(c->Create(2, kCrewOwnerCurrentScene)) << "crew 2's package was never written";
  EXPECT_TRUE(c->Attach(50, 0, 0));
}

TEST_F(Crew, WithoutAnyPackageCreateAndAttachFail) {
  CCrewComponent *c = Make2D();
  // Both the crew's own package and the fallback are missing. Attach then stops at the null
  // package, before it allocates a layer.
  EXPECT_FALSE(c->Create(2, kCrewOwnerCurrentScene));
  EXPECT_FALSE(c->Attach(50, 0, 0));
  EXPECT_EQ(c->GetLayer(), nullptr);
}

TEST_F(Crew, The2DCrewIsHiddenUntilShownAndSlidesByTenths) {
  WriteCrewPackages({"chara_01a_c001"});
  CCrewComponent *c = Make2D();
  ASSERT_TRUE(c->Create(1, kCrewOwnerCurrentScene));
  ASSERT_TRUE(c->Attach(50, 540, 950));
  EXPECT_FALSE(c->GetLayer()->IsVisible());
  c->SetVisible(true);
  EXPECT_TRUE(c->GetLayer()->IsVisible());
  // The first Update moves a tenth of 1500, which is 150; the second a tenth of the remaining
  // 1350, which is 135.
  c->SetSlide(-1500, 0.1f);
  c->Update();
  EXPECT_EQ(c->GetSlideOffset(), -150);
  c->Update();
  EXPECT_EQ(c->GetSlideOffset(), -150 - 135);
  // Far more steps than the slide needs. Once 9 are left, a tenth is 0.9, which is cut to 0, so
  // the offset stays at -1491 and the distance lies between 1 and 9.
  for (int i = 0; i < 200; i++) c->Update();
  EXPECT_LE(c->GetSlideOffset() + 1500, 9);
  EXPECT_GT(c->GetSlideOffset() + 1500, 0) << "stops short of the target";
}

TEST_F(Crew, The2DCrewMovesAtTheNextUpdateAndReactsWithKettei) {
  WriteCrewPackages({"chara_01a_c001"});
  CCrewComponent *c = Make2D();
  ASSERT_TRUE(c->Create(1, kCrewOwnerCurrentScene));
  ASSERT_TRUE(c->Attach(50, 100, 100));
  float x = 0, y = 0;
  // The starting pivot is read rather than assumed, so the checks below compare only differences.
  c->GetLayer()->GetPivotPosition(&x, &y);
  c->SetPosition(300, 400);
  float still_x = 0, still_y = 0;
  c->GetLayer()->GetPivotPosition(&still_x, &still_y);
  EXPECT_EQ(still_x, x);
  // No slide is set, so the layer moves by exactly the change of home position: 300 - 100 and 400
  // - 100.
  c->Update();
  float moved_x = 0, moved_y = 0;
  c->GetLayer()->GetPivotPosition(&moved_x, &moved_y);
  EXPECT_FLOAT_EQ(moved_x - x, 200.0f);
  EXPECT_FLOAT_EQ(moved_y - y, 300.0f);
  for (void (CCrewComponent::*reaction)() :
       {&CCrewComponent::PlayGoodReaction, &CCrewComponent::PlayBadReaction, &CCrewComponent::PlayVeryGoodReaction}) {
    // Returns the clip to "in" before each reaction, so a reaction that did nothing could not pass
    // on the frame left by the one before.
    c->PlayIn();
    (c->*reaction)();
    EXPECT_EQ(c->GetFrame(), c->GetLayer()->GetRootClip()->GetLabelFrame("kettei"));
  }
  // The clip still stands at "kettei", frame 20, which is beyond "neu_loop" at frame 10.
  EXPECT_TRUE(c->IsPastLabel("neu_loop"));
  EXPECT_FALSE(c->IsLive2D());
}

TEST_F(Crew, TheModelCrewShowsAtOnceWithItsOffsets) {
  WriteCrewModel(1);
  WriteCrewModel(7);
  struct Case {
    // index serves only the failure message; the model is really chosen by Create from the crew
    // id.
    int32_t crew, owner, index;
    float scale;
    int32_t x, y;
  };
  // The expected positions are Attach's 200, 300 plus the crew's offsets. The last two cases
  // differ only in the owner, which picks 370, -600 on the result scene and 140, -500 elsewhere.
  const Case cases[] = {{0, 21, 1, 2.5f, 200, 300},
                        {103, kCrewOwnerResultScene, 7, 1.5f, 200 + 370, 300 - 600},
                        {103, kCrewOwnerCurrentScene, 7, 1.5f, 200 + 140, 300 - 500}};
  for (const Case &k : cases) {
    crew = std::make_unique<CLive2DCrewComponent>();
    EXPECT_TRUE(crew->Create(k.crew, k.owner));
    ASSERT_TRUE(crew->Attach(64, 200, 300));
    CCubismModel *model = static_cast<CLive2DCrewComponent *>(crew.get())->GetModel();
    EXPECT_TRUE(model->GetModel()->HasContent()) << k.crew << ": model " << k.index;
    EXPECT_TRUE(model->GetModel()->IsVisible());
    EXPECT_EQ(model->GetModel()->GetScaleX(), k.scale);
    EXPECT_EQ(model->GetPositionX(), k.x);
    EXPECT_EQ(model->GetPositionY(), k.y);
    // Attach asked for "In" and then "Idle"; "In" has already left the queue, so only "Idle" still
    // waits.
    EXPECT_EQ(model->GetMotionQueue(), std::list<std::string>{"Idle"});
    EXPECT_TRUE(crew->IsPastLabel("anything"));
    EXPECT_EQ(crew->GetFrame(), 0);
  }
}

TEST_F(Crew, AModelCrewWithoutCreateDoesNotAttach) {
  crew = std::make_unique<CLive2DCrewComponent>();
  // Without Create there is no model, and Attach returns before touching it. GetModelPath is
  // static and needs none.
  EXPECT_FALSE(crew->Attach(64, 0, 0));
  EXPECT_EQ(std::string(CLive2DCrewComponent::GetModelPath(3)), "/data/graphics/live2d/crew03/crew03.model3.json");
}

}  // namespace
