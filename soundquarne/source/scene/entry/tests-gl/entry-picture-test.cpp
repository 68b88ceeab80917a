// The entry's components drawn by the 2D engine on the graphics layer's GL
// executor (headless, over Mesa) at the portrait screen's size, once open:
// the frame's title and base, the attention window's wait and error
// words, the PIN panel's lit marks, the inquiry message's text and
// stripes, the e-money window in its
// message's colour, the card out's continue prompt with its question and
// its save window with the saved and the end text, the caution's panel
// and hand, the matching plates' letters and skill badge, the name entry's
// wheel with the typed letters and blank and with the default in place of a refused
// name, and the registration's terms, its PIN
// panel confirming, the new-pass guide's question, the news window with
// a short item and no scroll bar and the player-data screen's name,
// digits, booster and words, its markup texts, its rating, its skill badge, the
// appeal card's floor and the empty policy frames, the generator menu's
// counts, price and cards lie where the content's manifests place them.
// The texts draw with the game's fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "caution-scene.h"
#include "component/component-fixture.h"
#include "d3d9lite/host_device.h"
#include "font/font-data-fixture.h"
#include "entry-coin-consume.h"
#include "entry-generator-select.h"
#include "entry-card-out.h"
#include "entry-components.h"
#include "entry-information.h"
#include "entry-matching.h"
#include "entry-mode-select.h"
#include "entry-name-entry.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamedata-partner-player.h"
#include "gamehelper-music-font.h"
#include "gamehelper-player.h"
#include "gl/tl2d-gl-fixture.h"
#include "kzm-vfs.h"
#include "network-answers.h"
#include "picture-check.h"
#include "support/entry-credit.h"
#include "support/entry-fixture.h"
#include "support/generator-fixture.h"
#include "support/region-checks.h"
#include "support/screen-picture.h"
#include "taboo-demo.h"
#include "tl2d-render.h"
#include "tl2d-texture-loader.h"
#include "ui-default-font-set.h"
#include "ui-font-system.h"
#include "ui-taboo.h"
#include "wbq.h"

