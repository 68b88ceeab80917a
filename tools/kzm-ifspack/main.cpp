// Image package tool: packs a host folder into an image package, lists a
// package and unpacks it. Packing builds the file tree as a property
// document with the library; listing and unpacking mount the package with
// the library's own image file system, so they read exactly what a game
// would read.
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "kzm-mdigest.h"
#include "kzm-property.h"
#include "kzm-vfs.h"
#include "memory-document.h"

namespace {

constexpr uint32_t kMagic = 0x6cad8f89u;
constexpr uint16_t kFlagFingerprint = 0x0002;
constexpr uint16_t kFlagExtendedTree = 0x0004;
constexpr uint32_t kHeaderSize = 36;
constexpr uint32_t kCompactNameMax = 36;
// Node type of a pair of s32 (the header names the first vector types only).
constexpr uint32_t kType2s32 = 20;
constexpr uint32_t kCompactNodeMax = 65535;
constexpr uint32_t kBuildFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE;
constexpr uint32_t kRegionAlign = 16;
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

// ---- names ----

const char kEscaped[] = " $+-.:@~";

// The node name of a file name, or "" when a character cannot be stored.
std::string encode_name(const std::string &name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool digit = c >= '0' && c <= '9';
    const char *escape = c ? std::strchr(kEscaped, c) : nullptr;
    if (alpha || (digit && i > 0))
      out += c;
    else if (digit || c == '_')
      out += std::string("_") + c;
    else if (escape)
      out += std::string("_") + (char)('A' + (escape - kEscaped));
    else
      return "";
  }
  return out;
}

// ---- packing ----

struct Entry {
  std::string host_path;
  std::string node_name;
  bool is_dir = false;
  uint64_t size = 0;
  uint64_t base = 0;
  std::vector<Entry> children;
};

struct Scan {
  uint32_t nodes = 1;
  size_t name_bytes = 0;
  bool extended = false;
  uint64_t data_size = 0;
};

int scan_folder(const std::string &dir, Entry *parent, Scan *scan) {
  DIR *d = opendir(dir.c_str());
  if (!d) return fail("cannot open folder '%s'", dir);
  std::vector<std::string> names;
  while (struct dirent *e = readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names.push_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end());
  for (const std::string &name : names) {
    Entry entry;
    entry.host_path = dir + "/" + name;
    entry.node_name = encode_name(name);
    if (entry.node_name.empty()) return fail("cannot store the name '%s'", entry.host_path);
    struct stat st;
    if (lstat(entry.host_path.c_str(), &st) != 0) return fail("cannot read '%s'", entry.host_path);
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) {
      std::fprintf(stderr, "kzm-ifspack: skipping '%s': not a file or folder\n",
                   entry.host_path.c_str());
      continue;
    }
    scan->nodes++;
    scan->name_bytes += entry.node_name.size();
    scan->extended |= entry.node_name.size() > kCompactNameMax;
    entry.is_dir = S_ISDIR(st.st_mode);
    if (entry.is_dir) {
      if (scan_folder(entry.host_path, &entry, scan) != 0) return 1;
    } else {
      entry.size = (uint64_t)st.st_size;
      entry.base = scan->data_size;
      scan->data_size += entry.size;
      if (scan->data_size > INT32_MAX) return fail("'%s': the files exceed 2 GB", entry.host_path);
    }
    parent->children.push_back(std::move(entry));
  }
  return 0;
}

bool add_nodes(property doc, property_node parent, const Entry &dir) {
  for (const Entry &e : dir.children) {
    property_node node;
    if (e.is_dir) {
      node = property_node_create(doc, parent, PROP_TYPE_VOID, e.node_name.c_str());
      if (!node || !add_nodes(doc, node, e)) return false;
    } else {
      int32_t value[2] = {(int32_t)e.base, (int32_t)e.size};
      node = property_node_create(doc, parent, kType2s32, e.node_name.c_str(), value);
      if (!node) return false;
    }
  }
  return true;
}

// The file tree in the binary encoding.
int build_tree(const Entry &root, const Scan &scan, std::vector<uint8_t> *tree) {
  uint32_t mode = scan.extended ? PROP_FLAG_MODE_EXTEND : 0;
  size_t size = 4096 + 64 * (size_t)scan.nodes + 2 * scan.name_bytes;
  std::vector<uint64_t> buffer(size / 8 + 1);
  property doc =
      property_create(kBuildFlags | PROP_FLAG_BINARY | mode, buffer.data(), (uint32_t)size);
  property_node top = doc ? property_node_create(doc, nullptr, PROP_TYPE_VOID, "imgfs") : nullptr;
  if (!top || !add_nodes(doc, top, root)) return fail("cannot build the file tree%s", "");
  int32_t length = property_query_size(doc);
  if (length <= 0) return fail("cannot size the file tree%s", "");
  tree->resize((size_t)length);
  if (property_mem_write(doc, tree->data(), (uint32_t)length) != length)
    return fail("cannot write the file tree%s", "");
  return 0;
}

