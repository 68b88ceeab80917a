// The application headless on the recording executor, as the thread
// checker runs it: the device boot's thread, the flows over the stub
// scenes, the watchdog and a data-store check, all at once.
#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app-debug-config.h"
#include "app-main.h"
#include "app-rom-check.h"
#include "app-watchdog.h"
#include "device-card-id.h"
#include "device-game-queries.h"
#include "device-mirtintr.h"
#include "gamehelper-cabinet.h"
#include "d3d9lite/host_device.h"
#include "kzm-thread.h"
#include "stub-scene-table.h"
#include "tl2d-bitmap-font.h"
#include "music-demo.h"
#include "picture-check.h"
#include "pwio-host.h"
#include "support/headless-game-config.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"
#include "ui-taboo.h"

namespace {

class HeadlessRunTest : public app_test::PlatformTest {
 protected:
  // Frames, unpaced, until the log holds text (looked for every few frames).
  bool RunFramesUntilLogged(CApp *app, const std::string &text) {
    for (int frame = 0; frame < 200000; ++frame) {
      app->RunFrame();
      if (frame % 16 == 0 && Logged().find(text) != std::string::npos) return true;
    }
    return false;
  }
};

// One play through the flows: the stubs return at once, the card entry's
// mode select leaves play mode 0, the play (given no request by the music select's
// stub) returns at once without a stage, and the result's stub leaves a
// stage that ends the credit.
const std::vector<StubSceneRow> kOnePlay = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {22, 0, 0},        {27, 0, 0},
    {28, 0, 0, 0, -1}, {41, 0, 0}, {30, 0, 0}, {8, 0, 0}, {17, 0, 0}, {15, 0, 0, -1, 1}, {16, 0, 0}, {33, 0, 0}, {9, 0, 0}};

// The device boot's thread (its passes back to back), the flows and their
// stub scenes, the watchdog and a data-store check, all at once; then the
// frame limit ends the loop.
TEST_F(HeadlessRunTest, SceneThreadsWatchdogAndCheckerTogether) {
  for (const char *folder : {"data", "prop", "g_drive"}) std::filesystem::create_directory(folder);
  std::ofstream("data/a.bin") << std::string(300000, 'x');
  std::ofstream("data/" APP_DATA_LIST_NAME)
      << R"({"metadata":{"files":{"file":[{"path":"a.bin","size":300000,"sha1":"0000000000000000000000000000000000000000"}]}}})";
  GameConfig config;
  ASSERT_TRUE(app_test::ReadHeadlessRunConfig(&config));
  UseStubScenes(kOnePlay);
  ClearQuitRequest();
  StartWatchdog(10, 60000);
  {
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start());
    CExtDrmFSChecker checker("/data");
    ASSERT_TRUE(checker.IsLoaded());
    checker.Start(1);
    EXPECT_TRUE(RunFramesUntilLogged(&app, "Flow: 2: 5 returned 0 -> 4")) << Logged();
    // Two more frames are enough.
    config.frames = app.GetFrameCount() + 2;
    app.MainLoop();
    EXPECT_EQ(app.GetFrameCount(), config.frames);
    for (int i = 0; i < 20000 && checker.GetState() == kDataStoreRunning; ++i) kzm_thread_delay(1);
    EXPECT_EQ(checker.GetState(), kDataStoreBad);  // the listed digest is not the file's
    app.Term();
    SetApp(nullptr);
  }
  StopWatchdog();
  ClearQuitRequest();
  const std::string log = Logged();
  size_t at = 0;
  for (const char *line : {"Flow: 2: -1 returned 0 -> 1", "Flow: 2: 4 returned 2147483647 -> 21",
                           "Flow: 2: 21 returned 0 -> 8", "Flow: 2: 17 returned 0 -> 18",
                           "CGameScene: no play request: nothing is played", "Flow: 2: 18 returned 0 -> 15",
                           "Flow: 2: 15 returned 0 -> 5", "Flow: 5: 9 returned 0 -> 2147483647",
                           "Flow: 2: 5 returned 0 -> 4"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
  EXPECT_EQ(d3d9lite::LiveObjectCount(), 0);
}

TEST_F(HeadlessRunTest, DevicesAskTheGameHelpersOnceTheShellStarted) {
  for (const char *folder : {"data", "prop", "g_drive"}) std::filesystem::create_directory(folder);
  std::string text = app_test::kHeadlessGameConfig;
  text.replace(text.find("<major __type=\"s32\">1</major><minor __type=\"s32\">0</minor>"),
               std::strlen("<major __type=\"s32\">1</major><minor __type=\"s32\">0</minor>"),
               "<major __type=\"s32\">3</major><minor __type=\"s32\">7</minor>");
  std::ofstream("game.xml") << text;
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  config.headless = true;
  config.frames = 2;
  ClearQuitRequest();
  {
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(GetPartnerVersionMajor(), 3);
    EXPECT_EQ(GetPartnerVersionMinor(), 7);
    SetGameEndSaved(1);
    EXPECT_TRUE(DeviceIsGameEndSaved());
    SetGameEndSaved(0);
    EXPECT_FALSE(DeviceIsGameEndSaved());
    app.MainLoop();
    app.Term();
    SetApp(nullptr);
  }
  ClearQuitRequest();
}

// The system print rasterises its fonts into the engine's glyph textures:
// made before the engine had its device, every print font was left empty
// and no scene's print reached the screen.
TEST_F(HeadlessRunTest, TheSystemPrintHasItsGlyphsOnceTheShellStarted) {
  for (const char *folder : {"data", "data/graphics", "prop", "g_drive"}) std::filesystem::create_directory(folder);
  app_test::LinkPrintFonts();
  std::ofstream("game.xml") << app_test::kHeadlessGameConfig;
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  config.headless = true;
  config.frames = 1;
  ClearQuitRequest();
  {
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start());
    for (int32_t font : {0, 1, 2}) EXPECT_TRUE(TL2D::BitmapFont::HasGlyphs(font, false, "process 12")) << font;
    app.Term();
    SetApp(nullptr);
  }
  ClearQuitRequest();
  std::filesystem::remove_all("data/graphics");
  EXPECT_EQ(d3d9lite::LiveObjectCount(), 0);
}

