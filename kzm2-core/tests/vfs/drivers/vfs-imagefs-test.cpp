// Image packages: header and tree checks, lookups and listings through the
// name encoding, reads through the block buffer, super images and their
// MD5 pins, and packages whose names or extents try to leave the package.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "heap/global-heap.h"
#include "kzm-error.h"
#include "kzm-mdigest.h"
#include "kzm-sysdep.h"
#include "thread/thread-fixture.h"
#include "vfs/vfs-fixture.h"
#include "vfs/vfs-boot.h"

namespace vfs_test {
namespace {

// The log lines below print this value as 80070005.
const int32_t kIo = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_IO);

std::string Hex32(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// Path component to node name.
std::string EncodeName(const std::string &name) {
  // The position in this list picks the letter after the underscore: space gives _A, the dot _E,
  // the tilde _H. So "b c" becomes "b_Ac" and "0.txt" becomes "_0_Etxt". The order must therefore
  // not change.
  static const std::string kEscaped = " $+-.:@~";
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    size_t escape = kEscaped.find(c);
    // A digit is escaped only as the first character, because an XML name cannot start with one.
    // Underscores are escaped wherever they stand, since they introduce the escapes.
    if (std::isalpha((unsigned char)c) || (std::isdigit((unsigned char)c) && i > 0))
      out += c;
    else if (std::isdigit((unsigned char)c) || c == '_')
      out += std::string("_") + c;
    else if (escape != std::string::npos)
      out += std::string("_") + (char)('A' + escape);
    else
      ADD_FAILURE() << "cannot encode " << name;
  }
  return out;
}

struct PackFile {
  std::string path;  // "/a/b.txt"
  std::vector<uint8_t> data;
};

// Builds the XML tree of files laid out back to back in data.
class TreeBuilder {
 public:
  void AddDir(const std::string &path) { Walk(path, true); }
  // The base is the length of data before the bytes are appended, so it must be taken first. For
  // the sample files, "/0.txt" gets base 0 and size 10, and "/a/0.txt" after it gets base 10 and
  // size 1.
  void AddFile(const PackFile &file) {
    Node &node = Walk(file.path, false);
    node.base = (int32_t)data.size();
    node.size = (int32_t)file.data.size();
    data.insert(data.end(), file.data.begin(), file.data.end());
  }
  std::string Xml(const std::string &extra_root_children = "") const {
    std::string out = "<imgfs>" + extra_root_children;
    for (const auto &[name, child] : root_.kids) Emit(name, child, &out);
    return out + "</imgfs>";
  }
  std::vector<uint8_t> data;

