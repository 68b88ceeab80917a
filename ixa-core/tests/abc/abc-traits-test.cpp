// Traits of code blocks: read back as written, and every trait, info and
// index checked before the block is used.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ixa-abc-method.h"
#include "ixa-abc-traits.h"
#include "ixa-test-host.h"
#include "ixa-writer-code.h"

using AbcTraitsTest = IxaPlayerTest;
using ixaw::ClassDef;
using ixaw::CodeBlock;
using ixaw::ScriptDef;
using ixaw::Trait;

namespace {

// Two methods, one class with instance and static traits, one script
// whose class trait defines the class.
CodeBlock with_class() {
  CodeBlock b;
  // Two methods make 0 and 1 the valid method indexes, so the constructor, static initialiser,
  // method trait and getter all stay in range. The refusal cases pass this limit with 2, 7 or 9.
  b.method_count = 2;
  b.multinames = {0, 0, 0, 0};
  ClassDef c;
  c.constructor = 1;
  // With IXA_TRAIT_HAS_VALUE the third field reads back as the type, here 2, and the four bytes at
  // the end are the value record.
  c.instance_traits = {{IXA_TRAIT_SLOT | IXA_TRAIT_HAS_VALUE, 1, 2, 0, {0, 3, 7, 0}},
                       {IXA_TRAIT_METHOD, 2, 0, 0, {}},
                       {IXA_TRAIT_GETTER, 3, 0, 1, {}}};
  c.static_init = 0;
  // Without a value the third field is the slot and the fourth the type: this constant reads back
  // as slot 4, type 2.
  c.class_traits = {{IXA_TRAIT_CONST, 1, 4, 2, {}}};
  b.classes = {c};
  b.scripts = {ScriptDef{0, {{IXA_TRAIT_CLASS, 3, 1, 0, {}}}}};
  return b;
}

int32_t prepare(std::vector<uint8_t> &bytes, ixa_abc_block *block) {
  return ixa_abc_block_prepare(block, nullptr, bytes.data(), (int32_t)bytes.size());
}

}  // namespace

TEST_F(AbcTraitsTest, TraitsReadBackAsWritten) {
  std::vector<uint8_t> bytes = with_class().bytes();
  ixa_abc_block block;
  ASSERT_EQ(prepare(bytes, &block), 0);
  const uint8_t *traits;
  // The call returns the number of traits and points traits at the first record.
  ASSERT_EQ(ixa_abc_instance_traits(&block, ixa_abc_instance_info(&block, 0), &traits), 3);
  ixa_abc_trait t;
  ixa_abc_trait_read(traits, &t);
  EXPECT_EQ(t.kind, IXA_TRAIT_SLOT);
  EXPECT_EQ(t.type, 2);
  ASSERT_NE(t.value, nullptr);
  EXPECT_EQ(t.value[1], 3);  // value kind: integer
  // The record's last two bytes, 7 and 0, make one number with the low byte first, so it reads as
  // 7.
  EXPECT_EQ(ixa_abc_u16(t.value + 2), 7u);
  // Records have a fixed size, so two sizes past the first is the third trait, the getter.
  ixa_abc_trait_read(traits + 2 * IXA_TRAIT_SIZE, &t);
  EXPECT_EQ(t.kind, IXA_TRAIT_GETTER);
  EXPECT_EQ(t.method, 1);
  ASSERT_EQ(ixa_abc_class_traits(&block, ixa_abc_class_info(&block, 0), &traits), 1);
  ixa_abc_trait_read(traits, &t);
  EXPECT_EQ(t.kind, IXA_TRAIT_CONST);
  EXPECT_EQ(t.slot, 4);
  EXPECT_EQ(t.type, 2);
  // No value flag was written, so the pointer has to be null, although t was filled by earlier
  // reads.
  EXPECT_EQ(t.value, nullptr);
  ASSERT_EQ(ixa_abc_script_traits(&block, ixa_abc_script_info(&block, 0), &traits), 1);
  ixa_abc_trait_read(traits, &t);
  EXPECT_EQ(t.kind, IXA_TRAIT_CLASS);
  EXPECT_EQ(t.slot, 1);
  EXPECT_EQ(t.class_index, 0);
}

