// Targets over an answer's "data" as the game server sends it: the bytes
// as JSON, converted into a property node named "data" that the request
// machine's readers take.
#ifndef KZM_FUZZ_JSON_ANSWER_H
#define KZM_FUZZ_JSON_ANSWER_H

#include <cstdint>
#include <string>
#include <vector>

#include "kzm-property.h"
#include "partner-json-property.h"

// Hands the "data" node of the JSON text to `reader`; nothing when the text
// is not JSON.
template <class Reader>
void fuzz_with_json_answer(const std::string &text, Reader reader) {
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                  memory.data(), (uint32_t)(memory.size() * 8));
  if (!prop) return;
  property_node answer = property_node_create(prop, nullptr, PROP_TYPE_VOID, "data");
  if (answer && JsonText_ToProperty(answer, text.c_str())) reader(answer);
  property_destroy(prop);
}

#endif
