// The demo files and answers of the player's side: the appeal-card file,
// its cards' pictures and the common answer's corrections of it, and the
// title parts file. Each depends on nothing but this code (the pictures
// also on the jackets' painter and its font).
#ifndef KZM_GAMEDATA_PLAYER_DEMO_H
#define KZM_GAMEDATA_PLAYER_DEMO_H

#include <string>

// "appeal_card.xml": the default card 4001, the cards 4010..4012 (the
// demo's unlock events name the dates of 4010 and 4012) and one card per
// generator and series.
std::string appeal_card_file_demo();
// The pictures of those cards, "<texture>.png" in DIR (the game's
// "/data/graphics/ap_card"): 150 x 192, each card's title and illustrator
// over a ground of its own. 0 on success, else -1 with *error set.
int appeal_card_pictures_demo_write(const std::string &dir, std::string *error);
// The "<appealcard>" group of the common answer (without the answer's
// root): corrections of two known cards and one card no record holds.
std::string appeal_card_answer_demo();
// "akaname_parts.xml": a dozen title parts, a few owned from the start.
std::string akaname_parts_file_demo();

// The player-load answer ("qn5_load") with the given result: 0 a full
// profile (play settings, items with an unknown appeal card and a bad type,
// cloud items, a present and parameter lists), 1 none, 2 the name only.
std::string player_load_answer_demo(int result);

// A generated-music track answer ("qn5_load" with three "automation"
// mixes, one without an id) and a record answer ("qn5_load_m" with an
// "automation" node of three records, one of them short).
std::string automation_track_answer_demo();
std::string automation_record_answer_demo();

// A rival answer ("qn5_rival") with four rivals (the fourth is one too
// many), one of them without scores and one row outside the charts.
std::string rival_answer_demo();

// A high-score answer ("qn5_hiscore"): rows of two charts, a row with
// "ty" 5, one with "id" 1536 and a full-length holder code.
std::string hiscore_answer_demo();

// The save request ("save") that the full load answer gives after the
// round trip's changes: the player entered with refid "DEMOREF" and player
// id 1234; 50 blaster energy and 30 blocks earned; play start 1766000000000
// and end 1766000300000; chart item 101 given bit 8; item (6, 40) set to
// 25; list (5, 0) value 10 set to 3; list (2, 1) value 1 changed and
// changed back.
std::string player_save_request_demo();

#endif
