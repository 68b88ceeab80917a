// Version documents: converter, package, animation-data and string-data
// versions, platform, text encoding and shape type. A version document
// that cannot be read or holds an unknown name refuses the package (-6);
// package data never stops the program.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kzm-property.h"
#include "log/ixau-log.h"
#include "ngp/ixau-ngp.h"

namespace {

// Works out the versions and data kinds a package declares, then decides whether they can be
// accepted. ngp_check_version fills the package record in three layers: 1.0.0 defaults, two small
// text files, then the XML document, whose values replace the earlier ones. Each version is packed
// into one integer, so the range check is a plain numeric comparison. ixau_check_ngp_data_version
// uses the filled record and the animation-data count, so it has to run after both have been read.
const char version_file[] = "version.xml";

// VERSION_TEXT is 65: 64 characters and the terminator. Every text buffer handed to the readers
// here has this size.
enum { VERSION_TEXT = IXAU_NGP_NAME_MAX + 1, DATA_ANIMATION = 0x1100, DATA_STRINGS = 0x1101 };

// A text child of the version element; false with the message.
bool read_text(property prop, property_node top, const char *node, char *text) {
  int32_t rc = property_node_refer(prop, top, node, PROP_TYPE_STR, text, VERSION_TEXT);
  if (rc >= 0) return true;
  ixau_log_warning(ixau_module_ngp, "property[%s] node[%s] read failed[%#x].", version_file, node, (unsigned)rc);
  return false;
}

bool read_version(property prop, property_node top, const char *node, uint32_t *value) {
  char text[VERSION_TEXT];
  if (!read_text(prop, top, node, text)) return false;
  // The value is written only on success, so a malformed node leaves the default or small-file
  // version in place.
  if (ixau_ngp_version_value(text, value)) return true;
  ixau_log_warning(ixau_module_ngp, "property[%s] node[%s] version[%s] out of range.", version_file, node, text);
  return false;
}

// A data value by its name; false (with the message) for an unknown one.
bool read_data_value(property prop, property_node top, const char *node, int32_t type, int32_t *value) {
  char text[VERSION_TEXT];
  if (!read_text(prop, top, node, text)) return false;
  *value = ixau_package_version_data_s2v(type, text);
  if (*value >= 0) return true;
  ixau_log_warning(ixau_module_ngp, "%s(%d, \"%s\") unknown value", "ixau_package_version_data_s2v", type, text);
  return false;
}

// The first line of a short text file, or false.
bool read_small_text(ixau_ngp_path *path, const char *file, char *text) {
  // The reader gets the caller's buffer with one byte held back, so the terminator written at
  // text[got] still fits when all 64 bytes are used.
  uint8_t *buffer = reinterpret_cast<uint8_t *>(text);
  int32_t got = ixau_ngp_read_binary(&buffer, VERSION_TEXT - 1, ixau_ngp_path_at(path, file), -1, true);
  if (got < 0) return false;
  text[got] = '\0';
  // Cutting at the line end matters because the version parser refuses trailing characters:
  // "1.2.3" followed by a newline would fail.
  text[strcspn(text, "\r\n")] = '\0';
  return true;
}

// The caller's buffer must hold 16 bytes. The longest output, "65535.255.255", takes 14 with its
// terminator.
void print_version(char *out, uint32_t value) {
  snprintf(out, 16, "%d.%d.%d", (int)(value >> 16), (int)(value >> 8 & 0xFF), (int)(value & 0xFF));
}

bool in_bounds(const char *package, const char *what, uint32_t value, int32_t lower, int32_t upper) {
  char text[16], bound[16];
  print_version(text, value);
  // The comparison is made in 64 bits because a major part of 32768 or more sets the top bit, and
  // a 32-bit signed value would then turn negative and look too old.
  if ((int64_t)value < lower) {
    print_version(bound, (uint32_t)lower);
    ixau_log_warning(ixau_module_ngp, "package[%s] %s version[%s] is too old[<%s].", package, what, text, bound);
    return false;
  }
  if ((int64_t)value > upper) {
    print_version(bound, (uint32_t)upper);
    ixau_log_warning(ixau_module_ngp, "package[%s] %s version[%s] is too new[>%s].", package, what, text, bound);
    return false;
  }
  return true;
}

// Animation and string data are held to the bounds the player reports, while the package version
// is held to those of this library's own command.
bool player_bounds(int32_t data_type, const char *package, const char *what, uint32_t value) {
  int32_t lower = 0, upper = 0;
  ixa_system_command(IXA_CMD_GET_DATA_VERSION, data_type, IXAU_BOUND_LOWER, &lower);
  ixa_system_command(IXA_CMD_GET_DATA_VERSION, data_type, IXAU_BOUND_UPPER, &upper);
  return in_bounds(package, what, value, lower, upper);
}

}  // namespace