namespace {

using namespace CardEntryComponent;
using tl2d_test::LastFrame;
using picture_check::Check;
using picture_check::Measure;

constexpr uint32_t kBlack = 0xFF000000u;
// The card out's texts.
constexpr int32_t kCardOutTextPackage = 50;
// Where the PIN panel puts its keypad's movie: the panel's "keyinput_usr".
constexpr int kKeypadX = 90, kKeypadY = 450;
// The skill level plates that the badges are drawn over.
constexpr int kLevelPlateWidth = 96, kLevelPlateHeight = 24;
// Where the inquiry message attaches its text and its stripes, and the
// colour of the stripes while no festival is open.
constexpr int kInquireTextX = 160, kInquireTextY = 860, kStripesX = 90, kStripesY = 700;
constexpr uint32_t kPinkStripe = 0xFFE070A8u;
// The mode select's cursor clips: the first panel's, and the step to the
// next panel's.
constexpr int kCursorX = 80, kFirstCursorY = 290, kCursorStep = 210;
// Each mode panel's name picture and the word on it, panel 1 first; the
// panels' clips stand at (kPanelX, kFirstPanelY) and one cursor step apart.
constexpr struct {
  const char *image, *word;
} kModeNames[] = {{"mode_name_standard", "STANDARD"},
                  {"mode_name_matching", "MATCHING"},
                  {"mode_name_mix", "MIX"},
                  {"mode_name_blaster", "BLASTER"},
                  {"mode_name_skill", "SKILL ANALYZER"}};
constexpr int32_t kModeNameCount = sizeof kModeNames / sizeof kModeNames[0];
constexpr int kPanelX = 90, kFirstPanelY = 300;

class EntryPictureTest : public tl2d_test::GlEngineTest {
 protected:
  EntryPictureTest() : GlEngineTest(1080, 1920) { drawing = d3d9lite::FrameDrawing::Asked; }
  void SetUp() override {
    GlEngineTest::SetUp();
    char pattern[] = "/tmp/entry-picture-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    app_component_test::WriteCachedPackages(root_, "entry", entry_test::EntryPackages);
    // The markup texts draw with the game's fonts.
    std::filesystem::create_directories(root_ + "/graphics");
    std::filesystem::create_directory_symlink(ui_test::SharedFontTree() + "/graphics/font", root_ + "/graphics/font");
    // The card out's and the caution's own packages, beside the entry's.
    app_component_test::WriteCachedPackages(root_, "card-out", [](std::vector<layoutgen::Package> *out) {
      entry_test::ManifestPackages({"card-out.xml", "caution.xml"}, out);
    });
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
    mounted_ = true;
    InitFontSystem();
    const std::string xml = layoutgen::TableXml(entry_test::ContentTable());
    ASSERT_EQ(ParseGraphicPackageTable(xml.data(), xml.size()), 0);
    GraphicUtility::InitPackageLoader();
    loader_ = true;
    const int32_t frame[] = {entry_test::kMenuFramePackage};
    ASSERT_TRUE(GraphicUtility::LoadPackages(frame, 1));
    ASSERT_TRUE(GraphicUtility::LoadPackages(kCardEntryPackages, kCardEntryPackageCount));
    std::string error;
    for (const char *manifest :
         {"card-entry.xml", "menu-frame.xml", "windows.xml", "total-result.xml", "card-out.xml", "mode-select.xml",
          "caution.xml", "generator-select.xml"}) {
      picture_check::Layout one;
      ASSERT_TRUE(picture_check::ReadLayout(std::string(APP_CONTENT_GRAPHICS) + "/" + manifest, &one, &error)) << error;
      layout_.packages.insert(layout_.packages.end(), one.packages.begin(), one.packages.end());
    }
  }
  void TearDown() override {
    if (loader_) {
      GraphicUtility::TermPackageLoader();
      ThreadedTextureLoader::ReleaseTextureLoaderPool();
      ReleaseMusicFontSet();
      ReleaseDefaultFontSet();
      ClearGraphicPackageTable();
    }
    if (mounted_) {
      TermFontSystem();
      kzm_fs_umount("/data");
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    GlEngineTest::TearDown();
  }

  // The game's frame for the components: their update and draw, the
  // engine's period, the render.
  void Frames(const std::vector<CMenuComponentBase *> &components, int frames, LastFrame last = LastFrame::Unread) {
    for (int i = 0; i < frames; ++i) {
      tl2d_test::AskForRead(device, i, frames, last);
      for (CMenuComponentBase *component : components) {
        component->Update();
        component->Draw();
      }
      entry_test::RenderScreenFrame(device);
    }
  }
  picture_check::Picture ReadBack() { return entry_test::ReadScreen(device); }
  // The screen opened over the summary, two frames later, then closed.
  picture_check::Picture OpenedPlayerData(CCardEntryPlayerData *screen, const PlayerDataSummary &summary) {
    screen->Open(summary);
    for (int frame = 0; frame < 600 && !screen->IsOpen(); ++frame) Frames({screen}, 1);
    EXPECT_TRUE(screen->IsOpen());
    Frames({screen}, 2, LastFrame::Read);
    picture_check::Picture picture = ReadBack();
    screen->Close();
    for (int frame = 0; frame < 600 && !screen->IsClosed(); ++frame) Frames({screen}, 1);
    return picture;
  }
  // A player with a name, at a shop without one.
  static PlayerDataSummary NamedPlayer() {
    PlayerDataSummary player = {};
    player.name = "PLAYER";
    player.shopName = "";
    return player;
  }
  // The wheel in its input with the name handed over.
  void OpenWheel(CNameEntryWindow *window, const char *name) {
    ASSERT_TRUE(window->Attach());
    window->SetName(name);
    window->StartIntro();
    for (int frame = 0; frame < 120 && !window->IsInInput(); ++frame) IdleWheel(window, 1);
    ASSERT_TRUE(window->IsInInput());
  }
  void IdleWheel(CNameEntryWindow *window, int frames, LastFrame last = LastFrame::Unread) {
    for (int frame = 0; frame < frames; ++frame) {
      tl2d_test::AskForRead(device, frame, frames, last);
      window->Feed(false, false, 0);
      Frames({}, 1);
    }
  }
  // Where a text changed the screen inside the rectangle (widened by half
  // its height each side, for letters that outgrow their clip): how many
  // pixels, how many of them dark, and the columns they span.
  struct TextInk {
    int pixels = 0, dark = 0, left = INT32_MAX, right = -1;
  };
  static TextInk InkBetween(const picture_check::Picture &before, const picture_check::Picture &after,
                            const picture_check::Rect &rect) {
    TextInk ink;
    const int margin = rect.height / 2;
    for (int y = std::max(0, rect.y - margin); y < std::min(after.height, rect.y + rect.height + margin); ++y)
      for (int x = std::max(0, rect.x - margin); x < std::min(after.width, rect.x + rect.width + margin); ++x) {
        const uint32_t a = before.pixels[y * before.width + x], b = after.pixels[y * after.width + x];
        if (NearColour(a, b, 24)) continue;
        ++ink.pixels;
        if (NearColour(b, kBlack, 48)) ++ink.dark;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
    return ink;
  }
  static bool NearColour(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
  }
  // The colour of a ring's border as the generator draws it (its top left
  // pixel); black with a failure when it cannot.
  static uint32_t BorderColour(const layoutgen::Image &ring) {
    layoutgen::Rgba drawn;
    std::string error;
    if (!layoutgen::DrawImage(ring, picture_check::Options().font, &drawn, &error)) {
      ADD_FAILURE() << ring.name << ": " << error;
      return kBlack;
    }
    return 0xFF000000u | drawn.pixels[0] << 16 | drawn.pixels[1] << 8 | drawn.pixels[2];
  }
  const layoutgen::Image *ManifestImage(const std::string &name) const {
    for (const layoutgen::Package &package : layout_.packages)
      for (const layoutgen::Image &image : package.images)
        if (image.name == name) return &image;
    return nullptr;
  }
  // The mean colour of the image as the generator draws it, inside the
  // rectangle of its own pixels: the ground a clear part leaves showing.
  uint32_t DrawnMean(const std::string &name, const picture_check::Rect &rect) const {
    const layoutgen::Image *image = ManifestImage(name);
    layoutgen::Rgba drawn;
    std::string error;
    if (image == nullptr || !layoutgen::DrawImage(*image, picture_check::Options().font, &drawn, &error)) {
      ADD_FAILURE() << name << ": " << error;
      return 0;
    }
    picture_check::Picture ground{drawn.width, drawn.height, {}};
    for (size_t i = 0; i < drawn.pixels.size(); i += 4)
      ground.pixels.push_back(0xFF000000u | drawn.pixels[i] << 16 | drawn.pixels[i + 1] << 8 | drawn.pixels[i + 2]);
    return picture_check::MeanColour(ground, rect);
  }
  // A frame read with what the draws print: a printed sprite lives until
  // the engine's next period, so the frame renders straight after them.
  void PrintedFrame(const std::vector<CMenuComponentBase *> &components) {
    tl2d_test::AskForRead(device, 0, 1, LastFrame::Read);
    for (CMenuComponentBase *component : components) {
      component->Update();
      component->Draw();
    }
    entry_test::DrawScreen(device);
  }
  // A skill level plate of the level select's manifest.
  const layoutgen::Image *LevelPlate(const std::string &name) {
    std::string error;
    if (plates_.packages.empty()) {
      EXPECT_TRUE(picture_check::ReadLayout(std::string(APP_CONTENT_GRAPHICS) + "/skill-select.xml", &plates_, &error))
          << error;
    }
    for (const layoutgen::Package &package : plates_.packages)
      for (const layoutgen::Image &image : package.images)
        if (image.name == name) return &image;
    ADD_FAILURE() << "no plate " << name;
    return nullptr;
  }
  // The level plate drawn into a badge's corner past its one-pixel frame,
  // the badge on the region's clip.
  picture_check::Rect PlateOnBadge(const std::string &region) {
    picture_check::Rect badge;
    std::string error;
    EXPECT_TRUE(picture_check::FindRegion(layout_, region, &badge, &error)) << error;
    return {badge.x + 1, badge.y + 1, kLevelPlateWidth, kLevelPlateHeight};
  }
  // Which of the words the frame shows in the box (in the frame), read at
  // the size the generator drew the image's word; "" for none.
  static std::string WordShown(const picture_check::Picture &picture, const layoutgen::Image *image,
                               const picture_check::Rect &box, const std::vector<std::string> &words) {
    std::string error, shown;
    if (image == nullptr) {
      ADD_FAILURE() << "no word to read";
      return "";
    }
    // A few pixels round the box, for the filtering at its edges.
    const picture_check::Rect band = {box.x - 4, box.y - 4, box.width + 8, box.height + 8};
    EXPECT_TRUE(picture_check::ReadCaptionWord(picture, *image, band, words, picture_check::Options().font, &shown,
                                               &error))
        << error;
    return shown;
  }
  // The same of the image's own picture in a region of the layout, its
  // movie at (x, y) of the frame.
  std::string RegionWordShown(const picture_check::Picture &picture, const std::string &region,
                              const std::vector<std::string> &words, int x = 0, int y = 0) {
    picture_check::Rect box;
    std::string error;
    if (!picture_check::FindRegion(layout_, region, &box, &error)) {
      ADD_FAILURE() << error;
      return "";
    }
    return WordShown(picture, ManifestImage(region.substr(region.rfind('/') + 1)),
                     {x + box.x, y + box.y, box.width, box.height}, words);
  }
  // Which mode's name the panel's name box shows.
  std::string ModeNameShown(const picture_check::Picture &picture, int32_t panel) {
    std::vector<std::string> words;
    for (const auto &mode : kModeNames) words.push_back(mode.word);
    return RegionWordShown(picture, "panel" + std::to_string(panel + 1) + "/" + kModeNames[panel].image, words,
                           kPanelX, kFirstPanelY + kCursorStep * panel);
  }
  void Expect(const picture_check::Picture &picture, const std::vector<Check> &checks, int x = 0, int y = 0) {
    entry_test::ExpectRegions(picture, layout_, checks, x, y);
  }

  std::string root_;
  bool mounted_ = false, loader_ = false;
  picture_check::Layout layout_, plates_;
};

TEST_F(EntryPictureTest, TheFramesTitleAndBaseTheErrorWindowAndThePinMarks) {
  CCardEntryBG frame;
  CCardEntryError error;
  CCardEntryAuthPassword pin;
  ASSERT_TRUE(frame.Create(kEntryFramePriority));
  ASSERT_TRUE(error.Create(kEntryComponentPriority));
  ASSERT_TRUE(pin.Create(kEntryComponentPriority));
  frame.Open();
  Frames({&frame, &error, &pin}, 60);
  ASSERT_TRUE(frame.IsFrameOpened());
  // The wait while the card is looked up: the warning's word in its
  // window, once the window has opened.
  CCardEntryWarning warning;
  ASSERT_TRUE(warning.Create(kEntryComponentPriority));
  warning.Open();
  for (int i = 0; i < 120 && !warning.IsOpen(); ++i) Frames({&frame, &warning}, 1);
  ASSERT_TRUE(warning.IsOpen());
  PrintedFrame({&frame, &warning});
  picture_check::Rect window;
  std::string why;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "entry_attention/attention_frame", &window, &why)) << why;
  EXPECT_EQ(WordShown(ReadBack(), ManifestImage("entry_02check06"), window, {"PLEASE WAIT"}), "PLEASE WAIT");
  warning.Close();
  for (int i = 0; i < 120 && !warning.IsClosed(); ++i) Frames({&frame, &warning}, 1);
  ASSERT_TRUE(warning.IsClosed());
  error.ShowSprite("error_01");
  Frames({&frame, &error, &pin}, 60, LastFrame::Read);
  ASSERT_TRUE(error.IsOpen());
  picture_check::Picture picture = ReadBack();
  Expect(picture, {{"top_title_entry/entry_title", Measure::Mean, std::nullopt, 24},
                   {"flame_base/entry_base", Measure::Mean, std::nullopt, 24},
                   {"entry_attention/attention_frame", Measure::Coverage, kBlack, 8, 0.95, 1}});
  PrintedFrame({&frame, &error, &pin});
  EXPECT_EQ(WordShown(ReadBack(), ManifestImage("error_01"), window, {"AN ERROR OCCURRED", "PLEASE WAIT"}),
            "AN ERROR OCCURRED");
  // The errors that name no cause say so with their number; a new picture
  // shows from the next draw.
  const std::vector<std::string> numbered = {"AN ERROR OCCURRED (04)", "AN ERROR OCCURRED (05)",
                                             "AN ERROR OCCURRED (09)"};
  const char *numberedErrors[] = {"error_04", "error_05", "error_09"};
  for (size_t i = 0; i < numbered.size(); ++i) {
    error.SetSprite(numberedErrors[i]);
    PrintedFrame({&frame, &error, &pin});
    EXPECT_EQ(WordShown(ReadBack(), ManifestImage(numberedErrors[i]), window, numbered), numbered[i]);
  }