TEST_F(AbcTraitsTest, BadTraitsAndIndexesRefuseTheBlock) {
  struct Case {
    const char *name;
    std::function<void(CodeBlock &)> damage;
    const char *reason;
  } cases[] = {
      {"method past the count", [](CodeBlock &b) { b.classes[0].instance_traits[1].b = 2; },
       "bad instance traits of class(0)"},
      {"getter past the count", [](CodeBlock &b) { b.classes[0].instance_traits[2].b = 9; },
       "bad instance traits of class(0)"},
      {"unknown kind", [](CodeBlock &b) { b.classes[0].class_traits[0].kind = 5; },
       "bad static traits of class(0)"},
      {"class past the count", [](CodeBlock &b) { b.scripts[0].traits[0].b = 1; }, "bad traits of script(0)"},
      {"value record outside the block",
       [](CodeBlock &b) { b.classes[0].class_traits[0] = {IXA_TRAIT_CONST | IXA_TRAIT_HAS_VALUE, 1, 2, 0xFFF0, {}}; },
       "bad static traits of class(0)"},
      {"constructor past the count", [](CodeBlock &b) { b.classes[0].constructor = 2; },
       "bad constructor of class(0)"},
      {"static initialiser past the count", [](CodeBlock &b) { b.classes[0].static_init = 7; },
       "bad static initialiser of class(0)"},
      {"script initialiser past the count", [](CodeBlock &b) { b.scripts[0].init = 2; },
       "bad initialiser of script(0)"},
  };
  // Each case starts from a fresh valid block and damages one field, so the logged reason can come
  // from that field alone. Clearing the log keeps an earlier refusal from satisfying the check.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CodeBlock b = with_class();
    c.damage(b);
    std::vector<uint8_t> bytes = b.bytes();
    ixa_abc_block block;
    host.clear();
    EXPECT_EQ(prepare(bytes, &block), IXA_ABC_REFUSED);
    EXPECT_TRUE(host.logged(1, std::string("abc block refused: ") + c.reason));
  }
  // Trait tables that run past the block.
  std::vector<uint8_t> bytes = with_class().bytes();
  ixa_abc_block block;
  // The buffer stays whole and only the stated length shrinks by 4 bytes, so the check has to go
  // by the length it is given.
  EXPECT_EQ(ixa_abc_block_prepare(&block, nullptr, bytes.data(), (int32_t)bytes.size() - 4), IXA_ABC_REFUSED);
}

// Casts read a class's interface list: a list that runs past the block
// refuses it, also when the class has no traits to be checked after it.
TEST_F(AbcTraitsTest, AnInterfaceListPastTheBlockRefusesIt) {
  CodeBlock b = with_class();
  b.classes[0].instance_traits.clear();
  std::vector<uint8_t> good = b.bytes(), bytes = good;
  ixa_abc_block block;
  // The undamaged block must pass first: this shows that the later refusal comes from the one
  // changed byte, and it gives a prepared block to locate the instance record in.
  ASSERT_EQ(prepare(good, &block), 0);
  int64_t at = ixa_abc_instance_info(&block, 0) - good.data();
  bytes[at + 2] = 0xFF;
  // The list starts 12 bytes into the record with two bytes per interface, so a count of 255 needs
  // 12 + 510 = 522 bytes. This makes sure the block really is shorter than that; a larger block
  // would make the test meaningless.
  ASSERT_GT(at + 12 + 2 * 255, (int64_t)bytes.size());
  host.clear();
  EXPECT_EQ(prepare(bytes, &block), IXA_ABC_REFUSED);
  EXPECT_TRUE(host.logged(1, "abc block refused: interfaces outside the block of class(0)"));
}
