// Mount tables: document form, selectors, counts and first errors, busy
// entries, the destructor, tables read from files and the boot's table.
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "kzm-boot.h"
#include "kzm-desc.h"
#include "boot/boot-config.h"
#include "vfs/vfs-fixture.h"

namespace vfs_test {
namespace {

// The top bit is set, so as int32_t the value is negative and counts as an error wherever results
// are tested against 0.
const int32_t kNotFound = (int32_t)0x80072043;

// Gives eight lowercase digits with leading zeros, the form the log lines use for descriptors and
// errors. The cast prints negative values as their bits, so -1 gives "ffffffff".
std::string hex(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", (uint32_t)value);
  return text;
}

using Attributes = std::initializer_list<std::pair<const char *, const char *>>;

// A document in memory whose top node holds "vfs" entries.
class TableDoc {
 public:
  explicit TableDoc(const char *top_name = "mounttable") {
    // This must stay in the body: memory_ is declared after prop and top, so it is built after
    // them, and an initializer for prop would use the vector too early. The size is 8192 * 8 =
    // 65536 bytes.
    prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                           memory_.data(), (uint32_t)(memory_.size() * 8));
    top = property_node_create(prop, nullptr, PROP_TYPE_VOID, top_name);
  }
  // Each attribute becomes a child node whose name ends in "@", so "dst" is stored as "dst@". The
  // new entry is appended after the earlier ones, which fixes the order that tables work in.
  property_node Add(Attributes attributes) {
    property_node node = property_node_create(prop, top, PROP_TYPE_VOID, "vfs");
    for (const auto &a : attributes)
      property_node_create(prop, node, PROP_TYPE_ATTR, (std::string(a.first) + "@").c_str(),
                           a.second);
    return node;
  }
  // An entry of the test driver mounted at "/m/<name>" from "src-<name>".
  void Entry(const std::string &name) {
    // For "boot" this gives "/m/boot" and "src-boot". The strings are named locals because the
    // attribute list holds only pointers to their text.
    std::string dst = "/m/" + name, src = "src-" + name;
    Add({{"fstype", "fs"}, {"dst", dst.c_str()}, {"src", src.c_str()}, {"name", name.c_str()}});
  }
  // Overwrites the document's memory: nothing may point into it any more.
  void Wipe() { std::memset(memory_.data(), 0xa5, memory_.size() * 8); }

  // Both handles refer to memory_ and are good only while this object lives.
  property prop;
  property_node top;

 private:
  std::vector<uint64_t> memory_ = std::vector<uint64_t>(8192);
};

class MountTableTest : public VfsTest {
 protected:
  // The base set-up runs first, then "fs" is registered, because the entries of most tables here
  // name that driver and could not mount without it.
  void SetUp() override {
    VfsTest::SetUp();
    kzm_filesys record = driver("fs");
    ASSERT_GT(kzm_fs_addfs(&record), 0);
  }

  // A table of the entries boot, boot2 and data.
  int32_t OpenThree() {
    TableDoc doc;
    for (const char *name : {"boot", "boot2", "data"}) doc.Entry(name);
    return kzm_fs_mounttable_open_node(nullptr, doc.top);
  }

