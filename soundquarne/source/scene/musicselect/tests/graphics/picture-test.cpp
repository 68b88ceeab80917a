// The list drawn by the 2D engine on the graphics layer's GL executor
// (headless, over Mesa) on the demo music database under the title order,
// in the ALL folder and at the top level: sixty frames after the open
// every visible cell holds its picture where the manifest places it (a
// chart's jacket, level digit and genre, whose picture says what it stands
// for rather than its name, a folder's plate), the cursor card is lit
// round the cursor's cell, and neither an empty slot nor the fourth row,
// faded out below the band, is drawn. The MIX information panel at rest
// shows the composed jacket of a three-part MIX and the jacket and level
// of each part, and no fourth part, its title, artist and id in the
// middles of their boxes, as the MIX window's names on the option panel.
// The MIX ID input, come in, shows its
// twelve digits in their slots and the cursor marks on the first only.
// A folder plate shows its texts and, for a folder that cannot be
// opened, the grey frame. The purchase window of a chart for sale shows
// its jacket, the plates and levels of the charts it opens and the price.
// The option panel, once its icon column has looped, still shows every
// listed icon with its setting, and the level window on its board. The
// blaster list, come in, shows its centre panel with the life mark and
// its rows at their places. The event dimension list of the first group,
// come in, shows each track's jacket and difficulty marks in its cell, the
// closed gate's plain base in the centre and the cursor's frame round the
// first cell.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "d3d9lite/host_device.h"
#include "gl/frame-reads.h"
#include "gamehelper-music.h"
#include "gamehelper-player.h"
#include "gamehelper-charts.h"
#include "graphics/graphics-fixture.h"
#include "music-demo.h"
#include "gamedata-blaster.h"
#include "gamedata-catalog.h"
#include "gamedata-music-records.h"
#include "gamedata-rivals.h"
#include "gamedata-manager.h"
#include "gamedata-partner-player.h"
#include "musicselect-blaster-list.h"
#include "musicselect-dimension-list.h"
#include "musicselect-folder-panel.h"
#include "musicselect-helpers.h"
#include "musicselect-list.h"
#include "musicselect-mix-id-input.h"
#include "musicselect-mix-info.h"
#include "musicselect-music-info.h"
#include "musicselect-options.h"
#include "musicselect-purchase.h"
#include "musicselect-source-list.h"
#include "picture-check.h"
#include "tl2d-render.h"
#include "tl2d-texture-loader.h"
#include "tl2d-texture-managers.h"
#include "ui-font-system.h"

namespace musicselect_test {
namespace {

using picture_check::Check;
using picture_check::Measure;
using tl2d_test::LastFrame;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr int32_t kFramesAfterOpen = 60;

// What the slots showed: charts, plates and dark places.
struct Shown {
  int32_t charts = 0, plates = 0, dark = 0, genres = 0;
};

// The game's font files, by the text library's list, for the names the
// panel prints.
void LinkFonts(const std::string &folder) {
  std::filesystem::create_directories(folder);
  std::ifstream list(UI_FONT_FILES);
  for (std::string line; std::getline(list, line);) {
    std::istringstream fields(line);
    std::string name, source;
    if (line.empty() || line[0] == '#' || !(fields >> name >> source)) continue;
    std::error_code ignored;
    std::filesystem::create_symlink(source, folder + "/" + name, ignored);
  }
}

class ListPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/musicselect-picture-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::string tree = GridPackageTree();
    ASSERT_FALSE(tree.empty());
    std::error_code error;
    std::filesystem::copy(tree, root_, std::filesystem::copy_options::recursive, error);
    ASSERT_FALSE(error) << error.message();
    std::filesystem::create_directories(root_ + "/others");
    LinkFonts(root_ + "/graphics/font");
    std::ofstream(root_ + "/others/music_db.xml") << music_db_demo();
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
    mounted_ = true;
    InitFontSystem();

    d3d9lite::DeviceConfig config;
    config.executor = d3d9lite::ExecutorKind::Gl;
    config.back_buffer_width = 1080;
    config.back_buffer_height = 1920;
    config.drawing = d3d9lite::FrameDrawing::Asked;
    config.trace = [this](const std::string &line) {
      lastTrace_ = line;
      tl2d_test::ExpectNothingLeftOut(line);
    };
    ASSERT_EQ(d3d9lite::CreateDevice(config, &device_), D3D_OK) << "no GL device: " << lastTrace_;
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(device_), 1);
    engine_ = true;
    ASSERT_EQ(ParseGraphicPackageTable(kGridPackageTable, sizeof kGridPackageTable - 1), 0);
    ASSERT_NE(TL2D::GetPackageSlotTable()->LoadByName(nullptr, kGridPackagePath, 5, false), nullptr);
    GraphicUtility::InitPackageLoader();

