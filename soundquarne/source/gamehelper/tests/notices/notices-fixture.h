// What the notice, policy-break, goods and navigator tests share: the card
// fixture (booted core, object table, common answers, the data tool's
// files) and answer documents read straight into their objects.
#ifndef GAMEHELPER_TESTS_NOTICES_FIXTURE_H
#define GAMEHELPER_TESTS_NOTICES_FIXTURE_H

#include <filesystem>
#include <string>
#include <vector>

#include "cards/cards-fixture.h"

namespace gamedata_test {

class NoticesTest : public CardsTest {
 protected:
  // The top node of document handed to read, while the document lives.
  template <typename Read>
  static void WithAnswer(const std::string &document, Read read) {
    std::vector<uint64_t> memory((1u << 20) / 8);
    property prop = property_mem_read(document.data(), (uint32_t)document.size(),
                                      PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                      memory.data(), (uint32_t)(memory.size() * 8));
    ASSERT_NE(prop, nullptr);
    read(property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST));
    property_destroy(prop);
  }
  static void ReadPolicyBreak(const std::string &document) {
    GetPolicyBreakGameData()->Reset();
    WithAnswer(document, [](property_node top) { GetPolicyBreakGameData()->ReadResponse(top); });
  }
  // A common answer document of the data tool, through the load flow.
  static void CommonDocument(const std::string &document) {
    const std::string open = "<qn5_common>", close = "</qn5_common>";
    ASSERT_EQ(document.compare(0, open.size(), open), 0);
    Common(document.substr(open.size(), document.size() - open.size() - close.size()));
  }
  void PutGameDbFile(const char *name, const std::string &bytes) {
    std::filesystem::create_directories(root_ + "/data/others/game_db");
    ASSERT_TRUE(PutFile((std::string("/data/others/game_db/") + name).c_str(), bytes));
  }
};

}  // namespace gamedata_test

#endif
