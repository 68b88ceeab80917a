// The JSON values of the parameter texts: what reads, what does not, and
// the one-line form written back.
#include "chart-json.h"
#include "generator/gen-fixture.h"

namespace {

using gen_test::GenTest;

// Checks the reader by the kind and value of what it returns, and the writer by its exact text.
// Each test parses its own text and shares no values with the others. The reader reports failure
// through the returned kind, so the tests look at that and expect no exception.
class genJson : public GenTest {};

TEST_F(genJson, ReadsValuesOfEveryKind) {
  JsonValue v = JsonReader_ParseValue(
      "{\"seed\": 7, \"big\": 5000000000, \"rate\": 1.5, \"name\": \"x\", \"on\": true,"
      " \"list\": [1, 2], \"mixed\": [1, \"a\"], \"inner\": {\"k\": null}}");
  ASSERT_EQ(v.kind, kJsonObject);
  EXPECT_EQ(v["seed"].kind, kJsonInteger);
  EXPECT_EQ(v["seed"].integer, 7);
  // Too large for 32 bits, so this shows that integers are kept wide.
  EXPECT_EQ(v["big"].integer, 5000000000LL);
  EXPECT_EQ(v["rate"].kind, kJsonNumber);
  EXPECT_EQ(v["rate"].number, 1.5);
  EXPECT_EQ(v["name"].text, "x");
  EXPECT_EQ(v["on"].kind, kJsonBool);
  ASSERT_EQ(v["list"].kind, kJsonArray);
  EXPECT_EQ(v["list"].items.size(), 2u);
  ASSERT_EQ(v["mixed"].kind, kJsonArray);
  EXPECT_EQ(v["mixed"].items[1].text, "a");
  EXPECT_EQ(v["inner"]["k"].kind, kJsonNull);
  EXPECT_EQ(v["missing"].kind, kJsonUndefined);
  // Indexing a value that is not an object gives undefined as well, so lookups can be chained
  // without checks.
  EXPECT_EQ(v["seed"]["x"].kind, kJsonUndefined);
}

TEST_F(genJson, TextsThatAreNotOneValueAreRefused) {
  // The fourth text would be valid if it were pasted inside a surrounding object, so it must be
  // refused on its own. A repeated key is refused too.
  for (const char *text : {"", "{", "nonsense", "1}, \"x\": {\"y\": 2", "{\"a\": 1} {\"b\": 2}",
                           "{\"a\": 1, \"a\": 2}"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(JsonReader_ParseValue(text).kind, kJsonObject);
  }
  EXPECT_EQ(JsonReader_ParseValue("3").kind, kJsonInteger);
}

TEST_F(genJson, WritesTheSpacedOneLineForm) {
  JsonValue v = JsonReader_ParseValue(
      "{\"seed\": 7, \"minorVer\": \"20190729\", \"list\": [1, 2], \"q\": \"a\\\"b\"}");
  std::string text;
  JsonValue_Write(v, &text, kJsonWriteSingleLine);
  // Keys come out in sorted order: seed is read first and written last.
  EXPECT_EQ(text, "{ \"list\" : [ 1, 2 ], \"minorVer\" : \"20190729\", \"q\" : \"a\\\"b\", \"seed\" : 7 }");
  JsonValue empty;
  empty.kind = kJsonObject;
  std::string out;
  JsonValue_Write(empty, &out, kJsonWriteSingleLine);
  empty.kind = kJsonArray;
  // Writing appends to the string, so the second call leaves "{}" in place.
  JsonValue_Write(empty, &out, kJsonWriteSingleLine);
  EXPECT_EQ(out, "{}[]");
}

}  // namespace
