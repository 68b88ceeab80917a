// Answers handed to the request machine's public answer readers, for the
// tests of what the answers fill: the document is read from XML text and
// its root given to the reader, as the transport's worker gives the
// answer's data node. Link network-testing.
#ifndef NETWORK_TESTING_NETWORK_ANSWERS_H
#define NETWORK_TESTING_NETWORK_ANSWERS_H

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "kzm-property-descriptor.h"
#include "kzm-property.h"
#include "nanojson.h"
#include "ovm-serv.h"

namespace network_testing {

// An answer document read from XML text; top is its root node (null when
// the text is no document).
class AnswerDocument {
 public:
  explicit AnswerDocument(const std::string &xml, uint32_t memory = 1u << 20) : memory_(memory / 8) {
    doc_ = property_mem_read(xml.data(), (uint32_t)xml.size(),
                             PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND, memory_.data(),
                             memory);
    top = doc_ ? property_node_traversal(property_search(doc_, nullptr, "/"), PROP_TRAVERSE_FIRST) : nullptr;
  }
  ~AnswerDocument() {
    if (doc_) property_destroy(doc_);
  }
  AnswerDocument(const AnswerDocument &) = delete;
  AnswerDocument &operator=(const AnswerDocument &) = delete;

  property_node top = nullptr;

 private:
  std::vector<uint64_t> memory_;
  property doc_ = nullptr;
};

// A common answer as the scenes meet it: its readers run, then the common
// data's load flow sees its request finished. True when the data counts
// as loaded and valid.
inline bool DeliverCommonAnswer(const std::string &xml) {
  AnswerDocument answer(xml);
  if (!answer.top || !OvmServ::OnCommonAnswer(answer.top)) return false;
  static const CommonRequestHooks kAnswered = {[] { return true; }, [] { return kRequestDone; }};
  SetCommonRequestHooks(&kAnswered);
  CCommonGameData *common = GetCommonGameData();
  common->RestartLoad();
  for (int frame = 0; frame < 10 && !common->UpdateLoad(); ++frame) {
  }
  SetCommonRequestHooks(nullptr);
  return common->IsLoadValid();
}

// The request document the machine would send for the kind last started,
// as XML under a root named by the request; "" when the builder refuses.
inline std::string RequestText(int32_t kind) {
  std::vector<uint64_t> memory(1 << 16);
  property doc = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                 memory.data(), (uint32_t)(memory.size() * 8));
  property_node body = doc ? property_node_create(doc, nullptr, PROP_TYPE_VOID, OvmServ::KindName(kind)) : nullptr;
  std::string text;
  if (body && OvmServ::BuildRequest(kind, doc, body)) {
    text.resize(memory.size() * 8);
    int32_t size = property_mem_write(doc, text.data(), (uint32_t)text.size());
    text.resize(size > 0 ? (size_t)size : 0);
  }
  if (doc) property_destroy(doc);
  return text;
}

// The content the transport sends for the kind last started, as compact
// JSON: the built document's "bizContent" written as JSON, as the signed
// envelope carries it; "" when the builder refuses.
inline std::string SentContentText(int32_t kind) {
  using KzmXAlphaVersion::Property::KzmPropertyDescriptor;
  namespace PropertyNode = KzmXAlphaVersion::Property::KzmPropertyNode;
  auto request = KzmPropertyDescriptor::Create(1u << 20, "root");
  property_node root = request->Root();
  PropertyNode::CreateChild(root, "bizContent");
  if (!OvmServ::BuildRequest(kind, request->Document(), PropertyNode::Find(root, "bizContent")) ||
      PropertyNode::HasError(root))
    return "";
  JsonValue document = JsonParse_String(request->WriteJsonText());
  return JsonValue_ToText(JsonValue_Member(JsonValue_Member(document, "root"), "bizContent"), true);
}

// The regular save's document as the card out would send it now; "" when
// it cannot be filled (no entered player).
inline std::string SaveRequestText() {
  std::vector<uint64_t> memory((1u << 21) / 8);
  property doc = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                 memory.data(), static_cast<uint32_t>(memory.size() * 8));
  std::string text;
  if (OvmServ::FillSaveRequest(doc, property_node_create(doc, nullptr, PROP_TYPE_VOID, "save"))) {
    std::vector<char> bytes(1 << 20);
    const int32_t size = property_mem_write(doc, bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (size > 0) text.assign(bytes.data(), static_cast<size_t>(size));
  }
  property_destroy(doc);
  return text;
}

// Empties the queue and idles every kind, as a fresh start does.
inline void ClearRequests() {
  OvmServ::Init();
  OvmServ::Shutdown();
}

}  // namespace network_testing

#endif
