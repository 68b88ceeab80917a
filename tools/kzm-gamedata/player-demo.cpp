// The player-side demo writer. Texts are plain ASCII so that the files read
// the same as stored bytes and as converted service texts.
#include "player-demo.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "jacket-demo.h"

namespace {

// Builds the player side's sample XML as strings and paints the appeal cards' pictures. One card
// table drives both the card file and the pictures, so ids, texture names and titles agree between
// them; the server answers and the save request are joined from literals through small element
// helpers. Values go out unescaped, so no text here may hold "<" or "&". The functions share no
// changing state and can be called in any order, and the picture writer alone touches the disk.
// The load answer and the save request describe one player before and after a play, so their
// values must change together.
struct DemoCard {
  int id;
  const char *texture;
  const char *title;  // "[br:0]" marks the card face's line breaks
  const char *illustrator;
  unsigned date;
  // Kept as int although the file types them u8 and u16: a one-byte type would be streamed as a
  // character instead of a number.
  int rarity, generators, is_default, genre, sort_no;
};

// The corrections in appeal_card_answer_demo and the load answer's items refer to 4011 and 3007
// here and count on 9999 being absent. The generator masks are written out in decimal, so 0b00101
// appears as 5.
const DemoCard kCards[] = {
    {4001, "ap_4001", "Welcome[br:0]Card", "Studio", 20190101, 1, 0, 1, 1, 1},
    {4010, "ap_4010", "Spring", "Hana", 20190301, 2, 0b00001, 0, 1, 10},
    {4011, "ap_4011", "Summer[br:0]Night", "Hana", 20190601, 3, 0b00011, 0, 2, 11},
    {4012, "ap_4012", "Autumn", "Kaede", 20190901, 4, 0b00100, 0, 4, 12},
    {1001, "ap_1001", "First[br:0]Series[br:0]Card", "Ink[br:0]Well", 20180101, 1, 0b00101, 1, 3, 1},
    {2005, "ap_2005", "Second Series", "Ink Well", 20181001, 2, 0b01000, 0, 6, 5},
    {3007, "ap_3007", "Third Series", "Lumen", 20191201, 5, 0b10000, 0, 7, 7},
    // The story cards the second story movie hands out: never released by date.
    {2564, "ap_2564", "Story[br:0]Prologue", "Studio", 20991231, 3, 0, 0, 5, 64},
    {2565, "ap_2565", "Story[br:0]Epilogue", "Studio", 20991231, 3, 0, 0, 5, 65},
};

void card_element(std::ostringstream &x, const DemoCard &c) {
  x << "<card id=\"" << c.id << "\"><info><texture __type=\"str\">" << c.texture
    << "</texture><title __type=\"str\">" << c.title << "</title><illustrator __type=\"str\">"
    << c.illustrator << "</illustrator>";
  // Eight messages, message_a to message_h, each made of the texture name and its letter ("ap_4001
  // a"), so every text tells which card and which field it came from.
  for (char m = 'a'; m <= 'h'; ++m)
    x << "<message_" << m << " __type=\"str\">" << c.texture << " " << m << "</message_" << m << ">";
  x << "<distribution_date __type=\"u32\">" << c.date << "</distribution_date><rarity __type=\"u8\">"
    << c.rarity << "</rarity><generator_no __type=\"u8\">" << c.generators
    << "</generator_no><is_default __type=\"u8\">" << c.is_default
    << "</is_default><genre __type=\"u8\">" << c.genre << "</genre><sort_no __type=\"u16\">"
    << c.sort_no << "</sort_no></info></card>";
}

// A card face's text cut at its line breaks.
std::vector<std::string> face_lines(const std::string &text) {
  // The result holds at least one line: a text without a mark comes back whole, and an empty text
  // gives one empty line. The picture writer relies on this when it computes size() - 1.
  const std::string lineBreak = "[br:0]";
  std::vector<std::string> lines;
  size_t from = 0;
  // Each step cuts up to the next mark and then jumps over its six characters. In
  // "First[br:0]Series[br:0]Card" the marks are at 5 and 17, so from goes 0, 11, 23.
  for (size_t at; (at = text.find(lineBreak, from)) != std::string::npos; from = at + lineBreak.size())
    lines.push_back(text.substr(from, at - from));
  // The text after the last mark has no mark to end it, so the loop leaves it; for the example
  // above this adds "Card".
  lines.push_back(text.substr(from));
  return lines;
}

struct DemoPart {
  int id;
  const char *word;
  int owned;  // -1: no "default" node
};

// Ids have gaps (no 11, then 20) and "Echo" stands under both 7 and 12, so neither the position
// nor the word can serve as a part's key.
const DemoPart kParts[] = {
    {1, "Rising", 1}, {2, "Quiet", 1},  {3, "Star", 2},    {4, "Runner", 0},
    {5, "of", 1},     {6, "Dawn", -1},  {7, "Echo", 0},    {8, "Blaster", 0},
    {9, "Night", -1}, {10, "Beat", 1},  {12, "Echo", 0},   {20, "Master", 0},
};

}  // namespace

