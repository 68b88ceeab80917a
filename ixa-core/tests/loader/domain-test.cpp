// Application domains, loader contexts, URLRequest and URLVariables,
// called the way the interpreter calls their handlers.
#include <gtest/gtest.h>

#include <string>

#include "ixa-call-fixture.h"
#include "ixa-error.h"
#include "ixa-global.h"
#include "ixa-loader.h"
#include "ixa-marker-fixture.h"
#include "ixa-script-status.h"

namespace {

class DomainTest : public IxaMarkerFixture {
 protected:
  // A new object of a class's constructor, held by the test.
  static ixa_variant Make(int32_t (*construct)(ixa_native_call *), std::vector<ixa_variant> args = {}) {
    NativeCall made("new", std::move(args));
    EXPECT_EQ(construct(&made.call), 0);
    // Emptying made.result passes the reference to the caller, which must give it back with
    // variant_object_free.
    ixa_variant held = made.result;
    made.result = {};
    return held;
  }
  // Makes a second reference to the same object to pass as an argument; the original stays the
  // test's to free.
  static ixa_variant Share(ixa_variant *v) {
    ixa_variant copy = {};
    ixa_variant_copy(&copy, v, IXA_COPY_SHARE);
    return copy;
  }
};

std::string Text(const ixa_variant &v) {
  char buffer[256];
  ixa_variant_get_string_core(&v, buffer, sizeof buffer, 0);
  return buffer;
}

}  // namespace

TEST_F(DomainTest, DefinitionsThatDoNotExistAreReportedOnlyByGetDefinition) {
  ixa_domain *root = ixa_layer_root_domain();
  ASSERT_NE(root, nullptr);
  // The root domain reads the definitions of the movie the layer plays.
  EXPECT_EQ(root->data, Layer()->data);
  NativeCall get("getDefinition", {TextArg("com.example.Missing")});
  EXPECT_EQ(ixa_application_domain_method(root, &get.call), -1065);
  EXPECT_STREQ(ixa_error_pending_text(), "Error #1065: Variable com.example.Missing is not defined.");
  // The error text stays pending until cleared; left here, it would fail the empty-text check
  // after hasDefinition.
  ixa_error_clear_pending();
  NativeCall has("hasDefinition", {TextArg("com.example.Missing")});
  EXPECT_EQ(ixa_application_domain_method(root, &has.call), 0);
  EXPECT_EQ(has.text(), "false");
  EXPECT_STREQ(ixa_error_pending_text(), "");
}

// A child held by a script outlives its parent without pointing back at it.
TEST_F(DomainTest, DomainsReleaseTheirChildrenAndChainsSafely) {
  ixa_variant parent = Make(ixa_application_domain_construct);
  ixa_domain *p = ixa_domain_of_value(&parent);
  ASSERT_NE(p, nullptr);
  // share_count counts the holders beyond the first, so 0 means one holder and 1 means two.
  EXPECT_EQ(p->share_count, 0);
  ixa_variant child = Make(ixa_application_domain_construct, {Share(&parent)});
  ixa_domain *c = ixa_domain_of_value(&child);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->parent, p);
  EXPECT_EQ(c->share_count, 1) << "held by the script and by its parent";
  // The new domain joins the chain headed by c, which holds it, so a direct release is refused
  // with -6 and it goes when c is freed.
  ixa_domain *sharing = ixa_domain_new_sharing(c);
  EXPECT_EQ(sharing->shared_head, c);
  EXPECT_EQ(ixa_domain_release(sharing), -6) << "the chain still holds it";
  NativeCall parent_of("parentDomain");
  EXPECT_EQ(ixa_application_domain_get(c, &parent_of.call), 0);
  EXPECT_EQ(ixa_domain_of_value(&parent_of.result), p);
  // The getter's result is a further reference to the parent. Both it and the script's own must go
  // before the parent is freed, which clears c->parent and lowers c's count from 1 to 0.
  variant_object_free(&parent_of.result);
  variant_object_free(&parent);
  EXPECT_EQ(c->parent, nullptr);
  EXPECT_EQ(c->share_count, 0);
  NativeCall orphan("parentDomain");
  EXPECT_EQ(ixa_application_domain_get(c, &orphan.call), 0);
  EXPECT_EQ(ixa_variant_get_object(&orphan.result), nullptr);
  variant_object_free(&child);  // frees the chain with it (ASan sees any leak)
}

