// What the music-select and unlock tests share beyond the chart fixture:
// event entries delivered as a common answer through the request
// stand-in, and answer documents read from text.
#ifndef GAMEHELPER_TESTS_MUSIC_QUERY_FIXTURE_H
#define GAMEHELPER_TESTS_MUSIC_QUERY_FIXTURE_H

#include <string>
#include <vector>

#include "musicdata/music-fixture.h"
#include "network-answers.h"

namespace gamedata_test {

class MusicQueryTest : public MusicTest {
 protected:
  void TearDown() override {
    SetCommonRequestHooks(nullptr);
    MusicTest::TearDown();
  }
  // Delivers a whole common answer as the request machine would.
  static void CommonAnswer(const std::string &answer) {
    network_testing::DeliverCommonAnswer(answer);
  }
  static void Events(const std::vector<std::string> &entries) {
    std::string answer = "<qn5_common><event>";
    for (const std::string &entry : entries)
      answer += "<info><event_id __type=\"str\">" + entry + "</event_id></info>";
    CommonAnswer(answer + "</event></qn5_common>");
  }
};

// An answer document read from XML text; top is its root node.
class AnswerText {
 public:
  explicit AnswerText(const std::string &xml) : memory_(1 << 15) {
    doc_ = property_mem_read(xml.data(), (uint32_t)xml.size(),
                             PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                             memory_.data(), (uint32_t)(memory_.size() * 8));
    top = doc_ ? property_node_traversal(property_search(doc_, nullptr, "/"), PROP_TRAVERSE_FIRST)
               : nullptr;
  }
  ~AnswerText() {
    if (doc_) property_destroy(doc_);
  }
  AnswerText(const AnswerText &) = delete;
  AnswerText &operator=(const AnswerText &) = delete;

  property_node top = nullptr;

 private:
  std::vector<uint64_t> memory_;
  property doc_ = nullptr;
};

}  // namespace gamedata_test

#endif
