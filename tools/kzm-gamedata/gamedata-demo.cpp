// The demo writer. Documents are written as XML text: the loaders tell the
// form from the content, and text keeps the demo readable. Record bytes
// follow a fixed pattern of the record's name and size.
#include "gamedata-demo.h"

#include "cards-demo.h"
#include "extend-demo.h"
#include "jacket-demo.h"
#include "link-demo.h"
#include "music-demo.h"
#include "notices-demo.h"
#include "player-demo.h"
#include "print-demo.h"
#include "story-demo.h"
#include "story-scripts-demo.h"
#include "report-demo.h"
#include "skill-demo.h"
#include "taboo-demo.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Turns a line-based description into a folder of demo XML files. parse fills a Demo,
// common_answer and record_document build text from it, and write_file stores the results; the
// remaining documents come from the sibling demo modules and do not depend on the description.
// Errors travel as a message in *error plus a false or -1 result, and the first failure ends the
// run, leaving the files already written in place. The game's data folder can also be written
// alone through gamedata_demo_write_data_others, which the full run calls too.
struct Demo {
  std::vector<std::string> events;
  // Kept as raw text after the key; common_answer splits them into numbers.
  std::vector<std::string> limited, stock, campaigns;
  // Two names for the same shop, each going into its own copy of the common answer.
  std::string shop_name, shop_name_gbk40;
  // Record name and its size in bytes, which parse keeps above zero.
  std::vector<std::pair<std::string, size_t>> records;
  std::vector<std::string> damaged;
};

// A description line cannot show a tab clearly, so a backslash followed by t stands for one. Other
// backslashes are kept, and there is no way to escape the pair: two backslashes and a t become one
// backslash and a tab.
std::string unescape_tabs(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 't') {
      out += '\t';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Works in one pass over the input, so the & of an entity it has just written is not escaped
// again. Quotes stay as they are, which suits element text but not attribute values.
std::string escape_xml(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// Reads "key rest-of-line" items into *demo. List keys add an entry per line, while a repeated
// shop name replaces the earlier one. The returns use the comma operator to set the message and
// yield false. On failure *demo may be partly filled, so the caller must drop it.
bool parse(const std::string &path, Demo *demo, std::string *error) {
  std::error_code ec;
  // Checked before opening because a folder can open as a stream and fail only when it is read.
  if (!std::filesystem::is_regular_file(path, ec)) return *error = path + ": not a readable file", false;
  std::ifstream in(path);
  if (!in) return *error = "cannot read " + path, false;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before any check, so messages name the right line and blank or comment lines count
    // as well.
    ++number;
    // Every line of the description ends with a line feed; one that does
    // not is the end of a file cut short.
    if (in.eof()) return *error = path + ":" + std::to_string(number) + ": the description is cut short", false;
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find(' ');
    // Without a space the whole line is the key and the rest is empty. Only the first space
    // separates, so further spaces stay part of the value.
    std::string key = line.substr(0, space), rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (key == "event") demo->events.push_back(unescape_tabs(rest));
    else if (key == "limited") demo->limited.push_back(rest);
    else if (key == "stock") demo->stock.push_back(rest);
    else if (key == "campaign") demo->campaigns.push_back(rest);
    else if (key == "shop_name") demo->shop_name = rest;
    else if (key == "shop_name_gbk40") demo->shop_name_gbk40 = rest;
    else if (key == "damaged") demo->damaged.push_back(rest);
    else if (key == "record") {
      std::istringstream fields(rest);
      std::string name;
      size_t size = 0;
      // A missing or unreadable size fails the extraction; a size of zero is refused separately.
      // Anything after the two fields is ignored.
      if (!(fields >> name >> size) || size == 0) return *error = path + ":" + std::to_string(number) + ": bad record", false;
      demo->records.push_back({name, size});
    } else {
      return *error = path + ":" + std::to_string(number) + ": unknown item " + key, false;
    }
  }
  // The loop ends both at the end of the file and on a read error; this tells the two apart.
  if (in.bad()) return *error = "cannot read " + path, false;
  // Only a file without a single line fails here. One that holds nothing but comments passes and
  // gives an empty Demo.
  if (number == 0) return *error = path + ": the description is empty", false;
  return true;
}

// The shop name is a parameter of its own so that the same description can yield two documents
// differing in nothing else. Groups are joined in a fixed order, and the helper functions' groups
// are inserted unescaped as finished XML.
std::string common_answer(const Demo &demo, const std::string &shop_name) {
  std::ostringstream x;
  x << "<qn5_common>" << lirven_link_answer_demo() << "<music_limited>";
  for (const std::string &item : demo.limited) {
    std::istringstream f(item);
    int id = 0, type = 0, limited = 0;
    // Fields missing at the end of the item stay 0 without an error: "12 3" gives music 12, type
    // 3, limited 0.
    f >> id >> type >> limited;
    x << "<info><music_id __type=\"s32\">" << id << "</music_id><music_type __type=\"u8\">" << type
      << "</music_type><limited __type=\"u8\">" << limited << "</limited></info>";
  }
  x << "</music_limited><event>";
  // Event text is free text from the description, so it needs escaping, unlike the numbers around
  // it.
  for (const std::string &event : demo.events)
    x << "<info><event_id __type=\"str\">" << escape_xml(event) << "</event_id></info>";
  x << "</event><quarn_factory><stock>";
  for (const std::string &item : demo.stock) {
    std::istringstream f(item);
    int factory = 0, goods = 0, status = 0;
    // Wider than the other fields because the node it fills is a u64.
    unsigned long long date = 0;
    f >> factory >> goods >> status >> date;
    x << "<info><factory_id __type=\"u8\">" << factory << "</factory_id><goods_id __type=\"s32\">"
      << goods << "</goods_id><status __type=\"s32\">" << status
      << "</status><get_refid __type=\"str\">DEMOREFID" << goods
      << "</get_refid><get_date __type=\"u64\">" << date << "</get_date></info>";
  }
  x << "</stock></quarn_factory><campaign>";
  for (const std::string &item : demo.campaigns) {
    std::istringstream f(item);
    int id = 0, stock = 0;
    f >> id >> stock;
    x << "<stock><campaign_id __type=\"s32\">" << id << "</campaign_id><stock_num __type=\"s32\">"
      << stock << "</stock_num></stock>";
  }
  // The collaboration campaign's prize entries, one of each status: in
  // stock, won, exchanged, past its time.
  for (int status = 0; status < 4; ++status)
    x << "<entry><entry_no __type=\"s32\">" << status + 1 << "</entry_no><status __type=\"s32\">" << status
      << "</status><refid __type=\"str\">" << (status == 0 ? "" : "DEMOREFID" + std::to_string(status))
      << "</refid><card_number __type=\"str\">" << (status == 0 ? "" : "E00400000000000" + std::to_string(status))
      << "</card_number><date __type=\"u64\">" << (status == 0 ? 0 : 1766000000000ull) << "</date></entry>";
  x << "</campaign>" << music_overrides_demo() << appeal_card_answer_demo()
    << extend_answer_demo() << festival_answer_demo() << "<setting><shop_name __type=\"str\">" << escape_xml(shop_name)
    << "</shop_name><gameover_url __type=\"str\">http://demo.invalid/gameover</gameover_url>"
       "</setting></qn5_common>\n";
  return x.str();
}

// The name becomes an element name unescaped, so it must be valid as one. Two hex digits are
// written per byte, and names of equal length give equal bytes.
std::string record_document(const std::string &name, size_t size) {
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < size; ++i) {
    // The cast keeps the low eight bits. For a four-letter name the bytes start 68, 75 (44, 4b in
    // hex). 7 * 256 is a multiple of 256, so without i >> 8 the pattern would repeat every 256
    // bytes; with it, byte 256 is 69 instead of 68.
    uint8_t byte = (uint8_t)(name.size() * 17 + i * 7 + (i >> 8));
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return "<cabinet><" + name + " __type=\"bin\">" + hex + "</" + name + "></cabinet>\n";
}

// Replaces an existing file. Binary mode keeps line feeds as they are on every platform.
bool write_file(const std::filesystem::path &path, const std::string &bytes, std::string *error) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  // A failed open leaves the stream in its failed state, so this one check covers opening as well
  // as writing.
  if (!out) return *error = "cannot write " + path.string(), false;
  return true;
}

