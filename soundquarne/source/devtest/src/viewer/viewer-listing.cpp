// The viewer's folder listing. "../" pops a folder rather than appending,
// since the package loader refuses a ".." component and a listing above
// the graphics folder would show nothing it can open.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "devtest-viewer.h"
#include "kzm-fs.h"
#include "kzm-vfs.h"

namespace TeldaneTest {
namespace {

constexpr int32_t kViewerAnimationDigits = 4;

bool IsAnimationNumberName(const char *name) {
  for (int32_t i = 0; i < kViewerAnimationDigits; ++i)
    if (!std::isdigit((unsigned char)name[i])) return false;
  return name[kViewerAnimationDigits] == '.';
}

bool IsInterfaceName(const char *name) { return std::strncmp(name, "i_", 2) == 0; }

void LeaveViewerFolder(char *folder) {
  size_t length = std::strlen(folder);
  if (length <= 1) return;
  length -= 1;  // the folder's own "/"
  while (length > 0 && folder[length - 1] != '/') --length;
  folder[length > 0 ? length : 1] = '\0';
}

const char *WithoutLeadingSlash(const char *folder) {
  while (*folder == '/') ++folder;
  return folder;
}

bool IsViewerFolderOnDisk(const char *folder, const char *name) {
  char path[kViewerNameSize * 2];
  if (!MakeViewerFsPath(folder, name, path, (int32_t)sizeof path)) return false;
  kzm_stat status;
  return kzm_fs_lstat(path, &status) >= 0 && status.st_type == KZM_ST_TYPE_DIR;
}

}  // namespace

const char kViewerGraphicsFolder[] = "/data/graphics/";

bool IsInViewerCategory(const char *name, int32_t category) {
  switch (category) {
    case kViewerCategorySys:
      return !IsAnimationNumberName(name) && !IsInterfaceName(name);
    case kViewerCategoryAnm:
      return IsAnimationNumberName(name);
    case kViewerCategoryInt:
      return IsInterfaceName(name);
    case kViewerCategoryAll:
      return true;
    default:
      return false;
  }
}

bool IsViewerListedEntry(const char *name, bool folder) {
  if (std::strcmp(name, ".") == 0) return false;
  return folder || std::strstr(name, ".ifs") != nullptr;
}

void EnterViewerFolder(char *folder, const char *entry) {
  if (std::strcmp(entry, "../") == 0) {
    LeaveViewerFolder(folder);
    return;
  }
  if (std::strlen(folder) + std::strlen(entry) >= (size_t)kViewerNameSize) {
    std::snprintf(folder, kViewerNameSize, "/");
    return;
  }
  std::strcat(folder, entry);
}

bool MakeViewerFsPath(const char *folder, const char *entry, char *path, int32_t size) {
  const int32_t written =
      std::snprintf(path, (size_t)size, "%s%s%s", kViewerGraphicsFolder, WithoutLeadingSlash(folder), entry);
  return written >= 0 && written < size;
}

bool MakeViewerPackagePath(const char *folder, const char *entry, char *path, int32_t size) {
  const int32_t written = std::snprintf(path, (size_t)size, "%s%s", WithoutLeadingSlash(folder), entry);
  return written >= 0 && written < size;
}

void ViewerListing::Clear() {
  count = 0;
  filtered = 0;
}

bool ViewerListing::Add(const char *name, bool folder) {
  if (count >= kViewerMaxEntries || !IsViewerListedEntry(name, folder)) return false;
  std::snprintf(entries[count], kViewerNameSize, "%s%s", name, folder ? "/" : "");
  ++count;
  return true;
}

void ViewerListing::Sort() {
  int32_t order[kViewerMaxEntries];
  std::iota(order, order + count, 0);
  std::sort(order, order + count, [this](int32_t a, int32_t b) { return std::strcmp(entries[a], entries[b]) < 0; });
  static char sorted[kViewerMaxEntries][kViewerNameSize];
  for (int32_t i = 0; i < count; ++i) std::memcpy(sorted[i], entries[order[i]], kViewerNameSize);
  std::memcpy(entries, sorted, sizeof(entries[0]) * (size_t)count);
}

void ViewerListing::ApplyCategory(int32_t category) {
  filtered = 0;
  for (int32_t i = 0; i < count; ++i)
    if (IsInViewerCategory(entries[i], category)) filter[filtered++] = i;
}

const char *ViewerListing::Filtered(int32_t index) const {
  return index >= 0 && index < filtered ? entries[filter[index]] : nullptr;
}

void ReadViewerFolder(ViewerListing *listing, const char *entry, int32_t category) {
  EnterViewerFolder(listing->folder, entry);
  listing->Clear();
  char path[kViewerNameSize * 2];
  const int32_t dd =
      MakeViewerFsPath(listing->folder, "", path, (int32_t)sizeof path) ? kzm_fs_opendir(path) : -1;
  if (dd >= 0) {
    while (const char *name = kzm_fs_readdir(dd)) {
      if (listing->count >= kViewerMaxEntries) break;
      if (std::strcmp(name, ".") == 0) continue;
      listing->Add(name, IsViewerFolderOnDisk(listing->folder, name));
    }
    kzm_fs_closedir(dd);
  }
  listing->Sort();
  listing->ApplyCategory(category);
}

}  // namespace TeldaneTest
