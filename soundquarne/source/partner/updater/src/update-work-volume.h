// The work area of one state function: the work drive mounted for its
// life, the update folder with its tmp (members being extracted) and ex
// (a complete extraction) folders, and the cache base.
#ifndef PARTNER_UPDATER_UPDATE_WORK_VOLUME_H
#define PARTNER_UPDATER_UPDATE_WORK_VOLUME_H

#include <cstdint>
#include <functional>
#include <string>

#include "online-updater.h"
#include "kzmx-mount.h"

namespace MirtOvOnlineUpdater {

// Bytes of a member record's name field.
constexpr size_t kMemberNameBytes = 136;

class UpdateWorkVolume {
 public:
  explicit UpdateWorkVolume(const OnlineUpdaterSettings &settings);
  ~UpdateWorkVolume();
  UpdateWorkVolume(const UpdateWorkVolume &) = delete;
  UpdateWorkVolume &operator=(const UpdateWorkVolume &) = delete;

  // Empties the update folder, a committed ex folder included.
  void CleanWorkDir();
  // The member's file below tmp, opened for writing with its folders made;
  // 0 or less when it cannot be made or the name would leave tmp.
  int32_t CreateExtractFile(const char (&name)[kMemberNameBytes]);
  void CommitExtractDir();
  // Unmounts the drive (it stays so) and writes out what the host holds
  // for its file system.
  bool TryFlushVolume();
  // Ten seconds of waiting, then up to 120 attempts a second apart; a true
  // stop query ends the waiting at once and the attempts after the first.
  void FlushVolume(const std::function<bool()> &stop, const std::function<void(uint64_t)> &sleep);

  const std::string &UpdateFolder() const { return update_; }
  const std::string &TmpFolder() const { return tmp_; }
  const std::string &ExFolder() const { return ex_; }
  const std::string &CacheBase() const { return cache_base_; }

 private:
  std::string drive_root_, mount_point_, update_, tmp_, ex_, cache_base_;
  KzmX::KzmMountPoint mount_;
};

// True for a relative name of plain parts below its folder: not empty, no
// leading separator, no colon, no empty, "." or ".." part, no control byte,
// ended by a NUL within the field.
bool IsSafeMemberName(const char (&name)[kMemberNameBytes]);

}  // namespace MirtOvOnlineUpdater

#endif
