// The package download scene under a caller that calls it once, with no
// download running (the credit library is not started), so that it only
// waits for the common data: it leaves once the common request has its
// answer, and 1800 frames after its start while the game server stays
// silent (the request keeps running).
#include <gtest/gtest.h>

#include "app-dispatcher.h"
#include "app-sequence.h"
#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "scene-download.h"
#include "support/platform-fixture.h"

namespace download_scene_test {

constexpr int32_t kCallerId = 2, kDownloadId = 1;

// The frame the server answers the common request on; -1: never.
int32_t g_answerFrame = -1;
CDispatcher *g_dispatcher = nullptr;

bool StartCommonRequest() { return true; }
int32_t CommonRequestState() {
  bool answered = g_answerFrame >= 0 && g_dispatcher->GetFrame() >= g_answerFrame;
  return answered ? kRequestDone : kRequestRunning;
}
const CommonRequestHooks kServer = {StartCommonRequest, CommonRequestState};

// Calls the scene once and keeps the frames of the call and the return.
class CallOnce : public CSequence {
 public:
  static int32_t called, returned;

  bool OnAttach(intptr_t) override {
    called = GetDispatcher()->GetFrame();
    CallProcess(kDownloadId, 0, false, false);
    return true;
  }
  void OnMove(bool back, intptr_t) override {
    if (back && returned < 0) returned = GetDispatcher()->GetFrame();
  }
};
int32_t CallOnce::called = -1, CallOnce::returned = -1;

CProcess *MakeCallOnce() { return new CallOnce; }

const int32_t kNoIds[] = {kProcessTableEnd};
const CProcessTable kTable[] = {
    {kCallerId, 1, MakeCallOnce, "CALLER", kNoIds, kNoIds},
    {kDownloadId, 4, CreatePackageDownLoadScene, "ONLINEUPDATE", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

class DownloadSceneTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    app_test::PlatformTest::SetUp();
    SetCommonRequestHooks(&kServer);
  }
  void TearDown() override {
    SetCommonRequestHooks(nullptr);
    DestroyAllGameData();
    app_test::PlatformTest::TearDown();
  }
  // The frames from the call to the return (-1: none within the limit),
  // the common data loading afresh.
  int32_t RunScene(int32_t answerAfter) {
    DestroyAllGameData();
    CreateAllGameData();
    CallOnce::called = CallOnce::returned = -1;
    CDispatcher dispatcher(kTable);
    g_dispatcher = &dispatcher;
    EXPECT_TRUE(dispatcher.PostCreate(kCallerId, 0));
    for (int32_t frame = 0; frame < 4000 && CallOnce::returned < 0; ++frame) {
      if (CallOnce::called >= 0 && answerAfter >= 0 && g_answerFrame < 0)
        g_answerFrame = CallOnce::called + answerAfter;
      dispatcher.Move();
      dispatcher.EndFrame();
    }
    g_dispatcher = nullptr;
    g_answerFrame = -1;
    return CallOnce::returned < 0 ? -1 : CallOnce::returned - CallOnce::called;
  }
};

TEST_F(DownloadSceneTest, TheSceneLeavesOnTheAnswerOrAfter1800FramesOfSilence) {
  const struct {
    const char *name;
    int32_t answerAfter;
    int32_t least, most;  // frames from the call to the return
  } cases[] = {
      {"answered", 100, 100, 110},
      {"silent", -1, 1801, 1810},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    int32_t frames = RunScene(c.answerAfter);
    EXPECT_GE(frames, c.least);
    EXPECT_LE(frames, c.most);
    EXPECT_TRUE(IsUpdateSceneFinished());
  }
}

}  // namespace download_scene_test
