// Sprite, Shape and Bitmap objects made by script, over a movie whose
// bitmap character 3 ("skin", 16 x 12) is placed as "pic"; the host knows
// the images "skin" and "other".
#include <string>

#include "ixa-bitmap-data.h"
#include "ixa-call-fixture.h"
#include "ixa-display.h"
#include "ixa-event-listener.h"
#include "ixa-global.h"
#include "ixa-graphics.h"
#include "ixa-play-events.h"
#include "ixa-play-fixture.h"
#include "ixa-script-functions.h"
#include "ixa-sprite.h"
#include "ixa-abc-vm.h"

namespace {

enum { kSpriteClass = 263, kShapeClass = 268, kBitmapClass = 270 };

class SpriteNewTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    rec.bitmaps["skin"] = {7, 16, 12};
    rec.bitmaps["other"] = {8, 4, 2};
    ixaw::Movie m;
    m.xmax = 200, m.ymax = 100;
    ixaw::add_frame(m.root, {ixaw::bitmap_tag(3, 16, 12, "skin", strings, 0x4), Put(strings, 1, 3, "pic")});
    Load(m);
    ixa_layer_select(Layer());
  }
  void TearDown() override {
    for (ixa_variant &v : held) variant_object_free(&v);
    ixa_layer_select(nullptr);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
    scripts.release();
    IxaPlayFixture::TearDown();
  }
  // A BitmapData value of a host image name (or of a character of the
  // movie's data), held by the test.
  ixa_variant BitmapDataArg(const char *name, uint16_t id = 0) {
    ixa_variant v = {};
    v.tag = IXA_TAG_OBJECT;
    v.sub = IXA_TYPE_BITMAP_DATA;
    v.v.p = ixa_bitmap_data_new(id ? Root()->data : nullptr, id, name);
    held.push_back(v);
    ixa_variant arg = {};
    ixa_variant_copy(&arg, &held.back(), IXA_COPY_SHARE);
    return arg;
  }
  // `new X(args)`: the play work made, kept alive by the root list only.
  ixa_play_work *New(int32_t class_number, std::vector<ixa_variant> args = {}) {
    NativeCall c("x", std::move(args));
    EXPECT_EQ(ixa_abc_call_builtin_class(&c.call, class_number), 0);
    EXPECT_EQ(c.result.tag, IXA_TAG_OBJECT);
    return static_cast<ixa_play_work *>(c.result.v.p);
  }
  ixa_play_work *Pic() const { return Child(Root(), "pic"); }
  static std::string Get(ixa_play_work *w, const char *name, ixa_variant *out) {
    ixa_property_request r = {ixa_builtin_name_key(name), 0, nullptr, out};
    EXPECT_EQ(ixa_play_work_get_member(w, w->header.type, &r), 0) << name;
    char text[64];
    ixa_variant_get_string_core(out, text, sizeof text, 0);
    return text;
  }
  static void Set(ixa_play_work *w, const char *name, ixa_variant value) {
    ixa_property_request r = {ixa_builtin_name_key(name), 0, &value, nullptr};
    EXPECT_EQ(ixa_play_work_set_member(w, w->header.type, &r), 0) << name;
    variant_object_free(&value);
  }
  // The BitmapData the member "bitmapData" reads as (null: none).
  static ixa_bitmap_data *Data(ixa_play_work *w) {
    ixa_variant v = {};
    Get(w, "bitmapData", &v);
    ixa_bitmap_data *b = ixa_graphics_bitmap_data_of(&v);
    variant_object_free(&v);
    return b;
  }
  std::vector<ixa_variant> held;
  ScriptFunctions scripts;
};