  // Joins the names of the mounted entries with commas in a fixed order, so "boot*" gives
  // "boot,boot2". It relies on refer_dst answering null for an entry that is not mounted.
  std::string Mounted(int32_t table) {
    std::string names;
    for (const char *name : {"boot", "boot2", "data"})
      if (kzm_fs_refer_dst(table, name)) names += std::string(names.empty() ? "" : ",") + name;
    return names;
  }
};

// A selector matches a whole name, a prefix when it ends in "*", or everything when it is "ALL" in
// any case. Names themselves are case-sensitive, so "BOOT" finds nothing.
TEST_F(MountTableTest, SelectorsPickByNamePrefixOrAll) {
  int32_t table = OpenThree();
  ASSERT_GT(table, 0);
  EXPECT_EQ(KZM_DESC_TYPE(table), (uint32_t)KZM_DTYPE_MOUNTTABLE);
  struct Case {
    const char *selector;
    int32_t count;
    const char *mounted;
  } const cases[] = {
      {"boot", 1, "boot"},
      {"boot*", 2, "boot,boot2"},
      {"ALL", 3, "boot,boot2,data"},
      {"aLl", 3, "boot,boot2,data"},
      {"*", 3, "boot,boot2,data"},
      {"data", 1, "data"},
      {"nosuch", 0, ""},
      {"boo", 0, ""},
      {"BOOT", 0, ""},
      {"", 0, ""},
      {"b*", 2, "boot,boot2"},
      {"boot2*", 1, "boot2"},
  };
  for (const Case &c : cases) {
    // A selector without a match is no error and answers 0. Each row unmounts what it mounted, so
    // the next one starts with nothing in place.
    EXPECT_EQ(kzm_fs_mounttable_mount(table, c.selector), c.count) << c.selector;
    EXPECT_EQ(Mounted(table), c.mounted) << c.selector;
    EXPECT_EQ(kzm_fs_mounttable_umount(table, c.selector), c.count) << c.selector;
    EXPECT_EQ(Mounted(table), "") << c.selector;
  }
  // The counts of the rows add up: 1+2+3+3+3+1+2+1 = 16, the same for both directions.
  EXPECT_EQ(state_.mounts, 16);
  EXPECT_EQ(state_.umounts, 16);
  EXPECT_EQ(kzm_fs_mounttable_close(table), 0);
}

TEST_F(MountTableTest, EntriesMountTheirDstSrcAndType) {
  TableDoc doc;
  doc.Add({{"fstype", "fs"}, {"dst", "/m/a"}, {"src", "root-a"}, {"name", "a"}, {"opt", "x=1"}});
  // Two entries may share a name, and one selector then mounts both in document order. This link
  // points into the first entry's mount, so "/l/f" becomes "/m/a/sub/f" and reaches the driver as
  // "root-a:/sub/f".
  doc.Add({{"fstype", "link"}, {"dst", "/l"}, {"src", "/m/a/sub"}, {"name", "a"}});
  int32_t table = kzm_fs_mounttable_open_node(doc.prop, doc.top);
  ASSERT_GT(table, 0);
  EXPECT_EQ(kzm_fs_mounttable_mount(table, "a"), 2);
  kzm_stat st;
  kzm_fs_lstat("/l/f", &st);
  EXPECT_EQ(state_.last_path, "root-a:/sub/f");
  // With a shared name the first mounted entry answers.
  EXPECT_STREQ(kzm_fs_refer_dst(table, "a"), "/m/a");
  EXPECT_EQ(kzm_fs_mounttable_close(table), 0);
  EXPECT_EQ(kzm_fs_umount("/m/a"), err(KZM_SC_NODEV));
  EXPECT_EQ(kzm_fs_umount("/l"), err(KZM_SC_NODEV));
}

TEST_F(MountTableTest, MountingTwiceLogsEachEntryAndAnswersExist) {
  int32_t table = OpenThree();
  ASSERT_GT(table, 0);
  EXPECT_EQ(kzm_fs_mounttable_mount(table, "boot*"), 2);
  // Dropped so that only the lines of the second mount are compared.
  log_.clear();
  EXPECT_EQ(kzm_fs_mounttable_mount(table, "boot*"), err(KZM_SC_EXIST));
  EXPECT_EQ(log_.lines(),
            (std::vector<std::string>{"W:mounttab: already mounting boot(src-boot)",
                                      "W:mounttab: already mounting boot2(src-boot2)"}));
  // One new mount outweighs the errors of the others.
  EXPECT_EQ(kzm_fs_mounttable_mount(table, "ALL"), 1);
  // Two mounts came from "boot*" and one from "ALL"; entries already mounted never reach the
  // driver again.
  EXPECT_EQ(state_.mounts, 3);
  EXPECT_EQ(kzm_fs_mounttable_umount(table, "data"), 1);
  EXPECT_EQ(kzm_fs_mounttable_umount(table, "data"), err(KZM_SC_NODEV));
  // data is already unmounted, but the two successes outweigh its error. When nothing is left to
  // unmount, the error itself is answered.
  EXPECT_EQ(kzm_fs_mounttable_umount(table, "ALL"), 2);
  EXPECT_EQ(kzm_fs_mounttable_umount(table, "ALL"), err(KZM_SC_NODEV));
  EXPECT_EQ(kzm_fs_mounttable_close(table), 0);
}

// The three entries fail for three reasons: no driver, a path of 131 characters, and an error from
// the driver's mount. All are tried, and the answer is the error of the first in document order.
TEST_F(MountTableTest, FailedEntriesStayUnmountedAndTheFirstErrorIsAnswered) {
  TableDoc doc;
  doc.Add({{"fstype", "nvram"}, {"dst", "/n"}, {"src", "s1"}, {"name", "e"}});  // no driver
  std::string too_long = "/" + std::string(130, 'd');
  doc.Add({{"fstype", "fs"}, {"dst", too_long.c_str()}, {"src", "s2"}, {"name", "e"}});
  doc.Add({{"fstype", "fs"}, {"dst", "/ok"}, {"src", "s3"}, {"name", "e"}});
  int32_t table = kzm_fs_mounttable_open_node(nullptr, doc.top);
  ASSERT_GT(table, 0);
  state_.mount_result = err(KZM_SC_IO);
  log_.clear();
  EXPECT_EQ(kzm_fs_mounttable_mount(table, "e"), err(KZM_SC_NODEV));
  EXPECT_TRUE(Logged("W:mounttab: e(s1,/n) mount error(" + hex(err(KZM_SC_NODEV)) + ")"));
  EXPECT_TRUE(Logged("W:mounttab: e(s3,/ok) mount error(" + hex(err(KZM_SC_IO)) + ")"));
  EXPECT_EQ(kzm_fs_refer_dst(table, "e"), nullptr);
  state_.mount_result = 0;
  // The failed entries can be tried again with the same table. The first two still fail, but the
  // one success decides the answer.
  EXPECT_EQ(kzm_fs_mounttable_mount(table, "e"), 1);
  EXPECT_STREQ(kzm_fs_refer_dst(table, "e"), "/ok");
  EXPECT_EQ(kzm_fs_mounttable_close(table), 0);
}

TEST_F(MountTableTest, UnknownTypesWarnAtOpenAndStillMount) {
  kzm_filesys ramfs = driver("ramfs");
  ASSERT_GT(kzm_fs_addfs(&ramfs), 0);
  TableDoc doc;
  // No "name@" here, unlike the entries below, so the selector "" picks this entry alone.
  doc.Add({{"fstype", "ramfs"}, {"dst", "/r"}, {"src", "mem"}});
  for (const char *type : {"imagefs", "link", "mirrorfs", "cryptfs", "nvram", "nvram2"})
    doc.Add({{"fstype", type}, {"dst", "/k"}, {"src", "/"}, {"name", "known"}});
  log_.clear();
  int32_t table = kzm_fs_mounttable_open_node(nullptr, doc.top);
  ASSERT_GT(table, 0);
  // The whole log is compared: the six types of the loop must not warn, even those without a
  // registered driver. ramfs warns although its driver is registered, so the warning does not
  // depend on the registry.
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"W:mounttab: not supported fstype(ramfs)"});
  // Without "name@" the entry has the empty name.
  EXPECT_EQ(kzm_fs_mounttable_mount(table, ""), 1);
  EXPECT_EQ(state_.mounts, 1);
  EXPECT_STREQ(kzm_fs_refer_dst(table, ""), "/r");
  EXPECT_EQ(kzm_fs_mounttable_close(table), 0);
}

