// The demo story script file: the drama chats the story screens play.
#ifndef KZM_GAMEDATA_STORY_SCRIPTS_DEMO_H
#define KZM_GAMEDATA_STORY_SCRIPTS_DEMO_H

#include <string>

// "story/story_scripts.xml": two episodes of 3 and 2 chats (0 to 4) that
// use every drama command; chat 2 has no script, chat 1 a piece without
// its final line feed and chat 3 a piece of 1500 bytes.
std::string story_scripts_file_demo();

#endif
