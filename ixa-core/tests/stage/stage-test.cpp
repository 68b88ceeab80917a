// The Stage and Stage3D objects of a layer: members over the layer's own
// fields, the fixed answers, read-only names, the context request and the
// constant classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-abc-native.h"
#include "ixa-array.h"
#include "ixa-filter.h"
#include "ixa-geom-stage.h"
#include "ixa-call-fixture.h"
#include "ixa-event-listener.h"
#include "ixa-layer.h"
#include "ixa-marker-fixture.h"
#include "ixa-play-events.h"
#include "ixa-play-work.h"
#include "ixa-stage.h"

namespace {

// Reads, writes and calls Stage and Stage3D members by name, partly through the class dispatch
// rows and partly through the stage functions directly. Most Stage members are views of fields of
// the selected layer, so a write is checked either by reading it back or by looking at Layer().
// The Stage object itself is made by the first ixa_stage_get, which the helpers call, so a test
// that needs the state before that must look before using them. Listener tests register Marker(n)
// and compare Ran(), the list of marker numbers in the order they ran.
class StageTest : public IxaMarkerFixture {
 protected:
  // A member read of the Stage through the class's dispatch row.
  std::string Get(const char *member) {
    NativeCall c(member);
    EXPECT_EQ(ixa_abc_native_get(IXA_TYPE_STAGE_OBJECT, ixa_stage_get(), &c.call), 0) << member;
    return c.text();
  }
  // Reads through the getter directly and as a double, since an opaque colour such as 0xFF123456
  // does not fit a signed 32-bit integer.
  double Number(const char *member) {
    NativeCall c(member);
    ixa_stage_get_member(ixa_stage_get(), &c.call);
    return ixa_variant_get_dv(&c.result);
  }
  int32_t Set(const char *member, ixa_variant value) {
    NativeCall c(member);
    // A write passes its value in through the result slot, the same slot a read fills. The status
    // separates known names (0, even when the value is refused) from unknown ones (-4).
    c.result = value;
    return ixa_abc_native_set(IXA_TYPE_STAGE_OBJECT, ixa_stage_get(), &c.call);
  }
  int32_t Call(const char *member, std::vector<ixa_variant> args = {}) {
    // The result is dropped with the NativeCall, so this suits calls made for their effect. Tests
    // that need the answer build their own NativeCall.
    NativeCall c(member, args);
    return ixa_abc_native_call(IXA_TYPE_STAGE_OBJECT, ixa_stage_get(), &c.call);
  }
};

TEST_F(StageTest, OneStageAndOneStage3DPerLayerAreMadeOnFirstUse) {
  // This has to come before the first ixa_stage_get, which makes the object and stores it in the
  // layer. Later calls return that same pointer.
  EXPECT_EQ(Layer()->stage, nullptr);
  ixa_stage *s = ixa_stage_get();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->header.type, IXA_TYPE_STAGE_OBJECT);
  EXPECT_EQ(ixa_stage_get(), s);
  EXPECT_EQ(Layer()->stage, s);
  // A display object's "stage" is that object.
  ixa_variant v = {};
  // The request carries the member's name key and the place for the answer. The read must give the
  // very object the layer stores, not a second one.
  ixa_property_request r = {ixa_builtin_name_key("stage"), 0, nullptr, &v};
  ASSERT_EQ(ixa_play_work_get_member(Root(), Root()->header.type, &r), 0);
  EXPECT_EQ(v.sub, IXA_TYPE_STAGE_OBJECT);
  EXPECT_EQ(v.v.p, s);
  // Without a layer there is none.
  ixa_layer_select(nullptr);
  EXPECT_EQ(ixa_stage_get(), nullptr);
  EXPECT_EQ(ixa_stage3d_get(), nullptr);
}

TEST_F(StageTest, AlignTakesItsNamesInEitherOrderAndCaseAndClearsOnAnythingElse) {
  // The answer is always upper case with the vertical letter first, so "lt" reads back as "TL" and
  // "RB" as "BR". Unknown text and empty text both clear the alignment and are reported.
  struct Case {
    const char *written, *read;
    bool reported;
  } kCases[] = {{"TL", "TL", false}, {"lt", "TL", false}, {"RB", "BR", false}, {"b", "B", false},
                {"tr", "TR", false}, {"middle", "", true}, {"", "", true}};
  for (const Case &c : kCases) {
    // Starting from "T" makes a clear visible: had "middle" merely been ignored, the read would
    // still give "T". The log is cleared after this write so that only the case's own message
    // counts.
    Set("align", TextArg("T"));
    host.clear();
    EXPECT_EQ(Set("align", TextArg(c.written)), 0);
    EXPECT_EQ(Get("align"), c.read) << c.written;
    EXPECT_EQ(host.logged(1, "set Stage.align value(") && host.logged(1, ") error."), c.reported) << c.written;
  }
}