TEST_F(SpriteNewTest, NewSpritesAndShapesWaitParkedOffTheStage) {
  const struct {
    int32_t class_number;
    int16_t type;
    const char *warning;
  } cases[] = {{kSpriteClass, 127, "new[Sprite] unsupported variable nr[1]"},
               {kShapeClass, IXA_TYPE_SHAPE, "new[Shape] unsupported variable nr[1]"}};
  for (const auto &k : cases) {
    SCOPED_TRACE(k.class_number);
    int32_t roots = ixa_layer_root_count();
    ixa_play_work *w = New(k.class_number);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->header.type, k.type);
    EXPECT_EQ(w->header.class_index, k.class_number);
    EXPECT_TRUE(w->play_flags & IXA_PLAY_NEWER);
    EXPECT_FALSE(w->header.object_flags & IXA_OBJ_DYNAMIC) << "a sealed class";
    EXPECT_TRUE(ixa_play_work_is_parked(w));
    EXPECT_FALSE(ixa_play_work_on_stage(w));
    EXPECT_FALSE(ixa_container_contains_work(nullptr, w)) << "the Stage does not hold it";
    EXPECT_EQ(ixa_layer_root_count(), roots + 1);
    EXPECT_EQ(ixa_play_work_by_id(w->mc_id), w) << "the root list keeps it after the result went";
    EXPECT_STRNE(ixa_play_work_name_text(w), "") << "a default instance name";

    ixa_play_work_detach(w);
    ixa_container_append_child(Root(), w);
    EXPECT_TRUE(ixa_play_work_on_stage(w));
    EXPECT_TRUE(ixa_container_contains_work(nullptr, w));

    host.clear();
    EXPECT_NE(New(k.class_number, {IntArg(1)}), nullptr) << "made all the same";
    EXPECT_TRUE(host.logged(1, k.warning));
  }
  ixa_play_work *a = New(kSpriteClass), *b = New(kSpriteClass);
  EXPECT_NE(a->instance, b->instance);
}

// A new object waits for the events a placed one of its kind would: it has
// no timeline, so it never advances, and the interactive kinds are pointer
// targets of their own.
TEST_F(SpriteNewTest, NewObjectsWaitForTheEventsOfTheirKind) {
  enum { kLoaderClass = 267, kButtonClass = 269 };
  const struct {
    const char *name;
    int32_t class_number;
    uint16_t events;
  } kinds[] = {{"Sprite", kSpriteClass, IXA_EVENT_MOUSE_BUTTON},
               {"Shape", kShapeClass, 0},
               {"Bitmap", kBitmapClass, 0},
               {"SimpleButton", kButtonClass, IXA_EVENT_MOUSE_BUTTON},
               {"Loader", kLoaderClass, IXA_EVENT_MOUSE_BUTTON}};
  for (const auto &k : kinds) {
    SCOPED_TRACE(k.name);
    ixa_play_work *w = New(k.class_number);
    EXPECT_EQ(w->self_events, k.events);
    EXPECT_TRUE(w->play_flags & IXA_PLAY_NO_ADVANCE);
  }
}

// A listener added while the object waits off the stage is heard once a
// container adopts it: the frame events reach it through its new parents.
TEST_F(SpriteNewTest, AnAdoptedObjectHearsTheFrameEventsItListensTo) {
  ixa_play_work *holder = New(kSpriteClass), *w = New(kSpriteClass);
  ixa_variant f = scripts.make(ixaw::Code().op(vmtest::kIncLocalI).u30(7).op(vmtest::kReturnVoid), 1, &w->header);
  ixa_name_key key = {nullptr, (uint16_t)ixa_script_name_id("enterFrame"), 0};
  ASSERT_EQ(ixa_event_listener_add(&w->header, &key, &f, false), 0);
  ixa_play_work_detach(w);
  ixa_container_append_child(holder, w);
  ixa_play_work_detach(holder);
  ixa_container_append_child(Root(), holder);
  EXPECT_TRUE(Root()->subtree_events & IXA_EVENT_FRAME);
  host.clear();
  Tick(1);
  EXPECT_EQ(host.at(1).size(), 1u);
  EXPECT_TRUE(host.logged(1, "inc local data not exist(7/")) << "the listener ran";
}

// `new Sprite()` in a script: the construct opcode over the class value.
TEST_F(SpriteNewTest, AScriptsNewSpriteIsParkedOffTheStage) {
  enum { kConstruct = 44 };
  ixaw::Code code;
  code.op(vmtest::kGetLocal1).op(kConstruct).u30(0).op(vmtest::kReturnValue);
  ixa_variant make = scripts.make(code, 1);
  ASSERT_EQ(make.sub, IXA_TYPE_FUNCTION);
  ixa_variant sprite_class = {}, receiver = {};
  ixa_variant_set_pointer(&sprite_class, nullptr, kSpriteClass);
  ixa_variant_set_pointer(&receiver, Root(), Root()->header.type);
  NativeCall c("x", {sprite_class});
  ASSERT_EQ(ixa_object_call_function(make.v.p, &receiver, &c.call, 0), 0);
  ASSERT_EQ(c.result.sub, 127);
  auto *w = static_cast<ixa_play_work *>(c.result.v.p);
  EXPECT_TRUE(ixa_play_work_is_parked(w));
  EXPECT_FALSE(ixa_container_contains_work(nullptr, w));
  EXPECT_EQ(ixa_container_child_index(nullptr, w), ixa_layer_root_count() - 1) << "at the end of the root list";
}

