// The demo music writer. Levels and unlock rules are given per difficulty
// as written in the file (1-based levels, 0 for an absent difficulty; the
// file's unlock values; -1 for an absent "limited").
#include "music-demo.h"

#include <sstream>

namespace {

struct DemoMusic {
  int id;
  const char *ascii;
  const char *title;
  const char *label;
  int version;  // as in the file, 1-based; -1: no node
  int inf_ver;  // -1: no node
  unsigned date;
  int genre;
  int bg_no;
  int levels[5];
  int limited[5];
};

const DemoMusic kMusics[] = {
    {101, "demo_a", "Demo A [Drive]", "DEMO_A", 5, 5, 20191101, 16, 12, {3, 7, 12, 15, 18}, {3, 3, 3, 3, 3}},
    {102, "demo_b", "Demo B", "DEMO_B", 5, 4, 20191101, 32, 20, {4, 8, 13, 16, 0}, {3, 3, 3, 3, -1}},
    {103, "demo_c", "Demo C", "DEMO_C", 4, 3, 20181001, 2, 36, {5, 9, 14, 17, 19}, {3, 3, 3, 3, 0}},
    {104, "dense", "Dense", "DENSE", 5, 2, 20191201, 64, 56, {6, 10, 15, 18, 20}, {3, 3, 3, 4, 2}},
    {12, "first_light", "First Light", "FIRST", 1, -1, 20120118, 1, 0, {2, 6, 11, 0, 0}, {3, 3, 3, -1, -1}},
    {26, "starfall", "Starfall", "STAR", 1, 2, 20120118, 8, 5, {3, 7, 12, 16, 0}, {3, 3, 3, 0, -1}},
    {47, "marked", "Marked Chart", "MARK", 2, -1, 20130301, 4, 9, {4, 8, 13, 0, 17}, {3, 3, 3, -1, 2}},
    {822, "lantern", "Lantern", "LANT", 3, 3, 20141010, 16, 14, {5, 9, 14, 17, 0}, {3, 3, 3, 2, -1}},
    {840, "tutorial", "Tutorial Beat", "TUTO", 3, -1, 20141010, 32, 3, {1, 2, 3, 0, 0}, {3, 3, 3, -1, -1}},
    {1219, "guide", "Guide Beat", "GUIDE", 4, -1, 20180505, 32, 3, {1, 3, 5, 0, 0}, {3, 3, 3, -1, -1}},
    {1259, "automation", "Generated Music", "AUTO", 5, -1, 20190401, 0, 3, {5, 10, 15, 0, 0}, {3, 3, 3, -1, -1}},
    {1438, "style_only", "Style Only", "STYLE", 5, -1, 20180202, 0, 3, {6, 11, 16, 0, 0}, {3, 3, 3, -1, -1}},
    {1105, "event_01", "Event Song 1", "EV01", 5, -1, 20190101, 2, 40, {4, 9, 14, 0, 0}, {0, 0, 0, -1, -1}},
    {1100, "event_09", "Event Song 9", "EV09", 5, -1, 20190101, 2, 41, {6, 11, 16, 0, 0}, {0, 0, 0, -1, -1}},
    {1372, "chain_1", "Chain One", "CHAIN1", 5, -1, 20171003, 16, 60, {5, 10, 15, 0, 19}, {3, 3, 3, -1, 0}},
    {1382, "chain_2", "Chain Two", "CHAIN2", 5, -1, 20171003, 16, 61, {5, 10, 15, 0, 19}, {3, 3, 3, -1, 0}},
    // The same id twice: both stay in the list, the later one answers.
    {200, "twice_a", "Twice (first)", "TWICE1", 2, -1, 20130505, 4, 10, {3, 6, 9, 0, 0}, {3, 3, 3, -1, -1}},
    {200, "twice_b", "Twice (second)", "TWICE2", 3, -1, 20140505, 4, 10, {4, 7, 10, 0, 0}, {3, 3, 3, -1, -1}},
    // Edition 0 in the file: no edition before the first, repaired to 4.
    {201, "version_zero", "Version Zero", "VZERO", 0, -1, 20150101, 8, 15, {3, 6, 9, 0, 0}, {3, 3, 3, -1, -1}},
    // A fourth difficulty with a level but no edition: it does not exist.
    {202, "no_inf_ver", "No Fourth Edition", "NOINF", 3, -1, 20150101, 8, 17, {3, 6, 9, 13, 0}, {3, 3, 3, 3, -1}},
    // advanced without "limited": closed.
    {203, "no_limited", "No Limited", "NOLIM", 3, -1, 20150101, 8, 18, {3, 6, 9, 0, 0}, {3, -1, 3, -1, -1}},
    // A label of 8 bytes: the field keeps 7 and the terminator.
    {204, "label_eight", "Label Eight", "LABEL8XX", 4, -1, 20160101, 2, 21, {3, 6, 9, 0, 0}, {3, 3, 3, -1, -1}},
    {300, "unlock_rules", "Unlock Rules", "RULES", 2, 2, 20130101, 2, 23, {2, 5, 10, 14, 0}, {0, 2, 4, 9, -1}},
    {301, "old_edition", "Old Edition", "OLD", 1, -1, 20100101, 16, 26, {1, 4, 8, 0, 0}, {3, 3, 3, -1, -1}},
    // The generated music's source musics (content/sound/automa.xml).
    {1501, "auto_drive", "Auto Drive", "AUTOD", 5, -1, 20190806, 16, 12, {3, 7, 12, 0, 0}, {3, 3, 3, -1, -1}},
    {1502, "auto_break", "Auto Break", "AUTOB", 5, -1, 20190806, 32, 20, {4, 8, 13, 0, 0}, {3, 3, 3, -1, -1}},
    {1503, "auto_rush", "Auto Rush", "AUTOR", 5, -1, 20190806, 2, 36, {5, 9, 14, 0, 0}, {3, 3, 3, -1, -1}},
    {1504, "auto_dense", "Auto Dense", "AUTON", 5, -1, 20190806, 64, 56, {6, 10, 15, 0, 0}, {3, 3, 3, -1, -1}},
    {1505, "auto_lounge", "Auto Lounge", "AUTOL", 5, -1, 20190806, 8, 14, {2, 6, 11, 0, 0}, {3, 3, 3, -1, -1}},
    {1506, "auto_title", "Auto Title", "AUTOT", 5, -1, 20190806, 4, 9, {3, 8, 13, 0, 0}, {3, 3, 3, -1, -1}},
};

const char *const kDifficultyNodes[5] = {"novice", "advanced", "exhaust", "infinite", "maximum"};

void write_music(std::ostringstream &x, const DemoMusic &m, int index) {
  x << "<music id=\"" << m.id << "\"><info>"
    << "<label __type=\"str\">" << m.label << "</label>"
    << "<title_name __type=\"str\">" << m.title << "</title_name>"
    << "<title_yomigana __type=\"str\">" << m.ascii << "</title_yomigana>"
    << "<artist_name __type=\"str\">" << kMusicDemoArtist << "</artist_name>"
    << "<artist_yomigana __type=\"str\">sq sound team</artist_yomigana>"
    << "<ascii __type=\"str\">" << m.ascii << "</ascii>"
    << "<bpm_max __type=\"u32\">" << 12000 + index * 250 << "</bpm_max>"
    << "<bpm_min __type=\"u32\">" << 12000 + (index % 3 == 0 ? 0 : index * 100) << "</bpm_min>"
    << "<distribution_date __type=\"u32\">" << m.date << "</distribution_date>"
    << "<volume __type=\"u16\">" << 80 + index % 40 << "</volume>"
    << "<bg_no __type=\"u16\">" << m.bg_no << "</bg_no>"
    << "<genre __type=\"u8\">" << m.genre << "</genre>"
    << "<is_fixed __type=\"u8\">" << (index % 4 != 3 ? 1 : 0) << "</is_fixed>";
  if (m.version >= 0) x << "<version __type=\"u8\">" << m.version << "</version>";
  if (m.inf_ver >= 0) x << "<inf_ver __type=\"u8\">" << m.inf_ver << "</inf_ver>";
  x << "<demo_pri __type=\"s8\">" << (index % 5 == 0 ? -2 : index % 3) << "</demo_pri>"
    << "</info><difficulty>";
  for (int d = 0; d < 5; ++d) {
    if (m.levels[d] == 0) continue;
    x << "<" << kDifficultyNodes[d] << "><difnum __type=\"u8\">" << m.levels[d] << "</difnum>"
      << "<illustrator __type=\"str\">Illustrator " << (index + d) % 7 << "</illustrator>"
      << "<effected_by __type=\"str\">Chart Team " << d << "</effected_by>";
    if (m.limited[d] >= 0) x << "<limited __type=\"u8\">" << m.limited[d] << "</limited>";
    x << "<price __type=\"s32\">" << (d == 3 ? -2 : -1) << "</price>"
      << "<jacket_print __type=\"s32\">" << (d == 4 ? 1 : -2) << "</jacket_print>"
      << "<jacket_mask __type=\"s32\">" << (index % 6 == 0 ? 16 : 0) << "</jacket_mask></"
      << kDifficultyNodes[d] << ">";
  }
  x << "</difficulty>";
  for (int t = 0; t < index % 3; ++t) x << "<tag id=\"" << 10 + t + index % 5 << "\"></tag>";
  x << "</music>";
}

}  // namespace