    data_.SetUp();
    GetMusicInfo()->Reset();
    ASSERT_TRUE(GetMusicInfo()->LoadMusicDb());
    GetMusicRecordGameData()->Reset();
    std::string failure;
    ASSERT_TRUE(picture_check::ReadLayout(std::string(MUSICSELECT_CONTENT_GRAPHICS) + "/music-select.xml",
                                          &layout_, &failure))
        << failure;
  }
  void TearDown() override {
    list_.reset();
    info_.reset();
    infoLayers_.Release();
    data_.TearDown();
    if (engine_) {
      // The jackets the panels showed hold textures of this device.
      ThreadedTextureLoader::ReleaseTextureManagers();
      GraphicUtility::TermPackageLoader();
      ThreadedTextureLoader::ReleaseTextureLoaderPool();
      ReleaseDefaultFontSet();
      ReleaseMusicFontSet();
      ClearGraphicPackageTable();
      TL2D::SystemTerminate();
      TL2D::TerminateAllocator();
    }
    if (device_) device_->Release();
    TermFontSystem();
    if (mounted_) kzm_fs_umount("/data");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // The game's frame as the shell runs it: the engine's period, then the
  // list's and the panel's step and draw (and the case's own), the render.
  // Sprites drawn before the period are taken back by it.
  void Frame(const std::function<void()> &step = nullptr) {
    TL2D::Period(1.0f / 60.0f);
    if (step) step();
    if (list_) {
      list_->Update();
      list_->Draw();
    }
    if (info_) {
      info_->Update();
      info_->Draw();
    }
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kBlack, 1, 0);
    device_->BeginScene();
    TL2D::RenderAll();
    device_->EndScene();
    // Ends the frame, for the device that draws the frames asked for.
    device_->Present(nullptr, nullptr, nullptr, nullptr);
  }
  // Frames with the last one drawn when it is read.
  void Frames(int32_t frames, LastFrame last) {
    for (int32_t f = 0; f < frames; ++f) {
      tl2d_test::AskForRead(device_, f, frames, last);
      Frame();
    }
  }
  void ReadBack(picture_check::Picture *out) {
    ASSERT_EQ(d3d9lite::ReadBackBuffer(device_, &out->pixels), D3D_OK);
    out->width = 1080, out->height = 1920;
  }
  // The mean colour of a bitmap of the package as the generator draws it.
  uint32_t ImageColour(const std::string &name) const {
    for (const layoutgen::Image &image : layout_.packages[0].images) {
      if (image.name != name) continue;
      layoutgen::Rgba drawn;
      std::string error;
      EXPECT_TRUE(layoutgen::DrawImage(image, kCaptionFont, &drawn, &error)) << error;
      uint64_t sum[3] = {};
      size_t count = drawn.pixels.size() / 4;
      for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) sum[c] += drawn.pixels[i * 4 + c];
      if (count == 0) return 0;
      return kBlack | (uint32_t)(sum[0] / count) << 16 | (uint32_t)(sum[1] / count) << 8 | (uint32_t)(sum[2] / count);
    }
    ADD_FAILURE() << "no image " << name;
    return 0;
  }
  static picture_check::Options At(float x, float y) {
    picture_check::Options options;
    options.origin_x = (int)x, options.origin_y = (int)y;
    options.font = kCaptionFont;
    return options;
  }
  void Expect(const picture_check::Picture &picture, const std::vector<Check> &checks,
              const picture_check::Options &at, const std::string &where) {
    for (const std::string &failure : picture_check::CheckRegions(picture, layout_, checks, at))
      ADD_FAILURE() << where << ": " << failure;
  }
  // The MIX number 5 of the automation store, made of the musics `ids`.
  static void ReadMix(const std::vector<int32_t> &ids) {
    std::string musics;
    for (int32_t id : ids) musics += (musics.empty() ? "" : ",") + std::string("{\"id\":") + std::to_string(id) + ",\"grade\":0}";
    GridData::ReadDocument(
        "<player><automation><mix_id __type=\"s32\">5</mix_id><mix_code __type=\"str\">123456789012</mix_code>"
        "<mix_name __type=\"str\">Mixed</mix_name><player_name __type=\"str\">PLAYER</player_name>"
        "<generate_param __type=\"str\">{\"musics\":[" + musics + "]}</generate_param></automation></player>",
        [](property_node top) { GetAutomationTrackGameData()->ReadAnswer(top); });
  }
  // The option panel opened in `mode` on the selection, which it keeps,
  // and come in, read back on its last frame.
  void OpenOptionPanel(MusicSelectComponent::COptionPanel *panel, const MusicSelection *selected, int32_t mode,
                       picture_check::Picture *picture) {
    panel->Setup();
    panel->SetMode(mode);
    panel->Open(selected);
    for (int32_t f = 0; f < 40; ++f) {
      tl2d_test::AskForRead(device_, f, 40, LastFrame::Read);
      panel->Move();
      panel->Render();
      Frame();
    }
    ASSERT_TRUE(panel->IsOpen());
    ASSERT_NO_FATAL_FAILURE(ReadBack(picture));
  }
  // A text centred on its place stands in its box's middle: its ink, what
  // differs from the ground it is printed on, lies in both halves of its
  // box, across and down.
  void ExpectTextsInTheirBoxes(const picture_check::Picture &picture, const std::vector<std::string> &texts,
                               const picture_check::Options &at, uint32_t ground) {
    constexpr int kInkTolerance = 12;
    constexpr double kInk = 0.002;
    for (const std::string &text : texts) {
      picture_check::Rect box;
      std::string error;
      ASSERT_TRUE(picture_check::FindRegion(layout_, text, &box, &error)) << error;
      box.x += at.origin_x, box.y += at.origin_y;
      for (const std::string &half : picture_check::InklessHalves(picture, box, ground, kInkTolerance, kInk))
        ADD_FAILURE() << text << ": no ink in its box's " << half << " half";
    }
  }
  // A jacket covering its place and texts drawn in theirs, of one movie.
  void ExpectJacketAndTexts(const picture_check::Picture &picture, const std::string &jacket,
                            const std::vector<std::string> &texts, const picture_check::Options &at,
                            const std::string &where) {
    std::vector<Check> checks = {{jacket, Measure::Coverage, kBlack, 8, 0.9, 1}};
    for (const std::string &text : texts) checks.push_back({text, Measure::Coverage, kBlack, 8, 0.02, 1});
    Expect(picture, checks, at, where);
  }

  // The information panel as the scene sets it up, on the select
  // screen's layer.
  void OpenPanelOnScreen() {
    const GraphicUtility::LayerDefinition panel = {kMusicSelectPackage, "ms_sel", 60, 1, true};
    ASSERT_TRUE(infoLayers_.Create(&panel, 1, 0));
    info_ = std::make_unique<MusicSelectComponent::CMusicInfo>();
    ASSERT_TRUE(info_->SetupOnScreen(infoLayers_.GetLayer(0)));
  }

  // Every slot of the three visible rows holds its picture where its cell
  // stands (a chart's genre inside its frame); the fourth row, faded below
  // the band, and empty slots stay dark.
  Shown CheckSlots(const picture_check::Picture &picture) {
    Shown shown;
    for (int32_t s = 0; s < 12; ++s) {
      CMusicList::PanelParameter entry = list_->GetSlotParameter(s);
      float x = (float)(s % 3) * 330 + 30, y = (float)(s / 3) * 312 + 548;
      std::string where = "slot " + std::to_string(s);
      if (s >= 9 || entry.kind == MusicSelect::kPanelNone) {
        ++shown.dark;
        Expect(picture, {{"s_frame/frame_usr", Measure::Coverage, kBlack, 8, 0, 0.01}}, At(x, y), where);
        continue;
      }
      CMusicList::Placement at = list_->GetSlotPlacement(s);
      EXPECT_EQ(at.x, x) << where;
      EXPECT_EQ(at.y, y) << where;
      if (entry.kind == MusicSelect::kPanelFolder) {
        ++shown.plates;
        std::string n = std::to_string(entry.folder.type + 1);
        Expect(picture, {{"genre_folder_" + n + "/genre_folder_plate_" + n, Measure::Coverage, kBlack, 8, 0.9, 1}},
               At(x, y), where);
        continue;
      }
      ++shown.charts;
      int32_t ones = list_->GetMusicPanel(s).GetContent().level_number % 10;
      std::vector<Check> parts = {{"s_frame/jacket_usr", Measure::Coverage, kBlack, 8, 0.9, 1},
                                  {"s_frame/diff_2_usr", Measure::Mean, ImageColour("ms_diff_num_s" + std::to_string(ones)), 24}};
      // The genre's picture shows inside the ring of its frame.
      const MusicInfoData *music = FindMusicInfo(entry.selection.music_id);
      if (const char *genre = music ? music->GetGenreLayerName(0) : nullptr) {
        parts.push_back({"s_frame/genre_usr", Measure::Mean, ImageColour(genre), 24});
        ++shown.genres;
        ExpectNotItsName(picture, "s_frame/genre_usr", genre, At(x, y), where);
      }
      Expect(picture, parts, At(x, y), where);
      ExpectTitleInItsBox(picture, At(x, y), where);
    }
    return shown;
  }
  // A cell's title stands in its box's middle: its ink lies in both halves
  // of the box, against the ground at the box's right end, which a short
  // title does not reach.
  void ExpectTitleInItsBox(const picture_check::Picture &picture, const picture_check::Options &at,
                           const std::string &where) {
    constexpr int kInkTolerance = 24;
    constexpr double kInk = 0.002;
    picture_check::Rect box;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout_, "s_frame/title_usr", &box, &error)) << error;
    box.x += at.origin_x, box.y += at.origin_y;
    const uint32_t ground = picture_check::MeanColour(picture, {box.x + box.width - 3, box.y + box.height / 2, 2, 2});
    for (const std::string &half : picture_check::InklessHalves(picture, box, ground, kInkTolerance, kInk))
      ADD_FAILURE() << where << ": the title has no ink in its box's " << half << " half";
  }
  // Which of the words the region shows, read at the size the generator
  // drew the image's caption there; "" for none.
  std::string CaptionShown(const picture_check::Picture &picture, const std::string &region, const std::string &name,
                           const std::vector<std::string> &words, const picture_check::Options &at) {
    constexpr int kEdge = 4;  // for the filtering at the box's edges
    picture_check::Rect box;
    std::string error, shown;
    const layoutgen::Image *image = LayoutImage(name);
    layoutgen::Rgba baked;
    int em = 0;
    if (image == nullptr || !picture_check::FindRegion(layout_, region, &box, &error) ||
        !layoutgen::FitCaption(*image, kCaptionFont, &baked, &em, &error)) {
      ADD_FAILURE() << name << ": " << error;
      return "";
    }
    const picture_check::Rect band = {at.origin_x + box.x - kEdge, at.origin_y + box.y - kEdge, box.width + 2 * kEdge,
                                      box.height + 2 * kEdge};
    EXPECT_TRUE(picture_check::ReadPrintedText(picture, band, kCaptionFont, em, words, &shown, &error)) << error;
    return shown;
  }
  // How far the frame's pixels inside a region's border lie from a
  // drawing of its image: the mean difference of their channels.
  static double Distance(const picture_check::Picture &picture, const picture_check::Rect &box,
                         const layoutgen::Rgba &drawing) {
    constexpr int kInset = 3;
    uint64_t sum = 0, count = 0;
    for (int y = kInset; y < box.height - kInset; ++y)
      for (int x = kInset; x < box.width - kInset; ++x) {
        const uint32_t shown = picture.pixels[(size_t)(box.y + y) * picture.width + box.x + x];
        for (int c = 0; c < 3; ++c) {
          const int drawn = drawing.pixels[((size_t)y * drawing.width + x) * 4 + c];
          sum += std::abs((int)(shown >> (16 - 8 * c) & 0xff) - drawn);
        }
        count += 3;
      }
    return count ? (double)sum / (double)count : 0;
  }
  // Two regions, each of a movie at the screen's corner, lie apart; the
  // second may be of another manifest.
  void ExpectApart(const picture_check::Layout &other, const std::string &region, const std::string &other_region) {
    picture_check::Rect a, b;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout_, region, &a, &error)) << error;
    ASSERT_TRUE(picture_check::FindRegion(other, other_region, &b, &error)) << error;
    EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
        << region << " lies over " << other_region;
  }
  // The package's image of that name; null when there is none.
  const layoutgen::Image *LayoutImage(const std::string &name) const {
    for (const layoutgen::Image &image : layout_.packages[0].images)
      if (image.name == name) return &image;
    return nullptr;
  }
  // How many of the region's pixels show a glyph's whole ink, the
  // brightest colour of its image as drawn: a stroke a faint pixel wide
  // comes out as a blend with the ground in nearly every pixel.
  int WholeInkPixels(const picture_check::Picture &picture, const std::string &region, const std::string &glyph,
                     const picture_check::Options &at) const {
    constexpr int kInkTolerance = 24;
    const layoutgen::Image *image = LayoutImage(glyph);
    layoutgen::Rgba drawn;
    picture_check::Rect box;
    std::string error;
    if (image == nullptr || !layoutgen::DrawImage(*image, kCaptionFont, &drawn, &error) ||
        !picture_check::FindRegion(layout_, region, &box, &error)) {
      ADD_FAILURE() << glyph << " at " << region << ": " << error;
      return 0;
    }
    uint32_t ink = 0;
    int brightest = -1;
    for (size_t i = 0; i < drawn.pixels.size(); i += 4) {
      const int light = drawn.pixels[i] + drawn.pixels[i + 1] + drawn.pixels[i + 2];
      if (light > brightest) brightest = light, ink = kBlack | drawn.pixels[i] << 16 | drawn.pixels[i + 1] << 8 | drawn.pixels[i + 2];
    }
    box.x += at.origin_x, box.y += at.origin_y;
    const double inked = 1 - picture_check::Coverage(picture, box, ink, kInkTolerance);
    return (int)std::lround(inked * box.width * box.height);
  }
  // A picture says what it stands for, not its own name: its place looks
  // like its image as made, and clearly less like the name label the
  // generator draws for a picture without a word.
  void ExpectNotItsName(const picture_check::Picture &picture, const std::string &region, const std::string &name,
                        const picture_check::Options &at, const std::string &where) {
    constexpr double kCloser = 4;
    picture_check::Rect box;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout_, region, &box, &error)) << error;
    box.x += at.origin_x, box.y += at.origin_y;
    const layoutgen::Image *image = LayoutImage(name);
    ASSERT_NE(image, nullptr) << name;
    layoutgen::Image labelled = *image;
    labelled.caption.clear();
    layoutgen::Rgba made, label;
    ASSERT_TRUE(layoutgen::DrawImage(*image, kCaptionFont, &made, &error)) << error;
    ASSERT_TRUE(layoutgen::DrawImage(labelled, kCaptionFont, &label, &error)) << error;
    ASSERT_TRUE(made.width == box.width && made.height == box.height) << name << " is not its place's size";
    EXPECT_GT(Distance(picture, box, label), Distance(picture, box, made) + kCloser)
        << where << ": " << region << " shows its name " << name;
  }
  // A gauge's bar drawn from the left of its place over the share of it,
  // and nothing of it past that.
  void ExpectBarFilledTo(const picture_check::Picture &picture, const std::string &region, const std::string &bar,
                         const picture_check::Options &at, double share) {
    constexpr int kTolerance = 24;
    // A thin bar's border, of another shade, takes up to half its rows.
    constexpr double kMargin = 0.1, kBorderRows = 0.5;
    picture_check::Rect box;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout_, region, &box, &error)) << error;
    box.x += at.origin_x, box.y += at.origin_y;
    const layoutgen::Image *image = LayoutImage(bar);
    ASSERT_TRUE(image && image->has_colours) << bar << " has no colour of its own";
    const uint32_t colour = kBlack | (uint32_t)image->colour[0] << 16 | (uint32_t)image->colour[1] << 8 | image->colour[2];
    const int filled = (int)(box.width * std::max(0.0, share - kMargin));
    const int empty = (int)(box.width * std::min(1.0, share + kMargin));
    if (filled > 0) {
      EXPECT_LT(picture_check::Coverage(picture, {box.x, box.y, filled, box.height}, colour, kTolerance), kBorderRows)
          << region << ": the bar is not drawn up to " << share;
    }
    if (empty < box.width) {
      EXPECT_GT(picture_check::Coverage(picture, {box.x + empty, box.y, box.width - empty, box.height}, colour, kTolerance),
                1 - kBorderRows)
          << region << ": the bar is drawn past " << share;
    }
  }
  // The card's four edges on the cursor's cell's border, their pictures as
  // drawn (the card's movie corner is 18 left and 40 above the cell).
  void CheckCursorCard(const picture_check::Picture &picture) {
    CMusicList::Placement cursor = list_->GetCursorPlacement();
    std::vector<Check> edges;
    for (const char *edge : {"top", "bottom", "left", "right"})
      edges.push_back({std::string("select_card/select_card_") + edge, Measure::Mean, std::nullopt, 16});
    Expect(picture, edges, At(cursor.x - 18, cursor.y - 40), "cursor card");
  }

  std::string root_, lastTrace_;
  bool mounted_ = false, engine_ = false;
  IDirect3DDevice9 *device_ = nullptr;
  GridData data_;
  picture_check::Layout layout_;
  std::unique_ptr<CMusicList> list_;
  GraphicUtility::CLayerSet infoLayers_;
  std::unique_ptr<MusicSelectComponent::CMusicInfo> info_;
};

