// The demo answers of the skill analyzer and the player's small answer
// objects. Each depends on nothing but this code; the course tracks name
// charts of the demo music file.
#ifndef KZM_GAMEDATA_SKILL_DEMO_H
#define KZM_GAMEDATA_SKILL_DEMO_H

#include <string>

// A common answer ("qn5_common") with only "skill_course": season 2 (new)
// gives ids 5 and 3 in that order, both level 11; season 1 a course type 2
// (id 7, level 11); season 4 seventeen courses (ids 40..56, the last one
// too many); season 3 a course id 64, a course whose third track is
// numbered 3, then a definition without "skill_level" and one after it
// (id 2) that is never read.
std::string skill_course_answer_demo();
// A load answer ("qn5_load") with only "skill": results of (2, 5) clear
// mark 2 at rate 15999, (2, 3) clear mark 3 at 17000, (1, 7) clear mark 2
// at 12000, and ignored ones: (2, 9) without a definition, (3, 64) and
// (2, 0).
std::string skill_result_answer_demo();
// A load answer with only "floorinfection": event 1 (two musics, open),
// event 4 (closed: its progress reaches its points), event 2 without
// musics, then event 3 (open, after the unusable one).
std::string floor_infection_answer_demo();
// A load answer with only "creator_item": 257 entries of creator types
// 1..10.
std::string creator_item_answer_demo();
// Serial-code answers ("qn5_serial"): a whole one (two items, 120
// packets, 340 blocks, result 0) and one without "gamecoin_block".
std::string serial_code_answer_demo(bool with_block);

#endif
