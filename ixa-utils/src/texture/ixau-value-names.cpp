// Value name tables: the words of texture and layout lists and their
// numbers. Each table has a value for an unknown name and a text for an
// unknown value.
#include <string.h>

#include "ixa-utils.h"

namespace {

struct value_name {
  int32_t value;
  const char *name;
};

// The two unknown fields are what the lookups answer when the table exists but holds no match.
struct name_table {
  const value_name *pairs;
  int32_t count;
  int32_t unknown_value;
  const char *unknown_name;
};

const value_name compress_names[] = {
    {IXAU_COMPRESS_NONE, "none"}, {IXAU_COMPRESS_ORGLZ, "orglz"}, {IXAU_COMPRESS_KZMLZ, "kzmlz"}};

// The numbers have a gap at 59, so position and value part ways near the end: this table has to be
// searched, not indexed. 59 itself gets the unknown text.
const value_name format_names[] = {
    {0, "a4"},           {1, "a8"},           {2, "i4"},           {3, "i8"},
    {4, "l4"},           {5, "l8"},           {6, "la44"},         {7, "la62"},
    {8, "rgba2222"},     {9, "rgb332"},       {10, "rgbx5551"},    {11, "rgb565"},
    {12, "rgba5551"},    {13, "rgba4444"},    {14, "rgb888"},      {15, "rgbx8888"},
    {16, "rgba8888"},    {17, "p4"},          {18, "p8"},          {19, "argb1555"},
    {20, "xrgb8888"},    {21, "argb8888"},    {22, "dxt1"},        {23, "dxt2"},
    {24, "dxt3"},        {25, "dxt4"},        {26, "dxt5"},        {27, "la88"},
    {28, "al44"},        {29, "al26"},        {30, "al88"},        {31, "argb4444"},
    {32, "argb8888rev"}, {33, "ati2n"},       {34, "rgba4444rev"}, {35, "rgb565rev"},
    {36, "rgba5551rev"}, {37, "dxt1rev"},     {38, "dxt2rev"},     {39, "dxt3rev"},
    {40, "dxt4rev"},     {41, "dxt5rev"},     {42, "rgb16f"},      {43, "rgba16f"},
    {44, "a16f"},        {45, "i16f"},        {46, "l16f"},        {47, "la16f"},
    {48, "rgb32f"},      {49, "rgba32f"},     {50, "a32f"},        {51, "i32f"},
    {52, "l32f"},        {53, "la32f"},       {54, "pvrtc_rgba2v1"}, {55, "pvrtc_rgba4v1"},
    {56, "pvrtc_rgba2v2"}, {57, "pvrtc_rgba4v2"}, {58, "etc1"},    {60, "xrgb8888rev"},
    {61, "xrgb1555"}};

const value_name filter_names[] = {{1, "nearest"},
                                   {2, "linear"},
                                   {3, "nearest_mipmap_nearest"},
                                   {4, "linear_mipmap_nearest"},
                                   {5, "nearest_mipmap_linear"},
                                   {6, "linear_mipmap_linear"},
                                   {7, "anisotropic"}};

const value_name wrap_names[] = {{1, "clamp"}, {2, "repeat"}, {3, "mirror"}};

const value_name rotation_names[] = {{0, "0"}, {1, "90"}, {2, "180"}, {3, "270"}};

const value_name flip_names[] = {{0, ""}, {1, "h"}, {2, "v"}, {3, "hv"}};

// Two parts added together: 1 for left or 2 for right, and 0x100 for top or 0x200 for bottom.
// 0x201 is thus bottomleft, and a missing part means centred in that direction.
const value_name center_names[] = {{0, "center"},      {1, "left"},        {2, "right"},
                                   {0x100, "top"},     {0x101, "topleft"}, {0x102, "topright"},
                                   {0x200, "bottom"},  {0x201, "bottomleft"},
                                   {0x202, "bottomright"}};

// `pairs` must be a real array, not a pointer, or the sizeof division would give a wrong count.
#define IXAU_TABLE(pairs, unknown_value, unknown_name) \
  {pairs, (int32_t)(sizeof pairs / sizeof pairs[0]), unknown_value, unknown_name}

// The order is fixed by the table numbers, counted up from IXAU_NAMES_COMPRESS, so a new table's
// place must match its number. Formats use -1 for an unknown name because 0 is a real format, a4.
const name_table name_tables[] = {
    IXAU_TABLE(compress_names, 0, ""),   IXAU_TABLE(format_names, -1, ""),
    IXAU_TABLE(filter_names, 0, ""),     IXAU_TABLE(wrap_names, 0, ""),
    IXAU_TABLE(rotation_names, 0, "0"),  IXAU_TABLE(flip_names, 0, ""),
    IXAU_TABLE(center_names, 0, "center")};

#undef IXAU_TABLE

const name_table *table_get(int32_t table) {
  // Table numbers become indices by subtracting the first; numbers outside the list give null.
  int32_t index = table - IXAU_NAMES_COMPRESS;
  if (index < 0 || index >= (int32_t)(sizeof name_tables / sizeof name_tables[0])) return nullptr;
  return &name_tables[index];
}

}  // namespace

// Null means there is no such table; a value missing from an existing table gives that table's
// unknown text instead.
const char *ixau_value_to_name(int32_t table, int32_t value) {
  const name_table *names = table_get(table);
  if (!names) return nullptr;
  // Other bits in a compression value are dropped so that they do not hide the name.
  if (table == IXAU_NAMES_COMPRESS) value &= IXAU_COMPRESS_ORGLZ | IXAU_COMPRESS_KZMLZ;
  for (int32_t i = 0; i < names->count; i++)
    if (names->pairs[i].value == value) return names->pairs[i].name;
  return names->unknown_name;
}

// The match is exact and case-sensitive, so "DXT1" does not find dxt1. An unknown rotation such as
// "45" answers 0, the same as "0", so the result alone does not show that the name was missing.
int32_t ixau_name_to_value(int32_t table, const char *name) {
  const name_table *names = table_get(table);
  // For the format table -1 also means an unknown name.
  if (!names) return -1;
  // Tested here because strcmp must not be given a null pointer.
  if (!name) return names->unknown_value;
  for (int32_t i = 0; i < names->count; i++)
    if (strcmp(names->pairs[i].name, name) == 0) return names->pairs[i].value;
  return names->unknown_value;
}
