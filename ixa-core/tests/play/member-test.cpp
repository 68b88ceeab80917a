// Script members of play works: the property table, root, parent and stage,
// plain members with defaults, and everything else as object members.
#include <math.h>

#include "ixa-play-fixture.h"
#include "ixa-str32.h"

namespace {

// The cases here work on w, a child placed at depth 1 of the root. Get and Set return only a
// status; a value read is left in result, where the check after it must look before the next Get
// replaces it.
class MemberTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    LoadCurrent();
    w = ixa_play_work_add_child_by_depth(Root(), 1);
  }
  // The last Get may leave a value in result, so it is cleared before the fixture's own teardown
  // runs.
  void TearDown() override {
    ixa_value_clear(&result);
    IxaPlayFixture::TearDown();
  }
  // Reads one member of the given work, or of w when none is given. The old result is cleared and
  // then zeroed, so a refused read cannot pass a check on the value of the read before it.
  int32_t Get(const char *name, ixa_play_work *of = nullptr) {
    of = of ? of : w;
    Str32 text(name);
    ixa_value_clear(&result);
    result = {};
    ixa_property_request r = {{text.c_str(), (uint16_t)ixa_builtin_name_find(text), 0}, 0, nullptr, &result};
    // A lookup that finds no built-in id gives 0; the request then carries id 1 and the text alone
    // tells the name. Set does the same, so both reach a member by the same key.
    if (r.name.id == 0) r.name.id = 1;
    return ixa_play_work_get_member(of, of->header.type, &r);
  }
  // Writes one member of w and then clears its own copy of the value, on failure too. A text built
  // inline with Text is therefore released here, and the caller must not use it afterwards.
  int32_t Set(const char *name, ixa_variant value) {
    Str32 text(name);
    ixa_property_request r = {{text.c_str(), (uint16_t)ixa_builtin_name_find(text), 0}, 0, &value, nullptr};
    if (r.name.id == 0) r.name.id = 1;
    int32_t status = ixa_play_work_set_member(w, w->header.type, &r);
    ixa_value_clear(&value);
    return status;
  }
  static ixa_variant Number(double d) {
    ixa_variant v = {};
    ixa_variant_set_double(&v, d);
    return v;
  }
  static ixa_variant Text(const char *t) {
    ixa_variant v = {};
    ixa_variant_set_text(&v, t);
    return v;
  }
  double AsNumber() const { return ixa_variant_get_dv(&result); }

  ixa_play_work *w = nullptr;
  ixa_variant result = {};
};

TEST_F(MemberTest, PropertiesReadAndWriteInScriptUnits) {
  struct Case {
    const char *name;
    double written, read;
  };
  // The older dialect counts scales and alpha in percent.
  const Case cases[] = {
      {"x", 12.5, 12.5},     {"y", -3, -3},         {"scaleX", 200, 200}, {"scaleY", 50, 50},
      {"rotation", 190, -170}, {"alpha", 150, 100}, {"z", 7, 7},
  };
  // Each row is written and read back before the next one. A rotation of 190 reads as 190 - 360 =
  // -170, and an alpha of 150 reads as 100. The z row stands last, so the others run before w
  // turns 3D.
  for (const Case &c : cases) {
    ASSERT_EQ(Set(c.name, Number(c.written)), 0) << c.name;
    ASSERT_EQ(Get(c.name), 0) << c.name;
    EXPECT_NEAR(AsNumber(), c.read, 1e-3) << c.name;
  }
  EXPECT_TRUE(w->display_flags & IXA_DISPLAY_3D) << "z makes the play work 3D";
  EXPECT_TRUE(w->play_flags & IXA_PLAY_SCRIPT_TRANSFORM);
  // A 3D play work scales its matrix rows.
  ASSERT_EQ(Set("scaleX", Number(400)), 0);
  ASSERT_EQ(Get("scaleX"), 0);
  EXPECT_NEAR(AsNumber(), 400, 1e-3);
  ASSERT_EQ(Get("scaleZ"), 0);
  EXPECT_NEAR(AsNumber(), 100, 1e-3);
  // Values that are not numbers change nothing.
  ASSERT_EQ(Set("x", Text("left")), 0);
  // The refused text still gave status 0, so only this read shows that x kept the 12.5 of the
  // table.
  ASSERT_EQ(Get("x"), 0);
  EXPECT_EQ(AsNumber(), 12.5);
  // Only the dialect changes here, with no new write: the alpha that read as 100 percent now reads
  // as 1.
  w->play_flags |= IXA_PLAY_NEWER;
  ASSERT_EQ(Get("alpha"), 0);
  EXPECT_EQ(AsNumber(), 1) << "the newer dialect reads alpha as a fraction";
}

