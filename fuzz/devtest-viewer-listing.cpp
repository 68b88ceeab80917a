// Any bytes as the entries of a folder: a byte whose low bit marks a
// folder and whose upper bits give the name's length, then the name. The
// entries go through the listing filter, the byte order and every
// category, and each listed folder is entered in turn, so the folder path
// and its fallback, the package paths and the way back up all run. The
// folder always starts with "/" and stays shorter than its field; every
// filtered entry is a listed one of its category.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "devtest-viewer.h"
#include "fuzz-support.h"

namespace {

using TeldaneTest::kViewerNameSize;

void check_folder(const char *folder) { check(folder[0] == '/' && std::strlen(folder) < (size_t)kViewerNameSize); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::unique_ptr<TeldaneTest::ViewerListing> listing(new TeldaneTest::ViewerListing);
  listing->Clear();
  std::snprintf(listing->folder, sizeof listing->folder, "/");
  size_t at = 0;
  while (at < size) {
    const bool folder = (data[at] & 1) != 0;
    const size_t length = std::min<size_t>(data[at] >> 1, size - at - 1);
    const std::string name(reinterpret_cast<const char *>(data + at + 1), length);
    at += 1 + length;
    const bool listed = TeldaneTest::IsViewerListedEntry(name.c_str(), folder);
    const int32_t before = listing->count;
    check(listing->Add(name.c_str(), folder) == (listed && before < TeldaneTest::kViewerMaxEntries));
  }
  listing->Sort();
  for (int32_t i = 1; i < listing->count; ++i) check(std::strcmp(listing->entries[i - 1], listing->entries[i]) <= 0);
  for (int32_t category = 0; category <= TeldaneTest::kViewerCategoryCount; ++category) {
    listing->ApplyCategory(category);
    check(listing->filtered >= 0 && listing->filtered <= listing->count);
    for (int32_t i = 0; i < listing->filtered; ++i)
      check(TeldaneTest::IsInViewerCategory(listing->Filtered(i), category));
    check(listing->Filtered(listing->filtered) == nullptr);
  }
  char walked[kViewerNameSize] = "/";
  for (int32_t i = 0; i < listing->count; ++i) {
    const char *entry = listing->entries[i];
    char path[kViewerNameSize];
    if (TeldaneTest::MakeViewerPackagePath(walked, entry, path, (int32_t)sizeof path))
      check(path[0] != '/' || entry[0] == '/');
    const size_t length = std::strlen(entry);
    if (length == 0 || entry[length - 1] != '/') continue;
    TeldaneTest::EnterViewerFolder(walked, entry);
    check_folder(walked);
  }
  return 0;
}
