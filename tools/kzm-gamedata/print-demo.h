// The printed cards' demo documents: the cabinet's print history file and
// the game server's print-history and print answers.
#ifndef KZM_GAMEDATA_PRINT_DEMO_H
#define KZM_GAMEDATA_PRINT_DEMO_H

#include <string>

// "rc_history.xml" of 15 entries, newest first: entry i has print id
// 2015 - i, card id 100 + i, remain i % 3, print time 1765000000 - 60 i,
// option strings "player<i>", "g<i>" and two empty ones, option_int_k =
// 1000 i + k (entry 4's option_int_07 is a text, read as 0), oc_type
// 7 + i % 10 and oc_param i; test_count 4, total_count 40.
std::string rc_history_file_demo();
// A print-history answer ("genesis_card_history") of 32 entries, of which
// a reader keeps 30: entry i has print id 5000 + i, card id 200 + i, remain
// i, print time (1765000000 + i) s in ms, option_str_0 "カード<i>" in
// UTF-8, option_int k = i + k, oc_type 9, oc_param 50.
std::string print_history_answer_demo();
// A print answer ("genesis_card_print"): slot 0 gets print id 7001, slot 1
// 7002, index 40 and -1 are outside the slots; ticket 31 goes to 5,
// generator 3's power to 120.
std::string print_answer_demo();

#endif
