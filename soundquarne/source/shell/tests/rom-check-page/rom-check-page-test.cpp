// ROM CHECK over the shell's checkers and the check library's stand-in,
// on a store of generated files in "/data": the result record of a good
// and of an altered tree, START during the data-file check, a data-file
// failure before a good store, and the bar's colour.
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app-data-list.h"
#include "app-rom-check.h"
#include "device-buttons.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "support/menu-fixture.h"
#include "testmenu-data-checks.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {

constexpr int32_t kFileCount = 40;

const char *g_library = TQX_LIBRARY_PATH;

TestMenuDataChecks *CreateChecks(const char *root) { return CreateShellDataChecks(root, g_library); }

const TestMenuShellOps kOps = {nullptr, CreateChecks};

// Good data files, and a store check whose thread ends between the menu's
// frames: half counted when started, all counted once its state is asked.
class EndingStoreChecks : public TestMenuDataChecks {
 public:
  void StepFiles() override {}
  uint64_t GetFilesTotal() const override { return 0; }
  uint64_t GetFilesChecked() const override { return 0; }
  bool AreFilesInProgress() const override { return false; }
  void FinishFiles() override {}
  bool DidFilesSucceed() const override { return true; }
  void StartStore() override { checked_ = kTotal / 2; }
  void AbortStore() override {}
  uint64_t GetStoreTotal() const override { return kTotal; }
  uint64_t GetStoreChecked() const override { return checked_; }
  int32_t GetStoreState() const override {
    if (checked_ == 0) return kDataStoreIdle;
    checked_ = kTotal;
    return kDataStoreGood;
  }

 private:
  static constexpr uint64_t kTotal = 1000;
  mutable uint64_t checked_ = 0;
};

TestMenuDataChecks *CreateEndingChecks(const char *) { return new EndingStoreChecks; }

const TestMenuShellOps kEndingOps = {nullptr, CreateEndingChecks};

struct Record {
  bool present = false;
  uint32_t date = 0;
  int32_t result = -1;
};

class RomCheckTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    g_library = TQX_LIBRARY_PATH;
    SetTestMenuShellOps(&kOps);
    std::filesystem::remove_all(DataFolder());
    std::filesystem::create_directories(DataFolder() + "/sound");
    std::string list = "{\"metadata\":{\"files\":{\"file\":[";
    for (int32_t i = 0; i < kFileCount; ++i) {
      std::string path = "sound/f" + std::to_string(i) + ".bin";
      std::string bytes(20000 + 97 * i, (char)('a' + i % 26));
      std::ofstream(DataFolder() + "/" + path, std::ios::binary) << bytes;
      list += (i ? "," : "") + std::string("{\"path\":\"") + path + "\",\"size\":" +
              std::to_string(bytes.size()) + ",\"sha1\":\"" + DataListSha1(bytes.data(), bytes.size()) + "\"}";
    }
    list += "]}}}";
    std::ofstream(DataFolder() + "/" APP_DATA_LIST_NAME) << list;
  }
  void TearDown() override {
    StopMenus();
    SetTestMenuShellOps(nullptr);
    MenuTest::TearDown();
  }
  void FlipByte() {
    std::fstream file(DataFolder() + "/sound/f17.bin", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(1234);
    file.put('#');
  }
  static Record ReadRecord() {
    Record record;
    static uint8_t work[8192];
    property prop = property_file_read("/dev/nvram/qn_rc.xml", PROP_FLAG_READ, work, sizeof work);
    if (!prop) return record;
    record.present = true;
    uint8_t result = 0;
    if (property_node_refer(prop, nullptr, "romcheck/result", PROP_TYPE_U8, &result, 1) >= 0)
      record.result = result;
    property_node_refer(prop, nullptr, "romcheck/date", PROP_TYPE_TIME, &record.date, 4);
    property_destroy(prop);
    return record;
  }
  // Frames until done() holds, false if it never did. The store check
  // runs on a thread of its own, which a loaded machine may leave behind
  // any number of frames: the bound is of time, never of frames.
  template <typename Done>
  bool RunFramesUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      RunFrames(1);
    }
    return true;
  }
  // Frames until the check shows a result other than "----"; the text.
  std::string RunToResult() {
    const Print *result = nullptr;
    if (!RunFramesUntil([&] { return (result = At(590, 897)) != nullptr && result->text != "----"; })) return "";
    return result->text;
  }
  int32_t Recorded(int32_t result) {
    std::string log = Logged(), line = "result " + std::to_string(result) + " recorded";
    int32_t count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
    return count;
  }
};

