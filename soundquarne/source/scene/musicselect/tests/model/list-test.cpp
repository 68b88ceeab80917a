// The list's entries and operations over the fixture: the grid of folders,
// headers and charts, the cursor placement after a rebuild, the cursor,
// group and difficulty moves, folders opened and closed.
#include "gamehelper-music.h"
#include "gamehelper-player.h"
#include "model/grid-fixture.h"

namespace musicselect_test {
namespace {

// Opening: the wave over seven diagonals three frames apart, the cells'
// appearing, then ready. Closing: the cells' six-frame fade.
constexpr int32_t kOpenFrames = 24, kCloseFrames = 10;

class ListTest : public GridTest {
 protected:
  // The list set up on a chart and opened on a folder (0: the top level).
  void Open(int32_t folder_id, int32_t sort_index, bool expand, int32_t music = 13,
            int32_t difficulty = 2) {
    SetLastMusic(music, difficulty);
    list_.Setup(folder_id, sort_index, expand);
    list_.Open(sort_index);
    Frames(kOpenFrames);
  }
  void Frames(int32_t n) {
    for (int32_t i = 0; i < n; ++i) list_.Update();
  }
  // The index of the first entry of the kind whose folder is named so.
  int32_t FolderEntry(const std::string &name) const {
    const auto &e = list_.GetEntries();
    for (size_t i = 0; i < e.size(); ++i)
      if (e[i].kind == MusicSelect::kPanelFolder && e[i].folder.name == name) return (int32_t)i;
    return -1;
  }
  int32_t MusicEntry(int32_t music_id) const {
    const auto &e = list_.GetEntries();
    for (size_t i = 0; i < e.size(); ++i)
      if (e[i].kind == MusicSelect::kPanelMusic && e[i].selection.music_id == music_id) return (int32_t)i;
    return -1;
  }
  // One entry at a time, as the knob moves it.
  void CursorTo(int32_t index) {
    int32_t step = index < list_.GetCursorIndex() ? -1 : 1;
    while (list_.GetCursorIndex() != index && list_.MoveCursor(step, false, false)) {
    }
    ASSERT_EQ(list_.GetCursorIndex(), index);
  }
  std::vector<std::string> HeaderNames() const {
    std::vector<std::string> names;
    for (const auto &e : list_.GetEntries())
      if (e.kind == MusicSelect::kPanelFolder && e.folder.type == kFolderGroupHeader)
        names.push_back(e.folder.name);
    return names;
  }

