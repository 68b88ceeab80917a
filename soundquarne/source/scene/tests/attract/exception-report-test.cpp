// The crash report's upload over a recording request: what is sent, when
// the file goes, and that a report is never lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app-debug-config.h"
#include "scene-attract.h"

namespace {

namespace fs = std::filesystem;

// Drives the report upload with fake request hooks and a real file in a temporary folder.
// ExceptionReportStep is called until it says it is done; on the way it hands text to RecordStart
// and asks NextAnswer how the request went. Both work on this one global, which is cleared for
// every test and by Fresh. The tests then compare what was sent with what is left in debug/dump.
struct Recorder {
  std::vector<std::string> sent;
  bool queueFull = false;
  std::vector<int32_t> answers;  // taken in turn, 0 once used up
} g_recorder;

bool RecordStart(const char *text) {
  if (g_recorder.queueFull) return false;
  g_recorder.sent.push_back(text);
  return true;
}

int32_t NextAnswer() {
  if (g_recorder.answers.empty()) return 0;
  int32_t answer = g_recorder.answers.front();
  g_recorder.answers.erase(g_recorder.answers.begin());
  return answer;
}

const ExceptionRequestHooks kRecording = {RecordStart, NextAnswer};

class ExceptionReportTest : public testing::Test {
 protected:
  // The report's path is relative, so the working folder of the whole process is moved. The
  // process id in the folder's name keeps parallel runs apart.
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) / ("attract-report-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "debug/dump");
    previous_ = fs::current_path();
    fs::current_path(folder_);
    g_recorder = Recorder();
    SetExceptionRequestHooks(&kRecording);
    ResetExceptionReportsForTest();
  }
  // A new start-up in the same folder.
  static void Fresh() {
    // Clearing the recorder also drops queueFull and the answers, so a test sets those after this
    // call.
    fs::remove_all("debug/dump");
    fs::create_directories("debug/dump");
    g_recorder = Recorder();
    ResetExceptionReportsForTest();
  }
  void TearDown() override {
    SetExceptionRequestHooks(nullptr);
    // The process leaves the folder before it is deleted.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  // Binary mode keeps the byte count exact, and the temporary stream closes the file at the end of
  // the statement, before a Run can read it.
  static void Write(const std::string &text) { std::ofstream("debug/dump/exception.txt", std::ios::binary) << text; }
  static bool ReportExists() { return fs::exists("debug/dump/exception.txt"); }
  static int Run() {
    int steps = 0;
    while (!ExceptionReportStep() && steps < 100) ++steps;
    return steps;
  }
  static std::vector<std::string> DatedCopies() {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator("debug/dump")) {
      std::string name = entry.path().filename().string();
      if (name != "exception.txt") names.push_back(name);
    }
    return names;
  }

  fs::path folder_, previous_;
};

// 5120 bytes is the longest report sent as it stands; one more sends a notice in its place.
// Newlines become commas, and percent signs must arrive as plain text.
TEST_F(ExceptionReportTest, TheTextSentByContent) {
  const struct {
    std::string file;
    std::string sent;
  } cases[] = {
      {std::string(5120, 'x'), std::string(5120, 'x')},
      {std::string(5121, 'x'), "data size over."},
      {"", "no data."},
      {"a\nb\nc\n", "a,b,c,"},
      {"100% at %s\n", "100% at %s,"},
  };
  for (const auto &c : cases) {
    Fresh();
    Write(c.file);
    Run();
    ASSERT_EQ(g_recorder.sent.size(), 1u) << c.file.size();
    EXPECT_EQ(g_recorder.sent[0], c.sent) << c.file.size();
    EXPECT_FALSE(ReportExists()) << c.file.size();
  }
}

TEST_F(ExceptionReportTest, NoReportFinishesAtOnceAndSendsNothing) {
  EXPECT_TRUE(ExceptionReportStep());
  EXPECT_TRUE(g_recorder.sent.empty());
}

TEST_F(ExceptionReportTest, AnOversizedReportIsKeptUnderTheDatedNameOnceTheNoticeIsTaken) {
  Write(std::string(6000, 'y'));
  Run();
  EXPECT_FALSE(ReportExists());
  std::vector<std::string> copies = DatedCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(fs::file_size("debug/dump/" + copies[0]), 6000u);
}

TEST_F(ExceptionReportTest, AReportCutByANulByteIsKeptUnderTheDatedName) {
  // The explicit length of 7 carries the text past the null byte; without it the string would end
  // after "J".
  Write(std::string("J\0tail\n", 7));
  Run();
  ASSERT_EQ(g_recorder.sent.size(), 1u);
  EXPECT_EQ(g_recorder.sent[0], "J");
  std::vector<std::string> copies = DatedCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(fs::file_size("debug/dump/" + copies[0]), 7u);
}

TEST_F(ExceptionReportTest, AFullQueueKeepsTheFile) {
  g_recorder.queueFull = true;
  Write("crash\n");
  Run();
  EXPECT_TRUE(ReportExists());
  EXPECT_TRUE(DatedCopies().empty());
}

TEST_F(ExceptionReportTest, ThreeFailuresGiveUpAndTheReportStaysForTheNextStartUp) {
  // Five answers other than 0 are queued, so the 0 of an empty list, which means success, can't
  // come in before the third send.
  g_recorder.answers = {1, 0xffff, 0xffff, 1, 0xffff};
  Write("crash\n");
  Run();
  EXPECT_EQ(g_recorder.sent.size(), 3u);
  EXPECT_TRUE(ReportExists());
  // Once finished, the run sends nothing more.
  EXPECT_TRUE(ExceptionReportStep());
  EXPECT_EQ(g_recorder.sent.size(), 3u);
}

TEST_F(ExceptionReportTest, TheDatedCopyOnlyWithTheDeveloperFlagAndOnlyAfterSuccess) {
  Write("crash\n");
  Run();
  EXPECT_TRUE(DatedCopies().empty()) << "an ordinary cabinet keeps no copy";

  Fresh();
  SetDebugFlag(4);
  // This comes after Fresh, which empties the answers. The flag outlasts the next Fresh, and the
  // last part relies on that.
  g_recorder.answers = {0xffff, 0xffff, 0xffff};
  Write("crash\n");
  Run();
  EXPECT_TRUE(DatedCopies().empty()) << "no copy before the server took it";
  EXPECT_TRUE(ReportExists());

  Fresh();
  Write("crash\n");
  Run();
  std::vector<std::string> copies = DatedCopies();
  ASSERT_EQ(copies.size(), 1u);
  // The digits depend on the moment of the run, so only the length of the name is compared.
  EXPECT_EQ(copies[0].size(), std::string("exception000000.txt").size());
  EXPECT_FALSE(ReportExists());
}

}  // namespace
