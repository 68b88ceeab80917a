// The table dump: one line per slot, then the levels and depends of each
// live package.
#include <string.h>

#include "kzm-printf.h"
#include "log/ixau-log.h"
#include "package/ixau-package.h"

namespace {

constexpr int32_t line_size = 128;

void line_append(char *line, const char *format, int32_t value_or_unused, const char *text) {
  size_t used = strlen(line);
  if (text)
    std_snprintf(line + used, line_size - (int)used, format, text);
  else
    std_snprintf(line + used, line_size - (int)used, format, value_or_unused);
}

void dump_package(const ixau_package *package) {
  char line[line_size];
  std_snprintf(line, line_size, "        levels:%d:", package->nr_levels);
  for (uint16_t i = 0; i < package->nr_levels; i++) line_append(line, " %d", package->levels[i], nullptr);
  ixau_log_info(ixau_package_module_name, "%s", line);
  std_snprintf(line, line_size, "        depends:%d:%d:", package->nr_depends, package->direct_depends);
  for (uint16_t i = 0; i < package->nr_depends; i++) {
    const ixau_package *depend = ixau_package_at(ixau_id_slot(package->depends[i]));
    bool known = ixau_package_live(depend) && depend->id == package->depends[i];
    line_append(line, " %s", 0, known ? depend->name : "?");
  }
  ixau_log_info(ixau_package_module_name, "%s", line);
}

}  // namespace

extern "C" int32_t ixau_package_dump(void) {
  int32_t size = ixau_package_table_size();
  ixau_log_info(ixau_package_module_name, "%s", "ixau_package_dump");
  for (int32_t i = 0; i < size; i++) {
    const ixau_package *package = ixau_package_at(i);
    if (!package)
      ixau_log_info(ixau_package_module_name, "%3d/%3d NULL", i, size);
    else if (package->id <= 0)
      ixau_log_info(ixau_package_module_name, "%3d/%3d unused", i, size);
    else {
      ixau_log_info(ixau_package_module_name, "%3d/%3d %s %#x", i, size, package->name,
                    (unsigned)package->id);
      dump_package(package);
    }
  }
  return IXAU_OK;
}