TEST_F(RomCheckTest, AGoodTreeRecordsOkWithTheDate) {
  StartCabinet(InputScript());
  uint32_t before = (uint32_t)std::time(nullptr);
  StartMenu(kRomCheckTestMenuId);
  RunFrames(2);
  ASSERT_NE(Find("ROM CHECK"), nullptr);
  EXPECT_NE(Find("HDD :"), nullptr) << "no drive answers here";
  EXPECT_EQ(RunToResult(), "OK");
  EXPECT_TRUE(At(590, 897)->IsGreen());
  EXPECT_EQ(At(830, 952)->text, "100.0 %");
  Record record = ReadRecord();
  ASSERT_TRUE(record.present);
  EXPECT_EQ(record.result, 1);
  EXPECT_GE(record.date, before);
  EXPECT_LE(record.date, (uint32_t)std::time(nullptr));
  EXPECT_EQ(Recorded(1), 1);
}

// The bar once the check is done shows all the check read, also when its
// thread ended after the frame's count and before the frame's look at its
// state.
TEST_F(RomCheckTest, AStoreCheckEndingBetweenFramesLeavesItsBarFull) {
  SetTestMenuShellOps(&kEndingOps);
  StartCabinet(InputScript());
  StartMenu(kRomCheckTestMenuId);
  EXPECT_EQ(RunToResult(), "OK");
  RunFrames(2);
  EXPECT_EQ(At(830, 952)->text, "100.0 %");
}

TEST_F(RomCheckTest, OneFlippedByteIsBad) {
  FlipByte();
  StartCabinet(InputScript());
  StartMenu(kRomCheckTestMenuId);
  EXPECT_EQ(RunToResult(), "BAD");
  EXPECT_TRUE(At(590, 897)->IsRed());
  RunFramesUntil([&] { return Recorded(2) >= 2; });
  EXPECT_EQ(ReadRecord().result, 2);
  EXPECT_EQ(Recorded(2), 2) << "after the data files, then after the store";
  EXPECT_EQ(Recorded(1), 0);
}

TEST_F(RomCheckTest, StartDuringTheDataFileCheckAbortsAndWritesNothing) {
  StartCabinet(InputScript().Press(3, kInputStart));
  StartMenu(kRomCheckTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("ABORTED", 20));
  EXPECT_TRUE(Find("ABORTED")->IsRed());
  int32_t frames = 0;
  for (; frames < 300 && IsRunning(kRomCheckTestMenuId); ++frames) RunFrames(1);
  EXPECT_GE(frames, 118);
  EXPECT_LE(frames, 123);
  EXPECT_FALSE(ReadRecord().present);
}

TEST_F(RomCheckTest, ADataFileFailureBeforeAGoodStoreStaysBadWrittenOnce) {
  g_library = "/nonexistent/libtqx.so";
  StartCabinet(InputScript());
  StartMenu(kRomCheckTestMenuId);
  EXPECT_EQ(RunToResult(), "BAD");
  RunFramesUntil([&] { return Find("100.0 %") != nullptr; });
  RunFrames(5);
  ASSERT_NE(Find("100.0 %"), nullptr) << "the store check ran to its end";
  EXPECT_EQ(At(590, 897)->text, "BAD");
  EXPECT_EQ(ReadRecord().result, 2);
  EXPECT_EQ(Recorded(2), 1);
  EXPECT_EQ(Recorded(1), 0);
}

}  // namespace
}  // namespace testmenu_test
