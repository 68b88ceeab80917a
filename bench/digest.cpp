// Digest throughput beside libcrypto's, on the same buffers in one run.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <vector>

#include "kzm-mdigest.h"

namespace {

// Measures bytes per second for four digests at 64 bytes, 4 KiB and 1 MiB, with one wrapper per
// digest and library feeding a shared loop for its side. Both loops build their input here, so
// equal sizes mean equal bytes. The pattern is n * 131 + 7 cut to a byte: 7, 138, then 269 - 256 =
// 13.
std::vector<uint8_t> message(size_t size) {
  std::vector<uint8_t> data(size);
  for (size_t n = 0; n < size; ++n) data[n] = static_cast<uint8_t>(n * 131 + 7);
  return data;
}

void ours(benchmark::State &state, uint32_t kind) {
  std::vector<uint8_t> data = message(static_cast<size_t>(state.range(0)));
  uint8_t out[MDIGEST_MAX_SIZE];
  for (auto _ : state) {
    // A whole digest is made per pass, so set-up and final padding are timed too and weigh most at
    // 64 bytes. The narrowing to 32 bits loses nothing at the registered sizes, the largest being
    // 1048576.
    mdigest_calc(kind, data.data(), static_cast<uint32_t>(data.size()), out, sizeof out);
    benchmark::DoNotOptimize(out);
  }
  // Turns the result into a rate: 1000 passes at 4096 bytes count as 4096000 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void libcrypto(benchmark::State &state, const EVP_MD *md) {
  std::vector<uint8_t> data = message(static_cast<size_t>(state.range(0)));
  uint8_t out[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  for (auto _ : state) {
    EVP_Digest(data.data(), data.size(), out, &size, md, nullptr);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Md5_Kzm(benchmark::State &state) { ours(state, MDIGEST_MD5); }
void BM_Md5_Libcrypto(benchmark::State &state) { libcrypto(state, EVP_md5()); }
void BM_Sha1_Kzm(benchmark::State &state) { ours(state, MDIGEST_SHA1); }
void BM_Sha1_Libcrypto(benchmark::State &state) { libcrypto(state, EVP_sha1()); }
void BM_Sha256_Kzm(benchmark::State &state) { ours(state, MDIGEST_SHA256); }
void BM_Sha256_Libcrypto(benchmark::State &state) { libcrypto(state, EVP_sha256()); }
void BM_Sha512_Kzm(benchmark::State &state) { ours(state, MDIGEST_SHA512); }
void BM_Sha512_Libcrypto(benchmark::State &state) { libcrypto(state, EVP_sha512()); }

BENCHMARK(BM_Md5_Kzm)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Md5_Libcrypto)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Sha1_Kzm)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Sha1_Libcrypto)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Sha256_Kzm)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Sha256_Libcrypto)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Sha512_Kzm)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_Sha512_Libcrypto)->Arg(64)->Arg(4096)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
