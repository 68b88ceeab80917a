// The list driven as the browsing screen drives it, from the I/O board's
// script back end: the left knob moves the cursor, START decides a folder
// (and the list is closed and rebuilt), FX-L and FX-R jump between sort
// groups. The log of cursor, folder and rebuilds is the table below.
#include <sstream>

#include "device-buttons.h"
#include "device-input.h"
#include "device-table.h"
#include "gamehelper-player.h"
#include "harness/io-script.h"
#include "model/grid-fixture.h"
#include "musicselect-helpers.h"
#include "tl2d-texture-loader.h"

namespace musicselect_test {
namespace {

class ListHarnessTest : public GridTest {
 protected:
  void TearDown() override {
    device_test::EndScriptBoard();
    // The cells' jackets start the texture loader's workers.
    ThreadedTextureLoader::ReleaseTextureLoaderPool();
    GridTest::TearDown();
  }
  void Script(const std::string &lines) { device_test::StartScriptBoard(lines, "musicselect-harness"); }
  void Note(int32_t frame, const char *what) {
    std::ostringstream line;
    line << frame << " " << what << " cursor " << list_.GetCursorIndex() << " folder "
         << list_.GetFolderId() << " entries " << list_.GetEntries().size();
    log_.push_back(line.str());
  }
  // One frame of the browsing screen.
  void Frame(int32_t frame) {
    UpdateIODevices();
    bool was_ready = list_.IsReady();
    if (list_.IsReady()) {
      int32_t knob = GetKnobMovement(kKnobVolL);
      if (knob != 0 && list_.MoveCursor(knob > 0 ? 1 : -1, false, false)) Note(frame, "knob");
      if (IsButtonPressed(kInputFxL) && list_.MoveCursor(-1, true, false)) Note(frame, "fx-l");
      if (IsButtonPressed(kInputFxR) && list_.MoveCursor(1, true, false)) Note(frame, "fx-r");
      if (IsButtonPressed(kInputStart)) {
        if (list_.DecideFolder()) {
          list_.ChangeSort(list_.GetSortIndex());
          Note(frame, "decide");
        } else {
          Note(frame, "refused");
        }
      }
    }
    list_.Update();
    if (!was_ready && list_.IsReady()) Note(frame, "rebuilt");
  }