TEST_F(StageTest, ColourIsStoredWithRedAndBlueSwappedAndReadBackOpaque) {
  // Written as 0xRRGGBB, the value has red 0x12, green 0x34 and blue 0x56. The layer keeps blue in
  // the higher byte, giving 0x563412, and the setter fills the top byte with 0xFF.
  Set("color", IntArg(0x123456));
  EXPECT_EQ(Layer()->background, 0xFF563412u);
  EXPECT_EQ(Number("color"), (double)0xFF123456u);
  // Reading swaps the two colour bytes back but keeps the stored top byte, so 0x80112233 comes out
  // as 0x80332211 and is not forced opaque.
  Layer()->background = 0x80112233;
  EXPECT_EQ(Number("color"), (double)0x80332211u);
}

TEST_F(StageTest, LayerFieldsReadAndWriteThroughTheStage) {
  Set("stageWidth", IntArg(320));
  Set("stageHeight", IntArg(240));
  Set("frameRate", DoubleArg(30));
  EXPECT_EQ(Get("stageWidth"), "320");
  EXPECT_EQ(Get("stageHeight"), "240");
  EXPECT_EQ(Get("frameRate"), "30");
  // Quality reads as HIGH before anything sets it. It is accepted in lower case and read back in
  // upper case, unlike scaleMode, which keeps its mixed case.
  EXPECT_EQ(Get("quality"), "HIGH");
  Set("quality", TextArg("low"));
  EXPECT_EQ(Get("quality"), "LOW");
  Set("scaleMode", TextArg("showAll"));
  EXPECT_EQ(Get("scaleMode"), "showAll");
  host.clear();
  // An unknown mode does not leave the previous "showAll" in place: it falls back to "noScale",
  // and the report includes the rejected text.
  Set("scaleMode", TextArg("stretch"));
  EXPECT_EQ(Get("scaleMode"), "noScale");
  EXPECT_TRUE(host.logged(1, "set Stage.scaleMode value("));
  EXPECT_TRUE(host.logged(1, "stretch"));
  // invalidate asks for the render pass.
  Layer()->state &= ~(uint32_t)IXA_LAYER_RENDER_REQUESTED;
  // The request bit was cleared just above, so finding it set proves that this call did it.
  EXPECT_EQ(Call("invalidate"), 0);
  EXPECT_TRUE(Layer()->state & IXA_LAYER_RENDER_REQUESTED);
}

TEST_F(StageTest, DisplayNamesAnswerFixedValuesAndRefuseWrites) {
  // These are read on a fresh Stage with nothing assigned. The single child counted by numChildren
  // is the movie's root clip.
  struct Case {
    const char *member, *read;
  } kCases[] = {{"blendMode", "normal"}, {"tabIndex", "-1"},    {"visible", "true"},
                {"cacheAsBitmap", "false"}, {"alpha", "1"},     {"mouseChildren", "true"},
                {"stageFocusRect", "true"}, {"numChildren", "1"}, {"name", "null"},
                {"x", "0"},                 {"scaleY", "1"},    {"rotationX", "0"}};
  for (const Case &c : kCases) EXPECT_EQ(Get(c.member), c.read) << c.member;

  host.clear();
  // The name is recognised, so the status is 0, but the write is only logged and the value stays.
  // Compare the -4 for "bogus" at the end.
  EXPECT_EQ(Set("x", IntArg(5)), 0);
  EXPECT_TRUE(host.logged(1, "set Stage.x is read only."));
  EXPECT_EQ(Get("x"), "0");
  // Once a matrix record exists, its translation and axes show.
  ixa_transform *t = ixa_stage_matrix_make(ixa_stage_get());
  // Element 12 holds the x translation and element 0 the x axis, so x reads 7 and scaleX reads 2.
  // Clearing the record brings back the fixed answers.
  t->matrix[0] = 2, t->matrix[12] = 7;
  EXPECT_EQ(Get("x"), "7");
  EXPECT_EQ(Get("scaleX"), "2");
  ixa_stage_matrix_clear(ixa_stage_get());
  EXPECT_EQ(Get("x"), "0");

  // Unlike x, these two names really store what is written.
  Set("mouseChildren", BoolArg(false));
  EXPECT_EQ(Get("mouseChildren"), "false");
  Set("doubleClickEnabled", BoolArg(true));
  EXPECT_EQ(Get("doubleClickEnabled"), "true");
  EXPECT_EQ(Set("bogus", IntArg(1)), -4);
}

