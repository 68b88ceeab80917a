// What the extend tests share: the music fixture with the setting lines
// installed in the common answer, answers built from extend entries, and
// the software region chosen per test.
#ifndef GAMEHELPER_TESTS_EXTEND_FIXTURE_H
#define GAMEHELPER_TESTS_EXTEND_FIXTURE_H

#include <string>
#include <vector>

#include "gamehelper-bonus.h"
#include "gamehelper-extend.h"
#include "gamehelper-player.h"
#include "kzm-std.h"
#include "musicdata/music-fixture.h"
#include "ovm-serv.h"

namespace gamedata_test {

struct TestExtend {
  int32_t type;
  uint32_t id;
  std::vector<int32_t> nums;
  std::vector<std::string> texts;  // UTF-8, as the answer carries them
};

class ExtendTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    OvmServ::SetSettingLineAppliers(ApplyBonusSettings, ApplyRankSettings);
    Region("A");
  }
  void TearDown() override {
    OvmServ::SetSettingLineAppliers(nullptr, nullptr);
    ResetBonusParameters();
    Region("J");
    MusicTest::TearDown();
  }
  // The software region by its letter, read afresh.
  static void Region(const char *letter) {
    std_setenv("/env/profile/soft_id_code", (std::string("JRM:") + letter + ":A:A:2026121900").c_str());
    *ProcessCabinetQueryCache() = CabinetQueryCache{};
  }
  static std::string EscapeText(const std::string &text) {
    std::string out;
    for (char c : text) out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return out;
  }
  static std::string Entries(const std::vector<TestExtend> &entries) {
    std::string x = "<extend>";
    for (const TestExtend &e : entries) {
      x += "<info><extend_type __type=\"s32\">" + std::to_string(e.type) + "</extend_type>";
      x += "<extend_id __type=\"u32\">" + std::to_string(e.id) + "</extend_id>";
      for (size_t k = 0; k < e.nums.size(); ++k)
        x += "<param_num_" + std::to_string(k + 1) + " __type=\"s32\">" + std::to_string(e.nums[k]) +
             "</param_num_" + std::to_string(k + 1) + ">";
      for (size_t k = 0; k < e.texts.size(); ++k)
        x += "<param_str_" + std::to_string(k + 1) + " __type=\"str\">" + EscapeText(e.texts[k]) +
             "</param_str_" + std::to_string(k + 1) + ">";
      x += "</info>";
    }
    return x + "</extend>";
  }
  // A common answer of the groups given, through the answer handler.
  static void Answer(const std::string &groups) {
    std::string document = "<qn5_common>" + groups + "</qn5_common>";
    std::vector<uint64_t> memory((1u << 20) / 8);
    property prop = property_mem_read(document.data(), (uint32_t)document.size(),
                                      PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                      memory.data(), (uint32_t)(memory.size() * 8));
    ASSERT_NE(prop, nullptr);
    property_node top = property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST);
    ASSERT_TRUE(OvmServ::OnCommonAnswer(top));
    property_destroy(prop);
  }
  static void AnswerEntries(const std::vector<TestExtend> &entries) { Answer(Entries(entries)); }
  // One entry of the type per five lines.
  static void AnswerLines(int32_t type, const std::vector<std::string> &lines) {
    std::vector<TestExtend> entries;
    for (size_t i = 0; i < lines.size(); i += 5)
      entries.push_back(
          {type,
           (uint32_t)i,
           {},
           std::vector<std::string>(lines.begin() + i, lines.begin() + std::min(i + 5, lines.size()))});
    AnswerEntries(entries);
  }
};

}  // namespace gamedata_test

#endif
