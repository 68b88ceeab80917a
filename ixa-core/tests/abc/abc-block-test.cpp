#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-abc-opcodes.h"
#include "ixa-abc.h"
#include "ixa-test-host.h"
#include "ixa-writer-code.h"

using AbcBlockTest = IxaPlayerTest;
using ixaw::Body;
using ixaw::Code;
using ixaw::CodeBlock;

namespace {

struct Prepared {
  std::vector<uint8_t> bytes;
  ixa_abc_block block = {};
  int32_t status = 0;
  explicit Prepared(const CodeBlock &b) : bytes(b.bytes()) { prepare(); }
  void prepare() { status = ixa_abc_block_prepare(&block, nullptr, bytes.data(), (int32_t)bytes.size()); }
  std::vector<uint8_t> code(int32_t method) {
    uint8_t *body = ixa_abc_method_body(&block, method);
    if (!body) return {};
    uint8_t *c = body + ixa_abc_u16(body + 8);
    return std::vector<uint8_t>(c, c + ixa_abc_u16(body + 10));
  }
  uint8_t flags(int32_t method) { return ixa_abc_method_body(&block, method)[0]; }
};

CodeBlock one_body(const Code &code, uint8_t flags = 0) {
  CodeBlock b;
  b.method_count = 1;
  Body body;
  body.method = 0;
  body.flags = flags;
  body.code = code;
  b.bodies.push_back(body);
  return b;
}

}  // namespace

TEST_F(AbcBlockTest, ConvertingTwiceChangesOnceAndMarksThePrologue) {
  // getlocal0, pushscope, returnvoid in standard opcodes.
  Prepared p(one_body(Code().op(0xD0).op(0x30).op(0x47)));
  ASSERT_EQ(p.status, 0);
  EXPECT_EQ(p.code(0), (std::vector<uint8_t>{115, 40, 47}));
  EXPECT_EQ(p.flags(0) & 0x38, IXA_ABC_BODY_CONVERTED | IXA_ABC_BODY_SCOPE_PROLOGUE |
                                   IXA_ABC_BODY_ONLY_RETURNS);
  p.prepare();
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.code(0), (std::vector<uint8_t>{115, 40, 47}));
  // getlocal0, pushscope, getlocal0, constructsuper 0, returnvoid.
  Prepared s(one_body(Code().op(0xD0).op(0x30).op(0xD0).op(0x49).u30(0).op(0x47)));
  ASSERT_EQ(s.status, 0);
  EXPECT_TRUE(s.flags(0) & IXA_ABC_BODY_SUPER_ONLY);
}

TEST_F(AbcBlockTest, AConvertedBodyKeepsItsOwnOpcodes) {
  // pushzero (own), getlex2 u30 + byte (own), returnvalue.
  Code code = Code().op(137).op(126).u30(300).byte(1).op(48);
  Prepared p(one_body(code, IXA_ABC_BODY_CONVERTED));
  ASSERT_EQ(p.status, 0);
  EXPECT_EQ(p.code(0), code.bytes());
}

TEST_F(AbcBlockTest, LookupswitchSkipsItsCaseOffsets) {
  // lookupswitch default +0, 2 cases (3 offsets, each to the switch), then
  // returnvoid: 1 + 3 + 1 + 9 bytes before the returnvoid opcode.
  Code code = Code().op(0x1B).s24(0).u30(2).s24(0).s24(0).s24(14).op(0x47);
  Prepared p(one_body(code));
  ASSERT_EQ(p.status, 0);
  std::vector<uint8_t> c = p.code(0);
  ASSERT_EQ(c.size(), 15u);
  EXPECT_EQ(c[0], IXA_ABC_OP_LOOKUPSWITCH);
  EXPECT_EQ(c[14], IXA_ABC_OP_RETURNVOID);
}

TEST_F(AbcBlockTest, BadCodeRefusesTheBlockAndChangesNothingOfThatBody) {
  struct Case {
    const char *name;
    Code code;
  } cases[] = {
      {"branch into an operand", Code().op(0x10).s24(-2).op(0x47)},
      {"branch past the code", Code().op(0x10).s24(10).op(0x47)},
      {"operand past the code", Code().op(0x66).byte(0x80)},
      {"u30 longer than 5 bytes", Code().op(0x66).byte(0x80).byte(0x80).byte(0x80).byte(0x80).byte(0x80).byte(0)},
      {"dxns carries an operand", Code().op(0x06).u30(1).op(0x47)},
      {"pushuint carries an operand", Code().op(0x2E).u30(1).op(0x47)},
      {"newarray2 of an unknown type", Code()},
      {"switch case off an instruction", Code().op(0x1B).s24(0).u30(0).s24(1).op(0x47)},
  };
  for (Case &c : cases) {
    Code code = c.code;
    uint8_t flags = 0;
    if (std::string(c.name) == "newarray2 of an unknown type") {
      code = Code().op(138).byte(11).u30(1).op(48);
      flags = IXA_ABC_BODY_CONVERTED;
    }
    Prepared p(one_body(code, flags));
    EXPECT_EQ(p.status, IXA_ABC_REFUSED) << c.name;
    EXPECT_EQ(p.code(0), code.bytes()) << c.name;
  }
  EXPECT_TRUE(host.logged(1, "unknown newarray2 type(11)"));
  EXPECT_TRUE(host.logged(1, "abc block refused: bad code of method(0)"));
}

