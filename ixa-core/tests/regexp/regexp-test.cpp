/*
 * Checks the regular expression matcher through its direct calls (search, replace) and through the
 * script-facing constructor, members, exec and test. Searches report byte offsets as a start and
 * end pair and begin at the end already in that pair, which lets a caller step from match to
 * match; a global record keeps the same position itself between test calls. Warnings and exhausted
 * limits are checked in the host's log, so tests clear it before a step whose messages they count
 * or look for.
 */
#include <gtest/gtest.h>

#include <string>

#include "ixa-heap.h"
#include "ixa-array-reader.h"
#include "ixa-call-fixture.h"
#include "ixa-regexp.h"
#include "ixa-str32.h"
#include "ixa-test-host.h"

namespace {

class RegExpTest : public IxaPlayerTest {
 protected:
  // The records go before the base fixture is torn down. ixa_regexp_release frees what a record
  // holds, not the record, hence the separate ixa_free. A record with a hold left would refuse
  // this release and keep its source, so tests must leave hold_count at 0.
  void TearDown() override {
    for (ixa_regexp *r : made) {
      ixa_regexp_release(r);
      ixa_free(r);
    }
    IxaPlayerTest::TearDown();
  }

  // The record belongs to made and is freed in TearDown; a test may release it earlier but must
  // not free it.
  ixa_regexp *make(const char *source, uint16_t flags = 0) {
    ixa_regexp *r = ixa_regexp_new();
    r->source = ixa_str32_dup(source);
    r->flags = flags;
    made.push_back(r);
    return r;
  }

  // "start,end" of the first match, or "none".
  std::string find(const char *source, uint16_t flags, const std::string &subject) {
    // The pair is input as well as output: its end is where the search begins, so it starts as 0,0
    // to cover the whole subject.
    int32_t pair[2] = {0, 0};
    if (ixa_regexp_search(make(source, flags), subject.c_str(), pair, 0) != 0) return "none";
    return std::to_string(pair[0]) + "," + std::to_string(pair[1]);
  }

  std::string replace(const char *source, uint16_t flags, const char *subject, const char *with) {
    // The result is a new heap string even when nothing matched, so it is copied and freed in
    // either case.
    char *out = ixa_regexp_replace(make(source, flags), subject, with);
    std::string text = out;
    ixa_free(out);
    return text;
  }

  // A RegExp value made by the constructor.
  ixa_variant construct(std::vector<ixa_variant> args) {
    NativeCall a(ixa_builtin_name_get(0), std::move(args));
    EXPECT_EQ(ixa_regexp_construct(&a.call), 0);
    // The result is moved out and the call's own copy blanked, so the caller alone owns the value
    // and frees it with variant_object_free.
    ixa_variant v = a.result;
    a.result = {};
    return v;
  }

