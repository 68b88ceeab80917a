// Paths: "/" separated elements, "#N" indices, one "name@" attribute.
#include "property/property-fixture.h"

namespace {

// config{fs@type=x, fs/root, x * 18 (values 0..17), n@=1}
class PropertyPath : public ::testing::TestWithParam<uint32_t> {
 protected:
  // APPEND turns the repeated "config/x" creates into 18 siblings; without it the loop would keep
  // rewriting one node and leave a single x holding 17. GetParam() adds the mode flag, so the
  // tests below see the same tree in both modes.
  PropertyPath() : doc(kAllFlags | PROP_FLAG_APPEND | GetParam()) {
    property prop = doc.prop;
    property_node_create(prop, nullptr, PROP_TYPE_ATTR, "config/fs/type@", "x");
    property_node_create(prop, nullptr, PROP_TYPE_VOID, "config/fs/root");
    for (int i = 0; i < 18; ++i) property_node_create(prop, nullptr, PROP_TYPE_S32, "config/x", i);
    property_node_create(prop, nullptr, PROP_TYPE_ATTR, "config/n@", "1");
    // The return values above are dropped, so a failed create shows up here, through the
    // document's error.
    EXPECT_EQ(property_get_error(prop), 0);
  }
  PropDoc doc;
};

// Starts from -1, which no x node holds, so a read that stores nothing can't be taken for a match.
int32_t value_of(property_node node) {
  int32_t v = -1;
  property_node_read(node, PROP_TYPE_S32, &v, sizeof v);
  return v;
}

TEST_P(PropertyPath, SearchTable) {
  // An index counts same-named siblings from 0, or back from the end when negative: with 18 x
  // nodes #-1 is 18 - 1 = 17, while #-19 falls before the first and is not found. The prefix picks
  // the base, so 0x10 is 16 and 017 is 15. The "name@" element may come first, in the middle or
  // last and still yields the same attribute.
  struct Case {
    const char *path;
    const char *found;  // absolute path with indices, or null
    int32_t code;
    // -1 turns the value check off, for rows that don't end at an x node.
    int32_t x_value;
  } const cases[] = {
      {"config/fs", "/config/fs", 0, -1},
      {"/config//fs/", "/config/fs", 0, -1},
      {"config/fs/root", "/config/fs/root", 0, -1},
      {"", "/config", 0, -1},
      {"///", "/config", 0, -1},
      {"config/x", "/config/x", 0, 0},
      {"config/x#0", "/config/x", 0, 0},
      {"config/x#1", "/config/x#1", 0, 1},
      {"config/x#-1", "/config/x#17", 0, 17},
      {"config/x#-2", "/config/x#16", 0, 16},
      {"config/x#0x10", "/config/x#16", 0, 16},
      {"config/x#017", "/config/x#15", 0, 15},
      {"config/x#18", nullptr, KZM_PROP_PATH_NOTFOUND, -1},
      {"config/x#-19", nullptr, KZM_PROP_PATH_NOTFOUND, -1},
      {"config/fs/type@", "type@/config/fs", 0, -1},
      {"type@/config/fs", "type@/config/fs", 0, -1},
      {"config/type@/fs", "type@/config/fs", 0, -1},
      {"config/n@", "n@/config", 0, -1},
      {"fs", nullptr, KZM_PROP_PATH_NOTFOUND, -1},
      {"config/none", nullptr, KZM_PROP_PATH_NOTFOUND, -1},
      {"config/fs/none@", nullptr, KZM_PROP_PATH_NOTFOUND, -1},
      {"a@b@", nullptr, KZM_PROP_PATH_NODENAME, -1},
      {"config/x#", nullptr, KZM_PROP_PATH_NODENAME, -1},
      {"config/x#-", nullptr, KZM_PROP_PATH_NODENAME, -1},
      {"config/x#1y", nullptr, KZM_PROP_PATH_NODENAME, -1},
      {"config/@a", nullptr, KZM_PROP_PATH_NODENAME, -1},
      {"config/a b", nullptr, KZM_PROP_PATH_NODENAME, -1},
      {"config/__type@", nullptr, KZM_PROP_PATH_RESERVED, -1},
      {"config/a/b@", nullptr, KZM_PROP_PATH_NOTFOUND, -1},
      {"config/b c@", nullptr, KZM_PROP_PATH_ATTRNAME, -1},
  };
  for (const Case &c : cases) {
    // A new context for each row keeps the code and text of the previous row out of this one.
    property_error_context ctx = {"test", 0, {}};
    property_node found = property_node_search(&ctx, doc.mode(), doc.anchor(), c.path);
    if (!c.found) {
      EXPECT_EQ(found, nullptr) << c.path;
      EXPECT_EQ(ctx.code, prop_code(c.code)) << c.path;
      // The error carries the path as the caller gave it, not the element that failed:
      // "config/x#18", not "x#18".
      EXPECT_STREQ(ctx.args.text[0], c.path) << "whole path named";
      continue;
    }
    // An ASSERT, because path_of and value_of below need a node.
    ASSERT_NE(found, nullptr) << c.path << " " << std::hex << ctx.code;
    EXPECT_EQ(path_of(found, true), c.found) << c.path;
    if (c.x_value >= 0) {
      EXPECT_EQ(value_of(found), c.x_value) << c.path;
    }
    // The exported search finds the same and never touches the sticky error.
    EXPECT_EQ(property_search(doc.prop, nullptr, c.path), found);
  }
  // The loop calls the exported search just for paths that exist. This one misses, and the error
  // must still read 0 afterwards.
  EXPECT_EQ(property_search(doc.prop, nullptr, "config/none"), nullptr);
  EXPECT_EQ(property_get_error(doc.prop), 0);
}

// A start node is enough on its own, so the document may be null. The path then begins below that
// node: "root" from fs is "config/fs/root" from the document.
TEST_P(PropertyPath, SearchFromANodeIsRelative) {
  property_node fs = property_search(doc.prop, nullptr, "config/fs");
  EXPECT_EQ(property_search(nullptr, fs, "root"),
            property_search(doc.prop, nullptr, "config/fs/root"));
  // The empty path is the start node itself; from the document it gives the root, as in the table
  // above.
  EXPECT_EQ(property_search(nullptr, fs, ""), fs);
  EXPECT_EQ(path_of(property_search(nullptr, fs, "type@")), "type@/config/fs");
}

// The result is the length without the terminator, but the size has to include it: "/config" has 7
// characters, so 8 fits and 7 is refused. "type@/config/fs" has 15 and needs the full 16 bytes.
TEST_P(PropertyPath, AbsolutePathNeedsRoomForTheTerminator) {
  property_node root = doc.root();
  char buffer[16];
  EXPECT_EQ(property_node_absolute_path(root, buffer, 8, 0), 7);
  EXPECT_STREQ(buffer, "/config");
  EXPECT_EQ(property_node_absolute_path(root, buffer, 7, 0), prop_code(KZM_PROP_ARG_BUFSIZE));
  EXPECT_EQ(property_node_absolute_path(root, buffer, 0, 0), prop_code(KZM_PROP_ARG_BUFSIZE));
  property_node attr = property_search(doc.prop, nullptr, "config/fs/type@");
  EXPECT_EQ(property_node_absolute_path(attr, buffer, 16, 0), 15);
  EXPECT_STREQ(buffer, "type@/config/fs");
  EXPECT_EQ(property_node_absolute_path(attr, buffer, 15, 0), prop_code(KZM_PROP_ARG_BUFSIZE));
  // The refusals above are reported by return value alone.
  EXPECT_EQ(property_get_error(doc.prop), 0);
}

// Runs the TEST_P cases twice, without and with the extended mode flag; the lambda gives the runs
// readable names.
INSTANTIATE_TEST_SUITE_P(Property, PropertyPath,
                         ::testing::Values(0u, (uint32_t)PROP_FLAG_MODE_EXTEND),
                         [](const ::testing::TestParamInfo<uint32_t> &info) {
                           return info.param ? std::string("Extended") : std::string("Compact");
                         });

TEST(PropertyPathCreate, MakesMissingNodesVoidAndTheLastOneWithTheValue) {
  PropDoc doc(kAllFlags);
  property_node c = property_node_create(doc.prop, nullptr, PROP_TYPE_U16, "a/b/c", 0x1234);
  ASSERT_NE(c, nullptr);
  // The dump writes name:type=bytes with the low byte first, so the U16 0x1234 reads 3412. Nodes a
  // and b have type 1, void, and no bytes.
  EXPECT_EQ(dump_tree(doc.root()), "a:1(b:1(c:5=3412(),),)");
  // This would put a second top-level node beside a, and a document has one root.
  EXPECT_EQ(property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "x"), nullptr);
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_NODE_DUPROOT));

  // An attribute path leaves the nodes on the way void, creating them.
  property_node n = property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, "a/d/n@", "v");
  // The DUPROOT error is still set at this point and doesn't stop later creates.
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(path_of(n), "n@/a/d");
  EXPECT_EQ(node_type(node_parent(doc.mode(), n)), (uint32_t)PROP_TYPE_VOID);
  // Writing an existing attribute replaces its text.
  EXPECT_EQ(property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, "n@/a/d", "longer text"), n);
  // Both spellings of the path reach the same node, whose address stays the same although the text
  // grows from 1 to 11 characters.
  EXPECT_STREQ(static_cast<const char *>(property_node_refdata(n)), "longer text");
  // A value of another type for an attribute is refused.
  EXPECT_EQ(property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "a/d/n@", 5), nullptr);
}