TEST_F(MountTableTest, DocumentErrorsRefuseTheWholeTable) {
  {
    TableDoc doc;
    doc.Entry("a");
    // This entry lacks "src". One bad entry refuses the whole table, and the logged path counts
    // entries from 0, so the second is "vfs#1".
    doc.Add({{"fstype", "fs"}, {"dst", "/b"}, {"name", "b"}});
    log_.clear();
    EXPECT_EQ(kzm_fs_mounttable_open_node(nullptr, doc.top), kNotFound);
    EXPECT_TRUE(Logged("W:mounttab: found error. path='/mounttable/vfs#1'"));
  }
  for (const char *missing : {"fstype", "dst"}) {
    TableDoc doc;
    // The entry holds just this one attribute, so the other required ones are absent.
    doc.Add({{missing, "x"}});
    EXPECT_EQ(kzm_fs_mounttable_open_node(nullptr, doc.top), kNotFound) << missing;
  }
  {
    // The top node's name must match as a whole. "mount" is too short and "mounttable_long_name"
    // below too long, so a comparison of prefixes in either direction would fail here.
    TableDoc doc("mount");
    doc.Entry("a");
    EXPECT_EQ(kzm_fs_mounttable_open_node(nullptr, doc.top), kNotFound);
  }
  {
    TableDoc doc("mounttable_long_name");
    doc.Entry("a");
    EXPECT_EQ(kzm_fs_mounttable_open_node(nullptr, doc.top), kNotFound);
  }
  {
    TableDoc doc;
    // The top node is right but holds no "vfs" entry, which is an error and not an empty table.
    property_node_create(doc.prop, doc.top, PROP_TYPE_VOID, "other");
    EXPECT_EQ(kzm_fs_mounttable_open_node(nullptr, doc.top), kNotFound);
  }
  log_.clear();
  EXPECT_LT(kzm_fs_mounttable_open_node(nullptr, nullptr), 0);
  EXPECT_TRUE(Logged("W:vfs: mounttable_open: cannot query memory(" +
                     hex((int32_t)KZM_ERROR(KZM_EMOD_PROPERTY, KZM_SC_BADF)) + ")"));
  // Nothing was kept: the whole pool is still free.
  int32_t tables[4];
  // Only four tables fit in the pool. If any refused open above had kept its element, one of these
  // would answer 0.
  for (int32_t &t : tables) ASSERT_GT(t = OpenThree(), 0);
  for (int32_t t : tables) EXPECT_EQ(kzm_fs_mounttable_close(t), 0);
}