TEST_F(MemberTest, AxisRotationsKeepTheScale) {
  w->play_flags |= IXA_PLAY_NEWER;
  ASSERT_EQ(Set("scaleX", Number(2)), 0);
  ASSERT_EQ(Set("rotationY", Number(90)), 0);
  EXPECT_TRUE(w->display_flags & IXA_DISPLAY_3D);
  ASSERT_EQ(Get("rotationY"), 0);
  EXPECT_NEAR(AsNumber(), 90, 1e-3);
  ASSERT_EQ(Get("scaleX"), 0);
  EXPECT_NEAR(AsNumber(), 2, 1e-4);
  // The first matrix row had length 2 from scaleX. Turned 90 degrees about y it goes from (2, 0,
  // 0) to (0, 0, -2), so both the angle and the scale must be right for this element.
  EXPECT_NEAR(w->matrix[2], -2, 1e-4) << "x turns into -z";
  ASSERT_EQ(Set("rotation", Number(30)), 0) << "3D rotation is rotationZ";
  ASSERT_EQ(Get("rotationZ"), 0);
  EXPECT_NEAR(AsNumber(), 30, 1e-3);
  // A matrix set from outside is decomposed again on the next read.
  const float m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The first row (0, 1, 0) turns x into y, which is 90 degrees about z and 0 about x. A rotationZ
  // still reading 30 would mean that the angle written before was kept instead of being worked out
  // from the new matrix.
  ixa_play_work_set_matrix44(w, m);
  ASSERT_EQ(Get("rotationZ"), 0);
  EXPECT_NEAR(AsNumber(), 90, 1e-3);
  ASSERT_EQ(Get("rotationX"), 0);
  EXPECT_NEAR(AsNumber(), 0, 1e-3);
}

TEST_F(MemberTest, FlagsBlendAndTimelineFacts) {
  ixa_variant yes = {};
  ixa_variant_set_boolean(&yes, 1);
  for (const char *name : {"buttonMode", "cacheAsBitmap", "mouseChildren"}) ASSERT_EQ(Set(name, yes), 0);
  EXPECT_TRUE(w->display_flags & IXA_DISPLAY_BUTTON_MODE);
  EXPECT_TRUE(w->display_flags & IXA_DISPLAY_CACHE_AS_BITMAP);
  ixa_variant no = {};
  ixa_variant_set_boolean(&no, 0);
  // The member and the flag have opposite senses: writing false to visible sets IXA_PLAY_HIDDEN.
  ASSERT_EQ(Set("visible", no), 0);
  EXPECT_TRUE(w->play_flags & IXA_PLAY_HIDDEN);
  // The mode is written as text, kept as the number 4 and turned back into text when read.
  ASSERT_EQ(Set("blendMode", Text("screen")), 0);
  EXPECT_EQ(w->blend_mode, 4);
  ASSERT_EQ(Get("blendMode"), 0);
  EXPECT_STREQ(ixa_variant_get_text(&result), "screen");
  ixa_play_work_add_child_by_depth(w, 1);
  ixa_play_work_add_child_by_depth(w, 2);
  ASSERT_EQ(Get("numChildren"), 0);
  EXPECT_EQ(ixa_variant_get_integer(&result), 2);
  ASSERT_EQ(Get("totalFrames", Root()), 0);
  EXPECT_EQ(ixa_variant_get_integer(&result), 1);
  ASSERT_EQ(Get("isPlaying", Root()), 0);
  EXPECT_FALSE(ixa_variant_get_boolean(&result)) << "a one-frame timeline is not playing";
  // Scripts count frames from 1, so the first and only frame reads as 1.
  ASSERT_EQ(Get("currentFrame", Root()), 0);
  EXPECT_EQ(ixa_variant_get_integer(&result), 1);
}

