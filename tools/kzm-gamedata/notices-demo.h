// The demo present list, goods campaign and policy-break answers.
#ifndef KZM_GAMEDATA_NOTICES_DEMO_H
#define KZM_GAMEDATA_NOTICES_DEMO_H

#include <string>

// "game_db/present_db.xml": 600 works (the game reads the first 512). Work i
// has work id i, creator 1 + i % 3 and type 2 for even i, 3 for odd i.
std::string present_db_file_demo();
// A common answer ("qn5_common") for the goods list: the event
// "FACTORY 3,5,300" (300 is factory 44 only as a byte); factory goods 21
// (factory 3, tex_name "goods/badge_01") and 22 (factory 5, tex_name
// "badge_02"); extend entries of type 16: goods 11 of factory 3 named "Cap"
// with "goods/cap_01" and reserve 1, an unreadable fragment for goods 13, a
// fragment for goods 12 without a name, goods 21 renamed "Badge Gold" with
// the image "badge_gold", a removal of goods 22, goods 31 of factory 44 and
// two fragments with display_adj: include_reserve 1 with "Waiting A" /
// "Over A", then only "Waiting B".
std::string goods_common_answer_demo();
// A player-load answer with only its "pb" group: event 7 (target 1, exp
// 300, musics 101, 102, 103 at points 100, 300, 600 with nos 0, 1, 2), a
// second event 7 (target 2, exp 50, no musics), event 9 (target 3, music
// 101 at point 900 with no 5 and music 104 at 200 with no 0); energies 1200
// for target 1 and 40 for target 2. The first event starts at
// 1546300800123 ms and ends at 1548979200999 ms.
std::string policy_break_answer_demo();
// The policy-break save's answer ("qn5_save_pb"): result 0, after 450.
std::string policy_break_save_answer_demo();

#endif