std::string appeal_card_file_demo() {
  std::ostringstream x;
  x << "<appeal_card_data>";
  for (const DemoCard &card : kCards) card_element(x, card);
  x << "</appeal_card_data>\n";
  return x.str();
}

// Stops at the first picture that fails; those written before it stay on disk. The error pointer
// must not be null, since a directory failure writes through it.
int appeal_card_pictures_demo_write(const std::string &dir, std::string *error) {
  constexpr int kWidth = 150, kHeight = 192, kTitleEm = 24, kTitleStep = 30, kIllustratorEm = 14;
  std::error_code ec;
  // The error_code overload reports through ec instead of throwing, and a directory that already
  // exists is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) return *error = "cannot create " + dir, -1;
  for (const DemoCard &card : kCards) {
    // The title's lines about the upper middle, the illustrator on one low.
    const std::vector<std::string> title = face_lines(card.title);
    std::vector<PictureLine> lines;
    // Centres the block of title lines on height 76 (192 * 2 / 5). One line sits at 76, two at 61
    // and 91, three at 46, 76 and 106.
    int middle = kHeight * 2 / 5 - static_cast<int>(title.size() - 1) * kTitleStep / 2;
    for (const std::string &words : title) {
      lines.push_back({words, kTitleEm, middle});
      middle += kTitleStep;
    }
    // The illustrator has one line on the picture, so its breaks become spaces: "Ink[br:0]Well" is
    // drawn as "Ink Well", at height 153.
    std::string illustrator;
    for (const std::string &words : face_lines(card.illustrator))
      illustrator += (illustrator.empty() ? "" : " ") + words;
    lines.push_back({illustrator, kIllustratorEm, kHeight * 4 / 5});
    if (!write_demo_picture(dir + "/" + card.texture + ".png", kWidth, kHeight, card.id, card.rarity, lines, error))
      return -1;
  }
  return 0;
}

// Each entry carries just the fields it corrects: 3007 gets rarity 4 in place of 5 and keeps the
// rest, while 4011 gets a new title, date and generator mask (7 in place of 3). The ids must stay
// in step with kCards.
std::string appeal_card_answer_demo() {
  return "<appealcard>"
         "<info><appeal_id __type=\"u16\">4011</appeal_id><title __type=\"str\">Summer Festival</title>"
         "<date __type=\"u32\">20190701</date><generator_no __type=\"u8\">7</generator_no></info>"
         "<info><appeal_id __type=\"u16\">3007</appeal_id><rarity __type=\"u8\">4</rarity></info>"
         "<info><appeal_id __type=\"u16\">9999</appeal_id><title __type=\"str\">Unknown</title></info>"
         "</appealcard>";
}

std::string akaname_parts_file_demo() {
  std::ostringstream x;
  x << "<akaname_parts>";
  for (const DemoPart &part : kParts) {
    x << "<part id=\"" << part.id << "\"><word __type=\"str\">" << part.word << "</word>";
    // A part that is not owned and a part with no statement differ in the file: part 4 gets a
    // "default" of 0, part 6 gets no such element.
    if (part.owned >= 0) x << "<default __type=\"u8\">" << part.owned << "</default>";
    x << "</part>";
  }
  x << "</akaname_parts>\n";
  return x.str();
}