TEST_F(ListPictureTest, VisibleCellsHoldTheirPicturesAndTheCursorCardIsLit) {
  struct Case {
    bool expand;  // the ALL folder opened, else the top level
    bool charts, plates, dark;
  } cases[] = {{true, true, false, false}, {false, false, true, true}};
  int32_t genres = 0;
  MusicFontUtility::PreloadAllCharacters();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expand ? "ALL" : "top level");
    const MusicInfoData *first = GetMusicInfo()->GetMusicByIndex(0);
    ASSERT_NE(first, nullptr);
    SetLastMusic(first->music_id, 0);
    list_ = std::make_unique<CMusicList>();
    ASSERT_TRUE(list_->Setup(0, kSortTitle, c.expand));
    list_->Open(kSortTitle);
    Frames(kFramesAfterOpen, LastFrame::Read);
    ASSERT_TRUE(list_->IsReady());
    picture_check::Picture picture;
    ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
    Shown shown = CheckSlots(picture);
    EXPECT_EQ(shown.charts > 0, c.charts);
    EXPECT_EQ(shown.plates > 0, c.plates);
    EXPECT_EQ(shown.dark > 3, c.dark);  // the fourth row is always dark
    genres += shown.genres;
    CheckCursorCard(picture);
  }
  EXPECT_GT(genres, 0) << "no chart of a genre shown";
}

