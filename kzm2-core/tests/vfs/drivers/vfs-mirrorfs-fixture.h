// The mirrored file system mounted at "/m" over mirror folders of a host
// folder mount at "/", in a temp folder. The host driver may be wrapped by
// "faultfs", which fails every change (write, flush, create, rename,
// delete) from its N-th on, as a crash at that step would.
#ifndef KZM_TESTS_VFS_MIRRORFS_FIXTURE_H
#define KZM_TESTS_VFS_MIRRORFS_FIXTURE_H

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kzm-error.h"
#include "kzm-mdigest.h"
#include "kzm-sysdep.h"
#include "kzm-thread.h"
#include "vfs/vfs-fixture.h"
#include "vfs/vfs-boot.h"

namespace vfs_test {

namespace fs = std::filesystem;
using bytes = std::vector<uint8_t>;

// Shared by the wrappers below. With fail_from = 3 the steps 1 and 2 pass and 3, 4 and so on fail;
// steps are also counted with no fault set, which is how a test learns how many cuts there are.
struct FaultState {
  int steps = 0;
  int fail_from = 0;  // 0: never
  // A move whose target contains this text fails, independent of fail_from; empty turns the check
  // off.
  std::string fail_moves_into;
  bool Step() {
    ++steps;
    return fail_from > 0 && steps >= fail_from;
  }
};

// The wrappers have no parameter for test state, hence these globals.
inline FaultState g_fault;
inline kzm_filesys_ops g_host_ops;

inline const int32_t kFault = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_IO);

inline int32_t f_open(void *fw, const char *path, uint32_t flags, uint32_t mode) {
  // An open counts as a change only if it may create or truncate; the && keeps other opens from
  // taking a step.
  if ((flags & (KZM_O_CREAT | KZM_O_TRUNC)) && g_fault.Step()) return kFault;
  return g_host_ops.open(fw, path, flags, mode);
}
inline int32_t f_write(void *fw, const void *buf, uint32_t size) {
  return g_fault.Step() ? kFault : g_host_ops.write(fw, buf, size);
}
inline int32_t f_writev(void *fw, const kzm_iovec *iov, int32_t count) {
  return g_fault.Step() ? kFault : g_host_ops.writev(fw, iov, count);
}
inline int32_t f_fflush(void *fw) { return g_fault.Step() ? kFault : g_host_ops.fflush(fw); }
inline int32_t f_unlink(void *mw, const char *path) {
  return g_fault.Step() ? kFault : g_host_ops.unlink(mw, path);
}
inline int32_t f_move(void *mw, const char *from, const char *to, uint8_t flag) {
  // Tested before Step, so a move refused here is not counted.
  if (!g_fault.fail_moves_into.empty() && std::strstr(to, g_fault.fail_moves_into.c_str()))
    return kFault;
  return g_fault.Step() ? kFault : g_host_ops.move(mw, from, to, flag);
}
inline int32_t f_mkdir(void *mw, const char *path, uint32_t mode) {
  return g_fault.Step() ? kFault : g_host_ops.mkdir(mw, path, mode);
}

// Copies the host driver's record and table, then swaps in the wrappers; operations without a
// wrapper go straight to the host. Both copies are static because the returned record points at
// ops and is handed to kzm_fs_addfs, beyond this call.
inline const kzm_filesys *fault_driver() {
  static kzm_filesys record;
  static kzm_filesys_ops ops;
  const kzm_filesys *host = kzm_sysdep_get_fs_driver();
  g_host_ops = *host->ops;
  ops = g_host_ops;
  ops.open = f_open;
  ops.write = f_write;
  ops.writev = f_writev;
  ops.fflush = f_fflush;
  ops.unlink = f_unlink;
  ops.move = f_move;
  ops.mkdir = f_mkdir;
  record = *host;
  record.name = "faultfs";
  record.ops = &ops;
  return &record;
}

class MirrorfsTest : public VfsThreadedTest {
 protected:
  void SetUp() override {
    VfsThreadedTest::SetUp();
    // More descriptors than the base fixture: every open file holds one
    // host file, and an update of a list holds two more.
    kzm_fs_shutdown();
    kzm_fs_config fs_config{};
    fs_config.nr_filesys = 4;
    fs_config.nr_mountpoint = 8;
    fs_config.nr_mounttable = 2;
    fs_config.nr_filedesc = 32;
    fs_config.link_limit = 4;
    kzm_fs_boot(big_fs_memory_.data(), big_fs_memory_.size() * sizeof big_fs_memory_[0], &fs_config);
    // Memory-backed when the host has it: every change here is synced.
    std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/vfs-mirrorfs-XXXXXX";
    // mkdtemp replaces the XXXXXX in the buffer, so root_ is taken after it.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    g_fault = FaultState{};
    for (const char *d : {"/store/0", "/store/1", "/store/2", "/store/3", "/store/4", "/m", "/n"})
      fs::create_directories(root_ + d);
    ASSERT_GT(kzm_fs_addfs(fault_driver()), 0);
    ASSERT_GT(kzm_fs_addfs(kzm_fs_mirrorfs_driver()), 0);
    // Comes before a test's mirrorfs mount, whose /store is a path on this mount.
    ASSERT_GT(kzm_fs_mount("/", root_.c_str(), "faultfs", nullptr), 0);
  }
  void TearDown() override {
    // A test may end with faults still set, and the unmounts go through the wrappers. The results
    // for /n and /m are not checked because a test may leave them unmounted; / goes last as the
    // mirrors lie on it.
    g_fault = FaultState{};
    kzm_fs_umount("/n");
    kzm_fs_umount("/m");
    EXPECT_EQ(kzm_fs_umount("/"), 0);
    EXPECT_EQ(kzm_fs_delfs("mirrorfs"), 0);
    EXPECT_EQ(kzm_fs_delfs("faultfs"), 0);
    VfsThreadedTest::TearDown();
    fs::remove_all(root_);
  }

