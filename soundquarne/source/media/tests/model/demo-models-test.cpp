// The demo models the content build writes load whole through the null
// kit, play every crew motion group and lose their chest sway when asked.
#include "media-character-model.h"
#include "model-fixture.h"
#include "model/registry.h"

namespace {

// Mounts the built content at "/content" and loads crew01 to crew07 through the real load path,
// each with the physics patch off and then on. The kit is started with the test's device after the
// mount, since the models read their files from there. Every listed motion group has to start, and
// the physics text shows whether the patch took effect.
class DemoModels : public media_test::ModelFiles {
 protected:
  void SetUp() override {
    ModelFiles::SetUp();
    ASSERT_GT(kzm_fs_mount("/content", KZM_CONTENT_DATA, "fs", "posix=1"), 0);
    GetLive2DManager()->Init(device);
  }
  void TearDown() override {
    // The Init with null replaces the device given in SetUp, and the second Term stops the kit
    // which that Init started.
    GetLive2DManager()->Term();
    GetLive2DManager()->Init(nullptr);
    GetLive2DManager()->Term();
    kzm_fs_umount("/content");
    ModelFiles::TearDown();
  }
};

TEST_F(DemoModels, EveryCrewModelLoadsAndPlays) {
  for (int index = 1; index <= 7; ++index) {
    char path[96];
    snprintf(path, sizeof path, "/content/graphics/live2d/crew%02d/crew%02d.model3.json", index, index);
    for (bool patch : {false, true}) {
      LAppModel *model = GetLAppLive2DManager()->CreateModel(path, patch);
      EXPECT_TRUE(model->HasContent()) << path;
      EXPECT_EQ(model->GetBoundTextureIds().size(), 1u) << path;
      // Force priority lets each group start while the one before it is still playing.
      for (const char *group : {"Idle", "In", "Ok", "Out", "R_Good", "R_Bad", "R_Verygood"})
        EXPECT_GT(model->StartMotionOfGroup(group, kMotionPriorityForce), 0) << path << " " << group;
      std::string physics = model->GetPhysicsText();
      EXPECT_NE(physics.find("髪揺れ"), std::string::npos) << path;
      // The chest entry is absent exactly when patch is true; the hair entry above stays in both
      // rounds.
      EXPECT_EQ(physics.find("胸揺れ") == std::string::npos, patch) << path;
      delete model;
    }
  }
}

}  // namespace