// The information panel on its scene layer: each of the five plates shows
// its base where the chart has the difficulty and its shutter where not,
// with the level's ones digit; the player's medal, grade, plus mark and
// both groups of the score stand where the manifest places them, and the
// energy gauge's bar in its place.
TEST_F(ListPictureTest, InformationPanelPlatesLevelsAndScore) {
  const MusicInfoData *music = GetMusicInfo()->GetMusicByIndex(0);
  ASSERT_NE(music, nullptr);
  MusicRecordData *record = GetMusicRecordGameData()->GetRecord(music->music_id, 1);
  record->clear_mark = 2;
  record->grade = 7;
  record->score = 9876543;
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->blaster_energy = 5678;
  const GraphicUtility::LayerDefinition panel = {kMusicSelectPackage, "ms_sel", 60, 1, true};
  ASSERT_TRUE(infoLayers_.Create(&panel, 1, 0));
  info_ = std::make_unique<MusicSelectComponent::CMusicInfo>();
  MusicSelectComponent::CMusicInfo::Layers layers;
  layers.scene = infoLayers_.GetLayer(0);
  ASSERT_TRUE(info_->Setup(layers));
  info_->SetMusic(MakeSelection(music->music_id, 1), true);
  Frames(3, LastFrame::Read);
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  const MusicInfoContent &c = info_->GetContent();
  for (int32_t s = 0; s < kMusicInfoSlots; ++s) {
    const MusicInfoSlot &slot = c.slots[s];
    std::string where = "plate " + std::to_string(s + 1);
    picture_check::Options at = At(15.0f + 212.0f * (float)s, 209);
    if (!slot.exists) {
      Expect(picture, {{"diff_plate/shutter_usr", Measure::Mean, ImageColour("diff_shutter"), 24}}, at, where);
      continue;
    }
    Expect(picture,
           {{"diff_plate/diff_base", Measure::Coverage, kBlack, 8, 0.9, 1},
            {"diff_plate/diff_2_usr", Measure::Mean, ImageColour("ms_diff_num_s" + std::to_string(slot.level % 10)), 24}},
           at, where);
  }
  Expect(picture,
         {{"info_data/medal_usr", Measure::Mean, ImageColour("usr_comp"), 24},
          {"info_data/grade_usr", Measure::Mean, ImageColour("usr_aa"), 24},
          {"info_data/grade_plus_usr", Measure::Mean, ImageColour("usr_plus"), 24},
          {"info_data/score_4_usr", Measure::Mean, ImageColour("score_num_s_7"), 24},
          {"info_data/score_2_usr", Measure::Mean, ImageColour("score_num_s_9"), 24},
          {"info_data/score_8_usr", Measure::Mean, ImageColour("score_num_s_3"), 24},
          {"info_data/score_5_usr", Measure::Mean, ImageColour("score_num_s_6"), 24}},
         At(20, 389), "data");
  // The score's small digits have solid strokes.
  for (const auto &[place, glyph] : {std::pair<const char *, const char *>{"info_data/score_4_usr", "score_num_s_7"},
                                     {"info_data/score_2_usr", "score_num_s_9"},
                                     {"info_data/score_8_usr", "score_num_s_3"},
                                     {"info_data/score_5_usr", "score_num_s_6"}})
    EXPECT_GE(WholeInkPixels(picture, place, glyph, At(20, 389)), 12) << place << ": " << glyph << "'s strokes";
  // The energy gauge's bar stands on its percent, 56 of 56.78: it fills a
  // little more than the left half of its place, the base shows beyond.
  ExpectBarFilledTo(picture, "ib_gauge/gaugebar_usr", "ib_gaugebar_pic", At(300, 349), 0.55);
  TL2D::CMovieClip *bar = infoLayers_.GetLayer(0)->GetRootClip()->CreateChildMovieClip("ms_sel_usr/ib_gauge_usr/gaugebar_usr");
  ASSERT_TRUE(bar && bar->IsValid());
  EXPECT_EQ(bar->GetCurrentFrame(), 56);
}

// The scene's panel with its level layer: the fourth plate's cover and
// its texts of the selected chart's kind stand where the layer places them
// over the panel at rest.
TEST_F(ListPictureTest, TheLevelLayerShowsTheFourthPlatesCoverAndTexts) {
  const MusicInfoData *music = GetMusicInfo()->GetMusicByIndex(0);
  ASSERT_NE(music, nullptr);
  ASSERT_NO_FATAL_FAILURE(OpenPanelOnScreen());
  info_->SetMusic(MakeSelection(music->music_id, 0), true);
  Frames(3, LastFrame::Read);
  const MusicInfoContent &c = info_->GetContent();
  ASSERT_STRNE(c.fourthCover, "");
  ASSERT_TRUE(info_->IsTitleShown());
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  Expect(picture,
         {{"level/cover4", Measure::Mean, ImageColour(c.fourthCover), 24},
          {"level/tx4_1", Measure::Mean, ImageColour(c.fourthText), 24},
          {"level/tx4_2", Measure::Mean, ImageColour(c.fourthText), 24}},
         At(0, 0), "fourth plate");
}

// The panel at rest on the select screen, 30 frames after the screen's
// entrance reached "selected_music": the chart's jacket, title and artist,

// In an event folder the chart under the cursor, neither played nor
// reached, shows its event's unexplored jacket in the jacket's place, and a
// partner player of the VIP kind gets the badge at the screen's top right.
TEST_F(ListPictureTest, InformationPanelInAnEventFolderShowsTheUnexploredJacketAndTheVipBadge) {
  const MusicInfoData *music = GetMusicInfo()->GetMusicByIndex(0);
  ASSERT_NE(music, nullptr);
  GetPlayerMirtInfo()->SetPlayerValue(4);
  const GraphicUtility::LayerDefinition screen = {kMusicSelectPackage, "ms_all", 60, 1, true};
  ASSERT_TRUE(infoLayers_.Create(&screen, 1, 0));
  TL2D::CLayer *layer = infoLayers_.GetLayer(0);
  ShowPartnerVipBadge(layer);
  info_ = std::make_unique<MusicSelectComponent::CMusicInfo>();
  MusicSelectComponent::CMusicInfo::Layers layers;
  layers.scene = layer;
  ASSERT_TRUE(info_->Setup(layers));
  MusicInfoMode event;
  event.eventFolder = 1;
  info_->SetMode(event);
  info_->SetMusic(MakeSelection(music->music_id, 0), true);
  ASSERT_STREQ(info_->GetContent().slots[0].unexploredJacket, "jk_omega_unexplored");
  for (int32_t f = 0; f < 200 && !layer->IsPastLabel("selected_music"); ++f) Frame();
  tl2d_test::ReadNextFrame(device_);
  Frame();
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  Expect(picture, {{"ms_sel_panel/jacket_selected_usr", Measure::Mean, ImageColour("jk_omega_unexplored"), 24}},
         At(0, 189), "unexplored jacket");
  Expect(picture, {{"ms_all/tarsylle_vip_usr", Measure::Mean, ImageColour("io_main_vip_i_eeb"), 24}}, At(0, 0),
         "VIP badge");
  // The screen's top bar and the badge stand clear of the countdown timer
  // the menu frame lays over the screen's top right.
  picture_check::Layout frame;
  std::string error;
  ASSERT_TRUE(picture_check::ReadLayout(std::string(MUSICSELECT_CONTENT_GRAPHICS) + "/menu-frame.xml", &frame, &error))
      << error;
  for (const char *part : {"ms_all/ms_all_frame", "ms_all/tarsylle_vip_usr"})
    ExpectApart(frame, part, "_btm_result/_timer_down_usr");
  GetPlayerMirtInfo()->SetPlayerValue(0);
}


// The best-score window, once open, shows the area's best in its eight
// places where the manifest puts them, the highest at the left.
TEST_F(ListPictureTest, BestScoreWindowShowsTheAreasBest) {
  const MusicInfoData *music = GetMusicInfo()->GetMusicByIndex(0);
  ASSERT_NE(music, nullptr);
  GetMusicHiscoreGameData()->GetRecord(music->music_id, 0)->area_score = 9876543;
  const GraphicUtility::LayerDefinition definitions[] = {{kMusicSelectPackage, "ms_sel", 60, 1, true},
                                                         {kMusicSelectPackage, "score_top", 61, 1, false}};
  ASSERT_TRUE(infoLayers_.Create(definitions, 2, 0));
  info_ = std::make_unique<MusicSelectComponent::CMusicInfo>();
  MusicSelectComponent::CMusicInfo::Layers layers;
  layers.scene = infoLayers_.GetLayer(0);
  layers.best = infoLayers_.GetLayer(1);
  ASSERT_TRUE(info_->Setup(layers));
  MusicInfoMode shown;
  shown.showBestScores = true;
  info_->SetMode(shown);
  info_->SetMusic(MakeSelection(music->music_id, 0), true);
  info_->ShowRecordWindows(true);
  for (int32_t f = 0; f < 120 && !info_->IsSteady(); ++f) Frame();
  ASSERT_TRUE(info_->IsSteady());
  tl2d_test::ReadNextFrame(device_);
  Frame();
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  Expect(picture,
         {{"score_top/all_score_02_usr", Measure::Mean, ImageColour("score_num_s_9"), 24},
          {"score_top/all_score_05_usr", Measure::Mean, ImageColour("score_num_s_6"), 24},
          {"score_top/all_score_08_usr", Measure::Mean, ImageColour("score_num_s_3"), 24}},
         At(0, 0), "area best");
}

