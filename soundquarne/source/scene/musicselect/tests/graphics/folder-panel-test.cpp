// The folder plate: its texts by layout, the count of the MIX folder, the
// grey frame and reason of a folder that cannot be opened, the empty
// record hiding it, and its in and out animations.
#include "gamehelper-player.h"
#include "graphics/graphics-fixture.h"
#include "musicselect-folder-panel.h"

namespace musicselect_test {
namespace {

class FolderPanelTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    plate_ = std::make_unique<CGenreFolderPanel>();
    ASSERT_NE(plate_->GetLayer(), nullptr);
  }
  void TearDown() override {
    plate_.reset();
    GraphicsTest::TearDown();
  }
  void Frames(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      plate_->Update();
      Frame();
    }
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto &t : plate_->GetTexts()) texts.push_back(t->GetText());
    return texts;
  }
  static MusicFolder Folder(int32_t type, int32_t id, const char *name) {
    MusicFolder f;
    f.type = type;
    f.folderId = id;
    f.name = name;
    f.parentName = "P";
    f.caption = "C";
    return f;
  }

  std::unique_ptr<CGenreFolderPanel> plate_;
};

TEST_F(FolderPanelTest, TextsByLayout) {
  struct Case {
    int32_t type, id, count;
    std::vector<std::string> texts;
  } cases[] = {
      {kFolderTopLevel, 1, 12,
       {"[sz:24][ds:-1][dsc:02e3e7][ds:1][dsc:f04180]N", "[sz:20][c:ffffff]C", "[sz:24][c:ffffff]12",
        "[sz:22][c:ffffff]"}},
      {kFolderChild, 3, 4,
       {"[sz:14][c:ffffff]P", "[sz:30][c:000000][ds:-1][dsc:02e3e7][ds:1][dsc:f04180]N", "[sz:20][c:383838]C",
        "[sz:24][c:383838]4", "[sz:22][c:ffffff]"}},
      {kFolderGroupHeader, 0, 2,
       {"[sz:15][c:383838]P", "[sz:36][c:000000]N", "[sz:20][c:383838]C", "[sz:22][c:ffffff]"}},
      {kFolderGeneratedTracks, 1, 3, {"[sz:20][c:ffffff]C", "[sz:22][c:ffffff]"}},
      {9, 1, 3, {}},  // no such layout: no texts
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    plate_->SetFolder(Folder(c.type, c.id, "N"), c.count, false);
    EXPECT_EQ(Texts(), c.texts);
  }
}

TEST_F(FolderPanelTest, MixFolderCountsAgainstThePlayersLimit) {
  plate_->SetFolder(Folder(kFolderTopLevel, 105, "MIX"), 12, false);
  std::string expected = "[sz:24][c:ffffff]12/" + std::to_string(GetPlayerMainParam(51));
  ASSERT_GE(plate_->GetTexts().size(), 3u);
  EXPECT_EQ(plate_->GetTexts()[2]->GetText(), expected);
}

TEST_F(FolderPanelTest, GreyFrameMarksAFolderThatCannotBeOpened) {
  MusicFolder open = Folder(kFolderTopLevel, 1, "N");
  plate_->SetFolder(open, 3, false);
  EXPECT_FALSE(plate_->GetGreyFrame().IsVisible());
  MusicFolder shut = open;
  shut.selectable = 0;
  plate_->SetFolder(shut, 3, true);
  EXPECT_TRUE(plate_->GetGreyFrame().IsVisible());
  EXPECT_STREQ(plate_->GetGreyFrame().GetTextureName(), "s_frame_folder_gray");
}

TEST_F(FolderPanelTest, UnchangedFolderAndNegativeCount) {
  MusicFolder f = Folder(kFolderTopLevel, 1, "N");
  plate_->SetFolder(f, 5, false);
  // Selectability is no part of a record's identity: unforced, the plate
  // keeps what it shows; forced, it is built again, the count kept.
  MusicFolder shut = f;
  shut.selectable = 0;
  plate_->SetFolder(shut, 5, false);
  EXPECT_FALSE(plate_->GetGreyFrame().IsVisible());
  plate_->SetFolder(shut, -1, true);
  EXPECT_TRUE(plate_->GetGreyFrame().IsVisible());
  EXPECT_EQ(plate_->GetCount(), 5);
  EXPECT_EQ(Texts()[2], "[sz:24][c:ffffff]5");
  plate_->SetFolder(GetEmptyFolder(), 5, false);
  EXPECT_FALSE(plate_->GetLayer()->IsVisible());
}

TEST_F(FolderPanelTest, OpensAndFadesOut) {
  MusicFolder f = Folder(kFolderTopLevel, 1, "N");
  plate_->Open(f);
  EXPECT_EQ(plate_->GetCount(), 1);
  int32_t frames = 0;
  while (!plate_->IsShown() && frames < 60) Frames(1), ++frames;
  EXPECT_GE(frames, 10);
  EXPECT_LT(frames, 15);
  EXPECT_TRUE(plate_->GetLayer()->IsVisible());
  plate_->SetSelectMode(1);
  EXPECT_EQ(plate_->GetSelectMode(), 1);
  plate_->Close();
  Frames(8);
  EXPECT_TRUE(plate_->IsIdle());
  EXPECT_FALSE(plate_->GetLayer()->IsVisible());
  // An idle plate given a new folder stays where its clip is.
  int32_t frame = plate_->GetLayer()->GetCurrentFrame();
  plate_->SetFolder(Folder(kFolderTopLevel, 2, "M"), 3, false);
  EXPECT_EQ(plate_->GetLayer()->GetCurrentFrame(), frame);
}

}  // namespace
}  // namespace musicselect_test
