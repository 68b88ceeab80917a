// The trace rings (wrap, cut at the width and at a line break), the crash
// ring behind both of its names, the messages, the label line, and the
// developer files.
#include <cstdarg>
#include <filesystem>
#include <string>

#include "app-debug-trace.h"
#include "app-memory.h"
#include "support/platform-fixture.h"

namespace {

class TraceTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ClearDebugTraces();
  }
};

void CrashLine(const char *format, ...) {
  va_list args;
  va_start(args, format);
  AppendCrashTraceLine(format, args);
  va_end(args);
}

TEST_F(TraceTest, RingsWrapAndCut) {
  struct Case {
    const char *name;
    void (*write)(int i);
    std::vector<std::string> (*read)();
    int lines;
    size_t width;
  } cases[] = {
      {"debug", [](int i) { DebugTrace("line %d", i); }, ReadDebugTrace, 64, 256},
      {"crash printf", [](int i) { CrashLogPrintf("line %d", i); }, ReadCrashTrace, 64, 64},
      {"crash va_list", [](int i) { CrashLine("line %d", i); }, ReadCrashTrace, 64, 64},
      {"developer", [](int i) { TracePrintf("line %d", i); }, ReadDeveloperTrace, 32, 256},
  };
  for (const Case &c : cases) {
    ClearDebugTraces();
    for (int i = 0; i < c.lines + 5; ++i) c.write(i);
    std::vector<std::string> lines = c.read();
    ASSERT_EQ(lines.size(), (size_t)c.lines) << c.name;
    EXPECT_EQ(lines.front(), "line 5") << c.name;
    EXPECT_EQ(lines.back(), "line " + std::to_string(c.lines + 4)) << c.name;
  }

  ClearDebugTraces();
  std::string long_text(400, 'a');
  DebugTrace("%s", long_text.c_str());
  CrashLogPrintf("%s", long_text.c_str());
  DebugTrace("first\nsecond");
  CrashLogPrintf("one\r\ntwo");
  TraceText("kept\nnot kept");
  EXPECT_EQ(ReadDebugTrace()[0].size(), 255u);
  EXPECT_EQ(ReadDebugTrace()[1], "first");
  EXPECT_EQ(ReadCrashTrace()[0].size(), 63u);
  EXPECT_EQ(ReadCrashTrace()[1], "one");
  EXPECT_EQ(ReadDeveloperTrace()[0], "kept");
}

// A scripted run's wait finds the lines a scene writes to either trace,
// as long as the ring still holds them.
TEST_F(TraceTest, TheTracesHoldWhatEitherRingStillHolds) {
  EXPECT_FALSE(TracesHold("CMyRoomScene"));
  CrashLogPrintf("CMyRoomScene %d", 7);
  DebugTrace("MR.%s", "TutorialConfirm");
  EXPECT_TRUE(TracesHold("CMyRoomScene 7"));
  EXPECT_TRUE(TracesHold("MR.TutorialConfirm"));
  EXPECT_FALSE(TracesHold("MR.Select"));
  for (int i = 0; i < kCrashTraceLines; ++i) CrashLogPrintf("line %d", i);
  EXPECT_FALSE(TracesHold("CMyRoomScene 7")) << "a line the ring let go";
  EXPECT_TRUE(TracesHold("MR.TutorialConfirm"));
}

TEST_F(TraceTest, Messages) {
  std::string long_text(3000, 'm');
  struct Case {
    const char *name;
    void (*set)(const std::string &);
    std::string (*get)();
    size_t kept;
  } cases[] = {
      {"last", [](const std::string &t) { SetLastMessage(t.c_str()); }, GetLastMessage, 512},
      {"last printf", [](const std::string &t) { SetLastMessageF("%s", t.c_str()); },
       GetLastMessage, 512},
      {"report", [](const std::string &t) { KeepLastReportMessage(t.c_str()); },
       GetLastReportMessage, 511},
  };
  for (const Case &c : cases) {
    c.set("short");
    EXPECT_EQ(c.get(), "short") << c.name;
    c.set(long_text);
    EXPECT_EQ(c.get(), long_text.substr(0, c.kept)) << c.name;
  }
  SetLastMessageF("step %d of %s", 3, "boot");
  EXPECT_EQ(GetLastMessage(), "step 3 of boot");
}

TEST_F(TraceTest, LabelLineNamesTheProcessAndFrame) {
  SetDebugTraceLabel("TITLE_SCENE");
  SetDebugTraceFrame(1234);
  DebugTraceLabel();
  EXPECT_EQ(ReadDebugTrace().back(), "TITLE_SCENE 1234");
}

TEST_F(TraceTest, TimeStampText) {
  char text[32];
  std::string stamp = GetTimeStampText(text, sizeof text);
  ASSERT_EQ(stamp.size(), 12u) << stamp;
  EXPECT_EQ(stamp[2], ':');
  EXPECT_EQ(stamp[5], '\'');
  EXPECT_EQ(stamp[8], '"');
}

TEST_F(TraceTest, DumpHoldsMessagesCountersAndTrace) {
  SetLastMessage("loading title");
  KeepLastReportMessage("texture missing");
  DebugTrace("ctr%d%s", 2, "cmn_sys");
  ASSERT_EQ(WriteDebugDump(), 0);
  std::string dump = ReadHostFile(APP_DEBUG_DUMP_PATH);
  for (const char *part : {"time ", "last message: loading title",
                           "report message: texture missing", "memory: ", "trace:\nctr2cmn_sys\n"})
    EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
}

TEST_F(TraceTest, MemoryReportOnlyWhileTheFileExists) {
  DebugMemoryReport("no file %d", 1);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root_) / APP_MEMORY_REPORT_PATH));

  WriteHostFile(APP_MEMORY_REPORT_PATH, "");
  void *block = GetMemory()->Alloc(100);
  for (int i = 0; i < 150; ++i) DebugMemoryReport("scene %d", i);
  GetMemory()->Free(block);
  std::string report = ReadHostFile(APP_MEMORY_REPORT_PATH);
  size_t headers = 0, lines = 0;
  for (size_t at = 0; (at = report.find('\n', at)) != std::string::npos; ++at) ++lines;
  for (size_t at = 0; (at = report.find("time bytes_in_use", at)) != std::string::npos; ++at)
    ++headers;
  EXPECT_EQ(lines, 152u);
  EXPECT_GE(headers, 1u);
  EXPECT_LE(headers, 2u);
  EXPECT_NE(report.find(" scene 149\n"), std::string::npos);
}

}  // namespace