 private:
  // A node starts out as a folder, so parents that Walk creates on the way to a file need no
  // further setup.
  struct Node {
    bool dir = true;
    int32_t base = 0, size = 0;
    // Sorted by encoded name, which fixes the order in the tree and with it the listings the tests
    // expect.
    std::map<std::string, Node> kids;
  };
  // Creates missing nodes along the path and returns the last one. The position starts at 1 to
  // skip the leading slash, and only the last component takes the dir argument.
  Node &Walk(const std::string &path, bool dir) {
    Node *node = &root_;
    size_t at = 1;
    while (at <= path.size()) {
      size_t end = path.find('/', at);
      if (end == std::string::npos) end = path.size();
      node = &node->kids[EncodeName(path.substr(at, end - at))];
      at = end + 1;
    }
    node->dir = dir;
    return *node;
  }
  // A file becomes a node holding two numbers, base and size; a folder becomes a node holding its
  // children, or nothing when empty.
  static void Emit(const std::string &name, const Node &node, std::string *out) {
    if (!node.dir) {
      *out += "<" + name + " __type=\"2s32\">" + std::to_string(node.base) + " " +
              std::to_string(node.size) + "</" + name + ">";
      return;
    }
    *out += "<" + name + ">";
    for (const auto &[kid_name, kid] : node.kids) Emit(kid_name, kid, out);
    *out += "</" + name + ">";
  }
  Node root_;
};

void PutBe32(std::vector<uint8_t> *out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back((uint8_t)(value >> shift));
}

void PutBe16(std::vector<uint8_t> *out, uint16_t value) {
  out->push_back((uint8_t)(value >> 8));
  out->push_back((uint8_t)value);
}

std::vector<uint8_t> Md5(const void *data, size_t size) {
  std::vector<uint8_t> md5(16);
  mdigest_calc(MDIGEST_MD5, data, (uint32_t)size, md5.data(), 16);
  return md5;
}

std::string HexText(const std::vector<uint8_t> &bytes) {
  std::string out;
  // Two digits and the terminator.
  char two[3];
  for (uint8_t b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    out += two;
  }
  return out;
}

// An image: header, tree region (the text and zero filler) and data area.
struct ImageLayout {
  std::string tree;
  std::vector<uint8_t> data;
  uint16_t flags = 0;
  uint32_t magic = 0x6cad8f89u;
  uint16_t flags_check_xor = 0;  // nonzero spoils the complement
  int32_t timestamp = 0x12345678;
  // Zero and -1 in the next two fields ask MakeImage to work the value out. A test sets its own
  // number to build a header that disagrees with the image.
  uint32_t worksize = 0;     // 0: enough for the tree
  int64_t data_offset = -1;  // -1: after the tree and its filler
  // Zero bytes between the tree text and the data, so the data offset is not simply where the text
  // ends.
  uint32_t filler = 13;
};

std::vector<uint8_t> MakeImage(const ImageLayout &layout) {
  // Flag 2 adds a 16-byte MD5 after the 20 fixed bytes, which moves the tree to offset 36.
  uint32_t header = layout.flags & 2 ? 36 : 20;
  std::vector<uint8_t> region(layout.tree.begin(), layout.tree.end());
  region.resize(region.size() + layout.filler, 0);
  std::vector<uint8_t> image;
  PutBe32(&image, layout.magic);
  PutBe16(&image, layout.flags);
  // The flags are followed by their complement as a check. Flags 0001 would give fffe; spoiled
  // with 0100 it is the fefe that the bad flag message shows.
  PutBe16(&image, (uint16_t)(~layout.flags ^ layout.flags_check_xor));
  PutBe32(&image, (uint32_t)layout.timestamp);
  PutBe32(&image, layout.worksize ? layout.worksize : (uint32_t)(4096 + 96 * layout.tree.size()));
  PutBe32(&image, layout.data_offset >= 0 ? (uint32_t)layout.data_offset
                                          : (uint32_t)(header + region.size()));
  if (layout.flags & 2) {
    // The fingerprint covers the tree text and its filler, but neither the header nor the file
    // data.
    std::vector<uint8_t> md5 = Md5(region.data(), region.size());
    image.insert(image.end(), md5.begin(), md5.end());
  }
  image.insert(image.end(), region.begin(), region.end());
  image.insert(image.end(), layout.data.begin(), layout.data.end());
  return image;
}

// The 64-bit parameters are only printed, so callers can pass negative and very large values.
// Children follow the numbers inside the same node.
std::string FileEntry(const std::string &name, int64_t base, int64_t size,
                      const std::string &children = "") {
  return "<" + name + " __type=\"2s32\">" + std::to_string(base) + " " + std::to_string(size) +
         children + "</" + name + ">";
}

std::string SuperIndex(int index) { return "<i __type=\"u8\">" + std::to_string(index) + "</i>"; }

std::string Super(const std::string &name, const std::string &md5_child = "") {
  return "<_super_ __type=\"str\">" + name + md5_child + "</_super_>";
}

// The size attribute follows the vector, so a fingerprint of the wrong length is still a
// well-formed node.
std::string Md5Child(const std::vector<uint8_t> &md5) {
  return "<md5 __type=\"bin\" __size=\"" + std::to_string(md5.size()) + "\">" + HexText(md5) +
         "</md5>";
}

// The whole file through the file interface; false when it fails.
bool ReadAll(const std::string &path, std::vector<uint8_t> *out) {
  int32_t fd = kzm_fs_open(path.c_str(), KZM_O_RDONLY, 0);
  if (fd <= 0) return false;
  out->clear();
  // 3001 does not divide the 8 KB block, so chunks straddle block edges: the third one covers 6002
  // to 9002 and crosses 8192.
  uint8_t chunk[3001];
  int32_t n;
  while ((n = kzm_fs_read(fd, chunk, sizeof chunk)) > 0) out->insert(out->end(), chunk, chunk + n);
  kzm_fs_close(fd);
  // The loop ends on 0 at the end of the file and on a negative error alike; only the first counts
  // as success.
  return n == 0;
}

// The names of a folder, or the error of opendir in angle brackets.
std::vector<std::string> List(const std::string &path) {
  std::vector<std::string> names;
  int32_t dd = kzm_fs_opendir(path.c_str());
  // An error comes back as a single entry such as "<80070002>". Angle brackets are not among the
  // characters EncodeName can produce, so it cannot pass for a packed name.
  if (dd <= 0) return {"<" + Hex32((uint32_t)dd) + ">"};
  while (const char *name = kzm_fs_readdir(dd)) names.push_back(name);
  kzm_fs_closedir(dd);
  return names;
}

class ImagefsTest : public VfsTest {
 protected:
  void SetUp() override {
    VfsTest::SetUp();
    // The base class has already booted the file system. It is shut down here so it can be booted
    // again over the same memory with the table sizes below.
    kzm_fs_shutdown();
    kzm_fs_config config{};
    config.nr_filesys = 4;
    config.nr_mountpoint = 8;
    config.nr_mounttable = 2;
    config.nr_filedesc = 24;
    config.link_limit = 4;
    kzm_fs_boot(fs_memory_.data(), fs_memory_.size() * sizeof fs_memory_[0], &config);
    char pattern[] = "/tmp/vfs-imagefs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    ASSERT_GT(kzm_fs_addfs(kzm_sysdep_get_fs_driver()), 0);
    ASSERT_GT(kzm_fs_mount("/", root_.c_str(), "fs", nullptr), 0);
    ASSERT_GT(kzm_fs_addfs(kzm_fs_imagefs_driver()), 0);
  }
  void TearDown() override {
    // The result is ignored because many tests unmount the package themselves or never get it
    // mounted. It goes before "/", where the package file lives.
    kzm_fs_umount("/pkg");
    EXPECT_EQ(kzm_fs_umount("/"), 0);
    EXPECT_EQ(kzm_fs_delfs("imagefs"), 0);
    EXPECT_EQ(kzm_fs_delfs("fs"), 0);
    VfsTest::TearDown();
    std::string command = "rm -rf '" + root_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  void WriteHostFile(const std::string &name, const std::vector<uint8_t> &bytes) {
    std::ofstream out(root_ + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
  }

  // Writes the package anew on the host and mounts it at "/pkg". The mount result is returned
  // unchecked, so the same helper serves tests that expect a refusal.
  int32_t MountImage(const ImageLayout &layout, const std::string &name = "p.ifs") {
    WriteHostFile(name, MakeImage(layout));
    return kzm_fs_mount("/pkg", ("/" + name).c_str(), "imagefs", nullptr);
  }

  std::string root_;
};

TEST_F(ImagefsTest, BadHeadersAreRefusedWithTheirMessages) {
  ImageLayout good;
  good.tree = "<imgfs/>";
  ImageLayout bad_magic = good, bad_flags = good, no_fingerprint = good, oversized = good,
              far_data = good;
  far_data.data_offset = 0x100000;
  bad_magic.magic = 0x12345678;
  bad_flags.flags = 0x0001;
  bad_flags.flags_check_xor = 0x0100;
  // A work size no tree of this image can need: refused before allocating.
  oversized.worksize = 0xfffffff0;
  struct Case {
    std::vector<uint8_t> image;
    int32_t result;
    std::vector<std::string> lines;
  } cases[] = {
      {std::vector<uint8_t>(10, 0x6c), kIo, {"W:imagefs: bad image size(a)"}},
      {MakeImage(bad_magic), kIo, {"W:imagefs: bad magic(12345678/6cad8f89)"}},
      {MakeImage(bad_flags), kIo, {"W:imagefs: bad flag(0001/fefe)"}},
      {std::vector<uint8_t>(), kIo, {"W:imagefs: bad fingerprint size(4)"}},
      {MakeImage(oversized), kIo, {"W:imagefs: broken header: tree work size fffffff0 for a tree of 00000029 bytes"}},
      {MakeImage(far_data), kIo, {"W:imagefs: broken header: data offset 00100000 beyond the image"}},
  };
  // Fingerprint flag set, but the file ends four bytes into the fingerprint.
  no_fingerprint.flags = 2;
  cases[3].image = MakeImage(no_fingerprint);
  // 20 header bytes plus 4 of the 16 fingerprint bytes, hence the 4 in the message. Row 3 was left
  // empty above because its image needs this cut.
  cases[3].image.resize(24);
  for (const Case &c : cases) {
    WriteHostFile("p.ifs", c.image);
    log_.clear();
    EXPECT_EQ(kzm_fs_mount("/pkg", "/p.ifs", "imagefs", nullptr), c.result) << c.lines[0];
    std::vector<std::string> expected = c.lines;
    // After the specific reason a second line names the file and repeats the error, so both must
    // be in the log.
    if (c.result == kIo) expected.push_back("W:imagefs: cannot open '/p.ifs'(80070005)");
    for (const std::string &line : expected) EXPECT_TRUE(Logged(line)) << line;
  }
  log_.clear();
  // A missing file keeps its own error and is not turned into the I/O error of a damaged package.
  EXPECT_EQ(kzm_fs_mount("/pkg", "/missing.ifs", "imagefs", nullptr), err(KZM_SC_NOENT));
  EXPECT_TRUE(Logged("W:imagefs: cannot open '/missing.ifs'(80070002)"));
  // Nothing stays open after a failed mount.
  uint32_t usage[3];
  // Checked after six refused images and a missing one, so a descriptor left open on any of these
  // paths shows up here.
  vfs_filedesc_usage(usage);
  EXPECT_EQ(usage[0], 0u);
}

// Files of many sizes around the 8 KB block, nested folders and names
// that need every escape of the name encoding.
std::vector<PackFile> SampleFiles(std::function<std::vector<uint8_t>(size_t, uint32_t)> pattern) {
  // Sizes lie one below, at and one above a block, and one above two blocks. Other tests pick
  // entries by position, [1] for the 10-byte file and [6] for the largest, so new rows belong at
  // the end.
  const std::pair<const char *, size_t> files[] = {
      {"/empty", 0},
      {"/0.txt", 10},
      {"/a/0.txt", 1},
      {"/a/b c/x$y+z-w.bin", 8191},
      {"/a/b c/at@tilde~colon:_u.dat", 8192},
      {"/a/b c/deep/er/block", 8193},
      {"/a/big.bin", 3 * 8192 + 77},
      {"/9lives", 16385},
  };
  std::vector<PackFile> out;
  // A different seed per file makes bytes read from a neighbour's extent stand out.
  uint32_t seed = 1;
  for (const auto &[path, size] : files) out.push_back({path, pattern(size, seed++)});
  return out;
}

class ImagefsPackageTest : public ImagefsTest {
 protected:
  void SetUp() override {
    ImagefsTest::SetUp();
    files_ = SampleFiles([this](size_t size, uint32_t seed) { return Pattern(size, seed); });
    TreeBuilder tree;
    // No file leads to this folder, so it has to be added by name. Its place in the listing comes
    // from the sorted map, not from this call.
    tree.AddDir("/a/emptydir");
    for (const PackFile &f : files_) tree.AddFile(f);
    layout_.tree = tree.Xml();
    layout_.data = tree.data;
  }
  std::vector<PackFile> files_;
  ImageLayout layout_;
};

TEST_F(ImagefsPackageTest, EveryFileReadsBackAsPacked) {
  // Once without and once with the fingerprint, which puts the tree at offset 20 and at 36.
  for (uint16_t flags : {0, 2}) {
    layout_.flags = flags;
    ASSERT_GT(MountImage(layout_), 0) << flags;
    for (const PackFile &f : files_) {
      std::vector<uint8_t> got;
      ASSERT_TRUE(ReadAll("/pkg" + f.path, &got)) << f.path;
      EXPECT_EQ(got, f.data) << f.path;
      kzm_stat st;
      ASSERT_EQ(kzm_fs_lstat(("/pkg" + f.path).c_str(), &st), 1) << f.path;
      EXPECT_EQ((uint64_t)st.st_size, f.data.size());
      EXPECT_EQ(st.st_type, KZM_ST_TYPE_FILE);
      EXPECT_EQ(st.st_mode, 0444);
      // Entries with only base and size carry no time of their own and show the header's
      // timestamp.
      EXPECT_EQ((int64_t)st.st_mtime, 0x12345678);
    }
    EXPECT_EQ(kzm_fs_umount("/pkg"), 0);
  }
}

TEST_F(ImagefsPackageTest, ListingsStatusAndLookups) {
  ASSERT_GT(MountImage(layout_), 0);
  // This is the order of the encoded names: "_0_Etxt" and "_9lives" come before "a" because an
  // underscore sorts below the small letters.
  EXPECT_EQ(List("/pkg"), (std::vector<std::string>{"0.txt", "9lives", "a", "empty"}));
  EXPECT_EQ(List("/pkg/a"), (std::vector<std::string>{"0.txt", "b c", "big.bin", "emptydir"}));
  EXPECT_EQ(List("/pkg/a/b c"),
            (std::vector<std::string>{"at@tilde~colon:_u.dat", "deep", "x$y+z-w.bin"}));
  EXPECT_EQ(List("/pkg/a/emptydir"), std::vector<std::string>{});
  EXPECT_EQ(List("/pkg/0.txt"),
            std::vector<std::string>{"<" + Hex32((uint32_t)err(KZM_SC_NOTDIR)) + ">"});
  EXPECT_EQ(List("/pkg/nothing"),
            std::vector<std::string>{"<" + Hex32((uint32_t)err(KZM_SC_NOENT)) + ">"});

  kzm_stat st;
  for (const char *dir : {"/pkg", "/pkg/a", "/pkg/a/b c/deep"}) {
    ASSERT_EQ(kzm_fs_lstat(dir, &st), 1) << dir;
    EXPECT_EQ(st.st_type, KZM_ST_TYPE_DIR);
    EXPECT_EQ(st.st_mode, 0555);
    EXPECT_EQ((uint64_t)st.st_size, 0u);
    EXPECT_EQ(st.st_nlink, 1);
  }
  // Names the encoding has no form for count as absent in lstat, while open reports them as
  // invalid. A name that can be encoded but is missing gives NOENT.
  EXPECT_EQ(kzm_fs_lstat("/pkg/a/b!c", &st), 0);
  EXPECT_EQ(kzm_fs_lstat("/pkg/a/\x80", &st), 0);
  EXPECT_EQ(kzm_fs_open("/pkg/a/b!c", KZM_O_RDONLY, 0), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_open("/pkg/a/\xc3\xa9", KZM_O_RDONLY, 0), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_open("/pkg/a", KZM_O_RDONLY, 0), err(KZM_SC_ISDIR));
  EXPECT_EQ(kzm_fs_open("/pkg/a/missing", KZM_O_RDONLY, 0), err(KZM_SC_NOENT));

  char host[256];
  // Entries have no host file of their own, so a found entry yields the path of the package, and a
  // missing one yields 0.
  EXPECT_EQ(kzm_fs_convert_path(host, "/pkg/a/0.txt"), 1);
  EXPECT_EQ(std::string(host), root_ + "/p.ifs");
  EXPECT_EQ(kzm_fs_convert_path(host, "/pkg/a/none"), 0);
}

TEST_F(ImagefsPackageTest, SeeksAndShortReadsAtTheEnd) {
  ASSERT_GT(MountImage(layout_), 0);
  int32_t fd = kzm_fs_open("/pkg/0.txt", KZM_O_RDONLY, 0);
  ASSERT_GT(fd, 0);
  const std::vector<uint8_t> &data = files_[1].data;
  uint8_t buf[16];
  EXPECT_EQ(kzm_fs_lseek(fd, 6, 0), 6);
  // From position 6 of 10 only 4 bytes are left; the next read gives 0, not an error.
  EXPECT_EQ(kzm_fs_read(fd, buf, 10), 4);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + 4), std::vector<uint8_t>(data.begin() + 6, data.end()));
  EXPECT_EQ(kzm_fs_read(fd, buf, 10), 0);
  // Seeking past the end is allowed, 10 + 100 = 110, and reading there gives 0.
  EXPECT_EQ(kzm_fs_lseek(fd, 100, 2), 110);
  EXPECT_EQ(kzm_fs_read(fd, buf, 10), 0);
  EXPECT_EQ(kzm_fs_lseek(fd, -3, 2), 7);
  // 7 - 8 would be -1. The refused seek leaves the position at 7, as the next line checks.
  EXPECT_EQ(kzm_fs_lseek(fd, -8, 1), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_lseek(fd, 0, 1), 7);
  EXPECT_EQ(kzm_fs_lseek(fd, 0, 0), 0);
  uint8_t a[4], b[4], c[100];
  kzm_iovec iov[] = {{a, 4}, {b, 4}, {c, 100}};
  // The vectors ask for 108 bytes and the file has 10: 4, 4 and then 2 in the last one.
  EXPECT_EQ(kzm_fs_readv(fd, iov, 3), 10);
  EXPECT_EQ(std::vector<uint8_t>(c, c + 2), std::vector<uint8_t>(data.begin() + 8, data.end()));
  kzm_stat st;
  ASSERT_EQ(kzm_fs_fstat(fd, &st), 1);
  EXPECT_EQ((uint64_t)st.st_size, 10u);
  EXPECT_EQ(st.st_type, KZM_ST_TYPE_FILE);
  EXPECT_EQ(kzm_fs_close(fd), 0);

