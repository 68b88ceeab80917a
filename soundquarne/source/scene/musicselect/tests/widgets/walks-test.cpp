// The walks over the folder tree as the list rebuilds: folders shown or
// hidden, sub-folders under their open parent, the groups of an open
// folder placed row by row, the collapsed index, the rival folders' names,
// and the selection rules the panels keep.
#include <vector>

#include "gamehelper-player.h"
#include "model/grid-fixture.h"

namespace musicselect_test {
namespace {

using Panel = CMusicList::PanelParameter;

constexpr int32_t kOpenFrames = 24;
constexpr int32_t kGenrePop = 64;  // the first genre folder's mask

class WalksTest : public GridTest {
 protected:
  void Open(int32_t folder_id, int32_t sort_index, bool expand, int32_t music, int32_t difficulty) {
    SetLastMusic(music, difficulty);
    list_.Setup(folder_id, sort_index, expand);
    list_.Open(sort_index);
    for (int32_t i = 0; i < kOpenFrames; ++i) list_.Update();
  }
  int32_t Find(int32_t kind, const std::string &name, int32_t music = -1) const {
    const auto &e = list_.GetEntries();
    for (size_t i = 0; i < e.size(); ++i)
      if (e[i].kind == kind && (kind == MusicSelect::kPanelMusic ? e[i].selection.music_id == music
                                                                : e[i].folder.name == name))
        return (int32_t)i;
    return -1;
  }
  // (column, row) of every panel from first on, count of them.
  std::vector<std::pair<int32_t, int32_t>> Places(int32_t first, int32_t count) const {
    std::vector<std::pair<int32_t, int32_t>> places;
    for (int32_t i = first; i < first + count; ++i)
      places.push_back({list_.GetEntries()[i].column, list_.GetEntries()[i].row - list_.GetEntries()[first].row});
    return places;
  }
  CMusicList list_;
};

TEST_F(WalksTest, GroupsPlacedRowByRow) {
  // The first genre folder: one ア, three カ and four サ musics.
  const char *readings[] = {"\xB1", "\xB6", "\xB7", "\xB8", "\xBB", "\xBC", "\xBD", "\xBE"};
  for (int32_t i = 0; i < 8; ++i) AddMusic({30 + i, readings[i], "\xB1", {1, 2, 3, -1, -1}, 20190101, 3, kGenrePop});
  GetMusicRecordGameData()->Reset();
  Open(1, kSortTitle, true, 30, 2);
  const std::string genre = GetFolderTree()[1].children[0].name;
  int32_t folder = Find(MusicSelect::kPanelFolder, genre);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(list_.GetEntries()[folder + 1].folder.type, kFolderGroupHeader);
  // After the folder's panel: ア + 1, then カ + 3 and サ + 4, each group a
  // new row; the next folder starts a row of its own.
  std::vector<std::pair<int32_t, int32_t>> expected;
  int32_t c = list_.GetEntries()[folder].column, r = 0;
  auto step = [&] {
    expected.push_back({c, r});
    if (++c == 3) c = 0, ++r;
  };
  auto new_row = [&] {
    if (c != 0) c = 0, ++r;
  };
  step();  // the folder
  for (int32_t size : {1, 3, 4}) {
    for (int32_t i = 0; i <= size; ++i) step();
    new_row();
  }
  step();  // the next genre folder
  EXPECT_EQ(Places(folder, (int32_t)expected.size()), expected);
  EXPECT_EQ(list_.GetCursorIndex(), Find(MusicSelect::kPanelMusic, "", 30));

  // Collapsed, the three headers follow one another with no row break.
  ASSERT_TRUE(list_.CloseFolder());
  list_.RebuildEntries();
  EXPECT_EQ(list_.CountMusicEntries(), 0);
  int32_t start = (list_.GetEntries()[folder].column + 1) % 3;
  std::vector<std::pair<int32_t, int32_t>> headers;
  for (int32_t i = 0; i < 3; ++i) headers.push_back({(start + i) % 3, (start + i) / 3});
  EXPECT_EQ(Places(folder + 1, 3), headers);
}

TEST_F(WalksTest, TenCollapsedHeadersAndTheirSubFolders) {
  Open(0, kSortTitle, true, 13, 2);
  // The genre folders' parent is closed: none of them is listed.
  EXPECT_EQ(Find(MusicSelect::kPanelFolder, GetFolderTree()[1].children[0].name), -1);
  ASSERT_TRUE(list_.CloseFolder());  // ALL collapses to its index
  list_.RebuildEntries();
  int32_t first = Find(MusicSelect::kPanelFolder, "etc.");
  ASSERT_GE(first, 0);
  for (int32_t i = 0; i < 10; ++i) {
    const Panel &p = list_.GetEntries()[first + i];
    EXPECT_EQ(p.folder.type, kFolderGroupHeader);
    EXPECT_EQ((p.row - list_.GetEntries()[first].row) * 3 + p.column - list_.GetEntries()[first].column, i);
  }
  EXPECT_NE(list_.GetEntries()[first + 10].folder.type, kFolderGroupHeader);
}

TEST_F(WalksTest, OpenParentListsItsSubFoldersInOrder) {
  Open(0, kSortTitle, false, 13, 2);
  const MusicFolder &genres = GetFolderTree()[1];
  int32_t parent = -1;
  for (size_t i = 0; i < list_.GetEntries().size(); ++i)
    if (list_.GetEntries()[i].folder == genres) parent = (int32_t)i;
  ASSERT_GE(parent, 0);
  while (list_.GetCursorIndex() != parent && list_.MoveCursor(parent > list_.GetCursorIndex() ? 1 : -1, false, false)) {
  }
  ASSERT_TRUE(list_.DecideFolder());
  list_.RebuildEntries();
  // Every genre that holds a music (or shows unlit) follows the parent, in
  // the tree's order, and carries the parent's name.
  int32_t at = parent + 1;
  for (const MusicFolder &child : genres.children) {
    if (!IsFolderAvailable(child)) continue;
    if (list_.GetFolderCount(child) == 0 && child.hideWhenEmpty) continue;
    ASSERT_LT(at, (int32_t)list_.GetEntries().size());
    EXPECT_EQ(list_.GetEntries()[at].folder.name, child.name);
    EXPECT_EQ(list_.GetEntries()[at].folder.parentName, genres.name);
    ++at;
  }
  // An open folder with sub-folders is not expanded.
  EXPECT_EQ(list_.CountMusicEntries(), 0);
}

TEST_F(WalksTest, FlatFolderHasNoHeadersNorBreaks) {
  // The level sort inside a level folder lists its charts flat.
  EXPECT_TRUE(IsFlatFolder(17, kSortLevel));
  EXPECT_FALSE(IsFlatFolder(17, kSortTitle));
  EXPECT_TRUE(IsFlatFolder(86, kSortTitle));
  // Folder 17 (Lv 10) holds the exhausts of musics 10 and 11.
  Open(17, kSortLevel, true, 10, 2);
  int32_t headers = 0;
  std::vector<int32_t> musics;
  for (size_t i = 0; i < list_.GetEntries().size(); ++i) {
    const Panel &p = list_.GetEntries()[i];
    headers += p.folder.type == kFolderGroupHeader;
    if (p.kind == MusicSelect::kPanelMusic) musics.push_back((int32_t)i);
  }
  EXPECT_EQ(headers, 0);
  ASSERT_FALSE(musics.empty());
  for (size_t k = 1; k < musics.size(); ++k) EXPECT_EQ(musics[k], musics[k - 1] + 1);
  const Panel &folder = list_.GetEntries()[musics[0] - 1];
  EXPECT_EQ(folder.folder.folderId, 17);
  EXPECT_EQ(list_.GetEntries()[musics[0]].column, (folder.column + 1) % 3);
}

TEST_F(WalksTest, RivalFoldersCarryTheRivalsNames) {
  const MusicFolder &rivals = GetFolderTree()[8];
  ASSERT_EQ(rivals.folderId, 88);
  // None: the rival folders and their children are skipped.
  EXPECT_FALSE(IsFolderAvailable(rivals));
  ReadRivals("<qn5_rival><rival><no __type=\"s16\">1</no><seq __type=\"str\">S1</seq>"
             "<name __type=\"str\">ALPHA</name></rival><rival><no __type=\"s16\">2</no>"
             "<seq __type=\"str\">S2</seq><name __type=\"str\">BRAVO</name></rival></qn5_rival>");
  ASSERT_EQ(GetRivalGameData()->GetRivalCount(), 2);
  const std::vector<MusicFolder> &children = GetFolderTree()[8].children;
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(children[1].name, "ALPHA");
  EXPECT_EQ(children[2].name, "BRAVO");
  EXPECT_FALSE(IsFolderAvailable(children[3]));
  EXPECT_EQ(children[1].parentName, rivals.name);
}

TEST(WalkSelections, PanelAndNormalizedDifficulties) {
  // A panel keeps 0..4 (6 for none); the normalised record keeps 5.
  EXPECT_EQ(MakeSelection(13, 5).difficulty, 0);
  MusicSelection five{13, 5, MixId()};
  five.Normalize();
  EXPECT_EQ(five.difficulty, 5);
  MusicSelection none{13, 6, MixId()};
  none.Normalize();
  EXPECT_EQ(none.difficulty, 0);
  MusicSelection empty;
  empty.Normalize();
  EXPECT_EQ(empty.music_id, kFallbackMusicId);
  EXPECT_EQ(MakeSelection(1259, 1, MixId(5)).mix_id, MixId(5));
  EXPECT_EQ(MakeSelection(1258, 1, MixId(5)).mix_id, MixId());
}

}  // namespace
}  // namespace musicselect_test