  error.Close();
  pin.Open();
  pin.SetDigitCount(3);
  Frames({&frame, &error, &pin}, 60, LastFrame::Read);
  ASSERT_TRUE(pin.IsOpen());
  ASSERT_TRUE(error.IsClosed());
  picture = ReadBack();
  Expect(picture,
         {{"entry_07_keyinput/up_key_01_usr/key_mark", Measure::Mean, std::nullopt, 24},
          {"entry_07_keyinput/up_key_02_usr/key_mark", Measure::Mean, std::nullopt, 24},
          {"entry_07_keyinput/up_key_03_usr/key_mark", Measure::Mean, std::nullopt, 24}},
         kKeypadX, kKeypadY);

  // The inquiry message: its first draw, hidden, attaches "text_02" to
  // "entry02_usr", which shows once it opens;
  // a new kind replaces it without replaying the opening; no festival is
  // open, so the stripes are the pink ones.
  CCardEntryCardInquire inquire;
  ASSERT_TRUE(inquire.Create(kEntryComponentPriority));
  pin.Close();
  Frames({&frame, &pin, &inquire}, 1);
  inquire.Open();
  Frames({&frame, &pin, &inquire}, 60, LastFrame::Read);
  ASSERT_TRUE(inquire.IsOpen());
  picture = ReadBack();
  Expect(picture, {{"text_02/text_02_img", Measure::Mean, std::nullopt, 24}}, kInquireTextX, kInquireTextY);
  const std::vector<std::string> inquiryWords = {"CHECKING YOUR CARD", "CARD CONFIRMED"};
  EXPECT_EQ(RegionWordShown(picture, "text_02/text_02_img", inquiryWords, kInquireTextX, kInquireTextY),
            "CHECKING YOUR CARD");
  Expect(picture, {{"shima_pk/stripe_pink", Measure::Mean, std::nullopt, 24}}, kStripesX, kStripesY);
  // A plain band, no name printed across it.
  Expect(picture, {{"shima_pk/stripe_pink", Measure::Coverage, kPinkStripe, 12, 0, 0.002}}, kStripesX, kStripesY);
  inquire.SetMessageKind(1);
  Frames({&frame, &pin, &inquire}, 2, LastFrame::Read);
  EXPECT_TRUE(inquire.IsOpen());
  picture = ReadBack();
  Expect(picture, {{"text_02c/text_02c_img", Measure::Mean, std::nullopt, 24}}, kInquireTextX, kInquireTextY);
  EXPECT_EQ(RegionWordShown(picture, "text_02c/text_02c_img", inquiryWords, kInquireTextX, kInquireTextY),
            "CARD CONFIRMED");
  frame.Release();
}

// The e-money window in the colour of its message: the PIN line's gray
// window, then the red one of a wrong PIN, each alone on the screen.
TEST_F(EntryPictureTest, TheEmoneyWindowShowsTheColourOfItsMessage) {
  CoinConsumeComponents::CTessumWindow window;
  ASSERT_TRUE(window.Create(kEntryComponentPriority));
  window.Open(13, 2, 0);
  Frames({&window}, 40, LastFrame::Read);
  ASSERT_TRUE(window.IsShown());
  Expect(ReadBack(), {{"entry_08tessum_gray/tessum_window_gray", Measure::Mean, std::nullopt, 24}});
  window.SetMessage(16, 0, 0);
  Frames({&window}, 40, LastFrame::Read);
  Expect(ReadBack(), {{"entry_08tessum_red/tessum_window_red", Measure::Mean, std::nullopt, 24}});
  window.Close();
  Frames({&window}, 40);
  EXPECT_TRUE(window.IsClosed());
}

// The mode panels with the cursor at rest on the first, then turned one
// panel on: each panel where the manifest puts it with its mode's name
// read in its top band, and the cursor a ring of its border's colour
// around the panel it rests on, that panel's name showing through inside.
TEST_F(EntryPictureTest, TheModePanelsAndTheCursorOnThePanelItRestsOn) {
  entry_test::StartEntryCredit("wbq-picture", {}, 2);
  CModeSelectComponent modes;
  ASSERT_TRUE(modes.Create(35));
  modes.Open();
  auto rest = [&] {
    for (int frame = 0; frame < 120 && (!modes.IsSelecting() || modes.IsCursorMoving()); ++frame)
      Frames({&modes}, 1);
    // Past the cursor's own opening.
    Frames({&modes}, 20, LastFrame::Read);
  };
  const layoutgen::Image *ring = ManifestImage("mode_cursor");
  ASSERT_NE(ring, nullptr);
  const uint32_t border = BorderColour(*ring);
  // The ring is lit, not a dull shade of its colour.
  constexpr uint32_t kLit = 0xd0;
  EXPECT_GE(std::max({border >> 16 & 0xFF, border >> 8 & 0xFF, border & 0xFF}), kLit) << "the cursor's ring is dull";
  const int edge = ring->border;
  // The ring's top, left and right bands (the bottom one holds the key
  // hint) in the frame, the cursor's clip at (x, y).
  auto expectRing = [&](const picture_check::Picture &picture, int x, int y) {
    const picture_check::Rect bands[] = {{x, y, ring->width, edge},
                                         {x, y, edge, ring->height},
                                         {x + ring->width - edge, y, edge, ring->height}};
    for (const picture_check::Rect &band : bands)
      EXPECT_TRUE(NearColour(picture_check::MeanColour(picture, band), border, 24))
          << "the cursor's band at " << band.x << "," << band.y << " " << band.width << "x" << band.height;
  };
  rest();
  ASSERT_EQ(modes.GetCursor(), 0);
  picture_check::Picture picture = ReadBack();
  Expect(picture, {{"mode_select/panel_01_usr", Measure::Coverage, kBlack, 12, app_test::kModePanelLit},
                   {"mode_select/panel_02_usr", Measure::Coverage, kBlack, 12, app_test::kModePanelLit}});
  for (int32_t panel = 0; panel < kModeNameCount; ++panel)
    EXPECT_EQ(ModeNameShown(picture, panel), kModeNames[panel].word) << "panel " << panel + 1;
  expectRing(picture, kCursorX, kFirstCursorY);
  modes.SetInput(+1, false, false);
  Frames({&modes}, 1);
  modes.SetInput(0, false, false);
  rest();
  ASSERT_EQ(modes.GetCursor(), 1);
  picture = ReadBack();
  expectRing(picture, kCursorX, kFirstCursorY + kCursorStep);
  EXPECT_EQ(ModeNameShown(picture, 1), kModeNames[1].word) << "inside the cursor";
  modes.Release();
  wbq_term();
}

// A member's plate once its letters have settled: each letter of the name
// stands out of its plate in its slot, the slots past the name and every
// slot of a plate nobody filled stay empty; the member's skill badge shows
// the plain plate of the member's level, the name printed beside it.
TEST_F(EntryPictureTest, TheMatchingPlatesShowTheLettersOfTheirNames) {
  constexpr int32_t kMemberLevel = 5;  // with the skill name of that level
  CMatchingComponent matching;
  ASSERT_TRUE(matching.Create(45));
  matching.Open();
  ASSERT_TRUE(matching.SetSlot(0, "QUARNE", kMemberLevel, kMemberLevel, 0));
  Frames({&matching}, 60, LastFrame::Read);
  uint32_t plate = 0;
  std::string error;
  ASSERT_TRUE(picture_check::ImageMean(layout_, "fre_mach_plate/matching_plate", picture_check::Options().font, &plate,
                                       &error))
      << error;
  auto slot = [&](int32_t member, int32_t letter, double least, double most) {
    const std::string region = "mode_fre_mach/fre_mach0" + std::to_string(member) + "_usr/name_0" +
                               std::to_string(letter) + "_usr";
    return Check{region, Measure::Coverage, plate, 24, least, most};
  };
  std::vector<Check> checks;
  for (int32_t letter = 1; letter <= 6; ++letter) checks.push_back(slot(1, letter, 0.1, 1));
  for (int32_t letter : {7, 8}) checks.push_back(slot(1, letter, 0, 0.02));
  checks.push_back(slot(2, 1, 0, 0.02));
  const picture_check::Picture picture = ReadBack();
  Expect(picture, checks);
  uint32_t levelPlate = 0;
  ASSERT_NE(LevelPlate("skill_0" + std::to_string(kMemberLevel)), nullptr);
  ASSERT_TRUE(picture_check::NamedImageMean(plates_, "skill_0" + std::to_string(kMemberLevel),
                                            picture_check::Options().font, &levelPlate, &error))
      << error;
  picture_check::Rect badge;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "mode_fre_mach/fre_mach01_usr/rank_usr", &badge, &error)) << error;
  for (const std::string &fault : app_test::SkillBadgeFaults(picture, badge, 1, levelPlate))
    ADD_FAILURE() << "the member's badge: " << fault;
  matching.Release();
}

