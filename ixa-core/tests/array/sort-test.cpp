/*
 * Checks how kSort and kSortOn order a list: by option bits, by compare functions run as scripts,
 * and by one or several fields of objects. Each test builds a list, passes it to call, which
 * returns a status and leaves the answer in the shared result, and then reads the list back as
 * texts joined by |. Both sides matter, because a sort can reorder the list in place, answer an
 * array of indexes, or answer 0 and leave the list alone. Reports gather in host until it is
 * cleared, so a check that nothing was reported needs a clear first.
 */
#include <gtest/gtest.h>

#include <string>

#include "array-fixture.h"
#include "ixa-closure.h"
#include "ixa-str32.h"

// Each option is a bit of its own, so they combine with |: kNumeric | kDescending is 18.
enum : int32_t {
  kCaseInsensitive = 1,
  kDescending = 2,
  kUniqueSort = 4,
  kReturnIndexedArray = 8,
  kNumeric = 16
};

using SortTest = ArrayTest;

TEST_F(SortTest, OptionsChooseTheOrder) {
  struct Case {
    std::vector<const char *> texts;  // null: the integers below
    std::vector<int32_t> ints;
    // 0 makes the call without any argument, not with an option of 0.
    int32_t options;
    // Without options integers compare as texts: 10, 9, 1 gives 1|10|9, because "1" is a prefix of
    // "10" and both come before "9". With kNumeric the values count and the same list gives
    // 1|9|10.
    std::string after;
  } cases[] = {
      {{}, {10, 9, 1}, 0, "1|10|9"},
      {{}, {10, 9, 1}, kNumeric, "1|9|10"},
      {{}, {10, 9, 1}, kDescending, "9|10|1"},
      {{}, {10, 9, 1}, kNumeric | kDescending, "10|9|1"},
      {{}, {-2, 3, -10}, kNumeric, "-10|-2|3"},
      {{"b", "A", "a"}, {}, 0, "A|a|b"},
      {{"b", "A", "C"}, {}, kCaseInsensitive, "A|b|C"},
      {{"b", "A", "C"}, {}, kCaseInsensitive | kNumeric, "A|b|C"},
      {{"\xc3\xa9", "z", "za"}, {}, 0, "z|za|\xc3\xa9"},  // bytes above 127 after ASCII
      {{"ab", "a", ""}, {}, 0, "|a|ab"},                 // prefixes first
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.after);
    ixa_object *list = ints({});
    for (const char *t : c.texts) {
      ixa_variant v = text_value(t);
      // Writing at the current length appends, so the list starts in the order of the row.
      ixa_array_set_element(list, ixa_array_length(list), &v);
    }
    for (int32_t i : c.ints) {
      ixa_variant v = integer_value(i);
      ixa_array_set_element(list, ixa_array_length(list), &v);
    }
    std::vector<ixa_variant> args;
    if (c.options) args.push_back(integer_value(c.options));
    EXPECT_EQ(call(list, kSort, args), 0);
    EXPECT_EQ(elements(list), c.after);
    EXPECT_EQ(list_of(&result), list);  // the list itself
  }
}

TEST_F(SortTest, UniqueSortRefusesDuplicatesAndIndexedArraysLeaveTheList) {
  // The second "a" makes the unique sort answer the integer 0 instead of the list, and no element
  // moves.
  ixa_object *list = texts({"a", "b", "a"});
  EXPECT_EQ(call(list, kSort, {integer_value(kUniqueSort)}), 0);
  EXPECT_EQ(result.tag, IXA_TAG_INTEGER);
  EXPECT_EQ(result.v.i, 0);
  EXPECT_EQ(elements(list), "a|b|a");

  ixa_object *unique = texts({"c", "a", "b"});
  EXPECT_EQ(call(unique, kSort, {integer_value(kUniqueSort)}), 0);
  EXPECT_EQ(elements(unique), "a|b|c");

  ixa_object *numbers = ints({10, 30, 20});
  // 30 stands at index 1, 20 at index 2 and 10 at index 0, so the descending answer is 1,2,0 while
  // the list keeps its order.
  EXPECT_EQ(call(numbers, kSort, {integer_value(kReturnIndexedArray | kDescending | kNumeric)}), 0);
  EXPECT_EQ(text_of(&result), "1,2,0");
  EXPECT_EQ(elements(numbers), "10|30|20");
}