const char kMusicDemoArtist[] = "SQ Sound Team";

const char *music_demo_title(int id) {
  for (const DemoMusic &m : kMusics)
    if (m.id == id) return m.title;
  return nullptr;
}

std::string music_db_demo() {
  std::ostringstream x;
  x << "<?xml version=\"1.0\"?>\n<mdb>";
  int index = 0;
  for (const DemoMusic &m : kMusics) write_music(x, m, index++);
  x << "</mdb>\n";
  return x.str();
}

std::string music_db_generated(int count) {
  std::ostringstream x;
  x << "<?xml version=\"1.0\"?>\n<mdb>";
  for (int id = 0; id < count; ++id) {
    std::string ascii = "music_" + std::to_string(id);
    DemoMusic m{id,
                ascii.c_str(),
                "Generated Music",
                "GEN",
                id % 5 + 1,
                id % 2 ? id % 5 + 1 : -1,
                20100101u + (unsigned)(id % 12) * 100u + (unsigned)(id % 28),
                1 << (id % 7),
                id % 82,
                {id % 7 + 1, id % 9 + 5, id % 8 + 12, id % 2 ? id % 6 + 14 : 0, id % 3 ? 0 : 20},
                {3, 3, id % 5, id % 4, 2}};
    write_music(x, m, id);
  }
  x << "</mdb>\n";
  return x.str();
}

