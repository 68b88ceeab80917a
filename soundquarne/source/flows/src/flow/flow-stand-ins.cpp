/*
 * Keeps one replaceable function pointer that is never null, so GetStoryMovieNumber can call it
 * unchecked.
 */
#include "flow/flow-stand-ins.h"

#include "app-flow.h"

namespace {

int32_t NoStoryMovie() { return 0; }

int32_t (*g_story_movie_source)() = NoStoryMovie;

}  // namespace

void SetStoryMovieNumberSource(int32_t (*source)()) { g_story_movie_source = source ? source : NoStoryMovie; }

int32_t app_flow::GetStoryMovieNumber() { return g_story_movie_source(); }
