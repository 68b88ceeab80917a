/*
 * Checks FSCommand handling and dictionaries keyed by object pointers, each without running a
 * script. The first test calls the command function directly and reads its effects from the host's
 * log and the fixture's call record. The second fills a bare object through slots and looks the
 * same keys up again.
 */
#include "script-fixture.h"

#include "ixa-dictionary.h"
#include "ixa-fscommand.h"
#include "ixa-log.h"

using FsCommandTest = ScriptTest;

TEST_F(FsCommandTest, TruthOfArgumentsAndQuit) {
  struct Case {
    const char *text;
    bool truth;
  } cases[] = {{"1", true},   {"1.5", true}, {"true", true},  {"-2", true},   {"0", false},
               {"TRUE", false}, {"yes", false}, {"0.0", false}, {"", false}};
  for (const Case &c : cases) {
    // Words match exactly and by case: "true" counts, "TRUE" and "yes" do not, and "0.0" is as
    // false as "0".
    EXPECT_EQ(ixa_fscommand_is_true(c.text), c.truth) << c.text;
    host.clear();
    ixa_log_repeat_reset();  // the same warning again is not filtered
    ixa_action_fscommand("fullscreen", 652, c.text);
    EXPECT_EQ(host.logged(2, "fullscreen mode is unsupported."), c.truth) << c.text;
  }
  ixa_action_fscommand("quit", 655, "");
  EXPECT_EQ(calls, (std::vector<std::string>{"quit"}));
  ixa_action_fscommand("launch", 1, "x");
  EXPECT_TRUE(host.logged(2, "unknown FSCommand \"launch\""));
}

TEST_F(FsCommandTest, TwoObjectKeysInOneDictionary) {
  ixa_object *table = ixa_object_new(55);
  ASSERT_NE(table, nullptr);
  ixa_object *a = ixa_object_new(31), *b = ixa_object_new(31);
  ixa_variant ka = {}, kb = {};
  ixa_variant_set_pointer(&ka, a, 31);
  ixa_variant_set_pointer(&kb, b, 31);
  ixa_variant_set_integer(&ixa_dictionary_add_slot(table, &ka, IXA_COPY_RAW)->value, 1);
  ixa_variant_set_integer(&ixa_dictionary_add_slot(table, &kb, IXA_COPY_RAW)->value, 2);
  // Adding a key that is already there returns its existing slot, so the value is still 1 and the
  // count below stays 2.
  EXPECT_EQ(ixa_dictionary_add_slot(table, &ka, IXA_COPY_RAW)->value.v.i, 1);
  EXPECT_EQ(ixa_object_count_members(table), 2);
  // Tag 13 and tag 12 of the same object are the same key.
  ixa_variant counted = ka;
  counted.tag = IXA_TAG_OBJECT;
  EXPECT_EQ(ixa_dictionary_find_slot(table, &counted)->value.v.i, 1);
  EXPECT_EQ(ixa_dictionary_delete(table, &ka), 0);
  EXPECT_EQ(ixa_dictionary_find_slot(table, &ka), nullptr);
  EXPECT_EQ(ixa_dictionary_find_slot(table, &kb)->value.v.i, 2);
  // A key that is no longer present gives -4.
  EXPECT_EQ(ixa_dictionary_delete(table, &ka), -4);
  ixa_object_delete(table);
  ixa_object_delete(a);
  ixa_object_delete(b);
}
