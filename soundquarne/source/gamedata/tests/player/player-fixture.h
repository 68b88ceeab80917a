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

// An empty request document (repeated names allowed) with its top node.
class RequestDocument {
 public:
  explicit RequestDocument(const char *top = "request") : memory_(1 << 15) {
    prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                           memory_.data(), (uint32_t)(memory_.size() * sizeof(uint64_t)));
    request = property_node_create(prop, nullptr, PROP_TYPE_VOID, top);
  }
  ~RequestDocument() { property_destroy(prop); }
  RequestDocument(const RequestDocument &) = delete;
  RequestDocument &operator=(const RequestDocument &) = delete;
  // Children of that name directly below node.
  static int Count(property_node node, const char *name) {
    int n = 0;
    for (property_node child = property_search(nullptr, node, name); child;
         child = property_node_traversal(child, PROP_TRAVERSE_NEXT_SAME))
      ++n;
    return n;
  }
  property prop = nullptr;
  property_node request = nullptr;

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
