// The game over's attach and detach over the content's packages, with the
// I/O board's script back end tracing its outputs: without package 4 (its
// layers) or package 5 the graphics data are reported broken and the
// attach fails before anything is built or the play-end request is
// queued; the detach leaves every lamp and LED off and the third
// amplifier channel at the attract's level, whatever the play left lit.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app-scene.h"
#include "component/component-fixture.h"
#include "device-jrma.h"
#include "device-table.h"
#include "game-over-scene.h"
#include "gamedata-boot-check.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamedata-partner-player.h"
#include "gamehelper-charts.h"
#include "gameover/gameover-scene.h"
#include "layoutgen.h"
#include "pwio-host.h"
#include "pwio.h"
#include "support/extend-answer.h"
#include "tl2d-engine.h"
#include "tl2d-fixture.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"

namespace {

constexpr int32_t kLayersPackage = 4, kPlainPackage = 5;
constexpr int32_t kAttractAuxLevel = 1, kLoudAuxLevel = 10;

// The lamps and LEDs the trace last set ("led <bit>", "lamp <n>"), with
// what each was set to.
std::map<std::string, int> TracedLights(const std::string &trace) {
  std::ifstream in(trace);
  std::map<std::string, int> lights;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string frame, call, which;
    int value = 0;
    words >> frame >> call >> which >> value;
    if (call == "jrma_control_button_led") lights["lamp " + which] = value;
    if (call != "jrma_control_led_bright") continue;
    const unsigned long bits = std::stoul(which, nullptr, 16);
    for (int bit = 0; bit < 32; ++bit)
      if (bits >> bit & 1) lights["led " + std::to_string(bit)] = value;
  }
  return lights;
}

class GameOverAttachTest : public app_component_test::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    std::string error;
    ASSERT_TRUE(layoutgen::ReadTable(std::string(APP_CONTENT_GRAPHICS) + "/packages.xml", &table_, &error)) << error;
    layoutgen::CompleteTable(&table_);
    ASSERT_NO_FATAL_FAILURE(WritePackages());
    const std::string xml = layoutgen::TableXml(table_);
    ASSERT_EQ(ParseGraphicPackageTable(xml.data(), xml.size()), 0);
    ClearDataErrorReport();
    InstallGameHelperRules();
    CreateAllGameData();
  }
  void TearDown() override {
    if (traced_) {
      DestroyIODevices();
      pwio_host_config none = {};
      none.backend = PWIO_BACKEND_ABSENT;
      pwio_host_configure(&none);
    }
    DestroyAllGameData();
    SetGameRuleHooks(nullptr);
    ClearDataErrorReport();
    ClearGraphicPackageTable();
    ComponentTest::TearDown();
  }

  // Package 4 and the characters' pictures of the game over's manifest,
  // package 5 of the card out's.
  void WritePackages() {
    app_component_test::WriteCachedPackages(root, "game-over", [this](std::vector<layoutgen::Package> *out) {
      for (const char *manifest : {"game-over.xml", "card-out.xml"}) {
        std::vector<layoutgen::Package> read;
        std::string why;
        ASSERT_TRUE(layoutgen::ReadManifest(std::string(APP_CONTENT_GRAPHICS) + "/" + manifest, &read, &why)) << why;
        const bool pictures = std::string(manifest) == "game-over.xml";
        for (layoutgen::Package &package : read) {
          if (package.id == kLayersPackage || package.id == kPlainPackage) package.path = PackagePath(package.id);
          else if (!pictures || package.id >= 0) continue;
          out->push_back(package);
        }
      }
    });
  }
  std::string PackagePath(int32_t id) const { return layoutgen::ResolvePath(table_, table_.rows.at(id), "J"); }

  // The board with no input, tracing every output change.
  void StartTracedBoard() {
    const std::string script = ::testing::TempDir() + "game-over-board-" + std::to_string(getpid()) + ".txt";
    std::ofstream(script) << "";
    trace_ = ::testing::TempDir() + "game-over-trace-" + std::to_string(getpid()) + ".txt";
    pwio_host_config config = {};
    config.backend = PWIO_BACKEND_SCRIPT;
    config.script_path = script.c_str();
    config.trace_path = trace_.c_str();
    ASSERT_EQ(pwio_host_configure(&config), PWIO_OK);
    traced_ = true;
    int status = 0;
    ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
    for (int poll = 0; poll < 3; ++poll) pw_io_is_active2(1, &status, 0);
    ASSERT_TRUE(CreateIODevices());
  }

  // The service's one game-over entry with the setting text.
  static void ReadEntry(const std::string &setting) {
    result_test::ReadExtendAnswer(
        "<info><extend_id __type=\"u32\">1</extend_id><extend_type __type=\"s32\">1</extend_type>"
        "<param_num_1 __type=\"s32\">3</param_num_1><param_num_2 __type=\"s32\">0</param_num_2>"
        "<param_num_3 __type=\"s32\">0</param_num_3><param_num_4 __type=\"s32\">5</param_num_4>"
        "<param_num_5 __type=\"s32\">0</param_num_5><param_str_2 __type=\"str\">A</param_str_2>"
        "<param_str_3 __type=\"str\">B</param_str_3><param_str_4 __type=\"str\">C</param_str_4>"
        "<param_str_5 __type=\"str\">" + setting + "</param_str_5></info>");
  }

  layoutgen::Table table_;
  tl2d_test::LogCapture log_;
  std::string trace_;
  bool traced_ = false;
};

