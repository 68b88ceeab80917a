// The module booted as the cabinet boots, drawing with GL on Mesa, with a
// scene of its own in the main flow's place: crew 1 as the 2D movie and
// crew 95 as a character model, both shown for 300 frames. The frame the
// scene draws at its 60th shows crew 1's "in" picture where its layer lies
// and the model's quad at its position; the shutdown leaves no graphics
// object alive.
#include <string>
#include <vector>

#include "app-main.h"
#include "app-shell-table.h"
#include "app-shutter.h"
#include "app-scene.h"
#include "media-crew.h"
#include "picture-check.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"
#include "ui-boot-scene.h"

namespace {

constexpr int32_t kSceneFrames = 300;
constexpr int32_t kPictureFrame = 60;
// The 2D crew is drawn 1.8 times its movie's size, centred on its
// position; the model's quad (crew 95 has model 2: 2.5 times its 256
// pixel swatch, 100 pixels to the right of where it is shown) lies below,
// partly off the frame.
constexpr int32_t kCrewX = 540, kCrewY = 700;
constexpr float kCrewScale = 1.8f;
constexpr int32_t kModelCrew = 95;
constexpr int32_t kModelX = 440, kModelY = 1700;
constexpr int32_t kModelCentreX = kModelX + 100, kModelHalfSide = 320;

const char kPicture[] = "crew-60.png";
const char kFlatMovie[] = "chara_anime";
const char kFlatRegion[] = "chara_anime/chara_c001_in";

CApp *g_app = nullptr;
GameConfig *g_config = nullptr;

class CCrewRunScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;
  bool OnAttach() override {
    CBaseScene::OnAttach();
    created_ = flat_.Create(1, kCrewOwnerCurrentScene) && flat_.Attach(50, kCrewX, kCrewY) &&
               model_.Create(kModelCrew, kCrewOwnerCurrentScene) && model_.Attach(60, kModelX, kModelY);
    // As every scene does: the boot leaves the shutter closed.
    CShutter::GetInstance()->Open(true, false);
    if (created_) {
      flat_.SetVisible(true);
      flat_.PlayIn();
    }
    return true;
  }
  void OnDetach(bool release_all) override {
    flat_.Release();
    model_.Release();
    CBaseScene::OnDetach(release_all);
  }
  void OnMove(bool returned, intptr_t data) override {
    CBaseScene::OnMove(returned, data);
    if (!created_ || ++frames_ > kSceneFrames) {
      RequestQuit();
      return;
    }
    flat_.Update();
    model_.Update();
    // The render of this frame is the scene's frames_-th picture.
    if (frames_ == kPictureFrame) g_config->png_at.push_back({g_app->GetFrameCount() + 1, kPicture});
  }
  void OnRender() override {
    CBaseScene::OnRender();
    flat_.Draw();
    model_.Draw();
  }

 private:
  CCrewComponent flat_;
  CLive2DCrewComponent model_;
  bool created_ = false;
  int32_t frames_ = 0;
};

CProcess *CreateCrewRunScene() { return new CCrewRunScene; }

// The module's table with the scene in the main flow's place, in the
// scenes' list.
std::vector<CProcessTable> TableWithCrewScene() {
  std::vector<CProcessTable> table;
  for (const CProcessTable *row = GetShellProcessTable(); row->id != kProcessTableEnd; ++row) {
    table.push_back(*row);
    if (row->id != kMainFlowProcessId) continue;
    table.back().factory = CreateCrewRunScene;
    table.back().list = FindProcessRecord(GetShellProcessTable(), kBootSceneProcessId)->list;
  }
  table.push_back({kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr});
  return table;
}

// Where the crew's layer puts a region of its movie in the frame.
bool FlatRegionInFrame(const picture_check::Layout &layout, const std::string &region, picture_check::Rect *out,
                       std::string *error) {
  picture_check::Rect in_movie;
  if (!picture_check::FindRegion(layout, region, &in_movie, error)) return false;
  for (const layoutgen::Package &package : layout.packages)
    for (const layoutgen::Movie &movie : package.movies) {
      if (movie.name != kFlatMovie) continue;
      auto place = [](int32_t centre, int at, int size) {
        return centre + static_cast<int>((static_cast<float>(at) - static_cast<float>(size) * 0.5f) * kCrewScale);
      };
      out->x = place(kCrewX, in_movie.x, movie.width);
      out->y = place(kCrewY, in_movie.y, movie.height);
      out->width = static_cast<int>(static_cast<float>(in_movie.width) * kCrewScale);
      out->height = static_cast<int>(static_cast<float>(in_movie.height) * kCrewScale);
      return true;
    }
  *error = "no movie chara_anime";
  return false;
}

class CrewRunTest : public app_test::PlatformTest {};

TEST_F(CrewRunTest, TheFlatCrewAndTheModelShowAndTheShutdownFreesEverything) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  config.recording_executor = false;
  // Ends a run whose scene never came.
  config.frames = 40000;
  g_config = &config;
  const std::vector<CProcessTable> table = TableWithCrewScene();
  ClearQuitRequest();
  {
    CApp app(&config);
    g_app = &app;
    SetApp(&app);
    app.SetPacing(false);
    app.SetProcessTable(table.data());
    ASSERT_TRUE(app.Start()) << Logged();
    app.MainLoop();
    app.Term();
    SetApp(nullptr);
  }
  ClearQuitRequest();
  EXPECT_NE(Logged().find("shutdown: graphics objects alive: 0"), std::string::npos) << Logged();

  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(kPicture, &picture, &error)) << error;
  picture_check::Layout layout;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES "/crew.xml", &layout, &error)) << error;
  picture_check::Rect flat;
  ASSERT_TRUE(FlatRegionInFrame(layout, kFlatRegion, &flat, &error)) << error;
  uint32_t expected = 0;
  ASSERT_TRUE(picture_check::ImageMean(layout, kFlatRegion, picture_check::Options().font, &expected, &error))
      << error;
  const uint32_t found = picture_check::MeanColour(picture, flat);
  for (int shift : {16, 8, 0})
    EXPECT_NEAR(static_cast<int>(found >> shift & 0xFF), static_cast<int>(expected >> shift & 0xFF), 12)
        << std::hex << "the crew's picture: #" << found << ", expected #" << expected;
  // The model's quad covers its place; the frame stays clear beside both.
  const picture_check::Rect model = {kModelCentreX - kModelHalfSide, kModelY - kModelHalfSide, 2 * kModelHalfSide,
                                     2 * kModelHalfSide};
  const picture_check::Rect inside = {model.x + 8, model.y + 8, model.width - 16, model.height - 16};
  EXPECT_GT(picture_check::Coverage(picture, inside, 0xFF000000u, 16), 0.99);
  const picture_check::Rect beside_model = {0, model.y, model.x - 8, model.height};
  const picture_check::Rect beside_flat = {flat.x + flat.width + 8, 0, picture.width, flat.y + flat.height};
  for (const picture_check::Rect &clear : {beside_model, beside_flat})
    EXPECT_LT(picture_check::Coverage(picture, clear, 0xFF000000u, 16), 0.01) << clear.x << "," << clear.y;
}

}  // namespace
