#include "flow/flow-stand-ins.h"

#include <utility>

namespace app_flow {

namespace {

std::vector<std::string> g_journal;
intptr_t g_next_course_request = 0;
int32_t g_story_movie_number = 0;

void Note(const std::string &line) { g_journal.push_back(line); }

}  // namespace

intptr_t TakeNextCourseRequest() {
  Note("course-next");
  return std::exchange(g_next_course_request, 0);
}

int32_t GetStoryMovieNumber() {
  Note("story-movie");
  return std::exchange(g_story_movie_number, 0);
}

std::vector<std::string> &StandInJournal() { return g_journal; }

void ScriptNextCourseRequest(intptr_t request) { g_next_course_request = request; }

void ScriptStoryMovieNumber(int32_t number) { g_story_movie_number = number; }

}  // namespace app_flow
