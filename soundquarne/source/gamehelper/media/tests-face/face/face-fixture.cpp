/*
 * Boots the core and the 2D engine once for the suite over a temporary folder of fonts, packages
 * and XML, and gives the tests a slot to fill and ways to read the face made from it. The suite
 * setup also shows each bitmap on a clip and keeps its width; Shown later turns a clip's width
 * back into a bitmap name through that list. The device, trace and folder are static and shared,
 * so each test's teardown empties the slots and pools for the next one.
 */
#include "face/face-fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "d3d9lite/host_device.h"
#include "face/face-layouts.h"
#include "gamedata-manager.h"
#include "gamehelper-card-face.h"
#include "gamehelper-genesis.h"
#include "gamehelper-printed-cards.h"
#include "kzm-vfs.h"
#include "tl2d-engine.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-memory.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"
#include "ui-font-system.h"

namespace face_test {
namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string &path, const std::string &bytes) {
  fs::create_directories(fs::path(path).parent_path());
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // anyone reads it; an existing file is replaced.
  std::ofstream(path, std::ios::binary) << bytes;
}

void CopyFonts(const std::string &root) {
  fs::create_directories(root + "/graphics/font");
  std::ifstream list(UI_FONT_FILES);
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, source;
    // Split at white space, so neither the name nor the source path may contain a space. A name
    // listed twice throws, because copy_file does not overwrite by default.
    fields >> name >> source;
    fs::copy_file(source, root + "/graphics/font/" + name);
  }
}

std::string CardXml(const TestCard &c) {
  // The texture name must equal the package name WriteData gives CardPicturePackage. The volume id
  // is the id modulo 50, so card 853 gets 3.
  return "<card id=\"" + std::to_string(c.id) + "\"><info><version __type=\"u8\">" + std::to_string(c.version) +
         "</version><volume_type __type=\"u8\">" + std::to_string(c.volume_type) +
         "</volume_type><volume __type=\"u8\">2</volume><volume_id __type=\"u8\">" + std::to_string(c.id % 50) +
         "</volume_id><rarity __type=\"u8\">" + std::to_string(c.rarity) + "</rarity><frame __type=\"u8\">" +
         std::to_string(c.frame) + "</frame><year __type=\"u16\">2019</year><copyright __type=\"u8\">" + std::to_string(c.copyright) +
         "</copyright><valid __type=\"u8\">1</valid><title __type=\"str\">Title " + std::to_string(c.id) +
         "</title><illustrator __type=\"str\">Painter</illustrator><texture __type=\"str\">gc_card_" +
         std::to_string(c.id) + "</texture></info></card>";
}

std::string Difficulty(const char *name, int level) {
  return std::string("<") + name + "><difnum __type=\"u8\">" + std::to_string(level) +
         "</difnum><limited __type=\"u8\">3</limited></" + name + ">";
}

std::string MusicDb() {
  return std::string("<mdb><music id=\"7\"><info><title_name __type=\"str\">Song Seven</title_name>"
                     "<artist_name __type=\"str\">Band</artist_name><ascii __type=\"str\">seven</ascii>"
         "<inf_ver __type=\"u8\">3</inf_ver></info><difficulty>") +
         Difficulty("novice", 4) + Difficulty("advanced", 9) + Difficulty("exhaust", 14) +
         Difficulty("infinite", 18) + "</difficulty></music></mdb>";
}

void WriteData(const std::string &root) {
  ngppack::Set set;
  set.packages = FacePackages();
  std::string error;
  ASSERT_TRUE(ngppack::WriteSet(set, root + "/graphics", true, &error)) << error;
  ngppack::Set cards;
  std::string catalogue = "<genesis_card_data>";
  // One loop makes a card's picture package and its catalogue entry, so a card added to
  // TestCards() gets both.
  for (const TestCard &card : TestCards()) {
    cards.packages.push_back(CardPicturePackage("gc_card_" + std::to_string(card.id)));
    catalogue += CardXml(card);
  }
  ASSERT_TRUE(ngppack::WriteSet(cards, root + "/graphics/chara_card", true, &error)) << error;
  WriteFile(root + "/others/genesis_card.xml", catalogue + "</genesis_card_data>");
  WriteFile(root + "/others/music_db.xml", MusicDb());
}

}  // namespace

const std::vector<TestCard> &TestCards() {
  static const std::vector<TestCard> cards = {
      {1, 3, 0, 1, 4, 2 | 8},  {2, 3, 0, 1, 3, 0},   {3, 3, 1, 99, 2, 2 | 4 | 16}, {4, 5, 2, 5, 2, 0},
      {5, 3, 0, 2, 5, 0},      {10, 3, 3, 0, 3, 0},  {11, 3, 4, 0, 3, 0},         {12, 3, 5, 0, 3, 0},
      {853, 3, 0, 0, 3, 0},    {854, 3, 0, 0, 3, 0}, {20, 4, 0, 15, 3, 0}};
  return cards;
}

