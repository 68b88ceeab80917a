#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "state/state.h"

namespace wbq {

namespace {

std::string state_path(const std::string &folder) { return folder + "/credit.state"; }

bool write_all(int fd, const uint8_t *bytes, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Reads at most limit bytes; false when the file does not open.
bool read_file(const std::string &path, std::string *bytes, size_t limit) {
  FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  bytes->resize(limit + 1);
  size_t n = std::fread(bytes->data(), 1, bytes->size(), file);
  std::fclose(file);
  bytes->resize(n);
  return true;
}

bool sync_folder(const std::string &folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

}  // namespace

void state_load(const std::string &folder, State *state, wbq_log_fn log) {
  state_default(state);
  std::string path = state_path(folder), bytes;
  if (!read_file(path, &bytes, kStateFileSizeMax)) return;
  if (state_decode(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), state)) return;
  std::string bad = path + ".bad";
  bool kept = std::rename(path.c_str(), bad.c_str()) == 0;
  log_line(log, "credit state %s does not read%s; defaults used", path.c_str(),
           kept ? ", kept as credit.state.bad" : " and could not be set aside");
}

int state_save(const std::string &folder, const State &state) {
  std::vector<uint8_t> bytes = state_encode(state);
  std::string path = state_path(folder), temporary = path + ".tmp";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return WBQ_ERR_IO;
  bool ok = write_all(fd, bytes.data(), bytes.size()) && fdatasync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0 && sync_folder(folder);
  if (!ok) std::remove(temporary.c_str());
  return ok ? WBQ_OK : WBQ_ERR_IO;
}

}  // namespace wbq
