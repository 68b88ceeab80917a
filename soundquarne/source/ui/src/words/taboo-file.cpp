// The taboo list's files, read whole through the platform file system, and
// the start-up load.
#include <string>

#include "kzm-log.h"
#include "kzm-vfs.h"
#include "ui-taboo.h"

namespace {

const char kTabooLogModule[] = "APP";
// A strip list takes the first line of at most this many bytes.
constexpr size_t kStripLineBytes = 8191;

// The file's bytes; false when it cannot be opened or read whole.
bool ReadWholeTabooFile(const char *path, std::string *bytes) {
  // A descriptor of 0 counts as a failed open here.
  int32_t fd = kzm_fs_open(path, KZM_O_RDONLY, 0644);
  if (fd <= 0) return false;
  kzm_stat status = {};
  // The size is capped because the read's count comes back as an int32_t and is compared with it
  // below, and the callers pass the size on as one.
  bool ok = kzm_fs_fstat(fd, &status) > 0 && status.st_size <= INT32_MAX;
  if (ok) {
    bytes->resize(static_cast<size_t>(status.st_size));
    int32_t read =
        bytes->empty() ? 0 : kzm_fs_read(fd, bytes->data(), static_cast<uint32_t>(bytes->size()));
    // A short read fails the whole file. An empty file skips the read and succeeds with no bytes.
    ok = read >= 0 && static_cast<size_t>(read) == bytes->size();
  }
  kzm_fs_close(fd);
  return ok;
}

}  // namespace

bool TabooList::LoadFile(const char *path, const char *fieldSeparators, const char *lineSeparators,
                         TabooLoadResult *result) {
  // An unreadable file returns before Load, so the lists keep what they held.
  std::string bytes;
  if (!ReadWholeTabooFile(path, &bytes)) {
    if (result) *result = {kTabooUnreadable, 0};
    return false;
  }
  return Load(bytes.data(), static_cast<int32_t>(bytes.size()), fieldSeparators, lineSeparators,
              result);
}

bool TabooList::LoadStripList(const char *path, const char *separators, const char *terminator,
                              bool clear) {
  std::string bytes;
  if (!ReadWholeTabooFile(path, &bytes)) return false;
  // The line ends at the first newline, at the end of the file or at the byte cap, whichever comes
  // first: a newline at offset 9000 still gives 8191 bytes. With clear set, an unreadable file
  // leaves the old strip list in place.
  size_t line = bytes.find('\n');
  if (line == std::string::npos) line = bytes.size();
  if (line > kStripLineBytes) line = kStripLineBytes;
  return LoadStripListFromMemory(bytes.data(), static_cast<int32_t>(line), separators, terminator,
                                 clear);
}

bool LoadTabooListAtStart() {
  TabooList *list = GetTabooList();
  TabooLoadResult result;
  if (!list->LoadFile(kTabooFilePath, ",", "\n", &result)) {
    // Only a list line failure carries a line number, counted from 3 for the first word list; the
    // other checks are named by text.
    if (result.check == kTabooListLine)
      log_warning(kTabooLogModule, "taboo file %s not loaded: line %d", kTabooFilePath,
                  result.line);
    else
      log_warning(kTabooLogModule, "taboo file %s not loaded: %s", kTabooFilePath,
                  DescribeTabooCheck(result.check));
    return false;
  }
  // Reached only after a successful load, so a failed one adds no built-in texts.
  list->AddBuiltInStripTexts();
  return true;
}
