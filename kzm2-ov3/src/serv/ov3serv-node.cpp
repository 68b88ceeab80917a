// Node helpers the message bodies share: thin calls of the document layer
// with the bodies' result conventions.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "serv.h"

namespace {

int32_t size_of(property_node created) { return created ? property_node_datasize(created) : -1; }

property_node child_of_type(property_node node, const char *path, uint32_t type) {
  property_node found = node ? property_search(nullptr, node, path) : nullptr;
  if (!found || (property_node_type(found) & PROP_TYPE_MASK) != (int32_t)type) return nullptr;
  return found;
}

bool read_value(property_node node, const char *path, uint32_t type, void *out, uint32_t size) {
  property_node found = child_of_type(node, path, type);
  return found && property_node_read(found, type, out, size) >= 0;
}

// Texts are cut to the caller's memory, always terminated.
bool read_text(property_node node, const char *path, uint32_t type, char *out, int32_t size) {
  property_node found = child_of_type(node, path, type);
  if (!found || size <= 0) return false;
  const char *text = static_cast<const char *>(property_node_refdata(found));
  int32_t length = text ? (int32_t)strnlen(text, (size_t)property_node_datasize(found)) : 0;
  if (length > size - 1) length = size - 1;
  std::memcpy(out, text ? text : "", (size_t)length);
  out[length] = '\0';
  return true;
}

}  // namespace

int32_t ov3serv_attr_text(property_node node, const char *name, const char *text) {
  return size_of(property_node_create(nullptr, node, PROP_TYPE_ATTR, name, text));
}

int32_t ov3serv_attr_number(property_node node, const char *name, int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRId64, value);
  return ov3serv_attr_text(node, name, text);
}

int32_t ov3serv_node_str(property_node node, const char *name, const char *text) {
  return size_of(property_node_create(nullptr, node, PROP_TYPE_STR, name, text ? text : ""));
}

int32_t ov3serv_node_u8(property_node node, const char *name, uint8_t value) {
  return property_node_create(nullptr, node, PROP_TYPE_U8, name, (int)value) ? 1 : -1;
}

int32_t ov3serv_node_u32(property_node node, const char *name, uint32_t value) {
  return size_of(property_node_create(nullptr, node, PROP_TYPE_U32, name, (int)value));
}

bool ov3serv_read_str(property_node node, const char *name, char *out, int32_t size) {
  return read_text(node, name, PROP_TYPE_STR, out, size);
}

bool ov3serv_read_u8(property_node node, const char *name, uint8_t *out) {
  return read_value(node, name, PROP_TYPE_U8, out, sizeof *out);
}

bool ov3serv_read_u32(property_node node, const char *name, uint32_t *out) {
  return read_value(node, name, PROP_TYPE_U32, out, sizeof *out);
}

bool ov3serv_read_s32(property_node node, const char *name, int32_t *out) {
  return read_value(node, name, PROP_TYPE_S32, out, sizeof *out);
}

bool ov3serv_read_time(property_node node, const char *name, uint32_t *out) {
  return read_value(node, name, PROP_TYPE_TIME, out, sizeof *out);
}

bool ov3serv_read_attr(property_node node, const char *name, char *out, int32_t size) {
  return read_text(node, name, PROP_TYPE_ATTR, out, size);
}

uint8_t ov3serv_no_answer(void *, property_node) { return 1; }

void ov3serv_cut(char *out, size_t size, const char *text) {
  std::strncpy(out, text ? text : "", size - 1);
  out[size - 1] = '\0';
}