// A chart locked for purchase shows the shop block: the condition of too
// few blocks and the price; a capped chart's plate shows the limit mark,
// the locked one's the lock mark.
TEST_F(ListPictureTest, ALockedChartShowsItsShopBlockAndThePlatesMarks) {
  const MusicInfoData *music = GetMusicInfo()->GetMusicByIndex(0);
  ASSERT_NE(music, nullptr);
  const int32_t id = music->music_id;
  CatalogEntry *entry = GetCatalogInfoGameData()->AppendEntry(0);
  ASSERT_NE(entry, nullptr);
  entry->kind = 0;
  entry->id = 1;
  ASSERT_TRUE(entry->AddItem(id, 1, 57, 0));
  GetMusicRecordGameData()->GetRecord(id, 1)->status_word = kChartCatalogState3;
  GetMusicRecordGameData()->GetRecord(id, 2)->status_word = kChartCappedStage1;
  ASSERT_NO_FATAL_FAILURE(OpenPanelOnScreen());
  info_->SetMusic(MakeSelection(id, 1), true);
  const MusicInfoContent &c = info_->GetContent();
  ASSERT_TRUE(c.purchaseLocked);
  ASSERT_EQ(c.price, 57);
  ASSERT_GT(c.price, (int64_t)c.blocks);
  ASSERT_TRUE(c.slots[1].locked && c.slots[2].limited);
  Frames(3, LastFrame::Read);
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  Expect(picture,
         {{"shop/con_tx", Measure::Mean, ImageColour("input_tx3_i_eab"), 24},
          {"shop/blc_need_0010", Measure::Mean, ImageColour("score_num_s_5"), 24},
          {"shop/blc_need_0001", Measure::Mean, ImageColour("score_num_s_7"), 24}},
         At(460, 389), "shop block");
  Expect(picture, {{"diff_plate/lock_usr", Measure::Mean, ImageColour("diff_lock"), 24}}, At(227, 209), "plate 2");
  Expect(picture,
         {{"diff_plate/limit_usr", Measure::Mean, ImageColour("diff_limit"), 24},
          {"diff_plate/lock_usr", Measure::Coverage, ImageColour("diff_lock"), 24, 0.5, 1}},
         At(439, 209), "plate 3");
}

// A partner's chart in the shop shows the matching mark, an easy open
// chart the safe mark along the panel's bottom; a locked chart's shop
// block shows the blocks the player holds beside the price.
TEST_F(ListPictureTest, ThePanelShowsTheMatchingAndSafeMarksAndTheBlocksHeld) {
  const MusicInfoData *music = GetMusicInfo()->GetMusicByIndex(0);
  ASSERT_NE(music, nullptr);
  const int32_t id = music->music_id;
  SetMatchingTargetTest([](int32_t) { return true; });
  SetPlayerBlocks(1234);
  GetMusicRecordGameData()->GetRecord(id, 1)->status_word = kChartCatalogState3;
  ASSERT_NO_FATAL_FAILURE(OpenPanelOnScreen());
  info_->SetMusic(MakeSelection(id, 0), true);
  ASSERT_TRUE(info_->GetContent().safe);
  Frames(3, LastFrame::Read);
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  Expect(picture,
         {{"ms_sel_panel/matching_usr", Measure::Mean, ImageColour("usr_mat_on"), 24},
          {"ms_sel_panel/safe_usr", Measure::Mean, ImageColour("safe_01"), 24},
          {"ms_sel_panel/new_track_usr", Measure::Coverage, kBlack, 8, 0, 0.01}},
         At(0, 189), "marks");
  EXPECT_EQ(CaptionShown(picture, "ms_sel_panel/safe_usr", "safe_01", {"SAFE", "01"}, At(0, 189)), "SAFE");
  // The safe mark stands beside the track number's plate, not over it.
  ExpectApart(layout_, "ms_sel_panel/safe_usr", "ms_sel_panel/music_number_usr");
  // Outside the shop the matching mark is unlit, in its own place: the
  // hidden new-track mark's beside it stays dark.
  SetMatchingTargetTest(nullptr);
  info_->SetMusic(MakeSelection(id, 0), true);
  Frames(3, LastFrame::Read);
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  Expect(picture,
         {{"ms_sel_panel/matching_usr", Measure::Coverage, kBlack, 8, 0.2, 1},
          {"ms_sel_panel/new_track_usr", Measure::Coverage, kBlack, 8, 0, 0.01}},
         At(0, 189), "unlit matching mark");
  info_->SetMusic(MakeSelection(id, 1), true);
  ASSERT_TRUE(info_->GetContent().purchaseLocked);
  Frames(3, LastFrame::Read);
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  Expect(picture,
         {{"shop/blc_have_00000001", Measure::Mean, ImageColour("score_num_s_4"), 24},
          {"shop/blc_have_00000010", Measure::Mean, ImageColour("score_num_s_3"), 24},
          {"shop/blc_have_00001000", Measure::Mean, ImageColour("score_num_s_1"), 24}},
         At(460, 389), "blocks held");
  Expect(picture, {{"ms_sel_panel/safe_usr", Measure::Coverage, kBlack, 8, 0, 0.01}}, At(0, 189), "no safe mark");
}

// The panel as the scene sets it up, its record windows on layers of its
// own, opened with both switches on: the best-score window shows the
// area's and the shop's holders letter by letter, the rival window's first
// row the rival's name, score and medal; the data block shows the purchase
// condition and the effector, and its composition gauges stand on the
// chart's counters once they have rolled there.
TEST_F(ListPictureTest, RecordWindowsShowTheHoldersAndRivalRowsAndTheDataBlockItsGauges) {
  const MusicInfoData *music = GetMusicInfo()->GetMusicByIndex(0);
  ASSERT_NE(music, nullptr);
  const int32_t id = music->music_id;
  MusicHiscoreData *best = GetMusicHiscoreGameData()->GetRecord(id, 0);
  best->area_score = 9876543;
  snprintf(best->area_name, sizeof best->area_name, "%s", "AB");
  best->local_score = 1234567;
  snprintf(best->local_name, sizeof best->local_name, "%s", "Z9");
  data_.ReadRivals("<qn5_rival><rival><no __type=\"s16\">1</no><seq __type=\"str\">S</seq><name __type=\"str\">RIV</name>"
                   "<music><param __type=\"u32\" __count=\"5\">" + std::to_string(id) +
                   " 0 10000001 5 10</param></music></rival></qn5_rival>");
  GetRivalGameData()->BuildRanking();
  MusicRecordData *record = GetMusicRecordGameData()->GetRecord(id, 0);
  record->score_detail[0] = 100;
  record->score_detail[1] = 200;
  CatalogEntry *entry = GetCatalogInfoGameData()->AppendEntry(0);
  ASSERT_NE(entry, nullptr);
  entry->kind = 0;
  entry->id = 1;
  ASSERT_TRUE(entry->AddItem(id, 0, 50, 0));
  for (int32_t language = 0; language < 3; ++language) entry->SetConditionText(language, "PLAY TWICE");
  MusicInfoData credited = *music;
  snprintf(credited.effected_by[0], sizeof credited.effected_by[0], "%s", "EFFECTS");
  GetMusicInfo()->AddMusic(credited);
  MusicFontUtility::PreloadAllCharacters();
  ASSERT_NO_FATAL_FAILURE(OpenPanelOnScreen());
  MusicInfoMode shown;
  shown.showBestScores = shown.showRivalScores = true;
  info_->SetMode(shown);
  info_->SetMusic(MakeSelection(id, 0), true);
  ASSERT_EQ(info_->GetContent().ranking[0].name, "RIV");
  info_->ShowRecordWindows(true);
  auto settled = [this] { return info_->IsSteady() && info_->GetCounterValue(0) == 100 && info_->GetCounterValue(1) == 200; };
  for (int32_t f = 0; f < 600 && !settled(); ++f) Frame();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(info_->IsBestShown() && info_->IsRivalShown());
  tl2d_test::ReadNextFrame(device_);
  Frame();
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  Expect(picture,
         {{"score_top/all_name_01_usr", Measure::Mean, ImageColour("name_a"), 24},
          {"score_top/all_name_02_usr", Measure::Mean, ImageColour("name_b"), 24},
          {"score_top/all_name_03_usr", Measure::Coverage, kBlack, 8, 0, 0.01},
          {"score_top/store_name_01_usr", Measure::Mean, ImageColour("name_z"), 24},
          {"score_top/store_name_02_usr", Measure::Mean, ImageColour("name_9"), 24},
          {"score_top/store_score_02_usr", Measure::Mean, ImageColour("score_num_s_1"), 24}},
         At(0, 0), "best holders");
  Expect(picture,
         {{"rank_row/name_01_usr", Measure::Mean, ImageColour("name_r"), 24},
          {"rank_row/name_03_usr", Measure::Mean, ImageColour("name_v"), 24},
          {"rank_row/score_01_usr", Measure::Mean, ImageColour("score_num_s_1"), 24},
          {"rank_row/score_02_usr", Measure::Mean, ImageColour("score_num_s_0"), 24},
          {"rank_row/score_08_usr", Measure::Mean, ImageColour("score_num_s_1"), 24},
          {"rank_row/medal_usr", Measure::Mean, ImageColour("folder_medal_p"), 24}},
         At(560, 560), "first rival row");
  Expect(picture,
         {{"info_data/tx_usr", Measure::Coverage, kBlack, 8, 0.005, 1}}, At(20, 389), "condition");
  Expect(picture, {{"ms_sel_panel/effect_usr", Measure::Coverage, kBlack, 8, 0.02, 1}}, At(0, 189), "effector");
  const struct {
    const char *gauge;
    int32_t frame;
  } gauges[] = {{"sel_vol_usr", 50}, {"sel_long_usr", 100}, {"sel_btn_usr", 0}};
  for (const auto &g : gauges) {
    TL2D::CMovieClip *clip =
        infoLayers_.GetLayer(0)->GetRootClip()->CreateChildMovieClip((std::string("ms_sel_usr/data_usr/") + g.gauge).c_str());
    ASSERT_TRUE(clip && clip->IsValid()) << g.gauge;
    EXPECT_EQ(clip->GetCurrentFrame(), g.frame) << g.gauge;
    ExpectBarFilledTo(picture, std::string("info_data/") + g.gauge + "/sel_gauge_pic", "sel_gauge_pic", At(20, 389),
                      g.frame / 100.0);
  }
}

