// The play reports' demo values and their request documents.
#include "report-demo.h"

#include <sstream>

namespace {

// Turns one fixed set of play values into the two request documents expected for it, a stage
// report and a play-end report. Both writers read this constant, which demo_report also hands out
// by reference, so one edit reaches the input and the expected text. Some fields are literals in
// the writers instead, and those must be adjusted by hand when the related value changes. The
// initializer is positional: its order has to follow DemoReport's members, as many neighbours
// share a type and a swap would still compile.
const DemoReport kReport = {
    "DEMOREF", 1234, 777, 0,
    101, 2, 2, 7, 9400000, 812, 700, 100, 12, 0.75f,
    95, 90, 85, 3, (1u << 10) | (1u << 11), {1, 2, 3, 40, 5, 6, 7}, 2, 5, 1, 4, 0, 1, 0,
    1, {{"1111-2222-3333-4", 9100000}, {"OWN", 0}, {"5555-6666", 8000000}, {"7777", 0}},
    "DEMO", {10005, 20010, 30020}, 2, 3, 4, 5, 1, 0, 1766000000000ull, 1766000300000ull, 2};

void write_node(std::ostringstream &x, const char *name, const char *type, const std::string &value) {
  x << "<" << name << " __type=\"" << type << "\">" << value << "</" << name << ">";
}

template <typename T>
void write_num(std::ostringstream &x, const char *name, const char *type, T value) {
  // to_string promotes the one-byte and two-byte members to int, so is_extrack comes out as "1"
  // and not as a raw character.
  write_node(x, name, type, std::to_string(value));
}

}  // namespace

const DemoReport &demo_report() { return kReport; }

std::string stage_report_demo() {
  const DemoReport &r = kReport;
  std::ostringstream x;
  x << "<qn5_save_m ver=\"0\">";
  write_node(x, "refid", "str", r.refid);
  write_num(x, "player_id", "u32", r.player_id);
  write_num(x, "play_id", "u32", r.play_id);
  write_num(x, "track_no", "u16", 1);
  write_num(x, "music_id", "u32", r.music_id);
  write_num(x, "music_type", "u32", r.difficulty);
  write_num(x, "score", "u32", r.score);
  write_num(x, "clear_type", "u32", 1);  // a permissive clear reports as failed
  write_num(x, "score_grade", "u32", r.score_grade);
  write_num(x, "max_chain", "u32", r.max_chain);
  write_num(x, "critical", "u32", r.critical);
  write_num(x, "near", "u32", r.near);
  write_num(x, "error", "u32", r.error);
  // The gauge rate is a fraction and the request wants whole percent: 0.75 becomes 75. The cast
  // cuts off decimals instead of rounding.
  write_num(x, "effective_rate", "u32", (int)(r.chosen_gauge_rate * 100));
  write_num(x, "btn_rate", "u32", r.btn_rate);
  write_num(x, "long_rate", "u32", r.long_rate);
  write_num(x, "vol_rate", "u32", r.vol_rate);
  write_num(x, "mode", "u8", 2);  // game mode 3
  // This value, the mode above and the notes option below are literals; game_mode and option_word
  // are not read here, so changing either in kReport leaves these lines as they are.
  write_num(x, "gauge_type", "u8", 1);
  write_num(x, "notes_option", "u8", 3);
  write_num(x, "online_num", "u16", 0);
  write_num(x, "local_num", "u16", 0);
  // The names run in the order of just_checker, so index 3, the value 40, is written as "just".
  static const char *const kJust[7] = {"before_3", "before_2", "before_1", "just", "after_1", "after_2", "after_3"};
  x << "<just_checker>";
  for (int i = 0; i < 7; ++i) write_num(x, kJust[i], "u16", r.just_checker[i]);
  x << "</just_checker>";
  write_num(x, "drop_frame", "u16", r.drop_frame);
  write_num(x, "drop_frame_max", "u16", r.drop_frame_max);
  write_num(x, "drop_count", "u16", r.drop_count);
  write_node(x, "etc", "str", "dfmt:" + std::to_string(r.dfmt));
  write_num(x, "mix_id", "s32", r.mix_id);
  x << "<ovappli>";
  write_num(x, "is_image_store", "bool", 1);
  write_node(x, "player_name", "str", r.player_name);
  write_num(x, "appeal_id", "u16", 4001);
  write_num(x, "skill_level", "s16", 0);
  write_num(x, "skill_frame_type", "s16", 0);
  write_num(x, "skill_name_id", "s16", 0);
  write_num(x, "aka_name_first", "s32", r.title_parts[0]);
  write_num(x, "aka_name_intermidiate", "s32", r.title_parts[1]);
  write_num(x, "aka_name_second", "s32", r.title_parts[2]);
  // Carries the clear mark itself, 2, while clear_type above reports 1 for the same stage.
  write_num(x, "img_clear_type", "u32", r.clear_mark);
  write_num(x, "is_saved", "bool", 0);
  write_num(x, "is_extrack", "bool", r.is_extrack);
  write_num(x, "is_omega", "bool", r.is_omega);
  write_node(x, "img_etc", "str", "");
  x << "</ovappli>";
  for (int slot = 0; slot < 4; ++slot) {
    // The player's own slot is left out, so slots 0, 2 and 3 give three "matching" elements. A
    // member with score 0, such as "7777", is still written.
    if (slot == r.own_slot) continue;
    x << "<matching>";
    write_node(x, "code", "str", r.members[slot].code);
    write_num(x, "score", "u32", r.members[slot].score);
    x << "</matching>";
  }
  x << "</qn5_save_m>\n";
  return x.str();
}

std::string play_end_report_demo() {
  const DemoReport &r = kReport;
  std::ostringstream x;
  x << "<qn5_play_e ver=\"0\">";
  write_node(x, "refid", "str", r.refid);
  write_num(x, "play_id", "u32", r.play_id);
  write_num(x, "start_type", "s8", 0);  // style 0 has no report code
  write_num(x, "mode", "s8", 2);
  write_num(x, "track_num", "s16", 2);
  write_num(x, "s_coin", "s32", 0);
  write_num(x, "s_tessum", "s32", 0);
  write_num(x, "print_card", "u32", r.print_card_count);
  write_num(x, "print_result", "u32", r.print_result_count);
  write_num(x, "blaster_num", "u32", 0);
  write_num(x, "today_cnt", "u32", r.today_count);
  write_num(x, "play_chain", "u32", r.play_chain);
  write_num(x, "week_play_cnt", "u32", r.week_play_count);
  write_num(x, "week_chain", "u32", r.week_chain);
  write_node(x, "locid", "str", "");
  // The drop counters are zero here although kReport holds 2, 5 and 1; those go into the stage
  // report.
  write_num(x, "drop_frame", "u16", 0);
  write_num(x, "drop_frame_max", "u16", 0);
  write_num(x, "drop_count", "u16", 0);
  // Play time is in whole seconds: 300000 ms gives "play_t:300,play_c:2". The times are unsigned,
  // so play_end must not lie before play_start or the difference wraps to a huge number.
  write_node(x, "etc", "str",
       "play_t:" + std::to_string((r.play_end - r.play_start) / 1000) + ",play_c:" + std::to_string(r.game_count));
  x << "</qn5_play_e>\n";
  return x.str();
}
