// The list drawn: the opening wave fills the slots diagonal by diagonal,
// each cell and plate where its slot places it, the cursor card on the
// cursor, the label beside the scroll bar, and the close fading the layers
// out and leaving every cell closed and hidden.
#include "graphics/graphics-fixture.h"
#include "gamehelper-player.h"
#include "ixa-layer.h"
#include "musicselect-list.h"

namespace musicselect_test {
namespace {

// Where the layer stands: the translation of its matrix.
void Where(const TL2D::CLayerBase *layer, float *x, float *y) {
  float m[6] = {};
  ixa_layer_get_matrix(layer->GetLayerId(), m);
  *x = m[4], *y = m[5];
}

class ListDrawTest : public GraphicsTest {
 protected:
  void TearDown() override {
    list_.Release();
    GraphicsTest::TearDown();
  }
  void Frames(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      list_.Update();
      list_.Draw();
      Frame();
    }
  }
  int32_t OpenedSlots() const {
    int32_t n = 0;
    for (int32_t s = 0; s < CMusicList::kSlotCount; ++s)
      if (!list_.GetMusicPanel(s).IsClosed() || !list_.GetFolderPanel(s)->IsIdle()) ++n;
    return n;
  }

  CMusicList list_;
};

TEST_F(ListDrawTest, WaveFillsTheSlotsDiagonalByDiagonal) {
  SetLastMusic(13, 2);
  ASSERT_TRUE(list_.Setup(0, kSortTitle, false));
  ASSERT_NE(list_.GetLayer(0), nullptr);
  list_.Open(kSortTitle);
  // Diagonal d (row + column) opens on frame 3d: 1, 2, 3, 3, 3, 2, 1 slots.
  const int32_t opened[] = {1, 3, 6, 9, 12, 14, 15};
  for (int32_t d = 0; d < 7; ++d) {
    Frames(d == 0 ? 1 : 3);
    EXPECT_EQ(OpenedSlots(), opened[d]) << "diagonal " << d;
  }
  Frames(30);
  ASSERT_TRUE(list_.IsReady());
  // The top level's eight folders: plates in slots 0..7, no music cell shown.
  for (int32_t s = 0; s < CMusicList::kSlotCount; ++s) {
    SCOPED_TRACE(s);
    CMusicList::PanelParameter entry = list_.GetSlotParameter(s);
    const CGenreFolderPanel &plate = *list_.GetFolderPanel(s);
    EXPECT_EQ(plate.GetLayer()->IsVisible(), entry.kind == MusicSelect::kPanelFolder);
    EXPECT_FALSE(list_.GetMusicPanel(s).GetLayer()->IsVisible());
    if (entry.kind != MusicSelect::kPanelFolder) continue;
    EXPECT_EQ(plate.GetFolder().name, entry.folder.name);
    float x = 0, y = 0;
    Where(plate.GetLayer(), &x, &y);
    EXPECT_EQ(x, 30 + entry.column * 330);
    EXPECT_EQ(y, 548 + entry.row * 312);
  }
  // The cursor card stands on the cursor's cell; the label is the folder's name.
  TL2D::CLayer *card = list_.GetLayer(0);
  EXPECT_TRUE(card->IsVisible());
  float x = 0, y = 0;
  Where(card, &x, &y);
  CMusicList::Placement at = list_.GetCursorPlacement();
  EXPECT_EQ(x, at.x);
  EXPECT_EQ(y, at.y);
  EXPECT_EQ(list_.GetBarLabel().rfind("[f:0]", 0), 0u);
  EXPECT_GT(list_.GetBarLabel().size(), 5u);
  ASSERT_NE(list_.GetLabelBox(), nullptr);
  EXPECT_EQ(list_.GetLabelBox()->GetCount(), 1);
}

TEST_F(ListDrawTest, OpenFolderShowsItsCharts) {
  SetLastMusic(13, 2);
  ASSERT_TRUE(list_.Setup(0, kSortTitle, true));
  list_.Open(kSortTitle);
  Frames(40);
  ASSERT_TRUE(list_.IsReady());
  int32_t cells = 0;
  for (int32_t s = 0; s < CMusicList::kSlotCount; ++s) {
    CMusicList::PanelParameter entry = list_.GetSlotParameter(s);
    const CMusicPanel &cell = list_.GetMusicPanel(s);
    if (entry.kind != MusicSelect::kPanelMusic) {
      EXPECT_FALSE(cell.GetLayer()->IsVisible()) << s;
      continue;
    }
    ++cells;
    EXPECT_EQ(cell.GetSelection(), entry.selection) << s;
    EXPECT_TRUE(cell.GetLayer()->IsVisible()) << s;
    EXPECT_TRUE(cell.IsIdle()) << s;
  }
  EXPECT_GT(cells, 0);
  // On a chart the label is its group's.
  ASSERT_EQ(list_.GetCurrentKind(), MusicSelect::kPanelMusic);
  EXPECT_EQ(list_.GetBarLabel(),
            GetSortGroupLabel(list_.GetCurrentEntry().selection.music_id,
                              list_.GetCurrentEntry().selection.difficulty, kSortTitle, false));
}

TEST_F(ListDrawTest, DifficultyChangeReplaysTheCells) {
  SetLastMusic(13, 0);
  ASSERT_TRUE(list_.Setup(0, kSortTitle, true));
  list_.Open(kSortTitle);
  Frames(40);
  ASSERT_TRUE(list_.IsReady());
  ASSERT_TRUE(list_.ChangeDifficulty(1));
  Frames(2);
  // Every chart cell shows its entry's new difficulty and plays "in" again.
  int32_t replaying = 0;
  for (int32_t s = 0; s < 9; ++s) {
    CMusicList::PanelParameter entry = list_.GetSlotParameter(s);
    if (entry.kind != MusicSelect::kPanelMusic) continue;
    const CMusicPanel &cell = list_.GetMusicPanel(s);
    EXPECT_EQ(cell.GetSelection().difficulty, entry.selection.difficulty) << s;
    replaying += !cell.IsIdle() && !cell.GetLayer()->IsPastLabel("loop");
  }
  EXPECT_GT(replaying, 0);
  EXPECT_FALSE(list_.IsReady());
  Frames(20);
  EXPECT_TRUE(list_.IsReady());
}

TEST_F(ListDrawTest, CloseFadesTheLayersAndEndsIdle) {
  SetLastMusic(13, 2);
  ASSERT_TRUE(list_.Setup(0, kSortTitle, true));
  list_.Open(kSortTitle);
  Frames(40);
  ASSERT_TRUE(list_.IsReady());
  list_.Close();
  Frames(5);
  // Four frames into the close: 1 - 4 / 10.
  EXPECT_FLOAT_EQ(list_.GetListAlpha(), 0.6f);
  EXPECT_EQ(list_.GetBarLabel(), "");  // no label while closing
  Frames(10);
  EXPECT_TRUE(list_.IsIdle());
  EXPECT_FLOAT_EQ(list_.GetListAlpha(), 1.0f);
  for (int32_t i = 0; i < 10; ++i) EXPECT_FALSE(list_.GetLayer(i)->IsVisible()) << i;
  for (int32_t s = 0; s < CMusicList::kSlotCount; ++s) {
    EXPECT_TRUE(list_.GetMusicPanel(s).IsClosed()) << s;
    EXPECT_FALSE(list_.GetMusicPanel(s).GetLayer()->IsVisible()) << s;
    EXPECT_TRUE(list_.GetFolderPanel(s)->IsIdle()) << s;
  }
}

}  // namespace
}  // namespace musicselect_test
