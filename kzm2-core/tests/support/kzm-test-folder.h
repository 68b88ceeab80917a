// Fresh host folders for tests: made by mkdtemp, so that test runs that
// share a machine never meet in them, and removed again.
#ifndef KZM_TEST_FOLDER_H
#define KZM_TEST_FOLDER_H

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kzm_test {

// A folder "/tmp/<prefix>-XXXXXX" made for one test; path() is empty when
// it could not be made.
class host_folder {
 public:
  explicit host_folder(const std::string &prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~host_folder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  host_folder(const host_folder &) = delete;
  host_folder &operator=(const host_folder &) = delete;

  const std::string &path() const { return path_; }
  std::string file(const std::string &relative) const { return path_ + "/" + relative; }

  // Writes bytes to a file below the folder, making the folders on the way.
  // The file is replaced whole: a thread of the code under test may read it
  // at any moment, and a file truncated before its write would read as empty.
  void write(const std::string &relative, const std::string &bytes) const {
    std::filesystem::path file = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::path next = file;
    next += ".new";
    std::ofstream(next, std::ios::binary) << bytes;
    std::filesystem::rename(next, file);
  }

  std::string read(const std::string &relative) const {
    std::ifstream in(std::filesystem::path(path_) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
};

// The test program's own folder, made at first use and removed when the
// program ends: for fixtures that name their files after the case.
inline const host_folder &program_folder() {
  static const host_folder folder("kzm-test");
  return folder;
}

}  // namespace kzm_test

#endif