// The code a card of this UID gets under the key in force.
std::string CardCode() {
  CardIdRecord record = {1, {}, {}};
  EXPECT_EQ(ParseCardUid(record.uid, "E004010012345678"), kCardIdOk);
  CardIdEncode(&record);
  return record.code;
}

TEST_F(HeadlessRunTest, TheGameConfigurationNamesTheCardIdKey) {
  for (const char *folder : {"data", "prop", "g_drive"}) std::filesystem::create_directory(folder);
  const std::string built_in = CardCode();
  const struct {
    const char *key;
    bool changes_codes;
  } cases[] = {{"", false}, {"Hb4!Qz8@Lm2#Wx6$Rt0%Kc9*", true}, {"AAAAAAAAAAAAAAAAAAAAAAAA", false}};
  for (const auto &c : cases) {
    std::string text = app_test::kHeadlessGameConfig;
    text.insert(text.rfind("</config>"), std::string("<card_id_key __type=\"str\">") + c.key + "</card_id_key>");
    std::ofstream("game.xml") << text;
    GameConfig config;
    ASSERT_TRUE(ReadGameConfig("game.xml", &config));
    config.headless = true;
    config.frames = 2;
    ClearQuitRequest();
    {
      CApp app(&config);
      SetApp(&app);
      app.SetPacing(false);
      ASSERT_TRUE(app.Start());
      app.MainLoop();
      EXPECT_EQ(CardCode() != built_in, c.changes_codes) << c.key;
      app.Term();
      SetApp(nullptr);
    }
    SetCardIdKey(nullptr);
    ClearQuitRequest();
  }
  EXPECT_TRUE(WaitLogged("card-ID key refused")) << Logged();
  EXPECT_EQ(Logged().find("AAAAAAAA"), std::string::npos) << "the refused key was logged";
}

// The start-up reads the forbidden words of the data tree; without the
// file it says so once and names pass.
TEST_F(HeadlessRunTest, TheStartLoadsTheTabooList) {
  for (const char *folder : {"data", "data/others", "prop", "g_drive"})
    std::filesystem::create_directory(folder);
  std::ofstream("game.xml") << app_test::kHeadlessGameConfig;
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  config.headless = true;
  config.frames = 1;
  // "TAB", the CRC-32 of the rest, six numbers and one word per list.
  const char kTaboo[] = "TAB\x37\xe9\x4b\x05\n1,0,0,0,0,0\na,ngname\nb,x\nc,x\nd,x\ne,x\nf,x\n";
  for (bool present : {false, true}) {
    if (present) std::ofstream("data/others/taboo", std::ios::binary) << kTaboo;
    ClearQuitRequest();
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(GetTabooList()->IsTaboo("NGNAME"), present);
    app.Term();
    SetApp(nullptr);
  }
  ClearQuitRequest();
  EXPECT_TRUE(WaitLogged("taboo file /data/others/taboo not loaded: cannot be read whole")) << Logged();
}

}  // namespace

