#include "debug/host-file.h"

#include <errno.h>
#include <sys/stat.h>

#include <string>

int MakeParentFolders(const char *path) {
  std::string folder = path;
  for (size_t at = folder.find('/'); at != std::string::npos; at = folder.find('/', at + 1)) {
    std::string part = folder.substr(0, at);
    if (part.empty()) continue;
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return -errno;
  }
  return 0;
}

bool HostFileExists(const char *path) {
  struct stat status;
  return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}
