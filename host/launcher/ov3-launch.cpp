// The online-service client's part of the launcher: reads the "ov3" node
// of its configuration and boots the library with it. A working folder
// that keeps its cabinet's own configuration ("prop/ov3-config-<dest><spec>.xml",
// the file the game links at "/mnt/ov3-config.xml") is booted with that
// one; else the launcher boots with the file it ships (next to it, else in
// the source tree), whose model names the working folder's file.
#include "ov3-launch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kzm-log.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "memory-document.h"
#include "module-run.h"
#include "ov3.h"

namespace {

constexpr char kFileName[] = "ov3-config.xml";
constexpr char kCoinFileName[] = "coin.xml";
constexpr char kCoinSettings[] = "/dev/nvram/coin.xml";
constexpr uint32_t kFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE;
// The library reads the settings into as much (its pos/sz_opt_buf default).
constexpr uint32_t kCoinSettingsBuffer = 10240;
constexpr char kLauncherModule[] = "launcher";

std::vector<uint64_t> g_memory;
property g_document = nullptr;
bool g_booted = false;

// A shipped file next to the launcher, else the source tree's.
std::string shipped_path(const char *name, const std::string &source) {
  std::string folder = launcher_folder();
  if (!folder.empty() && access((folder + name).c_str(), R_OK) == 0) return folder + name;
  return source;
}

std::string source_folder() {
  std::string source = KZM_LAUNCHER_SOURCE_OV3_CONFIG;
  return source.substr(0, source.rfind('/') + 1);
}

void drop_document() {
  if (g_document) property_destroy(g_document);
  g_document = nullptr;
}

// The document at path with its "ov3" node, in g_document; false after one
// message on stderr.
bool load(const std::string &path) {
  drop_document();
  std::string text;
  if (int error = host_file_read(path.c_str(), HOST_CONFIG_MAX_SIZE, &text)) {
    std::fprintf(stderr, "kzm-launcher: cannot read %s: %s\n", path.c_str(), std::strerror(error));
    return false;
  }
  g_memory.assign(1 << 13, 0);
  if (!text.empty())
    g_document = property_mem_read(text.data(), (uint32_t)text.size(), kFlags, g_memory.data(),
                                   (uint32_t)(g_memory.size() * sizeof(uint64_t)));
  if (!g_document || !property_search(g_document, nullptr, "/ov3")) {
    std::fprintf(stderr, "kzm-launcher: %s has no readable \"ov3\" node\n", path.c_str());
    drop_document();
    return false;
  }
  return true;
}

// One letter of the model ("soft/dest", "soft/spec"), or 0.
char model_letter(const char *field) {
  char value[8] = "";
  std::string path = std::string("/ov3/soft/") + field;
  if (property_node_refer(g_document, nullptr, path.c_str(), PROP_TYPE_STR, value, sizeof value) < 0 ||
      !value[0] || value[1])
    return 0;
  return value[0];
}

std::string working_folder_path(char destination, char specification) {
  char path[64];
  std::snprintf(path, sizeof path, "prop/ov3-config-%c%c.xml", destination, specification);
  return path;
}

// The working folder's file replaces the shipped one whenever it is there:
// one that cannot be read stops the launcher rather than booting the
// cabinet with settings it was not given. Its model must be the one its
// name says, the file the game looks for.
bool load_working_folder_file(std::string *path) {
  char destination = model_letter("dest"), specification = model_letter("spec");
  if (!destination || !specification) return true;
  std::string working = working_folder_path(destination, specification);
  struct stat st;
  if (lstat(working.c_str(), &st) != 0 && errno == ENOENT) return true;
  if (!load(working)) return false;
  if (model_letter("dest") != destination || model_letter("spec") != specification) {
    std::fprintf(stderr, "kzm-launcher: %s does not name destination %c and specification %c in \"soft\"\n",
                 working.c_str(), destination, specification);
    drop_document();
    return false;
  }
  *path = working;
  return true;
}

// Whether the stored coin settings read as a document with its "coin"
// node: an empty or garbage file (both copies of the store damaged alike)
// reads as nothing.
bool coin_settings_readable() {
  std::vector<uint64_t> buffer(kCoinSettingsBuffer / sizeof(uint64_t));
  property settings = property_file_read(kCoinSettings, PROP_FLAG_READ, buffer.data(), kCoinSettingsBuffer);
  bool readable = settings && property_search(settings, nullptr, "/coin");
  if (settings) property_destroy(settings);
  return readable;
}

// The library stops without the operator's coin settings: a first boot
// gets the shipped defaults, and so does a store whose settings are
// damaged, which is logged (the operator's values are lost either way).
void ensure_coin_settings() {
  kzm_stat st;
  if (kzm_fs_lstat(kCoinSettings, &st) == 1) {
    if (coin_settings_readable()) return;
    log_warning(kLauncherModule, "the coin settings %s are damaged: the shipped defaults replace them",
                kCoinSettings);
  }
  std::string text;
  host_file_read(shipped_path(kCoinFileName, source_folder() + kCoinFileName).c_str(), HOST_CONFIG_MAX_SIZE,
                 &text);
  int32_t fd = kzm_fs_open(kCoinSettings, KZM_O_WRONLY | KZM_O_CREAT | KZM_O_TRUNC, 0644);
  if (fd < 0) return;
  kzm_fs_write(fd, text.data(), (uint32_t)text.size());
  kzm_fs_close(fd);
}

}  // namespace

bool ov3_launch_boot() {
  std::string path = shipped_path(kFileName, KZM_LAUNCHER_SOURCE_OV3_CONFIG);
  if (!load(path) || !load_working_folder_file(&path)) return false;
  std::printf("online-service configuration: %s\n", path.c_str());
  std::fflush(stdout);
  ensure_coin_settings();
  ov3_boot(property_search(g_document, nullptr, "/ov3"));
  g_booted = true;
  return true;
}

void ov3_launch_shutdown() {
  if (g_booted) ov3_shutdown();
  g_booted = false;
  drop_document();
}

std::string ov3_launch_model() {
  if (!g_document) return "";
  std::string model;
  for (const char *field : {"model", "dest", "spec", "rev", "ext"}) {
    char value[64] = "";
    std::string path = std::string("/ov3/soft/") + field;
    if (property_node_refer(g_document, nullptr, path.c_str(), PROP_TYPE_STR, value, sizeof value) < 0 ||
        !value[0])
      return "";
    if (!model.empty()) model += ':';
    model += value;
  }
  return model;
}
