// The sort groups' labels and where the cursor lands after a rebuild:
// the five filters in their order and the open path's fallback.
#include "model/grid-fixture.h"

namespace musicselect_test {
namespace {

using Panel = CMusicList::PanelParameter;

TEST(WheelLabels, KanaLetters) {
  struct Case {
    uint8_t initial;
    const char *label;
  };
  const Case cases[] = {
      {0xB1, "\x83" "A"},  // ｱ: ア
      {0xAE, "\x83\x87"},  // ｮ: ョ
      {0xAF, "\x83" "b"},  // ｯ: ッ
      {'A', "etc."},
      {'7', "etc."},
      {0x83, "etc."},  // the first byte of a full-width letter
  };
  for (const Case &c : cases) EXPECT_STREQ(GetKanaLetterLabel(c.initial), c.label) << (int)c.initial;
}

TEST(WheelLabels, KanaRowsMedalsGrades) {
  struct Case {
    uint8_t initial;
    const char *label;
  };
  const Case cases[] = {
      {0xA7, "\x83" "A\x8Ds"},    // ｧ: ア行
      {0xAD, "\x83\x84\x8Ds"},   // ｭ: ヤ行
      {0xDD, "\x83\x8F\x8Ds"},   // ﾝ: ワ行
      {0xAF, "etc."},            // ｯ belongs to no row
  };
  for (const Case &c : cases) EXPECT_STREQ(GetKanaRowLabel(c.initial), c.label) << (int)c.initial;
  EXPECT_STREQ(GetMedalLabel(3), "[c:AF78E0]COMPLETE");
  EXPECT_STREQ(GetMedalLabel(6), "");
  EXPECT_STREQ(GetMedalLabel(-1), "");
  EXPECT_STREQ(GetGradeLabel(11), "");
  EXPECT_STREQ(GetGradeLabel(10), "S");
}

class RestoreTest : public GridTest {
 protected:
  static Panel MusicPanel(int32_t music, int32_t difficulty, MixId mix = MixId()) {
    Panel p;
    p.kind = MusicSelect::kPanelMusic;
    p.folder = GetEmptyFolder();
    p.selection = MakeSelection(music, difficulty, mix);
    return p;
  }
  static MusicFolder Folder(int32_t type, const char *name, int32_t id) {
    MusicFolder f;
    f.type = type;
    f.name = name;
    f.folderId = id;
    return f;
  }
  static Panel FolderPanel(const MusicFolder &folder) {
    Panel p;
    p.kind = MusicSelect::kPanelFolder;
    p.folder = folder;
    return p;
  }
  static Panel Header(int32_t group_key) {
    MusicFolder f = Folder(kFolderGroupHeader, "g", 0);
    f.sortIndex = kSortTitle;
    f.groupKey = group_key;
    return FolderPanel(f);
  }
  size_t Find(const std::vector<Panel> &panels) const { return CMusicList::FindRestorePanel(panels, context_); }
  void RememberMusic(const MusicSelection &music) {
    context_.kind = MusicSelect::kPanelMusic;
    context_.music = music;
  }
  void RememberFolder(const MusicFolder &folder) {
    context_.kind = MusicSelect::kPanelFolder;
    context_.folder = folder;
  }

  std::deque<MusicFolder> path_;
  CMusicList::RestoreContext context_ = [this] {
    CMusicList::RestoreContext c;
    c.sortIndex = kSortTitle;
    c.openPath = &path_;
    return c;
  }();
  const MusicFolder all_ = Folder(kFolderTopLevel, "ALL", 0);
  const MusicFolder genres_ = Folder(kFolderTopLevel, "GENRE", 0);
  const MusicFolder genre_ = Folder(kFolderChild, "POP", 3);
};

TEST_F(RestoreTest, EmptyListAndTheFirstOfEqualPanels) {
  RememberMusic(MakeSelection(13, 2));
  EXPECT_EQ(Find({}), 0u);
  EXPECT_EQ(Find({FolderPanel(all_), MusicPanel(13, 2), MusicPanel(13, 2)}), 1u);
}

TEST_F(RestoreTest, ChartFallsBackToItsHeaderThenThePath) {
  path_ = {all_};
  RememberMusic(MakeSelection(13, 2));  // "ｻ": the サ row, key 11
  const int32_t group = GetKanaIndex(0xBB);
  EXPECT_EQ(Find({FolderPanel(all_), Header(1), Header(group), MusicPanel(14, 2)}), 2u);
  // A flat folder has no headers: the open folder takes the cursor.
  EXPECT_EQ(Find({FolderPanel(genres_), FolderPanel(all_), MusicPanel(14, 2)}), 1u);
  // A folder was remembered, and the flag lets the chart match all the same.
  RememberFolder(genres_);
  context_.matchAnyKind = true;
  context_.music = MakeSelection(14, 2);
  EXPECT_EQ(Find({FolderPanel(all_), MusicPanel(14, 2)}), 1u);
}

TEST_F(RestoreTest, FolderThenOpenSubFolderBeforeTopLevel) {
  MusicFolder gone = Folder(kFolderChild, "ROCK", 4);
  path_ = {genre_, genres_};  // the top level is the newer
  RememberFolder(genre_);
  EXPECT_EQ(Find({FolderPanel(genres_), FolderPanel(genre_)}), 1u);
  RememberFolder(gone);
  EXPECT_EQ(Find({FolderPanel(genres_), FolderPanel(genre_)}), 1u);
  EXPECT_EQ(Find({FolderPanel(all_), FolderPanel(genres_)}), 1u);
  // Nothing open is listed: the cursor keeps its place.
  EXPECT_EQ(Find({FolderPanel(all_)}), 1u);
}

TEST_F(RestoreTest, MixPanelsAreToldApartByTheirNumber) {
  std::vector<Panel> panels = {MusicPanel(kGeneratedMusicId, 0), MusicPanel(kGeneratedMusicId, 0, MixId(4)),
                               MusicPanel(kGeneratedMusicId, 0, MixId(9))};
  RememberMusic(MakeSelection(kGeneratedMusicId, 0, MixId(9)));
  EXPECT_EQ(Find(panels), 2u);
  // An empty MIX number never matches a remembered one.
  panels.pop_back();
  panels.erase(panels.begin() + 1);
  EXPECT_EQ(Find(panels), panels.size());
}

}  // namespace
}  // namespace musicselect_test
