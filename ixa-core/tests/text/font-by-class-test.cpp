// Text fields whose font is named by a script class: the class's linked
// character must be a font, which is then found by its name.
#include "../abcscript/abc-script-fixture.h"
#include "ixa-data-format.h"
#include "ixa-text.h"

namespace {

class FontByClassTest : public scripttest::ScriptFixture {
 protected:
  // Font 3 "Sans" and a field "t" whose font is the class `class_name`,
  // linked to character `linked`.
  ixa_play_work *Field(const char *class_name, uint16_t linked) {
    scripttest::ClassBlock cb(strings);
    cb.add_class(0, cb.qname("", class_name), cb.qname("", "Object"));
    ixaw::EditText field;
    field.id = 5;
    field.flags = 0x8001;
    field.font_id = strings.ref(class_name);
    LoadScripts(cb, {{linked, class_name}},
                {ixaw::font_tag(3, "Sans", "", {'a', 'b'}, strings), ixaw::edit_text_tag(field, strings),
                 Put(strings, 1, 5, "t")});
    EXPECT_NE(MakeClass(0, 0), nullptr);
    ixa_play_work *w = Child(Root(), "t");
    EXPECT_NE(w, nullptr);
    rec.trace.clear();
    host.clear();
    return w;
  }
  // Host font keys asked for the font "Sans".
  int32_t SansKeysAsked() const {
    int32_t n = 0;
    for (const std::string &line : rec.trace) n += line.rfind("get_font_id F-Sans", 0) == 0;
    return n;
  }
};

TEST_F(FontByClassTest, TheLinkedFontLaysTheTextOut) {
  ixa_play_work *w = Field("SansFont", 3);
  ASSERT_NE(w, nullptr);
  ixa_text_item_set_text(w, IXA_ITEM_DISPLAYED_TEXT, "ab");
  EXPECT_EQ(ixa_text_layout_build(w, true, 0), 1);
  EXPECT_EQ(SansKeysAsked(), 1);
  const ixa_text_layout *layout = ixa_text_layout_of(w);
  ASSERT_NE(layout, nullptr);
  ASSERT_EQ(layout->run_count, 1);
  EXPECT_EQ(layout->runs[0].count, 2);
  EXPECT_TRUE(host.at(1).empty()) << host.at(1).front().text;
}

TEST_F(FontByClassTest, AClassLinkedToAnotherCharacterGivesNoFont) {
  ixa_play_work *w = Field("NotAFont", 5);
  ASSERT_NE(w, nullptr);
  ixa_text_item_set_text(w, IXA_ITEM_DISPLAYED_TEXT, "ab");
  ixa_text_layout_build(w, true, 0);
  EXPECT_EQ(SansKeysAsked(), 0);
  EXPECT_TRUE(host.logged(1, "ixa_text_get_src_font_from_class_name src font is not font (id="));
  EXPECT_TRUE(host.logged(1, ",class=NotAFont)"));
}

}  // namespace