namespace {

// node("result", "u8", "0") gives <result __type="u8">0</result>. The type is a bare label;
// nothing checks that the value fits it.
std::string node(const char *name, const char *type, const std::string &value) {
  return std::string("<") + name + " __type=\"" + type + "\">" + value + "</" + name + ">";
}

std::string answer_item(int type, int id, int param) {
  return "<info>" + node("type", "u8", std::to_string(type)) + node("id", "u32", std::to_string(id)) +
         node("param", "u32", std::to_string(param)) + "</info>";
}

// The count is not derived from the values, so the caller must keep the two equal: "4 0 9" goes
// with 3.
std::string param_list(int type, int id, const std::string &values, int count) {
  return "<info>" + node("type", "s32", std::to_string(type)) + node("id", "s32", std::to_string(id)) +
         "<param __type=\"s32\" __count=\"" + std::to_string(count) + "\">" + values +
         "</param></info>";
}

// A run of elements without a root, which player_load_answer_demo places inside its own.
// "relation" occurs under both "ovappli" and "cloud", and "live_energy" under both "festival" and
// its "bonus", so they can be told apart by their parent alone.
std::string full_profile() {
  return node("code", "str", "DEMO-0000-0001") + node("qrne_id", "str", "QX00000001") +
         node("appeal_id", "u16", "4011") + node("skill_level", "s16", "3") +
         node("skill_base_id", "s16", "2") + node("skill_name_id", "s16", "5") +
         node("gamecoin_packet", "u32", "1200") + node("gamecoin_block", "u32", "4500") +
         node("blaster_energy", "u32", "9990") + node("blaster_count", "u32", "12") +
         node("play_count", "u32", "88") + node("day_count", "u32", "40") +
         node("today_count", "u32", "2") + node("play_chain", "u32", "3") +
         node("max_play_chain", "u32", "9") + node("week_count", "u32", "20") +
         node("week_play_count", "u32", "5") + node("week_chain", "u32", "2") +
         node("max_week_chain", "u32", "6") + node("creator_id", "u32", "0") +
         "<ovappli>" + node("relation", "s8", "1") + "</ovappli><ov_shop>" +
         node("packet_booster", "s32", "0") + node("block_booster", "s32", "1") + "</ov_shop>" +
         node("vqt_id", "str", "") + node("block_no", "s32", "4") +
         "<quarn_factory><info>" + node("goods_id", "s32", "10") + node("status", "s32", "1") +
         "</info><info>" + node("goods_id", "s32", "11") + node("status", "s32", "2") +
         "</info></quarn_factory><campaign>" + node("campaign_id", "s32", "3") +
         node("jackpot_flg", "bool", "1") + "</campaign><cloud>" + node("relation", "s8", "0") +
         "</cloud><something><info>" + node("ranking_id", "s32", "2") + node("value", "s64", "120") +
         "</info></something><festival>" + node("fes_id", "s32", "6") +
         node("live_energy", "s32", "20") + "<bonus>" + node("energy_type", "s32", "1") +
         node("live_energy", "s32", "5") + "</bonus></festival>";
}

// player_save_request_demo repeats these values, with last_music_id and last_music_type sent as
// music_id and music_type. A change here needs the same change there.
std::string play_settings() {
  return node("hispeed", "s32", "5") + node("lanespeed", "u32", "1200") +
         node("gauge_option", "u8", "1") + node("ars_option", "u8", "0") +
         node("notes_option", "u8", "2") + node("early_late_disp", "u8", "1") +
         node("draw_adjust", "s32", "-3") + node("eff_c_left", "u8", "2") +
         node("eff_c_right", "u8", "3") + node("last_music_id", "s32", "101") +
         node("last_music_type", "u8", "2") + node("sort_type", "u8", "3") +
         node("narrow_down", "u8", "1") + node("headphone", "u8", "2");
}

// Creator types 2 and 10, and one of type 11, which no creator has.
std::string creator_items() {
  std::string x = "<creator_item>";
  for (int type : {2, 10, 11})
    x += "<info>" + node("creator_type", "u32", std::to_string(type)) + node("item_id", "u32", "7") +
         node("param", "u32", "1") + "</info>";
  return x + "</creator_item>";
}

std::string owned_items() {
  // The save request starts from these numbers: item (0, 101) goes from 3 to 11 when bit 8 is
  // added, and item (6, 40) from 10 to 25. The cloud's 4 for chart 101 is a separate entry and
  // does not enter that sum; with it the result would be 15.
  return "<item>" + answer_item(0, 101, 3) + answer_item(1, 4011, 2) + answer_item(1, 9999, 1) +
         answer_item(6, 40, 10) + answer_item(16, 1, 1) + "</item><item_cloud>" +
         answer_item(0, 101, 4) + "</item_cloud><present>" + answer_item(4, 9, 1) +
         "</present><param>" + param_list(2, 1, "4 0 9", 3) + param_list(6, 0, "1 5 10", 3) +
         param_list(7, 0, "6", 1) + "</param>" + creator_items();
}

}  // namespace