TEST_F(SortTest, ArgumentFormsAndCompareFunctions) {
  struct Case {
    const char *what;
    std::vector<ixa_variant> args;
    std::string after;
    // Part of the report expected at level 1; null requires that nothing is reported.
    const char *log;
  };
  std::vector<Case> cases;
  // An unchanged 10|9|1 means that no sort ran at all, since even the default text order would
  // give 1|10|9.
  cases.push_back({"unknown", {text_value("x")}, "10|9|1", "Array.sort compareFunction value("});
  // A leading number still sorts the list, although the second argument is reported.
  cases.push_back({"number, other", {integer_value(kNumeric), text_value("x")}, "1|9|10",
                   "Array.sort parameter error(integer(16), string(x))"});
  // A number in second place has no effect when the first argument is not a function.
  cases.push_back({"other, number", {text_value("x"), integer_value(kNumeric)}, "10|9|1",
                   "Array.sort parameter error("});
  cases.push_back({"other, other", {text_value("x"), text_value("y")}, "10|9|1",
                   "Array.sort parameter error("});
  // A compare function answering undefined leaves every pair as it is.
  cases.push_back({"function", {function()}, "10|9|1", nullptr});
  // The function decides the order even beside kNumeric, which alone would give 1|9|10.
  cases.push_back({"function, number", {function(), integer_value(kNumeric)}, "10|9|1", nullptr});
  cases.push_back({"function, other", {function(), text_value("x")}, "10|9|1",
                   "Array.sort parameter error("});
  for (Case &c : cases) {
    SCOPED_TRACE(c.what);
    host.clear();
    ixa_object *list = ints({10, 9, 1});
    EXPECT_EQ(call(list, kSort, c.args), 0);
    EXPECT_EQ(elements(list), c.after);
    if (c.log) EXPECT_TRUE(host.logged(1, c.log));
    else EXPECT_TRUE(host.reports.empty());
  }
  // Elements compared by a function keep exactly the list's references.
  ixa_object *inner = ints({});
  ixa_object *holder = ints({});
  for (int32_t i = 0; i < 3; i++) {
    ixa_variant v = object_value(inner);
    ixa_array_set_element(holder, i, &v);
  }
  // The three elements account for the whole count, so a sort that takes or drops one reference
  // too many shows up as a value other than 3.
  EXPECT_EQ(inner->share_count, 3);
  // The casts give the braced list one element type; 0 and a bare enumerator differ in type, and
  // the loop would not compile.
  for (int32_t options : {0, int32_t(kReturnIndexedArray), int32_t(kUniqueSort)}) {
    EXPECT_EQ(call(holder, kSort, {function(), integer_value(options)}), 0);
    EXPECT_EQ(inner->share_count, 3) << options;
    EXPECT_EQ(ixa_array_length(holder), 3);
  }
  ixa_object *duplicates = ints({2, 1, 2});
  EXPECT_EQ(call(duplicates, kSort, {function(), integer_value(kUniqueSort)}), 0);
  EXPECT_EQ(text_of(&result), "0");
  // A vector of integers takes the same sort options as an Array, but kSortOn turns it away with a
  // negative status.
  ixa_object *vector = keep(ixa_vector_new(kClassInt, 0, false));
  EXPECT_EQ(call(vector, kPush, {integer_value(10), integer_value(9), integer_value(1)}), 0);
  EXPECT_EQ(call(vector, kSort, {integer_value(kNumeric)}), 0);
  EXPECT_EQ(elements(vector), "1|9|10");
  EXPECT_EQ(call(vector, kSortOn, {text_value("x")}), -4);  // Arrays only
}

