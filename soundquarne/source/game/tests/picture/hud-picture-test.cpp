// The play HUD's picture on the GL device: the first demo chart on
// auto-play with the HUD's packages, the whole screen drawn as the shell
// draws it. While the HUD comes in its hi-speed panel shows where the
// matching panels' manifest puts it; at frame 600 the single player's top
// frame stands over the play, the intro's panels have gone and the own
// panel stands at its place on the side frame with what its cell holds:
// its playing movie with the name's letters and the crew's icon, the rank
// and digits over it (regions, not goldens). A matched play's waiting
// room shows the headphone indicator, dimmed with no headphones plugged
// and bright once they are, dimmed again while the headphone fault input
// is held, where the bottom bar's manifest puts it; a single play shows
// none. The music's background frame, loaded with the play's packages,
// shows its strips around the lanes where the background transform puts
// the manifest's places. At frame 600 the lamps, the laser notices and
// the difficulty read as the words they stand for, each notice inside the
// ring of its laser's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "picture/demo-screen.h"
#include "picture/picture-swatch.h"
#include "play-crew.h"
#include "play-hud.h"
#include "play-layer-controllers.h"
#include "play-match-monitors.h"
#include "play-objects.h"
#include "pwio-host.h"
#include "tl2d-layer.h"

namespace {

using picture_swatch::At;
using picture_swatch::Near;
using picture_swatch::SwatchAt;

// Where the manifests put the pictures, each drawn twice as wide as its
// image: the hi-speed panel (540 x 120 at (0, 1440)) and the single
// player's top frame (540 x 96 at (0, 120)).
struct Placed {
  const char *image;
  double left, top;
  int32_t width, height;
};
constexpr Placed kHiSpeedPanel = {"hi_speed_panel", 0, 1440, 540, 120};
constexpr Placed kTopFrame = {"top_frame_single_pic", 0, 120, 540, 96};
// The headphone indicator's image (200 x 80, drawn at its size) on the
// matched bottom bar's "_head_phone_usr" at (900, 1620), half as bright
// without headphones; a frame of the waiting room.
constexpr Placed kHeadphone = {"head_phone", 900, 1620, 200, 80};
constexpr int32_t kHeadphoneFrame = 10, kPluggedFrame = 14, kFaultFrame = 18;
// The own panel's place on the side frame: 200 pixels wide at
// (860, 1450), the cell's 396 drawn at that width.
constexpr double kOwnPanelLeft = 860, kOwnPanelTop = 1450, kOwnPanelScale = 200.0 / 396.0;
// A point across the panel's plate that its clips and items leave free.
constexpr double kOwnPlatePoint = 0.3;
// The movie's name letter clips (16 x 20 from (24, 28), 18 apart) and the
// crew icon's (32 x 32 at (280, 110)). A letter is looked at near its
// clip's left edge, above and below the caption across its middle: later
// letters, wider than their clips, lie over the right of it.
constexpr double kNameLeft = 24, kNameTop = 28, kNamePitch = 18, kNameHeight = 20, kNameInset = 4;
// The panel movies' own package, whose letters a clip of theirs shows
// before any other package's of the same name (the music select's, the
// result plates' share the names).
constexpr int kPanelLetterPackage = 161;
constexpr double kPanelLetterWidth = 20;
constexpr double kCrewIconCentre = 296, kCrewIconCentreY = 126;
constexpr int32_t kShownCrew = 1;
// The demo music's background frame (package 84), loaded with the play's
// packages: its full-screen movie and its layer, rows 3 and 6 of the
// HUD's layer set, each showing one strip of the manifest.
constexpr int32_t kFramePackage = 84;
struct FrameRow {
  int32_t row;
  const char *movie;
};
constexpr FrameRow kFrameRows[] = {{3, "bg_all"}, {6, "frame_bg"}};
// Pictures of the HUD that say what they stand for, each read round
// where its movie puts it: the six lamps (their layers follow the lanes, a
// little off the manifest's place; at rest at half their alpha), the
// laser notices that both show at frame 600, and the demo chart's
// difficulty (display kind 0) set on its clip beside the level's digits.
struct Word {
  const char *region, *image, *word;
  int slack, divisor;
};
constexpr int kLampSlack = 24, kLampAtRest = 2;
const Word kHudWords[] = {{"io_button1/lamp_bt_a_pic", "lamp_bt_a_pic", "BT-A", kLampSlack, kLampAtRest},
                          {"io_button2/lamp_bt_b_pic", "lamp_bt_b_pic", "BT-B", kLampSlack, kLampAtRest},
                          {"io_button3/lamp_bt_c_pic", "lamp_bt_c_pic", "BT-C", kLampSlack, kLampAtRest},
                          {"io_button4/lamp_bt_d_pic", "lamp_bt_d_pic", "BT-D", kLampSlack, kLampAtRest},
                          {"io_long1/lamp_fx_l_pic", "lamp_fx_l_pic", "FX-L", kLampSlack, kLampAtRest},
                          {"io_long2/lamp_fx_r_pic", "lamp_fx_r_pic", "FX-R", kLampSlack, kLampAtRest},
                          {"vol_left_notice/vol_left_notice_pic", "vol_left_notice_pic", "VOL-L", 4, 1},
                          {"vol_right_notice/vol_right_notice_pic", "vol_right_notice_pic", "VOL-R", 4, 1},
                          {"hud/lv_usr", "lv_01_k1", "NOV", 4, 1}};
// Each laser notice's ring, on its clip, in the colour of its side's
// laser: the play's own, blue on the left and red on the right.
struct Ring {
  const char *region, *image;
};
const Ring kNoticeRings[] = {{"vol_left_notice/shiji_left_waku_usr", "shiji_blue_waku"},
                             {"vol_right_notice/shiji_right_waku_usr", "shiji_red_waku"}};
// Other words those places could show.
constexpr const char *kOtherDifficulties[] = {"ADV", "EXH", "INF", "MXM"};
// The own monitor's side frame (200 x 145 at (860, 1300)): a plate with
// nothing on its middle band but its own fill.
constexpr Placed kSideFrame = {"monitor_side_pic", 860, 1300, 200, 145};

class HudPicture : public picture_swatch::DemoScreen {
 protected:
  static void SetUpTestSuite() { OpenDemoScreen("play-hud-picture", true); }

