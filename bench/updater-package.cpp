// The online updater's package at install: every block of a 64 MiB
// package verified and its archive's files extracted to disk (no waits, no
// rate), beside libarchive extracting the same files from a tar.
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "cpk-file-stream.h"
#include "cpk-pack.h"
#include "qar-extract.h"
#include "update-work-volume.h"

namespace {

// Both benchmarks unpack the same members, which Bench builds once and writes as a package and as
// a tar under one temporary root. The updater side opens the package, verifies its blocks and
// extracts through a work volume; the libarchive side copies entries from a tar reader to a disk
// writer. Each removes its output with the clock stopped, so every iteration writes into an empty
// place. main turns the two wall times into a speed and a ratio, then removes the root.
constexpr size_t kPackageFiles = 16;
constexpr size_t kFileBytes = 4u << 20;
constexpr uint8_t kBlockShift = 20;

struct PackageBench {
  std::string root;
  std::string tar;
  std::vector<cpkpack::Member> members;
};

// The fixture is a function-local static, so it is built on the first call, by whichever benchmark
// runs first, and its members stay in memory until exit.
PackageBench &Bench() {
  static PackageBench bench = [] {
    PackageBench made;
    made.root = bench_boot_in_temp_root("updater-package", 16u << 20);
    for (size_t i = 0; i < kPackageFiles; ++i) {
      std::string bytes(kFileBytes, '\0');
      // A repeatable pattern that differs between files: n = 1, i = 1 gives 138 >> 3 = 17, while n
      // = 100, i = 2 gives 1639, stored as its low byte, 103.
      for (size_t n = 0; n < bytes.size(); ++n) bytes[n] = static_cast<char>((n * 131 + i * 7) >> 3);
      made.members.emplace_back("data\\part" + std::to_string(i) + ".bin", bytes);
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything opens it.
    std::ofstream(made.root + "/package.cpk", std::ios::binary)
        << cpkpack::BuildCpk(cpkpack::BuildQar(made.members), kBlockShift);
    archive *writer = archive_write_new();
    archive_write_set_format_pax_restricted(writer);
    made.tar = made.root + "/package.tar";
    archive_write_open_filename(writer, made.tar.c_str());
    for (const cpkpack::Member &member : made.members) {
      std::string name = member.first;
      // The members use backslashes for the updater's archive; the tar needs forward slashes for
      // data to become a folder.
      std::replace(name.begin(), name.end(), '\\', '/');
      archive_entry *entry = archive_entry_new();
      archive_entry_set_pathname(entry, name.c_str());
      // A tar header comes before its data and carries the size, so the size must be set before
      // the header is written.
      archive_entry_set_size(entry, static_cast<la_int64_t>(member.second.size()));
      archive_entry_set_filetype(entry, AE_IFREG);
      archive_entry_set_perm(entry, 0644);
      archive_write_header(writer, entry);
      archive_write_data(writer, member.second.data(), member.second.size());
      archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    std::filesystem::create_directories(made.root + "/work");
    std::filesystem::create_directories(made.root + "/tar-out");
    return made;
  }();
  return bench;
}

void BM_UpdaterPackage_Kzm(benchmark::State &state) {
  PackageBench &bench = Bench();
  MirtOvOnlineUpdater::OnlineUpdaterSettings settings;
  settings.work_drive = bench.root + "/work";
  settings.mount_point = "/bench-work";
  for (auto _ : state) {
    std::shared_ptr<MirtOvOnlineUpdater::CpkFileStream> package = MirtOvOnlineUpdater::CpkFileStream::Open("/package.cpk");
    if (!package) {
      state.SkipWithError("package did not open");
      break;
    }
    bool valid = true;
    // VerifyBlock stands left of && so that it runs for every block, even after one has failed;
    // the other order would skip the rest.
    for (uint64_t block = 0; block < package->GetBlockCount(); ++block) valid = package->VerifyBlock(block) && valid;
    MirtOvOnlineUpdater::UpdateWorkVolume volume(settings);
    MirtOvOnlineUpdater::ExtractHooks hooks;
    hooks.canceled = [] { return false; };
    hooks.progress = [](uint64_t) {};
    // A failed block skips extraction altogether, because || stops at !valid.
    if (!valid || MirtOvOnlineUpdater::ExtractQarArchive(*package, volume, hooks) !=
                      MirtOvOnlineUpdater::ExtractOutcome::Complete) {
      state.SkipWithError("package did not extract");
      break;
    }
    state.PauseTiming();
    // Only the cleaning is untimed. The volume and the package are destroyed at the end of the
    // loop body, after the clock has resumed.
    volume.CleanWorkDir();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPackageFiles * kFileBytes));
}

void BM_UpdaterPackage_Libarchive(benchmark::State &state) {
  PackageBench &bench = Bench();
  std::string out = bench.root + "/tar-out";
  for (auto _ : state) {
    archive *reader = archive_read_new();
    archive_read_support_format_tar(reader);
    archive *disk = archive_write_disk_new();
    archive_write_disk_set_options(disk, ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    bool ok = archive_read_open_filename(reader, bench.tar.c_str(), 1 << 20) == ARCHIVE_OK;
    archive_entry *entry = nullptr;
    while (ok && archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
      // Prefixing the entry's path sends it under tar-out. The disk writer creates the missing
      // data folder itself.
      std::string path = out + "/" + archive_entry_pathname(entry);
      archive_entry_set_pathname(entry, path.c_str());
      ok = archive_write_header(disk, entry) == ARCHIVE_OK;
      const void *block = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      // Ends at the entry's last block, or as soon as a write fails, which also ends the outer
      // loop through ok. The block memory belongs to the reader and lasts only until the next
      // read.
      while (ok && archive_read_data_block(reader, &block, &size, &offset) == ARCHIVE_OK)
        ok = archive_write_data_block(disk, block, size, offset) == ARCHIVE_OK;
      archive_write_finish_entry(disk);
    }
    archive_read_free(reader);
    archive_write_free(disk);
    if (!ok) {
      state.SkipWithError("tar did not extract");
      break;
    }
    state.PauseTiming();
    std::error_code ignored;
    std::filesystem::remove_all(out + "/data", ignored);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPackageFiles * kFileBytes));
}

// Wall time is used because waiting for the disk is not CPU time. UseRealTime also adds
// "/real_time" to the name, which the lookups in main must include.
BENCHMARK(BM_UpdaterPackage_Kzm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UpdaterPackage_Libarchive)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  int status = bench_run_with_ratios(argc, argv, [](const bench_ratio_reporter::times &times) {
    double ours = bench_ratio_reporter::time_of(times, "BM_UpdaterPackage_Kzm/real_time");
    double rival = bench_ratio_reporter::time_of(times, "BM_UpdaterPackage_Libarchive/real_time");
    double megabytes = static_cast<double>(kPackageFiles * kFileBytes) / 1e6;
    // The times are in milliseconds: 67.1 MB in 100 ms prints 671.1 MB/s. The ratio below is rival
    // over ours, so 200 ms against 100 ms gives 2.00, and above 1 the updater is faster.
    if (ours > 0) std::printf("updater package: %.1f MB/s", megabytes / (ours / 1e3));
    if (ours > 0 && rival > 0) std::printf(", %.2f of libarchive's speed", rival / ours);
    std::printf("\n");
  });
  bench_shutdown_temp_root(Bench().root);
  return status;
}
