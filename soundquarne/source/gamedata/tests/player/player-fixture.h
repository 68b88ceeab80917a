// What the player-side tests share: the store fixture (booted core, a
// temporary "/data") and answer documents read from XML text.
#ifndef GAMEDATA_TESTS_PLAYER_FIXTURE_H
#define GAMEDATA_TESTS_PLAYER_FIXTURE_H

#include <filesystem>
#include <string>
#include <vector>

#include "kzm-property.h"
#include "store/store-fixture.h"

namespace gamedata_test {

// A document read from XML text into memory the object owns.
class AnswerDocument {
 public:
  explicit AnswerDocument(const std::string &xml) : memory_(1 << 17) {
    prop = property_mem_read(xml.data(), (uint32_t)xml.size(),
                             PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                             memory_.data(), (uint32_t)(memory_.size() * sizeof(uint64_t)));
  }
  ~AnswerDocument() {
    if (prop) property_destroy(prop);
  }
  AnswerDocument(const AnswerDocument &) = delete;
  AnswerDocument &operator=(const AnswerDocument &) = delete;
  // The document's top element.
  property_node Top() const {
    return property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST);
  }
  property prop = nullptr;

 private:
  std::vector<uint64_t> memory_;
};

class PlayerTest : public StoreTest {
 protected:
  // Writes a file of the game's "/data/others".
  bool PutOthersFile(const char *name, const std::string &bytes) {
    std::filesystem::create_directories(root_ + "/data/others");
    return PutFile((std::string("/data/others/") + name).c_str(), bytes);
  }
};

}  // namespace gamedata_test

#endif