  // Whether the picture shows the placed image at the image's points
  // between the digits and texts the layouts put over it.
  static bool Shows(const picture_check::Picture &picture, const Placed &placed) {
    for (double u : {0.45, 0.5, 0.75})
      for (double v : {0.1, 0.9}) {
        uint32_t found = At(picture, placed.left + u * placed.width * 2, placed.top + v * placed.height);
        if (!Near(found, SwatchAt(layout_, placed.image, u, v))) return false;
      }
    return true;
  }
  // Whether the headphone indicator shows at its place, at full or half
  // brightness, within the screen's width and clear of the image's border
  // and caption.
  static bool ShowsHeadphone(const picture_check::Picture &picture, uint32_t divisor) {
    for (double u : {0.1, 0.5, 0.7})
      for (double v : {0.2, 0.8}) {
        uint32_t found = At(picture, kHeadphone.left + u * kHeadphone.width, kHeadphone.top + v * kHeadphone.height);
        picture_swatch::Colour swatch = picture_swatch::Split(SwatchAt(layout_, kHeadphone.image, u, v));
        uint32_t shown = 0xFF000000u | (uint32_t)(swatch.r / divisor) << 16 | (uint32_t)(swatch.g / divisor) << 8 |
                         (uint32_t)(swatch.b / divisor);
        if (!Near(found, shown)) return false;
      }
    return true;
  }
  static bool ShowsDimmedHeadphone(const picture_check::Picture &picture) { return ShowsHeadphone(picture, 2); }
  // Whether the ring's image shows round the middle of each of its edges.
  static bool ShowsRing(const picture_check::Picture &picture, const Ring &ring) {
    picture_check::Rect box;
    std::string error;
    EXPECT_TRUE(picture_check::FindRegion(layout_, ring.region, &box, &error)) << error;
    const double kEdge = 0.04;
    for (auto [u, v] : {std::pair{kEdge, 0.5}, {1 - kEdge, 0.5}, {0.5, kEdge}, {0.5, 1 - kEdge}})
      if (!Near(At(picture, box.x + u * box.width, box.y + v * box.height), SwatchAt(layout_, ring.image, u, v)))
        return false;
    return true;
  }
  // Which of the words the band round the word's region shows ("" for
  // none), brightened by the word's divisor.
  static std::string WordShown(const picture_check::Picture &picture, const Word &at,
                               const std::vector<std::string> &words) {
    picture_check::Rect box;
    std::string error, shown;
    EXPECT_TRUE(picture_check::FindRegion(layout_, at.region, &box, &error)) << error;
    const picture_check::Rect band = {box.x - at.slack, box.y - at.slack, box.width + 2 * at.slack,
                                      box.height + 2 * at.slack};
    EXPECT_TRUE(picture_check::ReadCaptionWord(Brightened(picture, band, at.divisor), layout_, at.image,
                                               {0, 0, band.width, band.height}, words, picture_swatch::kFont, &shown,
                                               &error))
        << at.region << ": " << error;
    return shown;
  }
  // The band of the picture with its channels multiplied (up to white):
  // a picture drawn at a share of its alpha over black as it was drawn.
  static picture_check::Picture Brightened(const picture_check::Picture &picture, const picture_check::Rect &band,
                                           int factor) {
    picture_check::Picture out;
    out.width = band.width;
    out.height = band.height;
    for (int y = band.y; y < band.y + band.height; ++y)
      for (int x = band.x; x < band.x + band.width; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < picture.width && y < picture.height;
        const picture_swatch::Colour c =
            picture_swatch::Split(inside ? picture.pixels[(size_t)y * picture.width + x] : 0xFF000000u);
        auto channel = [factor](int v) { return (uint32_t)std::min(255, v * factor); };
        out.pixels.push_back(0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b));
      }
    return out;
  }
  static const layoutgen::Image *FindImage(const std::string &name, int32_t package = -1) {
    for (const layoutgen::Package &p : layout_.packages)
      for (const layoutgen::Image &image : p.images)
        if (image.name == name && (package < 0 || p.id == package)) return &image;
    return nullptr;
  }
  static const layoutgen::Movie *FindMovie(int32_t package, const std::string &name) {
    for (const layoutgen::Package &p : layout_.packages)
      for (const layoutgen::Movie &movie : p.movies)
        if (p.id == package && movie.name == name) return &movie;
    return nullptr;
  }
  // Where a point of a layer's movie shows: by the root clip's matrix in
  // the layer, which turns, scales and moves it around the clip's origin
  // as the background transform asks every frame.
  static void OnScreen(const TL2D::CLayer &layer, double x, double y, double *screenX, double *screenY) {
    TL2D::Matrix2D m = TL2D::Matrix2D::Identity();
    layer.GetRootClip()->GetMatrix(&m);
    *screenX = m.a * x + m.c * y + m.tx;
    *screenY = m.b * x + m.d * y + m.ty;
  }
};

