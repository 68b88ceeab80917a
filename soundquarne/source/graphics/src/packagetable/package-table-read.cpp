// Reading the completed graphics package table:
//   <packages>
//     <language region="J" suffix="jpn"/>            one letter of JKAYC
//     <row id="27" path="ver05/title_%s.ifs" stage="5" mode="1"/>
//     <path name="..."/>                              loaded by path; not kept
//   </packages>
// A document with any bad row is refused whole, so a half table never
// answers for ids it does not hold.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "kzm-property.h"
#include "kzm-vfs.h"
#include "memory-document.h"
#include "packagetable/package-table.h"

namespace TL2D {
namespace {

constexpr uint32_t kTableDocumentFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;
constexpr size_t kMaxTableBytes = 1u << 20;
constexpr const char *kRegionLetters = "JKAYC";
constexpr int32_t kMaxStage = 16;
constexpr int32_t kMaxTextureMode = 3;

constexpr int32_t kTableOk = 0, kTableUnreadable = kGraphicPackageTableUnreadable,
                  kTableNoDocument = kGraphicPackageTableNoDocument, kTableBadRow = kGraphicPackageTableBadRow;

bool ReadText(property_node node, const char *attribute, char *out, uint32_t size) {
  int32_t n = property_node_refer(nullptr, node, attribute, PROP_TYPE_ATTR, out, size);
  if (n < 0 || static_cast<uint32_t>(n) > size) return false;
  if (n > 0 && out[n - 1] == '\0') return true;  // stored with its zero
  if (static_cast<uint32_t>(n) >= size) return false;  // cut
  out[n] = '\0';
  return true;
}

bool ReadInt(property_node node, const char *attribute, int32_t low, int32_t high, int32_t *out) {
  return property_get_attribute_s32(nullptr, node, attribute, out) >= 0 && *out >= low && *out <= high;
}

// At most one "%s" and no other conversion.
bool IsPathPattern(const char *pattern) {
  const char *mark = std::strstr(pattern, "%s");
  std::string rest = mark ? std::string(pattern, mark) + std::string(mark + 2) : std::string(pattern);
  return rest.find('%') == std::string::npos;
}

bool ReadRow(property_node node, GraphicPackageRows *rows) {
  int32_t id = 0;
  GraphicPackageRow row = {};
  if (!ReadInt(node, "id@", 0, kGraphicPackageCount - 1, &id) || rows->rows[id].present) return false;
  if (!ReadText(node, "path@", row.pattern, sizeof row.pattern) || !IsPathPattern(row.pattern))
    return false;
  if (!ReadInt(node, "stage@", 0, kMaxStage, &row.stage) ||
      !ReadInt(node, "mode@", 1, kMaxTextureMode, &row.textureMode))
    return false;
  row.present = true;
  rows->rows[id] = row;
  return true;
}

bool ReadLanguage(property_node node, GraphicPackageRows *rows) {
  char region[4];
  char suffix[kLanguageSuffixBytes];
  if (!ReadText(node, "region@", region, sizeof region) || std::strlen(region) != 1) return false;
  if (!ReadText(node, "suffix@", suffix, sizeof suffix) || suffix[0] == '\0' ||
      std::strpbrk(suffix, "/\\%.") != nullptr)
    return false;
  const char *at = std::strchr(kRegionLetters, region[0]);
  if (at == nullptr) return true;  // a region this cabinet never has
  std::memcpy(rows->suffixes[at - kRegionLetters], suffix, sizeof suffix);
  return true;
}

bool IsNamed(property_node node, const char *name) {
  char text[16];
  return property_node_name(node, text, sizeof text) >= 0 && std::strcmp(text, name) == 0;
}

// Region 0's path of every row.
void ResolveToFirstRegion(GraphicPackageRows *rows) {
  for (GraphicPackageRow &row : rows->rows) {
    if (!row.present) continue;
    const char *mark = std::strstr(row.pattern, "%s");
    if (mark == nullptr) {
      std::memcpy(row.path, row.pattern, sizeof row.path);
      continue;
    }
    int n = std::snprintf(row.path, sizeof row.path, "%.*s%s%s", static_cast<int>(mark - row.pattern),
                          row.pattern, rows->suffixes[0], mark + 2);
    if (n < 0 || n >= kGraphicPackagePathBytes || rows->suffixes[0][0] == '\0') row.path[0] = '\0';
  }
}

int32_t ReadRows(property prop, GraphicPackageRows *rows) {
  property_node root = property_search(prop, nullptr, "/packages");
  if (root == nullptr) return kTableNoDocument;
  for (property_node child = property_node_traversal(root, PROP_TRAVERSE_CHILD); child != nullptr;
       child = property_node_traversal(child, PROP_TRAVERSE_NEXT)) {
    if (IsNamed(child, "row")) {
      if (!ReadRow(child, rows)) return kTableBadRow;
    } else if (IsNamed(child, "language")) {
      if (!ReadLanguage(child, rows)) return kTableBadRow;
    }
  }
  ResolveToFirstRegion(rows);
  return kTableOk;
}

}  // namespace
}  // namespace TL2D

int32_t ParseGraphicPackageTable(const void *bytes, size_t size, int32_t *document_error) {
  std::unique_ptr<TL2D::GraphicPackageRows> parsed(new TL2D::GraphicPackageRows());
  memory_document document;
  int32_t rc = TL2D::kTableNoDocument;
  int32_t read = bytes != nullptr ? memory_document_read(bytes, size, TL2D::kTableDocumentFlags, &document)
                                  : TL2D::kTableNoDocument;
  if (read == 0) rc = TL2D::ReadRows(document.prop, parsed.get());
  if (document_error) *document_error = read;
  std::lock_guard<std::mutex> lock(TL2D::GetGraphicPackageTableMutex());
  if (rc == TL2D::kTableOk)
    std::memcpy(TL2D::GetGraphicPackageRows(), parsed.get(), sizeof *parsed);
  else
    std::memset(TL2D::GetGraphicPackageRows(), 0, sizeof *parsed);
  return rc;
}

int32_t LoadGraphicPackageTable(const char *path, int32_t *document_error) {
  if (path == nullptr) path = kGraphicPackageTableFile;
  int32_t fd = kzm_fs_open(path, KZM_O_RDONLY, 0);
  if (fd < 0) {
    ClearGraphicPackageTable();
    return TL2D::kTableUnreadable;
  }
  std::string bytes;
  char chunk[4096];
  int32_t n;
  while ((n = kzm_fs_read(fd, chunk, sizeof chunk)) > 0 && bytes.size() <= TL2D::kMaxTableBytes)
    bytes.append(chunk, static_cast<size_t>(n));
  kzm_fs_close(fd);
  if (n < 0 || bytes.size() > TL2D::kMaxTableBytes) {
    ClearGraphicPackageTable();
    return TL2D::kTableUnreadable;
  }
  return ParseGraphicPackageTable(bytes.data(), bytes.size(), document_error);
}
