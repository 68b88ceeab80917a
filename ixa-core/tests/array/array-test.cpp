/*
 * Checks Arrays and Vectors from script level: element and length access, the built-in methods,
 * text conversion, reference counts, callbacks, construction and casts. Most tests build a short
 * list through the fixture, make one call, then compare the elements left in the list, the text of
 * `result` and the messages the host recorded. Since `result` and the host log carry over from
 * call to call, tests that loop over a table reset what they are about to check. Many misuses
 * answer status 0 and only log, so the status alone does not show that an operation took effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "array-fixture.h"
#include "ixa-abc-vm.h"
#include "ixa-closure.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-str32.h"

// A store at the length appends silently, and one beyond it fills the gap with undefined: index 5
// on an empty list gives length 6 and a report. A negative index fails with -4 and leaves the
// length alone.
TEST_F(ArrayTest, ElementStoresGrowTheListAndReportGaps) {
  ixa_object *list = keep(ixa_array_new(0));
  ixa_variant value = integer_value(7);
  EXPECT_EQ(ixa_array_set_element(list, 0, &value), 0);
  EXPECT_TRUE(host.reports.empty());  // appending at the length is silent

  ixa_object *gap = keep(ixa_array_new(0));
  EXPECT_EQ(ixa_array_set_element(gap, 5, &value), 0);
  EXPECT_TRUE(host.logged(1, "ixa_array_set_data_core Array index overflow(5>=0)."));
  EXPECT_EQ(ixa_array_length(gap), 6);
  EXPECT_EQ(elements(gap), "undefined|undefined|undefined|undefined|undefined|7");

  host.clear();
  EXPECT_EQ(ixa_array_set_element(gap, -1, &value), -4);
  EXPECT_TRUE(host.logged(2, "Array set member index numbe error(-1)."));
  EXPECT_EQ(ixa_array_length(gap), 6);
}

// Reading index 3 of two elements still answers 0 and keeps the 77 already in the result. The
// message waits in the pending warning buffer instead of going to the host, whereas a negative
// index fails with -4 and is logged at once.
TEST_F(ArrayTest, ReadsPastTheEndLeaveTheResultAndAWarningForTheNextInstruction) {
  ixa_object *list = ints({1, 2});
  ixa_variant_set_integer(&result, 77);
  // Emptied first, so that the text compared below can only come from this read.
  ixa_abc_pending_warning()[0] = 0;
  EXPECT_EQ(ixa_array_get_array_member(list, &result, 3), 0);
  EXPECT_EQ(text_of(&result), "77");
  EXPECT_STREQ(ixa_abc_pending_warning(), "ixa_array_get_array_member Array index overflow(3>=2).");
  EXPECT_TRUE(host.reports.empty());

  EXPECT_EQ(ixa_array_get_array_member(list, &result, 1), 0);
  EXPECT_EQ(text_of(&result), "2");
  EXPECT_EQ(ixa_array_get_array_member(list, &result, -1), -4);
  EXPECT_TRUE(host.logged(1, "get member index error(-1)."));
}

// A name counts as an index when it is plain decimal digits, with a leading plus allowed: "+2"
// stores at 2 and "3", equal to the length, appends. "01", "-1", "1x" and a number beyond 32 bits
// become ordinary members and leave the elements as they were.
TEST_F(ArrayTest, NumericNamesAddressElementsOtherNamesAreMembers) {
  struct Case {
    const char *name;
    std::string after;  // elements after storing 9 under the name
    bool own_member;    // stored as an ordinary member instead
  } cases[] = {
      {"1", "1|9|3", false},  {"0", "9|2|3", false},   {"+2", "1|2|9", false},
      {"01", "1|2|3", true},  {"-1", "1|2|3", true},   {"3", "1|2|3|9", false},
      {"1x", "1|2|3", true},  {"99999999999", "1|2|3", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ixa_object *list = ints({1, 2, 3});
    EXPECT_EQ(set(list, integer_value(9), 1, c.name), 0);
    EXPECT_EQ(elements(list), c.after);
    variant_object_free(&result);
    EXPECT_EQ(get(list, 1, c.name), 0);
    EXPECT_EQ(text_of(&result), "9");
    Str32 name(c.name);
    // Looks among the ordinary members by text, which tells a member apart from an element that
    // reads back the same.
    ixa_name_key key = {name, 0, 0};
    EXPECT_EQ(ixa_object_find_member(list, &key) != nullptr, c.own_member);
  }
  ixa_object *list = ints({1, 2, 3});
  // An index too large for any list is refused and kept as a member.
  EXPECT_EQ(set(list, integer_value(9), 1, "2147483647"), 0);
  // Index 2147483647 would need a length of 2147483648, one more than a signed 32-bit length can
  // hold.
  EXPECT_TRUE(host.logged(1, "array length(2147483648) too large"));
  EXPECT_EQ(elements(list), "1|2|3");
  Str32 huge("2147483647");
  ixa_name_key huge_key = {huge, 0, 0};
  EXPECT_NE(ixa_object_find_member(list, &huge_key), nullptr);
  EXPECT_EQ(get(list, kLength), 0);
  EXPECT_EQ(text_of(&result), "3");
  EXPECT_EQ(get(list, 1, "length"), 0);  // the name as text only
  EXPECT_EQ(text_of(&result), "3");
  EXPECT_EQ(set(list, integer_value(2), 1, "length"), 0);
  EXPECT_EQ(elements(list), "1|2");
  EXPECT_EQ(get(list, 1, "missing"), -4);
  EXPECT_EQ(get(list, kFixed), -4);  // Vectors only
  // Methods read as values name the class whose switch runs them.
  EXPECT_EQ(get(list, kSortOn), 0);
  EXPECT_EQ(result.tag, IXA_TAG_BUILTIN_METHOD);
  // The low 16 bits of a method value carry the type of the list it was read from, so push read
  // from a Vector differs from push read from an Array.
  EXPECT_EQ(result.v.u & 0xFFFF, (uint32_t)IXA_TYPE_ARRAY);
  ixa_object *vector = keep(ixa_vector_new(kClassInt, 0, false));
  EXPECT_EQ(get(vector, kPush), 0);
  EXPECT_EQ(result.v.u & 0xFFFF, (uint32_t)IXA_TYPE_VECTOR);
  // sortOn exists for Arrays only, so the same read on a Vector fails.
  EXPECT_EQ(get(vector, kSortOn), -4);
}

// Lowering the length must drop the references held by the slots it cuts off. Raising it again has
// to show undefined there, not the old elements.
TEST_F(ArrayTest, LoweringTheLengthEmptiesAndReleasesTheVacatedSlots) {
  ixa_object *inner = keep(ixa_array_new(0));
  ixa_object *list = ints({1, 2});
  ixa_variant held = object_value(inner);
  ixa_array_set_element(list, 2, &held);  // takes a reference of its own
  // A new list starts at count 0 and `held` adds nothing, so this 1 is the reference of slot 2
  // alone.
  EXPECT_EQ(inner->share_count, 1);
  EXPECT_EQ(set(list, integer_value(1), kLength), 0);
  EXPECT_EQ(inner->share_count, 0);
  EXPECT_EQ(ixa_array_set_length(list, 3), 0);
  EXPECT_EQ(elements(list), "1|undefined|undefined");
}

// A negative length or index must never reach the storage. The script-facing paths log it and
// answer 0, while the direct length call refuses with -4.
TEST_F(ArrayTest, NegativeLengthsAndIndexesTouchNoStorage) {
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, 1);
  ixa_value_stack_push(&stack, 1);
  ixa_variant_set_integer(&stack.items[0], -3);
  ixa_native_call record = {};
  record.result = &result;
  record.stack = &stack;
  record.argc = 1;
  record.in_order = 1;
  EXPECT_EQ(ixa_array_construct(&record), 0);
  ixa_object *made = keep(list_of(&result));
  // The result owns one reference to the new list. This second one keeps the list alive when the
  // result is freed, since TearDown deletes the kept list only after that.
  ixa_object_object_share(made, made->type);
  EXPECT_EQ(ixa_array_length(made), 0);
  EXPECT_TRUE(host.logged(1, "construct Array length value("));
  ixa_value_stack_release(&stack);

  ixa_object *list = ints({1, 2, 3});
  EXPECT_EQ(set(list, integer_value(-5), kLength), 0);
  EXPECT_TRUE(host.logged(1, "set Array.length value("));
  EXPECT_EQ(ixa_array_set_length(list, -2), -4);
  EXPECT_EQ(ixa_array_length(list), 3);

  struct Case {
    uint16_t method;
    std::vector<int32_t> args;
    // The result is preset to 3, so an answer of "3" means that the method left it untouched. The
    // searches do write one: a start of -1 finds nothing, even though 2 is in the list.
    std::string after, answer;
  } cases[] = {
      {kInsertAt, {-1, 9}, "1|2|3|9", "3"},  // reported, inserted at the end
      {kRemoveAt, {-1}, "1|2|3", "3"},       // reported, nothing removed
      {kIndexOf, {2, -1}, "1|2|3", "-1"},
      {kLastIndexOf, {2, -1}, "1|2|3", "-1"},
  };
  for (const Case &c : cases) {
    ixa_object *target = ints({1, 2, 3});
    std::vector<ixa_variant> args;
    for (int32_t a : c.args) args.push_back(integer_value(a));
    ixa_variant_set_integer(&result, 3);
    EXPECT_EQ(call(target, c.method, args), 0);
    EXPECT_EQ(elements(target), c.after) << c.method;
    EXPECT_EQ(text_of(&result), c.answer) << c.method;
  }
  EXPECT_TRUE(host.logged(1, "Array.insertAt index value("));
  EXPECT_TRUE(host.logged(1, "Array.removeAt index value("));
}

TEST_F(ArrayTest, MethodsChangeAndReadElements) {
  // Rows start from 1 to 5. A negative position counts from the end, so slice(1, -1) stops before
  // index 4 and gives 2,3,4, and splice(-2) starts at 3. Positions still out of range are clamped:
  // splice(-100) starts at 0 and removes all five, and splice(3, 10) removes the two that are
  // there.
  struct Case {
    const char *what;
    uint16_t method;
    std::vector<int32_t> args;
    // `after` is the list itself, joined with bars. `answer` is the text of the result, where a
    // returned list shows commas and an empty one shows nothing. So splice without arguments,
    // which answers undefined, differs from a splice that removes nothing.
    std::string after, answer;
    // Null demands that nothing at all was reported. An extra argument, as in the last row, is
    // reported but does not stop the method.
    const char *log;
  } cases[] = {
      {"push", kPush, {6, 7}, "1|2|3|4|5|6|7", "7", nullptr},
      {"pop", kPop, {}, "1|2|3|4", "5", nullptr},
      {"shift", kShift, {}, "2|3|4|5", "1", nullptr},
      {"unshift", kUnshift, {8, 9}, "8|9|1|2|3|4|5", "7", nullptr},
      {"splice front", kSplice, {-100}, "", "1,2,3,4,5",
       "Array.slice() parameter error(startIndex=-100 deleteCount=5)"},
      {"splice cut", kSplice, {3, 10}, "1|2|3", "4,5",
       "Array.slice() parameter error(startIndex=3 deleteCount=10)"},
      {"splice negative count", kSplice, {1, -1}, "1|2|3|4|5", "",
       "Array.slice() parameter error(startIndex=1 deleteCount=-1)"},
      {"splice grows", kSplice, {1, 1, 8, 9}, "1|8|9|3|4|5", "2", nullptr},
      {"splice shrinks", kSplice, {1, 3, 8}, "1|8|5", "2,3,4", nullptr},
      {"splice tail", kSplice, {-2}, "1|2|3", "4,5", nullptr},
      {"splice nothing", kSplice, {}, "1|2|3|4|5", "undefined", nullptr},
      {"slice", kSlice, {1, -1}, "1|2|3|4|5", "2,3,4", nullptr},
      {"slice end", kSlice, {-2}, "1|2|3|4|5", "4,5", nullptr},
      {"slice empty", kSlice, {3, 1}, "1|2|3|4|5", "", nullptr},
      {"reverse", kReverse, {}, "5|4|3|2|1", "5,4,3,2,1", nullptr},
      {"indexOf", kIndexOf, {3}, "1|2|3|4|5", "2", nullptr},
      {"indexOf from", kIndexOf, {3, 3}, "1|2|3|4|5", "-1", nullptr},
      {"indexOf past", kIndexOf, {3, 9}, "1|2|3|4|5", "-1", nullptr},
      {"lastIndexOf", kLastIndexOf, {3}, "1|2|3|4|5", "2", nullptr},
      {"lastIndexOf past", kLastIndexOf, {5, 100}, "1|2|3|4|5", "4", nullptr},
      {"lastIndexOf before", kLastIndexOf, {3, 1}, "1|2|3|4|5", "-1", nullptr},
      {"insertAt", kInsertAt, {1, 9}, "1|9|2|3|4|5", "undefined", nullptr},
      {"insertAt past", kInsertAt, {10, 9}, "1|2|3|4|5|9", "undefined", "Array.insertAt index value("},
      {"removeAt", kRemoveAt, {1}, "1|3|4|5", "2", nullptr},
      {"removeAt past", kRemoveAt, {5}, "1|2|3|4|5", "undefined", "Array.removeAt index value("},
      {"join", kJoin, {0}, "1|2|3|4|5", "102030405", nullptr},
      {"toString", kToString, {}, "1|2|3|4|5", "1,2,3,4,5", nullptr},
      {"pop arguments", kPop, {1}, "1|2|3|4", "5", "unsupported variable nr(1)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    host.clear();
    // Without this, an answer left by the previous row could pass for one of this row.
    variant_object_free(&result);
    ixa_object *list = ints({1, 2, 3, 4, 5});
    std::vector<ixa_variant> args;
    for (int32_t a : c.args) args.push_back(integer_value(a));
    EXPECT_EQ(call(list, c.method, args), 0);
    EXPECT_EQ(elements(list), c.after);
    EXPECT_EQ(text_of(&result), c.answer);
    if (c.log) EXPECT_TRUE(host.logged(1, c.log));
    else EXPECT_TRUE(host.reports.empty());
  }
  ixa_object *empty = ints({});
  // Popping an empty list is logged but answers 0. Only an id that names no method gives -4, as
  // the last call shows.
  EXPECT_EQ(call(empty, kPop), 0);
  EXPECT_TRUE(host.logged(1, "Array.pop execute error."));
  EXPECT_EQ(call(empty, 1), -4);
}

// The list is "1", "a", 1. Integer 1 skips the text at index 0 and is found at 2, and so is 1.0,
// because int and double compare by value. Searching backwards for the text "1" passes over the
// integer and ends at 0.
TEST_F(ArrayTest, IndexSearchesUseStrictEquality) {
  ixa_object *list = texts({"1", "a"});
  ixa_variant one = integer_value(1);
  ixa_array_set_element(list, 2, &one);
  EXPECT_EQ(call(list, kIndexOf, {integer_value(1)}), 0);
  EXPECT_EQ(text_of(&result), "2");
  EXPECT_EQ(call(list, kIndexOf, {double_value(1.0)}), 0);
  EXPECT_EQ(text_of(&result), "2");
  EXPECT_EQ(call(list, kLastIndexOf, {text_value("1")}), 0);
  EXPECT_EQ(text_of(&result), "0");
}

TEST_F(ArrayTest, ConcatSpreadsListsOfItsOwnKind) {
  ixa_object *list = ints({1, 2});
  ixa_object *inner = ints({8, 9});
  // `inner` goes in as a counted value, because the call gives up its arguments and would
  // otherwise drop a reference that nobody took.
  EXPECT_EQ(call(list, kConcat, {integer_value(7), shared_value(inner)}), 0);
  EXPECT_EQ(elements(list_of(&result)), "1|2|7|8|9");
  EXPECT_EQ(list_of(&result)->type, IXA_TYPE_ARRAY);

  ixa_object *vector = keep(ixa_vector_new(kClassInt, 1, false));
  ixa_object *other = keep(ixa_vector_new(kClassInt, 2, false));
  // An Array handed to a Vector's concat is reported, yet the call still succeeds and answers a
  // Vector.
  EXPECT_EQ(call(vector, kConcat, {integer_value(5), shared_value(other), shared_value(inner)}), 0);
  EXPECT_TRUE(host.logged(1, "Vector.concat args is not Vector("));
  EXPECT_EQ(list_of(&result)->type, IXA_TYPE_VECTOR);
  EXPECT_EQ(elements(list_of(&result)), "0|0|0|0|0");  // reserved slots keep their default
}

// An int Vector converts what it stores: the text "7" becomes the integer 7, and 2.5 is cut to 2.
// Slots added by raising the length hold 0, where an Array would show undefined.
TEST_F(ArrayTest, VectorsCoerceAndAnswerTheirKinds) {
  ixa_object *vector = keep(ixa_vector_new(kClassInt, 2, false));
  EXPECT_EQ(elements(vector), "0|0");
  EXPECT_EQ(call(vector, kPush, {text_value("7"), double_value(2.5)}), 0);
  EXPECT_EQ(elements(vector), "0|0|7|2");
  EXPECT_EQ(ixa_array_slot(vector, 2)->tag, IXA_TAG_INT);
  EXPECT_EQ(set(vector, integer_value(5), kLength), 0);
  EXPECT_EQ(elements(vector), "0|0|7|2|0");

  // The kind of the answer depends on the method: slice and filter on a Vector make an Array,
  // while splice and concat make a Vector.
  struct Case {
    uint16_t method;
    std::vector<int32_t> args;
    int32_t kind;
  } cases[] = {{kSlice, {0, 2}, IXA_TYPE_ARRAY},
               {kFilter, {}, IXA_TYPE_ARRAY},
               {kSplice, {0, 1}, IXA_TYPE_VECTOR},
               {kConcat, {}, IXA_TYPE_VECTOR}};
  for (const Case &c : cases) {
    std::vector<ixa_variant> args;
    for (int32_t a : c.args) args.push_back(integer_value(a));
    // This function answers undefined, so filter keeps no element. Only the kind of the list it
    // makes is checked.
    if (c.method == kFilter) args.push_back(function());
    call(vector, c.method, args);
    ASSERT_NE(list_of(&result), nullptr) << c.method;
    EXPECT_EQ(list_of(&result)->type, c.kind) << c.method;
  }
}

// A fixed Vector refuses whatever would change its length, but the refusal is a log message with
// status 0, so the length has to be checked as well. Stores to existing elements still work.
TEST_F(ArrayTest, FixedVectorsKeepTheirLength) {
  ixa_object *vector = keep(ixa_vector_new(kClassInt, 3, true));
  struct Case {
    uint16_t method;
    const char *name;
  } refused[] = {{kPush, "push"},       {kPop, "pop"},           {kShift, "shift"},
                 {kUnshift, "unshift"}, {kSplice, "splice"},     {kConcat, "concat"},
                 {kInsertAt, "insertAt"}, {kRemoveAt, "removeAt"}};
  for (const Case &c : refused) {
    host.clear();
    // The same two integers go to each method. pop and shift are refused too, though they need no
    // arguments.
    EXPECT_EQ(call(vector, c.method, {integer_value(1), integer_value(1)}), 0);
    EXPECT_TRUE(host.logged(1, std::string("execute Vector.") + c.name + " vector can not change length."))
        << c.name;
    EXPECT_EQ(ixa_array_length(vector), 3);
  }
  EXPECT_EQ(set(vector, integer_value(9), 1, "2"), 0);  // below the length
  EXPECT_EQ(elements(vector), "0|0|9");
  // Index 3 equals the length, so on a list that may grow this store would append.
  EXPECT_EQ(set(vector, integer_value(9), 1, "3"), 0);  // refused, then kept as a member
  EXPECT_TRUE(host.logged(1, "Vector[3] vector can not change length."));
  EXPECT_EQ(ixa_array_length(vector), 3);
  EXPECT_EQ(set(vector, integer_value(5), kLength), 0);
  EXPECT_TRUE(host.logged(1, "set Vector.length vector can not change length."));
  EXPECT_EQ(get(vector, kFixed), 0);
  EXPECT_EQ(text_of(&result), "true");
  // Clearing the flag lifts the refusal: the push that follows makes the length 4.
  EXPECT_EQ(set(vector, integer_value(0), kFixed), 0);
  EXPECT_EQ(call(vector, kPush, {integer_value(4)}), 0);
  EXPECT_EQ(elements(vector), "0|0|9|4");
}

// The list ends up as 1, null, undefined, "a". toString and the general value conversion leave
// null and undefined blank, whereas join and toLocaleString spell them out.
TEST_F(ArrayTest, TextsOfListsAndOfListValues) {
  ixa_object *list = ints({1});
  ixa_variant none = {};
  // Storing at 2 while the length is 1 leaves a gap at index 1, which the null fills next. The gap
  // is reported, hence the clear before the checks.
  ixa_array_set_element(list, 2, &none);
  ixa_variant null_value = {};
  ixa_variant_set_null(&null_value);
  ixa_array_set_element(list, 1, &null_value);
  ixa_variant a = text_value("a");
  ixa_array_set_element(list, 3, &a);
  host.clear();
  EXPECT_EQ(call(list, kToString), 0);
  EXPECT_EQ(text_of(&result), "1,,,a");
  EXPECT_EQ(call(list, kToLocaleString), 0);
  EXPECT_EQ(text_of(&result), "1,null,undefined,a");
  EXPECT_EQ(call(list, kJoin), 0);
  EXPECT_EQ(text_of(&result), "1,null,undefined,a");
  ixa_variant value = shared_value(list);
  EXPECT_EQ(text_of(&value), "1,,,a");  // the player's value-to-text conversion
  char small[8];
  // The text needs six bytes with its terminator, so it fits the caller's buffer uncut.
  EXPECT_STREQ(ixa_variant_get_string_core(&value, small, sizeof small, 0), "1,,,a");
  variant_object_free(&value);

  ixa_object *vector = keep(ixa_vector_new(kClassString, 2, false));
  EXPECT_EQ(call(vector, kToString), 0);
  // A String Vector starts out with null elements, and its toString writes them as words where an
  // Array leaves blanks.
  EXPECT_EQ(text_of(&result), "null,null");
  EXPECT_EQ(call(ints({}), kToString), 0);
  EXPECT_EQ(text_of(&result), "");
}

TEST_F(ArrayTest, AListHoldingItselfNeitherKeepsItselfAliveNorRecurses) {
  // Not passed to `keep`, so TearDown does not delete it: its life depends on the counts traced
  // here.
  ixa_object *list = ixa_array_new(0);
  ixa_variant self = object_value(list);
  ixa_object *outer = ints({});
  ixa_variant holder = shared_value(list);
  // The holder's reference and the one of this slot make 2, and freeing the holder leaves 1.
  // Storing the list in itself must keep it at 1, as a counted self-reference could never fall to
  // 0.
  ixa_array_set_element(outer, 0, &holder);  // outer -> list, counted
  variant_object_free(&holder);
  ixa_array_set_element(list, 0, &self);  // list -> list, not counted
  EXPECT_EQ(list->share_count, 1);
  call(list, kPush, {integer_value(5)});
  // The list is now itself and 5. Inside its own text it comes out blank, which is what ends the
  // conversion.
  EXPECT_EQ(elements(outer), ",5");
  // Releasing the last outside holder frees the list with its own element.
  variant_object_free(&self);
  EXPECT_EQ(list->share_count, 0);
  ixa_variant none = {};
  EXPECT_EQ(ixa_array_set_element(outer, 0, &none), 0);
}

// With no elements the callback never runs, so every answers true, some false, and map and filter
// give empty lists. The function used here answers undefined, which counts as false: every turns
// false and filter drops the element.
TEST_F(ArrayTest, IterationOnEmptyListsAndFailingCallbacks) {
  struct Case {
    uint16_t method;
    std::string empty_answer, one_answer;
  } cases[] = {{kEvery, "true", "false"},
               {kSome, "false", "false"},
               {kMap, "", ""},  // one undefined element
               {kFilter, "", ""},
               {kForEach, "untouched", "untouched"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.method);
    host.clear();
    // forEach writes no answer, so this text must survive it. For the other methods it proves that
    // they did write one.
    ixa_variant_set_text(&result, "untouched");
    EXPECT_EQ(call(ints({}), c.method, {function()}), 0);
    EXPECT_EQ(text_of(&result), c.empty_answer);
    EXPECT_TRUE(host.reports.empty());
    ixa_variant_set_text(&result, "untouched");
    EXPECT_EQ(call(ints({1}), c.method, {function()}), 0);
    EXPECT_EQ(text_of(&result), c.one_answer);
    EXPECT_TRUE(host.reports.empty());
    // A callback that is not a function is logged, and the status stays 0.
    EXPECT_EQ(call(ints({1}), c.method, {integer_value(3)}), 0);
    EXPECT_TRUE(host.logged(1, "callback is not Function("));
  }
  EXPECT_EQ(call(ints({1, 2}), kMap, {function()}), 0);
  // The comma text above shows an undefined element as blank. Reading the elements proves that map
  // keeps one per input.
  EXPECT_EQ(elements(list_of(&result)), "undefined|undefined");
}

// Callbacks get (element, index, list) with the given `this`; a callback
// that throws or fails ends the method with its status and thrown value.
TEST_F(ArrayTest, IterationRunsTheScriptFunction) {
  using namespace vmtest;
  using ixaw::Code;
  // Local 0 is `this`, and locals 1 to 3 are the element, the index and the list. The final 3 is
  // the number of parameters declared, matching the three arguments passed. For 1, 2, 3 this adds
  // 0, 1, 2 and gives 1, 3, 5.
  ixa_variant plus_index = scripts.make(Code().op(kGetLocal1).op(kGetLocal2).op(kAdd).op(kReturnValue), 3);
  ixa_variant below_three =
      scripts.make(Code().op(kGetLocal1).op(kPushByte).byte(3).op(kLessThan).op(kReturnValue), 3);
  ixa_variant self = scripts.make(Code().op(kGetLocal0).op(kReturnValue), 3);
  ixa_variant same_list =
      scripts.make(Code().op(kGetLocal3).op(kGetLocal3).op(kStrictEquals).op(kReturnValue), 3);
  // Throws the element 2, else answers undefined.
  ixa_variant throws_two = scripts.make(
      Code().op(kGetLocal1).op(kPushByte).byte(2).op(kIfEq).s24(1).op(kReturnVoid).op(kGetLocal1).op(kThrow),
      3);
  // Declares one parameter but is handed three arguments, so the call fails with -1063 before any
  // answer is written.
  ixa_variant one_parameter = scripts.make(Code().op(kReturnVoid), 1);
  struct Case {
    const char *what;
    uint16_t method;
    std::initializer_list<int32_t> list;
    // Several rows share one function. That works because these values are not counted, so giving
    // one up to a call does not end its life.
    ixa_variant function;
    int32_t status;
    // After a throw the result holds the thrown value: throws_two lets 1 pass and throws at 2, so
    // the answer is "2" and no made list is left.
    std::string answer;  // the result's text, or the made list's elements
  } cases[] = {
      {"map", kMap, {1, 2, 3}, plus_index, 0, "1|3|5"},
      {"filter", kFilter, {1, 5, 2, 3}, below_three, 0, "1|2"},
      {"every true", kEvery, {1, 2}, below_three, 0, "true"},
      {"every false", kEvery, {1, 4, 2}, below_three, 0, "false"},
      {"some true", kSome, {5, 1}, below_three, 0, "true"},
      {"some false", kSome, {5, 6}, below_three, 0, "false"},
      {"list argument", kEvery, {1, 2}, same_list, 0, "true"},
      {"forEach throws", kForEach, {1, 2, 3}, throws_two, IXA_SCRIPT_THROWN, "2"},
      {"map throws", kMap, {1, 2, 3}, throws_two, IXA_SCRIPT_THROWN, "2"},
      {"filter throws", kFilter, {2}, throws_two, IXA_SCRIPT_THROWN, "2"},
      {"argument count", kSome, {1}, one_parameter, -1063, "undefined"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    variant_object_free(&result);
    EXPECT_EQ(call(ints(c.list), c.method, {c.function}), c.status);
    // The result is looked at as a list only on success. Methods that answer a plain value fall
    // back to its text.
    ixa_object *made = c.status == 0 ? list_of(&result) : nullptr;
    EXPECT_EQ(made ? elements(made) : text_of(&result), c.answer);
  }
  // The second argument becomes `this` in the callback, which hands it back for each element.
  EXPECT_EQ(call(ints({1, 2}), kMap, {self, text_value("me")}), 0);
  EXPECT_EQ(elements(list_of(&result)), "me|me");
  // At the depth limit the callback is given up, and so is the method.
  host.clear();
  // Sets the counter to its limit without nesting any calls, so the first callback is already one
  // too many.
  ixa_script_restore_depth(IXA_SCRIPT_MAX_DEPTH);
  EXPECT_EQ(call(ints({1}), kMap, {plus_index}), IXA_SCRIPT_ABANDONED);
  // The abandoned call must leave the depth as it found it. The reset that follows is needed
  // because the counter outlives the call and would block later scripts.
  EXPECT_EQ(ixa_script_depth(), IXA_SCRIPT_MAX_DEPTH);
  ixa_script_restore_depth(0);
  EXPECT_TRUE(host.logged(1, "script calls nested deeper than 200"));
}

// One two-slot stack serves the whole test. `count` and `argc` are changed together to pass one or
// both slots, and the text in slot 1 stays in place while only slot 0 is passed.
TEST_F(ArrayTest, ConstructionCalleeCastAndConstants) {
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, 2);
  ixa_value_stack_push(&stack, 2);
  ixa_variant_set_integer(&stack.items[0], 4);
  ixa_variant_set_text(&stack.items[1], "x");
  ixa_native_call record = {};
  record.result = &result;
  record.stack = &stack;
  record.argc = 1;
  record.in_order = 1;
  stack.count = 1;
  ixa_array_construct(&record);  // one number: the length
  EXPECT_EQ(elements(list_of(&result)), "undefined|undefined|undefined|undefined");
  stack.count = 2;
  record.argc = 2;
  // With two arguments the leading 4 is an element and no longer a length.
  ixa_array_construct(&record);
  EXPECT_EQ(elements(list_of(&result)), "4|x");
  stack.count = 1;
  record.argc = 1;
  ixa_object *literal = keep(ixa_array_new(0));
  // Filling a list from arguments never reads a lone number as a length: the 4 becomes the only
  // element.
  ixa_array_init_from_args(literal, &record, true);
  EXPECT_EQ(elements(literal), "4");

  ixa_variant int_type = {};
  ixa_variant_set_pointer(&int_type, nullptr, kClassInt);
  ixa_vector_construct(&record, &int_type);
  // The same lone 4 is a length for a Vector too, but its slots start at 0.
  EXPECT_EQ(elements(list_of(&result)), "0|0|0|0");

  ixa_closure *f = ixa_closure_new(0, nullptr, nullptr, 0);
  ixa_array_set_callee(literal, f);
  // Searched by id with no text, the way the callee is stored.
  ixa_name_key callee = {nullptr, kCallee, 0};
  ixa_member *m = ixa_object_find_member(literal, &callee);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->value.tag, IXA_TAG_POINTER);
  EXPECT_EQ(m->value.sub, IXA_TYPE_FUNCTION);
  EXPECT_EQ(m->value.v.p, f);
  EXPECT_TRUE(m->member_flags & IXA_MEMBER_NOT_ENUMERABLE);
  ixa_closure_release(f);

  // Casts: an Array converts, a Vector of the type is the same object.
  ixa_object *source = texts({"1", "2"});
  // The slot is overwritten by plain assignment, so its old value has to be released first or its
  // reference would be lost.
  variant_object_free(&stack.items[0]);
  stack.items[0] = shared_value(source);
  ixa_vector_cast(&record, &int_type);
  ixa_object *cast = list_of(&result);
  ASSERT_NE(cast, nullptr);
  EXPECT_EQ(cast->type, IXA_TYPE_VECTOR);
  EXPECT_EQ(elements(cast), "1|2");
  EXPECT_EQ(ixa_array_slot(cast, 0)->tag, IXA_TAG_INT);
  variant_object_free(&stack.items[0]);
  // The slot takes a reference of its own, so the Vector stays alive when the cast replaces the
  // result that also holds it.
  stack.items[0] = shared_value(cast);
  ixa_vector_cast(&record, &int_type);
  EXPECT_EQ(list_of(&result), cast);
  record.argc = 2;
  stack.count = 2;
  ixa_vector_cast(&record, &int_type);
  EXPECT_TRUE(host.logged(1, "> vnr error(2 != 1)"));
  record.argc = 1;
  stack.count = 1;
  ixa_variant_set_integer(&stack.items[0], 3);
  ixa_vector_cast(&record, &int_type);
  EXPECT_TRUE(host.logged(1, "> unknown src type[integer(3)]"));
  // Both slots count as in use again before the release, so that the text in slot 1 is not left
  // out.
  stack.count = 2;
  ixa_value_stack_release(&stack);

  ixa_variant *carried = (ixa_variant *)ixa_alloc(sizeof(ixa_variant));
  *carried = int_type;
  ixa_variant vector_class = {};
  ixa_variant_set_pointer(&vector_class, carried, IXA_CLASS_VECTOR);
  // The answer is the very pointer that the class value carries, not a copy, so the test still
  // frees it. A class value other than Vector has no element type and gives null.
  EXPECT_EQ(ixa_vector_element_type_of(&vector_class), carried);
  EXPECT_EQ(ixa_vector_element_type_of(&int_type), nullptr);
  ixa_free(carried);

  // Each constant is a separate bit, so several can be combined in one number: 1 and 16 make 17.
  // An id that is not a constant, such as length, gives -4.
  struct Constant {
    uint16_t id;
    int32_t value;
  } constants[] = {{1568, 1}, {1569, 2}, {1570, 4}, {1571, 8}, {1572, 16}};
  for (const Constant &c : constants) {
    record.name_id = c.id;
    EXPECT_EQ(ixa_array_static_get(&record), 0);
    EXPECT_EQ(result.v.i, c.value);
  }
  record.name_id = kLength;
  EXPECT_EQ(ixa_array_static_get(&record), -4);
}
