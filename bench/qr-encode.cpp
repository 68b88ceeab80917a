// QR symbols beside libqrencode: one version-4 level-L symbol of 78 bytes
// (the QR texture's), and every version at level L filled to its capacity.
// The matrices may differ: the game chooses its mask by its own penalty.
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <vector>

#include "tl2d-qr.h"

namespace {

std::vector<unsigned char> payload(int length) {
  std::vector<unsigned char> bytes(length);
  for (int i = 0; i < length; ++i) bytes[i] = (unsigned char)(i * 37 + 11);
  return bytes;
}

int length_of(const benchmark::State &state) {
  return state.range(1) ? (int)state.range(1) : QrCapacity((int)state.range(0), kQrLevelL);
}

void BM_QrEncode(benchmark::State &state) {
  const int version = (int)state.range(0);
  std::vector<unsigned char> bytes = payload(length_of(state));
  std::vector<uint8_t> out(QrWidth(version) * QrWidth(version));
  for (auto _ : state)
    benchmark::DoNotOptimize(QrEncodeBytes(out.data(), bytes.data(), (int32_t)bytes.size(), version, kQrLevelL));
  state.SetItemsProcessed(state.iterations());
}

void BM_Libqrencode(benchmark::State &state) {
  const int version = (int)state.range(0);
  std::vector<unsigned char> bytes = payload(length_of(state));
  for (auto _ : state) {
    QRcode *code = QRcode_encodeData((int)bytes.size(), bytes.data(), version, QR_ECLEVEL_L);
    benchmark::DoNotOptimize(code);
    QRcode_free(code);
  }
  state.SetItemsProcessed(state.iterations());
}

void Symbols(benchmark::internal::Benchmark *b) {
  b->Args({4, 78})->Unit(benchmark::kMicrosecond);
  for (int version = kQrMinVersion; version <= kQrMaxVersion; ++version) b->Args({version, 0});
}

BENCHMARK(BM_QrEncode)->Apply(Symbols);
BENCHMARK(BM_Libqrencode)->Apply(Symbols);

}  // namespace

BENCHMARK_MAIN();