TEST(PropertyPathCreate, AppendMakesSiblingsAndIndexZeroWritesTheFirst) {
  PropDoc doc(kAllFlags | PROP_FLAG_APPEND);
  property_node first = property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "a/b", 1);
  property_node second = property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "a/b", 2);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "a/b#0", 10), first);
  EXPECT_EQ(property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "a/b#-1", 20), second);
  // With two b nodes #0 is the first and #-1 the second, so 10 (0a) and 20 (14) replace 1 and 2
  // and no third node appears.
  EXPECT_EQ(dump_tree(doc.root()), "a:1(b:6=0a000000(),b:6=14000000(),)");
  // A negative index that matches nothing puts the new node first.
  property_node front = property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "a/b#-3", 30);
  // Two b nodes answer to #-1 and #-2, so #-3 lies one step before the front, and there the new
  // node goes.
  EXPECT_EQ(node_first_child(doc.mode(), doc.root()), front);
  // APPEND adds siblings below the root, but not a second root.
  EXPECT_EQ(property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "a"), nullptr);
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_NODE_DUPROOT));
}

// Without APPEND a path names the node already there, so the new value must have its type.
TEST(PropertyPathCreate, WithoutAppendAnotherTypeFailsAndChangesNothing) {
  PropDoc doc(kAllFlags);
  property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "a/b", 7);
  std::string before = dump_tree(doc.root());
  EXPECT_EQ(property_node_create(doc.prop, nullptr, PROP_TYPE_STR, "a/b", "text"), nullptr);
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_TYPE_DIFF));
  EXPECT_EQ(dump_tree(doc.root()), before);
  property_clear_error(doc.prop);
  // Same type, so b is overwritten in place: still one node, with 7 replaced by 8.
  EXPECT_NE(property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "a/b", 8), nullptr);
  EXPECT_EQ(dump_tree(doc.root()), "a:1(b:6=08000000(),)");
}

