#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ifspack.h"
#include "ngppack-fail.h"
#include "ngppack-files.h"

namespace ngppack {

namespace {

bool fail_on_file(std::string *error, const std::string &what, const std::string &path) {
  return fail(error, what + " '" + path + "': " + std::strerror(errno));
}

int remove_entry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

}  // namespace

bool IsPlainName(const std::string &name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  return true;
}

bool IsPlainPath(const std::string &path) {
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('/', start);
    if (!IsPlainName(path.substr(start, slash == std::string::npos ? slash : slash - start)))
      return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

bool MakeFolders(const std::string &path, std::string *error) {
  for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
    std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
      return fail_on_file(error, "cannot create the folder", part);
    if (at == std::string::npos) return true;
  }
}

bool WriteHostFile(const std::string &path, const void *data, size_t size, std::string *error) {
  size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash), error))
    return false;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail_on_file(error, "cannot create", path);
  bool ok = ifspack::WriteAll(fd, data, size);
  if (close(fd) != 0) ok = false;
  return ok || fail_on_file(error, "cannot write", path);
}

bool RemoveTree(const std::string &path, std::string *error) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT || fail_on_file(error, "cannot read", path);
  if (nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS) != 0)
    return fail_on_file(error, "cannot remove", path);
  return true;
}

}  // namespace ngppack