TEST_F(MountTableTest, EntriesKeepTheirTextsAfterTheDocumentIsGone) {
  std::string long_src(200, 's'), long_opt(240, 'o');
  int32_t table;
  {
    TableDoc doc;
    for (int i = 0; i < 7; ++i) {
      std::string name = "e" + std::to_string(i), dst = "/m/" + name;
      // Texts of every length around the 4-byte value boundary.
      std::string src = i < 6 ? std::string((size_t)i, 'x') : long_src;
      doc.Add({{"fstype", "fs"},
               {"dst", dst.c_str()},
               {"src", src.c_str()},
               {"name", name.c_str()},
               {"opt", i % 2 ? long_opt.c_str() : "o"}});
    }
    doc.Add({{"fstype", "fs"}, {"dst", "/"}, {"src", ""}, {"name", ""}, {"opt", ""}});
    table = kzm_fs_mounttable_open_node(doc.prop, doc.top);
    // Wiped before the first mount, so that every text used below must come from the table itself.
    doc.Wipe();
  }
  ASSERT_GT(table, 0);
  // "e*" leaves out the entry with the empty name, which needs its own selector: 7 + 1 fill the
  // eight mount points.
  EXPECT_EQ(kzm_fs_mounttable_mount(table, "e*"), 7);  // with "/", the whole mount pool
  EXPECT_EQ(kzm_fs_mounttable_mount(table, ""), 1);
  EXPECT_STREQ(vfs_mountpoint_fsroot_of("/m/e3"), "xxx");
  EXPECT_STREQ(vfs_mountpoint_fsroot_of("/m/e6"), long_src.c_str());
  EXPECT_STREQ(kzm_fs_refer_dst(table, "e6"), "/m/e6");
  EXPECT_EQ(kzm_fs_mounttable_close(table), 0);
}

