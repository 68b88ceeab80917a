// Queries on the graphics package table. Every answer is copied out under
// the mutex: a path may be resolved again while scene threads ask.
#include "packagetable/package-table.h"

#include <cstdio>
#include <cstring>

namespace TL2D {
namespace {

GraphicPackageRows g_packageTableRows;
std::mutex g_packageTableMutex;

const GraphicPackageRow *FindPackageTableRow(int32_t id) {
  if (id < 0 || id >= kGraphicPackageCount || !g_packageTableRows.rows[id].present) return nullptr;
  return &g_packageTableRows.rows[id];
}

}  // namespace

GraphicPackageRows *GetGraphicPackageRows() { return &g_packageTableRows; }
std::mutex &GetGraphicPackageTableMutex() { return g_packageTableMutex; }

}  // namespace TL2D

using TL2D::GraphicPackageRow;

void ClearGraphicPackageTable() {
  std::lock_guard<std::mutex> lock(TL2D::GetGraphicPackageTableMutex());
  std::memset(TL2D::GetGraphicPackageRows(), 0, sizeof(TL2D::GraphicPackageRows));
}

GraphicPackagePath GetGraphicPackagePath(int32_t id) {
  GraphicPackagePath out = {};
  std::lock_guard<std::mutex> lock(TL2D::GetGraphicPackageTableMutex());
  const GraphicPackageRow *row = TL2D::FindPackageTableRow(id);
  if (row != nullptr) std::memcpy(out.text, row->path, sizeof out.text);
  return out;
}

int32_t GetGraphicPackageStage(int32_t id) {
  std::lock_guard<std::mutex> lock(TL2D::GetGraphicPackageTableMutex());
  const GraphicPackageRow *row = TL2D::FindPackageTableRow(id);
  return row != nullptr ? row->stage : kUnknownPackageStage;
}

int32_t GetGraphicPackageTextureMode(int32_t id) {
  std::lock_guard<std::mutex> lock(TL2D::GetGraphicPackageTableMutex());
  const GraphicPackageRow *row = TL2D::FindPackageTableRow(id);
  return row != nullptr ? row->textureMode : kDefaultTextureMode;
}

TL2D::PackageSlot *FindLoadedGraphicPackage(int32_t id) {
  GraphicPackagePath path = GetGraphicPackagePath(id);
  if (path.text[0] == '\0') return nullptr;
  return TL2D::GetPackageSlotTable()->FindPackageByName(path.text);
}

bool FormatGraphicPackagePath(int32_t id, int32_t region, GraphicPackagePath *out) {
  std::lock_guard<std::mutex> lock(TL2D::GetGraphicPackageTableMutex());
  const GraphicPackageRow *row = TL2D::FindPackageTableRow(id);
  if (row == nullptr || row->pattern[0] == '\0') return false;
  const char *mark = std::strstr(row->pattern, "%s");
  if (mark == nullptr) {
    std::memcpy(out->text, row->pattern, sizeof out->text);
    return true;
  }
  if (region < 0 || region >= kRegionCodeCount) return false;
  const char *suffix = TL2D::GetGraphicPackageRows()->suffixes[region];
  if (suffix[0] == '\0') return false;
  int n = std::snprintf(out->text, sizeof out->text, "%.*s%s%s", static_cast<int>(mark - row->pattern),
                        row->pattern, suffix, mark + 2);
  return n > 0 && n < kGraphicPackagePathBytes;
}

void SetGraphicPackagePath(int32_t id, const char *path) {
  if (id < 0 || id >= kGraphicPackageCount || path == nullptr) return;
  std::lock_guard<std::mutex> lock(TL2D::GetGraphicPackageTableMutex());
  GraphicPackageRow *row = &TL2D::GetGraphicPackageRows()->rows[id];
  if (row->present) std::snprintf(row->path, sizeof row->path, "%s", path);
}
