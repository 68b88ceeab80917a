// The result picture prompt's switch and the musics it leaves out.
#include "gamehelper-reports.h"

namespace {

bool g_picture_prompt = false;

}  // namespace

bool IsPicturePromptEnabled() { return g_picture_prompt; }

void SetPicturePromptEnabled(bool enabled) { g_picture_prompt = enabled; }

bool IsPicturePromptExcluded(int32_t music_id) { return music_id == 840 || music_id == 1219; }