TEST_F(GameOverAttachTest, AMissingPackageFailsTheAttach) {
  for (int32_t missing : {kLayersPackage, kPlainPackage}) {
    ASSERT_TRUE(std::filesystem::remove(root + "/graphics/" + PackagePath(missing))) << missing;
    std::unique_ptr<CProcess> process(CreateGameoverScene());
    auto *scene = dynamic_cast<CBaseScene *>(process.get());
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->OnAttach()) << missing;
    EXPECT_TRUE(GetDataErrorReport().raised) << missing;
    EXPECT_STREQ(GetDataErrorReport().title, "HDD DATA ERROR (GRAPHIC)") << missing;
    EXPECT_EQ(log_.Count("play-end request"), 0) << missing;
    process.reset();
    // The package the attach did load goes, the missing one comes back.
    for (int32_t id : {kLayersPackage, kPlainPackage}) GraphicUtility::ReleasePackage(id, true);
    ClearDataErrorReport();
    ASSERT_NO_FATAL_FAILURE(WritePackages());
  }
}

// The counts a log line "<text> <count>" carried.
std::vector<int> LoggedCounts(tl2d_test::LogCapture &log, const std::string &text) {
  std::vector<int> counts;
  for (const std::string &line : log.Lines()) {
    const size_t at = line.find(text);
    if (at != std::string::npos) counts.push_back(std::stoi(line.substr(at + text.size())));
  }
  return counts;
}

// The show past the partner edition's stay: it ends there, the cabinet's
// own stay of a minute runs on (its end is the timing rules' case).
TEST_F(GameOverAttachTest, TheShowRunsItsCountsAndTheSettingDisablesItsLayers) {
  constexpr int32_t kFrames = kGameOverShutterWait + kGameOverPartnerStay + 60;
  const struct {
    const char *name, *setting;
    bool partner;
    std::vector<int> ends;
    bool banner, infoBehindBackdrop;
  } kCases[] = {
      {"as delivered", "", false, {}, true, false},
      {"banner and window disabled", "thank: - info_win: -", false, {}, false, true},
      {"the partner edition", "", true, {kGameOverPartnerStay + 1}, true, false},
  };
  for (const auto &c : kCases) {
    ASSERT_NO_FATAL_FAILURE(ReadEntry(c.setting));
    GetPlayerMirtInfo()->SetPlayerValue(c.partner ? 1 : 0);
    tl2d_test::LogCapture log;
    CGameoverScene scene;
    ASSERT_TRUE(scene.OnAttach()) << c.name;
    TL2D::CLayer *info = scene.GetLayer(kInfoWindowLayer), *backdrop = scene.GetLayer(kBackdropLayer);
    ASSERT_TRUE(info && backdrop && scene.GetLayer(kThankLayer)) << c.name;
    EXPECT_EQ(scene.GetLayer(kThankLayer)->IsVisible(), c.banner) << c.name;
    EXPECT_EQ(info->GetPriority() < backdrop->GetPriority(), c.infoBehindBackdrop) << c.name;
    for (int32_t frame = 0; frame < kFrames && log.Count("the show ends at count") == 0; ++frame) {
      scene.OnMove(false, 0);
      scene.OnRender();
      TL2D::Period(1.0f / 60.0f);
    }
    EXPECT_EQ(LoggedCounts(log, "shown at count "), std::vector<int>{kGameOverShutterWait + 1}) << c.name;
    EXPECT_EQ(LoggedCounts(log, "crew voice asked for at count "), std::vector<int>{kGameOverCrewVoiceCount})
        << c.name;
    EXPECT_EQ(LoggedCounts(log, "the show ends at count "), c.ends) << c.name;
    scene.OnDetach();
  }
  GetPlayerMirtInfo()->SetPlayerValue(0);
}

TEST_F(GameOverAttachTest, TheDetachTurnsTheLightsOffAndTheAmplifierBackToTheAttract) {
  ASSERT_NO_FATAL_FAILURE(StartTracedBoard());
  CJRMADevice *io = GetJRMADevice();
  ASSERT_NE(io, nullptr);
  int32_t levels[kVolumeChannelCount];
  SetAuxVolumeLevel(kAttractAuxLevel);
  io->GetVolume(levels);
  const int32_t attractLevel = levels[2];
  std::unique_ptr<CProcess> process(CreateGameoverScene());
  auto *scene = dynamic_cast<CBaseScene *>(process.get());
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(scene->OnAttach());
  // What the play may have left: everything lit, the channel loud.
  io->SetAllLedColor(200, 200, 200);
  io->SetAllButtonLamps(true);
  SetAuxVolumeLevel(kLoudAuxLevel);
  UpdateIODevices();
  const std::map<std::string, int> lit = TracedLights(trace_);
  ASSERT_FALSE(lit.empty());
  for (const auto &[light, value] : lit) EXPECT_NE(value, 0) << light << " was lit";

  scene->OnDetach();
  UpdateIODevices();
  const std::map<std::string, int> after = TracedLights(trace_);
  EXPECT_EQ(after.size(), lit.size());
  for (const auto &[light, value] : after) EXPECT_EQ(value, 0) << light;
  io->GetVolume(levels);
  EXPECT_EQ(levels[2], attractLevel);
}

}  // namespace
