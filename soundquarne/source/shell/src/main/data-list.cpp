// The data store's file list and the check of one listed file.
#include "app-data-list.h"

#include <cstring>

#include "kzm-mdigest.h"
#include "kzm-vfs.h"
#include "memory-document.h"

namespace {

const uint32_t kDataListFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;
// Upper bound on the list held in memory, 64 MiB; ReadDataList accepts exactly this much and
// refuses one byte more.
const size_t kMaxListBytes = 64u << 20;
const uint32_t kReadChunk = 64u << 10;

// Splits the path at each slash and refuses an empty, "." or ".." part, so that root + "/" + path
// names nothing above the root. Only whole parts count: "a/../b" is refused, "a..b" passes.
bool SafeRelativePath(const std::string &path) {
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
  size_t start = 0;
  // The equal case matters: for "a/" start reaches 2, the length, and the empty last part is still
  // seen and refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// Takes exactly two digits a byte, in either case: "1f" gives 1 * 16 + 15 = 31. On a bad digit the
// bytes before it are already written, so the digest counts only when this returns true.
bool ReadHexDigest(const std::string &hex, uint8_t *digest, size_t size) {
  if (hex.size() != size * 2) return false;
  for (size_t i = 0; i < size; ++i) {
    unsigned value = 0;
    for (char c : hex.substr(i * 2, 2)) {
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return false;
      value = value * 16 + (unsigned)digit;
    }
    digest[i] = (uint8_t)value;
  }
  return true;
}

// A whole number of any integer node type that is not negative.
bool ReadSize(property_node node, uint64_t *size) {
  int32_t type = property_node_type(node);
  int64_t value = 0;
  if (type == PROP_TYPE_S32 || type == PROP_TYPE_U32) {
    int32_t small = 0;
    if (property_node_read(node, type, &small, sizeof small) < 0) return false;
    // Both 32-bit types are read into a signed variable. The cast keeps a U32 of 4294967295 from
    // turning into -1, while an S32 of -1 stays negative and is refused below.
    value = type == PROP_TYPE_U32 ? (int64_t)(uint32_t)small : small;
  } else if (type == PROP_TYPE_S64 || type == PROP_TYPE_U64) {
    if (property_node_read(node, type, &value, sizeof value) < 0) return false;
    // A U64 of 2^63 or more shows up as negative here and is refused.
    if (type == PROP_TYPE_U64 && value < 0) return false;
  } else {
    return false;
  }
  if (value < 0) return false;
  *size = (uint64_t)value;
  return true;
}

bool ReadEntry(property prop, property_node file, DataListEntry *entry) {
  char text[1024];
  if (property_node_refer(prop, file, "path", PROP_TYPE_STR, text, sizeof text) < 0) return false;
  entry->path = text;
  // The path is copied out and checked before the sha1 text overwrites the shared buffer.
  if (!SafeRelativePath(entry->path)) return false;
  property_node size = property_search(prop, file, "size");
  if (!size || !ReadSize(size, &entry->size)) return false;
  if (property_node_refer(prop, file, "sha1", PROP_TYPE_STR, text, sizeof text) < 0) return false;
  return ReadHexDigest(text, entry->sha1, sizeof entry->sha1);
}

}  // namespace

// All or nothing: one bad entry empties the whole list. A files node without any file is a valid,
// empty list.
bool ParseDataList(const char *bytes, size_t size, std::vector<DataListEntry> *entries,
                   std::string *error) {
  entries->clear();
  memory_document document;
  if (memory_document_read(bytes, size, kDataListFlags, &document) != 0) {
    *error = "not a readable document";
    return false;
  }
  property_node files = property_search(document.prop, nullptr, "/metadata/files");
  if (!files) {
    *error = "no \"metadata/files\"";
    return false;
  }
  for (property_node file = property_search(document.prop, files, "file"); file;
       file = property_node_traversal(file, PROP_TRAVERSE_NEXT_SAME)) {
    DataListEntry entry{};
    // Only good entries are pushed, so size() + 1 is the position of the bad one, counted from 1.
    if (!ReadEntry(document.prop, file, &entry)) {
      *error = "file " + std::to_string(entries->size() + 1) + ": bad path, size or sha1";
      entries->clear();
      return false;
    }
    entries->push_back(entry);
  }
  return true;
}

// When the file cannot be opened or read, entries keeps its former content; only the parse clears
// it.
bool ReadDataList(const std::string &root, std::vector<DataListEntry> *entries, std::string *error) {
  std::string path = root + "/" APP_DATA_LIST_NAME;
  int32_t fd = kzm_fs_open(path.c_str(), KZM_O_RDONLY, 0);
  if (fd < 0) {
    *error = "cannot open " + path;
    return false;
  }
  std::string bytes;
  char chunk[4096];
  int32_t n;
  // The loop may overshoot the limit by less than one chunk before it stops; the size test after
  // it then refuses the list.
  while ((n = kzm_fs_read(fd, chunk, sizeof chunk)) > 0 && bytes.size() <= kMaxListBytes)
    bytes.append(chunk, (size_t)n);
  kzm_fs_close(fd);
  if (n < 0 || bytes.size() > kMaxListBytes) {
    *error = "cannot read " + path;
    return false;
  }
  return ParseDataList(bytes.data(), bytes.size(), entries, error);
}

// Hashes the file chunk by chunk, adding to the shared progress count as it goes. Bytes of a file
// that turns out bad stay counted; a file that does not open adds nothing.
DataFileVerdict CheckDataFile(const std::string &root, const DataListEntry &entry,
                              std::atomic<uint64_t> *checked, const std::atomic<bool> *stop) {
  std::string path = root + "/" + entry.path;
  int32_t fd = kzm_fs_open(path.c_str(), KZM_O_RDONLY, 0);
  if (fd < 0) return kDataFileBad;
  uint8_t context[MDIGEST_LOCAL_SIZE];
  mdigest_ctx *digest = mdigest_create_local(MDIGEST_SHA1, context, sizeof context);
  std::vector<uint8_t> buffer(kReadChunk);
  uint64_t seen = 0;
  int32_t n = 0;
  DataFileVerdict verdict = kDataFileGood;
  while ((n = kzm_fs_read(fd, buffer.data(), kReadChunk)) > 0) {
    // Asked after each read, so a stop takes effect within one chunk, and that chunk is neither
    // hashed nor counted.
    if (stop->load()) {
      verdict = kDataFileStopped;
      break;
    }
    mdigest_update(digest, buffer.data(), (uint32_t)n);
    seen += (uint64_t)n;
    checked->fetch_add((uint64_t)n);
  }
  kzm_fs_close(fd);
  uint8_t sha1[MDIGEST_MAX_SIZE];
  uint32_t length = mdigest_finish(digest, sha1, sizeof sha1);
  // Comes before the comparison, since a half-read file would otherwise be reported as bad.
  if (verdict == kDataFileStopped) return verdict;
  if (n < 0 || seen != entry.size || length != sizeof entry.sha1 ||
      std::memcmp(sha1, entry.sha1, sizeof entry.sha1) != 0)
    return kDataFileBad;
  return kDataFileGood;
}

// Lower-case hex, high half of each byte first, a form ReadHexDigest reads back.
std::string DataListSha1(const void *bytes, size_t size) {
  uint8_t digest[MDIGEST_MAX_SIZE];
  uint32_t length = mdigest_calc(MDIGEST_SHA1, bytes, (uint32_t)size, digest, sizeof digest);
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (uint32_t i = 0; i < length; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}
