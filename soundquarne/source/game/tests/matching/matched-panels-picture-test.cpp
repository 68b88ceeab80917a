// Four cabinets matched in one shop play the first demo chart together:
// this one at position 0 draws its play with the HUD on the GL device over
// Mesa while the other three take their frames beside it. At frame 600,
// the game in, every player's panel stands on its place (the partners' on
// the top frame's three monitor places, the own on the side frame's),
// drawn from its playing movie, below the matched players' top frame
// (regions, not goldens). A partner whose cabinet goes mid-play leaves its
// panel where it stood, dimmed; the others stay lit. The own panel, drawn
// at half its size, still reads the own rank's word.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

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
// The rank pictures the panels draw at their "ranking_usr" box, the play's
// own (package 31), by rank; the own panel's box in its cell.
constexpr int kRankPackage = 31;
const char *const kRankImages[] = {"moni_01st", "moni_02nd", "moni_03rd", "moni_04th"};
const std::vector<std::string> kRankWords = {"1st", "2nd", "3rd", "4th"};
constexpr double kOwnRankX = 300, kOwnRankY = 24, kOwnRankWidth = 74, kOwnRankHeight = 40;

// Which rank's word the own panel shows at its rank box, read at the size
// the rank's picture prints it, at the panel's share of that size; "" for none.
std::string OwnRankShown(const picture_check::Picture &picture, const picture_check::Layout &layout, int32_t rank) {
  const layoutgen::Image *image = nullptr;
  for (const layoutgen::Package &package : layout.packages)
    for (const layoutgen::Image &candidate : package.images)
      if (package.id == kRankPackage && candidate.name == kRankImages[rank - 1]) image = &candidate;
  if (image == nullptr) {
    ADD_FAILURE() << "no rank picture " << rank;
    return "";
  }
  layoutgen::Rgba baked;
  int em = 0;
  std::string error, shown;
  EXPECT_TRUE(layoutgen::FitCaption(*image, picture_swatch::kFont, &baked, &em, &error)) << error;
  const PanelPlace &place = kPanelPlaces[kOwnMatchMonitor];
  const double scale = place.width / kCellWidth;
  // A few pixels round the box, for the filtering at its edges.
  const picture_check::Rect band = {(int)(place.left + kOwnRankX * scale) - 4, (int)(place.top + kOwnRankY * scale) - 4,
                                    (int)(kOwnRankWidth * scale) + 8, (int)(kOwnRankHeight * scale) + 8};
  EXPECT_TRUE(picture_check::ReadPrintedText(picture, band, picture_swatch::kFont, (int)std::lround(em * scale),
                                             kRankWords, &shown, &error))
      << error;
  return shown;
}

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
    const int32_t ownRank = hud->Panels().Panel(kOwnMatchMonitor).rank;
    ASSERT_GE(ownRank, 1);
    ASSERT_LE(ownRank, kPlayers);
    EXPECT_EQ(OwnRankShown(picture, layout, ownRank), kRankWords[ownRank - 1]);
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