  CMusicList list_;
};

const std::vector<std::string> kKanaRowNames = {
    "etc.",           "\x83" "A\x8Ds",  "\x83J\x8Ds", "\x83T\x8Ds",    "\x83^\x8Ds",   "\x83n\x8Ds",
    "\x83}\x8Ds",     "\x83\x84\x8Ds", "\x83\x89\x8Ds", "\x83\x8F\x8Ds"};

TEST_F(ListTest, TitleGroupsExpandedAndCollapsed) {
  Open(0, kSortTitle, true);
  ASSERT_TRUE(list_.IsReady());
  ASSERT_EQ(list_.GetOpenPath().size(), 1u);
  EXPECT_EQ(list_.GetOpenPath()[0].name, "ALL");
  EXPECT_TRUE(list_.AreGroupsExpanded());
  // "ｯ" (music 20) and "ABC" (21) go to "etc.", whose key 0 sorts first.
  EXPECT_EQ(HeaderNames(), kKanaRowNames);
  EXPECT_EQ(list_.CountMusicEntries(), 13);
  int32_t etc = FolderEntry("etc.");
  EXPECT_EQ(list_.GetEntries()[etc + 1].selection.music_id, 20);
  // Every group after the first starts a row.
  for (const auto &e : list_.GetEntries()) {
    if (e.folder.type == kFolderGroupHeader && e.folder.name != "etc.") {
      EXPECT_EQ(e.column, 0) << e.folder.name;
    }
  }
  // The cursor is on the stored chart.
  EXPECT_EQ(list_.GetCursorIndex(), MusicEntry(13));
  EXPECT_EQ(list_.GetCurrentKind(), MusicSelect::kPanelMusic);

  ASSERT_TRUE(list_.CloseFolder());  // collapses the groups, the folder stays open
  list_.RebuildEntries();
  EXPECT_EQ(list_.CountMusicEntries(), 0);
  EXPECT_EQ(HeaderNames(), kKanaRowNames);
  // Headers three to a row; the cursor on the stored chart's group ("サ行").
  int32_t first = FolderEntry("etc.");
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(list_.GetEntries()[first + i].column, (first + i) % 3);
  EXPECT_EQ(list_.GetCursorIndex(), FolderEntry("\x83T\x8Ds"));
}

TEST_F(ListTest, EmptyFoldersHiddenOrUnlit) {
  Open(0, kSortTitle, false);
  ASSERT_EQ(list_.GetOpenPath().size(), 0u);
  // The edition group open: edition 4 (hidden when empty) is gone.
  CursorTo(FolderEntry(GetFolderTree()[4].name));
  ASSERT_TRUE(list_.DecideFolder());
  list_.RebuildEntries();
  EXPECT_GE(FolderEntry("[45]"), 0);
  EXPECT_EQ(FolderEntry("[49]"), -1);
  // The level group: "Lv 20" stays, unlit, and cannot be opened.
  ASSERT_TRUE(list_.CloseFolder());
  list_.RebuildEntries();
  CursorTo(FolderEntry(GetFolderTree()[2].name));
  ASSERT_TRUE(list_.DecideFolder());
  list_.RebuildEntries();
  int32_t lv20 = FolderEntry("Lv 20");
  ASSERT_GE(lv20, 0);
  EXPECT_FALSE(list_.GetEntries()[lv20].folder.lit);
  CursorTo(lv20);
  EXPECT_FALSE(list_.DecideFolder());
  // The favourites (none) are listed unlit at the top level.
  EXPECT_GE(FolderEntry(GetFolderTree()[7].name), 0);
  EXPECT_FALSE(list_.GetEntries()[FolderEntry(GetFolderTree()[7].name)].folder.lit);
  // The event dimension folders never show.
  for (const auto &e : list_.GetEntries()) {
    EXPECT_FALSE(e.folder.folderId >= 94 && e.folder.folderId <= 102) << e.folder.name;
  }
}

TEST_F(ListTest, RebuildWithoutTheCursorsChart) {
  Open(0, kSortTitle, true);
  ASSERT_EQ(list_.GetCurrentKind(), MusicSelect::kPanelMusic);
  list_.SetRememberedSelection(MakeSelection(99, 0));
  list_.RebuildEntries();
  EXPECT_EQ(list_.GetCursorIndex(), FolderEntry("ALL"));
}

TEST_F(ListTest, MixIds) {
  EXPECT_TRUE(list_.AddMixId(MixId(7)));
  EXPECT_FALSE(list_.AddMixId(MixId(7)));
  EXPECT_TRUE(list_.AddMixId(MixId()));
  EXPECT_FALSE(list_.AddMixId(MixId()));
}

TEST_F(ListTest, EmptyListRefusesTheCursor) {
  EXPECT_FALSE(list_.MoveCursor(1, false, false));
  EXPECT_FALSE(list_.MoveCursor(1, true, true));
  EXPECT_EQ(list_.GetCursorIndex(), -1);
  EXPECT_EQ(list_.GetSlotParameter(0).kind, MusicSelect::kPanelNone);
}

TEST_F(ListTest, ThreeRowsDoNotWrapFourDo) {
  Open(0, kSortTitle, false);
  // The top level: eight folders of the fixture's play, three rows.
  ASSERT_EQ(list_.GetRowCount(), 3);
  EXPECT_FALSE(list_.IsWrapping());
  int32_t last = (int32_t)list_.GetEntries().size() - 1;
  CursorTo(last);
  ASSERT_TRUE(list_.MoveCursor(1, false, false));
  EXPECT_EQ(list_.GetCursorIndex(), 0);  // the cursor wraps
  Frames(30);
  EXPECT_EQ(list_.GetRowScroller().GetPosition(), 0.0f);

  // The level group adds 20 folders: ten rows, wrapping.
  CursorTo(FolderEntry(GetFolderTree()[2].name));
  ASSERT_TRUE(list_.DecideFolder());
  list_.RebuildEntries();
  ASSERT_GT(list_.GetRowCount(), 3);
  EXPECT_TRUE(list_.IsWrapping());
  int32_t rows = list_.GetRowCount();
  CursorTo((int32_t)list_.GetEntries().size() - 1);
  Frames(60);
  EXPECT_EQ(list_.GetRowScroller().GetTarget(), rows - 3);
  ASSERT_TRUE(list_.MoveCursor(1, false, false));  // down from the last row: row 0
  EXPECT_EQ(list_.GetCursorIndex(), 0);
  Frames(60);
  // Row 0 now shows under the last two rows: slot 6 shows row 0.
  EXPECT_EQ(list_.GetSlotParameter(6).row, 0);
  EXPECT_EQ(list_.GetSlotParameter(0).row, rows - 2);
}

TEST_F(ListTest, GroupJumps) {
  Open(0, kSortTitle, true);
  // Music 12 sits in the run "カ行" header, 11, 12.
  CursorTo(MusicEntry(12));
  ASSERT_TRUE(list_.MoveCursor(-1, true, false));
  EXPECT_EQ(list_.GetCursorIndex(), FolderEntry("\x83J\x8Ds"));
  ASSERT_TRUE(list_.MoveCursor(1, true, false));
  EXPECT_EQ(list_.GetCursorIndex(), FolderEntry("\x83T\x8Ds"));
}

TEST_F(ListTest, DifficultySteps) {
  Open(0, kSortTitle, true, 10, 0);
  ASSERT_EQ(list_.GetRememberedSelection().music_id, 10);
  std::vector<int32_t> seen = {list_.GetRememberedSelection().difficulty};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(list_.ChangeDifficulty(1));
    seen.push_back(list_.GetRememberedSelection().difficulty);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 4, 3}));
  EXPECT_EQ(list_.GetColumn(), 3);
  EXPECT_FALSE(list_.ChangeDifficulty(0));
  // Down from the fourth difficulty: maximum.
  EXPECT_TRUE(list_.ChangeDifficulty(-1));
  EXPECT_EQ(list_.GetRememberedSelection().difficulty, 4);
}

