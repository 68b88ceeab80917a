// Text and byte nodes for the game's readers. Both readers leave their
// destination alone on every failure, as the typed readers do, so callers
// preset the value they want when a node is missing.
#include <cstring>
#include <string>
#include <vector>

#include "app-property-strings.h"
#include "kzm-error.h"
#include "kzm-log.h"

namespace {

constexpr char kModule[] = "PROP";
constexpr uint32_t kStringWork = 16 * 1024;
const int32_t kNotFound = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_PATH_NOTFOUND);
const int32_t kTypeDiff = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_TYPE_DIFF);
const int32_t kTooShort = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_ARG_BUFSIZE);

const char *shown(const char *path) { return path ? path : "(null)"; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hexadecimal digit pairs (blanks between pairs allowed) into bytes.
int32_t hex_to_bytes(const char *text, const char *path, void *buffer, uint32_t length) {
  std::vector<uint8_t> bytes;
  for (const char *p = text; *p;) {
    if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') {
      ++p;
      continue;
    }
    int high = hex_digit(p[0]);
    int low = high < 0 ? -1 : hex_digit(p[1]);
    if (low < 0) return kTypeDiff;
    bytes.push_back((uint8_t)(high << 4 | low));
    p += 2;
  }
  if (bytes.size() > length) {
    log_warning(kModule, "buf is too short. path=%s", shown(path));
    return kTooShort;
  }
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  return (int32_t)bytes.size();
}

}  // namespace

int32_t ReadPropertyString(property_node node, const char *path, char *buffer, uint32_t size) {
  property_node found = property_search(nullptr, node, path);
  if (!found) {
    log_warning(kModule, "PROPERTY NODE not found. path=%s", shown(path));
    return kNotFound;
  }
  std::vector<char> work(kStringWork);
  int32_t rc = property_node_read(found, PROP_TYPE_STR, work.data(), kStringWork);
  if (rc < 0) return rc;
  work[kStringWork - 1] = '\0';
  int32_t written = ConvertTextEncoding("UTF-8", "CP932", work.data(), buffer, size);
  return written < 0 ? kTypeDiff : written + 1;
}

property_node WritePropertyTextUtf8(property doc, property_node node, const char *name,
                                    const char *text) {
  std::vector<char> work(kStringWork);
  if (ConvertTextEncoding("CP932", "UTF-8", text, work.data(), kStringWork) < 0) return nullptr;
  return property_node_create(doc, node, PROP_TYPE_STR, name, work.data());
}

int32_t ReadPropertyBinary(property doc, const char *path, void *buffer, uint32_t length) {
  property_node node = property_search(doc, nullptr, path);
  if (!node) {
    log_warning(kModule, "PROPERTY NODE not found. path=%s", shown(path));
    return kNotFound;
  }
  int32_t type = property_node_type(node) & 0x3f;
  const void *data = property_node_refdata(node);
  int32_t stored = property_node_datasize(node);
  if (!data || stored < 0) return kTypeDiff;
  if (type == PROP_TYPE_STR) {
    std::string text(static_cast<const char *>(data), (size_t)stored);
    return hex_to_bytes(text.c_str(), path, buffer, length);
  }
  if (type != PROP_TYPE_BIN) {
    log_warning(kModule, "PROPERTY NODE type is not compatible path=%s", shown(path));
    return kTypeDiff;
  }
  uint32_t copied = (uint32_t)stored < length ? (uint32_t)stored : length;
  if (copied) std::memcpy(buffer, data, copied);
  return (int32_t)copied;
}
