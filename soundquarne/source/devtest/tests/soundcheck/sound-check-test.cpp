// The system sound check's rows: names from the header beside a bank (and
// "???" without one), the volumes of the file and of the loaded bank, the
// live volumes' limits and the cursor's wrap over the EXIT line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "devtest-sound-check.h"
#include "kzm-test-core.h"
#include "kzm-vfs.h"
#include "tlsound-ctrl.h"

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadSoundCheckContent(const std::string &relative) {
  std::ifstream in(std::string(KZM_CONTENT_DATA) + "/" + relative, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SoundCheckNamesTest, TheNthDefinitionNamesTheNthVoice) {
  struct Case {
    const char *name;
    std::string header;
    int32_t voices;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"values do not matter", "#define A 5\n#define B 2\n", 2, {"A", "B"}},
      {"other lines skipped, blanks before", "// bank\n  #define SE_X 0\n\nint y;\n\t#define SE_Y 1", 2, {"SE_X", "SE_Y"}},
      {"fewer names than voices", "#define ONLY 0\n", 3, {"ONLY", "???", "???"}},
      {"more names than voices", "#define A 0\n#define B 1\n#define C 2\n", 1, {"A"}},
      {"no header", "", 2, {"???", "???"}},
      {"a define without a name", "#define\n#define N 1\n", 1, {"N"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ParseSoundNameHeader(c.header.data(), c.header.size(), c.voices), c.expected) << c.name;
}

TEST(SoundCheckNamesTest, TheCursorWrapsOverTheExitLineAndVolumesStopAtTheirLimits) {
  struct Case {
    int32_t cursor, delta, rows, expected;
  };
  // With 61 rows the cursor has 62 positions, 0 to 61, the last being EXIT. A step may pass the
  // ends more than once: 3 - 130 is -127, and adding 62 three times gives 59. With no rows EXIT is
  // the only position, so the cursor stays at 0.
  const Case cases[] = {{0, -1, 61, 61}, {61, 1, 61, 0}, {59, 1, 61, 60}, {3, -130, 61, 59}, {0, 1, 0, 0}};
  for (const Case &c : cases)
    EXPECT_EQ(WrapSoundCheckCursor(c.cursor, c.delta, c.rows), c.expected) << c.cursor << " " << c.delta;
  SoundCheckRow row{3, "sys_sd", 0, "A", {127, 127, 127}, {127, 100, 0}};
  // Each volume is limited on its own to 0 to 500, so a step of 1000 brings all three to the same
  // limit whatever they started from.
  AddSoundCheckVolume(&row, 1000);
  EXPECT_EQ(std::vector<int32_t>(row.live_volumes, row.live_volumes + 3), (std::vector<int32_t>{500, 500, 500}));
  AddSoundCheckVolume(&row, -1000);
  EXPECT_EQ(std::vector<int32_t>(row.live_volumes, row.live_volumes + 3), (std::vector<int32_t>{0, 0, 0}));
}

class SoundCheckBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The optional lets the folder be made here and not when the fixture is constructed.
    tree_.emplace("devtest-sound-check");
    tree_->write("sound/sys_sd.q7w", ReadSoundCheckContent("sound/sys_sd.q7w"));
    tree_->write("sound/sys_sd.def", ReadSoundCheckContent("sound/sys_sd.def"));
    // This bank is written without a .def beside it, so that its voices have no names to take.
    tree_->write("sound/sys_sd_credit.q7w", ReadSoundCheckContent("sound/sys_sd_credit.q7w"));
    ASSERT_GT(kzm_fs_mount("/data", tree_->path().c_str(), "fs", nullptr), 0);
    TLSoundLib2017::SoundSettings settings;
    settings.backend = "null";
    settings.nullClock = "manual";
    ASSERT_TRUE(TLSoundLib2017::CtrlSound::Get().Boot(settings));
  }
  // Undoes SetUp in reverse: sound stops before its files are unmounted, and the folder itself
  // goes later with the fixture.
  void TearDown() override {
    TLSoundLib2017::CtrlSound::Get().Shutdown();
    kzm_fs_umount("/data");
  }
  std::optional<kzm_test::host_folder> tree_;
};

TEST_F(SoundCheckBankTest, VoicesAreNamedFromTheHeaderOrShowUnnamed) {
  std::vector<SoundCheckRow> rows;
  LoadSoundCheckBank(3, "sys_sd", "q7w", &rows);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "SE_SYS_000");
  EXPECT_EQ(rows[1].name, "SE_DECISION");
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].bank, 3);
    // The vector started empty, so here a row's index is also its voice number.
    EXPECT_EQ(rows[i].voice, (int32_t)i);
    EXPECT_EQ(rows[i].pack, "sys_sd");
    // A bank just loaded plays its voices at the file's volumes.
    for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(rows[i].live_volumes[c], rows[i].file_volumes[c]) << i;
  }
  // Loading appends to the rows, so this count marks where the second bank's rows begin.
  const size_t named = rows.size();
  LoadSoundCheckBank(0, "sys_sd_credit", "q7w", &rows);
  ASSERT_GT(rows.size(), named);
  for (size_t i = named; i < rows.size(); ++i) EXPECT_EQ(rows[i].name, "???") << i;
  const size_t loaded = rows.size();
  // SetUp wrote no file for this pack, so the load adds nothing and keeps the earlier rows.
  LoadSoundCheckBank(14, "ver5/voice_aoi_00", "t8p", &rows);
  EXPECT_EQ(rows.size(), loaded);
}

}  // namespace