TEST_F(DomainTest, LoaderContextsTakeOnlyDomains) {
  ixa_variant domain = Make(ixa_application_domain_construct);
  ixa_variant context = Make(ixa_loader_context_construct, {BoolArg(true), Share(&domain), IntArg(1)});
  EXPECT_TRUE(host.logged(1, "construct LoaderContext.checkPolicyFile value("));
  EXPECT_TRUE(host.logged(1, "construct LoaderContext.securityDomain value("));
  ixa_loader_context *c = ixa_loader_context_of_value(&context);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->domain, ixa_domain_of_value(&domain));
  host.clear();
  NativeCall set("applicationDomain");
  // A setter takes its new value from call.result. An integer is no domain: the call still returns
  // 0, but the context loses the domain it had.
  ixa_variant_set_integer(&set.result, 5);
  EXPECT_EQ(ixa_loader_context_set(c, &set.call), 0);
  EXPECT_TRUE(host.logged(1, "set LoaderContext.applicationDomain data is not ApplicationDomain("));
  EXPECT_EQ(c->domain, nullptr);
  variant_object_free(&context);
  variant_object_free(&domain);
}

TEST_F(DomainTest, URLVariablesDecodeNameValuePieces) {
  // Pieces split at '&' and then at their first '=': b has no '=' and makes no member, and c keeps
  // x=y as its value.
  ixa_variant made = Make(ixa_url_variables_construct, {TextArg("a=1&b&c=x=y")});
  auto *variables = (ixa_object *)made.v.p;
  auto member = [&](const char *name) {
    // Names must fit 15 characters and the terminator. The (none) text tells a missing member from
    // one with an empty value.
    alignas(4) char key[16] = {};
    strcpy(key, name);
    ixa_name_key k = {key, 1, 0};
    k = ixa_name_key_canonical(&k);
    char value[32] = "(none)";
    if (ixa_object_find_member(variables, &k)) ixa_object_get_string(variables, &k, value, sizeof value);
    return std::string(value);
  };
  EXPECT_EQ(member("a"), "1");
  EXPECT_EQ(member("b"), "(none)");
  EXPECT_EQ(member("c"), "x=y");
  EXPECT_STREQ(ixa_object_key_get_text(variables, IXA_LOADER_TEXT_KEY), "a=1&b&c=x=y");
  NativeCall text("toString");
  EXPECT_EQ(ixa_url_variables_method(variables, &text.call), 0);
  EXPECT_EQ(text.text(), "a=1&c=x%3Dy");
  // decode adds to what is there: a is replaced, c stays and d is new. As %41 is stored undecoded,
  // toString escapes its percent sign again and gives %2541.
  NativeCall decode("decode", {TextArg("d=%41 b&a=2")});
  EXPECT_EQ(ixa_url_variables_method(variables, &decode.call), 0);
  EXPECT_EQ(member("d"), "%41 b") << "escapes are kept";
  EXPECT_EQ(member("a"), "2");
  NativeCall again("toString");
  ixa_url_variables_method(variables, &again.call);
  EXPECT_EQ(again.text(), "a=2&c=x%3Dy&d=%2541%20b");
  NativeCall extra("toString", {IntArg(1)});
  ixa_url_variables_method(variables, &extra.call);
  EXPECT_TRUE(host.logged(1, "callMethod at UrlVariables [toString:"));
  variant_object_free(&made);
}

TEST_F(DomainTest, URLRequestMembersHaveTheirDefaults) {
  ixa_variant made = Make(ixa_url_request_construct, {TextArg("menu.swf")});
  auto *request = (ixa_object *)made.v.p;
  // The result is taken out of the call, so the caller owns it and frees it when it holds an
  // object or text.
  auto get = [&](const char *member) {
    NativeCall c(member);
    EXPECT_EQ(ixa_url_request_get(request, &c.call), 0) << member;
    ixa_variant held = c.result;
    c.result = {};
    return held;
  };
  ixa_variant v = get("url");
  EXPECT_EQ(Text(v), "menu.swf");
  variant_object_free(&v);
  v = get("method");
  EXPECT_EQ(Text(v), "GET");
  // An unset digest is a null object while unset data is undefined, so the two need different
  // checks.
  v = get("digest");
  EXPECT_EQ(ixa_variant_get_object(&v), nullptr);
  v = get("data");
  EXPECT_EQ(v.tag, IXA_TAG_UNDEFINED);
  v = get("requestHeaders");
  EXPECT_EQ(v.sub, 34) << "a new empty Array";
  variant_object_free(&v);
  NativeCall set("method");
  ixa_variant_set_text(&set.result, "POST");
  EXPECT_EQ(ixa_url_request_set(request, &set.call), 0);
  v = get("method");
  EXPECT_EQ(Text(v), "POST");
  variant_object_free(&v);
  NativeCall post("POST");
  EXPECT_EQ(ixa_url_request_method_static(&post.call), 0);
  EXPECT_EQ(post.text(), "POST");
  variant_object_free(&made);
  // A second argument does not make the constructor fail; it returns 0 and logs the argument
  // count, here 2.
  NativeCall two("URLRequest", {TextArg("a"), TextArg("b")});
  EXPECT_EQ(ixa_url_request_construct(&two.call), 0);
  EXPECT_TRUE(host.logged(1, "new[URLRequest] unsupported variable nr[2]"));
}
