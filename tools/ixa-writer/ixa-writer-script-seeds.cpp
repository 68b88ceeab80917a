// Writes starting inputs of the script fuzz target into a directory: action
// blocks (control byte 0) and code blocks (control byte 1) as the writer
// makes them.
#include <stdio.h>

#include <string>
#include <utility>
#include <vector>

#include "ixa-writer-code.h"

static std::vector<std::vector<uint8_t>> action_blocks() {
  using ixaw::Actions;
  std::vector<std::vector<uint8_t>> out;
  out.push_back(Actions().end().bytes());
  out.push_back(Actions()
                    .push({Actions::integer(1), Actions::name(1065), Actions::small(-2)})
                    .action(30)
                    .action(14)
                    .action(63).byte(1).byte(3)
                    .push({Actions::reg(3)})
                    .action(13)
                    .end()
                    .bytes());
  out.push_back(Actions()
                    .constants({0, 4, 8})
                    .push({Actions::constant(1), {17, 5, 2}, {12}})
                    .action(47)
                    .push({Actions::small(2)})
                    .action(71).byte(2).byte(0).byte(1)
                    .end()
                    .bytes());
  return out;
}

// Methods the interpreter runs to their end: an optional parameter, a
// counting loop, a conversion, a throw with an exception entry, and a
// lookupswitch (in converted opcodes).
static std::vector<uint8_t> runnable_block() {
  ixaw::CodeBlock r;
  r.method_count = 2;
  r.integers = {0, 5};
  r.doubles = {0.0, 0.5};
  ixaw::MethodInfo two;
  two.params = 2;
  two.options = {{3, 1}, {3, 1}};
  r.method_infos = {two.bytes(), ixaw::MethodInfo().bytes()};
  ixaw::Body loop;
  loop.method = 0;
  loop.flags = 0x08;
  loop.locals = 4;
  loop.code.op(116).op(117).op(92).op(122).op(113).u30(3).op(118).op(29).byte(100).op(16).s24(-9);
  loop.code.op(39).u30(1).op(77).op(29).byte(1).op(1).op(48).op(118).op(48);
  loop.exceptions.push_back({0, 19, 20, 0, 0});
  r.bodies.push_back(loop);
  ixaw::Body choose;
  choose.method = 1;
  choose.flags = 0x08;
  choose.code.op(33).op(29).byte(1).op(22).s24(14).u30(1).s24(11).s24(14);
  choose.code.op(29).byte(1).op(48).op(29).byte(2).op(48).op(47);
  r.bodies.push_back(choose);
  return r.bytes();
}

// A method body in converted opcodes, its code still to be written.
static ixaw::Body converted_body(uint8_t max_stack, uint8_t locals) {
  ixaw::Body body;
  body.flags = 0x08;
  body.max_stack = max_stack;
  body.locals = locals;
  return body;
}

// A block of one method whose strings are all built-in name ids.
static std::vector<uint8_t> one_method_block(std::vector<uint16_t> strings, std::vector<uint32_t> multinames,
                                             const ixaw::Body &body) {
  ixaw::CodeBlock m;
  m.method_count = 1;
  m.local_strings = (uint16_t)strings.size();
  m.strings = std::move(strings);
  m.multinames = std::move(multinames);
  m.method_infos = {ixaw::MethodInfo().bytes()};
  m.bodies.push_back(body);
  return m.bytes();
}

// Member access on values the method makes: an Array's length, elements
// by run-time name (read and stored past the end), a method call, a
// dynamic member of an Object, the scope lookups and a for-in loop over
// the Object (converted opcodes; names are built-in ids).
static std::vector<uint8_t> member_block() {
  enum : uint32_t { kLength = 476, kToString = 1152, kQName = 1u << 28, kMultinameL = 9u << 28 };
  ixaw::Body body = converted_body(6, 4);
  ixaw::Code &c = body.code;
  c.op(29).byte(1).op(29).byte(2).op(56).u30(2).op(120);          // [1, 2] into register 1
  c.op(116).op(69).u30(1).op(34);                                 // its length
  c.op(116).op(29).byte(0).op(69).u30(3).op(34);                  // element 0
  c.op(116).op(29).byte(5).op(29).byte(7).op(64).u30(3);          // element 5 stored
  c.op(116).op(46).u30(2).u30(0).op(34);                          // toString()
  c.op(55).u30(0).op(121).op(117).op(29).byte(3).op(64).u30(1);   // {} in register 2, length = 3
  c.op(61).u30(1).op(34).op(63).u30(2).op(34);                    // findpropstrict, getlex
  c.op(29).byte(0).op(122);                                       // index register 3
  c.op(41).u30(2).u30(3).op(13).s24(8).op(117).op(118).op(25).op(34).op(11).s24(-15);
  c.op(47);
  return one_method_block({0, kLength, kToString}, {0, kQName | 1, kQName | 2, kMultinameL}, body);
}