TEST_F(ListTest, ChartFolderListsEachChart) {
  Open(15, kSortTitle, true, 22, 0);
  ASSERT_EQ(list_.GetFolderId(), 15);
  EXPECT_EQ(list_.CountMusicEntries(), 4);
  EXPECT_EQ(list_.GetCursorIndex(), MusicEntry(22));
  EXPECT_EQ(list_.GetBreadcrumb().substr(0, 11), ">[c:F58F98]");
}

// Folder names are in code page 932, the one the breadcrumb's font reads:
// they reach it byte for byte.
TEST_F(ListTest, TheBreadcrumbKeepsFolderNamesInTheirCodePage) {
  Open(15, kSortTitle, true, 22, 0);
  ASSERT_EQ(list_.GetFolderId(), 15);
  const std::string byLevel = "\x83\x8C\x83x\x83\x8B\x82\xA9\x82\xE7\x92T\x82\xB7";  // "レベルから探す"
  EXPECT_NE(list_.GetBreadcrumb().find("[f:0]" + byLevel + "[/c][/f]>"), std::string::npos) << list_.GetBreadcrumb();
}

TEST_F(ListTest, CellAndCursorPlacement) {
  Open(0, kSortTitle, false);
  ASSERT_EQ(list_.GetEntries().size(), 8u);
  struct {
    int32_t slot;
    float x, y, alpha;
  } cells[] = {{0, 30, 548, 1}, {4, 360, 860, 1}, {7, 360, 1172, 1}, {8, 0, 0, 0}};
  for (const auto &c : cells) {
    CMusicList::Placement p = list_.GetSlotPlacement(c.slot);
    EXPECT_EQ(p.x, c.x) << c.slot;
    EXPECT_EQ(p.y, c.y) << c.slot;
    EXPECT_EQ(p.alpha, c.alpha) << c.slot;
  }
  CMusicList::Placement at = list_.GetCursorPlacement();
  EXPECT_EQ(at.x, 30);
  EXPECT_EQ(at.y, 548);
  EXPECT_EQ(at.alpha, 1);
  // Sliding right one cell: 0.3 of the way after a frame, no fade.
  ASSERT_TRUE(list_.MoveCursor(1, false, false));
  Frames(1);
  at = list_.GetCursorPlacement();
  EXPECT_EQ(at.x, 30 + 99);
  EXPECT_EQ(at.alpha, 1);
  // From the row's last cell to the next row's first: it fades across.
  ASSERT_TRUE(list_.MoveCursor(1, false, false));
  Frames(20);
  ASSERT_TRUE(list_.MoveCursor(1, false, false));
  Frames(1);
  at = list_.GetCursorPlacement();
  EXPECT_NEAR(at.alpha, (1 - 0.6f) * (1 - 0.6f), 1e-3);

  // Ten rows: the last three visible, row 0 wrapped below them is faded out.
  CursorTo(FolderEntry(GetFolderTree()[2].name));
  ASSERT_TRUE(list_.DecideFolder());
  list_.RebuildEntries();
  int32_t rows = list_.GetRowCount();
  CursorTo((int32_t)list_.GetEntries().size() - 1);
  Frames(60);
  EXPECT_EQ(list_.GetSlotPlacement(0).y, 548);
  EXPECT_EQ(list_.GetSlotParameter(0).row, rows - 3);
  EXPECT_EQ(list_.GetSlotParameter(9).row, 0);
  EXPECT_EQ(list_.GetSlotPlacement(9).y, 548 + 3 * 312);
  EXPECT_EQ(list_.GetSlotPlacement(9).alpha, 0);
  EXPECT_EQ(list_.GetCursorPlacement().y, 548 + 2 * 312);
}

