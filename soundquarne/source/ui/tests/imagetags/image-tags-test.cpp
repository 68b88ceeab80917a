/*
 * Feeds image tags to the markup parser and checks the items it puts in the caller's list, then
 * tests the functions that strip tags from a text and judge a package name. The two subjects meet
 * in the parser: a tag whose package name climbs, is absolute or has a backslash gives no item at
 * all. Stripping is tested up to its limit of 1023 bytes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ui-image-tags.h"

namespace {

struct TagCase {
  const char *text;
  // With a count of 0 the fields after it are not compared; otherwise they describe the first
  // item.
  size_t count;
  const char *package;
  const char *image;
  int32_t x, y, width, height;
  // A size in pixels and a scale exclude each other: "83x83" fills width and height and leaves the
  // scale 0, "0.65x0.65" does the reverse, and a tag with neither has scale 1.
  float scaleX;
  int32_t filter;
};

TEST(ImageTags, ParsesTheTagForms) {
  char formatted[64];
  std::snprintf(formatted, sizeof(formatted), "[img:%s 210,-10 83x83]", "ICON");
  const TagCase cases[] = {
      {formatted, 1, "", "ICON", 210, -10, 83, 83, 0.0f, 0},
      {"[img:ver05/event_code.ifs:NAME 600,20 0.65x0.65 f:on]", 1, "ver05/event_code.ifs", "NAME", 600, 20, 0, 0,
       0.65f, kImageFilterLinear},
      {"a [img:N zzz 5,6]", 1, "", "N", 5, 6, 0, 0, 1.0f, 0},
      {"[img:N \n 1,2 \t\n f:off ]", 1, "", "N", 1, 2, 0, 0, 1.0f, kImageFilterPoint},
      {"[ img : N 3,4]x[img:M]", 2, "", "N", 3, 4, 0, 0, 1.0f, 0},
      {"[img:N 1,2", 0, "", "", 0, 0, 0, 0, 0, 0},
      {"plain [b] text", 0, "", "", 0, 0, 0, 0, 0, 0},
      {"[img:../x.ifs:N]", 0, "", "", 0, 0, 0, 0, 0, 0},
      {"[img:/abs.ifs:N]", 0, "", "", 0, 0, 0, 0, 0, 0},
      {"[img:a\\b.ifs:N]", 0, "", "", 0, 0, 0, 0, 0, 0},
  };
  for (const TagCase &c : cases) {
    SCOPED_TRACE(c.text);
    InlineImageList list;
    ParseMarkupParams(&list, c.text);
    // Has to stop the case on a mismatch, since items[0] is read below.
    ASSERT_EQ(list.items.size(), c.count);
    if (c.count == 0) continue;
    const InlineImageItem &item = list.items[0];
    EXPECT_STREQ(item.package, c.package);
    EXPECT_STREQ(item.imageName, c.image);
    EXPECT_EQ(item.x, c.x);
    EXPECT_EQ(item.y, c.y);
    EXPECT_EQ(item.width, c.width);
    EXPECT_EQ(item.height, c.height);
    EXPECT_FLOAT_EQ(item.scaleX, c.scaleX);
    EXPECT_EQ(item.filter, c.filter);
    // No row sets a priority or an anchor, so these are the defaults.
    EXPECT_EQ(item.priority, kImageTagDefaultPriority);
    EXPECT_EQ(item.horizontalAnchor, kImageAnchorPoint);
    EXPECT_EQ(item.verticalAnchor, kImageAnchorPoint);
    EXPECT_EQ(item.anchorPointX, 0);
    EXPECT_EQ(item.anchorPointY, 0);
  }
}

TEST(ImageTags, ReadsColourDigitsByCount) {
  struct ColorCase {
    const char *text;
    // Red, green, blue, alpha, whereas eight digits in the markup start with alpha: 80FF0000
    // becomes 1, 0, 0, 128/255.
    float rgba[4];
  };
  // Two digits are alpha alone over white, three are one per colour channel, six are an opaque
  // colour. One digit, five digits or letters that are not hexadecimal give opaque white.
  const ColorCase cases[] = {
      {"[img:N c:f]", {1, 1, 1, 1}},
      {"[img:N c:80FF0000]", {1, 0, 0, 128.0f / 255.0f}},
      {"[img:N c:12345]", {1, 1, 1, 1}},
      {"[img:N c:80]", {1, 1, 1, 128.0f / 255.0f}},
      {"[img:N c:f00]", {1, 0, 0, 1}},
      {"[img:N c:00FF00]", {0, 1, 0, 1}},
      {"[img:N c:zz]", {1, 1, 1, 1}},
  };
  for (const ColorCase &c : cases) {
    SCOPED_TRACE(c.text);
    InlineImageList list;
    ParseMarkupParams(&list, c.text);
    ASSERT_EQ(list.items.size(), 1u);
    for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(list.items[0].color[i], c.rgba[i]);
  }
}

TEST(ImageTags, ReadsAnchorsPriorityRotationAndMask) {
  InlineImageList list;
  ParseMarkupParams(&list, "[img:N a:rb p:7 r:90 mask:1,2,3,4]");
  ASSERT_EQ(list.items.size(), 1u);
  const InlineImageItem &item = list.items[0];
  EXPECT_EQ(item.horizontalAnchor, kImageAnchorEnd);
  EXPECT_EQ(item.verticalAnchor, kImageAnchorEnd);
  EXPECT_EQ(item.priority, 7);
  EXPECT_FLOAT_EQ(item.rotationDegrees, 90.0f);
  EXPECT_TRUE(item.maskOn);
  EXPECT_EQ(item.mask[2], 3);
  // Parsing into the same list replaces its items, so the count is 1 again. The explicit point
  // wins over the centre anchors named before it.
  ParseMarkupParams(&list, "[img:N a:cc ap:5,6]");
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].horizontalAnchor, kImageAnchorPoint);
  EXPECT_EQ(list.items[0].anchorPointX, 5);
}

TEST(ImageTags, StripsTagsAndCutsAtTheBuffer) {
  struct StripCase {
    std::string text;
    std::string stripped;
  };
  const std::string longText(2000, 'a');
  // A double-byte character straddling the cut is left out whole.
  const std::string straddle = std::string(1022, 'a') + "\x82\xa0" + "b";
  // In the straddling text the character would need bytes 1023 and 1024, and one is free, so 1022
  // remain. In the last row 0x82 is a lead byte that takes the bracket as its second half, so no
  // tag opens there. An unclosed tag drops the rest of the text.
  const StripCase cases[] = {
      {"no tags here", "no tags here"},
      {"a[img:N 1,2]b[img:M]c", "abc"},
      {"a[img:N 1,2", "a"},
      {longText, std::string(1023, 'a')},
      {straddle, std::string(1022, 'a')},
      {"\x82[img:N]", "\x82[img:N]"},
  };
  for (const StripCase &c : cases) {
    SCOPED_TRACE(c.text.substr(0, 32));
    EXPECT_EQ(std::string(StripImageTags(c.text.c_str())), c.stripped);
  }
}

TEST(ImageTags, AcceptsOnlyRelativePackageNames) {
  const std::string longName(256, 'a');
  struct NameCase {
    std::string name;
    bool safe;
  };
  // The length limit lies between 255, accepted, and 256, refused.
  const NameCase cases[] = {
      {"ver05/event_code.ifs", true}, {"../x.ifs", false}, {"a/../b.ifs", false}, {"/abs.ifs", false},
      {"a\\b.ifs", false},            {"", false},         {longName, false},     {std::string(255, 'a'), true},
  };
  for (const NameCase &c : cases) {
    SCOPED_TRACE(c.name.substr(0, 32));
    EXPECT_EQ(IsSafeImagePackageName(c.name.c_str()), c.safe);
  }
}

}  // namespace