TEST_F(MemberTest, FamilyDefaultsAndOwnMembers) {
  ASSERT_EQ(Get("parent"), 0);
  EXPECT_EQ(ixa_variant_get_object(&result), Root());
  ASSERT_EQ(Get("root"), 0);
  EXPECT_EQ(ixa_variant_get_object(&result), Root());
  // The read succeeds with status 0 and an undefined value; a missing parent is not an error.
  ASSERT_EQ(Get("parent", Root()), 0);
  EXPECT_EQ(result.tag, IXA_TAG_UNDEFINED) << "an older level has no parent";
  // Nothing has been written yet, so -1 and the true of useHandCursor are defaults. A write then
  // takes the place of the default, as the 3 shows.
  ASSERT_EQ(Get("tabIndex"), 0);
  EXPECT_EQ(ixa_variant_get_integer(&result), -1);
  ASSERT_EQ(Get("useHandCursor"), 0);
  EXPECT_TRUE(ixa_variant_get_boolean(&result));
  ASSERT_EQ(Set("tabIndex", Number(3)), 0);
  ASSERT_EQ(Get("tabIndex"), 0);
  EXPECT_EQ(ixa_variant_get_integer(&result), 3);
  ASSERT_EQ(Get("focusRect"), 0);
  EXPECT_EQ(ixa_variant_get_object(&result), nullptr) << "no focus rectangle until one is set";
  ixa_variant yes = {};
  ixa_variant_set_boolean(&yes, 1);
  ASSERT_EQ(Set("focusRect", yes), 0);
  ASSERT_EQ(Get("focusRect"), 0);
  EXPECT_EQ(result.tag, IXA_TAG_BOOLEAN);
  // A name with neither a default nor a stored value gives IXA_E_ID. The write that follows
  // creates the member on w, and the same read then succeeds.
  EXPECT_EQ(Get("score"), IXA_E_ID);
  ASSERT_EQ(Set("score", Number(42)), 0);
  ASSERT_EQ(Get("score"), 0);
  EXPECT_EQ(AsNumber(), 42);
}

// A mask link is held at both ends: mask and IXA_PLAY_HAS_MASK on the masked work, masked and
// IXA_PLAY_IS_MASK on the mask. Each change has to update both, so the checks look at both works.
TEST_F(MemberTest, MaskLinksByObjectOrPath) {
  ixa_play_work *a = ixa_play_work_add_child_by_depth(Root(), 2);
  ixa_play_work *b = ixa_play_work_add_child_by_depth(Root(), 3);
  b->name = {"cover", 1, 1};
  // The name points to a string literal, so it is marked as not owned.
  b->play_flags |= IXA_PLAY_NAMED | IXA_PLAY_NAME_NOT_OWNED;
  ixa_variant ref = {};
  ixa_variant_set_pointer(&ref, a, a->header.type);
  ASSERT_EQ(Set("mask", ref), 0);
  EXPECT_EQ(w->mask, a);
  EXPECT_TRUE(w->play_flags & IXA_PLAY_HAS_MASK);
  EXPECT_TRUE(a->play_flags & IXA_PLAY_IS_MASK);
  ASSERT_EQ(Get("mask", a), 0);
  EXPECT_EQ(ixa_variant_get_object(&result), w) << "the mask names what it masks";
  // A new mask by target path dissolves the old link first.
  ASSERT_EQ(Set("mask", Text("cover")), 0);
  EXPECT_EQ(w->mask, b);
  EXPECT_EQ(a->masked, nullptr);
  EXPECT_FALSE(a->play_flags & IXA_PLAY_IS_MASK);
  ixa_variant none = {};
  ixa_variant_set_null(&none);
  ASSERT_EQ(Set("mask", none), 0);
  EXPECT_EQ(w->mask, nullptr);
  EXPECT_EQ(b->masked, nullptr);
  EXPECT_FALSE(w->play_flags & IXA_PLAY_HAS_MASK);
  ASSERT_EQ(Get("mask"), 0);
  EXPECT_EQ(ixa_variant_get_object(&result), nullptr);
}

TEST_F(MemberTest, OpaqueBackgroundIsDrawnUntilSetToNull) {
  ASSERT_EQ(Get("opaqueBackground"), 0);
  EXPECT_EQ(result.tag, IXA_TAG_POINTER) << "null while unset";
  // Writing a number stores the colour and turns the background on in one step. It goes in as a
  // double and comes back as the integer 0x336699.
  ASSERT_EQ(Set("opaqueBackground", Number(0x336699)), 0);
  EXPECT_TRUE(w->display_flags & IXA_DISPLAY_OPAQUE_BACKGROUND);
  ASSERT_EQ(Get("opaqueBackground"), 0);
  EXPECT_EQ(ixa_variant_get_integer(&result), 0x336699);
  ixa_variant none = {};
  ixa_variant_set_null(&none);
  ASSERT_EQ(Set("opaqueBackground", none), 0);
  EXPECT_FALSE(w->display_flags & IXA_DISPLAY_OPAQUE_BACKGROUND);
}

