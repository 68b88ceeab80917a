/*
 * Exercises text format lists: linked runs that each cover a half-open character range, with a
 * mask telling which properties the run sets. Formats are first applied to ranges and the
 * resulting list is compared as a string, which shows how runs split and fill gaps. Further tests
 * reduce a range to one common format and read or write single properties by member number. The
 * last ones reach the same format code through the script class table, where the format is built
 * from constructor arguments and owned by the call's result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-abc-member.h"
#include "ixa-call-fixture.h"
#include "ixa-global.h"
#include "ixa-heap.h"
#include "ixa-str32.h"
#include "ixa-test-host.h"
#include "ixa-text-format.h"

namespace {

using TextFormatTest = IxaPlayerTest;

// Shows bold, italic and size by mask bit, not by stored value, so a run that sets only a colour
// prints as its bare range. A null list gives an empty string, which the empty-range case expects.
std::string Runs(const ixa_text_format *list) {
  std::string out;
  for (const ixa_text_format *r = list; r; r = r->next) {
    out += "[" + std::to_string(r->begin) + "," + std::to_string(r->end) + ")";
    if (r->mask & IXA_FORMAT_BOLD) out += "b";
    if (r->mask & IXA_FORMAT_ITALIC) out += "i";
    if (r->mask & IXA_FORMAT_SIZE) out += "s" + std::to_string(r->size);
  }
  return out;
}

// Bold and italic are switched on whenever their bits are in the mask, so IXA_FORMAT_ALL gives a
// bold italic format. The size is stored even without its bit. The caller frees the result.
ixa_text_format *Format(uint16_t mask, uint16_t size = 0) {
  ixa_text_format *f = ixa_text_format_new();
  f->mask = mask;
  f->bold = (mask & IXA_FORMAT_BOLD) != 0;
  f->italic = (mask & IXA_FORMAT_ITALIC) != 0;
  f->size = size;
  return f;
}

TEST_F(TextFormatTest, ApplyTable) {
  struct Step {
    uint16_t mask, size;
    int32_t begin, end;
  };
  // Steps run in order on one list. Over existing runs a step adds its size but not its italic,
  // while a gap gets a new run with everything the step sets. Size 8 on [1,9) over bold [0,3) and
  // italic [3,6) splits the bold run at 1, adds s8 up to 6 and creates [6,9) with the size alone.
  struct Case {
    const char *what;
    std::vector<Step> steps;
    const char *runs;
  } cases[] = {
      {"empty list takes a copy", {{IXA_FORMAT_BOLD, 0, 0, 4}}, "[0,4)b"},
      {"nothing for an empty range", {{IXA_FORMAT_BOLD, 0, 3, 3}}, ""},
      {"italic does not merge into a run",
       {{IXA_FORMAT_BOLD, 0, 0, 4}, {IXA_FORMAT_ITALIC, 0, 0, 4}}, "[0,4)b"},
      {"a range inside one run splits it in three",
       {{IXA_FORMAT_BOLD, 0, 0, 10}, {IXA_FORMAT_SIZE, 12, 2, 5}}, "[0,2)b[2,5)bs12[5,10)b"},
      {"a range from the run's begin", {{IXA_FORMAT_BOLD, 0, 0, 10}, {IXA_FORMAT_SIZE, 9, 0, 3}},
       "[0,3)bs9[3,10)b"},
      {"a range to the run's end", {{IXA_FORMAT_BOLD, 0, 0, 10}, {IXA_FORMAT_SIZE, 9, 4, 10}},
       "[0,4)b[4,10)bs9"},
      {"before the first run", {{IXA_FORMAT_BOLD, 0, 5, 8}, {IXA_FORMAT_ITALIC, 0, 1, 3}}, "[1,3)i[5,8)b"},
      {"over a gap and into a run", {{IXA_FORMAT_BOLD, 0, 5, 8}, {IXA_FORMAT_SIZE | IXA_FORMAT_ITALIC, 7, 2, 6}},
       "[2,5)is7[5,6)bs7[6,8)b"},
      {"across two runs and past them",
       {{IXA_FORMAT_BOLD, 0, 0, 3}, {IXA_FORMAT_ITALIC, 0, 3, 6}, {IXA_FORMAT_SIZE, 8, 1, 9}},
       "[0,1)b[1,3)bs8[3,6)is8[6,9)s8"},
      {"after the last run", {{IXA_FORMAT_BOLD, 0, 0, 3}, {IXA_FORMAT_ITALIC, 0, 5, 6}}, "[0,3)b[5,6)i"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ixa_text_format *list = nullptr;
    for (const Step &s : c.steps) {
      ixa_text_format *f = Format(s.mask, s.size);
      ixa_text_format_apply(&list, f, s.begin, s.end);
      // The list is still read after this, so apply must not keep a pointer to f.
      ixa_text_format_free(f);
    }
    EXPECT_EQ(Runs(list), c.runs);
    // Position 99 lies past the last run of every case, and the lookup must also cope with the
    // null list of the empty-range case.
    EXPECT_EQ(ixa_text_get_format_run(list, 99), nullptr);
    ixa_text_format_free(list);
  }
}

TEST_F(TextFormatTest, CommonFormatMarksMixedProperties) {
  ixa_text_format *defaults = Format(IXA_FORMAT_ALL, 12);
  defaults->font = ixa_str32_dup("Sans");
  ixa_text_format *list = nullptr;
  ixa_text_format *red = Format(IXA_FORMAT_COLOR);
  red->colour[0] = 0xFF;
  ixa_text_format *blue = Format(IXA_FORMAT_COLOR);
  blue->colour[2] = 0xFF;
  ixa_text_format_apply(&list, red, 0, 3);
  ixa_text_format_apply(&list, blue, 3, 6);
  ixa_text_format common = {};
  // The range 0 to 6 covers a red and a blue run, so the colour is mixed and reads as null. No run
  // sets font or size, so those come from the defaults.
  ixa_text_format_common(list, defaults, 0, 6, &common);
  ixa_variant v = {};
  ixa_text_format_get_member(&common, 418, &v);
  EXPECT_EQ(v.tag, IXA_TAG_POINTER);  // null: mixed
  ixa_text_format_get_member(&common, 416, &v);
  EXPECT_STREQ(ixa_variant_get_text(&v), "Sans");
  ixa_text_format_get_member(&common, 417, &v);
  EXPECT_EQ(ixa_variant_get_integer(&v), 12);
  variant_object_free(&v);
  ixa_text_format one = {};
  // From 3 to 5 only the blue run is touched, so the colour counts as common and keeps its mask
  // bit.
  ixa_text_format_common(list, defaults, 3, 5, &one);
  EXPECT_TRUE(one.mask & IXA_FORMAT_COLOR);
  EXPECT_EQ(one.colour[2], 0xFF);
  // These two live on the stack, so only what they hold is released; the heap formats below are
  // freed whole.
  for (ixa_text_format *f : {&common, &one}) ixa_text_format_release(f);
  for (ixa_text_format *f : {defaults, red, blue, list}) ixa_text_format_free(f);
}

TEST_F(TextFormatTest, MembersReadBackAndReportBadValues) {
  ixa_text_format *f = ixa_text_format_new();
  ixa_variant v = {}, out = {};
  ixa_text_format_get_member(f, 418, &out);
  EXPECT_EQ(out.tag, IXA_TAG_POINTER);
  ixa_variant_set_integer(&v, 0x12AB34);
  EXPECT_EQ(ixa_text_format_set_member(f, 418, &v), 0);
  ixa_text_format_get_member(f, 418, &out);
  EXPECT_EQ(ixa_variant_get_integer(&out), 0x12AB34);
  // A known name without support: it is reported and left alignment is stored in its place.
  ixa_variant_set_text(&v, "justify");
  ixa_text_format_set_member(f, 424, &v);
  ixa_text_format_get_member(f, 424, &out);
  EXPECT_STREQ(ixa_variant_get_text(&out), "left");
  EXPECT_TRUE(host.logged(1, "is not supported."));
  ixa_variant_set_text(&v, "middle");
  host.clear();
  // Set beforehand so that an unknown name can be seen to leave the old alignment alone.
  f->align = 1;
  ixa_text_format_set_member(f, 424, &v);
  EXPECT_EQ(f->align, 1);
  EXPECT_TRUE(host.logged(1, "is unknown type."));
  ixa_variant_set_integer(&v, -3);
  ixa_text_format_set_member(f, 425, &v);
  EXPECT_EQ(f->left_margin, 0);
  EXPECT_TRUE(host.logged(1, "error."));
  EXPECT_EQ(ixa_text_format_set_member(f, 427, &v), IXA_E_ID);  // indent is not handled
  const char *text = nullptr;
  EXPECT_EQ(ixa_text_constant("TextFieldAutoSize", "CENTER", &text), 0);
  EXPECT_STREQ(text, "center");
  // The lookup goes by class and name together: LEFT is a constant elsewhere but not of this
  // class.
  EXPECT_EQ(ixa_text_constant("GridFitType", "LEFT", &text), IXA_E_ID);
  variant_object_free(&v);
  variant_object_free(&out);
  ixa_text_format_free(f);
}


// new TextFormat(...) through the class table: arguments in member order,
// nulls skipped, the members it does not keep reported; the object's
// members are then read and written through member access.
TEST_F(TextFormatTest, ConstructedByClassAndReachedThroughMembers) {
  ixa_variant null_value = {};
  ixa_variant_set_null(&null_value);
  // Italic (fifth) and target (eighth) are null. The fourteenth argument has no member to go to
  // and is reported by its number.
  NativeCall c("TextFormat", {TextArg("Gothic"), IntArg(24), IntArg(0xFF0000), BoolArg(true), null_value,
                              BoolArg(true), TextArg("http://x"), null_value, TextArg("center"), IntArg(4),
                              IntArg(5), IntArg(6), IntArg(7), IntArg(8)});
  const int32_t kTextFormatClass = 277;
  EXPECT_EQ(ixa_abc_call_builtin_class(&c.call, kTextFormatClass), 0);
  ASSERT_EQ(c.result.tag, IXA_TAG_OBJECT);
  ASSERT_EQ(c.result.sub, IXA_TYPE_TEXT_FORMAT);
  // Points into the object held by c.result, so the later write through member access shows up in
  // f->size.
  auto *f = static_cast<ixa_text_format *>(c.result.v.p);
  // An exact match: neither the skipped nulls nor the reported url, indent and leading may leave a
  // bit behind.
  EXPECT_EQ(f->mask, IXA_FORMAT_FONT | IXA_FORMAT_SIZE | IXA_FORMAT_COLOR | IXA_FORMAT_BOLD | IXA_FORMAT_UNDERLINE |
                         IXA_FORMAT_ALIGN | IXA_FORMAT_LEFT_MARGIN | IXA_FORMAT_RIGHT_MARGIN);
  EXPECT_TRUE(host.logged(1, "new[TextFormat] unsupported variable nr[14]"));
  for (const char *member : {"url", "indent", "leading"})
    EXPECT_TRUE(host.logged(1, std::string("construct TextFormat.") + member + " value(")) << member;
  EXPECT_FALSE(host.logged(1, "construct TextFormat.target")) << "a null argument is skipped";

  const struct {
    const char *member;
    // Italic reads as null, not false, because its argument was skipped and its bit is unset.
    std::string text;
  } reads[] = {{"font", "Gothic"}, {"size", "24"}, {"bold", "true"}, {"italic", "null"}, {"align", "center"},
               {"rightMargin", "5"}};
  for (const auto &r : reads) {
    NativeCall get(r.member);
    EXPECT_EQ(ixa_abc_getproperty_on(&get.call, &c.result, 0), 0) << r.member;
    EXPECT_EQ(get.text(), r.text) << r.member;
  }
  NativeCall set("size");
  // The value to write travels in the call's result slot; the call's name selects the member.
  set.result = IntArg(30);
  EXPECT_EQ(ixa_abc_setproperty_on(&c.result, &set.call, false, false), 0);
  EXPECT_EQ(f->size, 30);
  NativeCall unknown("indent");
  EXPECT_EQ(ixa_abc_getproperty_on(&unknown.call, &c.result, 0), -4);
}


// The text constant classes answer their constants as names when read on
// the class value.
TEST_F(TextFormatTest, ConstantClassesAnswerNames) {
  const struct {
    int32_t class_number;
    const char *constant, *value;
  } cases[] = {{323, "LEFT", "left"},      {323, "JUSTIFY", "justify"}, {324, "DYNAMIC", "dynamic"},
               {324, "INPUT", "input"},    {325, "NONE", "none"},       {325, "CENTER", "center"},
               {331, "NORMAL", "normal"},  {331, "ADVANCED", "advanced"}, {332, "PIXEL", "pixel"},
               {332, "SUBPIXEL", "subpixel"}};
  for (const auto &c : cases) {
    NativeCall get(c.constant);
    EXPECT_EQ(ixa_abc_method_getproperty_builtin_class(&get.call, c.class_number), 0) << c.constant;
    EXPECT_EQ(get.result.tag, IXA_TAG_CONST_STRING) << c.constant;
    EXPECT_EQ(get.text(), c.value) << c.constant;
  }
  NativeCall other("LEFT");
  // LEFT belongs to class 323, not 324. The miss is told by the return code alone, as the log
  // check after it shows.
  EXPECT_EQ(ixa_abc_method_getproperty_builtin_class(&other.call, 324), -4);
  EXPECT_TRUE(host.at(1).empty());
}

}  // namespace
