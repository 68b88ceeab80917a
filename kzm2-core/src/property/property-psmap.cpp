// psmap: fills a plain structure from the nodes of a document, writes it
// back as nodes and prints it to the log, all driven by one static table.
#include <cstdarg>
#include <cstring>

#include "kzm-log.h"
#include "kzm-printf.h"
#include "kzm-property.h"
#include "kzm-std-number.h"
#include "property/property.h"

namespace {

const char kPsmap[] = "psmap";
const char kDumpModule[] = "psmap-dump";
const char kUnsupported[] = "<unsupportted>";

enum { kNumberTextSize = 32, kPrefixSize = 200, kLineSize = 200, kNameMax = 49 };

// What a row type maps to.
enum RowKind {
  kInvalid,
  kSub,
  kValue,       // fixed-size node value copied as it is
  kText,        // str or attr text buffer
  kNumberText,  // number held as the text of an attr node
  kArray
};

struct RowInfo {
  RowKind kind;
  uint32_t node_type;  // element type for arrays
};

// Rows 55 to 65 and the element types of rows 113 to 123.
const uint8_t kWideTypes[] = {
    PROP_TYPE_VS8, PROP_TYPE_VU8, PROP_TYPE_VS16, PROP_TYPE_VU16, 40, 41, 22, 23, 44, 25,
    PROP_TYPE_VB};

RowInfo row_info(uint32_t type) {
  if (type == PSMAP_TYPE_SUB) return {kSub, 0};
  if (type >= PSMAP_TYPE_S8 && type <= PSMAP_TYPE_U64) return {kValue, type};
  if (type == PSMAP_TYPE_STR) return {kText, PROP_TYPE_STR};
  if (type >= PSMAP_TYPE_IP4 && type <= PSMAP_TYPE_4D) return {kValue, type + 1};
  if (type == PSMAP_TYPE_ATTR) return {kText, PROP_TYPE_ATTR};
  if ((type >= PSMAP_TYPE_ATTR_U32 && type <= PSMAP_TYPE_ATTR_S64) || type == PSMAP_TYPE_ATTR_BOOL)
    return {kNumberText, PROP_TYPE_ATTR};
  if (type >= PSMAP_TYPE_BOOL && type <= PSMAP_TYPE_4B) return {kValue, type + 2};
  if (type >= PSMAP_TYPE_VS8 && type <= PSMAP_TYPE_VB)
    return {kValue, kWideTypes[type - PSMAP_TYPE_VS8]};
  if (type >= PSMAP_TYPE_ARRAY_S8 && type <= PSMAP_TYPE_ARRAY_U64) return {kArray, type - 65};
  if (type >= PSMAP_TYPE_ARRAY_IP4 && type <= PSMAP_TYPE_ARRAY_4D) return {kArray, type - 63};
  if (type >= PSMAP_TYPE_ARRAY_BOOL && type <= PSMAP_TYPE_ARRAY_4B) return {kArray, type - 57};
  if (type >= PSMAP_TYPE_ARRAY_VS8 && type <= PSMAP_TYPE_ARRAY_VB)
    return {kArray, kWideTypes[type - PSMAP_TYPE_ARRAY_VS8]};
  return {kInvalid, 0};
}

uint32_t value_size(uint32_t node_type) { return (uint32_t)property_type_size(node_type); }

const psmap_row *nested_table(const psmap_row *row) {
  return static_cast<const psmap_row *>(row->default_value.address);
}

bool fail_row(const char *format, const psmap_row *row) {
  log_warning(kPsmap, format, row->path);
  return false;
}

bool bad_type(const psmap_row *row) {
  log_warning(kPsmap, "bad handle type %x: %s.", (unsigned)row->type, row->path);
  return false;
}

// ---- Import ----

bool store_text_default(const psmap_row *row, char *field) {
  const char *text = static_cast<const char *>(row->default_value.address);
  if (!text || row->size == 0) return false;
  size_t length = std::strlen(text);
  size_t keep = length < row->size ? length : row->size - 1;
  std::memcpy(field, text, keep);
  field[keep] = 0;
  return length < row->size;
}

bool copy_default(const psmap_row *row, char *field, size_t size) {
  if (!row->default_value.address) return false;
  std::memcpy(field, row->default_value.address, size);
  return true;
}

bool store_default(const psmap_row *row, const RowInfo &info, char *field) {
  uint64_t value = row->default_value.value;
  switch (row->type) {
    case PSMAP_TYPE_S8:
    case PSMAP_TYPE_U8:
      std::memcpy(field, &value, 1);
      return true;
    case PSMAP_TYPE_S16:
    case PSMAP_TYPE_U16:
      std::memcpy(field, &value, 2);
      return true;
    case PSMAP_TYPE_S32:
    case PSMAP_TYPE_U32:
    case PSMAP_TYPE_TIME:
    case PSMAP_TYPE_ATTR_U32:
    case PSMAP_TYPE_ATTR_S32:
      std::memcpy(field, &value, 4);
      return true;
    case PSMAP_TYPE_S64:
    case PSMAP_TYPE_U64:
    case PSMAP_TYPE_DOUBLE:
    case PSMAP_TYPE_ATTR_U64:
    case PSMAP_TYPE_ATTR_S64:
      return copy_default(row, field, 8);
    case PSMAP_TYPE_IP4:
    case PSMAP_TYPE_FLOAT:
      return copy_default(row, field, 4);
    case PSMAP_TYPE_STR:
    case PSMAP_TYPE_ATTR:
      return store_text_default(row, field);
    case PSMAP_TYPE_BOOL:
    case PSMAP_TYPE_ATTR_BOOL:
      *field = value != 0;
      return true;
    default:
      break;
  }
  if (info.kind == kArray)
    return copy_default(row, field, (size_t)row->size * value_size(info.node_type));
  if (row->size != value_size(info.node_type)) return false;
  return copy_default(row, field, row->size);
}

bool read_failed(const psmap_row *row, int32_t result) {
  log_warning(kPsmap, "failed to read '%s'(%x).", row->path, (unsigned)result);
  return false;
}

bool size_differs(const psmap_row *row, int32_t got) {
  log_warning(kPsmap, "failed to read '%s', sz=%d/%d.", row->path, (int)got, (int)row->size);
  return false;
}

bool import_number_text(const psmap_row *row, property_node node, char *field) {
  char text[kNumberTextSize];
  int32_t got = property_node_read(node, PROP_TYPE_ATTR, text, sizeof text);
  if (got <= 0 || got >= kNumberTextSize) return read_failed(row, got);
  text[got] = 0;
  uint8_t bytes[8];
  int32_t width;
  if (row->type == PSMAP_TYPE_ATTR_U32 || row->type == PSMAP_TYPE_ATTR_S32) {
    int32_t number = std_strtol(text, nullptr, 0);
    std::memcpy(bytes, &number, width = 4);
  } else if (row->type == PSMAP_TYPE_ATTR_BOOL) {
    bytes[0] = std_strtoul(text, nullptr, 0) != 0;
    width = 1;
  } else {
    uint64_t number = std_strtoul(text, nullptr, 0);
    std::memcpy(bytes, &number, width = 8);
  }
  if ((uint32_t)width != row->size) return size_differs(row, width);
  std::memcpy(field, bytes, (size_t)width);
  return true;
}

bool import_value(const psmap_row *row, const RowInfo &info, property_node node, char *field) {
  uint32_t buffer_size = info.kind == kArray ? row->size * value_size(info.node_type) : row->size;
  uint32_t type = info.kind == kArray ? info.node_type | PROP_TYPE_ARRAY_BIT : info.node_type;
  int32_t got = property_node_read(node, type, field, buffer_size);
  if (got < 0) return read_failed(row, got);
  if ((uint32_t)got == buffer_size || info.kind == kText || info.kind == kArray) return true;
  return size_differs(row, got);
}

bool import_table(property prop, property_node start, char *base, const psmap_row *table);

bool import_row(property prop, property_node start, char *base, const psmap_row *row) {
  char *field = base + row->offset;
  RowInfo info = row_info(row->type);
  if (info.kind == kInvalid) return bad_type(row);
  property_node node = prop || start ? property_search(prop, start, row->path) : nullptr;
  if (info.kind == kSub) {
    // A missing sub-structure leaves its rows without a starting node, so
    // none of them can bind a node searched from the document's root.
    return node ? import_table(prop, node, field, nested_table(row))
                : import_table(nullptr, nullptr, field, nested_table(row));
  }
  if (!node) {
    if (!row->optional) return fail_row("no %s in property.", row);
    if (!store_default(row, info, field)) return fail_row("can't store default value: %s.", row);
    return true;
  }
  if (info.kind == kNumberText) return import_number_text(row, node, field);
  return import_value(row, info, node, field);
}

bool import_table(property prop, property_node start, char *base, const psmap_row *table) {
  if (!table) return false;
  for (const psmap_row *row = table; row->type != PSMAP_TYPE_END; ++row)
    if (!import_row(prop, start, base, row)) return false;
  return true;
}

// ---- Export ----

bool can_store(const psmap_row *row) { return fail_row("can't store value %s.", row); }
bool cannot_create(const psmap_row *row) { return fail_row("can't create %s.", row); }

// Integer-like rows go through the create call's variadic value; the field
// is never read beyond its own size.
bool export_number(property prop, property_node parent, const psmap_row *row, const RowInfo &info,
                   const char *field) {
  uint32_t size = value_size(info.node_type);
  if (row->size != size) return can_store(row);
  uint64_t value = 0;
  std::memcpy(&value, field, size);
  property_node node;
  if (size == 8)
    node = property_node_create(prop, parent, info.node_type, row->path, (int64_t)value);
  else if (row->type == PSMAP_TYPE_BOOL)
    node = property_node_create(prop, parent, info.node_type, row->path, value != 0 ? 1 : 0);
  else
    node = property_node_create(prop, parent, info.node_type, row->path, (int)(uint32_t)value);
  if (!node || (uint32_t)property_node_datasize(node) != row->size) return can_store(row);
  return true;
}

bool export_number_text(property prop, property_node parent, const psmap_row *row,
                        const char *field) {
  char text[kNumberTextSize];
  uint64_t value = 0;
  switch (row->type) {
    case PSMAP_TYPE_ATTR_U32:
      std::memcpy(&value, field, row->size < 4 ? row->size : 4);
      std_snprintf(text, sizeof text, "%u", (uint32_t)value);
      break;
    case PSMAP_TYPE_ATTR_S32:
      std::memcpy(&value, field, row->size < 4 ? row->size : 4);
      std_snprintf(text, sizeof text, "%d", (int32_t)(uint32_t)value);
      break;
    case PSMAP_TYPE_ATTR_U64:
      std::memcpy(&value, field, row->size < 8 ? row->size : 8);
      std_snprintf(text, sizeof text, "%lu", value);
      break;
    case PSMAP_TYPE_ATTR_S64:
      std::memcpy(&value, field, row->size < 8 ? row->size : 8);
      std_snprintf(text, sizeof text, "%ld", (int64_t)value);
      break;
    default:
      std_snprintf(text, sizeof text, "%u", *field != 0 ? 1u : 0u);
      break;
  }
  if (!property_node_create(prop, parent, PROP_TYPE_ATTR, row->path, text))
    return cannot_create(row);
  return true;
}

bool export_text(property prop, property_node parent, const psmap_row *row, const RowInfo &info,
                 const char *field) {
  // An unterminated buffer would be read past its end.
  if (!std::memchr(field, 0, row->size)) return cannot_create(row);
  if (!property_node_create(prop, parent, info.node_type, row->path, field))
    return cannot_create(row);
  return true;
}

bool export_vector(property prop, property_node parent, const psmap_row *row, const RowInfo &info,
                   const char *field) {
  if (row->size != value_size(info.node_type)) return can_store(row);
  if (!property_node_create(prop, parent, info.node_type, row->path, field))
    return cannot_create(row);
  return true;
}

bool export_array(property prop, property_node parent, const psmap_row *row, const RowInfo &info,
                  const char *field) {
  if (!property_node_create(prop, parent, PROP_TYPE_ARRAY, row->path, (int)info.node_type, field,
                            (int)row->size))
    return cannot_create(row);
  return true;
}

bool export_table(property prop, property_node parent, const char *base, const psmap_row *table);

bool export_row(property prop, property_node parent, const char *base, const psmap_row *row) {
  const char *field = base + row->offset;
  RowInfo info = row_info(row->type);
  switch (info.kind) {
    case kInvalid:
      return bad_type(row);
    case kSub: {
      property_node node = property_node_create(prop, parent, PROP_TYPE_VOID, row->path);
      if (!node) return cannot_create(row);
      return export_table(prop, node, field, nested_table(row));
    }
    case kNumberText:
      return export_number_text(prop, parent, row, field);
    case kText:
      return export_text(prop, parent, row, info, field);
    case kArray:
      return export_array(prop, parent, row, info, field);
    case kValue:
      break;
  }
  if (row->type <= PSMAP_TYPE_U64 || row->type == PSMAP_TYPE_TIME || row->type == PSMAP_TYPE_BOOL)
    return export_number(prop, parent, row, info, field);
  return export_vector(prop, parent, row, info, field);
}

bool export_table(property prop, property_node parent, const char *base, const psmap_row *table) {
  if (!table) return false;
  for (const psmap_row *row = table; row->type != PSMAP_TYPE_END; ++row)
    if (!export_row(prop, parent, base, row)) return false;
  return true;
}

// ---- Dump ----

struct DumpWidths {
  size_t attr;  // characters before "@" in attr rows
  size_t name;
};

bool is_attr_row(uint8_t type) {
  return (type >= PSMAP_TYPE_ATTR && type <= PSMAP_TYPE_ATTR_S64) || type == PSMAP_TYPE_ATTR_BOOL;
}

void measure(const psmap_row *table, size_t prefix, DumpWidths *widths) {
  if (!table) return;
  for (const psmap_row *row = table; row->type != PSMAP_TYPE_END; ++row) {
    size_t length = std::strlen(row->path);
    if (row->type == PSMAP_TYPE_SUB) {
      measure(nested_table(row), prefix + length + 1, widths);
      continue;
    }
    const char *at = is_attr_row(row->type) ? std::strrchr(row->path, '@') : nullptr;
    size_t width = prefix + length;
    if (at) {
      size_t position = (size_t)(at - row->path);
      if (position > widths->attr) widths->attr = position;
      width = prefix + length - position + 1;
    }
    if (width > widths->name) widths->name = width;
  }
}

struct DumpOutput {
  bool hex;
  log_logger logger;
  const char *module;
  DumpWidths widths;
};

// Appends to a line buffer, never past its last byte.
struct Line {
  char text[kLineSize];
  int length;
  void add(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int room = kLineSize - length;
    if (room > 0) length += std_vsnprintf(text + length, room, format, ap);
    va_end(ap);
  }
};

template <typename T>
T element_at(const char *field, int index) {
  T value;
  std::memcpy(&value, field + index * sizeof(T), sizeof(T));
  return value;
}

void add_element(Line *line, const char *field, int index, int32_t kind, int32_t size, bool hex) {
  switch (kind) {
    case PROP_TYPE_S8:
      return line->add(hex ? "%#x" : "%d", (int)element_at<int8_t>(field, index));
    case PROP_TYPE_S16:
      return line->add(hex ? "%#x" : "%d", (int)element_at<int16_t>(field, index));
    case PROP_TYPE_S32:
      return line->add(hex ? "%#x" : "%d", element_at<int32_t>(field, index));
    case PROP_TYPE_U8:
    case PROP_TYPE_BOOL:
      return line->add(hex ? "%#x" : "%u", (unsigned)element_at<uint8_t>(field, index));
    case PROP_TYPE_U16:
      return line->add(hex ? "%#x" : "%u", (unsigned)element_at<uint16_t>(field, index));
    case PROP_TYPE_U32:
      return line->add(hex ? "%#x" : "%u", element_at<uint32_t>(field, index));
    case PROP_TYPE_S64:
      return line->add(hex ? "%#lx" : "%ld", element_at<int64_t>(field, index));
    case PROP_TYPE_U64:
      return line->add(hex ? "%#lx" : "%lu", element_at<uint64_t>(field, index));
    default:
      break;
  }
  double value =
      size == 4 ? (double)element_at<float>(field, index) : element_at<double>(field, index);
  line->add(hex ? "%#{hexfloat}" : "%g", value);
}

void add_elements(Line *line, const char *field, uint32_t node_type, bool hex) {
  int32_t kind = property_type_elem_kind(node_type);
  int32_t size = property_type_elem_size(node_type);
  for (int i = 0, n = property_type_count(node_type); i < n; ++i) {
    if (i) line->add(",");
    add_element(line, field, i, kind, size, hex);
  }
}

void add_value(Line *line, const psmap_row *row, const char *field, bool hex) {
  RowInfo info = row_info(row->type);
  switch (row->type) {
    case PSMAP_TYPE_STR:
    case PSMAP_TYPE_ATTR:
      return line->add("\"%.*s\"", (int)strnlen(field, row->size), field);
    case PSMAP_TYPE_IP4:
      return line->add("%{ip4}", element_at<uint32_t>(field, 0));
    case PSMAP_TYPE_TIME:
      return line->add("%{localtime}", element_at<uint32_t>(field, 0));
    case PSMAP_TYPE_ATTR_U32:
      return add_elements(line, field, PROP_TYPE_U32, hex);
    case PSMAP_TYPE_ATTR_S32:
      return add_elements(line, field, PROP_TYPE_S32, hex);
    case PSMAP_TYPE_ATTR_U64:
      return add_elements(line, field, PROP_TYPE_U64, hex);
    case PSMAP_TYPE_ATTR_S64:
      return add_elements(line, field, PROP_TYPE_S64, hex);
    default:
      break;
  }
  if (info.kind == kValue) return add_elements(line, field, info.node_type, hex);
  line->add("%s", kUnsupported);
}

void add_name(Line *line, const DumpOutput &out, const char *prefix, const char *path) {
  char name[kNameMax + 1];
  std_snprintf(name, sizeof name, "%s", path);
  const char *rest = name;
  if (out.widths.attr > 0) {
    char *at = std::strrchr(name, '@');
    const char *first = "";
    if (at) {
      *at = 0;
      first = name;
      rest = at + 1;
    }
    line->add("%*s%s", (int)out.widths.attr, first, *first ? "@" : " ");
  }
  line->add("%s%s", prefix, rest);
}

void dump_row(const DumpOutput &out, const char *prefix, const psmap_row *row, const char *field) {
  Line line;
  line.length = 0;
  line.text[0] = 0;
  add_name(&line, out, prefix, row->path);
  size_t column = (out.widths.attr > 0 ? 1 : 0) + out.widths.attr + out.widths.name;
  if (column > kLineSize - 1) column = kLineSize - 1;
  while ((size_t)line.length < column) line.text[line.length++] = ' ';
  if (line.length < kLineSize) line.text[line.length] = 0;
  line.add(" : ");
  add_value(&line, row, field, out.hex);
  if (line.length < kLineSize)
    log_logger_print(out.logger, LOG_LEVEL_MISC, out.module, "%s", line.text);
}

bool dump_table(const DumpOutput &out, const char *prefix, const char *base,
                const psmap_row *table) {
  if (!table) return false;
  for (const psmap_row *row = table; row->type != PSMAP_TYPE_END; ++row) {
    const char *field = base + row->offset;
    if (row->type != PSMAP_TYPE_SUB) {
      dump_row(out, prefix, row, field);
      continue;
    }
    char inner[kPrefixSize];
    if (std_snprintf(inner, sizeof inner, "%s%s/", prefix, row->path) >= kPrefixSize) return false;
    if (!dump_table(out, inner, field, nested_table(row))) return false;
  }
  return true;
}

}  // namespace

extern "C" {

int32_t property_psmap_import(property prop, property_node node, void *structure,
                              const psmap_row *table) {
  if (!structure || !table) return 0;
  return import_table(prop, node, static_cast<char *>(structure), table) ? 1 : 0;
}

int32_t property_psmap_export(property prop, property_node node, const void *structure,
                              const psmap_row *table) {
  if (!structure || !table) return 0;
  if (!prop && !node) {
    log_warning(kPsmap, "bad property context");
    return 0;
  }
  return export_table(prop, node, static_cast<const char *>(structure), table) ? 1 : 0;
}

int32_t property_psmap_dump(const void *structure, const psmap_row *table, int32_t hex,
                            log_logger logger, const char *module) {
  if (!structure || !table) return 0;
  DumpOutput out = {hex != 0, logger, module ? module : kDumpModule, {0, 0}};
  measure(table, 0, &out.widths);
  return dump_table(out, "", static_cast<const char *>(structure), table) ? 1 : 0;
}

}  // extern "C"
