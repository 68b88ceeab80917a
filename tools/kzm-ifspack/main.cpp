// Image package tool: packs a host folder into an image package, lists a
// package and unpacks it. Packing builds the file tree as a property
// document with the library; listing and unpacking mount the package with
// the library's own image file system, so they read exactly what a game
// would read.
#include <fcntl.h>
#include <ftw.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "ifspack.h"
#include "kzm-boot.h"
#include "kzm-property.h"
#include "kzm-vfs.h"

namespace {

constexpr uint32_t kBuildFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE;
constexpr size_t kCopyChunk = 1 << 16;
constexpr size_t kBootMemory = 64u << 20;
const char kMountPoint[] = "/.kzm-ifspack";

void usage(FILE *out) {
  std::fprintf(out,
               "usage: kzm-ifspack [--verbose] create OUT.ifs DIR   pack the folder DIR\n"
               "       kzm-ifspack [--verbose] list PKG             list the files of a package\n"
               "       kzm-ifspack [--verbose] extract PKG DIR      unpack a package into DIR\n"
               "list checks that every file lies within the package; extract creates DIR\n"
               "(or fills an empty one) only when every file came out whole.\n"
               "--verbose shows the library's log on stderr.\n");
}

int fail(const char *format, const std::string &what) {
  std::fprintf(stderr, "kzm-ifspack: ");
  std::fprintf(stderr, format, what.c_str());
  std::fprintf(stderr, "\n");
  return 1;
}

// ---- library boot ----

bool g_verbose = false;

// The library's log reaches stderr with --verbose only: the tool reports
// its own failures.
void forward_log(const void *data, uint32_t size, void *) {
  if (g_verbose) std::fwrite(data, 1, size, stderr);
}

// The library runs with "/" on the host's root, so host paths are its
// paths, and without log files.
struct Library {
  void *memory = nullptr;
  std::vector<uint64_t> config_buffer = std::vector<uint64_t>(512);