TEST_F(MountTableTest, WrongDescriptorsAreRefusedWithTheirOperation) {
  // A live descriptor of another type, so the refusals below come from the type check and not from
  // a dead id.
  int32_t mount = kzm_fs_mount("/x", "r", "fs", nullptr);
  ASSERT_GT(mount, 0);
  log_.clear();
  EXPECT_EQ(kzm_fs_mounttable_mount(mount, "ALL"), err(KZM_SC_BADF));
  EXPECT_EQ(kzm_fs_mounttable_umount(mount, "ALL"), err(KZM_SC_BADF));
  EXPECT_EQ(kzm_fs_refer_dst(mount, "a"), nullptr);
  EXPECT_EQ(kzm_fs_mounttable_close(mount), err(KZM_SC_BADF));
  std::vector<std::string> expected;
  for (const char *op : {"mount", "umount", "refer_dst", "close"})
    expected.push_back(std::string("W:mounttab: ") + op + ": desc " + hex(mount) +
                       " != KZM_DTYPE_MOUNTTABLE");
  // Each call logs one line with its own operation's name, in the order of the calls.
  EXPECT_EQ(log_.lines(), expected);
  // Closing through the table call left the mount point alone.
  EXPECT_EQ(kzm_fs_umount("/x"), 0);

  int32_t table = OpenThree();
  ASSERT_GT(table, 0);
  EXPECT_EQ(kzm_fs_mounttable_close(table), 0);
  log_.clear();
  // A closed table still has the right type in its id, so it is refused with the same error but
  // without a log line.
  EXPECT_EQ(kzm_fs_mounttable_mount(table, "ALL"), err(KZM_SC_BADF));
  EXPECT_EQ(kzm_fs_mounttable_close(table), err(KZM_SC_BADF));
  EXPECT_EQ(kzm_fs_refer_dst(table, "boot"), nullptr);
  EXPECT_EQ(kzm_fs_mounttable_mount(0, "ALL"), err(KZM_SC_BADF));
  EXPECT_EQ(log_.lines().size(), 1u);  // only the id 0 is of another type
}

TEST_F(MountTableTest, ReferDstAnswersMountedEntriesOfExactlyThatName) {
  int32_t table = OpenThree();
  ASSERT_GT(table, 0);
  EXPECT_EQ(kzm_fs_refer_dst(table, "boot"), nullptr);
  EXPECT_EQ(kzm_fs_mounttable_mount(table, "ALL"), 3);
  EXPECT_STREQ(kzm_fs_refer_dst(table, "boot"), "/m/boot");
  EXPECT_STREQ(kzm_fs_refer_dst(table, "boot2"), "/m/boot2");
  // refer_dst takes its argument as a plain name, so "ALL" and "boot*", which pick entries for
  // mounting, find nothing here.
  for (const char *selector : {"ALL", "all", "boot*", "*", "nosuch", "boo"})
    EXPECT_EQ(kzm_fs_refer_dst(table, selector), nullptr) << selector;
  EXPECT_EQ(kzm_fs_refer_dst(table, nullptr), nullptr);
  EXPECT_EQ(kzm_fs_mounttable_mount(table, nullptr), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_mounttable_close(table), 0);
}

TEST_F(MountTableTest, BusyEntryKeepsItsMountUntilTheFileCloses) {
  int32_t table = OpenThree();
  ASSERT_GT(table, 0);
  ASSERT_EQ(kzm_fs_mounttable_mount(table, "boot*"), 2);
  // The test driver keeps files by source and path, so this one is seen as "/m/boot/f" while the
  // boot entry is mounted.
  PutFile("src-boot:/f", {1, 2, 3});
  int32_t fd = kzm_fs_open_r("/m/boot/f");
  ASSERT_GT(fd, 0);

  EXPECT_EQ(kzm_fs_mounttable_umount(table, "boot"), err(KZM_SC_BUSY));
  EXPECT_EQ(kzm_fs_mounttable_umount(table, "boot*"), 1);  // boot2 only
  // An entry that could not be unmounted still counts as mounted. This is why mounting it again
  // answers KZM_SC_EXIST and a later unmount can succeed.
  EXPECT_STREQ(kzm_fs_refer_dst(table, "boot"), "/m/boot");
  EXPECT_EQ(kzm_fs_mounttable_mount(table, "boot"), err(KZM_SC_EXIST));
  EXPECT_EQ(state_.umounts, 1);

  EXPECT_GE(kzm_fs_close(fd), 0);
  EXPECT_EQ(kzm_fs_mounttable_umount(table, "boot"), 1);
  EXPECT_EQ(state_.umounts, 2);
  EXPECT_EQ(kzm_fs_refer_dst(table, "boot"), nullptr);
  EXPECT_EQ(kzm_fs_umount("/m/boot"), err(KZM_SC_NODEV));

  // Closed while busy: the mount stays and is unmounted by its path.
  ASSERT_EQ(kzm_fs_mounttable_mount(table, "boot"), 1);
  fd = kzm_fs_open_r("/m/boot/f");
  ASSERT_GT(fd, 0);
  // Closing answers 0 although one mount is busy. The table is gone afterwards, so nothing but the
  // path is left here to unmount by.
  EXPECT_EQ(kzm_fs_mounttable_close(table), 0);
  EXPECT_GE(kzm_fs_close(fd), 0);
  EXPECT_EQ(kzm_fs_umount("/m/boot"), 0);
  EXPECT_EQ(state_.umounts, 3);
}