// The unplayable-notes check started first by "notes_check" 2, over the
// demo music database and charts, drawn on GL: one music a frame until the
// CSV holds lines of the listed musics only, the cabinet's files as they
// were, the end screen's text in its band and nowhere else, and TEST leads
// on to the test mode.
namespace {

constexpr int kNotesCheckFrameLimit = 20000;
// Frames after the CSV is complete, when the end screen is pictured.
constexpr int kNotesEndScreenAfter = 3;
const char kNotesEndScreenPicture[] = "notes-check-end.png";
// Where the end screen prints: from x 30, over the rows 40 to 190.
const picture_check::Rect kNotesEndScreenBand = {30, 40, 10000, 151};

std::vector<picture_check::Rect> OutsideTheNotesBand(int width, int height) {
  const picture_check::Rect &b = kNotesEndScreenBand;
  return {{0, 0, width, b.y}, {0, b.y + b.height, width, height - b.y - b.height}, {0, b.y, b.x, b.height}};
}

}  // namespace

TEST_F(HeadlessRunTest, NotesCheckRunsFirstOverTheListedMusics) {
  for (const char *folder : {"data", "data/graphics", "data/others", "prop", "g_drive"})
    std::filesystem::create_directory(folder);
  app_test::LinkPrintFonts();
  std::filesystem::create_directory_symlink(std::string(KZM_CONTENT_DATA) + "/music", "data/music");
  std::ofstream("data/others/music_db.xml") << music_db_demo();
  std::ofstream("CheckTargetMusic.txt") << "101\n104\n1259\n";
  std::ofstream("input.txt") << "0 button 0 up\n";
  GameConfig config;
  ASSERT_TRUE(app_test::ReadHeadlessRunConfig(&config));
  config.recording_executor = false;
  config.input_file = "input.txt";
  GetApplicationConfig().SetInt("notes_check", 2);
  ClearQuitRequest();
  std::map<std::string, std::string> keptAtStart, keptAtEnd;
  {
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start());
    bool written = false;
    for (int frame = 0; frame < kNotesCheckFrameLimit; ++frame) {
      app.RunFrame();
      const std::string log = Logged();
      if (keptAtStart.empty() && log.find("-> 38") != std::string::npos) keptAtStart = app_test::KeptFiles();
      if (!written && log.find("notes check written to ImpossibleNotes.csv") != std::string::npos) {
        written = true;
        keptAtEnd = app_test::KeptFiles();
        config.png_at.push_back({app.GetFrameCount() + kNotesEndScreenAfter, kNotesEndScreenPicture});
        const std::string press = std::to_string(kNotesEndScreenAfter + 2) + " button 0 down\n" +
                                  std::to_string(kNotesEndScreenAfter + 3) + " button 0 up\n";
        EXPECT_EQ(pwio_host_script_add(press.c_str()), PWIO_OK);
      }
      if (written && log.find("TestMenu: process 43") != std::string::npos) break;
    }
    app.Term();
    SetApp(nullptr);
  }
  GetApplicationConfig().SetInt("notes_check", 0);
  ClearQuitRequest();
  app_test::ExpectLoggedInOrder(Logged(), {"Flow: 2: -1 returned 0 -> 38", "notes check written to ImpossibleNotes.csv",
                                           "Flow: 2: 38 returned", "TestMenu: process 43"});

  std::ifstream in("ImpossibleNotes.csv", std::ios::binary);
  std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(csv.rfind("musicID,level,point,beat,reason\n", 0), 0u) << csv;
  // The listed musics in the database's order, each by difficulty; the
  // generated music gives no line.
  std::istringstream lines(csv.substr(csv.find('\n') + 1));
  std::vector<std::pair<int, int>> order;
  for (std::string line; std::getline(lines, line);) {
    ASSERT_TRUE(line.rfind("101,", 0) == 0 || line.rfind("104,", 0) == 0) << line;
    order.push_back({std::stoi(line), std::stoi(line.substr(4))});
  }
  EXPECT_FALSE(order.empty());
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << csv;

  // What the cabinet keeps, the CSV aside, is untouched by the check.
  keptAtEnd.erase("ImpossibleNotes.csv");
  ASSERT_FALSE(keptAtStart.empty());
  keptAtStart.erase("ImpossibleNotes.csv");
  for (const auto &[path, bytes] : keptAtEnd) {
    auto before = keptAtStart.find(path);
    EXPECT_TRUE(before != keptAtStart.end() && before->second == bytes) << path;
  }
  EXPECT_EQ(keptAtStart.size(), keptAtEnd.size());

  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(kNotesEndScreenPicture, &picture, &error)) << error;
  EXPECT_GT(picture_check::Coverage(picture, kNotesEndScreenBand, app_test::kBlack, 40), 0.005);
  for (const picture_check::Rect &outside : OutsideTheNotesBand(picture.width, picture.height))
    EXPECT_EQ(picture_check::Coverage(picture, outside, app_test::kBlack, 40), 0.0)
        << outside.x << "," << outside.y << " " << outside.width << "x" << outside.height;
}