void put_be32(uint8_t *p, uint32_t v) {
  p[0] = (uint8_t)(v >> 24);
  p[1] = (uint8_t)(v >> 16);
  p[2] = (uint8_t)(v >> 8);
  p[3] = (uint8_t)v;
}

std::vector<uint8_t> make_head(const std::vector<uint8_t> &tree, uint32_t worksize, bool extended) {
  size_t region = (tree.size() + kRegionAlign - 1) / kRegionAlign * kRegionAlign;
  std::vector<uint8_t> head(kHeaderSize + region, 0);
  std::memcpy(head.data() + kHeaderSize, tree.data(), tree.size());
  uint16_t flags = kFlagFingerprint | (extended ? kFlagExtendedTree : 0);
  uint16_t check = (uint16_t)~flags;
  head[4] = (uint8_t)(flags >> 8);
  head[5] = (uint8_t)flags;
  head[6] = (uint8_t)(check >> 8);
  head[7] = (uint8_t)check;
  put_be32(head.data(), kMagic);
  put_be32(head.data() + 8, (uint32_t)std::time(nullptr));
  put_be32(head.data() + 12, worksize);
  put_be32(head.data() + 16, (uint32_t)head.size());
  mdigest_calc(MDIGEST_MD5, head.data() + kHeaderSize, (uint32_t)region, head.data() + 20, 16);
  return head;
}

bool write_all(int fd, const void *data, size_t size) {
  const uint8_t *p = static_cast<const uint8_t *>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= (size_t)n;
  }
  return true;
}

// Copies exactly the size the scan saw: a file that changed since fails.
int copy_file(int out, const Entry &e, std::vector<uint8_t> *chunk) {
  int in = open(e.host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail("cannot open '%s'", e.host_path);
  uint64_t left = e.size;
  while (left > 0) {
    ssize_t n = read(in, chunk->data(), left < chunk->size() ? (size_t)left : chunk->size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !write_all(out, chunk->data(), (size_t)n)) break;
    left -= (uint64_t)n;
  }
  close(in);
  return left == 0 ? 0 : fail("'%s' changed or cannot be read", e.host_path);
}

int copy_files(int out, const Entry &dir, std::vector<uint8_t> *chunk) {
  for (const Entry &e : dir.children) {
    int r = e.is_dir ? copy_files(out, e, chunk) : copy_file(out, e, chunk);
    if (r != 0) return r;
  }
  return 0;
}

int create_package(const std::string &out_path, const std::string &dir) {
  Entry root;
  Scan scan;
  if (scan_folder(dir, &root, &scan) != 0) return 1;
  scan.extended |= scan.nodes > kCompactNodeMax;
  std::vector<uint8_t> tree;
  if (build_tree(root, scan, &tree) != 0) return 1;
  // What a reading document needs for the tree, as the reader counts it.
  int32_t worksize = memory_document_size(tree.data(), tree.size(),
                                          scan.extended ? PROP_FLAG_MODE_EXTEND : 0);
  if (worksize <= 0) return fail("cannot measure the file tree%s", "");
  std::vector<uint8_t> head = make_head(tree, (uint32_t)worksize, scan.extended);
  int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) return fail("cannot create '%s'", out_path);
  std::vector<uint8_t> chunk(kCopyChunk);
  int r = write_all(out, head.data(), head.size()) ? copy_files(out, root, &chunk)
                                                   : fail("cannot write '%s'", out_path);
  if (close(out) != 0 && r == 0) r = fail("cannot write '%s'", out_path);
  if (r != 0) unlink(out_path.c_str());
  return r;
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
    ok = write_all(out, chunk.data(), (size_t)n);
  kzm_fs_close(fd);
  if (out >= 0 && close(out) != 0) ok = false;
  return ok && n == 0 ? 0 : fail("cannot extract '%s'", inner);
}

struct Mounted {
  Library library;
  bool mounted = false;

  int mount(const std::string &pkg) {
    if (!library.boot()) return fail("cannot start the library%s", "");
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
  return create_package(out_path, dir);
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
