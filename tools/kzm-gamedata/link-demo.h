// The sister-game link group of the demo common answer: links of the
// game's own music with a music type, and links the sister game lists.
#ifndef KZM_GAMEDATA_LINK_DEMO_H
#define KZM_GAMEDATA_LINK_DEMO_H

#include <string>

// The "<lirven_link>" group (without the answer's root).
std::string lirven_link_answer_demo();

#endif
