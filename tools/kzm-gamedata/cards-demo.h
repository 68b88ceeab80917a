// The demo printed-card catalogue and the purchase answer.
#ifndef KZM_GAMEDATA_CARDS_DEMO_H
#define KZM_GAMEDATA_CARDS_DEMO_H

#include <string>

// "genesis_card.xml": cards 0..40 (row 0 is the game's test card whatever
// the file says). Rarity is 1 + (id - 1) % 6 and every card of rarity 4 is
// invalid; cards 11 and 12 share one volume with volume ids 1 and 3;
// card 5 has bright 150, card 6 -120, card 7 -5; card 38 has no "info";
// card 39 has version 9, outside the volume tables; cards 1, 2 and 3 name
// the appeal cards 4010, 4011 and 1001.
std::string genesis_card_file_demo();
// A purchase answer ("qn5_buy"): bought, 900 packets and 50 blocks after it.
std::string buy_answer_demo();

#endif
