// Feeds arbitrary texts to the XML class: parsed into the object's own
// document, then every node read as a script value, written back, named,
// selected by name, listed with its descendants and written out. The same
// document then configures an XML controller over itself, which runs a few
// steps. Nothing may read outside the document, and everything must
// release cleanly.
#include <cstring>
#include <string>

#include "ixa-fuzz-support.h"
#include "ixa-script.h"
#include "ixa-xml.h"
#include "ixa-xmlctrl.h"
#include "kzm-boot.h"

namespace {

void quiet(const char *, const char *) {}

void boot() {
  static bool booted = [] {
    static char heap[8u << 20];
    kzm_boot_mini(nullptr, heap, (int32_t)sizeof heap, nullptr, [](const void *, uint32_t, void *) {},
                  nullptr);
    boot_player_heap();
    for (int32_t level = 1; level <= 4; level++) ixa_log_set_hook(level, quiet);
    ixa_variant_init();
    ixa_script_init();
    return true;
  }();
  check(booted);
}

ixa_variant call_on(int32_t (*method)(ixa_xml_node *, ixa_native_call *), ixa_xml_node *n,
                    const char *name) {
  ixa_variant result = {};
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, 0);
  ixa_native_call call = {};
  call.name_id = (uint16_t)ixa_script_name_id(name);
  call.result = &result;
  call.stack = &stack;
  call.in_order = 1;
  method(n, &call);
  ixa_value_stack_release(&stack);
  return result;
}

void visit(ixa_xml *owner, property_node node, int depth) {
  if (!node || depth > 64) return;
  ixa_variant value = {};
  ixa_xml_get_value(node, &value, (depth & 1) != 0);
  ixa_xml_set_value(node, &value);
  variant_object_free(&value);
  char *text = ixa_xml_node_text(node);
  check(text != nullptr);
  ixa_free(text);
  ixa_xml_node *n = ixa_xml_node_object_new(owner, node, 0);
  for (const char *method : {"children", "descendants", "toXMLString", "name", "nodeKind", "parent"}) {
    ixa_variant result = call_on(ixa_xml_node_method, n, method);
    variant_object_free(&result);
  }
  ixa_object_delete(&n->header);
  for (property_node c = property_node_traversal(node, PROP_TRAVERSE_CHILD); c;
       c = property_node_traversal(c, PROP_TRAVERSE_NEXT))
    visit(owner, c, depth + 1);
}

// The document's top node is both the configuration and the controlled
// part, so that bindings find targets and references in it.
void drive_controller(ixa_xml *xml) {
  if (!xml->node) return;
  auto *ctrl = static_cast<ixa_xmlctrl *>(ixa_alloc(sizeof(ixa_xmlctrl)));
  check(ctrl != nullptr);
  std::memset(ctrl, 0, sizeof *ctrl);
  ctrl->enabled = 1;
  ctrl->controlled = ctrl->config = xml->node;
  for (int step = 0; step < 3; step++) ixa_xmlctrl_update(ctrl);
  ixa_xmlctrl_free(ctrl);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  boot();
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.substr(0, text.find('\0'));
  ixa_xml *xml = ixa_xml_new();
  ixa_xml_parse(xml, text.c_str());
  visit(xml, xml->node, 0);
  drive_controller(xml);
  char *written = ixa_xml_to_xml_string(xml, 0);
  check(written != nullptr);
  ixa_free(written);
  ixa_object_delete(&xml->header);
  return 0;
}
