// The navigator's comment after a play: the comment table (navigator index
// 0..42 by category 0..16, texts in the text markup), the navigator ids of
// the result and print records, and the rules that pick a category.
#ifndef GAMEHELPER_NAVIGATOR_H
#define GAMEHELPER_NAVIGATOR_H

#include <cstdint>

enum { kNavigatorRows = 43, kNavigatorColumns = 17 };

// "" outside the table, in row 0, column 0 and the empty cells.
const char *GetNavigatorComment(int32_t navigator, int32_t column);
// -1 outside 0..42.
int32_t GetNavigatorId(int32_t navigator);
// The first index 1..42 with that id, 0 when none.
int32_t FindNavigatorIndex(int32_t id);
// A column for the last stage's result, 0 when no candidate has a text.
int32_t PickResultCommentCategory(int32_t navigator);
// 12 after a failed permissive-gauge play, else a general line 13..16.
int32_t PickGeneralCommentCategory(int32_t navigator);
// 11 when the skill level rose above the loaded one, else 10.
int32_t GetSkillCommentCategory();

#endif
