// The movie scene's questions to the story data.
#include "scene-stand-ins.h"

namespace {

int32_t NoStoryData(int32_t) { return 0; }

int32_t (*g_story_movie_source)(int32_t entry) = NoStoryData;

}  // namespace

void SetStoryEntryMovieNumberSource(int32_t (*source)(int32_t entry)) {
  g_story_movie_source = source ? source : NoStoryData;
}

int32_t GetStoryEntryMovieNumber(int32_t entry) { return g_story_movie_source(entry); }