TEST_F(SpriteNewTest, BitmapDataShowsItsImageAndNullTakesItAway) {
  ixa_play_work *w = New(kBitmapClass, {BitmapDataArg("other")});
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(ixa_play_work_is_parked(w));
  ASSERT_NE(w->image, nullptr);
  EXPECT_EQ(w->image->image_id, 8u);
  EXPECT_NE(w->graphics, nullptr) << "shown as the bitmap quad";
  ixa_bitmap_data *given = ixa_graphics_bitmap_data_of(&held.back());
  EXPECT_EQ(Data(w), given) << "kept as the member";

  ixa_variant smooth = {};
  EXPECT_EQ(Get(w, "smoothing", &smooth), "false");
  Set(w, "smoothing", BoolArg(true));
  EXPECT_EQ(Get(w, "smoothing", &smooth), "true");

  // Null: no image, no member.
  ixa_variant none = {};
  ixa_variant_set_null(&none);
  Set(w, "bitmapData", none);
  EXPECT_EQ(w->image, nullptr);
  EXPECT_EQ(w->graphics, nullptr);
  EXPECT_EQ(Data(w), nullptr);

  // A value of another class is reported and leaves the Bitmap empty too.
  Set(w, "bitmapData", BitmapDataArg("skin"));
  ASSERT_NE(w->image, nullptr);
  host.clear();
  Set(w, "bitmapData", IntArg(4));
  EXPECT_TRUE(host.logged(1, "set Bitmap.bitmapData data is not BitmapData("));
  EXPECT_EQ(w->image, nullptr);
  EXPECT_EQ(Data(w), nullptr);

  // A BitmapData without an image changes nothing.
  Set(w, "bitmapData", BitmapDataArg("skin"));
  host.clear();
  Set(w, "bitmapData", BitmapDataArg("nowhere"));
  EXPECT_TRUE(host.logged(1, "set Bitmap.bitmapData value("));
  ASSERT_NE(w->image, nullptr);
  EXPECT_EQ(w->image->image_id, 7u);
}

TEST_F(SpriteNewTest, ABitmapMadeWithoutAnImageStaysEmpty) {
  host.clear();
  ixa_play_work *w = New(kBitmapClass, {BitmapDataArg("nowhere")});
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(host.logged(1, "construct Bitmap.bitmapData value("));
  EXPECT_EQ(w->image, nullptr);
  EXPECT_EQ(Data(w), nullptr);
  ixa_variant none = {};
  ixa_variant_set_null(&none);
  w = New(kBitmapClass, {none, BoolArg(true), BoolArg(false)});
  EXPECT_EQ(w->image, nullptr);
  host.clear();
  New(kBitmapClass, {none, none, none, none});
  EXPECT_TRUE(host.logged(1, "new[Bitmap] unsupported variable nr[4]"));
}

// A BitmapData naming a bitmap character of the Bitmap's own data shows
// that character; one a placed Bitmap hands out is made once.
TEST_F(SpriteNewTest, BitmapCharactersAndTheirBitmapData) {
  ixa_play_work *w = New(kBitmapClass, {BitmapDataArg("unused", 3)});
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->src_tag, nullptr);
  EXPECT_EQ(ixa_tag_get_character_id(w->src_tag), 3);
  ASSERT_NE(w->image, nullptr);
  EXPECT_EQ(w->image->image_id, 7u);

  ixa_play_work *pic = Pic();
  ASSERT_NE(pic, nullptr);
  ASSERT_EQ(pic->header.type, IXA_TYPE_BITMAP);
  ixa_bitmap_data *first = Data(pic);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Data(pic), first) << "the same object afterwards";
  EXPECT_EQ(ixa_bitmap_data_width(first), 16);
  EXPECT_EQ(first->image, pic->image) << "bound to the image the Bitmap shows";
  ixa_variant none = {};
  ixa_variant_set_null(&none);
  Set(pic, "bitmapData", none);
  EXPECT_EQ(pic->image, nullptr);
  EXPECT_EQ(Data(pic), nullptr) << "no character left to make one of";
}

}  // namespace