// The generator menu with two of five pulls set: its title, the counts,
// the coin price of two pulls and the cards obtained out of the total in
// their digits, the generator's name in the centre panel, its power in
// percent on the gauge and the explanation of a generator with power.
TEST_F(EntryPictureTest, TheGeneratorMenusCountsPriceCardsNamePowerAndExplanation) {
  CreateAllGameData();
  GeneratorTypeRecord generator = entry_test::PlainGenerator(7, "SPRING", 3);
  generator.guaranteePeriod = 3;
  ASSERT_EQ(GetGeneratorTypeInfoData()->StoreGeneratorType(generator), 1);
  SetPlayerItemType7(7, 1);
  const int32_t menuPackages[] = {112, 212};
  ASSERT_TRUE(GraphicUtility::LoadPackages(menuPackages, 2));
  entry_test::StartEntryCredit("wbq-generator-picture", {}, 3);
  wbq_credit_options options = {};
  ASSERT_EQ(wbq_credit_get_option_blocking(&options), WBQ_OK);
  options.bytes[8] = 1;
  options.bytes[14] = 2;
  ASSERT_EQ(wbq_credit_update_option_blocking(&options), WBQ_OK);
  ProcessCabinetQueryCache()->softRegion = 1;
  const GeneratorSelectLinks links = {[] { return 5; },
                                      [](const GeneratorPull &, int32_t) { return false; },
                                      [](bool, bool) { return true; },
                                      [] {},
                                      [] {},
                                      [](int32_t, int32_t, int32_t) { return false; },
                                      [] { return true; },
                                      [] {},
                                      [] {}};
  SetGeneratorSelectLinks(&links);
  CGeneratorSelectComponent menu;
  ASSERT_TRUE(menu.Create(45));
  menu.Start();
  for (int frame = 0; frame < 200 && !menu.IsSelecting(); ++frame) Frames({&menu}, 1);
  ASSERT_TRUE(menu.IsSelecting());
  menu.SetInput(+1, 0, false, false, false);
  Frames({&menu}, 3, LastFrame::Read);
  const picture_check::Picture picture = ReadBack();
  std::string shown, error;
  const std::string half = "generator_center/generator_half_usr/";
  ASSERT_TRUE(picture_check::ReadRegionGlyphs(
      picture, layout_, "gn_num_#",
      {"select_flame_a/count_usr", "select_flame_a/count_max_usr", half + "flame_credit_usr/price_0_usr",
       half + "flame_credit_usr/price_1_usr", half + "flame_credit_usr/price_2_usr", half + "get_0100_usr",
       half + "get_0010_usr", half + "get_0001_usr", half + "total_0100_usr", half + "total_0010_usr",
       half + "total_0001_usr"},
      {}, &shown, &error))
      << error;
  EXPECT_EQ(shown, "25002000003") << "count, allowed, price, cards obtained and in total";
  picture_check::Rect gauge;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "select_flame_a/generator_center_usr/generator_half_usr/gene_power",
                                        &gauge, &error))
      << error;
  ASSERT_TRUE(picture_check::ReadRegionGlyphs(picture, layout_, "gn_num_#",
                                              {"gene_power01/genep_num00_usr.psd", "gene_power01/genep_num0_usr.psd"},
                                              {gauge.x, gauge.y}, &shown, &error))
      << error;
  EXPECT_EQ(shown, "33") << "one of three on the gauge";
  uint32_t explained = 0, other = 0;
  ASSERT_TRUE(picture_check::NamedImageMean(layout_, "explain_tx4", picture_check::Options{}.font, &explained, &error))
      << error;
  ASSERT_TRUE(picture_check::NamedImageMean(layout_, "explain_tx2", picture_check::Options{}.font, &other, &error))
      << error;
  ASSERT_NE(explained, other);
  Expect(picture, {{"select_flame_a/explain", Measure::Mean, explained, 24},  // a generator with power, any card
                   {"top_title_generator/top_title_generator_pic", Measure::Mean, std::nullopt, 24},
                   {half + "gn_panel", Measure::Mean, std::nullopt, 40},
                   {half + "tx", Measure::Coverage, kBlack, 24, 0.02}});
  menu.Release();
  SetGeneratorSelectLinks(nullptr);
  ProcessCabinetQueryCache()->softRegion = -1;
  wbq_term();
  DestroyAllGameData();
}

