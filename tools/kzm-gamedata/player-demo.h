// The demo files and answers of the player's side: the appeal-card file and
// the common answer's corrections of it, and the title parts file. Each
// depends on nothing but this code.
#ifndef KZM_GAMEDATA_PLAYER_DEMO_H
#define KZM_GAMEDATA_PLAYER_DEMO_H

#include <string>

// "appeal_card.xml": the default card 4001, the cards the demo's unlock
// event names (4010..4012) and one card per generator and series.
std::string appeal_card_file_demo();
// The "<appealcard>" group of the common answer (without the answer's
// root): corrections of two known cards and one card no record holds.
std::string appeal_card_answer_demo();
// "akaname_parts.xml": a dozen title parts, a few owned from the start.
std::string akaname_parts_file_demo();

#endif
