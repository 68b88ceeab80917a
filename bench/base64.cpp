// Base64 encode and decode of 4 KiB beside OpenSSL's block coder.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <vector>

#include "kzm-base64.h"

namespace {

// Times encoding and decoding of one fixed 4096-byte pattern; each decoder's text is made by its
// own library's encoder before the timed loop. Rates count binary bytes in both directions.
constexpr int kInput = 4096;
// Rounds up to whole groups: 4098 / 3 = 1366, so 5464 characters with padding.
constexpr int kText = (kInput + 2) / 3 * 4;

std::vector<unsigned char> input() {
  std::vector<unsigned char> bytes(kInput);
  // As 131 is odd, each run of 256 bytes holds every value once: 7, 138, 13 and on.
  for (int i = 0; i < kInput; ++i) bytes[i] = (unsigned char)(i * 131 + 7);
  return bytes;
}

void BM_KzmEncode(benchmark::State &state) {
  auto bytes = input();
  std::vector<char> text(kText + 1);
  for (auto _ : state)
    benchmark::DoNotOptimize(base64_encode(text.data(), (int32_t)text.size(), bytes.data(), kInput));
  state.SetBytesProcessed(state.iterations() * kInput);
}

void BM_OpenSslEncode(benchmark::State &state) {
  auto bytes = input();
  // EVP_EncodeBlock adds a closing NUL.
  std::vector<unsigned char> text(kText + 1);
  for (auto _ : state) benchmark::DoNotOptimize(EVP_EncodeBlock(text.data(), bytes.data(), kInput));
  state.SetBytesProcessed(state.iterations() * kInput);
}

void BM_KzmDecode(benchmark::State &state) {
  auto bytes = input();
  std::vector<char> text(kText + 1);
  base64_encode(text.data(), (int32_t)text.size(), bytes.data(), kInput);
  // Decoding overwrites the source bytes, already encoded above.
  for (auto _ : state)
    benchmark::DoNotOptimize(base64_decode(bytes.data(), kInput, text.data(), kText));
  state.SetBytesProcessed(state.iterations() * kInput);
}

void BM_OpenSslDecode(benchmark::State &state) {
  auto bytes = input();
  std::vector<unsigned char> text(kText + 1);
  EVP_EncodeBlock(text.data(), bytes.data(), kInput);
  // EVP_DecodeBlock writes padding as zero bytes too: 1366 * 3 = 4098, two beyond the input.
  std::vector<unsigned char> out(kInput + 3);
  for (auto _ : state) benchmark::DoNotOptimize(EVP_DecodeBlock(out.data(), text.data(), kText));
  state.SetBytesProcessed(state.iterations() * kInput);
}

}  // namespace

BENCHMARK(BM_KzmEncode);
BENCHMARK(BM_OpenSslEncode);
BENCHMARK(BM_KzmDecode);
BENCHMARK(BM_OpenSslDecode);
BENCHMARK_MAIN();
