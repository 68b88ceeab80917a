// The graphics package table: for every package id 0..268 the path of
// its package file below "/data/graphics/", its load stage and its
// texture mode. The rows come from the completed table file the content
// build writes; a row's path may carry "%s" for the language suffix of
// the cabinet's region, and is resolved to region 0 when the table is
// read. Ids the table does not hold have the empty path, stage 16 and
// texture mode 1. Every query copies under the table's mutex, so any
// thread may ask while the main thread resolves paths.
#ifndef TL2D_PACKAGE_TABLE_H
#define TL2D_PACKAGE_TABLE_H

#include <cstddef>
#include <cstdint>

#include "tl2d-package.h"

constexpr int32_t kGraphicPackageCount = 269;
// A package path with its terminating zero.
constexpr int32_t kGraphicPackagePathBytes = 260;
constexpr int32_t kUnknownPackageStage = 16;
constexpr int32_t kDefaultTextureMode = 1;
// Region codes 0..4 (J, K, A, Y, C) pick a language suffix.
constexpr int32_t kRegionCodeCount = 5;
constexpr const char *kGraphicPackageTableFile = "/data/graphics/package_table.xml";

struct GraphicPackagePath {
  char text[kGraphicPackagePathBytes];
};

// LoadGraphicPackageTable's codes.
constexpr int32_t kGraphicPackageTableUnreadable = -1;
constexpr int32_t kGraphicPackageTableNoDocument = -2;
constexpr int32_t kGraphicPackageTableBadRow = -5;

// Reads the completed table from the file system (kGraphicPackageTableFile
// when path is null), replacing the rows held. 0, or a negative code
// (-1 unreadable, -2 no table document, -5 a bad row); the table is then
// empty. With -2, *document_error (when given) is the document reader's
// code, or 0 for a document without a "packages" node.
int32_t LoadGraphicPackageTable(const char *path, int32_t *document_error = nullptr);
// The same from bytes in memory.
int32_t ParseGraphicPackageTable(const void *bytes, size_t size, int32_t *document_error = nullptr);
// Forgets every row.
void ClearGraphicPackageTable();

GraphicPackagePath GetGraphicPackagePath(int32_t id);
int32_t GetGraphicPackageStage(int32_t id);
int32_t GetGraphicPackageTextureMode(int32_t id);
// The slot whose file name is the id's path; null when none or the path is empty.
TL2D::PackageSlot *FindLoadedGraphicPackage(int32_t id);

// The id's path pattern with the suffix of the region; false for an id
// outside the table, a row without a path or a region without a suffix.
bool FormatGraphicPackagePath(int32_t id, int32_t region, GraphicPackagePath *out);
// Stores the id's path (ids outside the table are ignored).
void SetGraphicPackagePath(int32_t id, const char *path);

#endif
