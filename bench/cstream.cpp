// kzmlz compress streams against zlib on the same inputs, in one run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "kzm-cstream.h"
#include "kzm-heap.h"
#include "heap/heap-boot.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Called at the start of each kzmlz benchmark, but the static initialiser boots the heap only on
// the first call. The memory and the configuration are static too and last as long as the process.
void boot_heap() {
  static char memory[0x20000];
  static const kzm_heap_config config = kzm_heap_plain_config(1, 0);
  static bool booted = kzm_heap_boot(&config, memory, sizeof memory) == 0;
  (void)booted;
}

// Text made of a small vocabulary, so both sides find matches of many lengths.
Bytes sample_text(size_t size) {
  static const char *words[] = {"alarm ", "thread ", "mutex ", "cond ", "event ", "heap ",
                                "stream ", "the ", "of ", "and ", "config\n", "log ", "0x1f ",
                                "value=", "42 ", "node ", "<item>", "</item>\n"};
  // The fixed seed makes each call with the same size return the same text, so all benchmarks work
  // on equal input.
  std::mt19937 rng(7);
  Bytes out;
  while (out.size() < size) {
    const char *w = words[rng() % (sizeof words / sizeof words[0])];
    out.insert(out.end(), w, w + std::char_traits<char>::length(w));
  }
  // The last word may run past the wanted size and is cut off here.
  out.resize(size);
  return out;
}

// Runs one whole stream in memory. out_capacity must hold the complete result, since the output is
// never emptied midway; what is left unused at the end gives the length. With 73744 bytes of room
// and 60000 left over, 13744 are returned.
Bytes run_stream(uint32_t kind, const Bytes &input, size_t out_capacity) {
  Bytes out(out_capacity);
  cstream *s = cstream_create(kind);
  s->in = input.data();
  s->in_left = (int32_t)input.size();
  s->out = out.data();
  s->out_left = (int32_t)out.size();
  // A zero result means the stream can go on, so a second call with no input and a length of -1
  // tells it that the input has ended.
  if (!cstream_operate(s)) {
    s->in = nullptr;
    s->in_left = -1;
    cstream_operate(s);
  }
  out.resize(out.size() - s->out_left);
  cstream_destroy(s);
  return out;
}

Bytes zlib_deflate(const Bytes &input, int level) {
  // size goes in as the room available, here zlib's worst case for this input, and comes back as
  // the bytes written.
  uLongf size = compressBound(input.size());
  Bytes out(size);
  compress2(out.data(), &size, input.data(), input.size(), level);
  out.resize(size);
  return out;
}

void BM_kzmlz_deflate(benchmark::State &state) {
  boot_heap();
  Bytes input = sample_text(state.range(0));
  size_t packed = 0;
  for (auto _ : state) {
    // Leaves an eighth more than the input plus 16 bytes, for data that grows: 65536 bytes get
    // 73744.
    Bytes out = run_stream(CSTREAM_KIND_LZ77_DEFLATE, input, input.size() * 9 / 8 + 16);
    packed = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * input.size());
  // Packed over original size, so smaller is better.
  state.counters["ratio"] = (double)packed / input.size();
}

void BM_kzmlz_inflate(benchmark::State &state) {
  boot_heap();
  Bytes input = sample_text(state.range(0));
  // Packed once before the loop, so only unpacking is timed.
  Bytes packed = run_stream(CSTREAM_KIND_LZ77_DEFLATE, input, input.size() * 9 / 8 + 16);
  for (auto _ : state) {
    Bytes out = run_stream(CSTREAM_KIND_LZ77_INFLATE, packed, input.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * input.size());
}

void BM_zlib_deflate(benchmark::State &state) {
  Bytes input = sample_text(state.range(0));
  size_t packed = 0;
  for (auto _ : state) {
    Bytes out = zlib_deflate(input, (int)state.range(1));
    packed = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  // Counted in unpacked bytes in all four benchmarks, which keeps the rates comparable whatever
  // the compression.
  state.SetBytesProcessed(state.iterations() * input.size());
  state.counters["ratio"] = (double)packed / input.size();
}

void BM_zlib_inflate(benchmark::State &state) {
  Bytes input = sample_text(state.range(0));
  Bytes packed = zlib_deflate(input, Z_DEFAULT_COMPRESSION);
  for (auto _ : state) {
    // Allocated inside the loop on purpose of equal terms: run_stream also makes a new buffer for
    // each run.
    Bytes out(input.size());
    uLongf size = out.size();
    uncompress(out.data(), &size, packed.data(), packed.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * input.size());
}

BENCHMARK(BM_kzmlz_deflate)->Arg(64 << 10)->Arg(1 << 20);
// The second argument is the zlib level: 1 is its fastest, 6 its usual balance.
BENCHMARK(BM_zlib_deflate)->Args({64 << 10, 1})->Args({64 << 10, 6})->Args({1 << 20, 1})->Args({1 << 20, 6});
BENCHMARK(BM_kzmlz_inflate)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_zlib_inflate)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