// Making a node takes both CREATE and WRITE, and the error names the one that is absent.
// Overwriting the existing a/b with CREATE alone fails for want of WRITE.
TEST(PropertyPathCreate, PermissionsAreCheckedBeforeAnythingIsMade) {
  struct Case {
    uint32_t flags;
    const char *path;
    int32_t code;
  } const cases[] = {
      {PROP_FLAG_WRITE, "a/new", KZM_PROP_PERM_CREATE},
      {PROP_FLAG_CREATE, "a/new", KZM_PROP_PERM_WRITE},
      {PROP_FLAG_CREATE, "a/b", KZM_PROP_PERM_WRITE},
      {PROP_FLAG_CREATE, "a/new@", KZM_PROP_PERM_WRITE},
      {PROP_FLAG_WRITE, "a/b/new@", KZM_PROP_PERM_CREATE},
  };
  for (const Case &c : cases) {
    // Node a/b has to be made before the flags are narrowed, so each row starts from a new
    // document that has them all.
    PropDoc doc(kAllFlags);
    property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "a/b", 1);
    property_set_flag(doc.prop, c.flags, kAllFlags);
    std::string before = dump_tree(doc.root());
    // Attributes take text and S32 nodes an int, so the two kinds of row need separate calls
    // below.
    uint32_t type = std::string(c.path).back() == '@' ? PROP_TYPE_ATTR : PROP_TYPE_S32;
    if (type == PROP_TYPE_ATTR)
      EXPECT_EQ(property_node_create(doc.prop, nullptr, type, c.path, "t"), nullptr);
    else
      EXPECT_EQ(property_node_create(doc.prop, nullptr, type, c.path, 2), nullptr);
    EXPECT_EQ(property_get_error(doc.prop), prop_code(c.code)) << c.path;
    EXPECT_EQ(dump_tree(doc.root()), before) << c.path;
  }
}

TEST(PropertyPathCreate, AFailedValueTakesBackTheNodesTheCallMade) {
  for (uint32_t extra : {0u, (uint32_t)PROP_FLAG_MODE_EXTEND}) {
    // The size comes to 576 + 288 + 64 = 928. That leaves room for nodes b and c but not for 200
    // characters and their terminator, so the call fails at the value, after the nodes have been
    // made.
    PropDoc doc(kAllFlags | extra, 576 + 48 * 6 + 64);
    ASSERT_NE(property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "a"), nullptr);
    // Taken once "a" exists, so equality below means that b and c gave back all the space they
    // took.
    uint32_t free_before = doc.freesize();
    std::string big(200, 'x');
    EXPECT_EQ(property_node_create(doc.prop, nullptr, PROP_TYPE_STR, "a/b/c", big.c_str()),
              nullptr);
    EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_MEM_VALUE));
    EXPECT_EQ(dump_tree(doc.root()), "a:1()");
    EXPECT_EQ(doc.freesize(), free_before);
    // The same call fits once the value is short.
    EXPECT_NE(property_node_create(doc.prop, nullptr, PROP_TYPE_STR, "a/b/c", "ok"), nullptr);
  }
}

TEST(PropertyPathCreate, AnAttributeOfTheDocumentItselfIsRefused) {
  PropDoc doc(kAllFlags);
  // With no element beside the attribute, its owner would be the document's anchor, and the call
  // refuses that.
  EXPECT_EQ(property_node_create(doc.prop, nullptr, PROP_TYPE_ATTR, "n@", "v"), nullptr);
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_PATH_NOTFOUND));
  EXPECT_EQ(node_first_attribute(doc.mode(), doc.anchor()), nullptr);
  EXPECT_EQ(property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "", 1), nullptr);
}

}  // namespace