// The caution on its own, into its show: the panel and the hand that points
// at it.
TEST_F(EntryPictureTest, TheCautionsPanelAndHand) {
  CCautionScene caution;
  ASSERT_TRUE(caution.OnAttach(0));
  for (int frame = 0; frame < 40; ++frame) {
    tl2d_test::AskForRead(device, frame, 40, LastFrame::Read);
    caution.MoveAlways();
    caution.OnRender();
    entry_test::RenderScreenFrame(device);
  }
  ASSERT_FALSE(caution.IsAtEnd());
  Expect(ReadBack(), {{"caution/caution_panel", Measure::Mean, std::nullopt, 24},
                      {"hand/caution_hand", Measure::Coverage, kBlack, 12, 0.9}});
  caution.OnDetach(true);
}

// The continue prompt open on yes: its yes/no panel drawn, the question's
// letters on both sides of the middle of its text clip, which lies in the
// window; on the panel the words YES and NO, the ring around YES.
TEST_F(EntryPictureTest, TheCardOutsContinuePrompt) {
  CCardOutContinue prompt;
  ASSERT_TRUE(prompt.Create(50));
  prompt.Open();
  Frames({&prompt}, 40, LastFrame::Read);
  ASSERT_TRUE(prompt.IsSelecting());
  const picture_check::Picture picture = ReadBack();
  Expect(picture, {{"yes_no/yes_no_usr/confirmation_yn_usr/yes_no_panel", Measure::Mean, std::nullopt, 24}});
  picture_check::Rect text, window;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "yes_no/text1_usr", &text, &error)) << error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "yes_no/yes_no_window", &window, &error)) << error;
  EXPECT_TRUE(text.x >= window.x && text.y >= window.y && text.x + text.width <= window.x + window.width &&
              text.y + text.height <= window.y + window.height)
      << "the question's clip lies outside its window";
  constexpr int kNearCentre = 40, kSide = 90, kLineHeight = 40;
  const int centreX = text.x + text.width / 2, centreY = text.y + text.height / 2;
  for (int side : {-1, 1}) {
    const int left = side < 0 ? centreX - kNearCentre - kSide : centreX + kNearCentre;
    const picture_check::Rect part = {left, centreY - kLineHeight / 2, kSide, kLineHeight};
    EXPECT_GT(picture_check::Coverage(picture, part, kBlack, 48), 0.05) << (side < 0 ? "left" : "right");
  }
  const std::string panel = "yes_no/yes_no_usr/confirmation_yn_usr/";
  EXPECT_EQ(RegionWordShown(picture, panel + "yes_no_yes", {"YES", "NO"}), "YES");
  EXPECT_EQ(RegionWordShown(picture, panel + "yes_no_no", {"YES", "NO"}), "NO");
  // The ring's top band over YES, and none over NO, where the choice
  // does not rest.
  const layoutgen::Image *ring = ManifestImage("yes_no_ring");
  ASSERT_NE(ring, nullptr);
  const uint32_t border = BorderColour(*ring);
  picture_check::Rect yes, no;
  ASSERT_TRUE(picture_check::FindRegion(layout_, panel + "yes_no_yes", &yes, &error)) << error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, panel + "yes_no_no", &no, &error)) << error;
  const int ringTop = yes.y - (ring->height - yes.height) / 2;
  for (const picture_check::Rect &under : {yes, no}) {
    const picture_check::Rect band = {under.x, ringTop, under.width, ring->border};
    const bool ringed = NearColour(picture_check::MeanColour(picture, band), border, 24);
    EXPECT_EQ(ringed, under.x == yes.x) << "the ring's band at " << band.x << "," << band.y;
  }
}