  // A read crossing block boundaries from an odd position.
  const std::vector<uint8_t> &big = files_[6].data;
  fd = kzm_fs_open("/pkg/a/big.bin", KZM_O_RDONLY, 0);
  ASSERT_GT(fd, 0);
  std::vector<uint8_t> middle(9000);
  // Bytes 8000 to 17000 touch three blocks and cross the edges at 8192 and 16384.
  EXPECT_EQ(kzm_fs_lseek(fd, 8000, 0), 8000);
  EXPECT_EQ(kzm_fs_read(fd, middle.data(), 9000), 9000);
  EXPECT_EQ(middle, std::vector<uint8_t>(big.begin() + 8000, big.begin() + 17000));
  EXPECT_EQ(kzm_fs_close(fd), 0);
}

TEST_F(ImagefsPackageTest, EveryWriteIsRefused) {
  ASSERT_GT(MountImage(layout_), 0);
  // Beyond plain write access, the list adds create, truncate, append and exclusive to reading one
  // at a time, so a single such bit is enough to be refused.
  for (uint32_t flags : {0x2u, 0x3u, 0x11u, 0x21u, 0x41u, 0x81u, 0x32u})
    EXPECT_EQ(kzm_fs_open("/pkg/0.txt", flags, 0644), err(KZM_SC_PERM)) << flags;
  // The flags decide before the name does: a missing file gives PERM here, not NOENT.
  EXPECT_EQ(kzm_fs_open("/pkg/new", 0x32, 0644), err(KZM_SC_PERM));
  EXPECT_EQ(kzm_fs_unlink("/pkg/0.txt"), err(KZM_SC_NOSYS));
  EXPECT_EQ(kzm_fs_mkdir("/pkg/d", 0755), err(KZM_SC_NOSYS));
  EXPECT_EQ(kzm_fs_rmdir("/pkg/a/emptydir"), err(KZM_SC_NOSYS));
  EXPECT_EQ(kzm_fs_move("/pkg/0.txt", "/pkg/1.txt", 0), err(KZM_SC_NOSYS));
  int32_t fd = kzm_fs_open("/pkg/0.txt", KZM_O_RDONLY, 0);
  ASSERT_GT(fd, 0);
  EXPECT_LT(kzm_fs_write(fd, "x", 1), 0);
  EXPECT_EQ(kzm_fs_fctrl(fd, 0, nullptr), err(KZM_SC_NOSYS));
  EXPECT_EQ(kzm_fs_close(fd), 0);
  std::vector<uint8_t> got;
  ASSERT_TRUE(ReadAll("/pkg/0.txt", &got));
  EXPECT_EQ(got, files_[1].data);
}

TEST_F(ImagefsPackageTest, FlippedTreeByteFailsOnlyWithAFingerprint) {
  // "0 10" of /0.txt becomes "0 11": still a good document.
  size_t at = layout_.tree.find(">0 10<");
  ASSERT_NE(at, std::string::npos);
  layout_.flags = 2;
  std::vector<uint8_t> image = MakeImage(layout_);
  // The header takes 36 bytes, and the last digit of the size is the fourth character after the
  // bracket that at points to.
  image[36 + at + 4] = '1';
  WriteHostFile("p.ifs", image);
  log_.clear();
  EXPECT_EQ(kzm_fs_mount("/pkg", "/p.ifs", "imagefs", nullptr), kIo);
  EXPECT_TRUE(Logged("W:imagefs: broken filetree: missmatch fingerprint"));
  EXPECT_TRUE(Logged("W:imagefs: cannot build tree(80070005)"));

  layout_.flags = 0;
  image = MakeImage(layout_);
  // Without a fingerprint the header is 16 bytes shorter, and the same altered digit goes
  // unnoticed by the mount.
  image[20 + at + 4] = '1';
  WriteHostFile("p.ifs", image);
  EXPECT_GT(kzm_fs_mount("/pkg", "/p.ifs", "imagefs", nullptr), 0);
}

// A tree in the binary encoding with names too long for a compact
// document: flag 0x0004 makes the mount read it into an extended one.
TEST_F(ImagefsTest, BinaryTreeWithLongNamesInAnExtendedDocument) {
  std::vector<uint64_t> memory(4096);
  property doc = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE |
                                     PROP_FLAG_BINARY | PROP_FLAG_MODE_EXTEND,
                                 memory.data(), (uint32_t)(memory.size() * 8));
  property_node top = property_node_create(doc, nullptr, PROP_TYPE_VOID, "imgfs");
  std::string long_name(60, 'n');
  // Base and size pairs: the first file is "abc" at 0, the second "de" at 3, back to back in the
  // five data bytes below.
  int32_t first[2] = {0, 3}, second[2] = {3, 2};
  ASSERT_NE(property_node_create(doc, top, 20, long_name.c_str(), first), nullptr);
  property_node dir = property_node_create(doc, top, PROP_TYPE_VOID, "d");
  // The node name is stored encoded, so the file is opened as "1x" further down.
  ASSERT_NE(property_node_create(doc, dir, 20, "_1x", second), nullptr);
  // Raw characters no encoder writes: never listed as they stand.
  ASSERT_NE(property_node_create(doc, top, PROP_TYPE_VOID, "x.y"), nullptr);
  ASSERT_NE(property_node_create(doc, top, PROP_TYPE_VOID, "a-b"), nullptr);
  // The size is asked for first so that the buffer fits the encoded tree exactly; the write must
  // then report the same number.
  int32_t size = property_query_size(doc);
  ASSERT_GT(size, 0);
  std::vector<uint8_t> tree((size_t)size);
  ASSERT_EQ(property_mem_write(doc, tree.data(), (uint32_t)size), size);