using field_HudPicture = HudPicture;

TEST_F(field_HudPicture, TheHiSpeedPanelShowsWhileTheHudComesIn) {
  ASSERT_NE(session_->Hud()->HiSpeedPanel(), nullptr);
  picture_check::Picture picture = ScreenAt(2);
  EXPECT_TRUE(Shows(picture, kHiSpeedPanel));
  EXPECT_FALSE(ShowsDimmedHeadphone(picture)) << "a single play has no headphone indicator";
}

TEST_F(field_HudPicture, AtFrame600TheTopFrameStandsOverThePlayAndTheIntroPanelsHaveGone) {
  picture_check::Picture picture = ScreenAt(600);
  EXPECT_TRUE(Shows(picture, kTopFrame));
  EXPECT_FALSE(Shows(picture, kHiSpeedPanel));
  EXPECT_EQ(session_->Hud()->HiSpeedPanel(), nullptr);
  EXPECT_EQ(session_->Hud()->Headphone(), nullptr);
  EXPECT_TRUE(session_->Hud()->Panels().IsMade());
}

// The frame's strips show inside the manifest's places as the background
// transform puts them, around the lanes, whose picture lies over them.
TEST_F(field_HudPicture, AtFrame600TheMusicsBackgroundFrameShowsItsStripsAroundTheLanes) {
  ASSERT_EQ(GetBackgroundFramePackage(), kFramePackage);
  picture_check::Picture picture = ScreenAt(600);
  for (const FrameRow &frame : kFrameRows) {
    TL2D::CLayer *layer = session_->Hud()->RowLayer(frame.row);
    ASSERT_NE(layer, nullptr) << frame.movie;
    EXPECT_TRUE(layer->IsVisible()) << frame.movie;
    const layoutgen::Movie *movie = FindMovie(kFramePackage, frame.movie);
    ASSERT_NE(movie, nullptr) << frame.movie;
    ASSERT_EQ(movie->pictures.size(), 1u) << frame.movie;
    const layoutgen::Picture &strip = movie->pictures[0];
    const layoutgen::Image *image = FindImage(strip.image, kFramePackage);
    ASSERT_NE(image, nullptr) << strip.image;
    // Down the strip's middle, clear of its border.
    for (double v : {0.1, 0.5, 0.9}) {
      double x = 0, y = 0;
      OnScreen(*layer, strip.x + 0.5 * image->width * strip.scale_x, strip.y + v * image->height * strip.scale_y,
               &x, &y);
      ASSERT_TRUE(x >= 0 && x < picture.width && y >= 0 && y < picture.height) << strip.image << " " << x << " " << y;
      uint32_t found = At(picture, x, y), swatch = SwatchAt(layout_, strip.image, 0.5, v, kFramePackage);
      EXPECT_TRUE(Near(found, swatch)) << strip.image << " " << v << " at " << x << ", " << y << " " << std::hex << found
                                       << " " << swatch;
    }
  }
}

