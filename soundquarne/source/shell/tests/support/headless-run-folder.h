// The working folder of an in-process run as the cabinet boots it: the
// game's three folders with the content's graphics, and the headless game
// configuration read back as the launcher reads it, run as every headless
// run goes; the files such a run keeps; and the check of what it logged.
#ifndef APP_TESTS_HEADLESS_RUN_FOLDER_H
#define APP_TESTS_HEADLESS_RUN_FOLDER_H

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app-cabinet-input.h"
#include "app-game-config.h"
#include "support/headless-game-config.h"
#ifdef KZM_CONTENT_DATA
#include "music-demo.h"
#endif

namespace app_test {

// The headless game configuration, written and read back as the launcher
// reads it, as every in-process headless run goes: the device boot's
// passes back to back, the cabinet's own rate at most and only the
// pictured frames drawn, the others only worked. The runs count frames
// while loaders and the boot work on the clock: frames spun faster than the
// cabinet's would take the processor from the threads they wait for, and a
// starved loader must not see the bound pass.
inline bool ReadHeadlessRunConfig(GameConfig *config) {
  std::ofstream("game.xml") << kHeadlessGameConfig;
  if (!ReadGameConfig("game.xml", config)) return false;
  config->headless = true;
  config->boot_pass_ms = 0;
  config->max_fps = 60;
  config->draw_pictured_only = true;
  return true;
}

inline bool PrepareHeadlessRunFolder(GameConfig *config) {
  for (const char *folder : {"data", "prop", "g_drive"}) std::filesystem::create_directory(folder);
  // A later boot in the same folder finds the graphics in place.
  std::filesystem::copy(APP_CONTENT_DATA "/graphics", "data/graphics",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
  return ReadHeadlessRunConfig(config);
}

// What the cabinet keeps between runs, by path: every file it may write,
// outside the content, the test's own input script and the scripted
// board's output trace (a record of the run, not of the cabinet).
inline std::map<std::string, std::string> KeptFiles() {
  std::map<std::string, std::string> files;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(".")) {
    const std::string path = entry.path().lexically_normal().string();
    if (!entry.is_regular_file() || path.rfind("data/", 0) == 0 || path == "input.txt" ||
        path == kBoardTracePath)
      continue;
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    files[path] = bytes.str();
  }
  return files;
}

#ifdef UI_FONT_FILES
// The system print's fonts under data/graphics/font, linked from the
// installed files the font list names ("NAME SOURCE" lines, "#" comments).
inline void LinkPrintFonts() {
  std::filesystem::create_directories("data/graphics/font");
  std::ifstream list(UI_FONT_FILES);
  for (std::string name, source; list >> name;) {
    if (name[0] == '#') {
      std::getline(list, name);
      continue;
    }
    list >> source;
    std::filesystem::create_symlink(source, "data/graphics/font/" + name);
  }
}
#endif

#ifdef KZM_CONTENT_DATA
// The demo music database under data/others and the content's music
// folder linked as data/music: what a run that plays a chart needs.
inline void PlaceDemoMusic() {
  std::filesystem::create_directory("data/others");
  std::ofstream("data/others/music_db.xml") << music_db_demo();
  std::filesystem::create_directory_symlink(std::string(KZM_CONTENT_DATA) + "/music", "data/music");
}
#endif

// The input script's lines that press START every ten frames from the
// first frame on, up to the limit.
inline std::string StartPresses(int first, int limit) {
  std::string lines;
  for (int frame = first; frame < limit; frame += 10)
    lines += std::to_string(frame) + " button 3 down\n" + std::to_string(frame + 1) + " button 3 up\n";
  return lines;
}

// How often the part appears in the text (a log's lines, usually).
inline int CountOccurrences(const std::string &text, const std::string &part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The lines appear in the log in this order.
inline void ExpectLoggedInOrder(const std::string &log, const std::vector<std::string> &lines) {
  size_t at = 0;
  for (const std::string &line : lines) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
}

}  // namespace app_test

#endif