  ImageLayout layout;
  layout.tree.assign(tree.begin(), tree.end());
  layout.data = {'a', 'b', 'c', 'd', 'e'};
  layout.flags = 2 | 4;
  ASSERT_GT(MountImage(layout), 0);
  std::vector<uint8_t> got;
  ASSERT_TRUE(ReadAll("/pkg/" + long_name, &got));
  EXPECT_EQ(got, (std::vector<uint8_t>{'a', 'b', 'c'}));
  ASSERT_TRUE(ReadAll("/pkg/d/1x", &got));
  EXPECT_EQ(got, (std::vector<uint8_t>{'d', 'e'}));
  // Both files and folders with proper names appear, while "x.y" and "a-b" are left out because
  // the encoding would have written them as "x_Ey" and "a_Db".
  EXPECT_EQ(List("/pkg"), (std::vector<std::string>{long_name, "d"}));
  EXPECT_EQ(kzm_fs_umount("/pkg"), 0);

  layout.flags = 2;  // the same tree read into a compact document fails
  EXPECT_LT(MountImage(layout), 0);
}

// The game's way of mounting a package it holds in memory: a RAM image,
// a link to its one file, and the image file system on the link. The RAM
// file system locks with platform mutexes, so the thread family runs.
class ImagefsRamTest : public ThreadBootTest {
 protected:
  void SetUp() override {
    ThreadBootTest::SetUp();
    // The configuration has to be set before Boot, which starts the thread family with it.
    config_.nr_mutex = 8;
    Boot();
    kzm_fs_config config{};
    config.nr_filesys = 4;
    config.nr_mountpoint = 8;
    config.nr_mounttable = 2;
    config.nr_filedesc = 8;
    config.link_limit = 4;
    kzm_fs_boot(fs_memory_.data(), fs_memory_.size() * sizeof fs_memory_[0], &config);
    ASSERT_GT(kzm_fs_addfs(kzm_fs_ramfs_driver()), 0);
    ASSERT_GT(kzm_fs_addfs(kzm_fs_imagefs_driver()), 0);
  }
  void TearDown() override {
    // From the top down: the package reads through the link, and the link through the RAM file
    // system. Results are ignored since a failed test may not have mounted all three.
    kzm_fs_umount("/pkg");
    kzm_fs_umount("/p.ifs");
    kzm_fs_umount("/ram");
    EXPECT_EQ(kzm_fs_delfs("imagefs"), 0);
    EXPECT_EQ(kzm_fs_delfs("ramfs"), 0);
    kzm_fs_shutdown();
    ThreadBootTest::TearDown();
  }
  GlobalHeap heap_{0x40000, GlobalHeap::kConventional};
  std::vector<uint64_t> fs_memory_ = std::vector<uint64_t>(32768);
};

