// The demo present list, goods campaign and policy-break answers.
#include "notices-demo.h"

#include <sstream>
#include <vector>

namespace {

constexpr int kPresentWorks = 600;

std::string escape_fragment(const std::string &text) {
  std::string out;
  for (char c : text) out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  return out;
}

struct GoodsDemoFragment {
  unsigned id;
  int factory, goods, remove;
  std::vector<std::string> texts;  // concatenated into the fragment
};

std::string typed_node(const char *name, const char *type, const std::string &value) {
  return std::string("<") + name + " __type=\"" + type + "\">" + value + "</" + name + ">";
}

std::vector<GoodsDemoFragment> goods_fragments() {
  return {
      {1600, 3, 11, 0,
       {typed_node("factory_id", "u8", "3") + typed_node("goodsindex", "str", "A1"),
        typed_node("goodsname", "str", "Cap") + typed_node("imagetexture", "str", "goods/cap_01"),
        typed_node("reserve", "u32", "1")}},
      {1601, 3, 13, 0, {"<factory_id __type=\"u8\">3</factory", "_id><goodsname"}},
      {1602, 3, 12, 0, {typed_node("factory_id", "u8", "3") + typed_node("goodsindex", "str", "B2")}},
      {1603, 3, 21, 0, {typed_node("goodsname", "str", "Badge Gold"), typed_node("imagetexture", "str", "badge_gold")}},
      {1604, 5, 22, 1, {}},
      {1605, 44, 31, 0, {typed_node("factory_id", "u8", "44") + typed_node("goodsname", "str", "Far Away")}},
      {1606, 3, 11, 0,
       {"<display_adj>" + typed_node("include_reserve", "u32", "1") + typed_node("inventory_str", "str", "Waiting A"),
        typed_node("overorder_str", "str", "Over A") + "</display_adj>"}},
      {1607, 3, 11, 0, {"<display_adj>" + typed_node("inventory_str", "str", "Waiting B") + "</display_adj>"}},
  };
}

void write_fragment(std::ostringstream &x, const GoodsDemoFragment &f) {
  x << "<info><extend_id __type=\"u32\">" << f.id << "</extend_id><extend_type __type=\"s32\">16</extend_type>";
  const int nums[5] = {0, f.factory, f.goods, 0, f.remove};
  for (int k = 0; k < 5; ++k) x << typed_node(("param_num_" + std::to_string(k + 1)).c_str(), "s32", std::to_string(nums[k]));
  for (size_t k = 0; k < 5; ++k)
    x << typed_node(("param_str_" + std::to_string(k + 1)).c_str(), "str",
              k < f.texts.size() ? escape_fragment(f.texts[k]) : "");
  x << "</info>";
}

void write_factory_goods(std::ostringstream &x, int factory, int goods, const char *name, const char *tex) {
  x << "<info>" << typed_node("factory_id", "u8", std::to_string(factory)) << typed_node("goods_id", "s32", std::to_string(goods))
    << typed_node("goods_type", "u8", "1") << typed_node("name", "str", name) << typed_node("tex_name", "str", tex)
    << typed_node("stock_num", "s32", "4") << "</info>";
}

struct PolicyBreakDemoMusic {
  int no, point, music_id;
};

void write_event(std::ostringstream &x, int id, int target, int exp, unsigned long long start,
                 unsigned long long end, const std::vector<PolicyBreakDemoMusic> &musics) {
  x << "<info>" << typed_node("id", "s32", std::to_string(id)) << typed_node("target_id", "s32", std::to_string(target))
    << typed_node("exp", "s32", std::to_string(exp)) << typed_node("start_date", "u64", std::to_string(start))
    << typed_node("end_date", "u64", std::to_string(end));
  for (const PolicyBreakDemoMusic &m : musics)
    x << "<music>" << typed_node("no", "s32", std::to_string(m.no)) << typed_node("point", "s32", std::to_string(m.point))
      << typed_node("music_id", "s32", std::to_string(m.music_id)) << "</music>";
  x << "</info>";
}

}  // namespace

std::string present_db_file_demo() {
  std::ostringstream x;
  x << "<presentdb>";
  for (int i = 0; i < kPresentWorks; ++i)
    x << "<work>" << typed_node("creatorid", "u32", std::to_string(1 + i % 3))
      << typed_node("type", "u16", i % 2 == 0 ? "2" : "3") << typed_node("workid", "u32", std::to_string(i)) << "</work>";
  x << "</presentdb>";
  return x.str();
}

std::string goods_common_answer_demo() {
  std::ostringstream x;
  x << "<qn5_common><event><info>" << typed_node("event_id", "str", "FACTORY 3,5,300")
    << "</info></event><quarn_factory><goods>";
  write_factory_goods(x, 3, 21, "Badge", "goods/badge_01");
  write_factory_goods(x, 5, 22, "Mug", "badge_02");
  x << "</goods></quarn_factory><extend>";
  for (const GoodsDemoFragment &f : goods_fragments()) write_fragment(x, f);
  x << "</extend></qn5_common>";
  return x.str();
}

std::string policy_break_answer_demo() {
  std::ostringstream x;
  x << "<qn5_load><pb>";
  write_event(x, 7, 1, 300, 1546300800123ull, 1548979200999ull, {{0, 100, 101}, {1, 300, 102}, {2, 600, 103}});
  write_event(x, 7, 2, 50, 1546300800000ull, 1546387200000ull, {});
  write_event(x, 9, 3, 0, 1546300800000ull, 1546387200000ull, {{5, 900, 101}, {0, 200, 104}});
  x << "<energy>" << typed_node("target_id", "s32", "1") << typed_node("energy", "s32", "1200") << "</energy>";
  x << "<energy>" << typed_node("target_id", "s32", "2") << typed_node("energy", "s32", "40") << "</energy>";
  x << "</pb></qn5_load>";
  return x.str();
}

std::string policy_break_save_answer_demo() {
  return "<qn5_save_pb>" + typed_node("result", "s8", "0") + typed_node("after", "s32", "450") + "</qn5_save_pb>";
}
