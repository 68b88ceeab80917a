// Movies whose code blocks define scripts and classes: a block builder
// over data strings (names with packages as namespaces), the movie placed
// as the current layer with its scripts registered, and helpers that
// make class objects the way a script initialiser would.
#ifndef ABC_SCRIPT_FIXTURE_H
#define ABC_SCRIPT_FIXTURE_H

#include <deque>
#include <string>
#include <vector>

#include "ixa-abc-method.h"
#include "ixa-abc-names.h"
#include "ixa-abc-script.h"
#include "ixa-abc-traits.h"
#include "ixa-abc-vm.h"
#include "ixa-data-format.h"
#include "ixa-play-fixture.h"
#include "ixa-script-status.h"
#include "ixa-writer-code.h"

namespace scripttest {

enum : uint8_t {
  kThrow = 1, kPushNull = 26, kPushByte = 29, kPop = 34, kSwap = 36, kPushScope = 40, kConstruct = 44,
  kReturnVoid = 47, kReturnValue = 48, kConstructSuper = 49, kConstructProp = 50, kNewClass = 58,
  kGetLocal0 = 115, kGetLocal1 = 116
};
enum : uint16_t { kSlotWithValue = 0x100, kValueString = 1, kValueInteger = 3 };

// The line a marked method logs each time it runs (swap on one entry).
inline const char *const kMark = "too less stack data to swap(1)";

inline ixaw::Code code(std::initializer_list<uint8_t> bytes) {
  ixaw::Code c;
  for (uint8_t b : bytes) c.op(b);
  return c;
}
// Logs the mark, then returns.
inline ixaw::Code marked() { return code({kPushByte, 1, kSwap, kPop, kReturnVoid}); }
inline ixaw::Code returns_only() { return code({kGetLocal0, kPushScope, kReturnVoid}); }

struct ClassBlock {
  ixaw::CodeBlock b;
  ixaw::Strings &strings;

