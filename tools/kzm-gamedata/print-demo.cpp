// The printed cards' demo documents, in the layouts the cabinet file and
// the game server use.
#include "print-demo.h"

#include <cstdio>
#include <sstream>

namespace {

// Writes three print documents as XML strings: the cabinet's history file, the server's history
// answer and its answer to a print. Entry fields are computed from the entry's index, so a
// misplaced or skipped entry shows in its values. The two histories differ in layout: the file has
// one element per option integer and times in seconds, the answer one array and times in
// milliseconds. Each function fills its own stream, so calls are independent.
constexpr int kFileEntries = 15;
constexpr int kAnswerEntries = 32;

void node(std::ostringstream &x, const std::string &name, const char *type, const std::string &value) {
  x << "<" << name << " __type=\"" << type << "\">" << value << "</" << name << ">";
}

std::string int_name(int k) {
  // "option_int_07" takes 14 bytes with its terminator; the buffer has room for indices of up to
  // four digits.
  char name[16];
  std::snprintf(name, sizeof name, "option_int_%02d", k);
  return name;
}

void file_entry(std::ostringstream &x, int i) {
  x << "<history>";
  node(x, "print_id", "s32", std::to_string(2015 - i));
  node(x, "card_id", "s32", std::to_string(100 + i));
  node(x, "remain", "s32", std::to_string(i % 3));
  // Falls with the index like the print id, which keeps the newest entry first: entry 14 has id
  // 2001 and time 1764999160.
  node(x, "print_time", "u32", std::to_string(1765000000 - 60 * i));
  node(x, "option_str_0", "str", "player" + std::to_string(i));
  node(x, "option_str_1", "str", "g" + std::to_string(i));
  node(x, "option_str_2", "str", "");
  node(x, "option_str_3", "str", "");
  for (int k = 0; k < 32; ++k) {
    if (i == 4 && k == 7)
      node(x, int_name(k), "str", "seven");
    else
      node(x, int_name(k), "s32", std::to_string(1000 * i + k));
  }
  node(x, "oc_type", "s32", std::to_string(7 + i % 10));
  node(x, "oc_param", "s32", std::to_string(i));
  x << "</history>";
}

void answer_entry(std::ostringstream &x, int i) {
  x << "<history>";
  node(x, "print_id", "s32", std::to_string(5000 + i));
  node(x, "card_id", "s32", std::to_string(200 + i));
  node(x, "remain", "s32", std::to_string(i));
  // Multiplied as unsigned long long, because the milliseconds (about 1.765e12) do not fit in 32
  // bits.
  node(x, "print_time", "u64", std::to_string((1765000000ull + (unsigned)i) * 1000ull));
  node(x, "option_str_0", "str", "\xe3\x82\xab\xe3\x83\xbc\xe3\x83\x89" + std::to_string(i));
  node(x, "option_str_1", "str", "");
  node(x, "option_str_2", "str", "");
  node(x, "option_str_3", "str", "");
  x << "<option_int __type=\"s32\" __count=\"32\">";
  // The space goes before every number but the first, and the 32 rounds must match the __count
  // above.
  for (int k = 0; k < 32; ++k) x << (k ? " " : "") << i + k;
  x << "</option_int>";
  node(x, "oc_type", "s32", "9");
  node(x, "oc_param", "s32", "50");
  x << "</history>";
}

}  // namespace

std::string rc_history_file_demo() {
  std::ostringstream x;
  x << "<?xml version=\"1.0\"?><genesis_card>";
  for (int i = 0; i < kFileEntries; ++i) file_entry(x, i);
  node(x, "test_count", "s32", "4");
  node(x, "total_count", "s32", "40");
  x << "</genesis_card>\n";
  return x.str();
}

std::string print_history_answer_demo() {
  std::ostringstream x;
  x << "<?xml version=\"1.0\"?><genesis_card_history><genesis_card>";
  for (int i = 0; i < kAnswerEntries; ++i) answer_entry(x, i);
  x << "</genesis_card></genesis_card_history>\n";
  return x.str();
}

std::string print_answer_demo() {
  std::ostringstream x;
  x << "<?xml version=\"1.0\"?><genesis_card_print>";
  // Pairs of index and print id; the two outside indices come after the valid ones.
  const int slots[][2] = {{0, 7001}, {1, 7002}, {40, 7040}, {-1, 7099}};
  for (const auto &slot : slots) {
    x << "<genesis_card>";
    node(x, "index", "s32", std::to_string(slot[0]));
    node(x, "print_id", "s32", std::to_string(slot[1]));
    x << "</genesis_card>";
  }
  x << "<after_ticket>";
  node(x, "ticket_id", "s32", "31");
  node(x, "param", "s32", "5");
  x << "</after_ticket><after_power>";
  node(x, "generator_id", "s32", "3");
  node(x, "param", "s32", "120");
  x << "</after_power></genesis_card_print>\n";
  return x.str();
}
