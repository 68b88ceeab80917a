// The utility library's package paths beside well-known libraries: the
// orglz decoder of texture images against zlib and LZ4 on the same texture
// data, fed in 1-byte and 64 KiB pieces, and the read of a 20 MB package
// into a host that only counts what it is given against reading the
// package's files raw. The ratios close the run.
#include <benchmark/benchmark.h>
#include <lz4frame.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-rate.h"
#include "ixa-utils.h"
#include "kzm-vfs.h"
#include "lz/ixau-orglz.h"
#include "ngppack.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 512 * 512 pixels of 4 bytes make 1 MiB of texture data, which is 16 output strips of 64 KiB.
constexpr uint32_t kSide = 512;
constexpr size_t kStrip = 64 * 1024;

const Bytes &texture_data() {
  // Built on first use and then kept. The benchmarks fetch their input before the timed loop, so
  // making it is never measured, and the fixed seed gives each decoder the same pixels.
  static const Bytes data = [] {
    ngppack::Pixels pixels;
    pixels.seed = 11;
    Bytes out;
    std::string error;
    ngppack::BuildPixels(pixels, "", ngppack::FormatNumber("rgba8888"), kSide, kSide, ngppack::Order::Native, &out,
                         &error);
    return out;
  }();
  return data;
}

const Bytes &orglz_data() {
  static const Bytes data = ngppack::OrglzEncode(texture_data().data(), texture_data().size());
  return data;
}

const Bytes &zlib_data() {
  static const Bytes data = [] {
    // The size goes in as the capacity of the buffer and comes back as the compressed length,
    // which the resize then trims to.
    uLongf size = compressBound(texture_data().size());
    Bytes out(size);
    compress2(out.data(), &size, texture_data().data(), texture_data().size(), 6);
    out.resize(size);
    return out;
  }();
  return data;
}

const Bytes &lz4_data() {
  static const Bytes data = [] {
    // The bound holds for the preferences it was asked with, so the null here and the null in the
    // compress call must stay the same.
    Bytes out(LZ4F_compressFrameBound(texture_data().size(), nullptr));
    out.resize(LZ4F_compressFrame(out.data(), out.size(), texture_data().data(), texture_data().size(), nullptr));
    return out;
  }();
  return data;
}

// Rates of decoders by piece size (0: 1 byte, 1: 64 KiB), and of the two
// package reads.
double g_orglz[2], g_zlib[2], g_lz4[2], g_read, g_raw;

// Picks the result slot for a benchmark argument: 1 goes to slot 0 and 65536 to slot 1, the order
// in which main prints them.
size_t piece_index(int64_t piece) { return piece == 1 ? 0 : 1; }

void BM_orglz_decode(benchmark::State &state) {
  size_t piece = (size_t)state.range(0);
  const Bytes &in = orglz_data();
  Bytes out(kStrip);
  bench_rate_meter meter{&g_orglz[piece_index(state.range(0))], texture_data().size()};
  for (auto _ : state) {
    size_t produced = 0;
    // The decoder takes no context argument, so its state is shared by all calls. Each pass
    // therefore resets it and sets an output strip before the first input piece.
    orglz_reset();
    orglz_set_output(out.data(), kStrip);
    for (size_t at = 0; at < in.size(); at += piece) {
      orglz_set_input(in.data() + at, (uint32_t)std::min(piece, in.size() - at));
      // A full strip is counted and the same buffer is handed out again, with the current input
      // piece still in work. Another result ends the loop and the next piece is fed.
      while (orglz_decode_mem() == IXAU_E_LZ_FULL) {
        produced += kStrip;
        orglz_set_output(out.data(), kStrip);
      }
    }
    // Adds the part of the last strip that was filled. Fifteen full strips and a last one with no
    // space left give 15 * 65536 + 65536 = 1048576 bytes, the whole texture.
    produced += kStrip - orglz_output_space();
    benchmark::DoNotOptimize(produced);
  }
  meter.stop((int64_t)state.iterations());
  state.SetBytesProcessed((int64_t)(state.iterations() * texture_data().size()));
}
BENCHMARK(BM_orglz_decode)->Arg(1)->Arg(65536);