TEST_F(MountTableTest, ClosingUnmountsWhatTheTableMounted) {
  int32_t table = OpenThree();
  ASSERT_GT(table, 0);
  ASSERT_EQ(kzm_fs_mounttable_mount(table, "boot*"), 2);
  // Mounted without the table, below the same directory. The close must leave it alone, which the
  // successful unmount further down confirms.
  ASSERT_GT(kzm_fs_mount("/m/other", "o", "fs", nullptr), 0);
  log_.clear();
  EXPECT_EQ(kzm_fs_mounttable_close(table), 0);
  // One line for each unmounted entry, in document order; data was never mounted and is not
  // mentioned.
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{"I:mounttab: umount /m/boot",
                                                    "I:mounttab: umount /m/boot2"}));
  EXPECT_EQ(state_.umounts, 2);
  EXPECT_EQ(kzm_fs_umount("/m/boot"), err(KZM_SC_NODEV));
  EXPECT_EQ(kzm_fs_umount("/m/other"), 0);

  // The pool holds four tables and gets its elements back.
  int32_t tables[4];
  for (int32_t &t : tables) ASSERT_GT(t = OpenThree(), 0);
  // A full pool answers 0, not a negative error, so callers must test for a result greater than 0.
  EXPECT_EQ(OpenThree(), 0);
  EXPECT_EQ(kzm_fs_mounttable_close(tables[2]), 0);
  int32_t again = OpenThree();
  EXPECT_GT(again, 0);
  tables[2] = again;
  for (int32_t t : tables) EXPECT_EQ(kzm_fs_mounttable_close(t), 0);
}

// Tables read from document files on the test driver's root.
class MountTableFileTest : public MountTableTest {
 protected:
  // The documents are opened through the file system, so a root mount must be there first, and the
  // base set-up must already have registered "fs".
  void SetUp() override {
    MountTableTest::SetUp();
    ASSERT_GT(kzm_fs_mount("/", "root", "fs", nullptr), 0);
  }
  void PutText(const std::string &path, const std::string &text) {
    PutFile("root:" + path, std::vector<uint8_t>(text.begin(), text.end()));
  }
};

TEST_F(MountTableFileTest, OpensTheTableOfADocumentFile) {
  PutText("/mt.xml",
          "<?xml version=\"1.0\"?>\n<mounttable>\n"
          "  <vfs fstype=\"fs\" dst=\"/m/boot\" src=\"src-boot\" name=\"boot\"/>\n"
          "  <vfs fstype=\"fs\" dst=\"/m/data\" src=\"src-data-with-a-longer-text\" name=\"data\""
          " opt=\"posix=1\"/>\n</mounttable>\n");
  // Opens by path, but the table behaves as one opened from a node: its texts, short and long,
  // must survive the reading of the file.
  int32_t table = kzm_fs_mounttable_open("/mt.xml");
  ASSERT_GT(table, 0);
  EXPECT_EQ(kzm_fs_mounttable_mount(table, "ALL"), 2);
  EXPECT_STREQ(kzm_fs_refer_dst(table, "data"), "/m/data");
  EXPECT_STREQ(vfs_mountpoint_fsroot_of("/m/data"), "src-data-with-a-longer-text");
  EXPECT_EQ(kzm_fs_mounttable_close(table), 0);
  // Only the two entries were unmounted; the root mount is not the table's.
  EXPECT_EQ(state_.umounts, 2);
}