// The save window once the save has ended, saved or not: the window lies
// behind the result's text, which sits in the window's text clip.
TEST_F(EntryPictureTest, TheCardOutsSaveWindowShowsTheSavedAndTheEndText) {
  const int32_t packages[] = {kCardOutTextPackage};
  ASSERT_TRUE(GraphicUtility::LoadPackages(packages, 1));
  picture_check::Rect text;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "window/text2_usr", &text, &error)) << error;
  const struct {
    int32_t result;
    const char *region;
  } rows[] = {{CardOutComponent::CCardOutSave::kResultSaved, "card_saved/card_saved_img"},
              {CardOutComponent::CCardOutSave::kResultEnd, "card_end/card_end_img"}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.region);
    CardOutComponent::CCardOutSave window;
    ASSERT_TRUE(window.Create(50));
    window.Open();
    for (int frame = 0; frame < 600 && !window.IsShown(); ++frame) Frames({&window}, 1);
    ASSERT_TRUE(window.IsShown());
    window.ShowResult(row.result);
    // Past the text's coming in, while it shows.
    Frames({&window}, 40, LastFrame::Read);
    ASSERT_TRUE(window.IsShowingResult());
    const picture_check::Picture picture = ReadBack();
    Expect(picture, {{"window/window_frame", Measure::Coverage, kBlack, 8, 0.9, 1}});
    Expect(picture, {{row.region, Measure::Mean, std::nullopt, 24}}, text.x, text.y);
  }
}

// The wheel after two letters and a blank: the name's first two slots
// show their letters over the panel, the blank's the panel alone.
TEST_F(EntryPictureTest, TheNameWheelWithTheTypedLetters) {
  constexpr int32_t kBlankFromB = -4;  // B's place to the blank's, the short way round
  CNameEntryWindow window;
  ASSERT_NO_FATAL_FAILURE(OpenWheel(&window, ""));
  window.Feed(true, false, 0);
  window.Feed(false, false, 1);
  window.Feed(true, false, 0);
  window.Feed(false, false, kBlankFromB);
  window.Feed(true, false, 0);
  IdleWheel(&window, 20, LastFrame::Read);
  ASSERT_STREQ(window.GetBuffer().GetText(), "AB ");
  picture_check::Picture picture = ReadBack();
  Expect(picture, {{"entry_09/name_panel", Measure::Coverage, kBlack, 8, 0.95, 1}});
  auto mean = [&](const char *region) {
    picture_check::Rect rect;
    std::string error;
    EXPECT_TRUE(picture_check::FindRegion(layout_, region, &rect, &error)) << error;
    return picture_check::MeanColour(picture, rect);
  };
  picture_check::Rect blank, panelRect;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "entry_09/moji_03_usr", &blank, &error)) << error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "entry_09/name_panel", &panelRect, &error)) << error;
  // The panel is drawn at twice its size.
  const picture_check::Rect onPanel = {(blank.x - panelRect.x) / 2, (blank.y - panelRect.y) / 2, blank.width / 2,
                                       blank.height / 2};
  EXPECT_LT(picture_check::Coverage(picture, blank, DrawnMean("name_panel", onPanel), 16), 0.05)
      << "the blank letter is drawn as a box";
  const uint32_t panel = mean("entry_09/moji_04_usr");
  for (const char *letter : {"entry_09/moji_01_usr", "entry_09/moji_02_usr"}) {
    const uint32_t shown = mean(letter);
    int difference = 0;
    for (int shift : {0, 8, 16})
      difference = std::max(difference, std::abs(int((shown >> shift) & 0xFF) - int((panel >> shift) & 0xFF)));
    EXPECT_GT(difference, 24) << letter << " shows no letter over the panel";
  }
}

// A forbidden name handed to the wheel is refused at its confirm: its
// slots then show the default name, whose first letter differs and whose
// sixth fills the slot the refused name left to the next letter's mark;
// the last slot stays empty.
TEST_F(EntryPictureTest, ARefusedNameGivesWayToTheDefaultInTheNameSlots) {
  const std::string taboo = taboo_file_demo();
  ASSERT_TRUE(GetTabooList()->Load(taboo.data(), static_cast<int32_t>(taboo.size()), ",", "\n"));
  CNameEntryWindow window;
  ASSERT_NO_FATAL_FAILURE(OpenWheel(&window, "ADMIN"));
  // The wheel's coming in settles.
  IdleWheel(&window, 60, LastFrame::Read);
  const picture_check::Picture refused = ReadBack();
  window.Feed(true, false, 0);
  IdleWheel(&window, 4, LastFrame::Read);
  ASSERT_STREQ(window.GetBuffer().GetText(), "QUARNE");
  EXPECT_TRUE(window.IsInInput()) << "the refusal keeps the wheel";
  const picture_check::Picture defaulted = ReadBack();
  const struct {
    const char *slot;
    bool changed;
  } slots[] = {{"entry_09/moji_01_usr", true}, {"entry_09/moji_06_usr", true}, {"entry_09/moji_08_usr", false}};
  for (const auto &slot : slots) {
    picture_check::Rect rect;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout_, slot.slot, &rect, &error)) << error;
    EXPECT_EQ(!NearColour(picture_check::MeanColour(refused, rect), picture_check::MeanColour(defaulted, rect), 8),
              slot.changed)
        << slot.slot;
  }
}

