// Folders are named as the mount table names them, relative to the working
// directory, which is the platform's root folder.
#include "device-folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kTextSize = 256;

struct device_folder {
  std::string path;  // as the table names it
  std::string dst;   // the mount point it serves
};

std::string attribute(property_node entry, const char *name) {
  char text[kTextSize] = "";
  if (!property_search(nullptr, entry, name)) return "";
  if (property_node_refer(nullptr, entry, name, PROP_TYPE_ATTR, text, sizeof text - 1) < 0) return "";
  return text;
}

// The value of "mirror_device=" in a comma-separated option text, or "".
std::string mirror_device(const std::string &options) {
  const std::string key = "mirror_device=";
  for (size_t start = 0; start <= options.size();) {
    size_t end = options.find(',', start);
    if (end == std::string::npos) end = options.size();
    std::string option = options.substr(start, end - start);
    if (option.rfind(key, 0) == 0) return option.substr(key.size());
    start = end + 1;
  }
  return "";
}

std::vector<device_folder> table_folders(property_node config) {
  std::vector<device_folder> folders;
  property_node entry = property_search(nullptr, config, "/fs/mounttable/vfs");
  for (; entry; entry = property_node_traversal(entry, PROP_TRAVERSE_NEXT_SAME)) {
    std::string fstype = attribute(entry, "fstype@"), dst = attribute(entry, "dst@");
    if (fstype != "fs" && fstype != "nvram2") continue;
    folders.push_back({attribute(entry, "src@"), dst});
    if (fstype == "nvram2") {
      std::string mirror = mirror_device(attribute(entry, "opt@"));
      if (!mirror.empty()) folders.push_back({mirror, dst});
    }
  }
  return folders;
}

std::string working_folder() {
  char *cwd = getcwd(nullptr, 0);
  std::string folder = cwd ? cwd : ".";
  std::free(cwd);
  return folder;
}

// "" when the folder is a folder that can be written, else why not.
std::string refusal(const std::string &path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return errno == ENOENT ? "is missing" : std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "is not a folder";
  if (access(path.c_str(), W_OK | X_OK) != 0) return std::string("cannot be written: ") + std::strerror(errno);
  return "";
}

}  // namespace

bool device_folders_ready(property_node config) {
  for (const device_folder &folder : table_folders(config)) {
    std::string why = folder.path.empty() ? "is not named" : refusal(folder.path);
    if (why.empty()) continue;
    std::fprintf(stderr,
                 "kzm-launcher: the folder \"%s\" (served as %s) %s in %s; run the launcher in a state "
                 "folder as scripts/run prepares it (raw, nvram/a, nvram/b, prop, data and g_drive)\n",
                 folder.path.c_str(), folder.dst.c_str(), why.c_str(), working_folder().c_str());
    return false;
  }
  return true;
}
