// The animation package viewer's folder listing: the entries of a folder
// below the graphics folder that the file page lists (packages and
// folders), the categories that narrow them and the folder path the
// viewer walks. Fixed tables, so browsing allocates nothing.
#ifndef DEVTEST_VIEWER_H
#define DEVTEST_VIEWER_H

#include <cstdint>

namespace TeldaneTest {

constexpr int32_t kViewerNameSize = 256;
constexpr int32_t kViewerMaxEntries = 2048;
extern const char kViewerGraphicsFolder[];  // "/data/graphics/"

enum ViewerCategory : int32_t {
  kViewerCategorySys,  // neither an animation number ("0123.") nor an "i_" name
  kViewerCategoryAnm,
  kViewerCategoryInt,
  kViewerCategoryAll,
  kViewerCategoryCount
};

bool IsInViewerCategory(const char *name, int32_t category);
// Not ".", and a folder or a name that contains ".ifs".
bool IsViewerListedEntry(const char *name, bool folder);

// The folder (relative to the graphics folder, starting with "/") after
// entering an entry of it: "../" goes one folder up, never above the
// graphics folder; a path that would need kViewerNameSize characters or
// more falls back to "/".
void EnterViewerFolder(char *folder, const char *entry);
// The platform path of an entry of the folder, and the package path the
// package loader takes (relative, no leading "/"); false when it does not fit.
bool MakeViewerFsPath(const char *folder, const char *entry, char *path, int32_t size);
bool MakeViewerPackagePath(const char *folder, const char *entry, char *path, int32_t size);

struct ViewerListing {
  char folder[kViewerNameSize];
  char entries[kViewerMaxEntries][kViewerNameSize];  // folders end in "/"
  int32_t count;
  int32_t filter[kViewerMaxEntries];
  int32_t filtered;

  void Clear();
  // A listed entry joins while there is room; false otherwise.
  bool Add(const char *name, bool folder);
  // Byte order, so that a folder lists alike on every host.
  void Sort();
  void ApplyCategory(int32_t category);
  // The filtered entry, or null outside the filter.
  const char *Filtered(int32_t index) const;
};

// Enters the entry and lists the new folder through the platform's file
// system (sorted, then filtered by the category); a folder that cannot be
// opened lists nothing.
void ReadViewerFolder(ViewerListing *listing, const char *entry, int32_t category);

}  // namespace TeldaneTest

#endif
