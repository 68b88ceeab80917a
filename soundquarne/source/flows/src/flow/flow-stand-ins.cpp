#include "flow/flow-stand-ins.h"

#include <utility>

namespace app_flow {

namespace {

std::vector<std::string> g_journal;
int32_t g_story_movie_number = 0;

void Note(const std::string &line) { g_journal.push_back(line); }

}  // namespace

int32_t GetStoryMovieNumber() {
  Note("story-movie");
  return std::exchange(g_story_movie_number, 0);
}

std::vector<std::string> &StandInJournal() { return g_journal; }

void ScriptStoryMovieNumber(int32_t number) { g_story_movie_number = number; }

}  // namespace app_flow