TEST_F(StageTest, Stage3DsGivesANewVectorOfTheOneStage3DEachTime) {
  // Both results stay alive until the comparison, so two different addresses really mean two
  // vectors and not one reused block. Each is a fixed vector of length 1 whose only slot points at
  // the same Stage3D.
  NativeCall a("stage3Ds"), b("stage3Ds");
  ixa_stage_get_member(ixa_stage_get(), &a.call);
  ixa_stage_get_member(ixa_stage_get(), &b.call);
  ixa_object *first = ixa_vector_of_value(&a.result), *second = ixa_vector_of_value(&b.result);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  ASSERT_EQ(ixa_array_length(first), 1);
  EXPECT_TRUE(ixa_vector_is_fixed(first));
  EXPECT_EQ(ixa_array_slot(first, 0)->v.p, ixa_stage3d_get());
  EXPECT_EQ(ixa_array_slot(second, 0)->v.p, ixa_stage3d_get());
}

TEST_F(StageTest, RequestContext3DAnnouncesTheContextOnceOnTheNextFrame) {
  ixa_stage3d *s = ixa_stage3d_get();
  // The listener goes in before the request, although the request itself runs nothing: Ran() is
  // still empty until the next Tick. Two more ticks add no second announcement.
  NativeCall add("addEventListener", {NameArg("context3DCreate"), Marker(1)});
  ASSERT_EQ(ixa_abc_native_call(IXA_TYPE_STAGE3D, s, &add.call), 0);
  NativeCall request("requestContext3D");
  ASSERT_EQ(ixa_abc_native_call(IXA_TYPE_STAGE3D, s, &request.call), 0);
  EXPECT_TRUE(Ran().empty());
  Tick();
  EXPECT_EQ(Ran(), std::vector<int>{1});
  Tick(2);
  EXPECT_EQ(Ran(), std::vector<int>{1});
  // The event does not mean that a context exists: context3D still reads as null after the
  // announcement.
  NativeCall context("context3D");
  EXPECT_EQ(ixa_abc_native_get(IXA_TYPE_STAGE3D, s, &context.call), 0);
  EXPECT_EQ(context.text(), "null");
}

TEST_F(StageTest, ListenersOfTheStageAreItsOwn) {
  // Going through Call makes the Stage first, so the listener is stored on the object that the
  // query below asks.
  EXPECT_EQ(Call("addEventListener", {NameArg("resize"), Marker(1)}), 0);
  NativeCall has("hasEventListener", {NameArg("resize")});
  ixa_stage_method(ixa_stage_get(), &has.call);
  EXPECT_EQ(has.text(), "true");
  // Without a Stage object yet, the queries answer false.
  NativeCall none("hasEventListener", {NameArg("resize")});
  ixa_stage_method(nullptr, &none.call);
  EXPECT_EQ(none.text(), "false");
  // Container methods act on the layer's root list.
  NativeCall at("getChildAt", {IntArg(0)});
  ixa_stage_method(ixa_stage_get(), &at.call);
  EXPECT_EQ(at.result.v.p, Root());
}