// Exported motion code: a MotionBase made by name, its filter classes,
// per-frame filter values and the filters read back (converted opcodes;
// names are built-in ids).
static std::vector<uint8_t> motion_block() {
  enum : uint32_t {
    kMotionBase = 861, kInitFilters = 2419, kAddFilters = 2420, kGetFilters = 2363, kBlurX = 1969,
    kHue = 1981, kShadow = 2938, kMatrix = 2841, kQName = 1u << 28
  };
  ixaw::Body body = converted_body(8, 2);
  ixaw::Code &c = body.code;
  c.op(63).u30(1).op(44).u30(0).op(120);                                        // new MotionBase in register 1
  c.op(116).op(37).u30(7).op(37).u30(8).op(56).u30(2).op(56).u30(0);           // two filter classes
  c.op(53).u30(2).u30(2);                                                        // initFilters
  c.op(116).op(29).byte(0).op(37).u30(5).op(29).byte(2).op(29).byte(4).op(56).u30(2);
  c.op(53).u30(3).u30(3);                                                        // shadow blurX [2, 4]
  c.op(116).op(29).byte(1).op(37).u30(6).op(29).byte(30).op(56).u30(1).op(29).byte(1).op(29).byte(3);
  c.op(53).u30(3).u30(5);                                                        // hue 30 on frames 1, 2
  c.op(116).op(29).byte(1).op(46).u30(4).u30(1).op(48);                          // getFilters(1)
  return one_method_block({0, kMotionBase, kInitFilters, kAddFilters, kGetFilters, kBlurX, kHue, kShadow, kMatrix},
                          {0, kQName | 1, kQName | 2, kQName | 3, kQName | 4}, body);
}

static std::vector<std::vector<uint8_t>> code_blocks() {
  ixaw::CodeBlock b;
  b.method_count = 3;
  b.local_strings = 2;
  b.strings = {0, 771, 0};
  b.multinames = {0, (1u << 28) | 1, (11u << 28) | (1u << 14)};
  b.method_infos = {{63, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 3}, {1, 0, 0, 0}, {}};
  ixaw::Body body;
  body.method = 0;
  body.code.op(0xD0).op(0x30).op(0x1B).s24(0).u30(1).s24(0).s24(0).op(0x66).u30(1).op(0x47);
  body.exceptions.push_back({0, 2, 0, 0, 0});
  b.bodies.push_back(body);
  ixaw::Body converted;
  converted.method = 1;
  converted.flags = 0x08;
  converted.code.op(137).op(138).byte(1).u30(2).byte(7).byte(9).op(48);
  b.bodies.push_back(converted);
  std::vector<std::vector<uint8_t>> out = {b.bytes()};
  b.flags = 0x01;
  out.push_back(b.bytes());
  out.push_back(runnable_block());
  out.push_back(member_block());
  out.push_back(motion_block());
  return out;
}

static bool save(const std::string &path, uint8_t control, const std::vector<uint8_t> &bytes) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return false;
  fputc(control, f);
  fwrite(bytes.data(), 1, bytes.size(), f);
  return fclose(f) == 0;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  int n = 0;
  bool ok = true;
  for (const auto &block : action_blocks()) ok &= save(dir + "/actions" + std::to_string(n++), 0, block);
  for (const auto &block : code_blocks()) ok &= save(dir + "/code" + std::to_string(n++), 1, block);
  if (!ok) fprintf(stderr, "%s: cannot write into %s\n", argv[0], dir.c_str());
  return ok ? 0 : 1;
}
