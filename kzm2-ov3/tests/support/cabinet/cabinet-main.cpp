// A cabinet for the LAN tests: boots the platform core, then runs the
// commands read from standard input, one per line, and prints each
// result followed by a line with a single ".". Besides the library's calls
// it has a crafted-peer mode that sends find-circle datagrams with any
// header from port 5854, laid out here and not taken from the library.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "cabinet-commands.h"
#include "kzm-boot.h"
#include "kzm-log.h"
#include "kzm-property.h"
#include "share.h"

namespace {

const char kCoreConfig[] =
    "<config><log><vexlo><enable __type=\"bool\">0</enable></vexlo></log>"
    "<sntp><ov_on __type=\"bool\">0</ov_on></sntp>"
    "<thread><nr_thread __type=\"u16\">96</nr_thread><nr_event __type=\"u16\">64</nr_event>"
    "<nr_mutex __type=\"u16\">128</nr_mutex></thread>"
    "<fs><root><fstype __type=\"str\">fs</fstype><device __type=\"str\">.</device>"
    "<option __type=\"str\">posix=1</option></root>"
    "<mounttable_selector __type=\"str\">boot</mounttable_selector><mounttable>"
    "<vfs name=\"boot\" fstype=\"fs\" dst=\"/dev/nvram\" src=\"nvram\" opt=\"posix=1\"/>"
    "</mounttable></fs></config>";

FILE *g_log = nullptr;

void to_log(const void *data, uint32_t size, void *) {
  if (g_log) {
    std::fwrite(data, 1, size, g_log);
    std::fflush(g_log);
  }
}

// The boot configuration is read before the core runs, so through a
// callback rather than a descriptor.
size_t g_config_at = 0;
int32_t read_config(uint32_t, void *buffer, uint32_t size, void *) {
  size_t n = std::min<size_t>(size, sizeof kCoreConfig - 1 - g_config_at);
  std::memcpy(buffer, kCoreConfig + g_config_at, n);
  g_config_at += n;
  return (int32_t)n;
}

}  // namespace

// Arguments: a log file (or "-" for none). The working directory is the
// cabinet's own.
int main(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], "-") != 0) g_log = std::fopen(argv[1], "a");
  std::vector<char> memory(1 << 16);
  property config = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                    memory.data(), (uint32_t)memory.size());
  if (!config || property_read(config, nullptr, read_config, 0) < 0) return 2;
  std::vector<char> heap(64u << 20);
  // Each finalize of the share would wait out its server's accept of a second.
  share_fscache_server_set_accept_timeout(50);
  kzm_boot(property_search(config, nullptr, "/config"), heap.data(), (int32_t)heap.size(), nullptr,
           to_log, nullptr);
  std::string line;
  char buffer[4096];
  cabinet::Session session;
  while (std::fgets(buffer, sizeof buffer, stdin)) {
    line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    bool more = cabinet::Run(&session, line);
    std::printf(".\n");
    std::fflush(stdout);
    if (!more) break;
  }
  cabinet::Finish(&session);
  kzm_shutdown();
  property_destroy(config);
  if (g_log) std::fclose(g_log);
  return 0;
}