  std::vector<ixa_regexp *> made;
};

const uint16_t I = IXA_REGEXP_IGNORE_CASE;

// Some rows differ from common regular expressions and are meant to stay so: a{1,2} matches
// nothing, a dot takes a newline without any flag, and \v takes a form feed. For "a*ab" on "aaab"
// the star first takes three, then gives one back so that "ab" fits, hence 0,4. Offsets are bytes
// while a dot takes a whole character, so one two-byte letter gives 0,2.
TEST_F(RegExpTest, PatternSubsetMatchesAsTheMatcherReadsIt) {
  struct Case {
    const char *pattern;
    uint16_t flags;
    const char *subject;
    const char *expected;
  } cases[] = {
      {"a*b", 0, "xaab", "1,4"},
      {"a*", 0, "b", "0,0"},
      {"a*ab", 0, "aaab", "0,4"},
      {"a*a", 0, "aaa", "0,3"},  // the most repetitions after which the rest matched
      {"a+b", 0, "xb", "none"},
      {"a+b", 0, "aab", "0,3"},
      {"a+b", 0, "xaxaab", "3,6"},
      {"ab", 0, "aaab", "2,4"},
      {"-x", I, "a-b-x", "3,5"},
      {"a+", 0, "", "none"},
      {"colou?r", 0, "color", "0,5"},
      {"colou?r", 0, "colour", "0,6"},
      {"^ab", 0, "cab", "none"},
      {"^ab", 0, "abc", "0,2"},
      {"ab$", 0, "cab", "1,3"},
      {"ab$", 0, "abc", "none"},
      {"a{2}", 0, "aaa", "0,2"},
      {"a{2}", 0, "a", "none"},
      {"a{1,2}", 0, "aaa", "none"},
      {"a{2", 0, "aaa", "none"},
      {"ABC", I, "abc", "0,3"},
      {"ABC", 0, "abc", "none"},
      {"[A-C]", I, "b", "0,1"},
      {"[a-c]", I, "B", "0,1"},
      {"[A-C]", 0, "b", "none"},
      {"[a-c\\d]+", 0, "zz1b9", "2,5"},
      {"[\\d]", I, "d", "0,1"},  // no escapes in a class ignoring case
      {"[\\d]", I, "5", "none"},
      {"[^a]", 0, "^", "0,1"},  // a leading caret is a member
      {"[^a]", 0, "b", "none"},
      {"[]", 0, "a]", "none"},
      {"\\.", 0, "a.b", "1,2"},
      {"\\.", 0, "ab", "none"},
      {"\\d+", 0, "ab123c", "2,5"},
      {"\\s", 0, "a\tb", "1,2"},
      {"\\w+", 0, "--ab_1--", "2,6"},
      {"\\v", 0, "a\fb", "1,2"},
      {"a\\nb", 0, "xa\nb", "1,4"},
      {"a.c", 0, "a\nc", "0,3"},
      {"a b", 0, "xa b", "1,4"},
      {"(ab)c", 0, "xabc", "1,4"},
      {"(a*)ab", 0, "aab", "none"},  // no backtracking into a group
      {"x(a*)", 0, "xaa", "0,3"},
      {"\xc3\xa9", 0, "a\xc3\xa9" "b", "1,3"},
      {".", 0, "\xc3\xa9", "0,2"},
      {"", 0, "abc", "0,0"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(find(c.pattern, c.flags, c.subject), c.expected) << c.pattern << " on " << c.subject;
}

TEST_F(RegExpTest, PatternErrorsWarnAndNeverMatch) {
  struct Case {
    const char *pattern;
    const char *message;
  } cases[] = {
      {"a\\q", "RegExp unknown escape pattern[\\q][1:q:0x71]"},
      {"a_b", "RegExp unknown pattern[_b]"},
      {"(a)*", "RegExp unknown pattern[*]"},
      {"(ab", "RegExp () unmatch [(ab]"},
      {"[ab", "RegExp [] unmatch [[ab]"},
  };
  // The subject holds text that a lenient reading of these patterns could find, such as "aq" and
  // "a_b", so "none" comes from the pattern being refused.
  for (const Case &c : cases) {
    host.clear();
    EXPECT_EQ(find(c.pattern, 0, "a_b aq ab a"), "none") << c.pattern;
    EXPECT_TRUE(host.logged(2, c.message)) << c.pattern;
  }
}

TEST_F(RegExpTest, SearchStartsAtThePreviousEnd) {
  ixa_regexp *r = make("a");
  int32_t pair[2] = {0, 0};
  std::string seen;
  // The pair is passed back untouched: the end of one match, 2, is where the search for the next
  // begins, which finds 3-4.
  while (ixa_regexp_search(r, "banana", pair, 0) == 0)
    seen += std::to_string(pair[0]) + "-" + std::to_string(pair[1]) + " ";
  EXPECT_EQ(seen, "1-2 3-4 5-6 ");
  // Extra flags join the record's for this search only.
  int32_t fresh[2] = {0, 0};
  EXPECT_EQ(ixa_regexp_search(make("A"), "banana", fresh, IXA_REGEXP_IGNORE_CASE), 0);
  EXPECT_EQ(fresh[0], 1);
}

TEST_F(RegExpTest, ReplacementCopiesTheTextBetweenMatches) {
  const uint16_t G = IXA_REGEXP_GLOBAL;
  EXPECT_EQ(replace("a", G, "banana", "x"), "bxnxnx");
  EXPECT_EQ(replace("a", 0, "banana", "x"), "bxnana");
  EXPECT_EQ(replace("q", G, "banana", "x"), "banana");
  EXPECT_EQ(replace("an", G, "banana", "$&"), "b$&$&a");  // no substitutions
  // Empty matches step one byte on instead of matching there for ever.
  EXPECT_EQ(replace("x*", G, "ab", "-"), "-a-b");
  // One match of 600 bytes has to be replaced as a whole, with the "z" behind it kept.
  std::string long_subject(600, 'y');
  EXPECT_EQ(replace("y+", 0, (long_subject + "z").c_str(), "1"), "1z");
}

TEST_F(RegExpTest, RunawayPatternsEndWithinTheirBudget) {
  // Each start position tries every split of the run between the stars.
  std::string subject(10 * 1024, 'a');
  // The subject has no "c", so every split fails. From the first position alone, four stars over
  // 10240 letters have about n^4 / 24 splits, far too many to try.
  EXPECT_EQ(find("a*a*a*a*c", 0, subject), "none");
  EXPECT_TRUE(host.logged(1, "RegExp step budget"));
  host.clear();
  std::string nested;
  for (int i = 0; i < 400; i++) nested += "a?";
  // Without the nesting limit this would match, as 400 optional letters meet 400 letters. The
  // answer "none" therefore comes from the limit.
  EXPECT_EQ(find(nested.c_str(), 0, std::string(400, 'a')), "none");
  EXPECT_TRUE(host.logged(1, "RegExp nesting deeper than"));
  // The searches of one replacement share a budget: it ends part way, said once.
  host.clear();
  std::string chunks;
  for (int i = 0; i < 150; i++) chunks += std::string(300, 'a') + "b";
  std::string replaced = replace("a*a*b", IXA_REGEXP_GLOBAL, chunks.c_str(), "x");
  // A finished chunk has become one "x" and the subject has none of its own, so the first other
  // character tells how many were replaced. A chunk is 300 + 1 = 301 bytes: had 40 been done, the
  // untouched rest would start at 40 * 301 = 12040.
  size_t done = replaced.find_first_not_of('x');
  EXPECT_GT(done, 0u);
  EXPECT_LT(done, 150u);
  EXPECT_EQ(replaced.substr(done), chunks.substr(done * 301));
  EXPECT_EQ(host.at(1).size(), 1u);
  // A pattern within both limits still matches on the long subject.
  host.clear();
  EXPECT_EQ(find("a*c", 0, subject + "c"), "0,10241");
  EXPECT_TRUE(host.at(1).empty());
}

TEST_F(RegExpTest, ConstructorMembersAndTextForm) {
  ixa_variant v = construct({TextArg("ab"), TextArg("xmsigq")});
  // r is borrowed from the value and not listed in made, so it must not be used once v is freed
  // below.
  ixa_regexp *r = ixa_regexp_of(&v);
  ASSERT_NE(r, nullptr);
  // Five known letters set five bits, 0x1F; the unknown "q" adds none and does not make the
  // constructor fail.
  EXPECT_EQ(r->flags, 0x1F);
  struct Member {
    uint16_t id;
    std::string expected;
  } members[] = {{IXA_NAME_SOURCE, "ab"},       {IXA_NAME_LAST_INDEX, "0"},
                 {IXA_NAME_GLOBAL, "true"},      {IXA_NAME_IGNORE_CASE, "true"},
                 {IXA_NAME_DOTALL, "true"},      {IXA_NAME_MULTILINE, "true"},
                 {IXA_NAME_EXTENDED, "true"}};
  for (const Member &m : members) {
    NativeCall a(ixa_builtin_name_get(m.id), {});
    ASSERT_EQ(ixa_regexp_get_member(r, &a.call), 0) << m.id;
    alignas(4) char text[64];
    EXPECT_EQ(ixa_variant_get_string_core(&a.result, text, sizeof text, 0), m.expected);
  }
  NativeCall other(ixa_builtin_name_get(476), {});  // length: not a RegExp member
  // -4 tells the caller that the name is not one of this class, for a member read and a method
  // call alike.
  EXPECT_EQ(ixa_regexp_get_member(r, &other.call), -4);
  EXPECT_EQ(ixa_regexp_exec(r, &other.call), -4);

  // The value's text is the text form: flags in the order g, i, s, m, x.
  alignas(4) char text[64];
  EXPECT_STREQ(ixa_variant_get_string_core(&v, text, sizeof text, 0), "/ab/gismx");
  r->flags = IXA_REGEXP_IGNORE_CASE | IXA_REGEXP_MULTILINE;
  // Without a buffer the text is allocated and the caller frees it. With one, it is cut to fit:
  // four bytes hold "/ab" and the terminator.
  char *form = ixa_regexp_to_string(r, nullptr, 0);
  EXPECT_STREQ(form, "/ab/im");
  ixa_free(form);
  alignas(4) char small[4];
  EXPECT_STREQ(ixa_regexp_to_string(r, small, sizeof small), "/ab");
  variant_object_free(&v);  // the class release frees the source

  ixa_variant bare = construct({});
  EXPECT_EQ(ixa_regexp_of(&bare)->source, nullptr);
  EXPECT_STREQ(ixa_variant_get_string_core(&bare, text, sizeof text, 0), "//");
  variant_object_free(&bare);
  // Too many arguments are logged, yet construct still expects success and gets a value that has
  // to be freed.
  ixa_variant many = construct({TextArg("a"), TextArg("g"), IntArg(1), IntArg(2)});
  EXPECT_TRUE(host.logged(1, "new[RegExp] unsupported variable nr[4]"));
  variant_object_free(&many);
}

TEST_F(RegExpTest, HeldRecordsSurviveARelease) {
  ixa_regexp *r = make("a");
  r->hold_count = 1;
  // A release that meets a hold takes the hold away and answers -6, leaving the contents alone;
  // the next one frees them. TearDown releases the record once more, so releasing an emptied one
  // has to work.
  EXPECT_EQ(ixa_regexp_release(r), -6);
  EXPECT_EQ(r->hold_count, 0);
  EXPECT_NE(r->source, nullptr);
  EXPECT_EQ(ixa_regexp_release(r), 0);
  EXPECT_EQ(r->source, nullptr);
}

// test() by name: true, false or null ("null" here).
std::string run_test(ixa_regexp *r, std::vector<ixa_variant> args) {
  NativeCall a(ixa_builtin_name_get(IXA_NAME_TEST), std::move(args));
  EXPECT_EQ(ixa_regexp_exec(r, &a.call), 0);
  if (a.result.tag == IXA_TAG_BOOLEAN) return a.result.v.b ? "true" : "false";
  // Null is a pointer value holding no address. Any other kind gives "?", which no test expects,
  // so it shows up as a failure.
  return a.result.tag == IXA_TAG_POINTER && !a.result.v.p ? "null" : "?";
}

TEST_F(RegExpTest, GlobalTestWalksTheMatchesThenStartsOver) {
  ixa_regexp *r = make("a", IXA_REGEXP_GLOBAL);
  std::string walk;
  for (int i = 0; i < 5; i++) {
    walk += run_test(r, {TextArg("banana")});
    walk += ":" + std::to_string(r->last_end) + " ";
  }
  // The end of each match is kept for the next call: 2, 4, 6. The failing fourth call sets it back
  // to 0, so the fifth finds the first match again.
  EXPECT_EQ(walk, "true:2 true:4 true:6 false:0 true:2 ");
  ixa_regexp *once = make("a");
  EXPECT_EQ(run_test(once, {TextArg("banana")}), "true");
  // Without the global flag the kept end is no starting point: a second call finds the same match
  // at 1,2.
  EXPECT_EQ(run_test(once, {TextArg("banana")}), "true");
  EXPECT_EQ(once->last_start, 1);
  EXPECT_EQ(once->last_end, 2);
}

TEST_F(RegExpTest, ExecAndTestTakeTheWholeSubject) {
  std::string subject = std::string(300, 'x') + "abc";
  ixa_regexp *r = make("abc$");
  // The pattern is anchored at the end, so a subject cut short anywhere could not match. The
  // positions are 300 and 300 + 3 = 303.
  EXPECT_EQ(run_test(r, {TextArg(subject.c_str())}), "true");
  EXPECT_EQ(r->last_start, 300);
  EXPECT_EQ(r->last_end, 303);
}

TEST_F(RegExpTest, ExecWithoutAMatchOrSubjectAnswersNull) {
  ixa_regexp *r = make("q");
  // The positions are set to something other than 0 so that the checks below show the failed exec
  // clearing them.
  r->last_start = 1;
  r->last_end = 2;
  NativeCall miss(ixa_builtin_name_get(IXA_NAME_EXEC), {TextArg("abc")});
  EXPECT_EQ(ixa_regexp_exec(r, &miss.call), 0);
  EXPECT_EQ(miss.result.tag, IXA_TAG_POINTER);
  EXPECT_EQ(miss.result.v.p, nullptr);
  EXPECT_EQ(r->last_start, 0);
  EXPECT_EQ(r->last_end, 0);
  host.clear();
  EXPECT_EQ(run_test(r, {}), "null");
  EXPECT_TRUE(host.logged(1, "callMethod at Regexp [test:"));
  host.clear();
  EXPECT_EQ(run_test(r, {TextArg("q"), IntArg(1)}), "true");  // goes on with the first
  EXPECT_TRUE(host.logged(1, "unsupported variable nr(2)"));
}

// Needs the Array class: skipped while its stand-in refuses.
TEST_F(RegExpTest, ExecAnswersTheMatchWithItsIndexAndInput) {
  if (!array_available()) GTEST_SKIP() << "Array stand-in";
  NativeCall a(ixa_builtin_name_get(IXA_NAME_EXEC), {TextArg("xaab")});
  ASSERT_EQ(ixa_regexp_exec(make("a*b"), &a.call), 0);
  EXPECT_EQ(array_texts(&a.result), "[aab]");
  auto *array = (ixa_object *)a.result.v.p;
  ixa_name_key index = {nullptr, 1894, 0}, input = {nullptr, 1930, 0};
  int32_t found = -1;
  EXPECT_EQ(ixa_object_get_integer(array, &index, &found), 1);
  // The match "aab" begins after the "x", at byte 1, and the input member is the whole subject,
  // not the matched part.
  alignas(4) char text[16];
  ixa_object_get_string(array, &input, text, sizeof text);
  EXPECT_STREQ(text, "xaab");
}

}  // namespace