  bool boot() {
    property config = property_create(kBuildFlags, config_buffer.data(),
                                      (uint32_t)(config_buffer.size() * sizeof(uint64_t)));
    property_node top =
        config ? property_node_create(config, nullptr, PROP_TYPE_VOID, "config") : nullptr;
    if (!top || !property_node_create(config, top, PROP_TYPE_BOOL, "log/file/enable", 0) ||
        !property_node_create(config, top, PROP_TYPE_STR, "fs/root/device", "/"))
      return false;
    memory = mmap(nullptr, kBootMemory, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) return false;
    kzm_boot_mini(top, memory, (int32_t)kBootMemory, nullptr, forward_log, nullptr);
    return true;
  }
  ~Library() {
    if (!memory || memory == MAP_FAILED) return;
    kzm_shutdown();
    munmap(memory, kBootMemory);
  }
};

std::string absolute_path(const std::string &path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

// ---- reading through the image file system ----

// A listed name is one plain name, never a way out of the folder.
bool plain_name(const char *name) {
  return name[0] && !std::strchr(name, '/') && std::strcmp(name, ".") != 0 &&
         std::strcmp(name, "..") != 0;
}

typedef int (*visit_fn)(const std::string &inner, bool is_dir, uint64_t size, void *user);

int walk(const std::string &inner, visit_fn visit, void *user) {
  std::string dir = std::string(kMountPoint) + inner;
  int32_t dd = kzm_fs_opendir(dir.c_str());
  if (dd <= 0) return fail("cannot list '%s'", inner.empty() ? "/" : inner);
  std::vector<std::string> names;
  while (const char *name = kzm_fs_readdir(dd)) {
    if (!plain_name(name)) {
      kzm_fs_closedir(dd);
      return fail("bad name in the package: '%s'", name);
    }
    names.push_back(name);
  }
  kzm_fs_closedir(dd);
  for (const std::string &name : names) {
    std::string path = inner + "/" + name;
    kzm_stat st;
    if (kzm_fs_lstat((kMountPoint + path).c_str(), &st) != 1) return fail("cannot stat '%s'", path);
    bool is_dir = st.st_type == KZM_ST_TYPE_DIR;
    if (visit(path, is_dir, st.st_size, user) != 0) return 1;
    if (is_dir && walk(path, visit, user) != 0) return 1;
  }
  return 0;
}

// The image file system opens a file only when its extent lies within the
// package: a cut package fails here.
int check_file(const std::string &inner) {
  int32_t fd = kzm_fs_open((kMountPoint + inner).c_str(), KZM_O_RDONLY, 0);
  if (fd <= 0) return fail("broken entry '%s': not within the package", inner.substr(1));
  kzm_fs_close(fd);
  return 0;
}

// Lines are printed once every entry checked out.
int list_entry(const std::string &inner, bool is_dir, uint64_t size, void *user) {
  char line[64];
  if (is_dir) {
    std::snprintf(line, sizeof line, "%12s ", "-");
    static_cast<std::string *>(user)->append(line + inner.substr(1) + "/\n");
    return 0;
  }
  if (check_file(inner) != 0) return 1;
  std::snprintf(line, sizeof line, "%12llu ", (unsigned long long)size);
  static_cast<std::string *>(user)->append(line + inner.substr(1) + "\n");
  return 0;
}

int extract_entry(const std::string &inner, bool is_dir, uint64_t, void *user) {
  std::string target = *static_cast<std::string *>(user) + inner;
  if (is_dir) {
    if (mkdir(target.c_str(), 0755) != 0 && errno != EEXIST)
      return fail("cannot create folder '%s'", target);
    return 0;
  }
  int32_t fd = kzm_fs_open((kMountPoint + inner).c_str(), KZM_O_RDONLY, 0);
  if (fd <= 0) return fail("cannot open '%s' in the package", inner);
  int out = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::vector<uint8_t> chunk(kCopyChunk);
  int32_t n = 0;
  bool ok = out >= 0;
  while (ok && (n = kzm_fs_read(fd, chunk.data(), (uint32_t)chunk.size())) > 0)
    ok = ifspack::WriteAll(out, chunk.data(), (size_t)n);
  kzm_fs_close(fd);
  if (out >= 0 && close(out) != 0) ok = false;
  return ok && n == 0 ? 0 : fail("cannot extract '%s'", inner);
}

struct Mounted {
  Library library;
  bool mounted = false;

  int mount(const std::string &pkg) {
    if (!library.boot()) return fail("cannot start the library%s", "");
    // The mount cannot tell a missing file from a broken one.
    struct stat st;
    if (stat(pkg.c_str(), &st) != 0) {
      std::string why = "cannot open '%s': " + std::string(std::strerror(errno));
      return fail(why.c_str(), pkg);
    }
    if (!S_ISREG(st.st_mode)) return fail("'%s' is not a file", pkg);
    if (kzm_fs_mount(kMountPoint, absolute_path(pkg).c_str(), "imagefs", nullptr) <= 0)
      return fail("cannot mount '%s': not an image package", pkg);
    mounted = true;
    return 0;
  }
  ~Mounted() {
    if (mounted) kzm_fs_umount(kMountPoint);
  }
};

int list_package(const std::string &pkg) {
  Mounted package;
  if (package.mount(pkg) != 0) return 1;
  std::string listing;
  if (walk("", list_entry, &listing) != 0) return 1;
  std::fputs(listing.c_str(), stdout);
  return 0;
}

std::string parent_folder(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

int remove_tree(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

// The files come out into a fresh folder beside dir, which becomes dir only
// when every one came out whole; a failure leaves nothing behind.
int extract_package(const std::string &pkg, const std::string &dir) {
  Mounted package;
  if (package.mount(pkg) != 0) return 1;
  std::string staging = parent_folder(dir) + "/.kzm-ifspack-XXXXXX";
  if (!mkdtemp(&staging[0])) return fail("cannot create a folder beside '%s'", dir);
  chmod(staging.c_str(), 0755);
  int r = walk("", extract_entry, &staging);
  if (r == 0 && rename(staging.c_str(), dir.c_str()) != 0)
    r = fail(errno == ENOTEMPTY || errno == EEXIST ? "'%s' exists and is not empty"
                                                   : "cannot create folder '%s'",
             dir);
  if (r != 0) nftw(staging.c_str(), remove_tree, 16, FTW_DEPTH | FTW_PHYS);
  return r;
}

int create_command(const std::string &out_path, const std::string &dir) {
  Library library;
  if (!library.boot()) return fail("cannot start the library%s", "");
  std::string error;
  if (!ifspack::PackFolder(dir, out_path, (uint32_t)std::time(nullptr), &error))
    return fail("%s", error);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc > 1 && std::strcmp(argv[1], "--verbose") == 0) {
    g_verbose = true;
    --argc;
    ++argv;
  }
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "create" && argc == 4) return create_command(argv[2], argv[3]);
  if (command == "list" && argc == 3) return list_package(argv[2]);
  if (command == "extract" && argc == 4) return extract_package(argv[2], argv[3]);
  if (command == "--help" || command == "-h") return usage(stdout), 0;
  usage(stderr);
  return 2;
}