// Each lamp names its button, each laser notice its knob inside the ring
// of its laser's colour, the difficulty reads as its word beside the
// level's digits, and the own monitor's side frame is a bare plate: its
// middle band, where a name would stand, is its fill alone.
TEST_F(field_HudPicture, AtFrame600TheHudsPicturesReadAsWhatTheyStandFor) {
  picture_check::Picture picture = ScreenAt(600);
  std::vector<std::string> words(std::begin(kOtherDifficulties), std::end(kOtherDifficulties));
  for (const Word &word : kHudWords) words.push_back(word.word);
  for (const Word &word : kHudWords) EXPECT_EQ(WordShown(picture, word, words), word.word) << word.region;
  for (const Ring &ring : kNoticeRings) EXPECT_TRUE(ShowsRing(picture, ring)) << ring.region;
  const picture_check::Rect band = {(int)kSideFrame.left + 20, (int)kSideFrame.top + kSideFrame.height / 2 - 10,
                                    kSideFrame.width - 40, 20};
  const uint32_t fill = SwatchAt(layout_, kSideFrame.image, 0.05, 0.5);
  EXPECT_LT(picture_check::Coverage(picture, band, fill, picture_swatch::kTolerance), 0.01) << std::hex << fill;
}

TEST_F(field_HudPicture, TheOwnPanelShowsItsCellsRankAndDigitsAtItsPlace) {
  cPlayHud *hud = session_->Hud();
  ASSERT_TRUE(hud->Panels().IsOnScreen(kOwnMatchMonitor));
  MatchPanelRecord panel = hud->Panels().Panel(kOwnMatchMonitor);
  panel.rank = 2;
  panel.difference = -1234;
  panel.name = "XYZ";
  panel.crew = kShownCrew;
  panel.crewLevel = 0;
  panel.crewRarity = 0;
  hud->PanelTarget().SetPanel(kOwnMatchMonitor, panel);
  picture_check::Picture picture = ScreenAt(620);
  // The name's letters and the crew's icon on their clips of the movie.
  auto onPanel = [&picture](double x, double y) {
    return At(picture, kOwnPanelLeft + x * kOwnPanelScale, kOwnPanelTop + y * kOwnPanelScale);
  };
  const char *letters[] = {"name_x", "name_y", "name_z"};
  for (int32_t i = 0; i < 3; ++i)
    for (double v : {0.2, 0.8}) {
      uint32_t found = onPanel(kNameLeft + kNamePitch * i + kNameInset, kNameTop + v * kNameHeight);
      uint32_t swatch = SwatchAt(layout_, letters[i], kNameInset / kPanelLetterWidth, v, kPanelLetterPackage);
      EXPECT_TRUE(Near(found, swatch)) << letters[i] << " " << v << " " << std::hex << found << " " << swatch;
    }
  const char *icon = GetCrewIconName(kShownCrew, 0);
  ASSERT_NE(icon, nullptr);
  uint32_t crewFound = onPanel(kCrewIconCentre, kCrewIconCentreY);
  EXPECT_TRUE(Near(crewFound, SwatchAt(layout_, icon, 0.5, 0.5))) << icon << " " << std::hex << crewFound;
  PanelBox cell = PanelCellBox(kOwnMatchMonitor);
  int32_t checked = 0;
  for (const PanelCellItem &item : LayoutPanelCell(kOwnMatchMonitor, panel)) {
    if (item.text) continue;
    double left = kOwnPanelLeft + (item.x - cell.x) * kOwnPanelScale;
    double top = kOwnPanelTop + (item.y - cell.y) * kOwnPanelScale;
    const layoutgen::Image *image = FindImage(item.content);
    ASSERT_NE(image, nullptr) << item.content;
    // A digit's glyph, or a picture filled with its word (the rank, the
    // sign), as a whole, by its mean; any other swatch inside its border,
    // above and below its caption.
    const bool whole = !image->glyph_set.empty() || (!image->caption.empty() && image->caption != " ");
    if (whole) {
      const picture_check::Rect rect = {(int)std::lround(left), (int)std::lround(top),
                                        (int)std::lround(image->width * kOwnPanelScale),
                                        (int)std::lround(image->height * kOwnPanelScale)};
      uint32_t drawn = 0;
      std::string error;
      ASSERT_TRUE(picture_check::NamedImageMean(layout_, item.content, picture_swatch::kFont, &drawn, &error)) << error;
      const uint32_t found = picture_check::MeanColour(picture, rect);
      EXPECT_TRUE(Near(found, drawn)) << item.content << " " << std::hex << found << " " << drawn;
    }
    for (double v : {0.2, 0.8}) {
      if (whole) break;
      uint32_t found = At(picture, left + 0.5 * image->width * kOwnPanelScale,
                          top + v * image->height * kOwnPanelScale);
      EXPECT_TRUE(Near(found, SwatchAt(layout_, item.content, 0.5, v))) << item.content << " " << std::hex << found;
    }
    ++checked;
  }
  EXPECT_EQ(checked, 6) << "the rank, four digits and the sign";
  // Between them the own panel's playing movie, not a bare quad.
  EXPECT_TRUE(panel.game);
  for (double v : {0.2, 0.8}) {
    uint32_t found = At(picture, kOwnPanelLeft + kOwnPlatePoint * 396 * kOwnPanelScale,
                        kOwnPanelTop + v * 290 * kOwnPanelScale);
    EXPECT_TRUE(Near(found, SwatchAt(layout_, "monitor_side_pic", kOwnPlatePoint, v)))
        << v << " " << std::hex << found << " " << SwatchAt(layout_, "monitor_side_pic", kOwnPlatePoint, v);
    EXPECT_FALSE(Near(found, 0xFFFFFFFFu)) << v;
  }
}

