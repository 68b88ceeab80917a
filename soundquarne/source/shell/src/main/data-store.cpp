// The data store. The mount table is opened from the game configuration's
// own node, so the document must stay alive while it is open.
#include "data-store.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app-debug-config.h"
#include "kzm-log.h"
#include "kzm-mdigest.h"
#include "kzm-vfs.h"

namespace {

const char kDataStoreModule[] = "App";
const char kTableName[] = "all";
const char kQcFile[] = "/mnt/g_drive/jrmfact00.txt";
const char kOfficeFile[] = "/mnt/g_drive/jrmoffice00.txt";

int32_t g_table = -1;
bool g_linked = false;

bool FileThere(const char *path) {
  kzm_stat st;
  return kzm_fs_lstat(path, &st) == 1;
}

std::string HexDigest(const uint8_t *digest, uint32_t size) {
  std::string hex;
  char pair[3];
  for (uint32_t i = 0; i < size; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

bool SameHex(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

std::string Attribute(property_node entry, const char *name) {
  char text[256] = "";
  if (!property_search(nullptr, entry, name)) return "";
  if (property_node_refer(nullptr, entry, name, PROP_TYPE_ATTR, text, sizeof text - 1) < 0) return "";
  return text;
}

// The host folders the table's "fs" entries serve, relative to the working
// directory (the platform's root folder), must be there: a missing one
// would mount as an empty tree and the game would run on without its data.
bool ServedFoldersThere(property_node table) {
  property_node entry = property_search(nullptr, table, "/vfs");
  for (; entry; entry = property_node_traversal(entry, PROP_TRAVERSE_NEXT_SAME)) {
    if (Attribute(entry, "fstype@") != "fs") continue;
    std::string src = Attribute(entry, "src@");
    struct stat st;
    if (stat(src.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    log_warning(kDataStoreModule,
                "the folder \"%s\" (served as %s) is missing; run the game in a state folder as scripts/run "
                "prepares it (raw, nvram/a, nvram/b, prop, data and g_drive)",
                src.c_str(), Attribute(entry, "dst@").c_str());
    return false;
  }
  return true;
}

}  // namespace

bool MountDataStore(const GameConfig *config) {
  if (g_table >= 0) return true;
  // The platform's boot leaves the RAM file system to the game: a built
  // MIX's wave and chart and the packages read whole mount on it.
  int32_t ramfs = kzm_fs_addfs(kzm_fs_ramfs_driver());
  if (ramfs <= 0) {
    log_warning(kDataStoreModule, "cannot add the RAM file system (%08x)", (unsigned)ramfs);
    return false;
  }
  property_node node = GetGameMountTable(config);
  if (!node) {
    log_warning(kDataStoreModule, "%s has no \"config/mounttable\"", config->path.c_str());
    return false;
  }
  if (!ServedFoldersThere(node)) return false;
  int32_t table = kzm_fs_mounttable_open_node(config->document.prop, node);
  if (table < 0) {
    log_warning(kDataStoreModule, "cannot open the mount table (%08x)", (unsigned)table);
    return false;
  }
  int32_t mounted = kzm_fs_mounttable_mount(table, kTableName);
  if (mounted <= 0) {
    log_warning(kDataStoreModule, "cannot mount the data store (%08x)", (unsigned)mounted);
    kzm_fs_mounttable_close(table);
    return false;
  }
  g_table = table;
  return true;
}

void UnmountDataStore() {
  if (g_linked) kzm_fs_umount(APP_SERVICE_CONFIG_LINK);
  g_linked = false;
  if (g_table < 0) return;
  kzm_fs_mounttable_umount(g_table, kTableName);
  kzm_fs_mounttable_close(g_table);
  g_table = -1;
}

bool LinkServiceConfig(char destination, char specification) {
  char target[64];
  std::snprintf(target, sizeof target, "/prop/ov3-config-%c%c.xml", destination, specification);
  if (!FileThere(target)) {
    log_warning(kDataStoreModule, "no online-service configuration %s", target);
    return false;
  }
  if (g_linked) return true;
  int32_t rc = kzm_fs_mount(APP_SERVICE_CONFIG_LINK, target, "link", nullptr);
  if (rc < 0) {
    log_warning(kDataStoreModule, "cannot link %s at %s (%08x)", target, APP_SERVICE_CONFIG_LINK, (unsigned)rc);
    return false;
  }
  g_linked = true;
  return true;
}

void ReadCabinetModes(const GameConfig *config) {
  CApplicationConfig &settings = GetApplicationConfig();
  settings.SetInt("qc_mode", FileThere(kQcFile) ? 1 : 0);
  int32_t office = 0;
  if (!config->office_md5.empty() && FileThere(kOfficeFile)) {
    uint8_t digest[MDIGEST_MAX_SIZE];
    uint32_t size = mdigest_calc_file(MDIGEST_MD5, kOfficeFile, digest, sizeof digest);
    office = size && SameHex(HexDigest(digest, size), config->office_md5) ? 1 : 0;
  }
  settings.SetInt("office_mode", office);
  log_info(kDataStoreModule, "qc_mode = %d, office_mode = %d", settings.GetInt("qc_mode"), office);
}