void BM_zlib_inflate(benchmark::State &state) {
  size_t piece = (size_t)state.range(0);
  const Bytes &in = zlib_data();
  Bytes out(kStrip);
  bench_rate_meter meter{&g_zlib[piece_index(state.range(0))], texture_data().size()};
  for (auto _ : state) {
    // Zeroed fields select zlib's default allocator and tell inflateInit that there is no input
    // yet. The stream is set up and torn down inside the timed pass, whereas the LZ4 context below
    // is reused.
    z_stream z = {};
    inflateInit(&z);
    size_t produced = 0;
    for (size_t at = 0; at < in.size(); at += piece) {
      z.next_in = const_cast<Bytef *>(in.data() + at);
      z.avail_in = (uInt)std::min(piece, in.size() - at);
      while (z.avail_in > 0) {
        // Each call writes over the same strip; only the number of bytes produced is kept.
        z.next_out = out.data();
        z.avail_out = kStrip;
        int rc = inflate(&z, Z_NO_FLUSH);
        produced += kStrip - z.avail_out;
        // After the end of the stream inflate takes no more input, so without this break leftover
        // bytes would keep the loop running forever.
        if (rc == Z_STREAM_END) break;
      }
    }
    inflateEnd(&z);
    benchmark::DoNotOptimize(produced);
  }
  meter.stop((int64_t)state.iterations());
  state.SetBytesProcessed((int64_t)(state.iterations() * texture_data().size()));
}
BENCHMARK(BM_zlib_inflate)->Arg(1)->Arg(65536);

void BM_lz4_decode(benchmark::State &state) {
  size_t piece = (size_t)state.range(0);
  const Bytes &in = lz4_data();
  Bytes out(kStrip);
  LZ4F_dctx *context = nullptr;
  LZ4F_createDecompressionContext(&context, LZ4F_VERSION);
  bench_rate_meter meter{&g_lz4[piece_index(state.range(0))], texture_data().size()};
  for (auto _ : state) {
    // Starts a new frame on the context that was allocated once before timing.
    LZ4F_resetDecompressionContext(context);
    size_t produced = 0;
    for (size_t at = 0; at < in.size(); at += piece) {
      size_t left = std::min(piece, in.size() - at), used = 0;
      while (used < left) {
        // Both sizes work in two directions: going in they are the room and the input left, coming
        // back they are the bytes written and read. They must be set again before each call.
        size_t out_size = kStrip, in_size = left - used;
        LZ4F_decompress(context, out.data(), &out_size, in.data() + at + used, &in_size, nullptr);
        used += in_size;
        produced += out_size;
        // A call that neither reads nor writes would otherwise be repeated without end.
        if (in_size == 0 && out_size == 0) break;
      }
    }
    benchmark::DoNotOptimize(produced);
  }
  meter.stop((int64_t)state.iterations());
  LZ4F_freeDecompressionContext(context);
  state.SetBytesProcessed((int64_t)(state.iterations() * texture_data().size()));
}
BENCHMARK(BM_lz4_decode)->Arg(1)->Arg(65536);

// ---- the 20 MB package ----

constexpr int kTextures = 5;
constexpr uint16_t kPackageSide = 1024;  // 4 MB of rgba8888 each
// The pixel bytes a complete read must deliver. write_package sets it, so that has to run before
// the package benchmarks.
size_t g_package_bytes;
size_t g_counted;

uint32_t count_create(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 1; }
void count_destroy(uint32_t) {}
void count_image(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t width, int32_t rows, const void *) {
  // Adds up the rows of each call, so an image may arrive whole or in strips: 16 rows of 1024
  // pixels add 65536 bytes. The cast comes first so that the product is computed in size_t.
  g_counted += (size_t)width * rows * 4;
}
void *heap_malloc(void *, size_t size) { return malloc(size); }
void *heap_realloc(void *, void *block, size_t size) { return realloc(block, size); }
void heap_free(void *, void *block) { free(block); }
void quiet(const char *, const char *) {}

const ixau_texture_callbacks kCounting = {count_create, count_destroy, count_image, nullptr,
                                          heap_malloc,  heap_realloc,  heap_free};

std::string g_root;
// The pixel files by the paths kzm_fs_open takes, starting at /big; write_package writes the same
// files under g_root.
std::vector<std::string> g_files;

