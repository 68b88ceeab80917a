// A quit while the card entry's load thread loads the entry's packages, in
// the module booted headless as the cabinet boots: each package load needs
// the main thread for a part of it, so the shutdown, joining the scene's
// thread, must serve that part or wait for ever. The shutdown returns,
// leaves no thread of the run behind, and the files the cabinet keeps are
// as they were before the entry began.
#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "app-main.h"
#include "app-pjo-scene.h"
#include "stub-scene-table.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"

namespace {

constexpr int32_t kQuitRunEntryProcess = 21;
// Generous: the device boot runs on its own thread beside the frames.
constexpr int kQuitRunEntryFrames = 20000;

// Up to the boot's warning scene, whose second call hands over to the
// card entry.
const std::vector<StubSceneRow> kQuitRunToTheCardEntry = {
    {1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}};

int QuitRunThreads() {
  int threads = 0;
  for (const auto &task : std::filesystem::directory_iterator("/proc/self/task")) threads += task.is_directory();
  return threads;
}

class EntryQuitRunTest : public app_test::PlatformTest {};

TEST_F(EntryQuitRunTest, AQuitWhileTheEntryLoadsEndsTheShutdownWithNothingLeftRunningOrLost) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  UseStubScenes(kQuitRunToTheCardEntry);
  ClearQuitRequest();
  ClearDebugTraces();
  const int threadsBefore = QuitRunThreads();
  CApp app(&config);
  SetApp(&app);
  app.SetPacing(false);
  ASSERT_TRUE(app.Start());
  CPJOBaseScene *entry = nullptr;
  for (int frame = 0; frame < kQuitRunEntryFrames && entry == nullptr; ++frame) {
    app.RunFrame();
    entry = dynamic_cast<CPJOBaseScene *>(app.GetDispatcher()->Find(kQuitRunEntryProcess));
  }
  ASSERT_NE(entry, nullptr) << Logged();
  const std::map<std::string, std::string> atEntry = app_test::KeptFiles();
  // The attach, then the first move starts the load thread.
  app.RunFrame();
  app.RunFrame();
  ASSERT_EQ(entry->GetPhase(), kPjoPhaseLoading);
  ASSERT_FALSE(entry->IsLoaded()) << "the quit comes while the thread loads";
  RequestQuit();
  app.Term();
  SetApp(nullptr);
  ClearQuitRequest();
  bool detached = false;
  for (const std::string &line : ReadCrashTrace())
    detached = detached || line.find("CCardEntryScene::OnDetach") != std::string::npos;
  EXPECT_TRUE(detached);
  EXPECT_EQ(QuitRunThreads(), threadsBefore);
  EXPECT_EQ(app_test::KeptFiles(), atEntry);
}

}  // namespace