// The && chain stops at the first file that fails, which keeps that file's message in *error.
bool write_skill_answers(const std::filesystem::path &out, std::string *error) {
  return write_file(out / "skill_courses.xml", skill_course_answer_demo(), error) &&
         write_file(out / "skill_results.xml", skill_result_answer_demo(), error) &&
         write_file(out / "floor_infection.xml", floor_infection_answer_demo(), error) &&
         write_file(out / "creator_items.xml", creator_item_answer_demo(), error) &&
         write_file(out / "serial_code.xml", serial_code_answer_demo(true), error) &&
         write_file(out / "serial_code_no_block.xml", serial_code_answer_demo(false), error) &&
         write_file(out / "stage_report.xml", stage_report_demo(), error) &&
         write_file(out / "play_end_report.xml", play_end_report_demo(), error);
}

// The present list lies one folder down, as the game opens it.
bool write_present_db(const std::filesystem::path &others, std::string *error) {
  std::error_code ec;
  // Creates the parent folders too. An existing folder is no error, which is why ec is tested and
  // not the returned bool.
  std::filesystem::create_directories(others / "game_db", ec);
  if (ec) return *error = "cannot create " + (others / "game_db").string(), false;
  return write_file(others / "game_db" / "present_db.xml", present_db_file_demo(), error);
}

// The story scripts lie one folder down, as the game opens them.
bool write_story_scripts(const std::filesystem::path &others, std::string *error) {
  std::error_code ec;
  std::filesystem::create_directories(others / "story", ec);
  if (ec) return *error = "cannot create " + (others / "story").string(), false;
  return write_file(others / "story" / "story_scripts.xml", story_scripts_file_demo(), error);
}

}  // namespace