TEST_F(StageTest, EventsBubbleFromATreeOnTheStageToTheStage) {
  // The clip is a child of the root, so an event on it passes the clip, then the root, then the
  // Stage if there is one.
  ixa_play_work *clip = ixa_play_work_add_child_by_depth(Root(), 1);
  ASSERT_NE(clip, nullptr);
  NativeCall will("willTrigger", {NameArg("click")});
  // Before the Stage is made nothing is reached above the root.
  ixa_event_dispatcher_method(&clip->header, &will.call);
  EXPECT_EQ(will.text(), "false");
  // This call also creates the Stage, because the helper goes through ixa_stage_get. The first
  // willTrigger query therefore has to stay above it.
  EXPECT_EQ(Call("addEventListener", {NameArg("click"), Marker(1)}), 0);
  NativeCall again("willTrigger", {NameArg("click")});
  ixa_event_dispatcher_method(&clip->header, &again.call);
  EXPECT_EQ(again.text(), "true");
  // The dispatch runs listeners at once, so the marker shows up without a Tick.
  ixa_event_dispatch_new_bubbling(&clip->header, nullptr, IXA_EV_CLICK, nullptr);
  EXPECT_EQ(Ran(), std::vector<int>{1});
  // A removed parent ends the walk before the stage.
  ixa_play_work *child = ixa_play_work_add_child_by_depth(clip, 1);
  ASSERT_NE(child, nullptr);
  // The clip now sits dead between the child and the root. The walk up from the child stops there,
  // and the Stage's listener does not run a second time.
  clip->play_flags |= IXA_PLAY_DEAD;
  ixa_event_dispatch_new_bubbling(&child->header, nullptr, IXA_EV_CLICK, nullptr);
  EXPECT_EQ(Ran(), std::vector<int>{1});
  clip->play_flags &= ~(uint32_t)IXA_PLAY_DEAD;
}

// A script reaching the Stage through a display object's "stage" and
// its filters through "filters".
TEST_F(StageTest, ScriptsReachTheStageThroughADisplayObject) {
  enum { kSetProperty = 64 };
  // Method 0 sets align to "RB" on its argument's stage and returns the value read back. Method 1
  // returns the length of its argument's filters. Both use names and strings entered in the block
  // beforehand, and prepare runs once after both methods are added.
  vmtest::Block block;
  uint16_t stage = block.name("stage"), align = block.name("align"), corner = block.string("RB");
  uint16_t filters = block.name("filters"), length = block.name("length");
  ixaw::MethodInfo one_param{0, 1, 0, {}};
  block.method(ixaw::Code()
                   .op(vmtest::kGetLocal1).op(vmtest::kGetProperty).u30(stage)
                   .op(vmtest::kPushString).u30(corner).op(kSetProperty).u30(align)
                   .op(vmtest::kGetLocal1).op(vmtest::kGetProperty).u30(stage)
                   .op(vmtest::kGetProperty).u30(align).op(vmtest::kReturnValue),
               one_param, 6, 3);
  block.method(ixaw::Code()
                   .op(vmtest::kGetLocal1).op(vmtest::kGetProperty).u30(filters)
                   .op(vmtest::kGetProperty).u30(length).op(vmtest::kReturnValue),
               one_param, 6, 3);
  ASSERT_EQ(block.prepare(), 0);
  // Both methods receive the root clip as their one argument, so the scripts start from a display
  // object and not from the Stage itself.
  auto clip = [this] {
    ixa_variant v = {};
    ixa_variant_set_pointer(&v, Root(), Root()->header.type);
    return v;
  };
  vmtest::Outcome aligned = vmtest::call(block, 0, {clip()});
  EXPECT_EQ(aligned.status, 0);
  EXPECT_EQ(aligned.text, "BR");
  // The layer stores the name id of the normalised corner, not the text the script wrote.
  EXPECT_EQ(Layer()->align, ixa_script_name_id("BR"));
  // The filter is added from native code, so the script's length of 1 shows that it reads the
  // clip's real filter list.
  ixa_filter_list_add(&Root()->filters, IXA_FILTER_BLUR);
  vmtest::Outcome counted = vmtest::call(block, 1, {clip()});
  EXPECT_EQ(counted.status, 0);
  EXPECT_EQ(counted.text, "1");
}

TEST_F(StageTest, WithoutALayerGettersGiveDefaultsAndSettersDoNothing) {
  ixa_layer_select(nullptr);
  NativeCall quality("quality"), width("stageWidth"), color("color");
  ixa_stage_get_member(nullptr, &quality.call);
  ixa_stage_get_member(nullptr, &width.call);
  EXPECT_EQ(quality.text(), "HIGH");
  EXPECT_EQ(width.text(), "0");
  NativeCall set("color");
  set.result = IntArg(0x123456);
  // Setting a member without a layer still returns 0. The background read after the layer is
  // selected again shows that the value went nowhere.
  EXPECT_EQ(ixa_stage_set_member(nullptr, &set.call), 0);
  ixa_layer_select(Layer());
  EXPECT_EQ(Layer()->background, 0xFF000000u);
}