void write_package() {
  ngppack::Package p;
  p.name = "big";
  p.textures = ngppack::TextureList{"none", {}};
  for (int i = 0; i < kTextures; i++) {
    ngppack::Texture t;
    t.name = "t" + std::to_string(i);
    t.format = "rgba8888";
    t.width = t.height = kPackageSide;
    ngppack::Image image;
    image.name = "i" + std::to_string(i);
    // The edges are given as twice the pixel position, so 2048 spans the full 1024 pixels of the
    // side.
    uint16_t rect[4] = {0, 2 * kPackageSide, 0, 2 * kPackageSide};
    std::copy(rect, rect + 4, image.uvrect);
    std::copy(rect, rect + 4, image.imgrect);
    image.pixels.seed = (uint32_t)i;
    t.images.push_back(image);
    p.textures->textures.push_back(t);
    g_files.push_back("/big/" + ngppack::ItemPath("tex", image.name));
  }
  std::string error;
  if (!ngppack::WritePackage(p, "", g_root + "/big", &error)) std::fprintf(stderr, "%s\n", error.c_str());
  // 5 * 1024 * 1024 * 4 = 20971520 bytes.
  g_package_bytes = (size_t)kTextures * kPackageSide * kPackageSide * 4;
}

void BM_package_read(benchmark::State &state) {
  bench_rate_meter meter{&g_read, g_package_bytes};
  for (auto _ : state) {
    g_counted = 0;
    // Each pass brings the library up, reads, releases the package and shuts down again, so no
    // pass finds the package already loaded. The log hooks are set anew after every init.
    ixau_init(nullptr, &kCounting);
    for (int32_t level = 1; level <= 4; level++) ixau_command(IXAU_CMD_SET_LOG_HOOK, level, &quiet);
    ixau_ngp_read("big", "/big", 0);
    ixau_package_control(IXAU_PACKAGE_RELEASE, IXAU_ALL_ID, nullptr);
    ixau_term();
    // A rate only means something if all pixels arrived, so the counted bytes must match exactly.
    if (g_counted != g_package_bytes) state.SkipWithError("the package was not read whole");
  }
  meter.stop((int64_t)state.iterations());
  state.SetBytesProcessed((int64_t)(state.iterations() * g_package_bytes));
}
BENCHMARK(BM_package_read)->Unit(benchmark::kMillisecond);

void BM_package_files_raw(benchmark::State &state) {
  Bytes buffer(128 * 1024);
  bench_rate_meter meter{&g_raw, g_package_bytes};
  for (auto _ : state) {
    size_t total = 0;
    for (const std::string &file : g_files) {
      int32_t fd = kzm_fs_open(file.c_str(), KZM_O_RDONLY, 0644);
      // Reads until a call returns zero or less. With this buffer a 4 MB file takes at least 32
      // reads.
      for (int32_t got; (got = kzm_fs_read(fd, buffer.data(), (uint32_t)buffer.size())) > 0;) total += (size_t)got;
      kzm_fs_close(fd);
    }
    benchmark::DoNotOptimize(total);
  }
  meter.stop((int64_t)state.iterations());
  state.SetBytesProcessed((int64_t)(state.iterations() * g_package_bytes));
}
BENCHMARK(BM_package_files_raw)->Unit(benchmark::kMillisecond);

// A rate stays zero when its benchmark was filtered out on the command line; the ratio is then 0
// instead of a division by zero.
double ratio(double ours, double theirs) { return theirs > 0 ? ours / theirs : 0; }

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  // The root must exist before the package is written into it, and it is removed only after the
  // last benchmark has read from it.
  g_root = bench_boot_in_temp_root("ixau_package", 64u << 20);
  write_package();
  benchmark::RunSpecifiedBenchmarks();
  const char *pieces[2] = {"1-byte", "64 KiB"};
  for (int i = 0; i < 2; i++)
    std::printf("orglz decode, %s pieces: %.0f MB/s, vs zlib %.2f, vs LZ4 %.2f\n", pieces[i], g_orglz[i] / 1e6,
                ratio(g_orglz[i], g_zlib[i]), ratio(g_orglz[i], g_lz4[i]));
  std::printf("package read %.0f MB/s, vs its files read raw %.2f\n", g_read / 1e6, ratio(g_read, g_raw));
  bench_shutdown_temp_root(g_root);
  benchmark::Shutdown();
  return 0;
}