std::string player_load_answer_demo(int result) {
  std::string x = "<qn5_load>" + node("result", "u8", std::to_string(result)) + node("name", "str", "DEMO");
  // Any result other than 0 leaves just the result and the name, so answers 1 and 2 differ in
  // nothing but the number.
  if (result == 0) x += full_profile() + play_settings() + owned_items();
  return x + "</qn5_load>\n";
}

std::string player_save_request_demo() {
  std::string values;
  // Makes ten zeros and a final 3 without a trailing space. The number of rounds must match the
  // __count of 11 written further down.
  for (int i = 0; i < 11; ++i) values += i == 10 ? "3" : "0 ";
  // Coins and energy are sent as amounts earned (30 and 50), not as the new totals over the
  // profile's 4500 and 9990. Items are spelled out instead of using answer_item because the
  // request puts id before type, types both as u32, and adds diff_param to item 40 (25 - 10 = 15).
  // List (2, 1) is left out because its value ended where it began.
  return "<save ver=\"0\">" + node("refid", "str", "DEMOREF") + node("player_id", "u32", "1234") +
         node("locid", "str", "") + node("appeal_id", "u16", "4011") +
         node("skill_level", "s16", "3") + node("skill_base_id", "s16", "2") +
         node("skill_name_id", "s16", "5") + node("earned_gamecoin_packet", "u32", "0") +
         node("earned_gamecoin_block", "u32", "30") + node("earned_blaster_energy", "s32", "50") +
         node("p_start", "u64", "1766000000000") + node("p_end", "u64", "1766000300000") +
         "<ov_shop>" + node("used_packet_booster", "s32", "0") +
         node("used_block_booster", "s32", "0") + "</ov_shop>" + node("hispeed", "s32", "5") +
         node("lanespeed", "u32", "1200") + node("gauge_option", "u8", "1") +
         node("ars_option", "u8", "0") + node("notes_option", "u8", "2") +
         node("early_late_disp", "u8", "1") + node("draw_adjust", "s32", "-3") +
         node("eff_c_left", "u8", "2") + node("eff_c_right", "u8", "3") +
         node("music_id", "s32", "101") + node("music_type", "u8", "2") +
         node("sort_type", "u8", "3") + node("narrow_down", "u8", "1") +
         node("headphone", "u8", "2") + "<item><info>" + node("id", "u32", "101") +
         node("type", "u32", "0") + node("param", "u32", "11") + "</info><info>" +
         node("id", "u32", "40") + node("type", "u32", "6") + node("param", "u32", "25") +
         node("diff_param", "s32", "15") + "</info></item><param><info>" + node("type", "s32", "5") +
         node("id", "s32", "0") + "<param __type=\"s32\" __count=\"11\">" + values +
         "</param></info></param><music><info>" + node("track_no", "u8", "0") +
         node("id", "u32", "101") + node("type", "u8", "2") + node("clear_type", "u8", "2") +
         node("score_grade", "u8", "7") + node("score", "u32", "9400000") + "</info></music>" +
         node("blaster_count", "u32", "1") + "<print>" + node("count", "s32", "0") + "</print>" +
         node("start_option", "s8", "-1") + "</save>\n";
}

