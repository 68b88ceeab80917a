// The card-ID code: encoding and decoding 100,000 UIDs with our own Triple
// DES beside the cipher steps alone on Nettle's des3_encrypt/des3_decrypt
// under the same key. UIDs a second, and the ratio at the end.
#include <benchmark/benchmark.h>
#include <nettle/des.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "device-card-id.h"

namespace {

const int kUids = 100000;
double g_rate[2];

std::vector<CardIdRecord> MakeRecords() {
  std::vector<CardIdRecord> records(kUids);
  for (int i = 0; i < kUids; ++i) {
    CardIdRecord &r = records[i];
    r.kind = kCardIdKindIso15693;
    uint64_t bits = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(i + 1);
    std::memcpy(r.uid, &bits, 8);
    r.uid[7] = 0xE0;
    r.uid[6] = 0x04;
  }
  return records;
}

template <typename Pass>
void RunPasses(benchmark::State &state, double *rate, Pass &&pass) {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) pass();
  std::chrono::duration<double> s = std::chrono::steady_clock::now() - start;
  *rate = static_cast<double>(state.iterations()) * kUids / s.count();
  state.SetItemsProcessed(state.iterations() * kUids);
}

void BM_CardIdOwnDes(benchmark::State &state) {
  std::vector<CardIdRecord> records = MakeRecords();
  SetCardIdKey(nullptr);
  RunPasses(state, &g_rate[0], [&] {
    for (CardIdRecord &r : records) {
      uint8_t back[8];
      CardIdEncode(&r);
      CardIdDecode(back, r.code);
      benchmark::DoNotOptimize(back);
    }
  });
}
BENCHMARK(BM_CardIdOwnDes)->UseRealTime()->MinTime(1.0);

void BM_CardIdNettleDes3(benchmark::State &state) {
  std::vector<CardIdRecord> records = MakeRecords();
  uint8_t key[DES3_KEY_SIZE];
  for (size_t i = 0; i < sizeof key; ++i) key[i] = static_cast<uint8_t>(kCardIdDefaultKey[i] << 1);
  des3_ctx ctx;
  des3_set_key(&ctx, key);
  RunPasses(state, &g_rate[1], [&] {
    for (CardIdRecord &r : records) {
      uint8_t cipher[8], back[8];
      des3_encrypt(&ctx, 8, cipher, r.uid);
      des3_decrypt(&ctx, 8, back, cipher);
      benchmark::DoNotOptimize(back);
    }
  });
}
BENCHMARK(BM_CardIdNettleDes3)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_rate[0] > 0 && g_rate[1] > 0) {
    std::printf("UIDs encoded and decoded a second: own DES %.0f, nettle des3 %.0f, ratio %.2f\n", g_rate[0],
                g_rate[1], g_rate[0] / g_rate[1]);
  }
  return 0;
}
