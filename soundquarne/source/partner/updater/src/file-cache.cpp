#include "file-cache.h"

#include "kzm-fs.h"
#include "kzm-vfs.h"

namespace MirtOvOnlineUpdater {

namespace {

class FileCacheImpl final : public FileCache {
 public:
  explicit FileCacheImpl(const std::string &cache_base) {
    char normal[256] = {};
    std::string folder = cache_base + "/oucache";
    if (kzm_fs_normalize_path(folder.c_str(), normal, sizeof normal, 0) < 0) normal[0] = 0;
    folder_ = normal;
    kzm_fs_makedir(folder_.c_str(), 0777);
  }

  void Clear() override { kzm_fs_remove_tree(folder_.c_str(), nullptr, 0, 0); }

  std::string CreateEntry(const std::string &name) override {
    Clear();
    std::string path = EntryPath(name);
    int32_t fd = kzm_fs_open(path.c_str(), KZM_O_RDWR | KZM_O_CREAT | KZM_O_TRUNC, 0644);
    if (fd > 0) {
      kzm_fs_write(fd, "", 0);
      kzm_fs_close(fd);
    }
    return path;
  }

  std::string FindEntry(const std::string &name) override {
    std::string path = EntryPath(name);
    kzm_stat st;
    if (kzm_fs_lstat(path.c_str(), &st) != 1 || st.st_type != KZM_ST_TYPE_FILE) return {};
    return path;
  }

 private:
  std::string EntryPath(const std::string &name) const { return folder_ + "/" + name; }

  std::string folder_;
};

}  // namespace

std::shared_ptr<FileCache> FileCache::Create(const std::string &cache_base) {
  return std::make_shared<FileCacheImpl>(cache_base);
}

}  // namespace MirtOvOnlineUpdater
