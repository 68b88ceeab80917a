// The movie scene's stand-ins: a journal and scripted answers.
#include <string>

#include "scene-stand-ins.h"

namespace {

int32_t g_storyNumbers[2] = {0, 0};

void Note(const std::string &line) { scene_standin::Journal().push_back(line); }

}  // namespace

namespace scene_standin {

std::vector<std::string> &Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void ScriptStoryMovieNumbers(int32_t first, int32_t second) {
  g_storyNumbers[0] = first;
  g_storyNumbers[1] = second;
}

}  // namespace scene_standin

int32_t GetStoryEntryMovieNumber(int32_t entry) {
  Note("story-movie-number " + std::to_string(entry));
  return entry == 0 || entry == 1 ? g_storyNumbers[entry] : 0;
}