class MatchedHudPicture : public HudPicture {
 protected:
  static void SetUpTestSuite() {
    OpenDemoScreen("play-matched-hud-picture", true);
    // Two cabinets were matched in the shop; no partner has come yet.
    session_->Hud()->SetMatchedPlayers(2);
  }
};

using field_MatchedHudPicture = MatchedHudPicture;

TEST_F(field_MatchedHudPicture, TheWaitingRoomShowsTheHeadphoneIndicatorAtItsPlace) {
  picture_check::Picture picture = ScreenAt(kHeadphoneFrame);
  ASSERT_NE(session_->Hud()->Headphone(), nullptr);
  EXPECT_TRUE(session_->Hud()->Headphone()->IsActive());
  EXPECT_TRUE(ShowsDimmedHeadphone(picture));
  // Headphones plugged (the cabinet's input 10), the indicator is bright.
  ASSERT_EQ(pwio_host_script_add("0 button 10 down\n"), PWIO_OK);
  picture = ScreenAt(kPluggedFrame);
  EXPECT_TRUE(ShowsHeadphone(picture, 1));
  EXPECT_FALSE(ShowsDimmedHeadphone(picture));
  // The headphone fault input (11) dims it again while it is held.
  ASSERT_EQ(pwio_host_script_add("0 button 11 down\n"), PWIO_OK);
  EXPECT_TRUE(ShowsDimmedHeadphone(ScreenAt(kFaultFrame)));
}

}  // namespace
