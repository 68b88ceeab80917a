// The QC board's storage read check over files in "/data/graphics", and
// its card reader block's pad history and card id on the script board.
#include <filesystem>
#include <fstream>

#include "device-table.h"
#include "qc/qc-components.h"
#include "support/menu-fixture.h"

namespace testmenu_test {
namespace {

// Steps the storage check and the card reader block by hand, one Update for each frame, without
// the QC menu around them. The storage check reads a file that each case writes with a chosen size
// and fill, while the card block takes its keys and card from the scripted cabinet. For the
// scripted input the devices are updated before the block in every frame, so that it sees that
// frame's state.
class QcComponentsTest : public MenuTest {
 protected:
  void WriteZeroFile(size_t size, char fill = '\0') {
    std::filesystem::create_directories(DataFolder() + "/graphics");
    // The stream is a temporary, so the file is written out and closed by the end of this
    // statement.
    std::ofstream(DataFolder() + "/graphics/zerofill.bin", std::ios::binary) << std::string(size, fill);
  }
  void TearDown() override {
    std::filesystem::remove_all(DataFolder() + "/graphics");
    MenuTest::TearDown();
  }
};

TEST_F(QcComponentsTest, TheStorageCheckCountsEachPassAboutEveryFiveSeconds) {
  const struct {
    size_t size;
    char fill;
    int32_t read_errors, data_errors, clean, open_errors;
    bool green;
  } cases[] = {
      {QCTestSpace::CDRMRead::kBlockSize + 4096, '\0', 0, 0, 3, 0, true},
      {QCTestSpace::CDRMRead::kBlockSize - 1, '\0', 3, 0, 0, 0, false},
      {QCTestSpace::CDRMRead::kBlockSize, 'x', 0, 3, 0, 0, false},
      {0, '\0', 0, 0, 0, 3, true},  // no file: opening fails, the read line stays green
  };
  for (const auto &c : cases) {
    if (c.open_errors == 0) WriteZeroFile(c.size, c.fill);
    QCTestSpace::CDRMRead check;
    ASSERT_TRUE(check.Initialize(20));
    // A pass: open, read and look (as far as they get), then 301 frames.
    int32_t frames = 0;
    // The pass number starts at 1, so reaching 4 means three finished passes, and each error or
    // clean count of 3 below is one for each pass.
    for (; frames < 2000 && check.GetPass() < 4; ++frames) check.Update();
    EXPECT_GE(frames, 3 * (QCTestSpace::CDRMRead::kPassFrames + 1)) << c.size;
    EXPECT_LE(frames, 1 + 3 * (QCTestSpace::CDRMRead::kPassFrames + 3)) << c.size;
    EXPECT_EQ(check.GetReadErrors(), c.read_errors) << c.size;
    EXPECT_EQ(check.GetDataErrors(), c.data_errors) << c.size;
    EXPECT_EQ(check.GetCleanBlocks(), c.clean) << c.size;
    EXPECT_EQ(check.GetOpenErrors(), c.open_errors) << c.size;
    // Draw is called directly here, so older prints must go first for the read line to be print 0.
    prints_.clear();
    check.Draw();
    ASSERT_NE(Find(std::to_string(c.read_errors) + "," + std::to_string(c.data_errors) + "/4"), nullptr);
    EXPECT_EQ(prints_[0].IsGreen(), c.green) << c.size;
    // The last case needs the file gone, or the open would succeed on what the case before it
    // left.
    std::filesystem::remove_all(DataFolder() + "/graphics");
  }
}

TEST_F(QcComponentsTest, ARestartLetsThePassEndAndStartsOverAtPassOne) {
  WriteZeroFile(QCTestSpace::CDRMRead::kBlockSize - 1);
  QCTestSpace::CDRMRead check;
  ASSERT_TRUE(check.Initialize(20));
  for (int32_t frame = 0; frame < 10; ++frame) check.Update();
  EXPECT_EQ(check.GetReadErrors(), 1);
  check.RequestRestart();
  int32_t frames = 0;
  // Ten frames of the first pass are already used, so somewhat more than 290 are left before its
  // number changes.
  for (; frames < 400 && check.GetPass() == 1; ++frames) check.Update();
  EXPECT_GT(frames, 250) << "the pass under way ends first";
  EXPECT_EQ(check.GetPass(), 2);
  EXPECT_EQ(check.GetReadErrors(), 1);
  // The restart takes effect only in the update after the pass has ended; until then the old error
  // count stays.
  check.Update();
  EXPECT_EQ(check.GetPass(), 1);
  EXPECT_EQ(check.GetReadErrors(), 0);
}

// The pad is read while the reader is idle: the block is stopped here.
TEST_F(QcComponentsTest, PadKeysGoInFrontOfTheHistory) {
  StartCabinet(InputScript().Keypad(5, "1").Keypad(10, "2").Keypad(15, "3").Keypad(20, "00"));
  QCTestSpace::CCardUnit unit;
  ASSERT_TRUE(unit.Initialize(20));
  // One step from the initial mode 0 gives mode 1, STOP.
  unit.StepMode(1);
  EXPECT_STREQ(unit.GetHistory(), "            ");
  for (int32_t frame = 0; frame < 18; ++frame) {
    UpdateIODevices();
    unit.Update();
  }
  EXPECT_STREQ(unit.GetHistory(), "321         ");
  for (int32_t frame = 0; frame < 10; ++frame) {
    UpdateIODevices();
    unit.Update();
  }
  // A key that types two characters puts both in front, and the 12 places keep their width.
  EXPECT_STREQ(unit.GetHistory(), "00321       ");
}

TEST_F(QcComponentsTest, ACardIdStays180FramesFromItsReadRequest) {
  StartCabinet(InputScript().Card(0, "0123456789ABCDEF", true));
  QCTestSpace::CCardUnit unit;
  ASSERT_TRUE(unit.Initialize(20));
  EXPECT_STREQ(unit.GetCardIdText(), "****************");
  int32_t shown_at = -1, hidden_at = -1;
  for (int32_t frame = 0; frame < 400 && hidden_at < 0; ++frame) {
    UpdateIODevices();
    unit.Update();
    bool shown = std::string(unit.GetCardIdText()) != "****************";
    if (shown && shown_at < 0) shown_at = frame;
    if (!shown && shown_at >= 0) hidden_at = frame;
  }
  ASSERT_GE(shown_at, 0) << "the card was read";
  EXPECT_LE(shown_at, 10);
  // The time runs from the request and not from the first frame that shows the id: frame 180 still
  // shows it and 181 does not.
  EXPECT_EQ(hidden_at, 181) << "the request was at frame 0";
}

TEST_F(QcComponentsTest, ModesWrapBothWays) {
  QCTestSpace::CCardUnit unit;
  ASSERT_TRUE(unit.Initialize(20));
  const struct {
    int32_t delta, mode;
  } steps[] = {{-1, 2}, {-1, 1}, {1, 2}, {1, 0}, {-4, 2}, {7, 0}};
  for (const auto &step : steps) {
    unit.StepMode(step.delta);
    EXPECT_EQ(unit.GetMode(), step.mode) << step.delta;
  }
  EXPECT_STREQ(QCTestSpace::CCardUnit::ModeName(1), "STOP");
  // A mode past the last one, 2, has an empty name.
  EXPECT_STREQ(QCTestSpace::CCardUnit::ModeName(3), "");
}

}  // namespace
}  // namespace testmenu_test
