// The common answer's extend entries and festival: 300 "info" nodes over
// all 18 types (the loader reads the first 256), with setting lines of
// every key of the bonus and rank tables, music and appeal-card bonuses,
// keyed texts and event lines; a festival with three catalog children.
#ifndef KZM_GAMEDATA_EXTEND_DEMO_H
#define KZM_GAMEDATA_EXTEND_DEMO_H

#include <string>

// The "<extend>" group (without the answer's root).
std::string extend_answer_demo();
// The "<festival>" group.
std::string festival_answer_demo();

#endif
