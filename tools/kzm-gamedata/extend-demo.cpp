// The demo extend entries. The first nodes carry what the game acts on;
// filler entries then cycle through every type up to node 256, and the
// nodes after it hold settings that must never apply.
#include "extend-demo.h"

#include <sstream>
#include <vector>

namespace {

constexpr int kExtendNodes = 300, kReadNodes = 256, kTypes = 18;

struct DemoExtend {
  int type;
  unsigned id;
  int nums[5];
  std::vector<std::string> texts;
};

std::string escape_text(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

std::vector<DemoExtend> meaningful_entries() {
  return {
      // The bonus table: every key, one with a marked-up text behind ":".
      {12,
       1200,
       {0, 0, 0, 0, 0},
       {"createrbonus:5,6", "staffbonus:31,58", "vqtbonus:1,60,3,25", "blasterenergy:12,1",
        "blasterstr:0,Blaster text zero"}},
      {12,
       1201,
       {0, 0, 0, 0, 0},
       {"blasterstr:2,Blaster text two", ":blasterstr:1,[c:ff0000]Marked[/c]",
        "blasterstr:3,[c:00ff00]Ignored without colon[/c]", "unknownkey:1", ""}},
      // The rank table: every key.
      {6,
       600,
       {0, 0, 0, 0, 0},
       {"vqt:7,11,12", "coursemask:3,10,10,\"11\"", "rankstr:1L10,20:Rank text one", "ranklimit:100,200",
        "matchingver:3"}},
      {6, 601, {0, 0, 0, 0, 0}, {"rot2effect:1231,10115,4700,", "rankstr:0R5,6:Rank text zero", "", "", ""}},
      // Music bonuses (first number 4) and an appeal-card bonus (6).
      {3, 302, {4, 1, 2500, 2, 3}, {"", "スペシャル", "SPECIAL DEMO A", "101,12-", ""}},
      {3, 301, {4, 2, 30, 1, 0}, {"", "ボーナス", "BONUS FIRST LIGHT", "12-", ""}},
      {3, 303, {6, 3, 40, 1, 80}, {"", "カード", "CARD BONUS", "4001,4011", ""}},
      // Keyed station texts (first number 4), ranked by the third number.
      {1, 100, {4, 1, 10, 0, 0}, {"", "Station text low", "", "", ""}},
      {1, 101, {4, 2, 30, 0, 0}, {"", "Station text high", "", "", ""}},
      {1, 102, {4, 1, 20, 0, 0}, {"", "Station text [val VeskCdCampaign]", "", "", ""}},
      {1, 103, {2, 0, 0, 0, 0}, {"", "Another key", "", "", ""}},
      // Event lines: progress, value, a campaign-only one and texts that
      // hold conversions no number belongs to.
      {14, 1400, {0, 5, 1, 3, 0}, {"Constant:3 PlayMusic:7,12", "進捗 %d", "Progress %d of 5", "", ""}},
      {14, 1401, {0, 6, 2, 10, 0}, {"PlayGenre:1,2 Constant:1", "値 %d", "Value %05d%% %n%s%08x", "", ""}},
      {14, 1402, {0, 7, 2, 1, 1}, {"Constant:12", "キャンペーン %d", "Campaign %d", "", ""}},
      {14, 1403, {0, 0, 2, 1, 0}, {"Constant:1", "", "No event number", "", ""}},
      {14, 1404, {0, 8, 3, 1, 0}, {"Constant:1", "", "Text type 3", "", ""}},
      // Types no node should ever land in.
      {18, 1800, {0, 0, 0, 0, 0}, {"createrbonus:77,77", "", "", "", ""}},
      {-1, 1801, {0, 0, 0, 0, 0}, {"createrbonus:78,78", "", "", "", ""}},
  };
}

void write_entry(std::ostringstream &x, const DemoExtend &e) {
  x << "<info><extend_id __type=\"u32\">" << e.id << "</extend_id><extend_type __type=\"s32\">" << e.type
    << "</extend_type>";
  for (int k = 0; k < 5; ++k)
    x << "<param_num_" << k + 1 << " __type=\"s32\">" << e.nums[k] << "</param_num_" << k + 1 << ">";
  // Every text node is written, empty ones too: the answer loads without a
  // missing-node warning.
  for (size_t k = 0; k < 5; ++k)
    x << "<param_str_" << k + 1 << " __type=\"str\">" << (k < e.texts.size() ? escape_text(e.texts[k]) : "")
      << "</param_str_" << k + 1 << ">";
  x << "</info>";
}

}  // namespace

std::string extend_answer_demo() {
  std::vector<DemoExtend> entries = meaningful_entries();
  for (int n = (int)entries.size(); n < kReadNodes; ++n) {
    int type = n % kTypes;
    // Filler keeps to keys and first numbers nothing reads.
    entries.push_back(
        {type, 10000u + (unsigned)n, {100 + n % 7, n % 5, n, 0, 0}, {"filler:" + std::to_string(n)}});
  }
  for (int n = kReadNodes; n < kExtendNodes; ++n)
    entries.push_back(
        {12, 20000u + (unsigned)n, {0, 0, 0, 0, 0}, {"createrbonus:99,99", "vqtbonus:9,9,9,9"}});
  std::ostringstream x;
  x << "<extend>";
  for (const DemoExtend &e : entries) write_entry(x, e);
  x << "</extend>";
  return x.str();
}

std::string festival_answer_demo() {
  std::ostringstream x;
  x << "<festival><fes_id __type=\"s32\">3</fes_id><fes_name __type=\"str\">デモ祭 Demo Festival</fes_name>"
       "<time_start __type=\"u64\">1765000000000</time_start><time_end "
       "__type=\"u64\">1767000000999</time_end>"
       "<shop_start __type=\"u64\">1765500000000</shop_start><shop_end "
       "__type=\"u64\">1766500000000</shop_end>"
       "<is_open __type=\"bool\">1</is_open><is_shop __type=\"bool\">0</is_shop>";
  for (int i = 0; i < 3; ++i)
    x << "<catalog><catalog_id __type=\"s32\">" << 30 + i << "</catalog_id><catalog_type __type=\"s32\">" << i
      << "</catalog_type><price __type=\"s32\">" << 100 * (i + 1) << "</price><item_type __type=\"s32\">"
      << 2 + i << "</item_type><item_id __type=\"s32\">" << 4001 + i << "</item_id><param __type=\"s32\">"
      << i * 7 << "</param><num __type=\"s32\">" << i + 1 << "</num></catalog>";
  x << "</festival>";
  return x.str();
}