std::string music_overrides_demo() {
  // Music 12 gets only a new title; music 101 a new date and its exhaust
  // chart a new level and rule.
  return "<music>"
         "<info><music_id __type=\"u32\">12</music_id>"
         "<title_name __type=\"str\">First Light [Today]</title_name></info>"
         "<difficulty></difficulty>"
         "<info><music_id __type=\"u32\">101</music_id><date __type=\"u32\">20191215</date></info>"
         "<difficulty><EXHAUST><level __type=\"u32\">14</level><limited __type=\"u32\">4</limited>"
         "</EXHAUST></difficulty>"
         "</music>";
}

std::string music_record_answer_demo() {
  // param: music id, difficulty, score, clear mark, grade, param5, play
  // count and the three score details; one entry short, one out of range.
  return "<game><music>"
         "<info><param __type=\"u32\" __count=\"10\">101 0 9800000 4 9 55 12 1200 3 0</param></info>"
         "<info><param __type=\"u32\" __count=\"10\">101 2 8700000 2 7 40 5 1000 20 3</param></info>"
         "<info><param __type=\"u32\" __count=\"10\">102 1 9100000 7 11 30 2 1100 9 1</param></info>"
         "<info><param __type=\"u32\" __count=\"5\">103 0 7000000 1 5</param></info>"
         "<info><param __type=\"u32\" __count=\"10\">1536 0 1 1 1 1 1 1 1 1</param></info>"
         "</music></game>\n";
}

std::string play_start_answer_demo() {
  return "<game><play_id __type=\"s32\">4242</play_id></game>\n";
}
