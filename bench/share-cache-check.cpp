// The full check of a 64 MiB cache file (header, then the MD5 of the
// content read in 16 KiB pieces) beside OpenSSL's MD5 over the same bytes
// read the same way; the ratio of the two rates closes the run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "bench-boot.h"
#include "bench-rate.h"
#include "kzm-crc.h"
#include "share.h"

namespace {

constexpr size_t kContent = 64u << 20;
std::string g_path;
double g_rate[2];

// A complete cache file with a header that claims the content's MD5.
void make_file() {
  std::vector<uint8_t> content(kContent);
  uint32_t x = 12345;
  for (uint8_t &b : content) b = (uint8_t)((x = x * 1103515245u + 12345u) >> 24);
  share_fscache_info info = {};
  info.size = (int32_t)kContent;
  EVP_Digest(content.data(), content.size(), info.md5, nullptr, EVP_md5(), nullptr);
  uint8_t header[kShareHeaderSize];
  share_header_encode(&info, header);
  g_path = "/tmp/share-cache-bench-" + std::to_string(getpid());
  FILE *f = std::fopen(g_path.c_str(), "wb");
  std::fwrite(header, 1, sizeof header, f);
  std::fwrite(content.data(), 1, content.size(), f);
  std::fclose(f);
}

void BM_ShareFullCheck(benchmark::State &state) {
  bench_rate_meter m{&g_rate[0], kContent};
  for (auto _ : state) {
    share_fscache_info info;
    if (share_fscache_check_path(g_path.c_str(), false, &info) != (int32_t)kContent || !info.verified)
      state.SkipWithError("check failed");
  }
  m.stop((int64_t)state.iterations());
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kContent);
}

void BM_OpenSslMd5(benchmark::State &state) {
  bench_rate_meter m{&g_rate[1], kContent};
  std::vector<uint8_t> buffer(16384);
  for (auto _ : state) {
    int fd = open(g_path.c_str(), O_RDONLY);
    lseek(fd, kShareHeaderSize, SEEK_SET);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;) EVP_DigestUpdate(ctx, buffer.data(), (size_t)n);
    uint8_t md5[16];
    EVP_DigestFinal_ex(ctx, md5, nullptr);
    EVP_MD_CTX_free(ctx);
    close(fd);
    benchmark::DoNotOptimize(md5);
  }
  m.stop((int64_t)state.iterations());
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kContent);
}

BENCHMARK(BM_ShareFullCheck)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSslMd5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench_boot_mini(64u << 20, nullptr);
  make_file();
  benchmark::RunSpecifiedBenchmarks();
  if (g_rate[0] > 0 && g_rate[1] > 0)
    std::printf("MiB per second: full check %.0f, OpenSSL MD5 %.0f, ratio %.2f\n", g_rate[0] / 1048576.0,
                g_rate[1] / 1048576.0, g_rate[0] / g_rate[1]);
  std::fflush(stdout);
  benchmark::Shutdown();
  unlink(g_path.c_str());
  // The platform stays up until the process ends: nothing is torn down.
  std::_Exit(0);
}