// The registration's screens: the terms panel; the PIN panel in the
// confirmation stage after two digits, whose second row lights its first
// two marks and leaves the third dark; the new-pass guide's yes/no page.
TEST_F(EntryPictureTest, TheRegistrationsTermsPinConfirmationAndQuestion) {
  CCardEntryAgreement terms;
  CCardEntryRegistPassword pin;
  CCardEntryNotTiedOVPassGuide guide;
  ASSERT_TRUE(terms.Create(kEntryComponentPriority));
  ASSERT_TRUE(pin.Create(kEntryComponentPriority));
  ASSERT_TRUE(guide.Create(kEntryComponentPriority));
  terms.Open();
  Frames({&terms, &pin, &guide}, 60, LastFrame::Read);
  ASSERT_TRUE(terms.IsOpen());
  Expect(ReadBack(), {{"entry_04/guide_panel", Measure::Mean, std::nullopt, 24}});

  terms.Close();
  pin.Open();
  pin.SetRowOffset(4);
  pin.SetDigitCount(2);
  Frames({&terms, &pin, &guide}, 60, LastFrame::Read);
  ASSERT_TRUE(pin.IsOpen());
  const picture_check::Picture picture = ReadBack();
  auto mean = [&](const char *mark) {
    picture_check::Rect rect;
    std::string error;
    const std::string region = std::string("entry_05_keyinput/") + mark + "/key_mark";
    EXPECT_TRUE(picture_check::FindRegion(layout_, region, &rect, &error)) << error;
    rect.x += kKeypadX, rect.y += kKeypadY;
    return picture_check::MeanColour(picture, rect);
  };
  const uint32_t dark = mean("down_key_03_usr");
  for (const char *lit : {"down_key_01_usr", "down_key_02_usr"}) {
    const uint32_t shown = mean(lit);
    int difference = 0;
    for (int shift : {0, 8, 16})
      difference = std::max(difference, std::abs(int((shown >> shift) & 0xFF) - int((dark >> shift) & 0xFF)));
    EXPECT_GT(difference, 24) << lit << " is not lit";
  }

  pin.Close();
  guide.OpenChoice();
  Frames({&terms, &pin, &guide}, 60, LastFrame::Read);
  ASSERT_TRUE(guide.IsChoiceIdle());
  Expect(ReadBack(), {{"entry_03/guide_panel", Measure::Mean, std::nullopt, 24},
                      {"entry_03/confirmation_new/message", Measure::Mean, std::nullopt, 24}});
}

// A short news item: the window and the item's panel drawn, the scroll
// bar not; drawn by hand over the same frame, the bar would show.
TEST_F(EntryPictureTest, TheNewsWindowWithAShortItemHasNoBar) {
  constexpr int kNewsX = 0, kNewsY = 450;
  CRecentInformationFrame news;
  ASSERT_TRUE(news.GetList().AddItem("NEWS", "[sz:22]short", 1700000000, 1));
  news.SetPosition(kNewsX, kNewsY);
  news.SetFontSet(GetDefaultFontSet());
  ASSERT_TRUE(news.Create(70));
  news.Open();
  Frames({&news}, 90, LastFrame::Read);
  ASSERT_TRUE(news.IsOpen());
  ASSERT_FALSE(news.CanScroll());
  const picture_check::Picture hidden = ReadBack();
  Expect(hidden, {{"info_all/info_panel", Measure::Mean, std::nullopt, 40}}, kNewsX, kNewsY);
  picture_check::Rect bar;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "info_all/bar_usr", &bar, &error)) << error;
  bar.x += kNewsX, bar.y += kNewsY;
  news.GetBarLayer()->SetVisible(true);
  Frames({}, 1, LastFrame::Read);
  const uint32_t without = picture_check::MeanColour(hidden, bar), with = picture_check::MeanColour(ReadBack(), bar);
  int difference = 0;
  for (int shift : {0, 8, 16})
    difference = std::max(difference, std::abs(int((with >> shift) & 0xFF) - int((without >> shift) & 0xFF)));
  EXPECT_GT(difference, 24) << "the bar's place shows the bar only when it is shown";
}

// The player-data screen over its play-data layout: the name's letters,
// the block digits and the booster each show in their manifest regions
// when the player has them, and not when the player lacks them.
TEST_F(EntryPictureTest, ThePlayerDatasNameBlocksAndBooster) {
  CreateAllGameData();
  CCardEntryPlayerData screen;
  ASSERT_TRUE(screen.Create(45));
  PlayerDataSummary nothing = {};
  nothing.name = "";
  nothing.shopName = "";
  const picture_check::Picture without = OpenedPlayerData(&screen, nothing);

  GetPlayerInfoRecord()->packet_booster = 7;
  PlayerDataSummary player = nothing;
  player.name = "PLAYER";
  player.blocks = 123;
  const picture_check::Picture with = OpenedPlayerData(&screen, player);

  for (const char *region : {"play_data/name_01_usr", "play_data/pcb_06_usr", "play_data/booster_le_usr/bo_le_001_usr"}) {
    SCOPED_TRACE(region);
    picture_check::Rect rect;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout_, region, &rect, &error)) << error;
    const uint32_t a = picture_check::MeanColour(without, rect), b = picture_check::MeanColour(with, rect);
    int difference = 0;
    for (int shift : {0, 8, 16}) difference = std::max(difference, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    EXPECT_GT(difference, 8) << "drawn only when the player has it";
  }
  // The currency's digits are black figures on the panel, the booster's
  // its own light ones; the clips above the blocks stay empty.
  const auto digits = [&](const std::vector<std::string> &places) {
    std::string text, why;
    std::vector<std::string> regions;
    for (const std::string &place : places) regions.push_back("play_data/" + place);
    EXPECT_TRUE(picture_check::ReadRegionGlyphs(with, layout_, "booster_#", regions, {}, &text, &why)) << why;
    return text;
  };
  EXPECT_EQ(digits({"pcb_05_usr", "pcb_06_usr", "pcb_07_usr", "pcb_08_usr"}), " 123");
  EXPECT_EQ(digits({"booster_le_usr/bo_le_100_usr", "booster_le_usr/bo_le_010_usr", "booster_le_usr/bo_le_001_usr"}),
            "007");
  // Past the name's end the panel shows, no blank letter box.
  std::string why;
  picture_check::Rect panelRect, slot;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "play_data/play_data_pic", &panelRect, &why)) << why;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "play_data/name_08_usr", &slot, &why)) << why;
  const picture_check::Rect onPanel = {slot.x - panelRect.x, slot.y - panelRect.y, slot.width, slot.height};
  EXPECT_LT(picture_check::Coverage(with, slot, DrawnMean("play_data_pic", onPanel), 16), 0.05)
      << "the eighth letter's slot";
  // The currency's name beside its digits and the status badge's word.
  EXPECT_EQ(RegionWordShown(with, "play_data/pcb_label_pic", {"PCB"}), "PCB");
  picture_check::Rect badge;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "play_data/status_bg_usr", &badge, &why)) << why;
  EXPECT_EQ(WordShown(with, ManifestImage("status_01_i_eab"), badge, {"STATUS", "FESTIVAL"}), "STATUS");
  screen.Release();
  DestroyAllGameData();
}

