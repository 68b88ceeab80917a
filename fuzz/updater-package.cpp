// Any bytes as a downloaded package file: the header check, every block's
// check and the archive walk into a memory folder (a folder of /dev/shm on
// the host driver). Nothing may be written outside the work volume's tmp
// folder, and the block checks must keep the stream's position.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cpk-file-stream.h"
#include "fuzz-core-boot.h"
#include "fuzz-support.h"
#include "kzm-vfs.h"
#include "qar-extract.h"
#include "update-work-volume.h"

namespace {

using namespace MirtOvOnlineUpdater;

struct PackageFuzzFolders {
  std::string root;
  OnlineUpdaterSettings settings;
};

PackageFuzzFolders &Folders() {
  static PackageFuzzFolders folders = [] {
    fuzz_boot_core_once(16u << 20);
    PackageFuzzFolders made;
    std::string pattern = "/dev/shm/updater-fuzz-XXXXXX";
    check(mkdtemp(pattern.data()) != nullptr);
    made.root = pattern;
    static std::string removed_at_exit = made.root;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed_at_exit, ignored);
    });
    std::filesystem::create_directories(made.root + "/in");
    std::filesystem::create_directories(made.root + "/work");
    check(kzm_fs_mount("/fz-in", (made.root + "/in").c_str(), "fs", nullptr) > 0);
    made.settings.work_drive = made.root + "/work";
    made.settings.mount_point = "/fz-work";
    return made;
  }();
  return folders;
}

// Only the update folder may hold anything below the work drive.
void CheckNothingEscaped(const PackageFuzzFolders &folders) {
  for (const auto &entry : std::filesystem::recursive_directory_iterator(folders.root)) {
    std::string name = entry.path().string().substr(folders.root.size());
    check(name == "/in" || name == "/in/package.cpk" || name == "/work" || name == "/work/JRM-001" ||
          name.rfind("/work/JRM-001/update", 0) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  PackageFuzzFolders &folders = Folders();
  std::ofstream(folders.root + "/in/package.cpk", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  std::shared_ptr<CpkFileStream> package = CpkFileStream::Open("/fz-in/package.cpk");
  if (!package) return 0;
  check(package->GetHeaderSize() == (package->GetBlockCount() + 2) * 16);
  for (uint64_t block = 0; block < package->GetBlockCount() && block < 256; ++block) {
    package->Seek(static_cast<int64_t>(block));
    package->VerifyBlock(block);
    check(package->Tell() == static_cast<int64_t>(block));
  }
  {
    UpdateWorkVolume volume(folders.settings);
    ExtractHooks hooks;
    hooks.canceled = [] { return false; };
    hooks.progress = [](uint64_t) {};
    ExtractQarArchive(*package, volume, hooks);
    CheckNothingEscaped(folders);
    volume.CleanWorkDir();
  }
  return 0;
}