TEST_F(MountTableFileTest, FileFailuresAreLoggedAndAnswered) {
  log_.clear();
  EXPECT_EQ(kzm_fs_mounttable_open(nullptr), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_mounttable_open("/none.xml"), err(KZM_SC_NOENT));
  // A null path logs once. A missing file logs twice, first from the document reader and then from
  // the table's open, which adds the error code.
  EXPECT_EQ(log_.lines(),
            (std::vector<std::string>{
                "W:vfs: mounttable_open: mounttable==NULL", "W:property: cannot open '/none.xml'",
                "W:vfs: mounttable_open: cannot query memory(" + hex(err(KZM_SC_NOENT)) + ")"}));
  PutText("/bad.xml", "not a document");
  EXPECT_LT(kzm_fs_mounttable_open("/bad.xml"), 0);
  PutText("/nosrc.xml", "<mounttable><vfs fstype=\"fs\" dst=\"/a\" name=\"a\"/></mounttable>");
  log_.clear();
  EXPECT_EQ(kzm_fs_mounttable_open("/nosrc.xml"), kNotFound);
  // A single entry is named without an index, while with several the path ends in one, such as
  // "vfs#1".
  EXPECT_TRUE(Logged("W:mounttab: found error. path='/mounttable/vfs'"));
  EXPECT_TRUE(Logged("W:vfs: mounttable_open: cannot allocate desc"));
  PutText("/other.xml", "<config><vfs fstype=\"fs\" dst=\"/a\" src=\"s\"/></config>");
  EXPECT_EQ(kzm_fs_mounttable_open("/other.xml"), kNotFound);
}

// The boot's own table: "fs/mounttable" of the configuration node, mounted
// with "fs/mounttable_selector" and taken down at shutdown.
std::mutex g_boot_log_lock;
// Global because the log callback is a plain function. It is written and read only under
// g_boot_log_lock.
std::string g_boot_log;

// The text also goes to stderr, since a death test matches its pattern against what the dying
// process wrote there. That write happens outside the lock.
void capture_boot_log(const void *data, uint32_t size, void *) {
  {
    std::lock_guard<std::mutex> guard(g_boot_log_lock);
    g_boot_log.append(static_cast<const char *>(data), size);
  }
  std::fwrite(data, 1, size, stderr);
}

bool boot_logged(const std::string &text) {
  // Flush before taking the lock: flushing can run capture_boot_log, which takes the same mutex,
  // and holding it here could block for good.
  log_ctl(nullptr, LOG_CTL_FLUSH);
  std::lock_guard<std::mutex> guard(g_boot_log_lock);
  return g_boot_log.find(text) != std::string::npos;
}

class MountTableBootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // In this style the death test runs the binary again and repeats the test from its start,
    // rather than continuing in a forked copy of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    {
      std::lock_guard<std::mutex> guard(g_boot_log_lock);
      g_boot_log.clear();
    }
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/vfs-mounttable-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    host_ = pattern;
    config_ = std::make_unique<TableDoc>("config");
    table_ = property_node_create(config_->prop, config_->top, PROP_TYPE_VOID, "fs/mounttable");
  }
  void TearDown() override {
    // A test may already have shut down, and a second shutdown must not follow. It comes before
    // the directory is removed, because the directory may still be mounted.
    if (kzm_get_boot_type()) kzm_shutdown();
    log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
    std::string command = "rm -rf '" + host_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  // Like TableDoc::Add, but the entry hangs below "fs/mounttable" of the configuration instead of
  // the top node.
  property_node AddEntry(Attributes attributes) {
    property_node node = property_node_create(config_->prop, table_, PROP_TYPE_VOID, "vfs");
    for (const auto &a : attributes)
      property_node_create(config_->prop, node, PROP_TYPE_ATTR,
                           (std::string(a.first) + "@").c_str(), a.second);
    return node;
  }

  void Boot() {
    // The boot works in memory_, which therefore has to outlive it; TearDown shuts down before the
    // fixture's members are destroyed.
    kzm_boot_common(KZM_BOOT_TYPE_MINI, config_->top, memory_->bytes,
                    (int32_t)sizeof memory_->bytes, nullptr, capture_boot_log, nullptr);
  }

  std::string host_;
  std::unique_ptr<TableDoc> config_;
  property_node table_ = nullptr;

 private:
  struct block {
    // 8u << 20 is 8388608 bytes, too large to put on a stack without risk, hence the heap
    // allocation below.
    alignas(16) char bytes[8u << 20];
  };
  std::unique_ptr<block> memory_ = std::make_unique<block>();
};

