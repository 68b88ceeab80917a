// The service's extend entries as a test writes them: the answer's XML
// read into the store's extend data in place of what it held.
#ifndef RESULT_TESTS_EXTEND_ANSWER_H
#define RESULT_TESTS_EXTEND_ANSWER_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata-manager.h"
#include "kzm-property.h"

namespace result_test {

// `entries`: the <info> elements of the answer's <extend>.
inline void ReadExtendAnswer(const std::string &entries) {
  const std::string xml = "<common><extend>" + entries + "</extend></common>";
  std::vector<uint64_t> memory((1u << 16) / 8);
  property prop = property_mem_read(xml.data(), (uint32_t)xml.size(),
                                    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                    memory.data(), (uint32_t)(memory.size() * 8));
  ASSERT_NE(prop, nullptr);
  GetExtendGameData()->Reset();
  GetExtendGameData()->ReadExtend(property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST));
  property_destroy(prop);
}

}  // namespace result_test

#endif
