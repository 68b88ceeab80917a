// The attached displays' ids on Linux: every connector of the DRM folder
// whose status is "connected" gives the id in its EDID. Connectors are
// taken in name order so the ids text is the same on every start.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "device-monitor.h"
#include "kzm-log.h"
#include "monitor/monitor-edid.h"

namespace {

const char kDefaultDrmFolder[] = "/sys/class/drm";
std::string g_drm_folder = kDefaultDrmFolder;

// At most limit bytes of a file; false when it does not open.
bool ReadSmallFile(const std::string &path, std::vector<uint8_t> *bytes, size_t limit) {
  FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  bytes->resize(limit);
  size_t got = std::fread(bytes->data(), 1, limit, file);
  std::fclose(file);
  bytes->resize(got);
  return true;
}

bool IsConnected(const std::string &connector) {
  std::vector<uint8_t> status;
  const char kConnected[] = "connected";
  if (!ReadSmallFile(connector + "/status", &status, 32)) return false;
  size_t length = sizeof kConnected - 1;
  return status.size() >= length && std::memcmp(status.data(), kConnected, length) == 0 &&
         (status.size() == length || status[length] == '\n');
}

std::vector<std::string> ConnectorNames(const std::string &folder) {
  std::vector<std::string> names;
  DIR *dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent *entry = readdir(dir)) {
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

void SetMonitorDrmFolder(const char *folder) { g_drm_folder = folder ? folder : kDefaultDrmFolder; }

int32_t CMonitorDevice::EnumerateMonitorIds(char ids[kMonitorIdsSize]) {
  ids[0] = '\0';
  size_t used = 0;
  int32_t count = 0;
  for (const std::string &name : ConnectorNames(g_drm_folder)) {
    std::string connector = g_drm_folder + "/" + name;
    if (!IsConnected(connector)) continue;
    std::vector<uint8_t> edid;
    char id[kMonitorIdTextSize];
    if (!ReadSmallFile(connector + "/edid", &edid, 256) || MonitorIdFromEdid(edid.data(), edid.size(), id) != 0) {
      log_warning("MonitorDevice", "%s: no readable EDID, skipped", name.c_str());
      continue;
    }
    size_t length = std::strlen(id) + (count > 0 ? 1 : 0);
    if (used + length >= kMonitorIdsSize) break;
    std::snprintf(ids + used, kMonitorIdsSize - used, "%s%s", count > 0 ? "&" : "", id);
    used += length;
    ++count;
  }
  return count;
}
