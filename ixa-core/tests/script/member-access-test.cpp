// Member reads, stores, calls and deletions of the older dialect by target
// kind, through frame actions and directly.
#include "ixa-action-codes.h"
#include "ixa-member-access.h"
#include "ixa-play-fixture.h"
#include "ixa-script.h"
#include "ixa-writer-code.h"

namespace {

using ixaw::Actions;

class MemberAccessTest : public IxaPlayFixture {
 protected:
  // A one-frame movie whose frame runs `a` once it is loaded.
  void LoadWith(const Actions &a) {
    ixaw::Movie m;
    m.xmax = 100, m.ymax = 50;
    ixaw::Tag t;
    t.code = IXA_TAG_DO_ACTION;
    t.body.raw(a.bytes());
    if (t.body.size() % 2) t.body.u8(IXA_ACTION_END);
    ixaw::add_frame(m.root, {t});
    host.clear();
    Load(m);
    ixa_layer_select(Layer());
  }
  ixa_variant RootValue() const {
    ixa_variant v = {};
    ixa_variant_set_pointer(&v, Root(), IXA_TYPE_MOVIECLIP);
    return v;
  }
  static ixa_native_call NamedCall(const char *text, uint16_t id, ixa_variant *result) {
    ixa_native_call call = {};
    call.name = text;
    call.name_id = id;
    call.result = result;
    return call;
  }
};

TEST_F(MemberAccessTest, ScriptsStoreMembersOnTheirClipAndReadThemBack) {
  Actions a;
  a.constants({strings.ref("score")})
      .push({{12}, Actions::constant(0), Actions::integer(5)})
      .action(IXA_ACTION_SET_MEMBER)
      .end();
  LoadWith(a);
  EXPECT_TRUE(host.at(1).empty());
  ixa_variant root = RootValue(), result = {};
  alignas(4) char name[8] = "score";
  ixa_native_call call = NamedCall(name, 1, &result);
  EXPECT_EQ(ixa_action_get_member_core(&call, &root), 0);
  EXPECT_EQ(result.tag, IXA_TAG_INTEGER);
  EXPECT_EQ(result.v.i, 5);
  variant_object_free(&result);

  // Deleting it leaves nothing to read.
  ixa_variant key = {};
  ixa_variant_set_text(&key, "score");
  EXPECT_EQ(ixa_action_delete_property(&root, &key), 0);
  EXPECT_EQ(ixa_action_get_member_core(&call, &root), -4);
  variant_object_free(&key);
}

TEST_F(MemberAccessTest, MessagesByTargetKind) {
  LoadWith(Actions().end());
  struct Case {
    const char *name;
    Actions actions;
    const char *error;  // nullptr: nothing logged
  } cases[] = {
      {"store into undefined",
       Actions().push({{3}, Actions::name(256), Actions::integer(1)}).action(IXA_ACTION_SET_MEMBER).end(),
       "no object(undefined:[???]?) to set member"},
      {"undefined member name",
       Actions().push({{12}, {3}, Actions::integer(1)}).action(IXA_ACTION_SET_MEMBER).end(),
       "ActionSetMember member is [undefined]"},
      {"built-in property of a clip",
       Actions().push({{12}, Actions::name(256), Actions::integer(1)}).action(IXA_ACTION_SET_MEMBER).end(),
       "no display member setter for [0x100:_x]"},
      {"toString of undefined",
       Actions()
           .push({Actions::integer(0), {3}, Actions::name(1152)})
           .action(IXA_ACTION_CALL_METHOD)
           .action(IXA_ACTION_POP)
           .end(),
       "unknown toString [vnr=0] at undefined"},
      {"method of undefined",
       Actions()
           .push({Actions::integer(0), {3}, Actions::name(1088)})
           .action(IXA_ACTION_CALL_METHOD)
           .action(IXA_ACTION_POP)
           .end(),
       "call_method[stop:0x440] object is undefined"},
      {"unknown function",
       Actions().push({Actions::integer(0), Actions::name(1094)}).action(IXA_ACTION_CALL_FUNCTION).end(),
       "unknown "},
      {"gradient helper is ignored",
       Actions().push({Actions::integer(0), Actions::name(1035)}).action(IXA_ACTION_CALL_FUNCTION).end(),
       nullptr},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    LoadWith(c.actions);
    std::vector<IxaReport> errors = host.at(1);
    if (!c.error) {
      EXPECT_TRUE(errors.empty()) << errors[0].text;
      continue;
    }
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].text.find(c.error), std::string::npos) << errors[0].text;
  }
}

TEST_F(MemberAccessTest, ReadsOfUndefinedValues) {
  LoadWith(Actions().end());
  ixa_variant undefined = {}, result = {};
  // toString answers with Object's method for every value, quietly.
  ixa_native_call call = NamedCall(nullptr, 1152, &result);
  host.clear();
  EXPECT_EQ(ixa_action_get_member_core(&call, &undefined), 0);
  EXPECT_EQ(result.tag, IXA_TAG_BUILTIN_METHOD);
  EXPECT_TRUE(host.at(1).empty());
  variant_object_free(&result);
  call = NamedCall(nullptr, (uint16_t)ixa_script_name_id("FlashConnect"), &result);
  EXPECT_EQ(ixa_action_get_member_core(&call, &undefined), 0);
  EXPECT_TRUE(host.at(1).empty());
  call = NamedCall(nullptr, 1088, &result);
  EXPECT_EQ(ixa_action_get_member_core(&call, &undefined), 0);
  EXPECT_TRUE(host.logged(1, "no object(undefined[???]?) to get member[0x440:stop]"));
  EXPECT_EQ(result.tag, IXA_TAG_UNDEFINED);
}

}  // namespace