TEST_F(MemberTest, WrongTypesAndDeadWorksAreRefused) {
  Str32 x("x");
  ixa_property_request r = {{x.c_str(), 1, 0}, 0, nullptr, &result};
  // Get and Set pass the work's own header type; here 127 is passed instead, so the request is
  // refused and logged with the id and text of the name.
  EXPECT_EQ(ixa_play_work_get_member(w, 127, &r), IXA_E_ID);
  EXPECT_TRUE(host.logged(1, "get member[0x1:x] from"));
  ixa_variant v = Number(1);
  r.value = &v;
  EXPECT_EQ(ixa_play_work_set_member(w, 127, &r), IXA_E_ID);
  EXPECT_TRUE(host.logged(1, "set member[0x1:x] to"));
  // The type is right this time, and the unloaded flag alone makes the read fail.
  w->play_flags |= IXA_PLAY_UNLOADED;
  EXPECT_EQ(Get("x"), IXA_E_ID);
}

// A 100 x 50 shape "box" on a newer-dialect root; a size scales its own
// axis and the other keeps its size.
TEST_F(MemberTest, SizesScaleTheirAxisAndKeepTheOther) {
  // The box is 100 wide, so a width of 200 gives scaleX 200 / 100 = 2; it is 50 high, so a height
  // of 25 gives scaleY 25 / 50 = 0.5.
  const struct {
    const char *member;
    double value, scale_x, scale_y, width, height;
  } cases[] = {{"width", 200, 2, 1, 200, 50}, {"height", 25, 1, 0.5, 100, 25}};
  for (const auto &c : cases) {
    // The movie is loaded anew for each case, so the scale set by the first does not reach the
    // second.
    ixaw::Movie m;
    m.name = "sized";
    rec.shapes["sized_shape20"] = {5, {0, 100, 0, 50}};
    const float rect[4] = {0, 100, 0, 50};
    ixaw::add_frame(m.root, {ixaw::shape_tag(20, rect), Put(strings, 1, 20, "box")});
    Load(m);
    ixa_layer_select(Layer());
    // Get and Set use w, so it has to point to the box instead of the child made in SetUp.
    w = Child(Root(), "box");
    ASSERT_TRUE(w);
    w->play_flags |= IXA_PLAY_NEWER;
    ASSERT_EQ(Set(c.member, Number(c.value)), 0) << c.member << " " << c.value;
    const struct {
      const char *name;
      double value;
    } reads[] = {{"scaleX", c.scale_x}, {"scaleY", c.scale_y}, {"width", c.width}, {"height", c.height}};
    for (const auto &r : reads) {
      ASSERT_EQ(Get(r.name), 0);
      EXPECT_NEAR(AsNumber(), r.value, 1e-4) << r.name << " after " << c.member << " " << c.value;
    }
  }
}

TEST_F(MemberTest, NamesAreSetAndALevelRootIsRootOne) {
  w->play_flags |= IXA_PLAY_NEWER;
  ASSERT_EQ(Set("name", Text("hero")), 0);
  ASSERT_EQ(Get("name"), 0);
  EXPECT_STREQ(ixa_variant_get_text(&result), "hero");
  EXPECT_EQ(Child(Root(), "hero"), w) << "the child is found by its new name";
  ASSERT_EQ(Get("name", Root()), 0);
  EXPECT_STREQ(ixa_variant_get_text(&result), "root1");
}

// The layer's mouse at (150, 80) seen from a child at (100, 50).
TEST_F(MemberTest, MouseIsReadInTheObjectsOwnSpace) {
  ASSERT_EQ(ixa_layer_set_mouse(layer, 150, 80, 0), 0);
  // At scale 100 the child sees 150 - 100 = 50 and 80 - 50 = 30. At 200 its x is halved to 25 and
  // y stays 30. At 0 the position cannot be mapped back, and both axes read 0, y included.
  const struct {
    double scale_x;
    double x, y;
  } cases[] = {{100, 50, 30}, {200, 25, 30}, {0, 0, 0}};
  ASSERT_EQ(Set("x", Number(100)), 0);
  ASSERT_EQ(Set("y", Number(50)), 0);
  for (const auto &c : cases) {
    ASSERT_EQ(Set("_xscale", Number(c.scale_x)), 0);
    // Both spellings of the name must give the same coordinate.
    for (const char *name : {"mouseX", "_xmouse"}) {
      ASSERT_EQ(Get(name), 0);
      EXPECT_NEAR(AsNumber(), c.x, 1e-4) << name << " at scale " << c.scale_x;
    }
    ASSERT_EQ(Get("mouseY"), 0);
    EXPECT_NEAR(AsNumber(), c.y, 1e-4) << "mouseY at scale " << c.scale_x;
  }
}

}  // namespace