bool ixau_ngp_version_value(const char *text, uint32_t *value) {
  uint32_t parts[3] = {0, 0, 0};
  const char *at = text;
  for (int i = 0; i < 3 && *at; i++) {
    char *end;
    unsigned long part = strtoul(at, &end, 10);
    if (end == at || part > (i == 0 ? 65535ul : 255ul)) return false;
    parts[i] = (uint32_t)part;
    at = *end == '.' ? end + 1 : end;
    if (*end && *end != '.') return false;
  }
  if (*at) return false;
  *value = parts[0] << 16 | parts[1] << 8 | parts[2];
  return true;
}

int32_t ngp_check_version(ixau_package *package, ixau_ngp_path *path) {
  const uint32_t initial = 1u << 16;
  package->converter_version = package->package_version = initial;
  package->ixa_version = package->ixastr_version = initial;
  char text[VERSION_TEXT];
  // A missing small file is no error and keeps the default; one that exists but cannot be parsed
  // refuses the package.
  if (read_small_text(path, "cversion", text) && !ixau_ngp_version_value(text, &package->converter_version))
    return IXAU_E_VERSION_DOC;
  if (read_small_text(path, "cplatform", text)) {
    int32_t platform = ixau_package_version_data_s2v(IXAU_DATA_PLATFORM, text);
    if (platform < 0) return IXAU_E_VERSION_DOC;
    package->platform = (int8_t)platform;
  }
  property prop = ixau_ngp_read_xml(ixau_ngp_path_at(path, version_file), true);
  // Without the XML document the defaults and the small files' values stand.
  if (!prop) return IXAU_OK;
  int32_t result = IXAU_OK;
  property_node top = property_search(prop, nullptr, "/version");
  if (!top) {
    ixau_log_warning(ixau_module_ngp, "property[%s] node[%s] not find.", version_file, "version");
    result = IXAU_E_VERSION_DOC;
  } else {
    bool ok = read_version(prop, top, "converter", &package->converter_version);
    // The read stands before "&& ok" so that it runs even after an earlier failure, and every bad
    // version node gets its own warning in one pass.
    ok = read_version(prop, top, "package", &package->package_version) && ok;
    ok = read_version(prop, top, "ixa", &package->ixa_version) && ok;
    ok = read_version(prop, top, "ixastr", &package->ixastr_version) && ok;
    int32_t value;
    // Here ok comes first, so the data values are looked up only once all four versions were good.
    // The platform node is required.
    ok = ok && read_data_value(prop, top, "cplatform", IXAU_DATA_PLATFORM, &value);
    if (ok) package->platform = (int8_t)value;
    // Encoding and shape type are optional. Searching first avoids the read-failed warning for a
    // node that is simply absent.
    if (ok && property_search(prop, top, "encoding")) {
      ok = read_data_value(prop, top, "encoding", IXAU_DATA_ENCODING, &value);
      if (ok) package->encoding = (int8_t)value;
    }
    if (ok && property_search(prop, top, "shapetype")) {
      ok = read_data_value(prop, top, "shapetype", IXAU_DATA_SHAPE_TYPE, &value);
      if (ok) package->shape_type = (uint8_t)value;
    }
    // Fields read before the failure keep their new values, so the record must not be taken as
    // unchanged after an error.
    if (!ok) result = IXAU_E_VERSION_DOC;
  }
  ixau_ngp_free_xml(prop);
  return result;
}

int32_t ixau_check_ngp_data_version(ixau_package *package) {
  int32_t lower = 0, upper = 0;
  ixau_command(IXAU_CMD_GET_DATA_VERSION, IXAU_DATA_TYPE_PACKAGE, IXAU_BOUND_LOWER, &lower);
  ixau_command(IXAU_CMD_GET_DATA_VERSION, IXAU_DATA_TYPE_PACKAGE, IXAU_BOUND_UPPER, &upper);
  bool ok = in_bounds(package->name, "package", package->package_version, lower, upper);
  // A package without animation data has nothing for the player to refuse, so its two data
  // versions are not checked.
  if (package->ixas.count) {
    ok = player_bounds(DATA_ANIMATION, package->name, "ixa", package->ixa_version) && ok;
    ok = player_bounds(DATA_STRINGS, package->name, "ixastr", package->ixastr_version) && ok;
  }
  return ok ? IXAU_OK : IXAU_E_VERSION_RANGE;
}
