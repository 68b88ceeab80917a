// KzmX::KzmMountPoint: one scoped mount of the platform file system,
// released by its descriptor. KzmX::KzmMemFileMounter: a private copy of a
// block of bytes mounted as a read-only RAM file and linked at a path.
#ifndef APP_KZMX_MOUNT_H
#define APP_KZMX_MOUNT_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace KzmX {

class KzmMountPoint {
 public:
  KzmMountPoint() = default;
  KzmMountPoint(const char *mount_point, const char *root, const char *type, const char *options);
  ~KzmMountPoint();
  KzmMountPoint(const KzmMountPoint &) = delete;
  KzmMountPoint &operator=(const KzmMountPoint &) = delete;

  // Releases an earlier mount of this object first. The descriptor, or the
  // platform's code (0 or negative) after logging "failed to mount %s".
  int32_t Mount(const char *mount_point, const char *root, const char *type, const char *options);
  // 0, or the platform's code after logging "failed to unmount %s"; the
  // mount is then kept.
  int32_t Unmount();
  bool IsMounted() const { return descriptor_ > 0; }
  const std::string &GetMountPoint() const { return mount_point_; }

 private:
  int32_t descriptor_ = 0;
  std::string mount_point_, root_, type_, options_;
};

class KzmMemFileMounter {
 public:
  static constexpr const char *kMountBase = "/kzmx/mem_file/";
  static constexpr const char *kFileName = "/image.bin";

  // path: where the file is to be seen; null or empty for the RAM file's
  // own path. A failed mount is logged and the object still exists.
  static std::shared_ptr<KzmMemFileMounter> Create(const void *bytes, size_t size,
                                                   const char *path);
  KzmMemFileMounter(const void *bytes, size_t size, const char *path);
  ~KzmMemFileMounter();
  KzmMemFileMounter(const KzmMemFileMounter &) = delete;
  KzmMemFileMounter &operator=(const KzmMemFileMounter &) = delete;

  const std::string &GetPath() const { return path_; }
  bool IsMounted() const;

 private:
  std::unique_ptr<uint8_t[]> copy_;
  size_t size_ = 0;
  KzmMountPoint ram_;
  KzmMountPoint link_;
  std::string path_;
};

}  // namespace KzmX

#endif