// The compare function orders the list; one that throws leaves the list
// as it was and ends the sort with its status.
TEST_F(SortTest, CompareFunctionsRunAsScript) {
  using namespace vmtest;
  using ixaw::Code;
  // Local 1 minus local 2 is negative when the first element is smaller: 9 and 10 give -1, so 9
  // stays in front.
  ixa_variant ascending = scripts.make(Code().op(kGetLocal1).op(kGetLocal2).op(kSubtract).op(kReturnValue), 2);
  // Swapped operands turn the sign round, which gives descending order without kDescending.
  ixa_variant descending = scripts.make(Code().op(kGetLocal2).op(kGetLocal1).op(kSubtract).op(kReturnValue), 2);
  // The first argument itself is thrown, which is why result holds a number after the failed call.
  ixa_variant throws = scripts.make(Code().op(kGetLocal1).op(kThrow), 2);
  struct Case {
    const char *what;
    ixa_variant function;
    int32_t options;
    int32_t status;
    // The answer is result as text. In 9, 10, 1, 5 the ascending values stand at indexes 2, 3, 0
    // and 1, so the index answer is 2,3,0,1 and the list is not reordered.
    std::string after, answer;
  } cases[] = {
      {"ascending", ascending, 0, 0, "1|5|9|10", "1,5,9,10"},
      {"descending", descending, 0, 0, "10|9|5|1", "10,9,5,1"},
      {"indexes", ascending, kReturnIndexedArray, 0, "9|10|1|5", "2,3,0,1"},
      {"throws", throws, 0, IXA_SCRIPT_THROWN, "9|10|1|5", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ixa_object *list = ints({9, 10, 1, 5});
    EXPECT_EQ(call(list, kSort, {c.function, integer_value(c.options)}), c.status);
    EXPECT_EQ(elements(list), c.after);
    if (c.status == 0) EXPECT_EQ(text_of(&result), c.answer);
    else EXPECT_TRUE(ixa_variant_is_number(&result));  // one of the compared elements
  }
}

// Plain objects with integer or text members.
class SortOnTest : public SortTest {
 protected:
  ixa_object *object(std::vector<std::pair<const char *, ixa_variant>> members) {
    ixa_object *o = ixa_object_new(IXA_TYPE_OBJECT);
    for (auto &[name, value] : members) {
      Str32 text(name);
      ixa_name_key key = {text, 0, 0};
      ixa_object_add_member_value(o, &key, &value, IXA_COPY_TRANSFER, true);
      variant_object_free(&value);
    }
    return o;
  }
  // A list of the values (objects given up to the list).
  ixa_object *list_of_values(std::vector<ixa_variant> values) {
    ixa_object *list = ints({});
    for (ixa_variant &v : values) {
      ixa_array_set_element(list, ixa_array_length(list), &v);
      // The list must hold the value before the caller's hold is dropped, or the object could be
      // gone before it is stored.
      variant_object_free(&v);
    }
    return list;
  }
  // The member of every element that is an object, else the element.
  std::string field(ixa_object *list, const char *name) {
    std::string s;
    Str32 text(name);
    ixa_name_key key = ixa_name_key{text, 0, 0};
    // Lookups use the canonical form of the key; it is made once and serves the whole list.
    key = ixa_name_key_canonical(&key);
    for (int32_t i = 0; i < ixa_array_length(list); i++) {
      const ixa_variant *v = ixa_array_slot(list, i);
      auto *o = (ixa_object *)ixa_variant_get_object(v);
      // Starts empty for each element, so a member that cannot be read does not show the previous
      // element's value.
      ixa_variant member = {};
      if (o) ixa_object_read_value(o, &key, &member, nullptr);
      s += (i ? "|" : "") + text_of(o ? &member : v);
      variant_object_free(&member);
    }
    return s;
  }
};

TEST_F(SortOnTest, ObjectsSortByTheirFieldsOthersStayLast) {
  ixa_object *list = list_of_values({object_value(object({{"x", integer_value(2)}})), integer_value(5),
                                     object_value(object({{"x", integer_value(1)}}))});
  // The 5 at index 1 has no fields: it is reported and moved behind the objects, which gives
  // 1|2|5.
  EXPECT_EQ(call(list, kSortOn, {text_value("x")}), 0);
  EXPECT_TRUE(host.logged(1, "Array.sortOn() index[1] is not Object [integer(5)]."));
  EXPECT_EQ(field(list, "x"), "1|2|5");
  EXPECT_EQ(list_of(&result), list);

  // The list is now x=1, x=2, 5. Descending puts index 1 before index 0, while the 5 stays last in
  // this direction too, so the answer is 1,0,2.
  EXPECT_EQ(call(list, kSortOn, {text_value("x"), integer_value(kDescending | kReturnIndexedArray)}), 0);
  EXPECT_EQ(text_of(&result), "1,0,2");
  EXPECT_EQ(field(list, "x"), "1|2|5");

  host.clear();
  // No object has a member y. The failed read is reported, and the check at the end of the test
  // shows that the order did not change.
  EXPECT_EQ(call(list, kSortOn, {text_value("y")}), 0);
  EXPECT_TRUE(host.logged(1, "Array.sortOn() get key(y) value error at index[0]"));

  ixa_object *names = ints({});
  EXPECT_EQ(call(list, kSortOn, {shared_value(names)}), 0);
  EXPECT_TRUE(host.logged(1, "Array.sortOn() fieldName.length is 0"));
  EXPECT_EQ(call(list, kSortOn), 0);  // no field name: nothing sorted
  EXPECT_TRUE(host.logged(1, "unsupported variable nr(0)"));
  EXPECT_EQ(field(list, "x"), "1|2|5");
}

TEST_F(SortOnTest, SeveralFieldsAndTheirOptions) {
  // Makes a new list for each call, since a sort changes the order the next one would start from.
  // The values of b are all different and so identify the elements.
  auto make = [this] {
    return list_of_values(
        {object_value(object({{"a", text_value("b")}, {"b", integer_value(1)}})),
         object_value(object({{"a", text_value("a")}, {"b", integer_value(2)}})),
         object_value(object({{"a", text_value("a")}, {"b", integer_value(10)}}))});
  };
  ixa_object *names = texts({"a", "b"});
  ixa_object *one_option = ints({kNumeric});
  ixa_object *list = make();
  // One option for two fields is reported and not applied. The two elements with a = "a" then
  // compare b as texts, where "10" comes before "2".
  EXPECT_EQ(call(list, kSortOn, {shared_value(names), shared_value(one_option)}), 0);
  EXPECT_TRUE(host.logged(1, "Array.sortOn() fieldName.length(2) and options.length(1) not match."));
  EXPECT_EQ(field(list, "b"), "10|2|1");  // both fields as texts

  ixa_object *per_field = ints({0, kNumeric});
  list = make();
  // With one option per field, a compares as text and b as a number, so 2 now comes before 10.
  EXPECT_EQ(call(list, kSortOn, {shared_value(names), shared_value(per_field)}), 0);
  EXPECT_EQ(field(list, "b"), "2|10|1");

  list = make();
  // A single integer applies to both fields: "b" comes before "a", and between the equal "a"
  // elements 10 comes before 2.
  EXPECT_EQ(call(list, kSortOn, {shared_value(names), integer_value(kNumeric | kDescending)}), 0);
  EXPECT_EQ(field(list, "b"), "1|10|2");

  // UNIQUESORT looks for duplicates with a single field only.
  ixa_object *first = texts({"a"});
  list = make();
  EXPECT_EQ(call(list, kSortOn, {shared_value(first), integer_value(kUniqueSort)}), 0);
  EXPECT_EQ(text_of(&result), "0");
  EXPECT_EQ(field(list, "b"), "1|2|10");
  // The refused sort left this list in its first order, so it can be used again. With two names
  // the equal "a" values no longer stop the sort.
  EXPECT_EQ(call(list, kSortOn, {shared_value(names), integer_value(kUniqueSort)}), 0);
  EXPECT_EQ(field(list, "b"), "10|2|1");
}