  int32_t MountAt(const char *mntpoint, const std::string &options) {
    return kzm_fs_mount(mntpoint, "/store", "mirrorfs", options.c_str());
  }
  // Count 2 gives "0,1"; with extra "#nr_entry=10" it gives "#nr_entry=10,0,1".
  int32_t MountMirrors(int count, const std::string &extra = "") {
    std::string options = extra;
    for (int i = 0; i < count; ++i) options += (options.empty() ? "" : ",") + std::to_string(i);
    return MountAt("/m", options);
  }
  void Remount(int count) {
    ASSERT_EQ(kzm_fs_umount("/m"), 0);
    ASSERT_GT(MountMirrors(count), 0);
  }

  int32_t Put(const char *path, const bytes &data, uint32_t flags = 0x32) {
    int32_t fd = kzm_fs_open(path, flags, 0644);
    if (fd < 0) return fd;
    int32_t n = kzm_fs_write(fd, data.data(), (uint32_t)data.size());
    int32_t c = kzm_fs_close(fd);
    // A close error outranks the byte count because data is committed at the close; a positive
    // close result is dropped.
    return n < 0 ? n : c < 0 ? c : n;
  }
  // The content, or the open's error in err.
  bytes Get(const char *path, int32_t *err = nullptr) {
    int32_t fd = kzm_fs_open(path, 1, 0);
    if (err) *err = fd < 0 ? fd : 0;
    if (fd < 0) return {};
    // Longer content is cut at 131072 bytes, and a failed read gives an empty result with err 0.
    bytes out(1 << 17);
    int32_t n = kzm_fs_read(fd, out.data(), (uint32_t)out.size());
    out.resize(n > 0 ? (size_t)n : 0);
    kzm_fs_close(fd);
    return out;
  }
  std::vector<std::string> List(const char *path) {
    std::vector<std::string> names;
    int32_t dd = kzm_fs_opendir(path);
    // A result of -5 would come back as the single name "<-5>", so a comparison of names shows the
    // error.
    if (dd < 0) return {"<" + std::to_string(dd) + ">"};
    while (const char *name = kzm_fs_readdir(dd)) names.push_back(name);
    kzm_fs_closedir(dd);
    return names;
  }

  static std::string TextArea(const std::string &path) {
    std::string text = path;
    text.resize(64, '\0');
    return text;
  }
  // Hashes all 64 bytes of the zero-filled text, not just the characters of the path.
  static std::string DigestHex(const std::string &path) {
    std::string text = TextArea(path);
    uint8_t digest[20];
    mdigest_calc(MDIGEST_SHA1, text.data(), 64, digest, sizeof digest);
    char hex[41];
    for (int i = 0; i < 20; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
  }
  // Host path of an entry's copy on mirror i.
  std::string CopyPath(int mirror, const std::string &path, bool alternate = false) {
    std::string d = DigestHex(path), name = d;
    // Digit 0 becomes G and f becomes V, which no hex name starts with; the folder keeps the
    // unchanged first two digits, so both names lie side by side.
    if (alternate) name[0] = (char)('G' + std::stoi(d.substr(0, 1), nullptr, 16));
    return root_ + "/store/" + std::to_string(mirror) + "/" + d.substr(0, 2) + "/" + name;
  }
  bytes HostFile(const std::string &host) {
    std::ifstream in(host, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), {});
  }
  void WriteHost(const std::string &host, const bytes &data) {
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data.data()), (std::streamsize)data.size());
  }
  static uint64_t Be64(const bytes &b, size_t at) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i) v = v << 8 | b[at + i];
    return v;
  }
  // A copy as the store keeps it: header fields and data checked by an
  // independent MD5.
  static bool ValidCopy(const bytes &copy, const std::string &path) {
    if (copy.size() < 128) return false;
    uint32_t magic = (uint32_t)copy[0] << 24 | copy[1] << 16 | copy[2] << 8 | copy[3];
    if (magic != 0x491ca4a6u && magic != 0x491ca4a7u) return false;
    // The stored length leaves out the 128 header bytes: a copy of 133 bytes says 5.
    if (Be64(copy, 8) != copy.size() - 128) return false;
    if (std::memcmp(copy.data() + 48, TextArea(path).data(), 64) != 0) return false;
    // The digest covers header and data with its own 16 bytes at 112 taken as zero.
    bytes zeroed = copy;
    std::memset(zeroed.data() + 112, 0, 16);
    uint8_t md5[16];
    mdigest_calc(MDIGEST_MD5, zeroed.data(), (uint32_t)zeroed.size(), md5, 16);
    return std::memcmp(md5, copy.data() + 112, 16) == 0;
  }
  bool Logged(const std::string &message) {
    log_ctl(nullptr, LOG_CTL_FLUSH);
    return log_.count("W:mirrorfs: " + message) > 0;
  }

  // 1 << 17 words of 8 bytes make 1 MiB, aligned for 64-bit values.
  std::vector<uint64_t> big_fs_memory_ = std::vector<uint64_t>(1u << 17);
  std::string root_;
};

}  // namespace vfs_test

#endif
