// The play mode and style of the running game, its stage saves, play id
// and the game count: plain globals of the main thread.
#include "gamehelper-play-mode.h"

namespace {

int32_t g_play_mode = 7;
int32_t g_play_style = 5;
int32_t g_generator_selected;
int32_t g_stage_saves;
int32_t g_play_id;
int8_t g_play_start_option;
int32_t g_game_count;
int32_t g_failed_stages;
int32_t g_start_kind = -1;

}  // namespace

bool IsLocalMatchingLinkActive() { return false; }

void SetPlayMode(int32_t mode) {
  g_stage_saves = 0;
  switch (mode) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7: g_play_mode = mode; break;
    case 1: g_play_mode = IsLocalMatchingLinkActive() ? 1 : 0; break;
    default: g_play_mode = 0; break;
  }
}

int32_t GetPlayMode() { return g_play_mode; }
void SetPlayStyle(int32_t style) { g_play_style = style; }
int32_t GetPlayStyle() { return g_play_style; }
void SetGeneratorSelectedFlag(int32_t selected) { g_generator_selected = selected; }
int32_t GetGeneratorSelectedFlag() { return g_generator_selected; }
void CountStageSave() { ++g_stage_saves; }
int32_t GetStageSaveCount() { return g_stage_saves; }
void AddFailedStage() { ++g_failed_stages; }
int32_t GetFailedStageCount() { return g_failed_stages; }
void SetPlayId(int32_t id) { g_play_id = id; }
int32_t GetPlayId() { return g_play_id; }
// The save request sends it as a signed byte; keep it as one.
void SetPlayStartOption(int32_t option) { g_play_start_option = (int8_t)option; }
int32_t GetPlayStartOption() { return g_play_start_option; }
void CountGameEnd() { ++g_game_count; }
int32_t GetGameCount() { return g_game_count; }
void ClearGameCount() { g_game_count = 0; }
void SetStartKind(int32_t kind) { g_start_kind = kind; }
int32_t GetStartKind() { return g_start_kind; }

bool IsArsAllowed(int32_t start_kind) { return start_kind >= 1 && start_kind <= 3; }
