// The ROM check's data-store check (sizes and SHA-1 of every listed file,
// on the checker's own thread) of a generated 256 MB tree, beside reading
// the same files and hashing them with libcrypto's SHA-1.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app-data-list.h"
#include "app-rom-check.h"
#include "bench-boot.h"
#include "kzm-thread.h"
#include "kzm-vfs.h"

namespace {

// Times CExtDrmFSChecker over a generated tree, then a plain read-and-hash of the same files. The
// first GetTree call builds the tree and its list, and both benchmarks share the result: the
// checker reaches it through "/data", the rival through host paths. Both report bytes per second
// from the same byte total, so the two rates compare directly. main asks for the tree once more
// after the run, to hand its root to the cleanup.
constexpr int kFiles = 64;
constexpr size_t kFileSize = 4u << 20;  // 64 x 4 MB = 256 MB
constexpr size_t kChunk = 1u << 20;

struct Tree {
  std::string root;
  std::vector<std::string> paths;  // host paths
  int64_t bytes = 0;
};

// The tree and its list under "/data" of a booted core, made once.
const Tree &GetTree() {
  static Tree tree = [] {
    Tree made;
    made.root = bench_boot_in_temp_root("testmenu-rom-check", 16u << 20);
    std::string data = made.root + "/data";
    std::filesystem::create_directories(data + "/sound");
    std::string list = "{\"metadata\":{\"files\":{\"file\":[";
    std::vector<uint8_t> bytes(kFileSize);
    for (int i = 0; i < kFiles; ++i) {
      // The i * 7 term gives the 64 files different contents, and n >> 12 shifts the pattern by
      // one per 4096 bytes. In file 1, byte 4096 is 0 + 7 + 1 = 8.
      for (size_t n = 0; n < bytes.size(); ++n) bytes[n] = (uint8_t)(n * 131 + i * 7 + (n >> 12));
      std::string path = "sound/f" + std::to_string(i) + ".bin";
      std::ofstream(data + "/" + path, std::ios::binary)
          .write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
      // Size and digest come from the buffer just written, so the list matches the files on disk.
      list += (i ? "," : "") + std::string("{\"path\":\"") + path + "\",\"size\":" +
              std::to_string(bytes.size()) + ",\"sha1\":\"" + DataListSha1(bytes.data(), bytes.size()) + "\"}";
      made.paths.push_back(data + "/" + path);
      made.bytes += (int64_t)bytes.size();
    }
    list += "]}}}";
    std::ofstream(data + "/" APP_DATA_LIST_NAME) << list;
    return made;
  }();
  return tree;
}

void BM_DataStoreCheck(benchmark::State &state) {
  const Tree &tree = GetTree();
  for (auto _ : state) {
    // Made inside the loop, so loading the list is part of the measured time.
    CExtDrmFSChecker checker("/data");
    if (!checker.IsLoaded()) {
      state.SkipWithError("the list did not load");
      return;
    }
    // The check runs on another thread, so the loop below polls for its end, and an iteration can
    // run over by up to one delay.
    checker.Start(1);
    while (checker.GetState() == kDataStoreRunning) kzm_thread_delay(1);
    if (checker.GetState() != kDataStoreGood) {
      state.SkipWithError("the tree did not check good");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * tree.bytes);
}

void BM_DataStoreCheck_Libcrypto(benchmark::State &state) {
  const Tree &tree = GetTree();
  std::vector<char> chunk(kChunk);
  for (auto _ : state) {
    for (const std::string &path : tree.paths) {
      std::FILE *file = std::fopen(path.c_str(), "rb");
      if (!file) {
        state.SkipWithError("a file did not open");
        return;
      }
      EVP_MD_CTX *context = EVP_MD_CTX_new();
      EVP_DigestInit_ex(context, EVP_sha1(), nullptr);
      size_t count;
      // A 4 MB file takes four full reads; the fifth returns 0 and ends the loop.
      while ((count = std::fread(chunk.data(), 1, chunk.size(), file)) > 0)
        EVP_DigestUpdate(context, chunk.data(), count);
      uint8_t digest[EVP_MAX_MD_SIZE];
      unsigned size = 0;
      EVP_DigestFinal_ex(context, digest, &size);
      EVP_MD_CTX_free(context);
      std::fclose(file);
      benchmark::DoNotOptimize(digest);
    }
  }
  state.SetBytesProcessed(state.iterations() * tree.bytes);
}

// Wall time is needed because the hashing happens off the benchmark thread, whose own CPU time
// would miss it.
BENCHMARK(BM_DataStoreCheck)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DataStoreCheck_Libcrypto)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench_shutdown_temp_root(GetTree().root);
  return 0;
}