std::vector<uint8_t> Counting(size_t size, uint32_t seed) {
  std::vector<uint8_t> data(size);
  // i * 7 alone repeats after 256 bytes. Adding i >> 8 shifts each further stretch, so a read from
  // the wrong 256-byte stretch does not match by chance.
  for (size_t i = 0; i < size; ++i) data[i] = (uint8_t)(seed * 31 + i * 7 + (i >> 8));
  return data;
}

TEST_F(ImagefsRamTest, PackageInMemoryShowsTheSameFiles) {
  std::vector<PackFile> files = SampleFiles(Counting);
  TreeBuilder tree;
  tree.AddDir("/a/emptydir");
  for (const PackFile &f : files) tree.AddFile(f);
  ImageLayout layout;
  layout.tree = tree.Xml();
  layout.data = tree.data;
  layout.flags = 2;
  std::vector<uint8_t> image = MakeImage(layout);
  char options[64];
  // The RAM file system is told the address and length of the image in its option text and is
  // mounted read-only.
  std::snprintf(options, sizeof options, "base=%p,size=0x%x,mode=ro", (void *)image.data(),
                (unsigned)image.size());
  ASSERT_GT(kzm_fs_mount("/ram", "mem", "ramfs", options), 0);
  ASSERT_GT(kzm_fs_mount("/p.ifs", "/ram/image.bin", "link", nullptr), 0);
  ASSERT_GT(kzm_fs_mount("/pkg", "/p.ifs", "imagefs", nullptr), 0);
  for (const PackFile &f : files) {
    std::vector<uint8_t> got;
    ASSERT_TRUE(ReadAll("/pkg" + f.path, &got)) << f.path;
    EXPECT_EQ(got, f.data) << f.path;
  }
  EXPECT_EQ(List("/pkg/a"), (std::vector<std::string>{"0.txt", "b c", "big.bin", "emptydir"}));
  char host[256];
  EXPECT_EQ(kzm_fs_convert_path(host, "/pkg/a/0.txt"), 0);  // no host path: SC_NXIO
}

