// Lists built from plain values, method calls through a native call record
// as the interpreter makes them, and the elements read back as texts.
#ifndef ARRAY_FIXTURE_H
#define ARRAY_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-array.h"
#include "ixa-script-functions.h"
#include "ixa-test-host.h"

// Name ids of the list members.
enum : uint16_t {
  kPush = 1235, kPop = 1236, kSlice = 1237, kSplice = 1238, kReverse = 1239, kSort = 1240,
  kShift = 1243, kUnshift = 1244, kConcat = 1192, kJoin = 1272, kToString = 1152,
  kToLocaleString = 2375, kIndexOf = 1187, kLastIndexOf = 1188, kSortOn = 1277, kInsertAt = 2499,
  kRemoveAt = 2500, kForEach = 2389, kFilter = 2390, kEvery = 2391, kSome = 2392, kMap = 2393,
  kLength = 476, kFixed = 1825, kCallee = 504
};

enum : int32_t { kClassInt = 303, kClassNumber = 180, kClassString = 178 };

ixa_variant integer_value(int32_t i);
ixa_variant double_value(double d);
ixa_variant text_value(const char *text);
// An object value holding one reference (the caller's).
ixa_variant object_value(ixa_object *o);
// An object value holding a reference of its own.
ixa_variant shared_value(ixa_object *o);

class ArrayTest : public IxaPlayerTest {
 protected:
  void TearDown() override;

  // A new Array of integers (released at the end of the test).
  ixa_object *ints(std::initializer_list<int32_t> values);
  ixa_object *texts(std::initializer_list<const char *> values);
  // Keeps a list until the end of the test.
  ixa_object *keep(ixa_object *list);
  // Calls a method (arguments given up to the call); the answer is in
  // `result`.
  int32_t call(ixa_object *list, uint16_t name_id, std::vector<ixa_variant> args = {});
  int32_t get(ixa_object *list, uint16_t name_id, const char *name = nullptr);
  int32_t set(ixa_object *list, ixa_variant value, uint16_t name_id, const char *name = nullptr);
  // A script function value taking any arguments and answering undefined
  // (not counted; the function lives until the end of the test).
  ixa_variant function();

  ixa_variant result = {};
  std::vector<ixa_object *> kept;
  ScriptFunctions scripts;
};

// Element texts joined by "|" ("undefined" for an undefined element).
std::string elements(ixa_object *list);
std::string text_of(const ixa_variant *v);
// The list a result holds, or null.
ixa_object *list_of(const ixa_variant *v);

#endif
