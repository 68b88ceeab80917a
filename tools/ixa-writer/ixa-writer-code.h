// Script code for the player's data: older-dialect action blocks (frame
// actions, clip actions, compact function bodies) and code blocks of the
// newer dialect in the player's form, with method bodies written in
// standard or in converted opcodes.
#ifndef IXA_WRITER_CODE_H
#define IXA_WRITER_CODE_H

#include <stdint.h>

#include <string>
#include <vector>

namespace ixaw {

// An action block: the 0xFF mark, the flags byte, an optional constant
// table (16-bit big-endian string references) and the actions.
class Actions {
 public:
  Actions &constants(const std::vector<uint16_t> &references);
  Actions &action(uint8_t code) { code_.push_back(code); return *this; }
  Actions &byte(uint8_t b) { code_.push_back(b); return *this; }
  // PUSH of items; each item is a kind byte and its operand bytes.
  Actions &push(const std::vector<std::vector<uint8_t>> &items);
  Actions &end() { return action(0); }
  std::vector<uint8_t> bytes() const;

  // PUSH items.
  static std::vector<uint8_t> integer(int32_t v);
  static std::vector<uint8_t> small(int8_t v) { return {55, (uint8_t)v}; }
  static std::vector<uint8_t> name(int32_t builtin_id);  // kinds 16..56 by the id's base
  static std::vector<uint8_t> constant(uint16_t index);  // kind 8 or 9
  static std::vector<uint8_t> reg(uint8_t r) { return {4, r}; }

 private:
  std::vector<uint16_t> constants_;
  bool has_table_ = false;
  std::vector<uint8_t> code_;
};

// Method body code: opcodes and their operands.
class Code {
 public:
  Code &op(uint8_t opcode) { bytes_.push_back(opcode); return *this; }
  Code &byte(uint8_t b) { bytes_.push_back(b); return *this; }
  Code &u30(uint32_t v);
  Code &s24(int32_t v);
  int32_t size() const { return (int32_t)bytes_.size(); }
  const std::vector<uint8_t> &bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// A method info in the player's packed form: standard flags (0x01 needs
// an arguments array, 0x04 a rest array), parameter count, optional
// defaults (kind, pool index) for the last parameters and a return type
// multiname (0: none).
struct MethodInfo {
  uint8_t flags = 0;
  uint8_t params = 0;
  uint16_t return_type = 0;
  struct Default {
    uint8_t kind;
    uint16_t index;
  };
  std::vector<Default> options;
  std::vector<uint8_t> bytes() const;
};

struct Exception {
  uint16_t from, to, target, type, name;
};

struct Body {
  uint16_t method = 0;
  uint8_t flags = 0;  // 0x08: the code is already in converted opcodes
  uint8_t max_stack = 4, locals = 1;
  Code code;
  std::vector<Exception> exceptions;
};

// A trait of a class or script: the kind word (low 4 bits the kind, 0x100
// a default value), the name multiname and the two words the kind gives
// meaning to. A value record (slot index, value kind, 16-bit value index)
// is written after the info's traits and the second word points at it.
struct Trait {
  uint16_t kind = 0;
  uint16_t name = 0;
  uint16_t a = 0, b = 0;
  std::vector<uint8_t> value;
};

// A class: its instance info (standard flags 0x01 sealed and 0x04
// interface, super name, interface names, constructor, instance traits)
// and class info (static initialiser, static traits).
struct ClassDef {
  uint8_t instance_flags = 0;
  std::vector<uint16_t> interfaces;
  uint16_t super_name = 0;
  uint16_t constructor = 0;
  std::vector<Trait> instance_traits;
  uint16_t static_init = 0;
  std::vector<Trait> class_traits;
};

struct ScriptDef {
  uint16_t init = 0;
  std::vector<Trait> traits;
};

// A code block: the 48-byte info header, the constant pool header, the
// tables (methods without info unless given) and the bodies. `method_count` may exceed the bodies (methods without a body).
struct CodeBlock {
  uint16_t flags = 0;
  uint16_t method_count = 0;
  // Constant pool: string entries (index 0 included; the first
  // `local_strings` are built-in name ids, the rest string references of
  // the data) and multiname words.
  uint16_t local_strings = 0;
  std::vector<uint16_t> strings;
  // Namespace entries: the string index of the namespace's name (0: a
  // namespace without a name).
  std::vector<uint32_t> namespaces;
  std::vector<uint32_t> multinames;
  // Integer and double pools (index 0 included).
  std::vector<int32_t> integers;
  std::vector<double> doubles;
  // Method infos in the player's packed form by method index (empty: none).
  std::vector<std::vector<uint8_t>> method_infos;
  std::vector<ClassDef> classes;
  std::vector<ScriptDef> scripts;
  std::vector<Body> bodies;
  std::vector<uint8_t> bytes() const;
};

}  // namespace ixaw

#endif