  CMusicList list_;
  std::vector<std::string> log_;
};

TEST_F(ListHarnessTest, KnobStartAndGroupJumps) {
  // Knob L from 512: +20 a turn, cursor one entry down; -20, one up.
  // Each decision closes the list and opens it again: the cells fade out,
  // the opening wave fills the slots, then the list is ready.
  Script("0 knob 0 512\n"
         "25 knob 0 532\n"
         "30 button 3 down\n31 button 3 up\n"   // opens the genre group
         "80 knob 0 552\n90 knob 0 572\n100 knob 0 592\n"
         "110 button 3 down\n111 button 3 up\n"   // genre folder 3 (bit 1)
         "160 button 8 down\n161 button 8 up\n"   // FX-L: back to the group's header
         "170 button 9 down\n171 button 9 up\n"   // FX-R: the next group
         "180 button 3 down\n181 button 3 up\n"   // the header: the groups collapse
         "230 knob 0 572\n231 knob 0 552\n232 knob 0 532\n233 knob 0 512\n"
         "234 knob 0 492\n235 knob 0 472\n236 knob 0 452\n"
         "240 button 3 down\n241 button 3 up\n"   // ALL: the genre group closes
         "290 button 3 down\n291 button 3 up\n");  // a chart: nothing to decide
  SetLastMusic(11, 2);
  list_.Setup(0, kSortTitle, false);
  list_.Open(kSortTitle);
  for (int32_t frame = 0; frame < 300; ++frame) Frame(frame);
  // The top level holds eight folders here; the genre group adds its seven;
  // genre folder 3 lists musics 10, 11 and 22 under the headers "ア行",
  // "カ行" and "サ行", the cursor on the stored chart (music 11); collapsed,
  // the headers alone; ALL lists all 13 under ten headers.
  const std::vector<std::string> expected = {
      "21 rebuilt cursor 0 folder 0 entries 8",
      "25 knob cursor 1 folder 0 entries 8",
      "30 decide cursor 1 folder 0 entries 8",
      "60 rebuilt cursor 1 folder 0 entries 15",
      "80 knob cursor 2 folder 0 entries 15",
      "90 knob cursor 3 folder 0 entries 15",
      "100 knob cursor 4 folder 0 entries 15",
      "110 decide cursor 4 folder 3 entries 15",
      "140 rebuilt cursor 8 folder 3 entries 21",
      "160 fx-l cursor 7 folder 3 entries 21",
      "170 fx-r cursor 9 folder 3 entries 21",
      "180 decide cursor 9 folder 3 entries 21",
      "210 rebuilt cursor 7 folder 3 entries 18",
      "230 knob cursor 6 folder 3 entries 18",
      "231 knob cursor 5 folder 3 entries 18",
      "232 knob cursor 4 folder 3 entries 18",
      "233 knob cursor 3 folder 3 entries 18",
      "234 knob cursor 2 folder 3 entries 18",
      "235 knob cursor 1 folder 3 entries 18",
      "236 knob cursor 0 folder 3 entries 18",
      "240 decide cursor 0 folder 0 entries 18",
      "270 rebuilt cursor 7 folder 0 entries 31",
      "290 refused cursor 7 folder 0 entries 31",
  };
  EXPECT_EQ(log_, expected);
}

// The chart or panel under the cursor.
std::string Under(const CMusicList &list) {
  const CMusicList::PanelParameter &p = list.GetCurrentEntry();
  if (p.kind == MusicSelect::kPanelMusic)
    return "chart " + std::to_string(p.selection.music_id) + "/" + std::to_string(p.selection.difficulty);
  if (p.folder.type == kFolderGroupHeader) return "header " + std::to_string(p.folder.groupKey);
  return "folder " + std::to_string(p.folder.folderId);
}

TEST_F(ListHarnessTest, SortChangesAndCollapseKeepTheChart) {
  // BT-A steps the sort order; FX-L goes to the chart's group header and
  // START there collapses the groups and expands them again.
  std::string script = "0 knob 0 512\n";
  for (int32_t i = 0; i < 6; ++i) {
    int32_t at = 30 + 40 * i;
    script += std::to_string(at) + " button 4 down\n" + std::to_string(at + 1) + " button 4 up\n";
  }
  script += "300 button 8 down\n301 button 8 up\n"
            "310 button 3 down\n311 button 3 up\n"
            "350 button 3 down\n351 button 3 up\n";
  Script(script);
  SetLastMusic(12, 1);
  list_.Setup(0, kSortTitle, true);
  list_.Open(kSortTitle);
  std::vector<std::string> seen;
  for (int32_t frame = 0; frame < 390; ++frame) {
    bool was_ready = list_.IsReady();
    Frame(frame);
    if (was_ready && IsButtonPressed(kInputBtA)) list_.ChangeSort(StepSortOrder(list_.GetSortIndex(), 1));
    if (!was_ready && list_.IsReady())
      seen.push_back("sort " + std::to_string(list_.GetSortIndex()) + " " + Under(list_));
  }
  // Music 12 ("ｶﾞ", advanced level 5, released 2016/03, medal and grade
  // of its advanced none) under each order, then its "カ行" header (key 6),
  // collapsed and expanded.
  const std::vector<std::string> expected = {
      "sort 0 chart 12/1", "sort 1 chart 12/1", "sort 2 chart 12/1", "sort 3 chart 12/1",
      "sort 4 chart 12/1", "sort 5 chart 12/1", "sort 0 chart 12/1", "sort 0 header 6",
      "sort 0 header 6",
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(list_.GetRememberedSelection(), MakeSelection(12, 1));
  // The widgets read the store only: no request was started.
  for (int32_t kind = 0; kind < OvmServ::kRequestKinds; ++kind)
    EXPECT_EQ(OvmServ::GetKindState(kind), OvmServ::kStateIdle) << kind;
}

}  // namespace
}  // namespace musicselect_test
