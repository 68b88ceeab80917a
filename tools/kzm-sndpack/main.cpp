// kzm-sndpack: packs sound banks with their name headers, and encodes WAVE
// files as ".t8v" Ogg Vorbis.
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-property.h"
#include "sndpack.h"

namespace {

constexpr size_t kHeapBytes = 64u << 20;

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-sndpack pack DESCRIPTION.xml BANK\n"
               "       kzm-sndpack encode IN.wav OUT.t8v\n"
               "  pack    writes the sound bank BANK (.q7w or .t8p) and its name header\n"
               "          (BANK with .def) from a bank description:\n"
               "            <soundbank>\n"
               "              <slot index=\"0\" name=\"SE_COIN\" source=\"coin.wav\"\n"
               "                    volumes=\"1 1 0\" pan=\"0\" loop_start=\"0\" loop_end=\"0\"/>\n"
               "            </soundbank>\n"
               "          sources are 16-bit WAVE (stored as PCM at 44,100 Hz) or Ogg Vorbis\n"
               "          (stored as is), named relative to the description\n"
               "  encode  writes an Ogg Vorbis stream of a 16-bit WAVE at 44,100 Hz\n"
               "The same input gives the same bytes.\n");
}

void write_to_stderr(const void *data, uint32_t size, void *) {
  std::fwrite(data, 1, size, stderr);
}

// Warnings only, and no log file, vexlo or network log.
std::vector<uint64_t> g_settings(1024);

property_node boot_settings() {
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                  g_settings.data(), (uint32_t)(g_settings.size() * 8));
  property_node_create(prop, nullptr, PROP_TYPE_STR, "config/log/level", "warning");
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/file/enable", 0);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/vexlo/enable", 0);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/enable_netlog", 0);
  return property_search(prop, nullptr, "/config");
}

int run(const std::string &command, const std::string &in, const std::string &out) {
  std::string error;
  bool ok = command == "pack" ? sndpack::PackBank(in, out, &error)
                              : sndpack::EncodeFile(in, out, &error);
  if (!ok) std::fprintf(stderr, "kzm-sndpack: %s\n", error.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    usage(stdout);
    return 0;
  }
  if (argc != 4 || (std::strcmp(argv[1], "pack") && std::strcmp(argv[1], "encode"))) {
    usage(stderr);
    return 2;
  }
  void *heap = mmap(nullptr, kHeapBytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (heap == MAP_FAILED) {
    std::fprintf(stderr, "kzm-sndpack: cannot map the heap: %s\n", std::strerror(errno));
    return 1;
  }
  kzm_boot_mini(boot_settings(), heap, (int32_t)kHeapBytes, nullptr, write_to_stderr, nullptr);
  int rc = run(argv[1], argv[2], argv[3]);
  kzm_shutdown();
  munmap(heap, kHeapBytes);
  return rc;
}
