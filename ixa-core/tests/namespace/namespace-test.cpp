/*
 * Builds Namespace and QName objects through their native constructors and reads them back through
 * the member and method handlers. Make keeps a reference to what it constructs in values, and
 * TearDown frees those before the base fixture goes down. Ask turns a handler's outcome into one
 * string, so a text, a null and a failure status can be compared in the same way. The last two
 * tests work on the ixa_name_pair behind these objects, checking its count and who owns the copied
 * texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-call-fixture.h"
#include "ixa-namespace.h"

class NamespaceTest : public IxaPlayerTest {
 protected:
  // A new object of the constructor's kind (the test releases it).
  ixa_variant Make(int32_t (*construct)(ixa_native_call *), std::vector<ixa_variant> args) {
    NativeCall c("new", args);
    EXPECT_EQ(construct(&c.call), 0);
    ixa_variant v = c.result;
    // The result is moved, not shared: with the call's copy emptied, the entry in values stands
    // for the one reference that TearDown gives back.
    c.result = {};
    values.push_back(v);
    return v;
  }
  void TearDown() override {
    for (ixa_variant &v : values) variant_object_free(&v);
    IxaPlayerTest::TearDown();
  }
  // There is no tag check, so v must come from one of the two constructors used here.
  static ixa_name_pair *Pair(const ixa_variant &v) { return (ixa_name_pair *)v.v.p; }
  // A member read or a method call's result as text ("(null)" for null).
  static std::string Ask(int32_t (*handler)(ixa_name_pair *, ixa_native_call *),
                         const ixa_variant &v, const char *member,
                         std::vector<ixa_variant> args = {}) {
    NativeCall c(member, args);
    int32_t status = handler(Pair(v), &c.call);
    // The status is tested before the result is looked at, so a refused name shows as "status -4"
    // and cannot pass for a text.
    if (status != 0) return "status " + std::to_string(status);
    if (c.result.tag == IXA_TAG_POINTER && !c.result.v.p) return "(null)";
    return c.text();
  }
  std::vector<ixa_variant> values;
};

// A single argument becomes the uri and leaves first null; with two, the first argument goes to
// first and the second to the uri. The integer 12 is stored as the text "12".
TEST_F(NamespaceTest, NamespaceTakesUriOrPrefixAndUri) {
  ixa_variant one = Make(ixa_namespace_construct, {TextArg("http://a")});
  EXPECT_EQ(Ask(ixa_namespace_get_member, one, "uri"), "http://a");
  EXPECT_EQ(Pair(one)->first, nullptr);
  ixa_variant two = Make(ixa_namespace_construct, {TextArg("p"), IntArg(12)});
  EXPECT_STREQ(Pair(two)->first, "p");
  EXPECT_EQ(Ask(ixa_namespace_get_member, two, "uri"), "12");
  EXPECT_EQ(Ask(ixa_namespace_method, two, "toString"), "12");
  ixa_variant none = Make(ixa_namespace_construct, {});
  EXPECT_EQ(Ask(ixa_namespace_get_member, none, "uri"), "");
  EXPECT_EQ(Ask(ixa_namespace_get_member, none, "prefix"), "status -4");
  EXPECT_EQ(Ask(ixa_namespace_method, none, "valueOf"), "status -4");
  // Three arguments are reported, yet Make still expects status 0, so the count is a warning and
  // not a failure.
  host.clear();
  Make(ixa_namespace_construct, {TextArg("a"), TextArg("b"), TextArg("c")});
  EXPECT_TRUE(host.logged(1, "new[Namespace] unsupported variable nr[3]"));
}

TEST_F(NamespaceTest, ToStringWithArgumentsStillGivesTheUri) {
  ixa_variant ns = Make(ixa_namespace_construct, {TextArg("urn:x")});
  host.clear();
  // The surplus argument is logged and otherwise ignored.
  EXPECT_EQ(Ask(ixa_namespace_method, ns, "toString", {IntArg(1)}), "urn:x");
  EXPECT_TRUE(host.logged(1, "callMethod at Namespace [toString:"));
}

TEST_F(NamespaceTest, QNameFormsFromNamespacesStringsAndQNames) {
  ixa_variant ns = Make(ixa_namespace_construct, {TextArg("u")});
  ixa_object_object_share(ns.v.p, ns.sub);  // the call's argument holds one more
  ixa_variant from_ns = Make(ixa_qname_construct, {ns, TextArg("x")});
  EXPECT_EQ(Ask(ixa_qname_get_member, from_ns, "uri"), "u");
  EXPECT_EQ(Ask(ixa_qname_get_member, from_ns, "localName"), "x");
  EXPECT_EQ(Ask(ixa_qname_method, from_ns, "toString"), "u::x");
  // This is a plain copy of the variant, so both names point at one object; the share on the next
  // line pays for the reference that the argument holds beside the one in values.
  ixa_variant other = from_ns;
  ixa_object_object_share(other.v.p, other.sub);
  ixa_variant from_string = Make(ixa_qname_construct, {TextArg("v"), other});
  // A QName given as the second argument supplies just its local name: from "u::x" comes "x", and
  // "v" takes the place of "u".
  EXPECT_EQ(Ask(ixa_qname_method, from_string, "toString"), "v::x");
  EXPECT_EQ(Ask(ixa_qname_get_member, from_string, "other"), "status -4");
}

TEST_F(NamespaceTest, QNameLogsValuesThatAreNoStrings) {
  ixa_variant ns = Make(ixa_namespace_construct, {});
  ixa_object_object_share(ns.v.p, ns.sub);
  host.clear();
  // The integer is reported but still used, as "5". The missing uri leaves nothing before the
  // separator, which makes "::5".
  ixa_variant q = Make(ixa_qname_construct, {ns, IntArg(5)});
  EXPECT_EQ(Ask(ixa_qname_get_member, q, "uri"), "(null)");  // a Namespace without uri
  EXPECT_EQ(Ask(ixa_qname_method, q, "toString"), "::5");
  EXPECT_TRUE(host.logged(1, "QName new localName unknown type("));
  EXPECT_FALSE(host.logged(1, "QName new uri unknown type("));
  host.clear();
  // One boolean causes two reports, one for the number of arguments and one for the type of the
  // uri.
  Make(ixa_qname_construct, {BoolArg(true)});
  EXPECT_TRUE(host.logged(1, "new[QName] unsupported variable nr[1]"));
  EXPECT_TRUE(host.logged(1, "QName new uri unknown type("));
}

TEST_F(NamespaceTest, QNameTextIsPaddedWithZeros) {
  for (const char *local : {"a", "ab", "abc", "abcd"}) {
    ixa_variant q = Make(ixa_qname_construct, {TextArg("n"), TextArg(local)});
    NativeCall c("toString");
    ASSERT_EQ(ixa_qname_method(Pair(q), &c.call), 0);
    const char *text = ixa_variant_get_text(&c.result);
    size_t length = strlen(text);
    EXPECT_EQ(std::string(text), std::string("n::") + local);
    // The bytes from the terminator up to the next multiple of four must be zero. "n::a" has
    // length 4, so bytes 4 to 7 are checked; "n::abcd" has length 7, so byte 7 alone is.
    for (size_t i = length; i < ((length + 4) & ~size_t{3}); i++) EXPECT_EQ(text[i], 0);
  }
}

TEST_F(NamespaceTest, ReleaseLowersTheCountBeforeFreeing) {
  ixa_name_pair *pair = ixa_name_pair_new();
  ixa_namespace_set_uri(pair, "urn:y");
  // The count holds the references beyond the first. With 1, the first release lowers it and
  // answers -6 with the texts intact; the second finds 0 and clears them. The pair's own block
  // survives both, hence the ixa_free at the end.
  pair->count = 1;
  EXPECT_EQ(ixa_name_pair_release(pair), -6);
  EXPECT_STREQ(pair->second, "urn:y");
  char *copy = ixa_namespace_copy_uri(pair);
  EXPECT_STREQ(copy, "urn:y");
  EXPECT_NE(copy, pair->second);
  ixa_free(copy);
  EXPECT_EQ(ixa_name_pair_release(pair), 0);
  EXPECT_EQ(pair->second, nullptr);
  ixa_free(pair);
}

TEST_F(NamespaceTest, UriAsANameUsesTheBufferOrANewBlock) {
  ixa_variant ns = Make(ixa_namespace_construct, {TextArg("urn:abcdef")});
  // "urn:abcdef" needs 11 bytes with its terminator: it fits in large, whose address comes back,
  // but not in small. In that case the text is in a new block which the caller must free, so
  // callers have to compare the returned pointer with their buffer.
  alignas(4) char small[8], large[32];
  ixa_name_ref name = {};
  char *text = ixa_namespace_name(Pair(ns), large, sizeof large, &name);
  EXPECT_EQ(text, large);
  EXPECT_STREQ(name.text, "urn:abcdef");
  EXPECT_EQ(name.id, 0);
  text = ixa_namespace_name(Pair(ns), small, sizeof small, &name);
  EXPECT_NE(text, small);
  EXPECT_STREQ(text, "urn:abcdef");
  ixa_free(text);
}
