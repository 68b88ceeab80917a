// Names of the data values a version document carries: platform, text
// encoding and shape type.
#include <string.h>

#include "package/ixau-package.h"

namespace {

// Translates between the numbers and the strings of three data types, with one small constant
// table per type. Both directions pick their table through the same switch and scan it from the
// start, so a row added to a table works both ways at once.
struct data_name {
  int32_t value;
  const char *name;
};

// Values jump from 2 to 64, so rows are searched by value, not indexed. The compare is
// case-sensitive: "LINUX" gives 2, "linux" gives 66.
const data_name platform_names[] = {{0, "WINXP"},  {1, "WIN7"},   {2, "LINUX"},
                                    {64, "win32"}, {65, "win64"}, {66, "linux"}};
const data_name encoding_names[] = {{0, "sjis"}, {1, "utf8"}};
const data_name shape_type_names[] = {{0, "mesh"}, {1, "vg"}};

struct data_table {
  const data_name *names;
  size_t count;
};

data_table table_of(int32_t type) {
  switch (type) {
    case IXAU_DATA_PLATFORM:
      return {platform_names, sizeof platform_names / sizeof platform_names[0]};
    case IXAU_DATA_ENCODING:
      return {encoding_names, sizeof encoding_names / sizeof encoding_names[0]};
    case IXAU_DATA_SHAPE_TYPE:
      return {shape_type_names, sizeof shape_type_names / sizeof shape_type_names[0]};
    default:
      // An unknown type becomes an empty table, so both lookups run into their not-found answer
      // without a check of their own.
      return {nullptr, 0};
  }
}

}  // namespace

int32_t ixau_package_version_data_s2v(int32_t type, const char *name) {
  data_table table = table_of(type);
  for (size_t i = 0; name && i < table.count; i++)
    if (strcmp(table.names[i].name, name) == 0) return table.names[i].value;
  return -1;
}

const char *ixau_package_version_data_v2s(int32_t type, int32_t value) {
  data_table table = table_of(type);
  for (size_t i = 0; i < table.count; i++)
    if (table.names[i].value == value) return table.names[i].name;
  return nullptr;
}