// The player-data screen's markup texts are drawn as their tags say: the
// partner's name on the code line in black letters, and the shop's line
// as short as its name at its small size, no tag drawn as letters. What
// each adds is measured against the screen without it.
TEST_F(EntryPictureTest, ThePlayerDatasTextsDrawTheirMarkupNotItsTags) {
  CreateAllGameData();
  CCardEntryPlayerData screen;
  ASSERT_TRUE(screen.Create(45));
  PlayerDataSummary nobody = NamedPlayer();
  const picture_check::Picture without = OpenedPlayerData(&screen, nobody);
  PartnerStartPlay message = {};
  std::memcpy(message.name, "DEMO", 4);
  GetPlayerMirtInfo()->FillFromStartPlay(message);
  PlayerDataSummary player = nobody;
  player.shopName = "SHOP";
  const picture_check::Picture with = OpenedPlayerData(&screen, player);
  picture_check::Rect code, location;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "entry_02_id/code_usr", &code, &error)) << error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "play_data/location_usr", &location, &error)) << error;
  const TextInk name = InkBetween(without, with, code);
  EXPECT_GT(name.pixels, 200) << "the name is drawn";
  EXPECT_GT(name.dark, name.pixels / 4) << "in its markup's black";
  EXPECT_LT(name.right - name.left, 4 * 48) << "four letters wide";
  const TextInk shop = InkBetween(without, with, location);
  EXPECT_GT(shop.pixels, 20) << "the shop's name is drawn";
  EXPECT_LT(shop.right - shop.left, 6 * 16) << "one space and four small letters wide";
  screen.Release();
  DestroyAllGameData();
}

// The rating's two texts show on their places only while ratings run,
// and the skill badge stands on its clip.
TEST_F(EntryPictureTest, ThePlayerDatasRatingAndSkillBadge) {
  CreateAllGameData();
  CCardEntryPlayerData screen;
  ASSERT_TRUE(screen.Create(45));
  screen.DrawBlankSkillBadge();  // the work's step after the Create
  PlayerDataSummary player = NamedPlayer();
  player.rating = 1234;
  player.ratingStars = 6;
  player.ratingEmblem = 2;
  const picture_check::Picture without = OpenedPlayerData(&screen, player);
  ASSERT_TRUE(network_testing::DeliverCommonAnswer(
      "<qn5_common><event><info><event_id __type=\"str\">ZEMTRA_ENABLE</event_id></info></event></qn5_common>"));
  const picture_check::Picture with = OpenedPlayerData(&screen, player);
  std::string error;
  for (const char *region : {"play_data/force_usr/force_1100_usr", "play_data/force_usr/force_0011_usr"}) {
    SCOPED_TRACE(region);
    picture_check::Rect rect;
    ASSERT_TRUE(picture_check::FindRegion(layout_, region, &rect, &error)) << error;
    const uint32_t background = picture_check::MeanColour(without, rect);
    EXPECT_GT(picture_check::Coverage(with, rect, background, 24), 0.05) << "the digits drawn";
  }
  // Six stars light the first three of the four.
  for (int32_t star = 1; star <= 4; ++star) {
    const std::string region = "play_data/force_usr/force_star_0" + std::to_string(star) + "_usr";
    SCOPED_TRACE(region);
    picture_check::Rect rect;
    ASSERT_TRUE(picture_check::FindRegion(layout_, region, &rect, &error)) << error;
    const double lit = picture_check::Coverage(with, rect, picture_check::MeanColour(without, rect), 24);
    if (star <= 3)
      EXPECT_GT(lit, 0.5) << "lit";
    else
      EXPECT_LT(lit, 0.05) << "dark";
  }
  // The badge of a player without a skill name is the plain level plate.
  const layoutgen::Image *none = LevelPlate("skill_none");
  uint32_t plate = 0;
  ASSERT_TRUE(picture_check::NamedImageMean(plates_, "skill_none", picture_check::Options().font, &plate, &error))
      << error;
  const picture_check::Rect badge = PlateOnBadge("play_data/skill_usr");
  EXPECT_TRUE(NearColour(picture_check::MeanColour(with, badge), plate, 16)) << "the level plate on the badge";
  EXPECT_EQ(WordShown(with, none, badge, {"NO SKILL"}), "NO SKILL")
      << "the plate names the missing level";
  screen.Release();
  DestroyAllGameData();
}

// The floor stands where the appeal card goes (the card's band above the
// play data's panel), the two policy frames ring their places with their
// gauges hidden and the screen's ground showing inside, and the third
// place stays empty.
TEST_F(EntryPictureTest, ThePlayerDatasCardFloorAndEmptyPolicyFrames) {
  CreateAllGameData();
  CCardEntryPlayerData screen;
  ASSERT_TRUE(screen.Create(45));
  const picture_check::Picture picture = OpenedPlayerData(&screen, NamedPlayer());
  std::string error;
  uint32_t floor = 0;
  const std::string font = picture_check::Options().font;
  ASSERT_TRUE(picture_check::NamedImageMean(layout_, "ap_floor_pic", font, &floor, &error)) << error;
  const layoutgen::Image *ring = ManifestImage("pb_frame_pic");
  ASSERT_NE(ring, nullptr);
  layoutgen::Rgba drawn;
  ASSERT_TRUE(layoutgen::DrawImage(*ring, font, &drawn, &error)) << error;
  const uint32_t border = 0xFF000000u | drawn.pixels[0] << 16 | drawn.pixels[1] << 8 | drawn.pixels[2];
  picture_check::Rect card;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "play_data/card_usr", &card, &error)) << error;
  // Above the stripes and the panel that the card's lower part lies under.
  card.height = 120;
  EXPECT_TRUE(NearColour(picture_check::MeanColour(picture, card), floor, 12)) << "the floor under the card";
  for (const char *place : {"entry_02_id/pb_frame_1_usr", "entry_02_id/pb_frame_2_a_usr"}) {
    SCOPED_TRACE(place);
    picture_check::Rect at;
    ASSERT_TRUE(picture_check::FindRegion(layout_, place, &at, &error)) << error;
    const int edge = ring->border;
    EXPECT_TRUE(NearColour(picture_check::MeanColour(picture, {at.x, at.y, at.width, edge}), border, 16)) << "top";
    EXPECT_TRUE(NearColour(picture_check::MeanColour(picture, {at.x, at.y, edge, at.height}), border, 16)) << "left";
    const picture_check::Rect inside = {at.x + edge + 1, at.y + edge + 1, at.width - 2 * edge - 2,
                                        at.height - 2 * edge - 2};
    EXPECT_LT(picture_check::Coverage(picture, inside, kBlack, 8), 0.02) << "the ground inside";
  }
  Expect(picture, {{"entry_02_id/pb_frame_2_b_usr", Measure::Coverage, kBlack, 8, 0, 0.02}});
  // Closed, it leaves nothing under the screens that follow it: neither
  // the frames nor the play data's panel.
  Frames({&screen}, 1, LastFrame::Read);
  const picture_check::Picture closed = ReadBack();
  EXPECT_LT(picture_check::Coverage(closed, {0, 0, closed.width, closed.height}, kBlack, 8), 0.001);
  screen.Release();
  DestroyAllGameData();
}

}  // namespace