TEST_F(ListTest, SortRequestWaitsThenRebuilds) {
  Open(0, kSortTitle, true);
  list_.RequestSort(kSortLevel);
  Frames(1);
  EXPECT_TRUE(list_.IsSortWaiting());
  Frames(30);
  EXPECT_EQ(list_.GetSortIndex(), kSortTitle);
  // Past 30 frames of waiting: closed, rebuilt, ready.
  Frames(kCloseFrames + kOpenFrames);
  EXPECT_TRUE(list_.IsReady());
  EXPECT_EQ(list_.GetSortIndex(), kSortLevel);
  std::vector<std::string> headers = HeaderNames();
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers[0], "Lv.8");  // music 22's advanced chart, the lowest
  EXPECT_EQ(list_.GetCursorIndex(), MusicEntry(13));
  // The same order asked again only waits.
  list_.RequestSort(kSortLevel);
  Frames(35);
  EXPECT_TRUE(list_.IsReady());
  // Closing leaves the list idle; an idle list takes no cursor move.
  list_.Close();
  Frames(kCloseFrames);
  EXPECT_TRUE(list_.IsIdle());
  EXPECT_FALSE(list_.MoveCursor(1, false, false));
}

TEST_F(ListTest, FavouriteToggle) {
  Open(0, kSortTitle, true);
  ASSERT_EQ(list_.GetCurrentEntry().selection.music_id, 13);
  EXPECT_TRUE(list_.ToggleFavorite());
  EXPECT_TRUE(IsFavoriteMusic(13));
  EXPECT_TRUE(list_.ToggleFavorite());
  EXPECT_FALSE(IsFavoriteMusic(13));
  CursorTo(FolderEntry("ALL"));
  EXPECT_FALSE(list_.ToggleFavorite());  // a folder entry
}

}  // namespace
}  // namespace musicselect_test