// Returns 0 when everything is written and -1 with *error set otherwise.
int gamedata_demo_write(const std::string &description, const std::string &out_dir,
                        std::string *error) {
  Demo demo;
  // Parsed before anything is created, so a faulty description leaves the output folder untouched.
  if (!parse(description, &demo, error)) return -1;
  std::filesystem::path out(out_dir);
  std::error_code ec;
  // Creating the inner folder also creates out_dir itself, which the files below need.
  std::filesystem::create_directories(out / "damaged", ec);
  if (ec) return *error = "cannot create " + out_dir, -1;
  if (!write_file(out / "common.xml", common_answer(demo, demo.shop_name), error) ||
      !write_file(out / "common-gbk40.xml", common_answer(demo, demo.shop_name_gbk40), error))
    return -1;
  std::filesystem::create_directories(out / "others", ec);
  if (ec) return *error = "cannot create " + out_dir, -1;
  // The helpers report in two ways: write_file and write_skill_answers return true on success,
  // while the gamedata_demo_write functions return 0, hence the mix of ! and != 0 in this chain.
  if (gamedata_demo_write_data_others((out / "others").string(), error) != 0 ||
      !write_file(out / "music_db_1536.xml", music_db_generated(1536), error) ||
      !write_file(out / "music_record.xml", music_record_answer_demo(), error) ||
      !write_file(out / "play_start.xml", play_start_answer_demo(), error) ||
      !write_file(out / "player_load.xml", player_load_answer_demo(0), error) ||
      !write_file(out / "player_load_none.xml", player_load_answer_demo(1), error) ||
      !write_file(out / "player_load_name.xml", player_load_answer_demo(2), error) ||
      !write_file(out / "player_save.xml", player_save_request_demo(), error) ||
      !write_file(out / "automation_tracks.xml", automation_track_answer_demo(), error) ||
      !write_file(out / "automation_records.xml", automation_record_answer_demo(), error) ||
      !write_file(out / "rivals.xml", rival_answer_demo(), error) ||
      !write_file(out / "hiscore.xml", hiscore_answer_demo(), error) ||
      !write_file(out / "buy.xml", buy_answer_demo(), error) ||
      !write_file(out / "player_load_story.xml", story_load_answer_demo(), error) ||
      !write_skill_answers(out, error) ||
      !write_file(out / "goods_common.xml", goods_common_answer_demo(), error) ||
      !write_file(out / "policy_break.xml", policy_break_answer_demo(), error) ||
      !write_file(out / "policy_break_save.xml", policy_break_save_answer_demo(), error) ||
      gamedata_demo_write_jackets((out / "music").string(), {music_demo_title, kMusicDemoArtist}, error) != 0)
    return -1;
  if (!write_file(out / "rc_history.xml", rc_history_file_demo(), error) ||
      !write_file(out / "print_history.xml", print_history_answer_demo(), error) ||
      !write_file(out / "print.xml", print_answer_demo(), error))
    return -1;
  // The record name is also part of the file name, so it must be usable in both places.
  for (const auto &record : demo.records)
    if (!write_file(out / ("rb_" + record.first + ".xml"), record_document(record.first, record.second), error))
      return -1;
  // Damaged: a record cut in the middle of its node, and a foreign document.
  for (size_t i = 0; i < demo.damaged.size(); ++i) {
    const std::string &name = demo.damaged[i];
    // Always 16 bytes, whatever size a record line gives the same name.
    std::string whole = record_document(name, 16);
    // Even positions in the list get the cut record, odd ones the foreign document, so two entries
    // are needed to cover both. For a name of L letters the text has 70 + 2L characters and is cut
    // at 35 + L, while the hex starts after 24 + L: the cut always falls after 11 of the 32
    // digits, in the middle of a byte.
    std::string bytes = i % 2 == 0 ? whole.substr(0, whole.size() / 2) : "<other><x>1</x></other>\n";
    if (!write_file(out / "damaged" / ("rb_" + name + ".xml"), bytes, error)) return -1;
  }
  return 0;
}

// Creates the folder itself, so it needs no earlier call to gamedata_demo_write.
int gamedata_demo_write_data_others(const std::string &dir, std::string *error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return *error = "cannot create " + dir, -1;
  std::filesystem::path others(dir);
  // Evaluated left to right and stopped at the first failure. The last two helpers make their own
  // subfolders under the folder created above.
  bool written = write_file(others / "music_db.xml", music_db_demo(), error) &&
                 write_file(others / "appeal_card.xml", appeal_card_file_demo(), error) &&
                 write_file(others / "akaname_parts.xml", akaname_parts_file_demo(), error) &&
                 write_file(others / "taboo", taboo_file_demo(), error) &&
                 write_file(others / "genesis_card.xml", genesis_card_file_demo(), error) &&
                 write_file(others / "character_param.xml", character_param_file_demo(), error) &&
                 write_file(others / "story_db.xml", story_db_file_demo(), error) &&
                 write_present_db(others, error) &&
                 write_story_scripts(others, error);
  return written ? 0 : -1;
}
