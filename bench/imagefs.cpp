// Reads from a file inside a mounted image package beside plain POSIX pread
// of the same bytes in a host file and beside the bare block read they come
// down to, and the mount time of a package of 10,000 entries.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-mdigest.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "bench-boot.h"

namespace {

constexpr size_t kHeapSize = 64u << 20;
constexpr size_t kDataSize = 32u << 20;
constexpr uint32_t kRead = 4096;
constexpr uint32_t kBuildFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE;
constexpr uint32_t kType2s32 = 20;
constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 99;  // with the folders: 10,000 entries

std::string g_root;
int g_host_fd = -1;
int g_package_host_fd = -1;
off_t g_package_data_offset;
int32_t g_package_fd;

void put_be32(std::vector<uint8_t> *out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back((uint8_t)(v >> shift));
}

// A package: header with fingerprint, the tree in the binary encoding,
// then the data area.
std::vector<uint8_t> package(property doc, const std::vector<uint8_t> &data) {
  property_node_stat stat;
  int32_t worksize = property_node_query_stat(doc, nullptr, &stat);
  int32_t length = property_query_size(doc);
  std::vector<uint8_t> region((size_t)length);
  property_mem_write(doc, region.data(), (uint32_t)length);
  std::vector<uint8_t> out;
  put_be32(&out, 0x6cad8f89u);
  put_be32(&out, 0x0002fffdu);
  put_be32(&out, 0);
  put_be32(&out, (uint32_t)worksize);
  put_be32(&out, (uint32_t)(36 + region.size()));
  out.resize(36);
  mdigest_calc(MDIGEST_MD5, region.data(), (uint32_t)region.size(), out.data() + 20, 16);
  out.insert(out.end(), region.begin(), region.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

void write_host(const std::string &name, const std::vector<uint8_t> &bytes) {
  FILE *f = std::fopen((g_root + name).c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void make_packages() {
  std::vector<uint8_t> data(kDataSize);
  uint32_t x = 1;
  for (uint8_t &b : data) b = (uint8_t)((x = x * 1103515245u + 12345u) >> 16);
  write_host("/data.bin", data);

  std::vector<uint64_t> memory(1u << 20);
  property doc =
      property_create(kBuildFlags | PROP_FLAG_BINARY, memory.data(), (uint32_t)(memory.size() * 8));
  property_node top = property_node_create(doc, nullptr, PROP_TYPE_VOID, "imgfs");
  int32_t whole[2] = {0, (int32_t)kDataSize};
  property_node_create(doc, top, kType2s32, "data_Ebin", whole);
  std::vector<uint8_t> bytes = package(doc, data);
  g_package_data_offset = (off_t)(bytes.size() - data.size());
  write_host("/data.ifs", bytes);

  doc =
      property_create(kBuildFlags | PROP_FLAG_BINARY, memory.data(), (uint32_t)(memory.size() * 8));
  top = property_node_create(doc, nullptr, PROP_TYPE_VOID, "imgfs");
  for (int d = 0; d < kFolders; ++d) {
    std::string folder = "d" + std::to_string(d);
    property_node dir = property_node_create(doc, top, PROP_TYPE_VOID, folder.c_str());
    for (int f = 0; f < kFilesPerFolder; ++f) {
      int32_t extent[2] = {f, 1};
      std::string name = "f" + std::to_string(f) + "_Etxt";
      property_node_create(doc, dir, kType2s32, name.c_str(), extent);
    }
  }
  write_host("/many.ifs", package(doc, std::vector<uint8_t>(kFilesPerFolder, 'x')));
}

void boot_kzm() {
  g_root = bench_boot_in_temp_root("imagefs", kHeapSize);
  make_packages();
  g_host_fd = open((g_root + "/data.bin").c_str(), O_RDONLY);
  g_package_host_fd = open((g_root + "/data.ifs").c_str(), O_RDONLY);
  kzm_fs_mount("/pkg", "/data.ifs", "imagefs", nullptr);
  g_package_fd = kzm_fs_open("/pkg/data.bin", KZM_O_RDONLY, 0);
}

void shutdown_kzm() {
  kzm_fs_close(g_package_fd);
  kzm_fs_umount("/pkg");
  close(g_host_fd);
  close(g_package_host_fd);
  bench_shutdown_temp_root(g_root);
}

uint64_t random_block(uint64_t *x) {
  *x = *x * 6364136223846793005u + 1442695040888963407u;
  return (*x >> 33) % (kDataSize / kRead);
}

void BM_ImagefsSequential4K(benchmark::State &state) {
  std::vector<uint8_t> buffer(kRead);
  kzm_fs_lseek(g_package_fd, 0, 0);
  for (auto _ : state) {
    if (kzm_fs_read(g_package_fd, buffer.data(), kRead) != (int32_t)kRead)
      kzm_fs_lseek(g_package_fd, 0, 0);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kRead);
}
BENCHMARK(BM_ImagefsSequential4K);

void BM_PosixPreadSequential4K(benchmark::State &state) {
  std::vector<uint8_t> buffer(kRead);
  off_t at = 0;
  for (auto _ : state) {
    if (pread(g_host_fd, buffer.data(), kRead, at) != (ssize_t)kRead) at = 0;
    at = (at + kRead) % (off_t)kDataSize;
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kRead);
}
BENCHMARK(BM_PosixPreadSequential4K);

void BM_ImagefsRandom4K(benchmark::State &state) {
  std::vector<uint8_t> buffer(kRead);
  uint64_t x = 7;
  for (auto _ : state) {
    kzm_fs_lseek(g_package_fd, (int32_t)(random_block(&x) * kRead), 0);
    benchmark::DoNotOptimize(kzm_fs_read(g_package_fd, buffer.data(), kRead));
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kRead);
}
BENCHMARK(BM_ImagefsRandom4K);

void BM_PosixPreadRandom4K(benchmark::State &state) {
  std::vector<uint8_t> buffer(kRead);
  uint64_t x = 7;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        pread(g_host_fd, buffer.data(), kRead, (off_t)(random_block(&x) * kRead)));
  state.SetBytesProcessed((int64_t)state.iterations() * kRead);
}
BENCHMARK(BM_PosixPreadRandom4K);

// What every random read of a package file comes down to, with nothing of
// the library: the package's 8 KB block that holds the bytes, read with
// one pread, and the copy out of it. Beside the two rows above it shows
// how much of the gap to pread is that block read itself.
void BM_BlockReadAndCopyRandom4K(benchmark::State &state) {
  std::vector<uint8_t> buffer(kRead), block(8192);
  uint64_t x = 7;
  for (auto _ : state) {
    off_t at = (off_t)(random_block(&x) * kRead), start = at & ~(off_t)8191;
    benchmark::DoNotOptimize(
        pread(g_package_host_fd, block.data(), block.size(), g_package_data_offset + start));
    std::memcpy(buffer.data(), block.data() + (at - start), kRead);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * kRead);
}
BENCHMARK(BM_BlockReadAndCopyRandom4K);

// Header, fingerprint and parse of a 10,000-entry tree, then the umount.
void BM_ImagefsMount10000Entries(benchmark::State &state) {
  for (auto _ : state) {
    if (kzm_fs_mount("/many", "/many.ifs", "imagefs", nullptr) <= 0) {
      state.SkipWithError("mount failed");
      break;
    }
    kzm_fs_umount("/many");
  }
  state.SetItemsProcessed(state.iterations() * (kFolders * (kFilesPerFolder + 1)));
}
BENCHMARK(BM_ImagefsMount10000Entries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  boot_kzm();
  benchmark::RunSpecifiedBenchmarks();
  shutdown_kzm();
  benchmark::Shutdown();
  return 0;
}
