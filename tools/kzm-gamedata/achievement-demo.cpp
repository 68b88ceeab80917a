// The synthetic achievement player. Values follow the music id and
// difficulty through fixed formulas, so tests can count them again.
#include "achievement-demo.h"

#include <sstream>

namespace {

// Builds XML text for a music database, its play records and a player's load answer, plus one
// credit's stages as plain structs. Small helpers in the unnamed namespace wrap values in typed
// nodes, and the public functions string them together. Music id and difficulty index are the
// inputs the formulas share, so the database, the records and the stages agree as long as they are
// built for the same count. The stages rely on the genre and tempo formulas of the database, so a
// change there must be carried over to them.
const char *const kAchievementDifficultyNodes[5] = {"novice", "advanced", "exhaust", "infinite",
                                                    "maximum"};

// The value goes in as it is, without escaping, so callers must pass text free of markup
// characters.
std::string ach_node(const char *name, const char *type, const std::string &value) {
  return std::string("<") + name + " __type=\"" + type + "\">" + value + "</" + name + ">";
}

std::string ach_item(int type, int id, int param) {
  return "<info>" + ach_node("type", "u8", std::to_string(type)) +
         ach_node("id", "u32", std::to_string(id)) + ach_node("param", "u32", std::to_string(param)) +
         "</info>";
}

// The array reference fixes the length at 256, which keeps the written __count in step with the
// numbers.
std::string ach_params(int type, int id, const int (&values)[256]) {
  std::string text;
  for (int i = 0; i < 256; ++i) text += (i ? " " : "") + std::to_string(values[i]);
  return "<info>" + ach_node("type", "s32", std::to_string(type)) +
         ach_node("id", "s32", std::to_string(id)) + "<param __type=\"s32\" __count=\"256\">" +
         text + "</param></info>";
}

}  // namespace

std::string achievement_music_db_demo(int count) {
  std::ostringstream x;
  x << "<?xml version=\"1.0\"?>\n<mdb>";
  for (int id = 0; id < count; ++id) {
    x << "<music id=\"" << id << "\"><info><label __type=\"str\">ACH</label>"
      << "<title_name __type=\"str\">Achievement " << id << "</title_name>"
      << "<ascii __type=\"str\">ach_" << id << "</ascii>"
      << "<bpm_max __type=\"u32\">" << 10000 + id * 100 << "</bpm_max>"
      << "<bpm_min __type=\"u32\">" << 10000 << "</bpm_min>"
      << "<distribution_date __type=\"u32\">20150101</distribution_date>"
      << "<genre __type=\"u8\">" << (1 << (id % 7)) << "</genre>"
      << "<version __type=\"u8\">5</version><inf_ver __type=\"u8\">5</inf_ver>"
      << "</info><difficulty>";
    // The level wraps into 1..20: music 7 at difficulty 2 gives (21 + 8) % 20 + 1 = 10.
    for (int d = 0; d < 5; ++d)
      x << "<" << kAchievementDifficultyNodes[d] << "><difnum __type=\"u8\">" << (id * 3 + d * 4) % 20 + 1
        << "</difnum><limited __type=\"u8\">3</limited></" << kAchievementDifficultyNodes[d] << ">";
    x << "</difficulty><tag id=\"" << id % 32 + 1 << "\"></tag>";
    // Multiples of 32 already got tag 1 from the line above, so they are left out here to avoid
    // writing it twice: music 5 carries tags 6 and 1, music 160 tag 1 once.
    if (id % 5 == 0 && id % 32 != 0) x << "<tag id=\"1\"></tag>";
    x << "</music>";
  }
  x << "</mdb>\n";
  return x.str();
}

std::string achievement_music_record_demo(int count) {
  std::ostringstream x;
  x << "<game><music>";
  for (int id = 0; id < count; ++id) {
    for (int d = 0; d < 5; ++d) {
      int n = id * 5 + d;
      // Chart n = 1000 (music 200, difficulty 0) has 1000 % 7 = 6 and so takes clear mark 2, with
      // grade 7000 % 11 = 4 and score 5000000 + 2918999 = 7918999.
      int clear = n % 7 == 6 ? 2 : n % 6, grade = (n * 7) % 11;
      x << "<info><param __type=\"u32\" __count=\"10\">" << id << " " << d << " "
        << 5000000 + (n * 7919) % 5000001 << " " << clear << " " << grade << " 0 " << n % 4
        << " 0 0 0</param></info>";
    }
  }
  x << "</music></game>\n";
  return x.str();
}

std::string achievement_player_load_demo() {
  // Static storage starts as zeros, so every entry not set below stays 0; repeated calls store the
  // same values again.
  static int main_params[256], counters[256];
  // Prefecture p sits at bit p - 1, so seven ones shifted by 7 fill bits 7..13.
  main_params[33] = 0x7f << 7;  // prefectures 8..14, region 2
  counters[14] = 40;
  counters[15] = 12;
  counters[16] = 9;
  counters[17] = 15;
  counters[77] = 50;
  counters[85] = 30;
  return "<qn5_load>" + ach_node("result", "u8", "0") + ach_node("name", "str", "ACHIEVE") +
         ach_node("code", "str", "ACHV-0000-0001") + ach_node("gamecoin_packet", "u32", "123456") +
         ach_node("gamecoin_block", "u32", "2000") + ach_node("play_count", "u32", "99") +
         ach_node("day_count", "u32", "29") + ach_node("today_count", "u32", "4") +
         ach_node("play_chain", "u32", "6") + ach_node("week_chain", "u32", "3") + "<item>" +
         ach_item(10, 1, 1) + ach_item(10, 460, 1) + "</item><param>" +
         ach_params(2, 1, main_params) + ach_params(5, 0, counters) + "</param></qn5_load>\n";
}

// Sources 2, 9 and 16 all leave 2 when divided by 7, which gives them genre 4; their tempos span
// 10000..11600, below the stage's 40000. Sources 1 and 8 share genre 2 and start at 10000, above
// the stage's highest 9000.
std::vector<AchievementDemoStage> achievement_stages_demo() {
  return {
      {7, 2, 4, 10, 3, {{1, 0, 0}, {2, 1, 0}, {3, 0, 0}}, false, {}, 0, 0},
      {1259, 0, 5, 10, 0, {}, true, {2, 9, 16}, 40000, 45000},
      {1259, 1, 4, 10, 0, {}, true, {1, 8}, 5000, 9000},
  };
}