// the five plates and the best score where the manifest places them.
TEST_F(ListPictureTest, InformationPanelAtRestShowsJacketTitleAndArtist) {
  const MusicInfoData *music = GetMusicInfo()->GetMusicByIndex(0);
  ASSERT_NE(music, nullptr);
  MusicRecordData *record = GetMusicRecordGameData()->GetRecord(music->music_id, 0);
  record->clear_mark = 2;
  record->grade = 7;
  record->score = 9876543;
  const GraphicUtility::LayerDefinition screen = {kMusicSelectPackage, "ms_all", 60, 1, true};
  ASSERT_TRUE(infoLayers_.Create(&screen, 1, 0));
  TL2D::CLayer *layer = infoLayers_.GetLayer(0);
  MusicFontUtility::PreloadAllCharacters();
  info_ = std::make_unique<MusicSelectComponent::CMusicInfo>();
  MusicSelectComponent::CMusicInfo::Layers layers;
  layers.scene = layer;
  ASSERT_TRUE(info_->Setup(layers));
  info_->SetMusic(MakeSelection(music->music_id, 0), true);
  int32_t after = -1;
  for (int32_t f = 0; f < 200 && after < 30; ++f) {
    // Counting, every frame counts: the one that reaches 30 is read.
    if (after == 29) tl2d_test::ReadNextFrame(device_);
    Frame();
    if (after >= 0 || layer->IsPastLabel("selected_music")) ++after;
  }
  ASSERT_EQ(after, 30);
  ASSERT_TRUE(info_->IsTitleShown());
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  ExpectJacketAndTexts(picture, "ms_sel_panel/jacket_selected_usr",
                       {"ms_sel_panel/title_selected_usr", "ms_sel_panel/artist_selected_usr"}, At(0, 189), "names");
  for (int32_t s = 0; s < kMusicInfoSlots; ++s)
    Expect(picture, {{"diff_plate/diff_base", Measure::Coverage, kBlack, 8, 0.9, 1}}, At(15.0f + 212.0f * (float)s, 209),
           "plate " + std::to_string(s + 1));
  Expect(picture, {{"info_data/score_4_usr", Measure::Mean, ImageColour("score_num_s_7"), 24}}, At(20, 389), "score");
}

TEST_F(ListPictureTest, MixPanelShowsTheComposedJacketAndItsParts) {
  int32_t ids[3];
  for (int32_t i = 0; i < 3; ++i) {
    const MusicInfoData *music = GetMusicInfo()->GetMusicByIndex(i);
    ASSERT_NE(music, nullptr);
    ids[i] = music->GetMusicId();
  }
  ReadMix({ids[0], ids[1], ids[2]});
  MusicFontUtility::PreloadAllCharacters();
  CAutomationMusicInfo mix;
  mix.SetMusic(MakeSelection(kGeneratedMusicId, 0, MixId{5}));
  mix.SetShown(1);
  for (int32_t f = 0; f < 40; ++f) {
    tl2d_test::AskForRead(device_, f, 40, LastFrame::Read);
    mix.Move();
    mix.Render();
    Frame();
  }
  ASSERT_TRUE(mix.IsIdle());
  ASSERT_EQ(mix.GetY(), -120);
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  ExpectJacketAndTexts(picture, "sel_frame_mix/jacket_selected_usr", {"sel_frame_mix/title_selected_usr"},
                       At(0, -120), "composed jacket");
  // The MIX's title, artist and id on the panel's board, each in the middle
  // of its box; the board is one colour where no text lies, as between the
  // rate and the composed jacket.
  const uint32_t board = picture_check::MeanColour(picture, {810, 395 - 120, 4, 4});
  ExpectTextsInTheirBoxes(picture,
                          {"sel_frame_mix/title_selected_usr", "sel_frame_mix/artist_selected_usr",
                           "sel_frame_mix/id_usr"},
                          At(0, -120), board);
  for (int32_t part = 0; part < 3; ++part) {
    std::string where = "part " + std::to_string(part + 1);
    picture_check::Options at = At(20.0f + 210.0f * (float)part, 640);
    const MusicInfoData *music = FindMusicInfo(ids[part]);
    int32_t level = music->GetLevelNumber(0);
    Expect(picture, {{"op_mix_part/mix_jk_usr", Measure::Coverage, kBlack, 8, 0.9, 1}}, at, where);
    char ones[24];
    std::snprintf(ones, sizeof ones, "level_no_%02d_i_eab", level % 10);
    Expect(picture, {{"level_s/level_0_usr", Measure::Mean, ImageColour(ones), 24}},
           At(30.0f + 210.0f * (float)part, 810), where);
  }
  // The fourth group is hidden: no level where its digits stand (its jacket's
  // place lies under the third part's full-size jacket).
  Expect(picture, {{"level_s/level_0_usr", Measure::Coverage, kBlack, 8, 0, 0.01}}, At(660, 810), "part 4");
}

// The option panel of a MIX, come in: its MIX window's title and artist
// in the middles of their boxes, on the window's board.
TEST_F(ListPictureTest, TheMixWindowsNamesStandInTheirBoxes) {
  ReadMix({GetMusicInfo()->GetMusicByIndex(0)->GetMusicId()});
  MusicSelectComponent::COptionPanel panel;
  const MusicSelection selected = MakeSelection(kGeneratedMusicId, 0, MixId{5});
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(OpenOptionPanel(&panel, &selected, 5, &picture));
  picture_check::Rect window;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "option_all/option1_usr", &window, &error)) << error;
  // The board where no text lies: left of the names' boxes.
  const uint32_t board = picture_check::MeanColour(picture, {window.x + 12, window.y + 30, 4, 4});
  ExpectTextsInTheirBoxes(picture, {"option_ap_mixkyoku/title_selected_usr", "option_ap_mixkyoku/artist_selected_usr"},
                          At((float)window.x, (float)window.y), board);
  panel.Release();
}

TEST_F(ListPictureTest, MixIdInputShowsItsDigitsAndTheCursor) {
  MusicSelectComponent::CMusicSelectAutomationIDInput input;
  input.Setup(nullptr);
  input.Open();
  for (int32_t f = 0; f < 30 && !input.IsInput(); ++f) {
    input.Move();
    input.Render();
    Frame();
  }
  ASSERT_TRUE(input.IsInput());
  tl2d_test::ReadNextFrame(device_);
  Frame();
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  for (int32_t position = 0; position < kMixIdDigits; ++position) {
    float x = 90.0f + 76.0f * (float)position + 24.0f * (float)(position / 4);
    std::string where = "digit " + std::to_string(position + 1);
    Expect(picture, {{"ap_id_digit/id_num_usr", Measure::Mean, ImageColour("5_ap_id_num0"), 24}}, At(x, 900), where);
    double least = position == 0 ? 0.9 : 0, most = position == 0 ? 1 : 0.01;
    Expect(picture, {{"ap_id_cursor/ap_id_cursor_mark", Measure::Coverage, kBlack, 8, least, most}}, At(x, 1002),
           where + " cursor");
  }
  input.Release();
}


