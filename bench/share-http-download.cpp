// A 64 MiB direct download into the file cache (the web handler, its MD5
// check and the cache file's writes, no rate limit) beside libcurl's easy
// interface fetching the same file from the same local server into a plain
// file; the ratio of the two rates closes the run.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-rate.h"
#include "kzm-std.h"
#include "kzm-url.h"
#include "net/net.h"
#include "package-server/package-server.h"
#include "share.h"

namespace {

constexpr size_t kContent = 64u << 20;
std::string g_url;
uint8_t g_md5[16];
double g_rate[2];
int g_round = 0;

// The cache holds every round's copy; the direct limit is off (develop
// mode keeps the configured 0); no peer server. The pool sits under the
// benchmark's own root folder.
void boot_share() {
  kzm_net_boot(nullptr);  // the minimal boot has no network
  std::filesystem::create_directories("fscache");
  std_setenv("/env/profile/soft_id_code", "JRM:J:A:A:2026121700");
  std_setenv("/env/profile/system_id", "0123456789ABCDEF");
  std::ofstream("share-config.xml") << "<share><pool_dir __type=\"str\">/fscache</pool_dir>"
                                       "<max_size __type=\"u64\">1000000000</max_size>"
                                       "<server><max_bps_direct __type=\"u32\">0</max_bps_direct></server></share>";
  static const char kDebug[] = "<fscache><enable_server __type=\"bool\">0</enable_server></fscache>";
  static std::vector<uint64_t> debug_memory(512);
  property debug = property_mem_read(kDebug, sizeof kDebug - 1, PROP_FLAG_READ, debug_memory.data(),
                                     (uint32_t)(debug_memory.size() * 8));
  share_boot(nullptr, "/share-config.xml", property_search(debug, nullptr, "/fscache"));
}

void make_served_file() {
  std::vector<uint8_t> content(kContent);
  uint32_t x = 12345;
  for (uint8_t &b : content) b = (uint8_t)((x = x * 1103515245u + 12345u) >> 24);
  EVP_Digest(content.data(), content.size(), g_md5, nullptr, EVP_md5(), nullptr);
  std::filesystem::create_directories("served");
  std::ofstream("served/big.bin", std::ios::binary)
      .write(reinterpret_cast<const char *>(content.data()), (std::streamsize)content.size());
}

// An entry of its own each round, listed with the file's size and sum.
share_fscache_entry *listed_entry() {
  std::string alias = "bench/big-" + std::to_string(g_round++);
  share_fid fid;
  share_fid_from_alias(alias.c_str(), &fid);
  share_fscache_entry *e = share_fscache_entry_find(&fid, true);
  if (!e) return nullptr;
  share_entry_lock(e);
  e->size = (int32_t)kContent;
  std::memcpy(e->sum, g_md5, sizeof g_md5);
  share_entry_unlock(e);
  return e;
}

void BM_ShareDirectDownload(benchmark::State &state) {
  url_object *url = url_parse(g_url.c_str(), 0);
  bench_rate_meter m{&g_rate[0], kContent};
  for (auto _ : state) {
    share_fscache_entry *e = listed_entry();
    if (!e) {
      state.SkipWithError("no entry");
      break;
    }
    share_worker w = {e};
    int32_t reason = 0;
    int32_t result = share_proto_http(&w, url, &reason);
    share_entry_lock(e);
    bool complete = e->state == 5;
    share_entry_unlock(e);
    share_fscache_entry_release(e);
    if (result != SHARE_PROTO_DONE || !complete) state.SkipWithError("download failed");
  }
  m.stop((int64_t)state.iterations());
  url_release(url);
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kContent);
}

size_t write_to_file(char *data, size_t size, size_t count, void *file) {
  return std::fwrite(data, size, count, static_cast<FILE *>(file)) * size;
}

void BM_CurlDownload(benchmark::State &state) {
  bench_rate_meter m{&g_rate[1], kContent};
  for (auto _ : state) {
    FILE *out = std::fopen("curl.bin", "wb");
    CURL *curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, g_url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_to_file);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, out);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    bool whole = std::ftell(out) == (long)kContent;
    std::fclose(out);
    if (code != CURLE_OK || !whole) state.SkipWithError("curl failed");
  }
  m.stop((int64_t)state.iterations());
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kContent);
}

BENCHMARK(BM_ShareDirectDownload)->UseRealTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurlDownload)->UseRealTime()->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::string dir = bench_boot_in_temp_root("share-http", 64u << 20);
  std::filesystem::current_path(dir);
  make_served_file();
  ov3test::PackageServer server(KZM_PACKAGE_SERVER);
  if (!server.Start(dir + "/served", dir + "/server.log")) {
    std::fprintf(stderr, "package server did not start\n");
    return 1;
  }
  g_url = server.Url("/big.bin");
  curl_global_init(CURL_GLOBAL_DEFAULT);
  boot_share();
  benchmark::RunSpecifiedBenchmarks();
  if (g_rate[0] > 0 && g_rate[1] > 0)
    std::printf("MB per second: direct download into the cache %.0f, libcurl to a file %.0f, ratio %.2f\n",
                g_rate[0] / 1e6, g_rate[1] / 1e6, g_rate[0] / g_rate[1]);
  std::fflush(stdout);
  benchmark::Shutdown();
  server.Stop();
  std::error_code error;
  std::filesystem::remove_all(dir, error);
  // The platform stays up until the process ends: nothing is torn down.
  std::_Exit(0);
}