TEST_F(StageTest, ConstantClassesAnswerTheirNames) {
  // Each row calls the class's own getter, as constants need no Stage object. The values differ in
  // style from class to class, for example "best" against "TL", so they are compared exactly.
  struct Case {
    int32_t (*get)(ixa_native_call *);
    const char *member, *value;
  } kCases[] = {{ixa_stage_quality_static, "BEST", "best"},
                {ixa_stage_align_static, "TOP_LEFT", "TL"},
                {ixa_stage_align_static, "RIGHT", "R"},
                {ixa_stage_scale_mode_static, "NO_BORDER", "noBorder"},
                {ixa_context3d_program_type_static, "VERTEX", "vertex"},
                {ixa_context3d_texture_format_static, "BGR_PACKED", "bgrPacked565"},
                {ixa_context3d_vertex_format_static, "FLOAT_3", "float3"}};
  for (const Case &c : kCases) {
    NativeCall call(c.member);
    EXPECT_EQ(c.get(&call.call), 0) << c.member;
    EXPECT_EQ(call.text(), c.value);
  }
  NativeCall other("LOW");
  // A name this class does not have gives -4 and is not answered with a default.
  EXPECT_EQ(ixa_stage_align_static(&other.call), -4);
}

}  // namespace

// A Transform without a display object changes the layer's Stage: its
// matrix shows in the stage matrix, its colour transform is kept; without
// a layer nothing can take the change.
TEST_F(StageTest, StageLevelTransformChangesReachTheStage) {
  ixa_transform moved;
  ixa_transform_init(&moved);
  moved.matrix[12] = 30, moved.matrix[13] = 40;
  // The identity mark is cleared by hand because writing the elements directly does not touch it.
  // It has to agree with the translation of 30 and 40 set above.
  moved.matrix_identity = 0;
  ASSERT_EQ(ixa_stage_set_matrix(&moved), 0);
  EXPECT_TRUE(ixa_stage_matrix_is_set(ixa_stage_get()));
  EXPECT_EQ(ixa_stage_get()->matrix->matrix[12], 30);
  ASSERT_EQ(ixa_stage_clear_3d(), 0);
  EXPECT_FALSE(ixa_stage_matrix_is_set(ixa_stage_get()));
  // No matrix is passed here: entering 3D makes the record by itself, which is visible because the
  // line before last checked that it was gone.
  ASSERT_EQ(ixa_stage_enter_3d(), 0);
  EXPECT_TRUE(ixa_stage_matrix_is_set(ixa_stage_get()));

  ixaColorTransform red;
  ixa_color_transform_identity(&red);
  // An added red of 255 makes this more than a scaling of colours, which the Stage notes in its
  // CXFORM_OFFSET flag.
  red.add[0] = 255;
  ASSERT_EQ(ixa_stage_set_color_transform(&red), 0);
  ASSERT_NE(ixa_stage_color_transform(), nullptr);
  EXPECT_EQ(ixa_stage_color_transform()->add[0], 255);
  EXPECT_TRUE(ixa_stage_get()->flags_b & IXA_STAGE_CXFORM_OFFSET);

  ixa_layer_select(nullptr);
  // These functions report -4 when no layer can take the change, whereas the named member setter
  // returns 0 in the same situation.
  EXPECT_EQ(ixa_stage_set_matrix(&moved), -4);
  EXPECT_EQ(ixa_stage_enter_3d(), -4);
  EXPECT_EQ(ixa_stage_set_color_transform(&red), -4);
  EXPECT_EQ(ixa_stage_color_transform(), nullptr);
}

// The Stage's own listeners hear each frame and the keys of the frame,
// queued as a display object's are (by their rows: enterFrame first).
TEST_F(StageTest, TheStageHearsFramesAndKeysAfterTheFirstLevel) {
  EXPECT_EQ(Call("addEventListener", {NameArg("enterFrame"), Marker(1)}), 0);
  EXPECT_EQ(Call("addEventListener", {NameArg("keyDown"), Marker(2)}), 0);
  Tick();
  EXPECT_EQ(Ran(), std::vector<int>{1});
  // The key press is only recorded here and is heard on the next Tick. That frame adds 1 for
  // enterFrame and then 2 for keyDown, turning {1} into {1, 1, 2}.
  ASSERT_EQ(ixa_key_control(layer, 65, 1), 0);
  Tick();
  EXPECT_EQ(Ran(), (std::vector<int>{1, 1, 2}));
  Tick();
  EXPECT_EQ(Ran(), (std::vector<int>{1, 1, 2, 1})) << "a held key is no new keyDown";
}
