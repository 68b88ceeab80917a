// The demo files and answers of the story mode: the character parameters,
// the story graph and a load answer with crews, cards and story records.
// Each depends on nothing but this code.
#ifndef KZM_GAMEDATA_STORY_DEMO_H
#define KZM_GAMEDATA_STORY_DEMO_H

#include <string>

// "character_param.xml": crews 1, 4, 11..13 (three of one party group)
// and 39 (a skill id above the table), opponents 25 and 26 (weak ids
// "12, 7;x30", phases 300, 0, 0), a printed card's character and a
// "param" without "info".
std::string character_param_file_demo();
// "story_db.xml": 293 node rows (story 1 at nodes 1..18 with a branch at
// node 5 and node 3 its first mission, story 2 at 19..35, stories 3..23
// nine nodes each from 36, story 24 at 240..252 with the battle node 248,
// stories 25..33 four nodes each from 253), the 34 stories, a chapter per
// story (two for story 1) and a reward row per chapter.
std::string story_db_file_demo();
// A full player-load answer ("qn5_load", result 0) with crew items
// (experience, forms, owned level), the carry-over counters (item type 5
// ids 0 and 1), a printed card and a "story" node of five records: story
// 1 in progress, 2 with a progress id of story 3, 3 cleared, 24 and 40.
std::string story_load_answer_demo();

#endif