// A folder plate of the first layout alone, come in at the first cell: its
// name, caption and count stand in their places (the pixels there differ
// from the same plate's with other texts), and a folder that cannot be
// opened shows the grey frame over the plate.
TEST_F(ListPictureTest, AFolderPlateShowsItsTextsAndTheGreyFrame) {
  constexpr float kX = 30, kY = 548;
  auto draw = [this](const MusicFolder &folder, int32_t count, picture_check::Picture *out) {
    CGenreFolderPanel plate;
    plate.SetPosition(kX, kY);
    plate.Open(folder);
    plate.SetFolder(folder, count, true);
    for (int32_t f = 0; f < 30; ++f) {
      tl2d_test::AskForRead(device_, f, 30, LastFrame::Read);
      Frame([&plate] {
        plate.Update();
        plate.Draw();
      });
    }
    ASSERT_TRUE(plate.IsShown());
    ASSERT_NO_FATAL_FAILURE(ReadBack(out));
  };
  // The share of the region's pixels that differ between the two frames.
  auto changed = [this](const picture_check::Picture &a, const picture_check::Picture &b, const char *region) {
    picture_check::Rect r;
    std::string error;
    EXPECT_TRUE(picture_check::FindRegion(layout_, region, &r, &error)) << error;
    size_t differ = 0, all = 0;
    for (int y = r.y + (int)kY; y < r.y + (int)kY + r.height; ++y)
      for (int x = r.x + (int)kX; x < r.x + (int)kX + r.width; ++x, ++all)
        differ += a.pixels[(size_t)y * a.width + x] != b.pixels[(size_t)y * b.width + x];
    return all ? (double)differ / (double)all : 0.0;
  };
  MusicFolder named;
  named.type = kFolderTopLevel;
  named.folderId = 1;
  named.name = "NAME";
  named.caption = "CAPTION";
  MusicFolder other = named;
  other.name = "W";
  other.caption = "X";
  MusicFolder shut = named;
  shut.selectable = 0;
  picture_check::Picture first, second, grey;
  ASSERT_NO_FATAL_FAILURE(draw(named, 12, &first));
  ASSERT_NO_FATAL_FAILURE(draw(other, 7, &second));
  ASSERT_NO_FATAL_FAILURE(draw(shut, 12, &grey));
  for (const char *region : {"genre_folder_1/genrename_main_usr", "genre_folder_1/setsumei_usr",
                             "genre_folder_1/kyokusu_usr"})
    EXPECT_GT(changed(first, second, region), 0.002) << region;
  Expect(first, {{"genre_folder_1/genre_folder_plate_1", Measure::Coverage, kBlack, 8, 0.9, 1}}, At(kX, kY), "plate");
  Expect(grey, {{"genre_folder_1/erabenai_usr", Measure::Mean, ImageColour("s_frame_folder_gray"), 24}},
         At(kX, kY), "grey frame");
}

// A chart for sale, its purchase window twenty frames after it opened:
// the chart's jacket, a plate with its level digit for each difficulty
// the purchase opens and the price text where the window's movie puts
// them. The window needs the connecting indicator's package beside 35.
TEST_F(ListPictureTest, PurchaseWindowShowsTheJacketPlatesAndPrice) {
  std::error_code error;
  std::filesystem::copy(PackageTree({{"connect.xml", 75, "ver05/connect.ifs"}}), root_,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing, error);
  ASSERT_FALSE(error) << error.message();
  const char table[] =
      "<packages><language region=\"J\" suffix=\"jpn\"/>"
      "<row id=\"35\" path=\"ver05/ms_sel.ifs\" stage=\"5\" mode=\"1\"/>"
      "<row id=\"75\" path=\"ver05/connect.ifs\" stage=\"5\" mode=\"1\"/></packages>";
  ASSERT_EQ(ParseGraphicPackageTable(table, sizeof table - 1), 0);
  ASSERT_NE(TL2D::GetPackageSlotTable()->LoadByName(nullptr, "ver05/connect.ifs", 5, false), nullptr);
  const MusicInfoData *music = GetMusicInfo()->GetMusicByIndex(0);
  ASSERT_NE(music, nullptr);
  const int32_t id = music->GetMusicId();
  CatalogEntry *entry = GetCatalogInfoGameData()->AppendEntry(2);
  entry->kind = 2;
  entry->id = 77;
  entry->items = {{id, 0, 100, 0}, {id, 1, 200, 0}, {id, 2, 300, 0}};
  entry->Recompute();
  MusicFontUtility::PreloadAllCharacters();
  MusicSelectComponent::CMusicSelectInput window;
  ASSERT_TRUE(window.Setup(nullptr));
  ASSERT_NE(window.GetLayer(0), nullptr) << "the window's packages are not loaded";
  window.Open(id, 2);
  for (int32_t f = 0; f < 20; ++f) {
    tl2d_test::AskForRead(device_, f, 20, LastFrame::Read);
    window.Update();
    window.Draw();
    Frame();
  }
  ASSERT_EQ(window.GetOffer().plateCount, 3);
  ASSERT_EQ(window.GetOffer().price, 600);
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  ExpectJacketAndTexts(picture, "shop_yesno/jacket_usr", {"shop_yesno/title_usr", "shop_yesno/tx_usr"}, At(0, 0),
                       "offer");
  for (int32_t k = 0; k < 3; ++k) {
    const PurchaseOffer &offer = window.GetOffer();
    char ones[24];
    std::snprintf(ones, sizeof ones, "ms_diff_num_s%d", offer.plateLevel[k] % 10);
    Expect(picture,
           {{"shop_level/level_usr", Measure::Mean, ImageColour(offer.plateLabel[k]), 24},
            {"shop_level/level_0_usr", Measure::Mean, ImageColour(ones), 24}},
           At(140.0f + 200.0f * (float)k, 760), "plate " + std::to_string(k + 1));
  }
  window.Release();
}

// The option panel of a decision, past the frames where the icon column
// and the level item's icon loop back: every listed slot still holds its
// icon with the setting it shows, and the level window stands on its
// board beside the column.
TEST_F(ListPictureTest, OptionIconsKeepTheirPicturesOnceTheColumnLoops) {
  PlayerSettingData *settings = GetPlayerSettingRecord();
  ASSERT_NE(settings, nullptr);
  settings->hispeed = 0;
  settings->lanespeed = 0;
  settings->gauge_option = 1;
  settings->ars_option = 0;
  settings->notes_option = 1;
  settings->eff_c_left = 2;
  settings->eff_c_right = 3;
  settings->early_late_disp = 3;
  settings->draw_adjust = 5000;
  const MusicInfoData *music = GetMusicInfo()->GetMusicByIndex(0);
  ASSERT_NE(music, nullptr);
  static const char *const kKindIcons[8] = {"tx1", "tx2", "tx3", "tx7", "tx5", "tx6", "tx4", "tx8"};
  int32_t kind = music->GetDifficultyKind(0);
  ASSERT_TRUE(kind >= 0 && kind < 8);
  MusicSelectComponent::COptionPanel panel;
  const MusicSelection selected = MakeSelection(music->GetMusicId(), 0);
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(OpenOptionPanel(&panel, &selected, kOptionModeDecision, &picture));
  struct Slot {
    const char *movie;
    std::vector<std::pair<const char *, std::string>> parts;  // placeholder, picture
  };
  const Slot slots[7] = {
      {"5_option_icon01", {{"op_i_diff_usr", std::string("5_op_icon_01_") + kKindIcons[kind]}}},
      {"5_option_icon02", {{"op_i_speed_1_usr", "ms_diff_num_s1"}, {"op_i_speed_2_usr", "ms_diff_num_s0"}}},
      {"5_option_icon03", {{"op_i_rate_usr", "5_op_icon_10_rate2"}}},
      {"5_option_icon05", {{"op_i_random_usr", "5_op_icon_12_none"}, {"op_i_mirror_usr", "5_op_icon_12_random"}}},
      {"5_option_icon06", {{"op_i_color_l_usr", "5_op_icon_13_color3"}, {"op_i_color_r_usr", "5_op_icon_13_color4"}}},
      {"5_option_icon07", {{"op_i_position_usr", "5_op_icon_14_posi1"}}},
      {"5_option_icon08", {{"op_i_timing_kigou_usr", "5_op_icon_03_minus"}, {"op_i_timing_01_usr", "ms_diff_num_s2"}}},
  };
  for (int32_t n = 0; n < 7; ++n) {
    std::string where = std::string("slot ") + std::to_string(n + 1);
    picture_check::Options at = At(30, 1000.0f + 92.0f * (float)n);
    Expect(picture, {{std::string(slots[n].movie) + "/5_op_icon_plate", Measure::Coverage, kBlack, 8, 0.9, 1}}, at,
           where);
    for (const auto &[part, image] : slots[n].parts)
      Expect(picture, {{std::string(slots[n].movie) + "/" + part, Measure::Mean, ImageColour(image), 24}}, at,
             where + " " + part);
  }
  Expect(picture, {{"option_level/option_window_board", Measure::Coverage, kBlack, 8, 0.9, 1}}, At(160, 1000),
         "level window");
  // The window's music name stands in the middle of its box; the board is
  // one colour left of it.
  const uint32_t board = picture_check::MeanColour(picture, {160 + 12, 1000 + 30, 4, 4});
  ExpectTextsInTheirBoxes(picture, {"option_level/op_level_musicname_usr"}, At(160, 1000), board);
  panel.Release();
}