TEST_F(ImagefsTest, BrokenTreesAreRefused) {
  ImageLayout no_root, cut_short, not_a_document;
  no_root.tree = "<other/>";
  cut_short.tree = "<imgfs/>";
  // Only the first 4 bytes of the text, "<img", then count as tree, so the parser meets its end
  // too early.
  cut_short.data_offset = 20 + 4;  // the document runs past the data offset
  not_a_document.tree = "imgfs";
  struct Case {
    ImageLayout layout;
    const char *line;
  } cases[] = {
      {no_root, "W:imagefs: broken filetree: no /imgfs"},
      {cut_short, nullptr},
      {not_a_document, nullptr},
  };
  for (const Case &c : cases) {
    log_.clear();
    EXPECT_LT(MountImage(c.layout), 0);
    // Rows without a line only require that the mount fails and says so; which error the parser
    // gives is left open.
    if (c.line) {
      EXPECT_TRUE(Logged(c.line)) << c.line;
    }
    std::vector<std::string> lines = log_.lines();
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 tests for a prefix. The error number after the bracket differs between
    // the cases and is not compared.
    EXPECT_EQ(lines.back().rfind("W:imagefs: cannot build tree(", 0), 0u) << lines.back();
  }
}

TEST_F(ImagefsTest, BadEntriesFailTheirLookupOnly) {
  ImageLayout layout;
  layout.data = std::vector<uint8_t>(100, 7);
  // A bad entry does not stop the mount; it is noticed when it is looked up or opened, and the
  // good entry beside it still reads.
  layout.tree = "<imgfs>" + FileEntry("ok", 0, 100) + "<text __type=\"str\">x</text>" +
                FileEntry("far", 0, 10, SuperIndex(9)) + "<nostamp __type=\"s32\">1</nostamp>" +
                "<pair __type=\"3s32\">1 2 -5</pair></imgfs>";
  ASSERT_GT(MountImage(layout), 0);
  kzm_stat st;
  log_.clear();
  EXPECT_EQ(kzm_fs_lstat("/pkg/text", &st), 0);
  EXPECT_TRUE(Logged("W:imagefs: broken filetree: bad entry type(0b)"));
  EXPECT_EQ(kzm_fs_open("/pkg/far", KZM_O_RDONLY, 0), kIo);
  // Index 9 is over the limit of 8, so it is refused whatever super images the package names.
  EXPECT_TRUE(Logged("W:imagefs: broken filetree: bad super index(9/8)"));
  ASSERT_EQ(kzm_fs_lstat("/pkg/nostamp", &st), 1);
  EXPECT_EQ(st.st_type, KZM_ST_TYPE_DIR);
  // A single number marks a folder, and the number is its time, used in place of the header's
  // timestamp.
  EXPECT_EQ((int64_t)st.st_ctime, 1);
  ASSERT_EQ(kzm_fs_lstat("/pkg/pair", &st), 1);
  // With three numbers the third is the time. It is signed, so -5 has to come through as -5 while
  // base 1 and size 2 keep their meaning.
  EXPECT_EQ((int64_t)st.st_atime, -5);
  EXPECT_EQ((uint64_t)st.st_size, 2u);
  std::vector<uint8_t> got;
  EXPECT_TRUE(ReadAll("/pkg/ok", &got));
  EXPECT_EQ(got, layout.data);
}

