/*
 * Boots one platform core for the whole test program and gives it a temporary host folder as its
 * data. SetUp works in a fixed order: core, RAM file system, folder with the linked source set,
 * mount, and last the game data, which TearDown takes down first. Core and folder sit in
 * file-level optionals, so the static helpers work only between those two calls. Tests change the
 * shared music database through LoadDemoMusics and KeepMusics, and XmlDocument supplies the parsed
 * property documents.
 */
#include "genmusic-fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-charts.h"
#include "kzm-vfs.h"
#include "music-demo.h"

namespace genmusic_test {

namespace {

constexpr uint32_t kDocumentBytes = 4u << 20;

std::optional<kzm_test::booted_core> g_core;
std::optional<kzm_test::host_folder> g_folder;

const char kWaves[] = "/sound/automa/waves/";

// Every entry of the demo source set but versions 1 and 2: version 1 is
// version 8 with a second music under Auto Drive's definition name, and
// version 2 has no file.
void LinkSourceSet() {
  namespace fs = std::filesystem;
  std::string from = std::string(KZM_CONTENT_DATA) + kWaves;
  std::string to = g_folder->path() + kWaves;
  fs::create_directories(to);
  for (const fs::directory_entry &entry : fs::directory_iterator(from)) {
    std::string name = entry.path().filename().string();
    // The first name is written below as a file of its own, where a link would point into the demo
    // content; the second stays absent so that a version without a file is covered.
    if (name == "wave_info_20181106.xml" || name == "wave_info_2019apr.xml") continue;
    fs::create_symlink(entry.path(), to + name);
  }
  std::ifstream in(from + "wave_info_20190806.xml", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Steps over the five characters of the tag, so the extra music becomes the first entry in the
  // database.
  size_t mdb = text.find("<mdb>") + 5;
  text.insert(mdb, "<music><meta><music_id __type=\"s32\">1601</music_id><bpm __type=\"float\">180.0</bpm>"
                   "<path>auto_drive</path><key>57</key><limited __type=\"u32\">4</limited></meta>"
                   "<name>auto_drive</name></music>");
  // The + 1 drops the leading slash, since the path is given relative to the host folder.
  g_folder->write(std::string(kWaves + 1) + "wave_info_20181106.xml", text);
}

}  // namespace

void GenMusicEnvironment::SetUp() {
  g_core.emplace(64u << 20);
  // The memory files of a built track live on the RAM file system.
  ASSERT_GT(kzm_fs_addfs(kzm_fs_ramfs_driver()), 0);
  g_folder.emplace("genmusic");
  ASSERT_FALSE(g_folder->path().empty());
  LinkSourceSet();
  ASSERT_GT(kzm_fs_mount("/data", g_folder->path().c_str(), "fs", nullptr), 0);
  InstallGameHelperRules();
  CreateAllGameData();
  LoadDemoMusics();
}

void GenMusicEnvironment::TearDown() {
  DestroyAllGameData();
  // The mount goes before the folder it points to is released.
  kzm_fs_umount("/data");
  kzm_fs_delfs("ramfs");
  g_core->shutdown();
  g_folder.reset();
}

std::string GenMusicEnvironment::Logged() { return g_core->logged(); }

void GenMusicEnvironment::ResetLogged() { g_core->reset_logged(); }

int GenMusicEnvironment::Count(const std::string &text) {
  std::string all = Logged();
  int n = 0;
  // Searching on from at + 1 also counts overlapping hits: "aa" occurs twice in "aaa".
  for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
  return n;
}

void GenMusicEnvironment::WriteDataFile(const std::string &relative, const std::string &bytes) {
  g_folder->write(relative, bytes);
}

std::string GenMusicEnvironment::HostRoot() { return g_folder->path(); }

void GenMusicEnvironment::RemoveDataFile(const std::string &relative) {
  std::filesystem::remove(g_folder->path() + "/" + relative);
}

void GenMusicEnvironment::LoadDemoMusics() {
  XmlDocument db(music_db_demo());
  // Clears first, so nothing an earlier test kept or added survives the reload.
  GetMusicInfo()->Reset();
  ASSERT_TRUE(GetMusicInfo()->LoadMusicDbDocument(db.doc()));
}

// Reloads the full database first, so an earlier, narrower selection does not limit this one. Ids
// that are not found are skipped.
void GenMusicEnvironment::KeepMusics(const std::vector<int32_t> &ids) {
  LoadDemoMusics();
  // Holds copies rather than pointers, because the Reset below empties the database they come
  // from.
  std::vector<MusicInfoData> kept;
  for (int32_t id : ids)
    if (const MusicInfoData *m = GetMusicInfo()->FindMusic(id)) kept.push_back(*m);
  GetMusicInfo()->Reset();
  for (const MusicInfoData &m : kept) GetMusicInfo()->AddMusic(m);
}

// The document lives inside this buffer, which is made of 64-bit words for alignment. The
// destructor body destroys the document before the member frees the memory.
XmlDocument::XmlDocument(const std::string &xml) : memory_(new uint64_t[kDocumentBytes / 8]) {
  doc_ = property_mem_read(xml.data(), (uint32_t)xml.size(),
                           PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                           memory_.get(), kDocumentBytes);
}

XmlDocument::~XmlDocument() {
  if (doc_) property_destroy(doc_);
}

property_node XmlDocument::root() const {
  // Gives null when the text could not be parsed, so doc_ is not searched without a document.
  return doc_ ? property_node_traversal(property_search(doc_, nullptr, "/"), PROP_TRAVERSE_FIRST)
              : nullptr;
}

}  // namespace genmusic_test

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new genmusic_test::GenMusicEnvironment);
  return RUN_ALL_TESTS();
}