TEST_F(AbcBlockTest, ARefusedBlockIsLeftAsItCameAndBodiesMayNotOverlap) {
  CodeBlock b;
  b.method_count = 2;
  Body good;
  good.method = 0;
  good.code = Code().op(0xD0).op(0x47);
  Body bad;
  bad.method = 1;
  bad.code = Code().op(0x10).s24(7).op(0x47);
  b.bodies = {good, bad};
  std::vector<uint8_t> bytes = b.bytes(), copy = bytes;
  ixa_abc_block block;
  EXPECT_EQ(ixa_abc_block_prepare(&block, nullptr, copy.data(), (int32_t)copy.size()), IXA_ABC_REFUSED);
  EXPECT_EQ(copy, bytes);
  // Method 1's body made to share method 0's code.
  b.bodies[1].code = Code().op(0x47);
  bytes = b.bytes();
  ixa_abc_block ok;
  ASSERT_EQ(ixa_abc_block_prepare(&ok, nullptr, bytes.data(), (int32_t)bytes.size()), 0);
  uint8_t *first = ixa_abc_method_body(&ok, 0), *second = ixa_abc_method_body(&ok, 1);
  // Method 0's code offset made to reach method 1's code.
  int32_t code1 = (int32_t)(second - bytes.data()) + (int32_t)ixa_abc_u16(second + 8);
  int32_t to = code1 - (int32_t)(first - bytes.data());
  first[8] = (uint8_t)to;
  first[9] = (uint8_t)(to >> 8);
  first[10] = 1;
  EXPECT_EQ(ixa_abc_block_prepare(&ok, nullptr, bytes.data(), (int32_t)bytes.size()), IXA_ABC_REFUSED);
  EXPECT_TRUE(host.logged(1, "body overlapping another of method(1)"));
}

// What the checks read may not lie in a body: converting the body would
// rewrite it after it was checked. Here the script's info is moved onto
// the body's header, where its initialiser reads as method 0.
TEST_F(AbcBlockTest, InfosLyingInABodyAreRefused) {
  CodeBlock b = one_body(Code().op(0xD0).op(0x30).op(0x47));
  b.scripts.push_back({});
  std::vector<uint8_t> bytes = b.bytes(), prepared = bytes;
  ixa_abc_block block;
  ASSERT_EQ(ixa_abc_block_prepare(&block, nullptr, prepared.data(), (int32_t)prepared.size()), 0);
  int64_t body = ixa_abc_method_body(&block, 0) - prepared.data();
  uint32_t table = ixa_abc_u32(bytes.data() + 0x24);
  uint32_t relative = (uint32_t)(body + 4 - (table + 2));
  bytes[table] = (uint8_t)relative;
  bytes[table + 1] = (uint8_t)(relative >> 8);
  std::vector<uint8_t> copy = bytes;
  EXPECT_EQ(ixa_abc_block_prepare(&block, nullptr, copy.data(), (int32_t)copy.size()), IXA_ABC_REFUSED);
  EXPECT_TRUE(host.logged(1, "body overlapping another of method(0)"));
  EXPECT_EQ(copy, bytes);
}

TEST_F(AbcBlockTest, DamagedTablesAndExceptionRangesAreRefused) {
  CodeBlock b = one_body(Code().op(0x47));
  std::vector<uint8_t> bytes = b.bytes();
  // The body table placed past the block.
  std::vector<uint8_t> damaged = bytes;
  damaged[0x28] = 0xF0;
  damaged[0x29] = 0xFF;
  ixa_abc_block block;
  EXPECT_EQ(ixa_abc_block_prepare(&block, nullptr, damaged.data(), (int32_t)damaged.size()),
            IXA_ABC_REFUSED);
  EXPECT_TRUE(host.logged(1, "abc block refused: tables outside the block"));
  // A body at the block's end flagged with an exception table it has no
  // room to name.
  std::vector<uint8_t> flagged = bytes;
  uint8_t *body = flagged.data() + flagged.size() - 15;
  ASSERT_EQ(body[10], 1);  // code length 1: the body is the last 15 bytes
  body[0] |= IXA_ABC_BODY_HAS_EXCEPTIONS;
  body[12] = 1;
  EXPECT_EQ(ixa_abc_block_prepare(&block, nullptr, flagged.data(), (int32_t)flagged.size()),
            IXA_ABC_REFUSED);
  // A block too short for its headers.
  EXPECT_EQ(ixa_abc_block_prepare(&block, nullptr, bytes.data(), 40), IXA_ABC_REFUSED);
  // An exception range past the code.
  b.bodies[0].exceptions.push_back({0, 5, 0, 0, 0});
  std::vector<uint8_t> with = b.bytes();
  EXPECT_EQ(ixa_abc_block_prepare(&block, nullptr, with.data(), (int32_t)with.size()),
            IXA_ABC_REFUSED);
  b.bodies[0].exceptions[0] = {0, 1, 0, 0, 0};
  with = b.bytes();
  EXPECT_EQ(ixa_abc_block_prepare(&block, nullptr, with.data(), (int32_t)with.size()), 0);
}

