// Packing a host folder into an image package: the folder is scanned in
// name order, its tree becomes a binary property document behind a fixed
// header, and the file contents follow in the same order.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ifspack.h"
#include "kzm-mdigest.h"
#include "kzm-property.h"
#include "memory-document.h"

namespace ifspack {

namespace {

// Stored big-endian by put_be32, so a package begins with the bytes 6C AD 8F 89.
constexpr uint32_t kMagic = 0x6cad8f89u;
constexpr uint16_t kFlagFingerprint = 0x0002;
constexpr uint16_t kFlagExtendedTree = 0x0004;
// The fixed fields take bytes 0 to 19 and the 16-byte MD5 digest bytes 20 to 35; the file tree
// starts right behind them.
constexpr uint32_t kHeaderSize = 36;
// Measured on the encoded name, so escapes count: a longer one switches the whole tree to the
// extended encoding.
constexpr uint32_t kCompactNameMax = 36;
// Node type of a pair of s32 (the header names the first vector types only).
constexpr uint32_t kType2s32 = 20;
constexpr uint32_t kCompactNodeMax = 65535;
constexpr uint32_t kBuildFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE;
constexpr uint32_t kRegionAlign = 16;
constexpr size_t kCopyChunk = 1 << 16;

// The format must hold exactly one %s; callers with nothing to name pass "%s" and an empty string.
// Returning false lets a caller report and leave in one statement.
bool fail(std::string *error, const char *format, const std::string &what) {
  char text[PATH_MAX + 128];
  std::snprintf(text, sizeof text, format, what.c_str());
  *error = text;
  return false;
}

// ---- names ----

const char kEscaped[] = " $+-.:@~";

// The node name of a file name, or "" when a character cannot be stored.
std::string encode_name(const std::string &name) {
  // An underscore starts a two-character escape: a leading digit or an underscore follows as
  // itself, a character of kEscaped as a letter for its position. "1a.txt" becomes "_1a_Etxt", the
  // dot being at index 4.
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool digit = c >= '0' && c <= '9';
    // strchr also matches the terminating zero, so a zero character is kept out of the search.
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

// ---- the folder scan ----

struct Entry {
  std::string host_path;
  std::string node_name;
  bool is_dir = false;
  uint64_t size = 0;
  // Offset of the contents from the end of the header and tree, in scan order: files of 100 and 50
  // bytes get 0 and 100. Unused for folders.
  uint64_t base = 0;
  std::vector<Entry> children;
};

struct Scan {
  // Starts at 1 for the "imgfs" node at the top of the tree.
  uint32_t nodes = 1;
  size_t name_bytes = 0;
  bool extended = false;
  uint64_t data_size = 0;
};

// Fills parent depth first and adds to the totals in scan. The order of children set here fixes
// both the node order and the data offsets, so later passes must walk the tree the same way.
bool scan_folder(const std::string &dir, Entry *parent, Scan *scan, std::string *error) {
  DIR *d = opendir(dir.c_str());
  if (!d) return fail(error, "cannot open folder '%s'", dir);
  std::vector<std::string> names;
  while (struct dirent *e = readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names.push_back(e->d_name);
  closedir(d);
  // readdir gives no fixed order; sorting by byte value makes the package independent of the host
  // file system.
  std::sort(names.begin(), names.end());
  for (const std::string &name : names) {
    Entry entry;
    entry.host_path = dir + "/" + name;
    entry.node_name = encode_name(name);
    if (entry.node_name.empty()) return fail(error, "cannot store the name '%s'", entry.host_path);
    struct stat st;
    // lstat does not follow symbolic links, so a link is skipped below like a device or socket,
    // and a link back to a parent folder cannot cause endless recursion.
    if (lstat(entry.host_path.c_str(), &st) != 0)
      return fail(error, "cannot read '%s'", entry.host_path);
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
      if (!scan_folder(entry.host_path, &entry, scan, error)) return false;
    } else {
      entry.size = (uint64_t)st.st_size;
      entry.base = scan->data_size;
      scan->data_size += entry.size;
      // Offsets and sizes are stored as s32. Checking the running total after each file keeps both
      // within range, since neither exceeds it.
      if (scan->data_size > INT32_MAX)
        return fail(error, "'%s': the files exceed 2 GB", entry.host_path);
    }
    parent->children.push_back(std::move(entry));
  }
  return true;
}

// ---- the file tree and the header ----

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
bool build_tree(const Entry &root, const Scan &scan, std::vector<uint8_t> *tree,
                std::string *error) {
  uint32_t mode = scan.extended ? PROP_FLAG_MODE_EXTEND : 0;
  // Room for the document while it is built: 10 nodes with 100 name bytes give 4096 + 640 + 200 =
  // 4936 bytes. The 64-bit elements keep the buffer aligned, and it must outlive every use of doc.
  size_t size = 4096 + 64 * (size_t)scan.nodes + 2 * scan.name_bytes;
  std::vector<uint64_t> buffer(size / 8 + 1);
  property doc =
      property_create(kBuildFlags | PROP_FLAG_BINARY | mode, buffer.data(), (uint32_t)size);
  property_node top = doc ? property_node_create(doc, nullptr, PROP_TYPE_VOID, "imgfs") : nullptr;
  if (!top || !add_nodes(doc, top, root)) return fail(error, "cannot build the file tree%s", "");
  int32_t length = property_query_size(doc);
  if (length <= 0) return fail(error, "cannot size the file tree%s", "");
  tree->resize((size_t)length);
  if (property_mem_write(doc, tree->data(), (uint32_t)length) != length)
    return fail(error, "cannot write the file tree%s", "");
  return true;
}

void put_be32(uint8_t *p, uint32_t v) {
  p[0] = (uint8_t)(v >> 24);
  p[1] = (uint8_t)(v >> 16);
  p[2] = (uint8_t)(v >> 8);
  p[3] = (uint8_t)v;
}

// Returns header and tree as one block. The tree is padded with zeros to a multiple of 16: 100
// bytes take 112, making the block 148 bytes, and the file contents start there.
std::vector<uint8_t> make_head(const std::vector<uint8_t> &tree, uint32_t worksize, bool extended,
                               uint32_t stamp) {
  size_t region = (tree.size() + kRegionAlign - 1) / kRegionAlign * kRegionAlign;
  std::vector<uint8_t> head(kHeaderSize + region, 0);
  std::memcpy(head.data() + kHeaderSize, tree.data(), tree.size());
  uint16_t flags = kFlagFingerprint | (extended ? kFlagExtendedTree : 0);
  // The complement is stored beside the flags: 0x0002 goes with 0xFFFD, 0x0006 with 0xFFF9.
  uint16_t check = (uint16_t)~flags;
  head[4] = (uint8_t)(flags >> 8);
  head[5] = (uint8_t)flags;
  head[6] = (uint8_t)(check >> 8);
  head[7] = (uint8_t)check;
  put_be32(head.data(), kMagic);
  put_be32(head.data() + 8, stamp);
  put_be32(head.data() + 12, worksize);
  put_be32(head.data() + 16, (uint32_t)head.size());
  // The digest covers the padding as well as the tree, so it has to come after the copy above.
  mdigest_calc(MDIGEST_MD5, head.data() + kHeaderSize, (uint32_t)region, head.data() + 20, 16);
  return head;
}

// ---- the file contents ----

// Copies exactly the size the scan saw: a file that changed since fails.
bool copy_file(int out, const Entry &e, std::vector<uint8_t> *chunk, std::string *error) {
  int in = open(e.host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail(error, "cannot open '%s'", e.host_path);
  uint64_t left = e.size;
  while (left > 0) {
    ssize_t n = read(in, chunk->data(), left < chunk->size() ? (size_t)left : chunk->size());
    if (n < 0 && errno == EINTR) continue;
    // End of file, a read error or a failed write leaves left above zero, which the return below
    // turns into the failure. An empty file skips the loop and succeeds.
    if (n <= 0 || !WriteAll(out, chunk->data(), (size_t)n)) break;
    left -= (uint64_t)n;
  }
  close(in);
  return left == 0 || fail(error, "'%s' changed or cannot be read", e.host_path);
}

// Must visit entries in scan order with nothing written between files, or the offsets already
// stored in the tree point at the wrong data.
bool copy_files(int out, const Entry &dir, std::vector<uint8_t> *chunk, std::string *error) {
  for (const Entry &e : dir.children)
    if (!(e.is_dir ? copy_files(out, e, chunk, error) : copy_file(out, e, chunk, error)))
      return false;
  return true;
}

}  // namespace

// Zero bytes succeed without a write. On failure part of the data may already be in the file.
bool WriteAll(int fd, const void *data, size_t size) {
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

bool PackFolder(const std::string &dir, const std::string &outPath, uint32_t stamp,
                std::string *error) {
  Entry root;
  Scan scan;
  if (!scan_folder(dir, &root, &scan, error)) return false;
  // Has to precede build_tree, which takes the encoding from this flag; the size measurement and
  // the header flag use the same value.
  scan.extended |= scan.nodes > kCompactNodeMax;
  std::vector<uint8_t> tree;
  if (!build_tree(root, scan, &tree, error)) return false;
  // What a reading document needs for the tree, as the reader counts it.
  int32_t worksize = memory_document_size(tree.data(), tree.size(),
                                          scan.extended ? PROP_FLAG_MODE_EXTEND : 0);
  if (worksize <= 0) return fail(error, "cannot measure the file tree%s", "");
  std::vector<uint8_t> head = make_head(tree, (uint32_t)worksize, scan.extended, stamp);
  // Written under a temporary name beside the package and renamed over
  // it: a failed run leaves a package that was there as it was, and one
  // inside the folder packed is read whole before it is replaced.
  std::string temporary = outPath + ".part";
  // Opened after the scan, so the file created here is not among the entries being packed.
  int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) return fail(error, "cannot create '%s'", outPath);
  std::vector<uint8_t> chunk(kCopyChunk);
  bool ok = WriteAll(out, head.data(), head.size())
                ? copy_files(out, root, &chunk, error)
                : fail(error, "cannot write '%s'", outPath);
  // Closing can report a delayed write error, so it comes before the rename. It runs after a
  // failure too, but then the first reason is kept.
  if (close(out) != 0 && ok) ok = fail(error, "cannot write '%s'", outPath);
  if (ok && rename(temporary.c_str(), outPath.c_str()) != 0) ok = fail(error, "cannot write '%s'", outPath);
  if (!ok) unlink(temporary.c_str());
  return ok;
}

}  // namespace ifspack
