// The online-service client's part of the launcher: reads the "ov3" node
// of the configuration it ships (next to the launcher, else in the source
// tree) and boots the library with it.
#include "ov3-launch.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kzm-property.h"
#include "kzm-vfs.h"
#include "ov3.h"

namespace {

constexpr char kFileName[] = "ov3-config.xml";
constexpr char kCoinFileName[] = "coin.xml";
constexpr char kCoinSettings[] = "/dev/nvram/coin.xml";
constexpr uint32_t kFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE;

std::vector<uint64_t> g_memory;
property g_document = nullptr;
bool g_booted = false;

// A shipped file next to the launcher, else the source tree's.
std::string shipped_path(const char *name, const std::string &source) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    std::string path(self, (size_t)n);
    path.erase(path.rfind('/') + 1);
    path += name;
    if (access(path.c_str(), R_OK) == 0) return path;
  }
  return source;
}

// A folder opens like a file but fails its first read; the stream's own
// read turns that into its bad state (and an empty text) where the buffer
// iterator would throw.
std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text.append(chunk, (size_t)in.gcount());
  return in.bad() ? std::string() : text;
}

// The library stops without the operator's coin settings: a first boot
// gets the shipped defaults.
void ensure_coin_settings() {
  kzm_stat st;
  if (kzm_fs_lstat(kCoinSettings, &st) == 1) return;
  std::string dir = KZM_LAUNCHER_SOURCE_OV3_CONFIG;
  std::string text = read_file(shipped_path(kCoinFileName, dir.substr(0, dir.rfind('/') + 1) + kCoinFileName));
  int32_t fd = kzm_fs_open(kCoinSettings, KZM_O_WRONLY | KZM_O_CREAT | KZM_O_TRUNC, 0644);
  if (fd < 0) return;
  kzm_fs_write(fd, text.data(), (uint32_t)text.size());
  kzm_fs_close(fd);
}

}  // namespace

bool ov3_launch_boot() {
  std::string path = shipped_path(kFileName, KZM_LAUNCHER_SOURCE_OV3_CONFIG);
  std::string text = read_file(path);
  g_memory.assign(1 << 13, 0);
  g_document = !text.empty() ? property_mem_read(text.data(), (uint32_t)text.size(), kFlags, g_memory.data(),
                                      (uint32_t)(g_memory.size() * sizeof(uint64_t)))
                  : nullptr;
  property_node node = g_document ? property_search(g_document, nullptr, "/ov3") : nullptr;
  if (!node) {
    std::fprintf(stderr, "kzm-launcher: %s has no readable \"ov3\" node\n", path.c_str());
    return false;
  }
  ensure_coin_settings();
  ov3_boot(node);
  g_booted = true;
  return true;
}

void ov3_launch_shutdown() {
  if (g_booted) ov3_shutdown();
  g_booted = false;
  if (g_document) property_destroy(g_document);
  g_document = nullptr;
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