TEST_F(AbcBlockTest, AMethodWhoseEntryFindsAnotherBodyHasNone) {
  CodeBlock b;
  b.method_count = 3;
  Body body;
  body.method = 2;
  body.code = Code().op(0x47);
  b.bodies.push_back(body);
  Prepared p(b);
  ASSERT_EQ(p.status, 0);
  // Methods 0 and 1 have zero entries: they find method 2's body.
  EXPECT_EQ(ixa_abc_method_body(&p.block, 0), nullptr);
  EXPECT_EQ(ixa_abc_method_body(&p.block, 1), nullptr);
  EXPECT_NE(ixa_abc_method_body(&p.block, 2), nullptr);
  EXPECT_EQ(ixa_abc_method_body(&p.block, 3), nullptr);
  // Wide offsets work the same.
  b.flags = IXA_ABC_FLAG_WIDE_BODY_OFFSETS;
  Prepared w(b);
  ASSERT_EQ(w.status, 0);
  EXPECT_NE(ixa_abc_method_body(&w.block, 2), nullptr);
}

TEST_F(AbcBlockTest, NoOpEntriesAndTheTranslationTable) {
  for (int op : {0x1F, 0x92, 0xC4, 0xC5, 0xC6, 0xC7})
    EXPECT_TRUE(ixa_abc_opcode_is_noop(ixa_abc_translation[op])) << op;
  EXPECT_TRUE(ixa_abc_opcode_is_noop(0));
  EXPECT_TRUE(ixa_abc_opcode_is_noop(153));
  EXPECT_FALSE(ixa_abc_opcode_is_noop(ixa_abc_translation[0x66]));
  // declocal (0x94, converted 131) skips its u30 like every listed operand.
  Prepared p(one_body(Code().op(0x94).u30(0x47).op(0x47)));
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.code(0), (std::vector<uint8_t>{131, 0x47, 47}));
}

// A method has no body when its offset points at bytes naming another
// method. Converting a body there would give it one, so a second
// preparation would find a body the first did not check: such a block is
// refused at once.
TEST_F(AbcBlockTest, AMethodWithoutABodyCannotGainOneByConversion) {
  std::vector<uint8_t> once = one_body(Code().op(0x47)).bytes();
  ixa_abc_block block;
  ASSERT_EQ(ixa_abc_block_prepare(&block, nullptr, once.data(), (int32_t)once.size()), 0);
  int32_t named = (int32_t)ixa_abc_u16(ixa_abc_method_body(&block, 0));  // its flags word, converted
  ASSERT_GT(named, 0);
  CodeBlock b = one_body(Code().op(0x47));
  Body second = b.bodies[0];
  second.method = 1;
  b.bodies.push_back(second);
  b.method_count = named + 1;
  ASSERT_GT(named, 1);
  std::vector<uint8_t> bytes = b.bytes(), probe = bytes;
  ASSERT_EQ(ixa_abc_block_prepare(&block, nullptr, probe.data(), (int32_t)probe.size()), 0);
  ASSERT_EQ(ixa_abc_method_body(&block, named), nullptr);
  // Method `named`'s offset moved to 6 bytes before method 1's body, where
  // that body's flags word will read as its method number.
  int64_t body = ixa_abc_method_body(&block, 1) - probe.data();
  uint32_t table = ixa_abc_u32(bytes.data() + 0x28);
  int64_t relative = body - 6 - (table + (int64_t)b.method_count * 2);
  ASSERT_GE(relative, 0);
  bytes[table + named * 2] = (uint8_t)relative;
  bytes[table + named * 2 + 1] = (uint8_t)(relative >> 8);
  std::vector<uint8_t> copy = bytes;
  EXPECT_EQ(ixa_abc_block_prepare(&block, nullptr, copy.data(), (int32_t)copy.size()), IXA_ABC_REFUSED);
  EXPECT_TRUE(host.logged(1, "a body rewrites the entry of method(" + std::to_string(named) + ")"));
  EXPECT_EQ(copy, bytes);
}