// Entries whose bytes lie outside their image, and names that would lead
// out of the package when a caller joins them to a folder.
TEST_F(ImagefsTest, EntriesAndNamesNeverLeaveThePackage) {
  ImageLayout layout;
  layout.data = std::vector<uint8_t>(64, 1);
  // The data area has 64 bytes. "tail" ends exactly there, 60 + 4, and is good, while "past" is
  // one byte over. In "wrap" the sum of base and size is 0xfffffffe, which is -2 in signed 32
  // bits, so a check done in that width would let it pass.
  layout.tree = "<imgfs>" + FileEntry("whole", 0, 64) + FileEntry("tail", 60, 4) +
                FileEntry("past", 60, 5) + FileEntry("huge", 0, 0x7fffffff) +
                FileEntry("negsize", 0, -1) + FileEntry("negbase", -20, 4) +
                FileEntry("wrap", 0x7fffffff, 0x7fffffff) + "<_E_E/><_E/><a_E_E/>" + "</imgfs>";
  ASSERT_GT(MountImage(layout), 0);
  for (const char *ok : {"/pkg/whole", "/pkg/tail"}) {
    int32_t fd = kzm_fs_open(ok, KZM_O_RDONLY, 0);
    EXPECT_GT(fd, 0) << ok;
    kzm_fs_close(fd);
  }
  for (const char *bad : {"/pkg/past", "/pkg/huge", "/pkg/negsize", "/pkg/negbase", "/pkg/wrap"})
    EXPECT_EQ(kzm_fs_open(bad, KZM_O_RDONLY, 0), kIo) << bad;
  kzm_stat st;
  EXPECT_EQ(kzm_fs_lstat("/pkg/negsize", &st), 0);
  // The size of -1 is printed as an unsigned hexadecimal number.
  EXPECT_TRUE(Logged("W:imagefs: broken filetree: bad base_offset/size(0/ffffffff)"));
  std::vector<std::string> names = List("/pkg");
  EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "."), 0);
  // "_E" decodes to a dot. Only names that are wholly "." or ".." are withheld; dots after other
  // characters are ordinary.
  EXPECT_EQ(std::count(names.begin(), names.end(), "a.."), 1);
}

class ImagefsSuperTest : public ImagefsTest {
 protected:
  // Two super images beside the main one; "s1.ifs" holds "one...",
  // "s2.ifs" holds "two...".
  void SetUp() override {
    ImagefsTest::SetUp();
    for (int i = 1; i <= 2; ++i) {
      ImageLayout super;
      // The super image's own tree holds just a text node. Its data is reached through the extents
      // in the main package's tree.
      super.tree = "<imgfs><own __type=\"str\">ignored " + std::to_string(i) + "</own></imgfs>";
      // Only the second super image has a fingerprint in its header, so pins are tried against
      // both kinds.
      super.flags = i == 2 ? 2 : 0;
      super.data = Pattern(5000, 100 + i);
      supers_.push_back(MakeImage(super));
      // Cuts out the tree region, filler included, by dropping the header in front and the 5000
      // data bytes behind. Its MD5 is what a pin has to hold.
      std::vector<uint8_t> region(supers_.back().begin() + (i == 2 ? 36 : 20),
                                  supers_.back().end() - 5000);
      super_md5_.push_back(Md5(region.data(), region.size()));
      super_data_.push_back(super.data);
      WriteHostFile("s" + std::to_string(i) + ".ifs", supers_.back());
    }
  }
  // Super nodes come before the files. Index 1 means the first of them, and no index means the
  // package itself. "third" asks for an index that no test supplying one or two super images can
  // satisfy.
  std::string Tree(const std::string &supers, const std::string &entries = "") {
    return "<imgfs>" + supers + FileEntry("mine", 0, 3) +
           FileEntry("first", 100, 900, SuperIndex(1)) +
           FileEntry("second", 0, 5000, SuperIndex(2)) + FileEntry("third", 0, 1, SuperIndex(3)) +
           entries + "</imgfs>";
  }
  int32_t MountWith(const std::string &supers, const std::string &entries = "") {
    ImageLayout layout;
    layout.tree = Tree(supers, entries);
    layout.data = {'a', 'b', 'c'};
    log_.clear();
    return MountImage(layout);
  }
  // Parallel vectors: position 0 belongs to "s1.ifs" and position 1 to "s2.ifs".
  std::vector<std::vector<uint8_t>> supers_, super_md5_, super_data_;
};

