/*
 * Drives text fields through their numeric members and methods, through script property names and
 * through clip parameters, and checks the shown text, the format runs and the reports. Set and Get
 * go through the member table and compare everything as text, while Call builds a native call with
 * its own value stack. The tests have no direct view of a layout, so the length of rec.trace
 * serves as the sign: if it does not grow, the host was not asked for glyphs. Reports are read by
 * level, 1 for errors and 2 for warnings.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "ixa-call-fixture.h"
#include "ixa-global.h"
#include "ixa-heap.h"
#include "ixa-movie-clip.h"
#include "ixa-sprite.h"
#include "ixa-text-format.h"
#include "ixa-text-field.h"
#include "ixa-value-stack.h"
#include "text-fixture.h"

namespace {

class TextFieldTest : public IxaTextFixture {
 protected:
  // Calls a method with the given arguments; the result.
  std::string Call(ixa_play_work *w, uint16_t method, const std::vector<ixa_variant> &args) {
    // The stack gets shared copies of the arguments and is released at the end. The caller keeps
    // its own values, which is why one format value can be passed to several calls.
    ixa_value_stack s;
    ixa_value_stack_init(&s, 0);
    // Makes room for all arguments first; the loop then fills the slots from the bottom, which
    // in_order = 1 declares to be the argument order.
    ixa_value_stack_push(&s, (int32_t)args.size());
    for (size_t i = 0; i < args.size(); i++) ixa_variant_copy(&s.items[i], const_cast<ixa_variant *>(&args[i]), IXA_COPY_SHARE);
    ixa_variant result = {};
    ixa_native_call call = {};
    call.name_id = method;
    call.stack = &s;
    call.argc = (int32_t)args.size();
    call.in_order = 1;
    call.result = &result;
    EXPECT_EQ(ixa_text_call_method(w, &call), 0);
    const char *text = result.tag == IXA_TAG_STRING ? ixa_variant_get_text(&result) : nullptr;
    // Copied before the result is freed, because the text belongs to the result. A result that is
    // no string reads as (none), which keeps it apart from an empty string.
    std::string out = text ? text : "(none)";
    variant_object_free(&result);
    ixa_value_stack_release(&s);
    return out;
  }
  static ixa_variant Int(int32_t i) {
    ixa_variant v = {};
    ixa_variant_set_integer(&v, i);
    return v;
  }
  static ixa_variant Text(const char *text) {
    ixa_variant v = {};
    ixa_variant_set_const_text(&v, 0, text);
    return v;
  }
  std::string Get(ixa_play_work *w, int32_t id) {
    ixa_variant v = {};
    EXPECT_EQ(ixa_text_get_member(w, id, &v), 0);
    // Converts whatever type the member has, so numbers come back in decimal and booleans as true
    // or false. The returned text is the caller's to free, and null reads as empty.
    char *text = ixa_variant_get_string_core(&v, nullptr, 0, 0);
    std::string out = text ? text : "";
    ixa_free(text);
    variant_object_free(&v);
    return out;
  }
  // Frees the value it was given, so a variant passed in must not be used or freed again by the
  // test.
  void Set(ixa_play_work *w, int32_t id, ixa_variant v) {
    EXPECT_EQ(ixa_text_set_member(w, id, &v), 0);
    variant_object_free(&v);
  }
  static std::string Shown(ixa_play_work *w) {
    const char *t = ixa_text_item_text(w, IXA_ITEM_DISPLAYED_TEXT);
    return t ? t : "(none)";
  }
};

TEST_F(TextFieldTest, PlacedTextIsShownAndHtmlIsReduced) {
  ixaw::EditText t = Sans(100);
  t.text = "hi";
  ixa_play_work *w = Field(t);
  EXPECT_EQ(Shown(w), "hi");
  EXPECT_EQ(Get(w, 354), "hi");
  EXPECT_EQ(Get(w, 376), "1");

  // Member 366 takes HTML. The tags br and sbr become line breaks in either case, other tags
  // disappear, and of the two entities only &lt; is decoded. Two breaks make the three lines that
  // 376 reports.
  Set(w, 366, Text("one<br/>two &lt;3 &amp; <b>bold</b><brx>x<SBR>y"));
  EXPECT_EQ(Get(w, 354), "one\ntwo <3 &amp; boldx\ny");  // sbr breaks too, brx not
  EXPECT_EQ(Get(w, 376), "3");
  std::vector<IxaReport> warnings = host.at(2);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].text.rfind("HTML type string is unsupported in ", 0), 0u);

  // A placed HTML character logs the long warning with its text.
  ixaw::EditText html = Sans(100, 0x200);
  html.text = "a<br>b";
  w = Field(html);
  EXPECT_EQ(Shown(w), "a\nb");
  // Reading the HTML back builds the full markup from the field's format, size 12 and black. The
  // break stays a plain newline instead of turning into a tag again.
  EXPECT_EQ(Get(w, 366).find("<TEXTFORMAT LEADING=\"0\"><P ALIGN=\"LEFT\"><FONT FACE=\"Sans\" SIZE=\"12\" COLOR=\"#000000\""), 0u);
  EXPECT_NE(Get(w, 366).find(">a\nb</FONT></P></TEXTFORMAT>"), std::string::npos);
}

TEST_F(TextFieldTest, SameTextTwiceLaysOutOnce) {
  ixa_play_work *w = Field(Sans(100));
  Set(w, 354, Text("ab"));
  size_t asked = rec.trace.size();
  Set(w, 354, Text("ab"));
  EXPECT_EQ(rec.trace.size(), asked);  // no second layout asked the host for glyphs
  // Changing member 355, the auto size mode, means that the same text no longer counts as already
  // laid out: between them the two calls must ask the host again.
  Set(w, 355, Text("left"));
  Set(w, 354, Text("ab"));
  EXPECT_GT(rec.trace.size(), asked);
}

TEST_F(TextFieldTest, MemberTable) {
  ixa_play_work *w = Field(Sans(100));
  Set(w, 354, Text("ab"));
  Set(w, 1827, Text("input"));
  EXPECT_EQ(Get(w, 1827), "input");
  // The integer is stored as a boolean, so it reads back as false and not as 0.
  Set(w, 357, Int(0));
  EXPECT_EQ(Get(w, 357), "false");
  Set(w, 356, Int(0x12AB34));
  EXPECT_EQ(Get(w, 356), std::to_string(0x12AB34));
  EXPECT_EQ(Get(w, 363), std::to_string(0xFFFFFF));
  EXPECT_EQ(Get(w, 371), "normal");
  Set(w, 372, Text("subpixel"));
  EXPECT_EQ(Get(w, 372), "subpixel");
  // An unknown word does not leave the earlier value in place: subpixel is replaced by none, and
  // the word is reported.
  Set(w, 372, Text("odd"));
  EXPECT_EQ(Get(w, 372), "none");
  EXPECT_TRUE(host.logged(1, "set TextField.gridFitType value(constString(odd)) is unknown type."));
  // Writing the line count still returns success, as Set checks; the attempt is only reported and
  // the value stays 1.
  Set(w, 376, Int(9));
  EXPECT_TRUE(host.logged(1, "numLines is read only."));
  EXPECT_EQ(Get(w, 376), "1");
  EXPECT_EQ(Get(w, 476), "2");
  EXPECT_EQ(Get(w, 355), "none");
  ixa_variant v = {};
  EXPECT_EQ(ixa_text_get_member(w, 999, &v), IXA_E_ID);
  EXPECT_EQ(ixa_text_set_member(w, 999, &v), IXA_E_ID);
}

TEST_F(TextFieldTest, ScriptMembersReachTheField) {
  ixa_play_work *w = Field(Sans(100));
  ixa_variant value = Text("a\nb"), result = {};
  // A write passes its value in the third member of the request; the read below leaves that null
  // and gives the place for the result in the fourth.
  ixa_property_request set = {{"text", 1, 1}, 0, &value, nullptr};
  EXPECT_EQ(ixa_play_work_set_member(w, IXA_TYPE_TEXT_FIELD, &set), 0);
  ixa_property_request get = {{"numLines", 1, 1}, 0, nullptr, &result};
  EXPECT_EQ(ixa_play_work_get_member(w, IXA_TYPE_TEXT_FIELD, &get), 0);
  EXPECT_EQ(ixa_variant_get_integer(&result), 2);
  // Display-object names still reach the generic members.
  ixa_property_request visible = {{"visible", 1, 1}, 0, nullptr, &result};
  EXPECT_EQ(ixa_play_work_get_member(w, IXA_TYPE_TEXT_FIELD, &visible), 0);
  EXPECT_TRUE(ixa_variant_get_boolean(&result));
  variant_object_free(&result);
  variant_object_free(&value);
}

// The player-side helpers: the box under the clip's scale, a member
// stored as a script stores it, and the display members past the text's
// own names.
TEST_F(TextFieldTest, FitSizeStoredMembersAndFallback) {
  ixa_play_work *w = Field(Sans(100));
  // ixa_edit_text_get is given this buffer to work with, so it has to live as long as the returned
  // record is used.
  ixa_edit_text scratch;
  const ixa_edit_text *record = ixa_edit_text_get(w, &scratch);
  // The bounds hold both x values first and then both y values.
  float box_w = record->bounds[1] - record->bounds[0], box_h = record->bounds[3] - record->bounds[2];
  EXPECT_FLOAT_EQ(box_w, 100.0f);
  struct Scale {
    float x, y;
  } scales[] = {{1, 1}, {0.5f, 2}, {0, 1}};
  for (const Scale &sc : scales) {
    ixa_play_work_set_scale(w, 0, sc.x);
    ixa_play_work_set_scale(w, 1, sc.y);
    // Started at -1, which no scale here can produce, so an output that is never written fails the
    // checks, also at scale 0.
    float width = -1, height = -1;
    ixa_text_fit_size(w, &width, &height);
    EXPECT_FLOAT_EQ(width, box_w * sc.x) << sc.x;
    EXPECT_FLOAT_EQ(height, box_h * sc.y) << sc.y;
  }

  ixa_variant mode = Text("right"), any = Int(7), result = {};
  ixa_native_call store = {};
  store.name_id = 355;  // autoSize
  // For a store, the result pointer carries the value going in.
  store.result = &mode;
  size_t asked = rec.trace.size();
  EXPECT_EQ(ixa_text_store_member(w, &store), 0);
  EXPECT_EQ(rec.trace.size(), asked);  // stored only: no layout
  EXPECT_EQ(Get(w, 355), "right");
  EXPECT_EQ(ixa_text_store_member(nullptr, &store), -4);
  // Member names are texts padded to whole words.
  alignas(4) static const char kMine[8] = "mine", kVisible[12] = "visible", kNothing[12] = "nothing";
  // A name the text field does not know is kept on the object under that name, and the fallback
  // reads it back as 7 below.
  store.name = kMine;
  store.name_id = 1;
  store.result = &any;
  EXPECT_EQ(ixa_text_store_member(w, &store), 0);

  struct Read {
    const char *name;
    int32_t status;
    const char *value;
  } reads[] = {{kMine, 0, "7"}, {kVisible, 0, "true"}, {kNothing, -4, nullptr}};
  // The fallback finds the stored member first, then a display member of every object, and answers
  // -4 for a name that is neither.
  for (const Read &r : reads) {
    ixa_property_request get = {{r.name, 1, 0}, 0, nullptr, &result};
    EXPECT_EQ(ixa_text_member_fallback(w, &get), r.status) << r.name;
    if (r.value) {
      char *text = ixa_variant_get_string_core(&result, nullptr, 0, 0);
      EXPECT_STREQ(text, r.value) << r.name;
      ixa_free(text);
    }
    variant_object_free(&result);
  }
  ixa_property_request get = {{kVisible, 1, 0}, 0, nullptr, &result};
  EXPECT_EQ(ixa_text_member_fallback(nullptr, &get), -4);
  variant_object_free(&mode);
}

TEST_F(TextFieldTest, TextMethods) {
  ixa_play_work *w = Field(Sans(100));
  Set(w, 354, Text("ab\ncd\nef"));
  // Line numbers start at 0, and a line's text includes its newline; the last line has none.
  EXPECT_EQ(Call(w, 2345, {Int(1)}), "cd\n");  // the line's own text
  EXPECT_EQ(Call(w, 2345, {Int(2)}), "ef");
  host.clear();
  // A line past the end gives an empty string and a report, not a missing result.
  EXPECT_EQ(Call(w, 2345, {Int(5)}), "");
  EXPECT_TRUE(host.logged(1, "TextField.getLineText lineIndex value(integer(5)) error."));

  host.clear();
  // The begin lies after the end, so nothing is replaced and two errors are reported.
  Call(w, 2346, {Int(2), Int(1), Text("x")});
  EXPECT_EQ(host.at(1).size(), 2u);
  EXPECT_EQ(Get(w, 354), "ab\ncd\nef");
  // Replaces characters 1 up to but not including 4, that is b, the newline and c, which joins the
  // first two lines.
  Call(w, 2346, {Int(1), Int(4), Text("X")});
  EXPECT_EQ(Get(w, 354), "aXd\nef");

  // setTextFormat(f, 2, 5) on a field whose one run is [0, 10).
  Set(w, 354, Text("0123456789"));
  ixa_text_format *bold = ixa_text_format_new();
  bold->mask = IXA_FORMAT_BOLD | IXA_FORMAT_SIZE;
  bold->bold = 1, bold->size = 20;
  ixa_variant f = {};
  // From here on the format is released through f and not by itself.
  ixa_text_format_value(&f, bold);
  Call(w, 1233, {f, Int(0), Int(10)});
  ixa_text_format *italic = ixa_text_format_new();
  italic->mask = IXA_FORMAT_ITALIC | IXA_FORMAT_SIZE;
  italic->size = 30;
  ixa_variant g = {};
  ixa_text_format_value(&g, italic);
  // The new range lies inside [0, 10) and splits it: the parts before and after keep size 20, the
  // middle gets 30.
  Call(w, 1233, {g, Int(2), Int(5)});
  std::string runs;
  for (const ixa_text_format *r = ixa_text_formats_of(w); r; r = r->next)
    runs += "[" + std::to_string(r->begin) + "," + std::to_string(r->end) + ")" + std::to_string(r->size);
  EXPECT_EQ(runs, "[0,2)20[2,5)30[5,10)20");
  // A range before the first run becomes the new head; every run stays.
  ixa_play_work *late = Field(Sans(100));
  Set(late, 354, Text("0123456789"));
  Call(late, 1233, {f, Int(5), Int(8)});
  Call(late, 1233, {g, Int(0), Int(2)});
  runs.clear();
  for (const ixa_text_format *r = ixa_text_formats_of(late); r; r = r->next)
    runs += "[" + std::to_string(r->begin) + "," + std::to_string(r->end) + ")" + std::to_string(r->size);
  // The characters from 2 to 5 belong to no run; the gap is not filled.
  EXPECT_EQ(runs, "[0,2)30[5,8)20");
  variant_object_free(&f);
  variant_object_free(&g);

  // appendText keeps the runs; the last run's end counts characters.
  ixa_play_work *multi = Field(Sans(100));
  // Two characters in four bytes. After one more three-byte character the run must end at 3, where
  // a count of bytes would give 7.
  Set(multi, 354, Text("\xE3\x81\x82" "b"));
  ixa_text_format *one = ixa_text_format_new();
  one->mask = IXA_FORMAT_SIZE;
  one->size = 20;
  ixa_text_format_value(&f, one);
  Call(multi, 1233, {f, Int(0), Int(2)});
  variant_object_free(&f);
  Call(multi, 2344, {Text("\xE3\x81\x84")});
  EXPECT_EQ(Get(multi, 354), "\xE3\x81\x82" "b\xE3\x81\x84");
  ASSERT_NE(ixa_text_formats_of(multi), nullptr);
  EXPECT_EQ(ixa_text_formats_of(multi)->end, 3);
}

TEST_F(TextFieldTest, DefaultFormatAndCommonFormat) {
  ixa_play_work *w = Field(Sans(100));
  ixa_variant d = {};
  ASSERT_EQ(ixa_text_get_member(w, 365, &d), 0);
  // Points into the value held by d, so d is freed only at the end and the changes below are made
  // on a copy.
  const auto *f = static_cast<const ixa_text_format *>(d.v.p);
  EXPECT_EQ(f->mask, IXA_FORMAT_ALL);
  EXPECT_EQ(f->size, 12);
  EXPECT_STREQ(f->font, "Sans");
  auto *under = ixa_text_format_copy(f);
  under->underline = 1;
  under->mask = IXA_FORMAT_UNDERLINE | IXA_FORMAT_SIZE;
  under->size = 30;
  ixa_variant u = {};
  ixa_text_format_value(&u, under);
  // Set frees u and the copied format with it. The underline is reported as unsupported, yet the
  // size from the same format is still taken over.
  Set(w, 365, u);
  EXPECT_TRUE(host.logged(1, "TextField.defaultTextFormat set data contain unsupported member(0x2)"));
  ixa_edit_text scratch;
  // The record keeps the height in twentieths of a pixel: 30 * 20 = 600.
  EXPECT_EQ(ixa_edit_text_get(w, &scratch)->font_height, 600);
  variant_object_free(&d);
}

// The host's parameters reach the field: the text as set (cut to the
// caller's buffer), and the shrink flag, which lays the text out again only
// when it changes.
TEST_F(TextFieldTest, HostParametersSetTextAndShrink) {
  ixaw::EditText t = Sans(50);
  t.text = "ab";
  ixa_play_work *w = Field(t);
  ixa_mc_id clip = ixa_mc_get_id(layer, "t");
  ASSERT_GT(clip, 0);
  char text[4];
  EXPECT_EQ(ixa_mc_set(clip, 0x1009, "hello"), IXA_OK);
  EXPECT_EQ(Shown(w), "hello");
  // Four bytes hold three characters and the terminator, so hello is cut to hel.
  EXPECT_EQ(ixa_mc_get(clip, 0x1009, text, 4u), IXA_OK);
  EXPECT_STREQ(text, "hel");

  // Starts at 9, a value the flag never has, so a get that writes nothing is noticed.
  uint8_t shrink = 9;
  EXPECT_EQ(ixa_mc_get(clip, 0x103D, &shrink), IXA_OK);
  EXPECT_EQ(shrink, 0);
  EXPECT_EQ(ixa_mc_set(clip, 0x103D, 1), IXA_OK);
  EXPECT_EQ(ixa_mc_get(clip, 0x103D, &shrink), IXA_OK);
  EXPECT_EQ(shrink, 1);
  ixa_edit_text scratch;
  // The parameter and the flag in the field's record have to agree, so both are checked after a
  // change.
  EXPECT_TRUE(ixa_edit_text_get(w, &scratch)->flags & IXA_EDIT_SHRINK);
  size_t asked = rec.trace.size();
  EXPECT_EQ(ixa_mc_set(clip, 0x103D, 1), IXA_OK);
  EXPECT_EQ(rec.trace.size(), asked);  // unchanged word: no layout
  EXPECT_EQ(ixa_mc_set(clip, 0x103D, 0), IXA_OK);
  EXPECT_FALSE(ixa_edit_text_get(w, &scratch)->flags & IXA_EDIT_SHRINK);
}

}  // namespace

// `new TextField()`: a field made by script waits parked off the stage with
// the default record, takes members and text like a placed one, and shows
// its text once a container adopts it.
TEST_F(TextFieldTest, AScriptMadeFieldTakesTextAndShowsItOnTheStage) {
  enum { kTextFieldClass = 264 };
  // This placed field only lends its font format to the field made by script.
  ixa_play_work *placed = Field(Sans(100));
  NativeCall made("TextField");
  ASSERT_EQ(ixa_abc_call_builtin_class(&made.call, kTextFieldClass), 0);
  ASSERT_EQ(made.result.tag, IXA_TAG_OBJECT);
  auto *w = static_cast<ixa_play_work *>(made.result.v.p);
  ASSERT_EQ(w->header.type, IXA_TYPE_TEXT_FIELD);
  EXPECT_EQ(w->header.class_index, kTextFieldClass);
  EXPECT_TRUE(w->play_flags & IXA_PLAY_BY_SCRIPT);
  EXPECT_TRUE(ixa_play_work_is_parked(w));
  EXPECT_FALSE(ixa_play_work_on_stage(w));
  EXPECT_STRNE(ixa_play_work_name_text(w), "") << "a default instance name";

  EXPECT_EQ(Get(w, 354), "") << "no text yet";
  EXPECT_EQ(Get(w, 376), "1");
  ixa_variant value = Text("ab\ncd"), result = {};
  ixa_property_request set = {{"text", 1, 1}, 0, &value, nullptr};
  EXPECT_EQ(ixa_play_work_set_member(w, IXA_TYPE_TEXT_FIELD, &set), 0);
  variant_object_free(&value);
  EXPECT_EQ(Get(w, 354), "ab\ncd");
  EXPECT_EQ(Get(w, 376), "2");
  ixa_property_request width = {{"width", 1, 1}, 0, nullptr, &result};
  EXPECT_EQ(ixa_play_work_get_member(w, IXA_TYPE_TEXT_FIELD, &width), 0);
  EXPECT_EQ(ixa_variant_get_dv(&result), 100.0) << "the default field is 100 pixels wide";
  // The font of the placed field, so the host has glyphs to give.
  ixa_text_format *f = ixa_text_default_format(placed);
  // Begin and end of -1 apply the format to the whole text.
  ixa_text_set_text_format(w, f, -1, -1);
  ixa_text_format_free(f);

  // The field is taken from its parked place before the container adopts it.
  ixa_play_work_detach(w);
  ixa_container_append_child(Root(), w);
  EXPECT_TRUE(ixa_play_work_on_stage(w));
  ixa_frame_begin();
  // Cleared after the frame has begun, so the trace holds only what the draw itself asks for.
  rec.trace.clear();
  ixa_system_draw(1, 0);
  ixa_frame_end();
  std::vector<std::string> primitives;
  // Cut before the alpha value, so only the kind and size of the primitive are compared.
  for (const std::string &line : rec.trace)
    if (line.rfind("draw_primitive", 0) == 0) primitives.push_back(line.substr(0, line.find(" alpha")));
  // One textured glyph mesh, six vertices for each of the four letters.
  EXPECT_EQ(primitives, std::vector<std::string>{"draw_primitive data 24 kind=4 flags=9"});

  host.clear();
  // A surplus argument is reported, but the call still succeeds and returns an object.
  NativeCall extra("TextField", {Int(3)});
  ASSERT_EQ(ixa_abc_call_builtin_class(&extra.call, kTextFieldClass), 0);
  EXPECT_EQ(extra.result.tag, IXA_TAG_OBJECT) << "made all the same";
  EXPECT_TRUE(host.logged(1, "new[TextField] unsupported variable nr[1]"));
}
