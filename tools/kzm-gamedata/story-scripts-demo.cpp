// The demo drama chats, each line "target TAB action TAB argument TAB
// "value" LF", in pieces of at most 1023 bytes but one.
#include "story-scripts-demo.h"

#include <initializer_list>

namespace {

std::string line(const char *target, const char *action, const char *argument, const std::string &value) {
  return std::string(target) + "\t" + action + "\t" + argument + "\t\"" + value + "\"\n";
}

std::string chat(std::initializer_list<std::string> pieces) {
  std::string out = "<chat>";
  for (const std::string &piece : pieces) out += "<script>" + piece + "</script>";
  return out + "</chat>";
}

// The dialogue view: the place, both boxes, a fade and the way out.
std::string harbour_chat() {
  return chat({line("drama", "in", "bg03", "The Harbour") + line("sound", "bgm_in", "s610_story_bgm01", "") +
                   line("drama_top", "smile", "navi", "Welcome aboard.\nMind the \"gap\"."),
               line("drama_btm", "", "left", "Where are we going?") +
                   line("drama_top", "", "", "Somewhere loud.") + line("drama_btm", "out", "", ""),
               line("drama", "fadeout", "", "") + line("drama", "fadein", "bg18", "Night Pier") +
                   line("drama", "move", "0", "12") + line("sound", "se", "s289_stamp_02", "") +
                   line("sound", "bgm_out", "s610_story_bgm01", "") + line("drama", "out", "", "")});
}

// The big view, the missions and the music; the second piece lacks its
// final line feed and runs into the third.
std::string mission_chat() {
  std::string open_piece = line("drama_big", "in", "bg22", "") + line("drama_big", "text", "right", "Look up.");
  open_piece.pop_back();
  return chat({open_piece, "\n" + line("drama_big_text", "grin", "chara11", "Up here!") +
                               line("drama_big_text", "", "", "Still here.") +
                               line("drama_big_text", "noface", "none", "...") + line("drama_big", "out", "", ""),
               line("mission_start", "in", "", "") + line("mission_start", "out", "", "") +
                   line("mission_result", "in", "bg03", "") + line("mission_message", "talk", "navi", "Well done.") +
                   line("mission_message", "", "", "Next one soon.") + line("mission_result", "out", "", "") +
                   line("mission_end", "in", "", "") + line("mission_end", "out", "", "")});
}

// The music select's banner and the music commands, then a pause.
std::string music_chat() {
  return chat({line("ms_mission", "in", "", "") + line("ms_mission", "loop", "", "") +
                   line("ms_mission", "active", "", "") + line("ms_mission", "out", "", ""),
               line("preview_start", "1", "", "") + line("system", "wait", "frame", "30") +
                   line("preview_stop", "", "", "") + line("music_start", "1", "", "") +
                   line("system", "falsewait", "frame", "10") + line("music_stop", "", "", "") +
                   line("system", "idle", "", "") + line("drama", "in2", "bg07", "Studio")});
}

// One piece of 1500 bytes: its line is cut inside the value, so the chat
// holds no complete line.
std::string long_chat() {
  return chat({line("drama_top", "", "navi", std::string(1500 - 19, 'o'))});
}

}  // namespace

std::string story_scripts_file_demo() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<story>\n<episode>" + harbour_chat() + mission_chat() +
         "<chat></chat></episode>\n<episode>" + long_chat() + music_chat() + "</episode>\n</story>\n";
}
