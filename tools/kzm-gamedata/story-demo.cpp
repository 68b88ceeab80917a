// The story-mode demo writer. Texts are plain ASCII.
#include "story-demo.h"

#include <sstream>
#include <vector>

namespace {

std::string story_value(const char *name, const char *type, const std::string &value) {
  return std::string("<") + name + " __type=\"" + type + "\">" + value + "</" + name + ">";
}

std::string s32(const char *name, int value) { return story_value(name, "s32", std::to_string(value)); }

struct DemoCharacter {
  int type, id, hp, atk, spd, crt, skill, card;
  const char *weak_ids;
  int hp1, hp2, hp3;
  const char *skill_name;
};

const DemoCharacter kCharacters[] = {
    {1, 1, 1000, 120, 400, 500, 1, 0, "", 0, 0, 0, "First Light"},
    {1, 4, 1400, 150, 350, 300, 11, 0, "", 0, 0, 0, "Twin Guard"},
    {2, 11, 600, 60, 500, 200, 11, 0, "", 0, 0, 0, "Chorus A"},
    {2, 12, 600, 60, 500, 200, 12, 0, "", 0, 0, 0, "Chorus B"},
    {2, 13, 600, 60, 500, 200, 13, 0, "", 0, 0, 0, "Chorus C"},
    {1, 39, 900, 100, 450, 400, 65, 0, "", 0, 0, 0, "Beyond the Table"},
    {3, 25, 8000, 200, 300, 100, 0, 0, "12, 7;x30", 300, 0, 0, ""},
    {3, 26, 3000, 90, 250, 100, 0, 0, "4", 1000, 2000, 0, ""},
    {4, 501, 500, 50, 300, 300, 0, 5, "", 0, 0, 0, ""},
};

struct StorySpan {
  int story, first, last;
};

std::vector<StorySpan> story_spans() {
  std::vector<StorySpan> spans = {{1, 1, 18}, {2, 19, 35}};
  for (int s = 3; s <= 23; ++s) spans.push_back({s, 36 + (s - 3) * 9, 36 + (s - 3) * 9 + 8});
  spans.push_back({24, 240, 252});
  for (int s = 25; s <= 33; ++s) spans.push_back({s, 253 + (s - 25) * 4, 253 + (s - 25) * 4 + 3});
  return spans;
}

struct DemoNode {
  int story = 0, next[3] = {0, 0, 0}, kind = 0, param1 = 0, param2 = 0, param3 = 0;
  std::string mission;
};

// A chain per story: a drama, missions, a battle before the last mission.
std::vector<DemoNode> story_nodes() {
  const int kEnd = 2147483647;
  std::vector<DemoNode> nodes(293);
  for (const StorySpan &span : story_spans()) {
    for (int n = span.first; n <= span.last; ++n) {
      DemoNode &node = nodes[n];
      node.story = span.story;
      node.next[0] = n == span.last ? kEnd : n + 1;
      if (n == span.first) {
        node.kind = 3;
        node.param2 = 1000 + span.story;
      } else if (n == span.last - 1) {
        node.kind = 18;
        node.param2 = 26;
      } else {
        node.kind = 5 + n % 4;
        node.param3 = 1 + n % 3;
        node.mission = "Mission " + std::to_string(n);
      }
    }
  }
  nodes[2].kind = 4;  // a second drama scene
  nodes[2].param2 = 1100;
  nodes[3] = {};
  nodes[3].story = 1;
  nodes[3].next[0] = 4;
  nodes[3].kind = 5;
  nodes[3].param3 = 1;
  nodes[3].mission = "Learn to work the radar";
  nodes[5].next[0] = 6;  // two ways to node 8
  nodes[5].next[1] = 7;
  nodes[6].next[0] = 8;
  nodes[248] = {};
  nodes[248].story = 24;
  nodes[248].next[0] = 249;
  nodes[248].kind = 18;
  nodes[248].param2 = 25;
  nodes[248].param3 = 8000;
  return nodes;
}

std::string node_row(int id, const DemoNode &n) {
  std::ostringstream x;
  x << "<node>" << s32("id", id) << s32("story", n.story) << "<next __type=\"s32\" __count=\"3\">"
    << n.next[0] << " " << n.next[1] << " " << n.next[2] << "</next>" << s32("kind", n.kind)
    << s32("param1", n.param1) << s32("param2", n.param2) << s32("param3", n.param3)
    << story_value("mission", "str", n.mission) << "</node>";
  return x.str();
}

std::string story_row(int s) {
  std::string x = "<story>" + s32("id", s) + s32("next_story", s < 33 ? s + 1 : 0) +
                  s32("prerequisite", s > 1 ? s - 1 : 0);
  if (s == 10) x += "<prerequisites __type=\"s32\" __count=\"3\">3 4 0</prerequisites>";
  x += s32("type", s % 5 == 0 ? 2 : 1) + story_value("event", "str", "DUMMY_AVAILABLE");
  x += story_value("place", "str", "Sector " + std::to_string(s));
  if (s == 5) x += s32("member", 4);
  if (s == 6) x += s32("item_kind", 5) + s32("item_id", 3) + s32("item_count", 1);
  return x + "</story>";
}

std::string item(int type, int id, int param) {
  return "<info>" + story_value("type", "u8", std::to_string(type)) +
         story_value("id", "u32", std::to_string(id)) +
         story_value("param", "u32", std::to_string(param)) + "</info>";
}

std::string story_info(int id, int progress, int param, int clears, unsigned route) {
  return "<info>" + s32("story_id", id) + s32("progress_id", progress) + s32("progress_param", param) +
         s32("clear_cnt", clears) + story_value("route_flg", "u32", std::to_string(route)) + "</info>";
}

}  // namespace