TEST_F(ListPictureTest, BlasterListShowsItsCentrePanelAndRows) {
  const MusicInfoData *gate = GetMusicInfo()->GetMusicByIndex(0), *candidate = GetMusicInfo()->GetMusicByIndex(1);
  ASSERT_NE(gate, nullptr);
  ASSERT_NE(candidate, nullptr);
  GetBlasterInfoGameData()->Targets().clear();
  GetBlasterInfoGameData()->Targets().emplace_back(2, gate->GetMusicId(), 0, 2000, 20200101,
                                                   std::vector<BlasterGateChart>{{candidate->GetMusicId(), 0, 3}},
                                                   std::vector<BlasterChartKey>{});
  GetPlayerItemGameData()->FindItem(3, 2)->param = 1500;  // 500 to go: the warning slash
  MusicSelectComponent::CBlasterList list;
  list.Setup();
  list.Open();
  for (int32_t f = 0; f < 120 && !list.IsShown(); ++f) {
    list.Update();
    list.Draw();
    Frame();
  }
  ASSERT_TRUE(list.IsShown());
  ASSERT_EQ(list.GetSelectedBlasterId(), 2);
  tl2d_test::ReadNextFrame(device_);
  list.Update();
  list.Draw();
  Frame();
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  Expect(picture,
         {{"ib_list_selected/ib_list_selected_board", Measure::Coverage, kBlack, 8, 0.9, 1},
          {"ib_list_selected/life_slash_usr", Measure::Mean, ImageColour("ib_slash_r"), 24}},
         At(0, 0), "centre panel");
  for (float y : {732.0f, 1228.0f})
    Expect(picture, {{"ib_list/ib_list_board", Measure::Coverage, kBlack, 8, 0.9, 1}}, At(10, y),
           "row at " + std::to_string((int)y));
  list.Release();
}

TEST_F(ListPictureTest, PickStripShowsEachPicksLevelAndDifficultyInItsSlot) {
  // Two charts of the demo database at difficulties 0 and 1.
  std::vector<SourcePart> picks;
  for (int32_t index : {0, 1}) {
    const MusicInfoData *music = GetMusicInfo()->GetMusicByIndex(index);
    ASSERT_NE(music, nullptr);
    picks.push_back({music->GetMusicId(), index});
  }
  CAutomationSourceList strip;
  ASSERT_NE(strip.GetLayer(), nullptr);
  strip.Update(0, picks);
  strip.SetState(kSourceListShown);
  for (int32_t f = 0; f < 40; ++f) {
    tl2d_test::AskForRead(device_, f, 40, LastFrame::Read);
    strip.Move();
    strip.Render();
    Frame();
  }
  ASSERT_TRUE(strip.IsIdle());
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  for (size_t i = 0; i < picks.size(); ++i) {
    SourcePickView view = MakeSourcePickView(picks[i]);
    Expect(picture,
           {{"ap_jacket/ap_diff_usr_num1_usr", Measure::Mean, ImageColour(view.tens), 24},
            {"ap_jacket/ap_diff_usr_num2_usr", Measure::Mean, ImageColour(view.ones), 24},
            {"ap_jacket/ap_diff_usr", Measure::Coverage, kBlack, 8, 0.9, 1}},
           At(30.0f + 260.0f * (float)i, 1560.0f + (float)strip.GetOffset()), "pick " + std::to_string(i + 1));
  }
}

// The first group's eight tracks (the event data's, open to this player);
// the first one cleared at the first difficulty, which shows its clear
// jacket. The group has not reached its next step, so the next-page gate
// in the centre is closed, and its step was shown before: no window.
TEST_F(ListPictureTest, EventDimensionListShowsItsTracksInTheirCells) {
  const int32_t kGroupOne[] = {1105, 1107, 1106, 1103, 1101, 1108, 1104, 1102};
  std::string tree = PackageTree({{"event-dimension.xml", 198, "ver05/pkg_198.ifs"},
                                  {"event-dimension.xml", 200, "ver05/pkg_200.ifs"}});
  ASSERT_FALSE(tree.empty());
  std::error_code error;
  std::filesystem::copy(tree, root_, std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                        error);
  ASSERT_FALSE(error) << error.message();
  const std::string table = std::string(kGridPackageTable, sizeof kGridPackageTable - 1 - strlen("</packages>")) +
                            "<row id=\"198\" path=\"ver05/pkg_198.ifs\" stage=\"5\" mode=\"1\"/>"
                            "<row id=\"200\" path=\"ver05/pkg_200.ifs\" stage=\"5\" mode=\"1\"/></packages>";
  ASSERT_EQ(ParseGraphicPackageTable(table.c_str(), table.size()), 0);
  picture_check::Layout event;
  std::string failure;
  ASSERT_TRUE(picture_check::ReadLayout(std::string(MUSICSELECT_CONTENT_GRAPHICS) + "/event-dimension.xml", &event,
                                        &failure))
      << failure;
  GetPlayerInfoRecord()->entered = 1;
  for (int32_t id : kGroupOne) {
    data_.AddMusic({id, "\xB1", "\xB1", {0, 4, 9, -1, 14}, 20200101, 3, 1});
    for (int32_t d = 0; d < 5; ++d) GetMusicRecordGameData()->GetRecord(id, d)->forced_open = 1;
  }
  GetMusicRecordGameData()->SetChartOpenState(kGroupOne[0], 0, 2);
  SetEventGroupShownStep(1, GetEventGroupStep(1));
  MusicFontUtility::PreloadAllCharacters();
  MusicSelectComponent::COmegaDimensionList list;
  list.Setup();
  list.Prepare(GetEventFolderPhaseId(1), 0, false, false);
  auto frame = [&] {
    list.Update();
    list.Draw();
    Frame();
  };
  frame();
  for (int32_t f = 0; f < 200 && !list.IsIdle(); ++f) frame();
  ASSERT_TRUE(list.IsIdle());
  ASSERT_EQ(list.GetLayer(2), nullptr) << "no window for a step shown before";
  tl2d_test::ReadNextFrame(device_);
  frame();
  picture_check::Picture picture;
  ASSERT_NO_FATAL_FAILURE(ReadBack(&picture));
  auto colour = [&](const char *image) {
    uint32_t argb = 0;
    std::string why;
    EXPECT_TRUE(picture_check::NamedImageMean(event, image, kCaptionFont, &argb, &why)) << why;
    return argb;
  };
  auto expect = [&](const std::vector<Check> &checks, int32_t cell) {
    DimensionCellPlace at = GetDimensionCellPlace(cell);
    for (const std::string &f : picture_check::CheckRegions(picture, event, checks, At((float)at.x, (float)at.y)))
      ADD_FAILURE() << "cell " << cell << ": " << f;
  };
  ASSERT_EQ(list.GetCells(), (std::vector<int32_t>{1, 2, 3, 4, kDimensionClosed, 5, 6, 7, 8}));
  for (int32_t cell = 0; cell < kDimensionCells; ++cell) {
    const DimensionPanelView &view = list.GetPanel(cell)->GetView();
    if (cell == 4) {
      EXPECT_STREQ(view.jacket, "");
      expect({{"o_music_base/o_music_base_pic", Measure::Mean, std::nullopt, 24}}, cell);
      continue;
    }
    EXPECT_STREQ(view.jacket, cell == 0 ? "clear_img_01" : GetEventFolderRecord(list.GetCells()[cell])->image);
    expect({{"o_music_base/jacket_usr", Measure::Mean, colour(view.jacket), 24},
            {"o_music_base/diff_m_base", Measure::Mean, colour("o_diff_m_nov"), 24},
            {"o_music_base/diff_base", Measure::Mean, colour("o_diff_nov"), 24}},
           cell);
  }
  DimensionCellPlace first = GetDimensionCellPlace(0);
  std::vector<Check> edges;
  for (const char *edge : {"omega_cursor_edge_h", "omega_cursor_edge_v"})
    edges.push_back({std::string("omega_cursor/") + edge, Measure::Mean, colour(edge), 24});
  for (const std::string &f : picture_check::CheckRegions(picture, event, edges, At((float)first.x - 28, (float)first.y - 27)))
    ADD_FAILURE() << "cursor: " << f;
  list.Release();
}

}  // namespace
}  // namespace musicselect_test
