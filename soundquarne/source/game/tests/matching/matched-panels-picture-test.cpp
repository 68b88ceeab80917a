// Four cabinets matched in one shop play the first demo chart together:
// this one at position 0 draws its play with the HUD on the GL device over
// Mesa while the other three take their frames beside it. At frame 600,
// the game in, every player's panel stands on its place (the partners' on
// the top frame's three monitor places, the own on the side frame's),
// drawn from its playing movie, below the matched players' top frame
// (regions, not goldens). A partner whose cabinet goes mid-play leaves its
// panel where it stood, dimmed; the others stay lit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "match-fixture.h"
#include "picture/demo-screen.h"
#include "picture/picture-swatch.h"
#include "play-hud.h"
#include "play-match-monitors.h"

namespace {

using match_test::g_nowMs;
using picture_swatch::At;
using picture_swatch::Near;
using picture_swatch::SwatchAt;

enum { kPlayers = 4, kPictureFrame = 600, kLostPosition = 2, kLostMonitor = 0, kFramesToDim = 400 };

// Where the manifests put each monitor's playing panel (the cell's 396 x
// 290 drawn at the place's width): monitors 0..2 on the top frame's
// "monitor01_usr".."monitor03_usr", the own monitor on the side frame's
// "monitor_usr".
struct PanelPlace {
  double left, top, width;
};
constexpr PanelPlace kPanelPlaces[kMatchMonitors] = {{40, 220, 198}, {440, 220, 198}, {840, 220, 198},
                                                    {860, 1450, 200}};
constexpr double kCellWidth = 396, kCellHeight = 290;
// The matched players' top frame: its image (540 x 96) drawn twice as wide
// at (0, 120).
constexpr double kTopFrameTop = 120, kTopFrameWidth = 1080, kTopFrameHeight = 96;
// Points across a panel's plate that its clips and items leave free
// (below the name's letters, above the score's digits).
constexpr double kPlatePoint = 0.3, kPlateRows[] = {0.2, 0.4};

class MatchedPanelsPicture : public match_test::MatchTest {
 protected:
  // A frame as the shell runs it: the play, then the cabinets' network
  // systems and this one's matching.
  void PlayFrame() override {
    session_.Step();
    Frame();
  }

  playtest::Session session_;
};

using match_PanelsPicture = MatchedPanelsPicture;

TEST_F(match_PanelsPicture, FourPlayersPanelsStandWhereTheManifestsPutThem) {
  PlayerEntryRecord entries[kPlayers];
  for (int32_t p = 0; p < kPlayers; ++p) {
    entries[p] = Entry();
    std::string name = "PLAYER" + std::to_string(p + 1);
    std::memcpy(entries[p].bytes + 1, name.data(), name.size());
  }
  Match(0, kPlayers, entries);
  kzm_test::host_folder folder("play-matched-panels");
  ASSERT_FALSE(folder.path().empty());
  std::string error;
  picture_check::Layout layout;
  ASSERT_TRUE(picture_check::ReadLayout(KZM_CONTENT_GRAPHICS, &layout, &error)) << error;
  SetPlayMatchingActive(true);
  ResetPlayMatching();
  ASSERT_TRUE(session_.Open(picture_swatch::DemoPlayOptions(true), &error)) << error;
  WaitForThePlay();
  cPlayHud *hud = session_.Hud();
  g_nowMs += 5000;
  for (int32_t f = 0; f < 900 && !hud->IsIntroDone(); ++f) PlayFrame();
  ASSERT_TRUE(hud->IsIntroDone());
  EXPECT_EQ(hud->MatchedPlayers(), kPlayers);
  ASSERT_LE(session_.FramesStepped(), kPictureFrame);
  while (session_.FramesStepped() < kPictureFrame) PlayFrame();
  // Whether each monitor's panel shows its plate lit (or, dimmed, darker)
  // at its place.
  auto expectPanels = [&](int32_t dimmedMonitor) {
    picture_check::Picture picture = picture_swatch::ReadScreen(&session_, folder);
    for (double u : {0.45, 0.75})
      for (double v : {0.1, 0.9}) {
        uint32_t found = At(picture, u * kTopFrameWidth, kTopFrameTop + v * kTopFrameHeight);
        EXPECT_TRUE(Near(found, SwatchAt(layout, "top_frame_play_pic", u, v))) << u << " " << v << " " << std::hex << found;
      }
    for (int32_t monitor = 0; monitor < kMatchMonitors; ++monitor) {
      SCOPED_TRACE(monitor);
      EXPECT_TRUE(hud->Panels().IsOnScreen(monitor));
      EXPECT_TRUE(hud->Panels().Panel(monitor).game);
      EXPECT_EQ(hud->Panels().Panel(monitor).dimmed, monitor == dimmedMonitor);
      const PanelPlace &place = kPanelPlaces[monitor];
      double scale = place.width / kCellWidth;
      for (double v : kPlateRows) {
        uint32_t found = At(picture, place.left + kPlatePoint * kCellWidth * scale, place.top + v * kCellHeight * scale);
        uint32_t swatch = SwatchAt(layout, "monitor_side_pic", kPlatePoint, v);
        EXPECT_EQ(Near(found, swatch), monitor != dimmedMonitor) << v << " " << std::hex << found << " " << swatch;
        EXPECT_NE(found & 0xFFFFFF, 0u) << "the place is drawn";
      }
    }
  };
  expectPanels(-1);
  peers_[kLostPosition].reset();
  for (int32_t f = 0; f < kFramesToDim && !hud->Panels().Panel(kLostMonitor).dimmed; ++f) PlayFrame();
  expectPanels(kLostMonitor);
  session_.Close();
}

}  // namespace
