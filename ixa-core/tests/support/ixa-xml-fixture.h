// XML tests: a current layer whose property document is read from a text
// of typed nodes, with helpers for node objects, lists and their texts.
#ifndef IXA_XML_FIXTURE_H
#define IXA_XML_FIXTURE_H

#include <string>
#include <vector>

#include "ixa-array.h"
#include "ixa-call-fixture.h"
#include "ixa-date.h"
#include "ixa-play-fixture.h"
#include "ixa-value-describe.h"
#include "ixa-xml.h"
#include "kzm-property.h"

class IxaXmlFixture : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    LoadCurrent();
  }
  void TearDown() override {
    for (ixa_variant &v : values) variant_object_free(&v);
    values.clear();
    for (auto &slot : documents)
      if (slot.second) property_destroy(slot.second);
    IxaPlayFixture::TearDown();
  }

  // A writable document read from `text`, attached to the current layer
  // as its property document when `attach` is set.
  property Document(const std::string &text, bool attach = true) {
    documents.emplace_back(std::vector<uint8_t>(65536), nullptr);
    auto &slot = documents.back();
    property doc = property_mem_read(text.data(), (uint32_t)text.size(), 0x17, slot.first.data(),
                                     (uint32_t)slot.first.size());
    slot.second = doc;
    EXPECT_NE(doc, nullptr) << text;
    if (attach && doc) ixa_layer_attach_property_root(layer, (uint64_t)(uintptr_t)doc);
    return doc;
  }
  property_node Node(property doc, const char *path) { return property_search(doc, nullptr, path); }

  // Keeps a value until the test ends.
  ixa_variant Keep(ixa_variant v) {
    values.push_back(v);
    return v;
  }
  // A result taken out of a call (kept until the test ends).
  ixa_variant Take(NativeCall &c) {
    ixa_variant v = c.result;
    c.result = {};
    return Keep(v);
  }
  // A new value referring to the same record (one more reference).
  static ixa_variant Share(const ixa_variant &v) {
    ixa_variant copy = {};
    ixa_variant_copy(&copy, const_cast<ixa_variant *>(&v), IXA_COPY_SHARE);
    return copy;
  }
  ixa_variant NodeValue(ixa_xml *owner, property_node node, uint32_t text = 0) {
    ixa_variant v = {};
    ixa_xml_set_node_result(&v, owner, node, text);
    return Keep(v);
  }
  ixa_variant XmlOf(const char *text) {
    NativeCall c("new", {TextArg(text)});
    EXPECT_EQ(ixa_xml_construct(&c.call), 0);
    return Take(c);
  }
  static std::string Text(const ixa_variant &v) {
    char buffer[1024];
    ixa_variant_get_string_core(&v, buffer, sizeof buffer, 0);
    return buffer;
  }
  // An Array value of the items (taken over).
  static ixa_variant ArrayOf(std::vector<ixa_variant> items) {
    ixa_object *a = ixa_array_new((int32_t)items.size());
    for (size_t i = 0; i < items.size(); i++) {
      ixa_array_store_slot(a, (int32_t)i, &items[i], IXA_COPY_SHARE);
      variant_object_free(&items[i]);
    }
    ixa_variant v = {};
    ixa_array_set_value(&v, a);
    return v;
  }
  // "kind:value", with Arrays as "[a,b]", Dates as "Date:ms", node objects
  // as "node:name" (text-node objects "textnode:name") and "null36".
  static std::string Describe(const ixa_variant &v) {
    if (ixa_object *a = ixa_array_of_value(&v)) {
      std::string out = "[";
      for (int32_t i = 0; i < ixa_array_length(a); i++)
        out += (i ? "," : "") + Describe(*ixa_array_slot(a, i));
      return out + "]";
    }
    if ((v.tag == IXA_TAG_OBJECT || v.tag == IXA_TAG_POINTER) && v.sub == IXA_TYPE_DATE && v.v.p)
      return "Date:" + std::to_string(((ixa_date *)v.v.p)->time);
    if (ixa_xml_is_node_value(&v)) {
      auto *n = (ixa_xml_node *)v.v.p;
      if (!n) return "null36";
      return std::string(n->flags & IXA_XML_NODE_TEXT ? "textnode:" : "node:") + Name(n->node);
    }
    if (v.tag == IXA_TAG_POINTER && !v.v.p) return "null";
    return describe_value(&v);
  }
  static std::string Name(property_node node) {
    char name[64];
    ixa_xml_name_of(node, name, sizeof name);
    return name;
  }

  std::vector<std::pair<std::vector<uint8_t>, property>> documents;
  std::vector<ixa_variant> values;
};

#endif
