// The download cache: one folder ("oucache") below a cache base holding at
// most one package file, so an interrupted download can resume from it.
#ifndef PARTNER_UPDATER_FILE_CACHE_H
#define PARTNER_UPDATER_FILE_CACHE_H

#include <memory>
#include <string>

namespace MirtOvOnlineUpdater {

class FileCache {
 public:
  virtual ~FileCache() = default;
  // Empties the folder; the folder stays.
  virtual void Clear() = 0;
  // Empties the folder, then makes the entry as an empty file: its path.
  virtual std::string CreateEntry(const std::string &name) = 0;
  // The entry's path when it is a regular file, else empty text.
  virtual std::string FindEntry(const std::string &name) = 0;

  // Makes the folder with its missing levels; what it holds stays.
  static std::shared_ptr<FileCache> Create(const std::string &cache_base);
};

}  // namespace MirtOvOnlineUpdater

#endif
