#include "update-work-volume.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "kzm-fs.h"
#include "kzm-log.h"
#include "kzm-vfs.h"

namespace MirtOvOnlineUpdater {

UpdateWorkVolume::UpdateWorkVolume(const OnlineUpdaterSettings &settings)
    : drive_root_(settings.work_drive),
      mount_point_(settings.mount_point),
      update_(mount_point_ + "/JRM-001/update"),
      tmp_(update_ + "/tmp"),
      ex_(update_ + "/ex"),
      cache_base_(settings.cache_base) {
  // The drive is a host folder, made on first use.
  std::error_code ignored;
  std::filesystem::create_directories(drive_root_, ignored);
  if (mount_.Mount((mount_point_ + "/").c_str(), drive_root_.c_str(), "fs", "vf=1") <= 0) return;
  kzm_fs_makedir(update_.c_str(), 0777);
  kzm_fs_makedir(tmp_.c_str(), 0777);
}

UpdateWorkVolume::~UpdateWorkVolume() {
  if (mount_.IsMounted()) mount_.Unmount();
}

void UpdateWorkVolume::CleanWorkDir() {
  log_info("OUL-FsWork", "Cleaning up work dir.");
  kzm_fs_remove_tree(update_.c_str(), nullptr, 0, 0);
}

int32_t UpdateWorkVolume::CreateExtractFile(const char (&name)[kMemberNameBytes]) {
  if (!IsSafeMemberName(name)) return -1;
  std::string member(name);
  for (char &c : member)
    if (c == '\\') c = '/';
  std::string path = tmp_ + "/" + member;
  char parent[256] = {};
  if (kzm_fs_normalize_path(path.c_str(), parent, sizeof parent, 2) < 0) return -1;
  kzm_fs_makedir(parent, 0777);
  return kzm_fs_open(path.c_str(), KZM_O_RDWR | KZM_O_CREAT | KZM_O_TRUNC, 0644);
}

void UpdateWorkVolume::CommitExtractDir() { kzm_fs_move(tmp_.c_str(), ex_.c_str(), 0); }

bool UpdateWorkVolume::TryFlushVolume() {
  int fd = open(drive_root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool flushed = fd >= 0 && syncfs(fd) == 0;
  if (fd >= 0) close(fd);
  if (!flushed) log_warning("OUL", "Failed to volume flush.");
  return flushed;
}

void UpdateWorkVolume::FlushVolume(const std::function<bool()> &stop,
                                   const std::function<void(uint64_t)> &sleep) {
  for (int round = 0; round < 10; ++round) {
    if (stop && stop()) break;
    sleep(1000);
  }
  for (int attempt = 0; attempt < 120; ++attempt) {
    if (mount_.IsMounted()) mount_.Unmount();
    if (TryFlushVolume()) return;
    if (stop && stop()) return;
    sleep(1000);
  }
}

bool IsSafeMemberName(const char (&name)[kMemberNameBytes]) {
  const char *end = static_cast<const char *>(std::memchr(name, 0, kMemberNameBytes));
  if (!end || end == name) return false;
  size_t part = 0;
  const char *part_start = name;
  for (const char *p = name;; ++p) {
    bool separator = p == end || *p == '/' || *p == '\\';
    if (!separator) {
      auto byte = static_cast<unsigned char>(*p);
      if (byte < 0x20 || byte == 0x7f || byte == ':') return false;
      ++part;
      continue;
    }
    std::string_view text(part_start, part);
    if (text.empty() || text == "." || text == "..") return false;
    if (p == end) return true;
    part = 0;
    part_start = p + 1;
  }
}

}  // namespace MirtOvOnlineUpdater