void FaceTest::SetUpTestSuite() {
  core_ = std::make_unique<kzm_test::booted_core>(192u << 20);
  std::string pattern = fs::temp_directory_path().string() + "/card-face-XXXXXX";
  // mkdtemp writes the unique ending over the six X characters in place, so the same string then
  // names the folder.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  root_ = pattern;
  CopyFonts(root_);
  WriteData(root_);
  ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
  ASSERT_TRUE(InstallFontFile());
  d3d9lite::DeviceConfig config;
  config.texture_budget = 256ull << 20;
  // Captures nothing, as trace_ is static; lines pile up from the suite setup on until SetUp
  // clears them before a test.
  config.trace = [](const std::string &line) { trace_.push_back(line); };
  ASSERT_EQ(d3d9lite::CreateDevice(config, &device_), D3D_OK);
  TL2D::SetTextureDevice(device_);
  TL2D::InitializeAllocator();
  TL2D::SetNearFar(1.0f, 1000.0f);
  ASSERT_EQ(TL2D::SystemInitialize(device_), 1);
  ASSERT_EQ(ParseGraphicPackageTable(kFaceTable, sizeof kFaceTable - 1), 0);
  GraphicUtility::InitPackageLoader();
  InstallRealGeneratorFaceService();
  // Static because its address is handed over and must stay valid after this function returns.
  static const RealGeneratorHooks kFaces = {nullptr, RenderRealGeneratorFaceImage, ReleaseRealGeneratorFaceResources,
                                            nullptr, nullptr};
  SetRealGeneratorHooks(&kFaces);
  CreateAllGameData();
  ASSERT_TRUE(LoadGenesisCardCatalog());
  ASSERT_TRUE(GetMusicInfo()->LoadMusicDb());
  // How wide each bitmap shows on a clip.
  TL2D::PackageSlot *face = GraphicUtility::LoadPackage(173, GraphicUtility::kStageFromTable, false, 0);
  ASSERT_NE(face, nullptr);
  TL2D::CLayer *probe = nullptr;
  ASSERT_TRUE(GraphicUtility::CreateLayerFromPackage(&probe, face, "collection_result", 10, 0, false));
  // The widths are measured on a real clip rather than computed, and pushed in BitmapNames()
  // order, so index i of both lists means the same bitmap.
  for (const std::string &name : BitmapNames()) {
    ASSERT_TRUE(GraphicUtility::SetMovieClipTexture(probe, "title_usr", name.c_str())) << name;
    widths_.push_back(TL2D::CreateMovieClip(probe, "title_usr")->GetContentWidth());
  }
  // The layer goes before the package it was made from, and the pool reset keeps the probe's clips
  // from reaching the first test.
  probe->Release();
  GraphicUtility::ReleasePackage(173, false);
  TL2D::ResetClipPool(TL2D::GetClipPool());
  // The skill-rank symbols stay loaded, as in the game.
  ASSERT_NE(GraphicUtility::LoadPackage(72, GraphicUtility::kStageFromTable, false, 0), nullptr);
}

void FaceTest::TearDownTestSuite() {
  DestroyAllGameData();
  SetRealGeneratorHooks(nullptr);
  SetRealGeneratorSlotLifeHooks(nullptr);
  GraphicUtility::SetGeneratorCardInfoFunction(nullptr);
  GraphicUtility::TermPackageLoader();
  ClearGraphicPackageTable();
  TL2D::SystemTerminate();
  TL2D::TerminateAllocator();
  TL2D::SetTextureDevice(nullptr);
  if (device_) device_->Release();
  device_ = nullptr;
  TermFontSystem();
  kzm_fs_umount("/data");
  core_->shutdown();
  core_.reset();
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void FaceTest::SetUp() { trace_.clear(); }

void FaceTest::TearDown() {
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i) {
    RealGeneratorSlot *slot = GetRealGeneratorSlot(i);
    // The face's resources are released while the slot still holds its data, before it is cleared.
    ReleaseRealGeneratorFaceResources(slot);
    ClearRealGeneratorSlot(slot);
  }
  TL2D::ResetClipPool(TL2D::GetClipPool());
  TL2D::ResetDrawSprites(TL2D::GetSpritePools());
}

RealGeneratorSlot *FaceTest::FillSlot(int32_t card_id, const PrintOptions &options) {
  RealGeneratorSlot *slot = GetRealGeneratorSlot(0);
  ClearRealGeneratorSlot(slot);
  // Stored without a check, as a test may pass an unknown id, such as 999, to see the render fail.
  slot->card = GetGeneratorCardInfo(card_id);
  slot->kind = 3;
  slot->state = kSlotQueued;
  slot->render_stage = 2;
  slot->options = options;
  return slot;
}

std::string FaceTest::Shown(const CardFace *face, const std::string &path) {
  TL2D::CMovieClip *clip = face->face_layer ? TL2D::CreateMovieClip(face->face_layer, path.c_str()) : nullptr;
  if (!clip) return "";
  // Tested before the width, so a hidden clip gives "-" whatever bitmap it wears.
  if (!clip->IsVisible()) return "-";
  int32_t width = clip->GetContentWidth();
  // Each bitmap must show a width of its own, as the first match wins.
  for (size_t i = 0; i < widths_.size(); i++)
    if (widths_[i] == width) return BitmapNames()[i];
  return "?";
}

bool FaceTest::Visible(const CardFace *face, const std::string &path) {
  TL2D::CMovieClip *clip = face->face_layer ? TL2D::CreateMovieClip(face->face_layer, path.c_str()) : nullptr;
  // False both for a hidden clip and for a path that does not resolve; Resolves tells the two
  // apart.
  return clip && clip->IsVisible();
}

bool FaceTest::Resolves(const CardFace *face, const std::string &path) {
  return face->face_layer && TL2D::CreateMovieClip(face->face_layer, path.c_str()) != nullptr;
}

std::string FaceTest::TextAt(const CardFace *face, const std::string &path) {
  // The first text bound to the path wins, and an empty text looks the same as none.
  for (const std::unique_ptr<CULKazariFontMcOff> &text : face->texts)
    if (path == text->GetPlaceholderPath()) return text->GetText();
  return "";
}

}  // namespace face_test
