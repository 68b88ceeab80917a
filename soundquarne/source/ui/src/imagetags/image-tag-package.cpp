// Which packages a tag may load, and their load requests.
#include <cstring>

#include "imagetags/image-tags.h"
#include "tl2d-package-loader.h"
#include "ui-image-tags.h"

// The loader's stage for packages that inline images request, and its
// "no time limit".
static constexpr int32_t kImagePackageStage = 5;
static constexpr int32_t kImagePackageNoTimeLimit = 0x7FFFFFFF;

bool IsSafeImagePackageName(const char *name) {
  size_t length = std::strlen(name);
  if (length == 0 || length > kImageTagNameBytes - 1) return false;
  if (name[0] == '/') return false;
  return std::strstr(name, "..") == nullptr && std::strchr(name, '\\') == nullptr;
}

void PreloadImagePackage(const char *package) {
  if (package == nullptr || package[0] == '\0' || !IsSafeImagePackageName(package)) return;
  if (GraphicUtility::IsPackageFileLoaded(package)) return;
  RequestImagePackage(package);
}

TL2D::PackageSlot *RequestImagePackage(const char *package) {
  return GraphicUtility::LoadPackageByPath(package, kImagePackageStage, kImagePackageNoTimeLimit, 0);
}

void PreloadImageTags(const char *text) {
  InlineImageList list;
  ParseMarkupParams(&list, text);
  for (const InlineImageItem &item : list.items) PreloadImagePackage(item.package);
}