TEST_F(ImagefsSuperTest, FilesReadFromTheirSuperImages) {
  // The first image has no fingerprint in its header, so its pin can only match if the hash is
  // taken over its tree.
  ASSERT_GT(MountWith(Super("s1.ifs", Md5Child(super_md5_[0])) + Super("s2.ifs")), 0);
  std::vector<uint8_t> got;
  ASSERT_TRUE(ReadAll("/pkg/first", &got));
  // Base 100 and size 900 count from the super image's data area, not from the start of its file.
  EXPECT_EQ(got, std::vector<uint8_t>(super_data_[0].begin() + 100, super_data_[0].begin() + 1000));
  ASSERT_TRUE(ReadAll("/pkg/second", &got));
  EXPECT_EQ(got, super_data_[1]);
  ASSERT_TRUE(ReadAll("/pkg/mine", &got));
  EXPECT_EQ(got, (std::vector<uint8_t>{'a', 'b', 'c'}));
  // Index 3 is within the limit but names no super image. Only open needs the image, so lstat and
  // the listing still show the entry.
  EXPECT_EQ(kzm_fs_open("/pkg/third", KZM_O_RDONLY, 0), kIo);
  kzm_stat st;
  EXPECT_EQ(kzm_fs_lstat("/pkg/third", &st), 1);
  EXPECT_EQ(List("/pkg"), (std::vector<std::string>{"mine", "first", "second", "third"}));
}

TEST_F(ImagefsSuperTest, PinsAndSuperNodesAreChecked) {
  std::vector<uint8_t> wrong = super_md5_[0];
  // One flipped bit keeps the length right, so this pin fails on its value alone.
  wrong[5] ^= 1;
  std::string s1 = root_ + "/s1.ifs", s2 = root_ + "/s2.ifs";
  // Nine super nodes are one more than the limit of 8; they may all name the same file, as it is
  // the count that is refused.
  std::string nine;
  for (int i = 0; i < 9; ++i) nine += Super("s1.ifs");
  struct Case {
    std::string supers;
    std::string line;
  } cases[] = {
      {Super("s1.ifs", Md5Child(wrong)),
       "W:imagefs: broken super: missmatch fingerprint '/s1.ifs'(80070005)"},
      {Super("s2.ifs", Md5Child(super_md5_[0])),
       "W:imagefs: broken super: missmatch fingerprint '/s2.ifs'(80070005)"},
      {Super("s1.ifs", "<md5 __type=\"str\">x</md5>"),
       "W:imagefs: broken super: s1.ifs: bad MD5 node type(0b)"},
      {Super("s1.ifs", Md5Child(std::vector<uint8_t>(15, 1))),
       "W:imagefs: broken super: s1.ifs: cannot get MD5"},
      {"<_super_ __type=\"s32\">1</_super_>", "W:imagefs: broken super: bad name node type(06)"},
      {Super("s3.ifs"), "W:imagefs: broken super: cannot open '/s3.ifs'(80070002)"},
      {nine, "W:imagefs: too many super"},
  };
  for (const Case &c : cases) {
    EXPECT_LT(MountWith(c.supers), 0) << c.line;
    EXPECT_TRUE(Logged(c.line)) << c.line;
  }
  // The header fingerprint of s2 differs from the wrong pin: both are shown.
  EXPECT_LT(MountWith(Super("s2.ifs", Md5Child(wrong))), 0);
  EXPECT_TRUE(Logged("W:imagefs: MD5(expetcted): " + HexText(wrong)));
  // A pin that matches a super image with a header fingerprint.
  EXPECT_GT(MountWith(Super("s1.ifs") + Super("s2.ifs", Md5Child(super_md5_[1]))), 0);
}

TEST_F(ImagefsSuperTest, SuperNamesStayInThePackageFolder) {
  ASSERT_EQ(kzm_fs_mkdir("/sub", 0755), 0);
  // A good image really lies at this path, so refusing "sub/s1.ifs" below is due to the name and
  // not to a missing file. The same holds for "/s1.ifs".
  WriteHostFile("sub/s1.ifs", supers_[0]);
  for (const char *name : {"../s1.ifs", "/s1.ifs", "sub/s1.ifs", "sub/", "..", "."}) {
    EXPECT_EQ(MountWith(Super(name)), kIo) << name;
    EXPECT_TRUE(Logged(std::string("W:imagefs: broken super: bad name '") + name + "'")) << name;
  }
  EXPECT_EQ(MountWith(Super("")), kIo);
  EXPECT_TRUE(Logged("W:imagefs: broken super: bad name ''") ||
              Logged("W:imagefs: broken super: cannot get name"));
}

}  // namespace
}  // namespace vfs_test