std::string character_param_file_demo() {
  std::ostringstream x;
  x << "<character_param_data>";
  int n = 0;
  for (const DemoCharacter &c : kCharacters) {
    x << "<param id=\"" << n++ << "\"><info>" << story_value("type", "u8", std::to_string(c.type))
      << story_value("type_id", "u32", std::to_string(c.id)) << s32("hp", c.hp) << s32("atk", c.atk)
      << s32("spd", c.spd) << s32("crt", c.crt) << s32("hp1", c.hp1) << s32("hp2", c.hp2)
      << s32("hp3", c.hp3) << story_value("skill", "u16", std::to_string(c.skill))
      << story_value("atk_attr", "u16", "1") << story_value("weak_attr", "u16", "2");
    if (c.card) x << story_value("geneca_id", "u32", std::to_string(c.card));
    if (*c.weak_ids) x << story_value("weak_id", "str", c.weak_ids);
    if (*c.skill_name)
      x << story_value("skill_name", "str", c.skill_name)
        << story_value("skill_explain", "str", std::string(c.skill_name) + " raises the party")
        << story_value("skill_explain_ret", "str", std::string(c.skill_name) + " worked");
    x << "</info></param>";
  }
  x << "<param id=\"" << n << "\"></param></character_param_data>\n";
  return x.str();
}

std::string story_db_file_demo() {
  std::ostringstream x;
  x << "<story_db>";
  std::vector<DemoNode> nodes = story_nodes();
  for (int id = 1; id < (int)nodes.size(); ++id)
    if (nodes[id].story) x << node_row(id, nodes[id]);
  for (int s = 1; s <= 33; ++s) x << story_row(s);
  int chapter = 1;
  auto add_chapter = [&x, &chapter](int first, int last, const std::string &name) {
    x << "<chapter>" << s32("id", chapter) << s32("first", first) << s32("last", last)
      << story_value("name", "str", name) << "</chapter><reward>" << s32("id", chapter - 1)
      << s32("chapter", chapter) << story_value("text1", "str", "1:B:100 2:P:200")
      << story_value("text2", "str", "3:B:300") << "</reward>";
    ++chapter;
  };
  add_chapter(1, 9, "Prologue");
  for (const StorySpan &span : story_spans())
    add_chapter(span.story == 1 ? 10 : span.first, span.last, "Episode " + std::to_string(span.story));
  x << "</story_db>\n";
  return x.str();
}

std::string story_load_answer_demo() {
  return "<qn5_load>" + story_value("result", "u8", "0") + story_value("name", "str", "DEMO") + "<item>" +
         item(8, 1, 300) + item(8, 4, 2000) + item(11, 4, 3) + item(11, 11, 1) + item(9, 4, 1) +
         item(5, 0, 10) + item(5, 1, 2) + item(4, 5, 2) + "</item><story>" +
         story_info(1, 5, 1, 0, 0x1f) + story_info(2, 40, 7, 0, 0) + story_info(3, 40, 0, 2, 0x1ff) +
         story_info(24, 248, 18270, 0, 0) + story_info(40, 1, 0, 0, 0) + "</story></qn5_load>\n";
}