std::string automation_track_answer_demo() {
  std::string x = "<qn5_load>";
  const struct {
    int id;  // -1: no "mix_id"
    const char *code, *name;
  } mixes[] = {{501, "MX501AAA", "Demo Mix One"}, {502, "MX502BBB", "Demo Mix Two"}, {-1, "MXNOID", "Unnamed"}};
  for (const auto &m : mixes) {
    x += "<automation>";
    // The mix with id -1 loses the whole element instead of sending a negative number, which lets
    // a reader's handling of a missing id be tried.
    if (m.id >= 0) x += node("mix_id", "s32", std::to_string(m.id));
    x += node("mix_code", "str", m.code) + node("mix_name", "str", m.name) +
         node("seq", "str", "demo") + node("player_name", "str", "DEMO") +
         node("generate_param", "str", "bpm=150;seed=7") +
         node("distribution_date", "u32", "20191101") + node("jacket_id", "s32", "2") +
         node("tag_bit", "s32", "5") + "</automation>";
  }
  return x + "</qn5_load>\n";
}

// Records 501 and 502 match the ids of automation_track_answer_demo; 503 has no mix there. The
// score 2147483648 is one more than a signed 32-bit integer holds, so it survives just as
// unsigned. The short record's count of 2 agrees with its content.
std::string automation_record_answer_demo() {
  return "<qn5_load_m><automation>"
         "<record><param __type=\"u32\" __count=\"7\">501 0 9100000 3 9 12 1765000000</param></record>"
         "<record><param __type=\"u32\" __count=\"7\">502 1 2147483648 2 6 1 1765100000</param></record>"
         "<record><param __type=\"u32\" __count=\"2\">503 4</param></record>"
         "</automation></qn5_load_m>\n";
}

std::string rival_answer_demo() {
  const struct {
    int no;
    const char *name;
    // Up to two score rows, each five numbers to match the __count below; a null pointer means no
    // row, so CHARLIE gets no "music" element at all.
    const char *rows[2];
  } rivals[] = {{4, "ALPHA", {"101 2 900 2 8", "1536 0 5 5 5"}},
                {7, "BRAVO", {"101 2 800 2 7", "102 1 950000 3 9"}},
                {9, "CHARLIE", {nullptr, nullptr}},
                {11, "DELTA", {"101 2 999 5 10", nullptr}}};
  std::string x = "<qn5_rival>";
  for (const auto &r : rivals) {
    x += "<rival>" + node("no", "s16", std::to_string(r.no)) + node("seq", "str", "SEQ" + std::to_string(r.no)) +
         node("name", "str", r.name);
    for (const char *row : r.rows)
      if (row) x += std::string("<music><param __type=\"u32\" __count=\"5\">") + row + "</param></music>";
    x += "</rival>";
  }
  return x + "</qn5_rival>\n";
}

namespace {

std::string hiscore_row(int id, int type, const char *area_code, const char *area_name,
                        unsigned area_score, unsigned local_score) {
  // The local holder, the average and "cr" are the same in every row, so rows are told apart by
  // chart, area holder and the two scores.
  return "<d>" + node("id", "u32", std::to_string(id)) + node("ty", "u32", std::to_string(type)) +
         node("a_sq", "str", area_code) + node("a_nm", "str", area_name) +
         node("a_sc", "u32", std::to_string(area_score)) + node("l_sq", "str", "LOCAL-0000-0001") +
         node("l_nm", "str", "SHOP") + node("l_sc", "u32", std::to_string(local_score)) +
         node("avg_sc", "u32", "8000000") + node("cr", "s32", "70000") + "</d>";
}

}  // namespace

std::string hiscore_answer_demo() {
  // Row 102 is held by the code and name the demo profile itself uses. The two rows with an
  // out-of-range "ty" or "id" come last, after both usable ones.
  return "<qn5_hiscore><sc>" + hiscore_row(101, 2, "AREA-0000-000001", "AREA", 9900000, 9500000) +
         hiscore_row(102, 0, "DEMO-0000-0001", "DEMO", 9000000, 9000000) +
         hiscore_row(103, 5, "BAD-TYPE", "BAD", 1, 1) + hiscore_row(1536, 0, "BAD-ID", "BAD", 1, 1) +
         "</sc></qn5_hiscore>\n";
}
