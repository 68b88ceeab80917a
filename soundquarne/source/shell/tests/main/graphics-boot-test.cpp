// The shell's 2D engine on the recording executor: the package table of
// the data tree read at start, its resident and shared stages loaded by
// Init and Start, and a resident package that is missing failing the start.
#include <filesystem>
#include <fstream>
#include <string>

#include "app-main.h"
#include "d3d9lite/host_device.h"
#include "ngppack.h"
#include "support/headless-game-config.h"
#include "support/platform-fixture.h"
#include "tl2d-package-loader.h"

namespace {

// Ids 3 (resident), 4 (shared) and 5 (a scene's) of three small packages.
const char kGraphicsTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/>"
    "<row id=\"3\" path=\"resident.ifs\" stage=\"0\" mode=\"1\"/>"
    "<row id=\"4\" path=\"shared.ifs\" stage=\"2\" mode=\"1\"/>"
    "<row id=\"5\" path=\"scene.ifs\" stage=\"5\" mode=\"1\"/></packages>";

// Builds the least a package needs here: one 8 by 8 texture holding one image. Texture and image
// names derive from the package name, so packages in one set do not share them.
ngppack::Package SmallPackage(const std::string &name) {
  ngppack::Package p;
  p.name = name;
  ngppack::Texture texture;
  texture.name = name + "-tex";
  texture.format = "argb8888";
  texture.mag_filter = texture.min_filter = "linear";
  texture.wrap_s = texture.wrap_t = "clamp";
  texture.width = texture.height = 8;
  ngppack::Image image;
  image.name = name + "-image";
  // The upper bounds are twice the texture's side: 2 * 8 = 16.
  const uint16_t rect[4] = {0, 16, 0, 16};
  std::copy(rect, rect + 4, image.uvrect);
  std::copy(rect, rect + 4, image.imgrect);
  image.pixels.seed = 5;
  texture.images = {image};
  p.textures = ngppack::TextureList{"none", {texture}};
  return p;
}

class GraphicsBootTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // The order matters: create_directory makes one level only, so "data" has to come before
    // "data/graphics".
    for (const char *folder : {"data", "data/graphics", "prop", "g_drive"}) std::filesystem::create_directory(folder);
    std::ofstream("game.xml") << app_test::kHeadlessGameConfig;
    ASSERT_TRUE(ReadGameConfig("game.xml", &config_));
    config_.headless = true;
    config_.frames = 2;
    std::ofstream("data/graphics/package_table.xml") << kGraphicsTable;
    ClearQuitRequest();
  }
  void TearDown() override {
    ClearQuitRequest();
    // The test body's CApp is already destroyed here, so any object still counted was left behind
    // by the run, including one whose start failed.
    EXPECT_EQ(d3d9lite::LiveObjectCount(), 0);
    PlatformTest::TearDown();
  }

  // Each name has to be a path of kGraphicsTable without its ".ifs". Call it before Start, which
  // reads the packages; a name left out is how a test makes a package missing.
  void WritePackages(const std::vector<std::string> &names) {
    ngppack::Set set;
    for (const std::string &name : names) set.packages.push_back(SmallPackage(name));
    std::string error;
    ASSERT_TRUE(ngppack::WriteSet(set, "data/graphics", true, &error)) << error;
  }

  // CApp gets this by address; as a fixture member it outlives the application local to each test.
  GameConfig config_;
};

// The scene's package is written too, so id 5 staying unloaded comes from its stage 5 and not from
// an absent file.
TEST_F(GraphicsBootTest, StartLoadsTheResidentAndSharedStagesOnly) {
  WritePackages({"resident", "shared", "scene"});
  CApp app(&config_);
  SetApp(&app);
  app.SetPacing(false);
  ASSERT_TRUE(app.Start()) << Logged();
  EXPECT_TRUE(GraphicUtility::IsPackageLoaded(3));
  EXPECT_TRUE(GraphicUtility::IsPackageLoaded(4));
  EXPECT_FALSE(GraphicUtility::IsPackageLoaded(5));
  app.MainLoop();
  // The loop ends by itself at the config's limit of 2 frames.
  EXPECT_EQ(app.GetFrameCount(), 2);
  app.Term();
  SetApp(nullptr);
  // The application object still exists here, so it is Term, not the destructor, that unloaded the
  // package.
  EXPECT_FALSE(GraphicUtility::IsPackageLoaded(3)) << "the engine stopped with the application";
}

// The table still lists id 3 at stage 0 while only the shared package is on disk.
TEST_F(GraphicsBootTest, AMissingResidentPackageFailsTheStart) {
  WritePackages({"shared"});
  CApp app(&config_);
  SetApp(&app);
  app.SetPacing(false);
  // An EXPECT lets the test go on to Term and SetApp(nullptr) even when it fails, so no pointer to
  // the local application remains.
  EXPECT_FALSE(app.Start());
  EXPECT_TRUE(WaitLogged("the resident graphics packages do not load")) << Logged();
  app.Term();
  SetApp(nullptr);
}

}  // namespace
