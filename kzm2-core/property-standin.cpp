// Property stand-in: documents cannot be read or written yet, so those
// operations fail. psmap import without a document or node does
// what the real one does (every row takes its default), and the dump prints
// the scalar and text rows.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "kzm-log.h"
#include "kzm-property.h"

namespace {

const char kPsmap[] = "psmap";

bool store_default(const psmap_row *row, char *field) {
  uint64_t v = row->default_value.value;
  switch (row->type) {
    case PSMAP_TYPE_S8:
    case PSMAP_TYPE_U8:
      *reinterpret_cast<uint8_t *>(field) = (uint8_t)v;
      return true;
    case PSMAP_TYPE_S16:
    case PSMAP_TYPE_U16:
      std::memcpy(field, &v, 2);
      return true;
    case PSMAP_TYPE_S32:
    case PSMAP_TYPE_U32:
      std::memcpy(field, &v, 4);
      return true;
    case PSMAP_TYPE_S64:
    case PSMAP_TYPE_U64:
      std::memcpy(field, row->default_value.address, 8);
      return true;
    case PSMAP_TYPE_BOOL:
      *reinterpret_cast<uint8_t *>(field) = v != 0;
      return true;
    case PSMAP_TYPE_STR: {
      const char *text = static_cast<const char *>(row->default_value.address);
      if (!text) text = "";
      size_t len = std::strlen(text);
      if (row->size == 0) return false;
      size_t keep = len < row->size ? len : row->size - 1;
      std::memcpy(field, text, keep);
      field[keep] = 0;
      return len < row->size;
    }
    default:
      return false;
  }
}

bool import_defaults(char *base, const psmap_row *table) {
  for (const psmap_row *row = table; row->type != PSMAP_TYPE_END; ++row) {
    char *field = base + row->offset;
    if (row->type == PSMAP_TYPE_SUB) {
      if (!import_defaults(field, static_cast<const psmap_row *>(row->default_value.address)))
        return false;
      continue;
    }
    if (!row->optional) {
      log_warning(kPsmap, "no %s in property.", row->path);
      return false;
    }
    if (!store_default(row, field)) {
      log_warning(kPsmap, "can't store default value: %s.", row->path);
      return false;
    }
  }
  return true;
}

void format_value(const psmap_row *row, const char *field, bool hex, char *out, size_t size) {
  int8_t s8;
  int16_t s16;
  int32_t s32;
  int64_t s64;
  uint16_t u16;
  uint32_t u32;
  uint64_t u64;
  switch (row->type) {
    case PSMAP_TYPE_S8:
      std::memcpy(&s8, field, 1);
      std::snprintf(out, size, hex ? "%#x" : "%d", s8);
      return;
    case PSMAP_TYPE_U8:
    case PSMAP_TYPE_BOOL:
      std::snprintf(out, size, hex ? "%#x" : "%u", (unsigned)(uint8_t)*field);
      return;
    case PSMAP_TYPE_S16:
      std::memcpy(&s16, field, 2);
      std::snprintf(out, size, hex ? "%#x" : "%d", s16);
      return;
    case PSMAP_TYPE_U16:
      std::memcpy(&u16, field, 2);
      std::snprintf(out, size, hex ? "%#x" : "%u", u16);
      return;
    case PSMAP_TYPE_S32:
      std::memcpy(&s32, field, 4);
      std::snprintf(out, size, hex ? "%#x" : "%d", s32);
      return;
    case PSMAP_TYPE_U32:
      std::memcpy(&u32, field, 4);
      std::snprintf(out, size, hex ? "%#x" : "%u", u32);
      return;
    case PSMAP_TYPE_S64:
      std::memcpy(&s64, field, 8);
      std::snprintf(out, size, hex ? "%#" PRIx64 : "%" PRId64, s64);
      return;
    case PSMAP_TYPE_U64:
      std::memcpy(&u64, field, 8);
      std::snprintf(out, size, hex ? "%#" PRIx64 : "%" PRIu64, u64);
      return;
    case PSMAP_TYPE_STR:
      std::snprintf(out, size, "\"%s\"", field);
      return;
    default:
      std::snprintf(out, size, "<unsupportted>");
  }
}

size_t name_width(const psmap_row *table, size_t prefix) {
  size_t width = 0;
  for (const psmap_row *row = table; row->type != PSMAP_TYPE_END; ++row) {
    size_t w = row->type == PSMAP_TYPE_SUB
                   ? name_width(static_cast<const psmap_row *>(row->default_value.address),
                                prefix + std::strlen(row->path) + 1)
                   : prefix + std::strlen(row->path);
    if (w > width) width = w;
  }
  return width;
}

bool dump_rows(const char *base, const psmap_row *table, const char *prefix, size_t width, bool hex,
               log_logger logger, const char *module) {
  for (const psmap_row *row = table; row->type != PSMAP_TYPE_END; ++row) {
    const char *field = base + row->offset;
    if (row->type == PSMAP_TYPE_SUB) {
      char inner[200];
      int n = std::snprintf(inner, sizeof inner, "%s%s/", prefix, row->path);
      if (n < 0 || (size_t)n >= sizeof inner) return false;
      if (!dump_rows(field, static_cast<const psmap_row *>(row->default_value.address), inner,
                     width, hex, logger, module))
        return false;
      continue;
    }
    char value[160];
    format_value(row, field, hex, value, sizeof value);
    char line[200];
    int n = std::snprintf(line, sizeof line, "%s%.49s", prefix, row->path);
    while (n >= 0 && (size_t)n < width && n < 199) line[n++] = ' ';
    if (n < 0 || n >= 199) continue;
    int m = std::snprintf(line + n, sizeof line - n, " : %s", value);
    if (m < 0 || (size_t)(n + m) >= sizeof line) continue;
    log_logger_print(logger, LOG_LEVEL_MISC, module, "%s", line);
  }
  return true;
}

}  // namespace

extern "C" {


int32_t property_read(property, property_node *, property_read_func, uint32_t) {
  return PROP_ERROR_NOT_SUPPORTED;
}

int32_t property_read_query_memsize(property_read_func, uint32_t, uint32_t *, uint32_t *) {
  return PROP_ERROR_NOT_SUPPORTED;
}

property property_file_read(const char *, uint32_t, void *, uint32_t) { return nullptr; }
int32_t property_file_write(property, const char *) { return PROP_ERROR_NOT_SUPPORTED; }

int32_t property_psmap_import(property prop, property_node node, void *structure,
                              const psmap_row *table) {
  if (!structure || !table || prop || node) return 0;
  return import_defaults(static_cast<char *>(structure), table);
}

int32_t property_psmap_export(property, property_node, const void *, const psmap_row *) {
  return 0;
}

int32_t property_psmap_dump(const void *structure, const psmap_row *table, int32_t hex,
                            log_logger logger, const char *module) {
  if (!structure || !table) return 0;
  return dump_rows(static_cast<const char *>(structure), table, "", name_width(table, 0), hex != 0,
                   logger, module ? module : "psmap-dump");
}

}  // extern "C"