TEST_F(MountTableBootTest, BootMountsTheSelectedEntriesUntilShutdown) {
  AddEntry({{"fstype", "fs"},
            {"dst", "/mt/boot"},
            {"src", host_.c_str()},
            {"name", "boot"},
            {"opt", "posix=1"}});
  AddEntry({{"fstype", "link"}, {"dst", "/mt/other"}, {"src", "/mt/boot"}, {"name", "other"}});
  Boot();
  // The configuration document may go once the boot has run.
  config_->Wipe();
  EXPECT_TRUE(boot_logged("I:boot: open mounttable by /config/fs/mounttable/vfs#*"));
  int32_t table = kzm_boot_mounttable();
  ASSERT_GT(table, 0);
  EXPECT_STREQ(kzm_fs_refer_dst(table, "boot"), "/mt/boot");
  // No selector is configured here, and the boot still mounts the entry named boot while leaving
  // this one out.
  EXPECT_EQ(kzm_fs_refer_dst(table, "other"), nullptr);

  int32_t fd = kzm_fs_open("/mt/boot/hello.txt", KZM_O_WRONLY | KZM_O_CREAT, 0644);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(kzm_fs_write(fd, "hi", 2), 2);
  EXPECT_EQ(kzm_fs_close(fd), 0);
  // Looks from the host's side, past the mount, so the write must have landed in the directory
  // given as "src".
  EXPECT_EQ(access((host_ + "/hello.txt").c_str(), F_OK), 0);

  // The boot's table stays open and can mount further entries later, which gives the shutdown two
  // mounts to take down.
  EXPECT_EQ(kzm_fs_mounttable_mount(table, "other"), 1);
  kzm_shutdown();
  // "ALL" unmounted both entries before the close, which had nothing left.
  EXPECT_TRUE(boot_logged("I:shutdown: umount /"));
  EXPECT_FALSE(boot_logged("mounttab:"));
}

TEST_F(MountTableBootTest, ConfiguredSelectorPicksTheBootEntries) {
  // Set before Boot, which reads the selector while it runs. With "*" both entries are mounted,
  // though neither is called boot.
  property_node_create(config_->prop, config_->top, PROP_TYPE_STR, "fs/mounttable_selector", "*");
  AddEntry({{"fstype", "link"}, {"dst", "/a"}, {"src", "/"}, {"name", "a"}});
  AddEntry({{"fstype", "link"}, {"dst", "/b"}, {"src", "/"}, {"name", "b"}});
  Boot();
  int32_t table = kzm_boot_mounttable();
  ASSERT_GT(table, 0);
  EXPECT_STREQ(kzm_fs_refer_dst(table, "a"), "/a");
  EXPECT_STREQ(kzm_fs_refer_dst(table, "b"), "/b");
}

TEST_F(MountTableBootTest, BadBootTableStopsTheBoot) {
  // Without "src" the table is refused, and for the boot that is fatal instead of an error to go
  // on with.
  AddEntry({{"fstype", "fs"}, {"dst", "/mt"}, {"name", "boot"}});
  // The pattern is a regular expression, so the "*" of the path is escaped to stand for itself.
  // Boot runs only in the child process, so TearDown finds nothing to shut down here.
  EXPECT_DEATH(Boot(), "cannot open mounttable by /config/fs/mounttable/vfs#\\*");
}

}  // namespace
}  // namespace vfs_test
