// Texture formats and value name tables.
#include "ixau-fixture.h"
#include "texture/ixau-texture-format.h"

namespace {

using FormatTest = IxauTest;

// Unsupported formats still get usable numbers, 8 bits and a unit of 1, so callers must ask
// ixau_texture_format_is_supported to tell them from real ones such as A8. A unit of 4 marks
// formats stored in 4 x 4 blocks.
TEST_F(FormatTest, BitsAndUnits) {
  struct Case {
    int32_t format, bits, unit;
    bool supported;
  } cases[] = {
      {IXAU_FORMAT_A8, 8, 1, true},      {IXAU_FORMAT_RGB565, 16, 1, true},
      {IXAU_FORMAT_RGB888, 24, 1, true}, {IXAU_FORMAT_RGBA8888, 32, 1, true},
      {IXAU_FORMAT_DXT1, 4, 4, true},    {IXAU_FORMAT_DXT5, 8, 4, true},
      {IXAU_FORMAT_PVRTC_RGBA2V1, 2, 4, true}, {IXAU_FORMAT_ETC1, 4, 4, true},
      {IXAU_FORMAT_A4, 8, 1, false},     {IXAU_FORMAT_DXT2, 8, 1, false},
      {59, 8, 1, false},                 {62, 8, 1, false},
      {-1, 8, 1, false},
  };
  for (const Case &c : cases) {
    // Clearing the reports keeps a message from an earlier case from counting for this one.
    host.clear();
    EXPECT_EQ(ixau_texture_get_bit_per_pixel(c.format), c.bits) << c.format;
    EXPECT_EQ(ixau_texture_get_width_unit(c.format), c.unit) << c.format;
    EXPECT_EQ(ixau_texture_get_height_unit(c.format), c.unit) << c.format;
    EXPECT_EQ(ixau_texture_format_is_supported(c.format), c.supported) << c.format;
    // Checks both directions: an unsupported format must be reported by number, and a supported
    // one must not be.
    EXPECT_EQ(host.logged(2, "unsupported texture format[" + std::to_string(c.format) + "]"), !c.supported);
  }
}

TEST_F(FormatTest, ValueNames) {
  struct Case {
    int32_t table, value;
    const char *name;
  } to_name[] = {
      {IXAU_NAMES_COMPRESS, 0x40004, ""},    {IXAU_NAMES_COMPRESS, 0x40000, "kzmlz"},
      {IXAU_NAMES_COMPRESS, 0x10004, "orglz"}, {IXAU_NAMES_FORMAT, 41, "dxt5rev"},
      {IXAU_NAMES_FORMAT, 59, ""},           {IXAU_NAMES_FILTER, 7, "anisotropic"},
      {IXAU_NAMES_WRAP, 3, "mirror"},        {IXAU_NAMES_ROTATION, 9, "0"},
      {IXAU_NAMES_FLIP, 0, ""},              {IXAU_NAMES_CENTER, 0x201, "bottomleft"},
      {IXAU_NAMES_CENTER, 0x303, "center"},
  };
  // A value without a name gives an empty string, but rotation falls back to "0", as value 9
  // shows.
  for (const Case &c : to_name) EXPECT_STREQ(ixau_value_to_name(c.table, c.value), c.name) << c.value;
  // An unknown table gives null instead of an empty string.
  EXPECT_EQ(ixau_value_to_name(0x1007, 0), nullptr);

  // Unmatched names have a fallback per table: "bgra" gives -1 as a format, "45" gives 0 as a
  // rotation. The mapping need not round-trip: 0x10004 is named "orglz", yet "orglz" gives 4.
  Case to_value[] = {
      {IXAU_NAMES_FORMAT, -1, "bgra"},      {IXAU_NAMES_FORMAT, 16, "rgba8888"},
      {IXAU_NAMES_ROTATION, 0, "45"},       {IXAU_NAMES_ROTATION, 3, "270"},
      {IXAU_NAMES_COMPRESS, 4, "orglz"},    {IXAU_NAMES_FLIP, 3, "hv"},
      {IXAU_NAMES_CENTER, 0x102, "topright"}, {IXAU_NAMES_FILTER, 0, "Linear"},
      {0x0FFF, -1, "none"},
  };
  for (const Case &c : to_value) EXPECT_EQ(ixau_name_to_value(c.table, c.name), c.value) << c.name;
}

}  // namespace
