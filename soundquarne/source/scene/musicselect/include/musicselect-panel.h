// What one music cell of the grid shows for a selection: the textures of
// its placeholders, which marks are visible, the numbers and the texts.
// The cell's layer and widgets apply it; it is computed whenever the
// cell's selection, MIX id input state or existence-only flag changes.
#ifndef MUSICSELECT_PANEL_H
#define MUSICSELECT_PANEL_H

#include <cstdint>
#include <string>

#include "gamedata-music-info.h"
#include "musicselect-selection.h"

struct MusicPanelContent {
  bool shown = false;  // false: the layer hides (no music, or none known)
  bool mix_id_input = false;
  int32_t new_or_safe = 0;     // bit 0 new, bit 1 safe
  const char *new_texture = "";  // "new_usr": "", "s_new" or "safe_02"
  const char *medal = "usr_no_medal";
  const char *grade = "usr_no_grade";
  bool grade_plus = false;
  bool unlocked = true;
  bool limit_flag1 = false, limit_flag2 = false, limited = false;
  int32_t limit_kind = 0;
  bool condition_shown = false;  // "shop_usr/con_tx"
  const char *condition = "";
  bool lock_plate_shown = false;
  const char *lock_label = "no";
  int32_t level_number = 0;  // the level as shown (level + 1)
  bool level_question = false;  // "ms_diff_num_s_que" instead of the number
  int32_t block_price = 0;
  const char *genre = nullptr;  // "genre_usr"; the frame shows with it
  const char *matching = "usr_s_mat_off";
  const char *frame = "";
  bool favourite = false;
  bool rating_target = false;  // "best1_usr" and "scouter_icon"
  const char *jacket = "";     // the MIX id input's own jacket, else ""
  std::string title;
  std::string limit_text;
};

// existence_only: the folders of generated tracks count a chart that
// merely exists as unlocked.
MusicPanelContent MakeMusicPanelContent(const MusicSelection &selection, bool mix_id_input,
                                        bool existence_only);

// The clear-medal and grade pictures of the player's marks, clamped into
// their tables (medal 0..5, grade 0..10); grades 5, 7 and 9 add the plus.
const char *GetMedalTexture(int32_t medal);
const char *GetGradeTexture(int32_t grade);
bool IsPlusGrade(int32_t grade);

// The "frame_usr" label of a difficulty of the music; the MIX frame for a
// selection with a MIX id.
const char *GetMusicPanelFrame(const MusicInfoData *music, const MusicSelection &selection);

#endif
