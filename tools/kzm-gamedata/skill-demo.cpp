// The demo answers of the skill analyzer, floor infection, creator items
// and serial codes.
#include "skill-demo.h"

#include <sstream>

namespace {

struct DemoTrack {
  int no, music, type;
};

struct DemoCourse {
  int season;
  bool new_season;
  int id, type, level;
  DemoTrack tracks[3];
  bool with_level;
};

void write_course(std::ostringstream &x, const DemoCourse &c) {
  x << "<info><season_id __type=\"s32\">" << c.season << "</season_id>"
    << "<season_name __type=\"str\">Season " << c.season << "</season_name>"
    << "<season_new_flg __type=\"bool\">" << (c.new_season ? 1 : 0) << "</season_new_flg>"
    << "<course_id __type=\"s16\">" << c.id << "</course_id>"
    << "<course_name __type=\"str\">Course " << c.id << "</course_name>"
    << "<course_type __type=\"s16\">" << c.type << "</course_type>";
  if (c.with_level) x << "<skill_level __type=\"s16\">" << c.level << "</skill_level>";
  x << "<skill_name_id __type=\"s16\">" << c.level << "</skill_name_id>"
    << "<matching_assist __type=\"bool\">" << (c.id % 2) << "</matching_assist>"
    << "<clear_rate __type=\"s32\">" << 7000 + c.id << "</clear_rate>"
    << "<avg_score __type=\"u32\">" << 9000000 + c.id * 1000 << "</avg_score>";
  for (const DemoTrack &t : c.tracks)
    x << "<track><track_no __type=\"s16\">" << t.no << "</track_no><music_id __type=\"s32\">" << t.music
      << "</music_id><music_type __type=\"s8\">" << t.type << "</music_type></track>";
  x << "</info>";
}

constexpr DemoTrack kExhaust[3] = {{0, 101, 2}, {1, 102, 2}, {2, 103, 2}};

DemoCourse course(int season, bool new_season, int id, int type, int level, const DemoTrack (&tracks)[3],
                  bool with_level = true) {
  return DemoCourse{season, new_season, id, type, level, {tracks[0], tracks[1], tracks[2]}, with_level};
}

void write_result(std::ostringstream &x, int season, int id, int score, int clear, int rate) {
  x << "<course><ssnid __type=\"s16\">" << season << "</ssnid><crsid __type=\"s16\">" << id
    << "</crsid><sc __type=\"s32\">" << score << "</sc><ct __type=\"s16\">" << clear
    << "</ct><gr __type=\"s16\">" << 6 << "</gr><ar __type=\"s16\">" << rate
    << "</ar><cnt __type=\"s16\">" << 2 << "</cnt></course>";
}

void write_event(std::ostringstream &x, int id, int target, int exp, const std::string &musics) {
  x << "<info><id __type=\"s32\">" << id << "</id><target_id __type=\"s32\">" << target
    << "</target_id><exp __type=\"s32\">" << exp << "</exp><start_date __type=\"u64\">1766000000000"
    << "</start_date><end_date __type=\"u64\">1767000000999</end_date>" << musics << "</info>";
}

std::string infection_music(int no, int point, int music) {
  std::ostringstream x;
  x << "<music><no __type=\"s32\">" << no << "</no><point __type=\"s32\">" << point
    << "</point><music_id __type=\"s32\">" << music << "</music_id></music>";
  return x.str();
}

}  // namespace

std::string skill_course_answer_demo() {
  const DemoTrack basic[3] = {{0, 101, 0}, {1, 102, 0}, {2, 103, 0}};
  const DemoTrack advanced[3] = {{2, 104, 1}, {0, 101, 1}, {1, 102, 1}};
  const DemoTrack fourth_track[3] = {{0, 101, 0}, {1, 102, 0}, {3, 103, 0}};
  std::ostringstream x;
  x << "<qn5_common><skill_course>";
  write_course(x, course(2, true, 5, 1, 11, kExhaust));
  write_course(x, course(2, true, 3, 0, 11, basic));
  write_course(x, course(1, false, 7, 2, 11, advanced));
  for (int id = 40; id <= 56; ++id) write_course(x, course(4, false, id, 0, 4, basic));
  write_course(x, course(3, false, 64, 0, 4, basic));
  write_course(x, course(3, false, 9, 0, 4, fourth_track));
  write_course(x, course(3, false, 8, 0, 4, basic, false));
  write_course(x, course(3, false, 2, 0, 4, basic));
  x << "</skill_course></qn5_common>\n";
  return x.str();
}

std::string skill_result_answer_demo() {
  std::ostringstream x;
  x << "<qn5_load><skill>";
  write_result(x, 2, 5, 29100000, 2, 15999);
  write_result(x, 2, 3, 29500000, 3, 17000);
  write_result(x, 1, 7, 28000000, 2, 12000);
  write_result(x, 2, 9, 29900000, 5, 20000);
  write_result(x, 3, 64, 29900000, 5, 20000);
  write_result(x, 2, 0, 29900000, 5, 20000);
  x << "</skill></qn5_load>\n";
  return x.str();
}

std::string floor_infection_answer_demo() {
  std::ostringstream x;
  x << "<qn5_load><floorinfection>";
  write_event(x, 1, 10, 300, infection_music(0, 500, 101) + infection_music(1, 400, 102));
  write_event(x, 4, 11, 900, infection_music(0, 500, 101) + infection_music(7, 400, 102));
  write_event(x, 2, 12, 0, "");
  write_event(x, 3, 13, 0, infection_music(2, 50, 103));
  x << "</floorinfection></qn5_load>\n";
  return x.str();
}

std::string creator_item_answer_demo() {
  std::ostringstream x;
  x << "<qn5_load><creator_item>";
  for (int i = 0; i < 257; ++i)
    x << "<info><creator_type __type=\"u32\">" << 1 + i % 10 << "</creator_type><item_id __type=\"u32\">"
      << 1000 + i << "</item_id><param __type=\"u32\">" << i << "</param></info>";
  x << "</creator_item></qn5_load>\n";
  return x.str();
}

std::string serial_code_answer_demo(bool with_block) {
  std::ostringstream x;
  x << "<qn5_serial><serial_name __type=\"str\">Demo Serial</serial_name>";
  for (int i = 0; i < 2; ++i)
    x << "<item><type __type=\"u32\">" << i << "</type><id __type=\"u32\">" << 101 + i
      << "</id><param __type=\"u32\">" << 15 - i << "</param><param_after __type=\"u32\">" << 1
      << "</param_after></item>";
  x << "<gamecoin_packet __type=\"u32\">120</gamecoin_packet>";
  if (with_block) x << "<gamecoin_block __type=\"u32\">340</gamecoin_block>";
  x << "<result __type=\"s8\">0</result></qn5_serial>\n";
  return x.str();
}