  explicit ClassBlock(ixaw::Strings &s) : strings(s) {
    b.strings = {0};
    b.local_strings = 1;
    b.namespaces = {0, 0};  // 1: the public namespace
    b.multinames = {0};
    b.integers = {0};
    b.doubles = {0.0};
    // Method 0 stands for "none given" in the helpers below.
    method(code({kReturnVoid}));
  }
  uint16_t string(const std::string &text) {
    b.strings.push_back(strings.ref(text));
    return (uint16_t)(b.strings.size() - 1);
  }
  // A QName "package.name" (no package: the public namespace).
  uint16_t qname(const std::string &package, const std::string &name) {
    uint32_t ns = 1;
    if (!package.empty()) {
      b.namespaces.push_back(string(package));
      ns = (uint32_t)(b.namespaces.size() - 1);
    }
    b.multinames.push_back(1u << 28 | ns << 14 | string(name));
    return (uint16_t)(b.multinames.size() - 1);
  }
  uint16_t integer(int32_t v) {
    b.integers.push_back(v);
    return (uint16_t)(b.integers.size() - 1);
  }
  uint16_t method(const ixaw::Code &c, ixaw::MethodInfo info = {}, std::vector<ixaw::Exception> exceptions = {}) {
    uint16_t m = b.method_count++;
    b.method_infos.push_back(info.bytes());
    ixaw::Body body;
    body.method = m;
    body.flags = 0x08;
    body.locals = (uint8_t)(info.params + 1);
    body.exceptions = std::move(exceptions);
    body.code = c;
    b.bodies.push_back(body);
    return m;
  }
  // Traits.
  static ixaw::Trait slot(uint16_t name, uint16_t type = 0) { return {0, name, 0, type, {}}; }
  static ixaw::Trait slot_value(uint16_t name, uint8_t kind, uint16_t index) {
    return {kSlotWithValue, name, 0, 0, {0, kind, (uint8_t)index, (uint8_t)(index >> 8)}};
  }
  static ixaw::Trait method_trait(uint16_t kind, uint16_t name, uint16_t method) { return {kind, name, 0, method, {}}; }
  static ixaw::Trait class_trait(uint16_t name, uint16_t index) { return {4, name, 1, index, {}}; }
  // A class (and its trait in script `script`) with the given super name.
  uint16_t add_class(size_t script, uint16_t name, uint16_t super, ixaw::ClassDef def = {}) {
    def.super_name = super;
    if (!def.constructor) def.constructor = method(code({kReturnVoid}));
    if (!def.static_init) def.static_init = method(returns_only());
    b.classes.push_back(def);
    uint16_t index = (uint16_t)(b.classes.size() - 1);
    if (b.scripts.size() <= script) b.scripts.resize(script + 1);
    b.scripts[script].traits.push_back(class_trait(name, index));
    return index;
  }
  // Scripts without an initialiser of their own get one that returns.
  std::vector<uint8_t> bytes() {
    for (ixaw::ScriptDef &s : b.scripts)
      if (!s.init) s.init = method(code({kReturnVoid}));
    return b.bytes();
  }
};

class ScriptFixture : public IxaPlayFixture {
 protected:
  void TearDown() override {
    for (ixa_variant &v : held) variant_object_free(&v);
    held.clear();
    IxaPlayFixture::TearDown();
  }
  // Places a movie holding the block (and the tags, symbols) as the
  // current layer, which registers its scripts.
  void LoadScripts(ClassBlock &cb, const std::vector<ixaw::Export> &symbols = {},
                   const std::vector<ixaw::Tag> &tags = {}) {
    ixaw::Movie m;
    m.flags |= IXA_DATA_NEWER_SCRIPTS;
    m.symbols = symbols;
    m.bytecode_blocks = {cb.bytes()};
    ixaw::add_frame(m.root, tags);
    Load(m);
    ixa_layer_select(Layer());
    ASSERT_NE(Registry(), nullptr);
  }
  ixa_abc_script_registry *Registry() { return Layer()->scripts; }
  const ixa_abc_block *Block() { return Registry()->blocks[0]; }
  ixa_abc_script *Script(int32_t i) { return Registry()->scripts[i]; }
  // Makes the class object of a class trait and stores it as the script
  // initialiser would (newclass, then the script's trait store).
  ixa_abc_class *MakeClass(int32_t script, int32_t class_index) {
    ixa_variant owner = {}, value = {};
    ixa_abc_script_to_variant(&owner, Script(script));
    int32_t status = ixa_script_guarded([&] { return ixa_abc_newclass(&owner, class_index, &value); });
    if (status != 0) return nullptr;
    ixa_abc_script *s = Script(script);
    for (int32_t i = 0; i < s->trait_count; i++) {
      ixa_abc_trait t;
      ixa_abc_trait_read(s->traits[i].trait, &t);
      if (t.kind == IXA_TRAIT_CLASS && t.class_index == class_index) ixa_abc_script_set_trait(s, &s->traits[i].name, &value);
    }
    return ixa_abc_class_of_value(&value);
  }
  int32_t Count(const std::string &text) const {
    int32_t n = 0;
    for (const IxaReport &r : host.reports)
      if (r.text.find(text) != std::string::npos) n++;
    return n;
  }
  // Constructs the class with no arguments; the instance stays held
  // until the test ends.
  ixa_variant *Construct(ixa_abc_class *c, int32_t *status_out = nullptr) {
    held.emplace_back();
    ixa_variant &result = held.back();
    ixa_value_stack stack;
    ixa_value_stack_init(&stack, 0);
    int32_t status = ixa_script_guarded([&] { return ixa_abc_construct_instance(c, &stack, 0, &result); });
    ixa_value_stack_release(&stack);
    if (status_out) *status_out = status;
    return &result;
  }

  std::deque<ixa_variant> held;
};

}  // namespace scripttest

#endif
