/*
 * Runs the player's string methods on native call records and compares the text, number or log
 * line that comes back. Most tests go through call(), which builds a NativeCall, hands it with a
 * receiver to ixa_string_method and returns the result as text. Static methods, member lookup and
 * the split and match walkers are called directly; the walkers feed collect(), and joined() turns
 * the pieces into one comparable string. A call releases its arguments, so RegExp objects belong
 * to the fixture and are lent by pointer or passed through copy_of().
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ixa-heap.h"
#include "ixa-array-reader.h"
#include "ixa-call-fixture.h"
#include "ixa-object.h"
#include "ixa-regexp.h"
#include "ixa-str32.h"
#include "ixa-string-class.h"
#include "ixa-script-functions.h"
#include "ixa-test-host.h"

namespace {

class StringClassTest : public IxaPlayerTest {
 protected:
  void TearDown() override {
    for (ixa_variant &v : values) variant_object_free(&v);
    scripts.release();
    IxaPlayerTest::TearDown();
  }

  // A RegExp value (kept until the end of the test).
  const ixa_variant *regexp(const char *source, uint16_t flags = 0) {
    // The fixture owns the object through values, and the caller only borrows the pointer. Later
    // calls push more entries, yet a deque keeps references to its existing elements valid at
    // push_back, so one case table can hold several of these pointers.
    ixa_regexp *r = ixa_regexp_new();
    r->source = ixa_str32_dup(source);
    r->flags = flags;
    ixa_variant v = {};
    v.tag = IXA_TAG_OBJECT;
    v.sub = IXA_TYPE_REGEXP;
    v.v.p = r;
    values.push_back(v);
    return &values.back();
  }

  ixa_variant copy_of(const ixa_variant *v) {
    ixa_variant c = *v;
    // The copy gets its own share because the call frees its arguments when it ends; without it,
    // the same object would be released a second time in TearDown.
    ixa_object_object_share(v->v.p, v->sub);
    return c;
  }

  // The receiver's method by name with the arguments: the whole text of
  // its result.
  std::string call(const char *receiver, uint16_t name, std::vector<ixa_variant> args) {
    NativeCall a(ixa_builtin_name_get(name), std::move(args));
    EXPECT_EQ(ixa_string_method(Str32(receiver), &a.call), 0) << receiver << " " << name;
    // A result that holds text is read in full; other values, such as numbers, take the fallback
    // through a 256-byte buffer. Either way the string is copied out before the call record frees
    // the result.
    const char *text = ixa_variant_get_text(&a.result);
    return text ? text : a.text();
  }

  std::deque<ixa_variant> values;  // stays put as it grows
  ScriptFunctions scripts;
};

ixa_variant none() { return ixa_variant{}; }

TEST_F(StringClassTest, SubstringsByCharacterPosition) {
  // substr takes a start and a length: -3 in "hello" starts at 5 - 3 = 2, and -10 is held at 0. A
  // negative length depends on the start too: from 0, -2 leaves 5 - 2 = 3 characters, but from 2,
  // -1 gives nothing. substring takes two ends, turns negatives into 0 and swaps reversed ends, so
  // 4, 1 reads positions 1 to 3. slice counts negative ends from the back, so -3, -1 reads
  // positions 2 and 3, and reversed ends give an empty text.
  struct Case {
    uint16_t name;
    std::vector<int32_t> args;
    const char *expected;
  } cases[] = {
      {IXA_NAME_SUBSTR, {-3}, "llo"},
      {IXA_NAME_SUBSTR, {0, -2}, "hel"},
      {IXA_NAME_SUBSTR, {2, -1}, ""},
      {IXA_NAME_SUBSTR, {1, 3}, "ell"},
      {IXA_NAME_SUBSTR, {}, "hello"},
      {IXA_NAME_SUBSTR, {10}, ""},
      {IXA_NAME_SUBSTR, {0, -10}, ""},
      {IXA_NAME_SUBSTR, {-10, 2}, "he"},
      {IXA_NAME_SUBSTRING, {4, 1}, "ell"},
      {IXA_NAME_SUBSTRING, {-2, 2}, "he"},
      {IXA_NAME_SUBSTRING, {1, 100}, "ello"},
      {IXA_NAME_SUBSTRING, {3}, "lo"},
      {IXA_NAME_SLICE, {-3, -1}, "ll"},
      {IXA_NAME_SLICE, {2}, "llo"},
      {IXA_NAME_SLICE, {3, 1}, ""},
      {IXA_NAME_SLICE, {-100, 1}, "h"},
  };
  for (const Case &c : cases) {
    std::vector<ixa_variant> args;
    for (int32_t a : c.args) args.push_back(IntArg(a));
    EXPECT_EQ(call("hello", c.name, std::move(args)), c.expected) << c.name << " " << c.args.size();
  }
  // Positions count characters, not bytes.
  EXPECT_EQ(call("\xc3\xa9" "ab", IXA_NAME_SUBSTR, {IntArg(1), IntArg(1)}), "a");
  EXPECT_EQ(call("\xc3\xa9" "ab", IXA_NAME_SLICE, {IntArg(0), IntArg(1)}), "\xc3\xa9");
}

TEST_F(StringClassTest, IndexSearchesAndSingleCharacters) {
  EXPECT_EQ(call("abcabc", IXA_NAME_LAST_INDEX_OF, {TextArg("b"), IntArg(3)}), "1");
  EXPECT_EQ(call("abcabc", IXA_NAME_LAST_INDEX_OF, {TextArg("b")}), "4");
  EXPECT_EQ(call("abcabc", IXA_NAME_LAST_INDEX_OF, {TextArg("b"), IntArg(-1)}), "-1");
  EXPECT_EQ(call("abc", IXA_NAME_INDEX_OF, {TextArg("c"), IntArg(1)}), "2");
  EXPECT_EQ(call("abcabc", IXA_NAME_INDEX_OF, {TextArg("b"), IntArg(2)}), "4");
  EXPECT_EQ(call("abc", IXA_NAME_INDEX_OF, {TextArg("c"), IntArg(9)}), "-1");
  EXPECT_EQ(call("abc", IXA_NAME_INDEX_OF, {TextArg("x")}), "-1");
  std::string long_search(40, 'q');
  EXPECT_EQ(call(("a" + long_search).c_str(), IXA_NAME_INDEX_OF, {TextArg(long_search.c_str())}), "1");
  // Only the last character differs: 39 of the 40 match before the r, so a comparison that looked
  // at a shortened search text would answer 1.
  EXPECT_EQ(call(("a" + long_search.substr(1) + "r").c_str(), IXA_NAME_INDEX_OF,
                 {TextArg(long_search.c_str())}),
            "-1");
  host.clear();
  EXPECT_EQ(call("abc", IXA_NAME_INDEX_OF, {}), "-1");
  EXPECT_TRUE(host.logged(1, "callMethod at string [indexOf:"));

  EXPECT_EQ(call("abc", IXA_NAME_CHAR_AT, {IntArg(1)}), "b");
  EXPECT_EQ(call("abc", IXA_NAME_CHAR_AT, {}), "a");
  EXPECT_EQ(call("a\xc3\xa9", IXA_NAME_CHAR_AT, {IntArg(1)}), "\xc3\xa9");
  EXPECT_EQ(call("abc", IXA_NAME_CHAR_CODE_AT, {IntArg(0)}), "97");
  // The code is the character's UTF-8 bytes read as one number, C3 then A9, and not the code point
  // E9. fromCharCode in the next test takes the same form back.
  EXPECT_EQ(call("a\xc3\xa9", IXA_NAME_CHAR_CODE_AT, {IntArg(1)}), std::to_string(0xC3A9));
  // 3 is the first index past the end, 5 lies further out and -1 before the start. charCodeAt
  // answers NaN for them and charAt an empty text, and both log the index.
  for (int32_t index : {5, 3, -1}) {
    host.clear();
    EXPECT_EQ(call("abc", IXA_NAME_CHAR_CODE_AT, {IntArg(index)}), "NaN") << index;
    EXPECT_TRUE(host.logged(1, "String.charCodeAt index value(")) << index;
    host.clear();
    EXPECT_EQ(call("abc", IXA_NAME_CHAR_AT, {IntArg(index)}), "") << index;
    EXPECT_TRUE(host.logged(1, "String.charAt index value(")) << index;
  }
}

TEST_F(StringClassTest, CaseConcatAndCharacterCodes) {
  EXPECT_EQ(call("Hello \xce\xb1", IXA_NAME_TO_UPPER_CASE, {}), "HELLO \xce\x91");
  EXPECT_EQ(call("Hello", IXA_NAME_TO_LOWER_CASE, {}), "hello");
  host.clear();
  EXPECT_EQ(call("Hi", IXA_NAME_TO_LOWER_CASE, {IntArg(1)}), "hi");
  EXPECT_TRUE(host.logged(1, "callMethod at string [toLowerCase:"));
  EXPECT_EQ(call("a", IXA_NAME_CONCAT, {TextArg("b"), IntArg(12), none()}), "ab12undefined");
  // 301 characters would not fit the 256-byte buffer of NativeCall::text(), so this also relies on
  // call() reading the result's own text.
  EXPECT_EQ(call(std::string(300, 'x').c_str(), IXA_NAME_CONCAT, {TextArg("y")}),
            std::string(300, 'x') + "y");

  NativeCall codes(ixa_builtin_name_get(IXA_NAME_FROM_CHAR_CODE), {IntArg(104), IntArg(0xC3A9), IntArg(105)});
  ASSERT_EQ(ixa_string_static(&codes.call), 0);
  EXPECT_EQ(codes.text(), "h\xc3\xa9i");
  NativeCall other(ixa_builtin_name_get(IXA_NAME_SUBSTR), {});
  EXPECT_EQ(ixa_string_static(&other.call), -4);
  EXPECT_EQ(ixa_string_static_get(&other.call), -4);
  NativeCall reference(ixa_builtin_name_get(IXA_NAME_FROM_CHAR_CODE), {});
  ASSERT_EQ(ixa_string_static_get(&reference.call), 0);
  EXPECT_EQ(reference.result.tag, IXA_TAG_BUILTIN_METHOD);
  // One number carries two halves, 178 below and 1182 shifted into the upper 16 bits, the same
  // packing the next test checks as owner and name id.
  EXPECT_EQ(reference.result.v.u, 178u | 1182u << 16);
}

TEST_F(StringClassTest, LengthAndTheStringMethodRow) {
  ixa_variant text = TextArg("h\xc3\xa9llo");
  NativeCall length(ixa_builtin_name_get(IXA_NAME_LENGTH), {});
  ASSERT_EQ(ixa_string_get_member(&text, &length.call), 0);
  EXPECT_EQ(length.result.v.i, 5);
  // String's own row, then Object's; match, replace and search are in neither.
  struct Row {
    const char *name;
    int32_t owner;
  } rows[] = {{"substr", 42}, {"split", 42},         {"slice", 42},  {"charCodeAt", 42},
              {"toString", 31}, {"hasOwnProperty", 31}, {"match", -4}, {"index", -4}};
  for (const Row &r : rows) {
    NativeCall a(r.name, {});
    int32_t status = ixa_string_get_member(&text, &a.call);
    if (r.owner < 0) {
      EXPECT_EQ(status, -4) << r.name;
      continue;
    }
    ASSERT_EQ(status, 0) << r.name;
    EXPECT_EQ(a.result.tag, IXA_TAG_BUILTIN_METHOD);
    // The call record supplies the name id, so the table only needs the owner: 42 for String's own
    // row, 31 for Object's.
    EXPECT_EQ(a.result.v.u, (uint32_t)r.owner | (uint32_t)a.call.name_id << 16) << r.name;
  }
  // A String object keeps its length among its own members.
  ixa_object *object = ixa_object_new(IXA_TYPE_STRING);
  ixa_name_key key = {nullptr, IXA_NAME_LENGTH, 0};
  ixa_variant wrapped = {};
  wrapped.tag = IXA_TAG_OBJECT;
  wrapped.sub = IXA_TYPE_STRING;
  wrapped.v.p = object;
  NativeCall unset(ixa_builtin_name_get(IXA_NAME_LENGTH), {});
  // Before a length is stored the lookup fails; it does not fall back to 0.
  EXPECT_EQ(ixa_string_get_member(&wrapped, &unset.call), -4);
  ixa_object_set_integer(object, &key, 3);
  NativeCall own(ixa_builtin_name_get(IXA_NAME_LENGTH), {});
  ASSERT_EQ(ixa_string_get_member(&wrapped, &own.call), 0);
  EXPECT_EQ(own.result.v.i, 3);
  variant_object_free(&wrapped);
  variant_object_free(&text);
}

// Collects the pieces of a split or match.
int32_t collect(void *user, const char *bytes, int32_t length) {
  static_cast<std::vector<std::string> *>(user)->emplace_back(bytes, (size_t)length);
  return 0;
}

std::string joined(const std::vector<std::string> &parts) {
  std::string out;
  // The brackets keep empty pieces visible: an a followed by an empty piece gives "[a][]", while
  // no pieces at all give an empty string.
  for (const std::string &p : parts) out += "[" + p + "]";
  return out;
}

TEST_F(StringClassTest, SplitAtTextOrRegExp) {
  ixa_variant comma = TextArg(","), empty = TextArg("");
  // A limit of -1 asks for every piece and 0 for none. Captured groups become pieces of their own
  // and count towards the limit, so "a1b2c" split at (\d) with limit 3 stops after a, 1 and b. A
  // separator that matches empty text, such as "" or x*, splits between characters and adds no
  // empty pieces at the ends.
  struct Case {
    const char *text;
    const ixa_variant *separator;
    int32_t limit;
    const char *expected;
  } cases[] = {
      {"a,b,,c", &comma, -1, "[a][b][][c]"},
      {"a,b,,c", &comma, 2, "[a][b]"},
      {"a,b,,c", &comma, 0, ""},
      {"abc", &comma, -1, "[abc]"},
      {"a,", &comma, -1, "[a][]"},
      {"abc", &empty, -1, "[a][b][c]"},
      {"\xc3\xa9" "a", &empty, -1, "[\xc3\xa9][a]"},
      {"a1b2c", regexp("(\\d)"), -1, "[a][1][b][2][c]"},
      {"a1b2c", regexp("(\\d)"), 3, "[a][1][b]"},
      {"a1b2c", regexp("\\d"), -1, "[a][b][c]"},
      {"a12b", regexp("\\d+"), -1, "[a][b]"},
      {"abc", regexp("x*"), -1, "[a][b][c]"},
  };
  for (const Case &c : cases) {
    std::vector<std::string> parts;
    EXPECT_EQ(ixa_string_split_parts(c.text, c.separator, c.limit, collect, &parts), 0);
    EXPECT_EQ(joined(parts), c.expected) << c.text << " limit " << c.limit;
  }
  // Parts are whole however long they are.
  std::string thousand(1000, 'x');
  for (const ixa_variant *separator : {(const ixa_variant *)&comma, regexp(",")}) {
    std::vector<std::string> parts;
    ixa_string_split_parts((thousand + ",y," + thousand).c_str(), separator, -1, collect, &parts);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], thousand);
    EXPECT_EQ(parts[2], thousand);
  }
  variant_object_free(&comma);
  variant_object_free(&empty);
}

TEST_F(StringClassTest, MatchCollectsMatchedTexts) {
  ixa_variant nan_text = TextArg("nan"), missing = TextArg("zz");
  // Without the global flag the walk stops after the first match; with it, "banana" yields three
  // pieces for a. A text pattern gives one piece, the text itself. No match is reported as -4 and
  // not as success with no pieces.
  struct Case {
    const char *text;
    const ixa_variant *pattern;
    int32_t status;
    const char *expected;
  } cases[] = {
      {"banana", regexp("a", IXA_REGEXP_GLOBAL), 0, "[a][a][a]"},
      {"banana", regexp("an"), 0, "[an]"},
      {"banana", regexp("q", IXA_REGEXP_GLOBAL), -4, ""},
      {"ab", regexp("x*", IXA_REGEXP_GLOBAL), 0, "[]"},  // an empty match ends the walk
      {"banana", &nan_text, 0, "[nan]"},
      {"banana", &missing, -4, ""},
  };
  for (const Case &c : cases) {
    std::vector<std::string> parts;
    EXPECT_EQ(ixa_string_match_parts(c.text, c.pattern, collect, &parts), c.status) << c.text;
    EXPECT_EQ(joined(parts), c.expected) << c.text;
  }
  std::string thousand(1000, 'x');
  std::vector<std::string> parts;
  ixa_string_match_parts(("a" + thousand + "b").c_str(), regexp("x+"), collect, &parts);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0], thousand);
  variant_object_free(&nan_text);
  variant_object_free(&missing);
}

TEST_F(StringClassTest, ReplaceAndSearchWithTextOrRegExp) {
  // A text pattern replaces its first occurrence only. A missing replacement becomes the word
  // undefined, while a missing pattern leaves the receiver as it was.
  EXPECT_EQ(call("aaa", IXA_NAME_REPLACE, {TextArg("a"), TextArg("b")}), "baa");
  EXPECT_EQ(call("xay", IXA_NAME_REPLACE, {TextArg("a")}), "xundefinedy");
  EXPECT_EQ(call("xay", IXA_NAME_REPLACE, {}), "xay");
  EXPECT_EQ(call("xay", IXA_NAME_REPLACE, {TextArg("q"), TextArg("b")}), "xay");
  EXPECT_EQ(call("banana", IXA_NAME_REPLACE,
                 {copy_of(regexp("a", IXA_REGEXP_GLOBAL)), TextArg("x")}),
            "bxnxnx");
  EXPECT_EQ(call("banana", IXA_NAME_REPLACE, {copy_of(regexp("a")), IntArg(7)}), "b7nana");

  // search gives byte offsets where indexOf counts characters.
  const char *receiver = "\xc3\xa9" "b";
  EXPECT_EQ(call(receiver, IXA_NAME_SEARCH, {TextArg("b")}), "2");
  EXPECT_EQ(call(receiver, IXA_NAME_INDEX_OF, {TextArg("b")}), "1");
  EXPECT_EQ(call(receiver, IXA_NAME_SEARCH, {copy_of(regexp("b"))}), "2");
  EXPECT_EQ(call(receiver, IXA_NAME_SEARCH, {TextArg("q")}), "-1");
  host.clear();
  EXPECT_EQ(call(receiver, IXA_NAME_SEARCH, {IntArg(3)}), "-1");
  EXPECT_TRUE(host.logged(1, "String.search pattern value("));
}

// A replacement function gets each matched text and answers its
// replacement; one that throws ends replace with its status and value.
TEST_F(StringClassTest, ReplaceWithAScriptFunction) {
  using namespace vmtest;
  using ixaw::Code;
  // Register 1 holds the first argument, the matched text. Adding it to itself doubles it, so "an"
  // in "banana" becomes "anan" and the result "bananana".
  ixa_variant doubled = scripts.make(Code().op(kGetLocal1).op(kGetLocal1).op(kAdd).op(kReturnValue), 1);
  ixa_variant throws = scripts.make(Code().op(kGetLocal1).op(kThrow), 1);
  EXPECT_EQ(call("banana", IXA_NAME_REPLACE, {TextArg("an"), doubled}), "bananana");
  EXPECT_EQ(call("banana", IXA_NAME_REPLACE, {copy_of(regexp("a", IXA_REGEXP_GLOBAL)), doubled}),
            "baanaanaa");
  EXPECT_EQ(call("banana", IXA_NAME_REPLACE, {TextArg("q"), throws}), "banana");  // never called
  struct Case {
    const char *what;
    ixa_variant pattern;
  } cases[] = {{"text", TextArg("n")}, {"regexp", copy_of(regexp("n", IXA_REGEXP_GLOBAL))}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    NativeCall a(ixa_builtin_name_get(IXA_NAME_REPLACE), {c.pattern, throws});
    EXPECT_EQ(ixa_string_method(Str32("banana"), &a.call), IXA_SCRIPT_THROWN);
    // The thrown value is the matched text and arrives in the call's result in place of the
    // replaced string.
    EXPECT_EQ(a.text(), "n");
  }
}

// Needs the Array class: skipped while its stand-in refuses.
TEST_F(StringClassTest, SplitAndMatchAnswerArrays) {
  if (!array_available()) GTEST_SKIP() << "Array stand-in";
  struct Case {
    uint16_t name;
    const char *text;
    ixa_variant argument;
    const char *expected;
  } cases[] = {
      {IXA_NAME_SPLIT, "a,b,,c", TextArg(","), "[a][b][][c]"},
      {IXA_NAME_SPLIT, "a1b2c", copy_of(regexp("(\\d)")), "[a][1][b][2][c]"},
      {IXA_NAME_SPLIT, "", TextArg(","), "[]"},
      {IXA_NAME_MATCH, "banana", copy_of(regexp("a", IXA_REGEXP_GLOBAL)), "[a][a][a]"},
      {IXA_NAME_MATCH, "banana", TextArg("q"), "null"},
  };
  for (Case &c : cases) {
    NativeCall a(ixa_builtin_name_get(c.name), {c.argument});
    EXPECT_EQ(ixa_string_method(Str32(c.text), &a.call), 0) << c.text;
    // array_texts reads up to the first undefined element, so splitting an empty receiver must
    // still give one empty element, "[]". A failed match answers null, not an empty array.
    EXPECT_EQ(array_texts(&a.result), c.expected) << c.text;
  }
}

}  // namespace
