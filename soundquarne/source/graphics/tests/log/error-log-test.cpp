/*
 * Checks where the engine's error, assertion and report messages end up. The log callbacks are
 * bare function pointers without a user argument, so Keep leaves tag, text and a call count in
 * globals that SetUp resets. The callbacks outlive a test, which is why TearDown puts a warning
 * writer back for both.
 */
#include <gtest/gtest.h>

#include <string>

#include "app-debug-trace.h"
#include "tl2d-fixture.h"
#include "tl2d-log.h"

namespace {

std::string g_lastTag;
std::string g_lastText;
int g_calls = 0;

void Keep(const char *tag, const char *text) {
  g_lastTag = tag;
  g_lastText = text;
  g_calls++;
}

class ErrorLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_lastTag.clear();
    g_lastText.clear();
    g_calls = 0;
  }
  // Later tests count the engine's warnings in the platform log.
  void TearDown() override {
    TL2D::SetErrorLogCallback(&WriteWarning);
    TL2D::SetAssertionLogCallback(&WriteWarning);
  }
  static void WriteWarning(const char *tag, const char *text) { log_warning(tag, "%s", text); }
};

TEST_F(ErrorLogTest, DefaultWritesAWarningUnderTheTag) {
  tl2d_test::LogCapture log;
  TL2D::OutputErrorLog("TL2D", "layer pool full at %d", 5);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "W:TL2D: layer pool full at 5");
}

TEST_F(ErrorLogTest, CallbackGetsTagAndTextCutAt4095) {
  TL2D::SetErrorLogCallback(&Keep);
  // 905 characters over the limit, so a stored size of 4095 can come only from the cut.
  std::string longText(5000, 'x');
  TL2D::OutputErrorLog("CMovieClip", "%s", longText.c_str());
  EXPECT_EQ(g_lastTag, "CMovieClip");
  EXPECT_EQ(g_lastText.size(), 4095u);
}

TEST_F(ErrorLogTest, NullCallbacksSwitchTheReportersOff) {
  tl2d_test::LogCapture log;
  TL2D::SetErrorLogCallback(nullptr);
  TL2D::OutputErrorLog("TL2D", "nothing %d", 1);
  // With Keep back on the error side, a count of zero also shows that a silenced assertion does
  // not fall back on the error callback.
  TL2D::SetErrorLogCallback(&Keep);
  TL2D::SetAssertionLogCallback(nullptr);
  TL2D::OutputAssertionLog("f.cpp", 1, "f", "nothing %d", 2);
  EXPECT_EQ(g_calls, 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ErrorLogTest, AssertionsGoUnderTheirOwnTag) {
  TL2D::SetAssertionLogCallback(&Keep);
  TL2D::OutputAssertionLog(nullptr, 0, nullptr, "index %d", 7);
  EXPECT_EQ(g_lastTag, "TL2D_ASSERTION_FAILURE");
  EXPECT_EQ(g_lastText, "index 7");
}

TEST_F(ErrorLogTest, ReportMessageReachesTheCrashNote) {
  // The order matters: one message goes out before the hook and a null one before any real note,
  // so an empty note after each shows that neither was stored.
  ClearDebugTraces();
  TL2D::OutputReportMessage("before the hook");
  EXPECT_EQ(GetLastReportMessage(), "");
  TL2D::InstallReportMessageHook();
  TL2D::OutputReportMessage(nullptr);
  EXPECT_EQ(GetLastReportMessage(), "");
  TL2D::OutputReportMessage("slot %d failed", 3);
  EXPECT_EQ(GetLastReportMessage(), "slot 3 failed");
  ClearDebugTraces();
}

}  // namespace
