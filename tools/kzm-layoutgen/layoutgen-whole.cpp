// Whether a written package reads whole. The image file system opens a
// file only when its extent lies within the package, and the engine reads
// only the files a movie asks for: a package cut short (a stub's above
// all) would load without every file being opened.
#include <cstring>
#include <vector>

#include "kzm-vfs.h"
#include "layoutgen.h"

namespace layoutgen {

namespace {

constexpr const char *kWholeMount = "/layoutgen_whole";

std::string inner(const std::string &path) { return path.substr(std::strlen(kWholeMount) + 1); }

bool opens_every_file(const std::string &folder, std::string *error) {
  int32_t dd = kzm_fs_opendir(folder.c_str());
  if (dd <= 0) return *error = "the package is broken: a folder does not list", false;
  std::vector<std::string> names;
  while (const char *name = kzm_fs_readdir(dd))
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) names.push_back(name);
  kzm_fs_closedir(dd);
  for (const std::string &name : names) {
    std::string path = folder + "/" + name;
    kzm_stat st;
    if (kzm_fs_lstat(path.c_str(), &st) != 1) return *error = "the package is broken: no '" + inner(path) + "'", false;
    if (st.st_type == KZM_ST_TYPE_DIR) {
      if (!opens_every_file(path, error)) return false;
      continue;
    }
    int32_t fd = kzm_fs_open(path.c_str(), KZM_O_RDONLY, 0);
    if (fd <= 0) return *error = "the package is broken: '" + inner(path) + "' is not within it", false;
    kzm_fs_close(fd);
  }
  return true;
}

}  // namespace

bool PackageReadsWhole(const std::string &file, std::string *error) {
  if (kzm_fs_mount(kWholeMount, file.c_str(), "imagefs", nullptr) <= 0)
    return *error = "the package is broken: it does not mount", false;
  bool whole = opens_every_file(kWholeMount, error);
  kzm_fs_umount(kWholeMount);
  return whole;
}

}  // namespace layoutgen
