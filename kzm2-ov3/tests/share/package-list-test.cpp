// The package list: fetched from the service, walked through descriptors,
// and packages opened and read through the file cache.
#include <gtest/gtest.h>

#include <cstring>

#include "kzm-desc.h"
#include "pkglist-fixture.h"

namespace ov3test {
namespace {

// Tests of the package list against a scripted service. A test scripts the package.list answer,
// boots the share and waits for the list's generation; it then walks the list through a descriptor
// or opens a package by name, and reads its content through the file cache. A descriptor belongs
// to the generation it was opened on, so a refresh makes it stale, but it still has to be closed.
class PackageList : public PackageListFixture {};

// For tests that look at the listing alone: none of them waits for the content of such a package.
ListedPackage Plain(const std::string &name, const std::string &sumtype = "md5") {
  return {name, "http://127.0.0.1:1/" + name, 100, "0123456789abcdef0123456789abcdef", sumtype};
}

TEST_F(PackageList, BeforeTheFirstGoodAnswerThereIsNoList) {
  peer_->Script("package.list", {.document = "<response><package status=\"1\"/></response>"});
  Route();
  // BootWithList would not do here, as it waits for generation 1, which a failed call never
  // brings.
  BootShare();
  ASSERT_TRUE(WaitUntil([&] { return has_line("package.list call failed."); }));
  // Drops the lines of the boot, so that "no list." can be put down to the open below.
  clear_log();
  EXPECT_EQ(ov3_pkglist_open(), 0);
  EXPECT_TRUE(has_line("no list."));
  EXPECT_EQ(ov3_pkglist_get_generation(0), 0);
  EXPECT_EQ(ov3_pkg_open_by_name("a"), 0);
  std::string doc = Documents("package.list").at(0);
  EXPECT_NE(doc.find("<package method=\"list\" pkgtype=\"all\">"), std::string::npos) << doc;
}

TEST_F(PackageList, OnlyMd5EntriesWithAWebLocationAreKeptInTheirOrder) {
  ListedPackage local = Plain("local");
  local.url = "file:///etc/passwd";
  BootWithList({Plain("first"), Plain("second", "crc32"), Plain("third", "MD5"), local});
  // The sum type is compared without regard to case: "MD5" stays while "crc32" is dropped. The
  // file location is dropped although its sum type is right.
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "third"}));
  EXPECT_TRUE(has_line("bad sumtype: crc32"));
  EXPECT_EQ(ov3_pkg_open_by_name("local"), 0);
}

TEST_F(PackageList, ADescriptorOfAReplacedListAnswersNoMore) {
  BootWithList({Plain("a"), Plain("b")});
  int32_t list = ov3_pkglist_open();
  ASSERT_GT(list, 0);
  EXPECT_EQ(KZM_DESC_TYPE(list), (uint32_t)KZM_DTYPE_PKGLIST);
  ASSERT_EQ(ov3_pkglist_next(list), 1);
  char name[32];
  // The count takes in the closing zero: "a" gives 2.
  EXPECT_EQ(ov3_pkglist_read(list, PKGLIST_INFO_NAME, name, sizeof name), 2);
  Refresh({Plain("c")});
  clear_log();
  EXPECT_EQ(ov3_pkglist_next(list), -1);
  // The descriptor's generation comes first, then the current one.
  EXPECT_TRUE(has_line("gen not match: 1,2"));
  EXPECT_EQ(ov3_pkglist_read(list, PKGLIST_INFO_NAME, name, sizeof name), -1);
  EXPECT_EQ(ov3_pkg_open(list), -9);
  // A stale descriptor can still be closed, once; the second close finds nothing.
  EXPECT_EQ(ov3_pkglist_close(list), 0);
  EXPECT_EQ(ov3_pkglist_close(list), -1);
  EXPECT_EQ(Names(), std::vector<std::string>{"c"});
}

TEST_F(PackageList, AListDescriptorStepsToItsEndAndChecksWhereItStands) {
  BootWithList({Plain("a")});
  int32_t list = ov3_pkglist_open();
  ASSERT_GT(list, 0);
  int32_t size = 0;
  EXPECT_EQ(ov3_pkglist_read(list, PKGLIST_INFO_SIZE, &size, sizeof size), -1);  // not started
  EXPECT_EQ(ov3_pkg_open(list), -9);
  EXPECT_EQ(ov3_pkglist_next(list), 1);
  EXPECT_EQ(ov3_pkglist_read(list, PKGLIST_INFO_SIZE, &size, sizeof size), 4);
  EXPECT_EQ(size, 100);
  EXPECT_EQ(ov3_pkglist_next(list), 0);
  // Stepping on at the end changes nothing and gives 0 again.
  EXPECT_EQ(ov3_pkglist_next(list), 0);
  EXPECT_EQ(ov3_pkglist_read(list, PKGLIST_INFO_SIZE, &size, sizeof size), -1);  // past the end
  // An unknown descriptor gives -10, a known one that stands on no entry gives -9.
  EXPECT_EQ(ov3_pkg_open(0x7FFF), -10);
  EXPECT_EQ(ov3_pkglist_read(0x7FFF, PKGLIST_INFO_SIZE, &size, sizeof size), -1);
  // The refused close leaves the list descriptor open, so its own close below still succeeds.
  EXPECT_EQ(ov3_pkg_close(list), -1);  // a list is no package
  EXPECT_EQ(ov3_pkglist_close(list), 0);
}

// One read of one entry: size is the length of the caller's buffer and result the number of bytes
// written, or -1 when refused. A number of 0 is not compared.
struct info_case {
  const char *name;  // "a" is "auto", "m" "manual", "o" "full"
  int32_t type;
  int32_t size;
  int32_t result;
  uint32_t number;  // the number written when a number was asked for
};

// Opens the list and steps to the named entry; the list descriptor.
int32_t OpenAt(const char *name) {
  int32_t list = ov3_pkglist_open();
  char listed[32];
  // The descriptor comes back open and standing on the entry, and the caller closes it. A name
  // that cannot be read is passed over, so a stale buffer is never compared.
  while (list > 0 && ov3_pkglist_next(list) == 1)
    if (ov3_pkglist_read(list, PKGLIST_INFO_NAME, listed, sizeof listed) > 0 && std::strcmp(listed, name) == 0)
      return list;
  ov3_pkglist_close(list);
  return 0;
}

TEST_F(PackageList, InformationFitsTheCallersBufferOrIsRefused) {
  ListedPackage manual = Plain("m");
  manual.pkgtype = "manual";
  ListedPackage other = Plain("o");
  // Neither auto nor manual: the entry stays in the list, but asking for its package type is
  // refused.
  other.pkgtype = "full";
  BootWithList({Plain("a"), manual, other});
  const info_case cases[] = {
      {"a", PKGLIST_INFO_PKGTYPE, 4, 4, 1},
      {"a", PKGLIST_INFO_PKGTYPE, 3, -1, 0},
      {"m", PKGLIST_INFO_PKGTYPE, 8, 4, 2},
      {"o", PKGLIST_INFO_PKGTYPE, 4, -1, 0},
      {"a", PKGLIST_INFO_SIZE, 4, 4, 100},
      {"a", PKGLIST_INFO_SIZE, 3, -1, 0},
      {"a", PKGLIST_INFO_NAME, 2, 2, 0},  // "a" and its zero
      {"a", PKGLIST_INFO_NAME, 1, -1, 0},
      {"a", PKGLIST_INFO_SUM, 32, -1, 0},
      {"a", PKGLIST_INFO_SUM, 33, 33, 0},
      {"a", PKGLIST_INFO_SUMTYPE, 4, 4, 0},
      {"a", PKGLIST_INFO_ENTRY, 415, -1, 0},
      {"a", PKGLIST_INFO_ENTRY, 416, 416, 0},
      {"a", PKGLIST_INFO_PROGRESS, 4, 4, 0},  // nothing downloaded yet
      {"a", PKGLIST_INFO_RETRIES, 2, -1, 0},
      {"a", 12, 64, -1, 0},
  };
  for (const info_case &c : cases) {
    SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.type) + " size " + std::to_string(c.size));
    int32_t list = OpenAt(c.name);
    ASSERT_GT(list, 0);
    // Larger than the whole entry of 416 bytes, and zeroed, so the four bytes copied below are
    // defined for refused reads too.
    uint8_t buffer[512] = {};
    EXPECT_EQ(ov3_pkglist_read(list, c.type, buffer, c.size), c.result);
    uint32_t number;
    std::memcpy(&number, buffer, 4);
    if (c.number) {
      EXPECT_EQ(number, c.number);
    }
    if (c.result == 416) {
      pkglist_entry entry;
      // Copied out because the byte buffer need not be aligned for the entry's pointer.
      std::memcpy(&entry, buffer, sizeof entry);
      EXPECT_STREQ(entry.name, "a");
      EXPECT_STREQ(entry.desc, "about a");
      EXPECT_STREQ(entry.sumtype, "md5");
      EXPECT_EQ(entry.url_text[0], 0);  // the answer's byte flag does not show
      EXPECT_NE(entry.url, nullptr);
    }
    ov3_pkglist_close(list);
  }
  EXPECT_TRUE(has_line("copy_pkg_info_to_user: unknown type: 12."));
}

TEST_F(PackageList, ForcedRefreshesComeAtMostOncePerMinForce) {
  BootWithList({Plain("a")});
  ASSERT_EQ(Calls("package.list"), 1u);
  // The call returns the generation at hand, 1, without waiting; the list thread fetches the new
  // list afterwards, hence the wait.
  EXPECT_EQ(ov3_pkglist_get_generation(1), 1);  // the first forced refresh wakes the thread
  ASSERT_TRUE(WaitGeneration(2));
  share_clock_advance(30);
  EXPECT_EQ(ov3_pkglist_get_generation(1), 2);  // 30 s later: too soon
  share_clock_advance(30);
  // The refused call at 30 s did not start the interval again: 30 + 30 = 60 s count from the last
  // accepted one.
  EXPECT_EQ(ov3_pkglist_get_generation(1), 2);  // 60 s after the first one
  ASSERT_TRUE(WaitGeneration(3));
  EXPECT_EQ(Calls("package.list"), 3u);
  EXPECT_EQ(ov3_pkglist_get_generation(0), 3);
}

TEST_F(PackageList, APackageReadsThroughTheCacheAsServed) {
  std::string content = Content(3000, 'k');
  StartServer();
  BootWithList({Served("game/data.bin", "/data.bin", content)}, "<fast_start __type=\"bool\">1</fast_start>");
  // A listed package can be opened before its content is in the cache.
  int32_t early = ov3_pkg_open_by_name("game/data.bin");
  ASSERT_GT(early, 0);
  EXPECT_EQ(KZM_DESC_TYPE(early), (uint32_t)KZM_DTYPE_PKG);
  char buffer[4096];
  share_fscache_stat st;
  // The download runs on its own thread and may already be done, so the failing reads are checked
  // only while the file is not complete.
  if (share_fscache_lstat("game/data.bin", &st) == 1 && st.state != 5) {
    // Not in the cache yet: the first read fails and marks the descriptor.
    EXPECT_EQ(ov3_pkg_read(early, buffer, sizeof buffer), -3);
    EXPECT_EQ(ov3_pkg_read(early, buffer, sizeof buffer), -9);
  }
  ASSERT_TRUE(WaitUntil([&] { return share_fscache_lstat("game/data.bin", &st) == 1 && st.state == 5; }));
  // Opened anew, since the failed read may have marked the early descriptor for good.
  int32_t pkg = ov3_pkg_open_by_name("game/data.bin");
  ASSERT_GT(pkg, 0);
  int32_t size = 0;
  EXPECT_EQ(ov3_pkg_get_info(pkg, PKGLIST_INFO_SIZE, &size, sizeof size), 4);
  EXPECT_EQ(size, 3000);
  std::string read;
  for (int32_t n; (n = ov3_pkg_read(pkg, buffer, sizeof buffer)) > 0;) read.append(buffer, (size_t)n);
  EXPECT_EQ(read, content);
  uint32_t progress = 0;
  EXPECT_EQ(ov3_pkg_get_info(pkg, PKGLIST_INFO_PROGRESS, &progress, sizeof progress), 4);
  // A complete file gives the top of a 16-bit scale, not a percentage.
  EXPECT_EQ(progress, 0xFFFFu);
  EXPECT_EQ(ov3_pkg_close(pkg), 0);
  // The mark stops reads, not the close.
  EXPECT_EQ(ov3_pkg_close(early), 0);
  EXPECT_EQ(ov3_pkg_close(pkg), -1);
  EXPECT_EQ(ov3_pkg_get_info(pkg, PKGLIST_INFO_SIZE, &size, sizeof size), -1);
  std::vector<std::string> log = Requests();
  ASSERT_FALSE(log.empty());
  // The location names the listed size and sum.
  EXPECT_EQ(log[0], "GET /data.bin?size=3000&sum=" + Md5Hex(content) + " range= ims= status=200");
}

TEST_F(PackageList, AMobileLineDownloadsFromTheSecondaryHost) {
  std::string content = Content(1000, 'm');
  StartServer();
  // Set before the boot, so that it holds when the list and its locations are first used.
  ov3_option_set(OV3_OPT_LTE, 1);
  ListedPackage far = Served("far.bin", "/far.bin", content);
  // The listed host is not where the server listens.
  far.url = "http://127.0.0.2:" + std::to_string(server_.port()) + "/far.bin";
  ListedPackage lost = far;
  lost.name = "lost.bin";
  BootWithList({far}, "<fast_start __type=\"bool\">1</fast_start>", "127.0.0.1");
  int32_t pkg = ov3_pkg_open_by_name("far.bin");
  ASSERT_GT(pkg, 0);
  share_fscache_stat st;
  // The file can arrive only if the secondary host takes the place of the listed one, with port
  // and path kept.
  ASSERT_TRUE(WaitUntil([&] { return share_fscache_lstat("far.bin", &st) == 1 && st.state == 5; }));
  ov3_pkg_close(pkg);

  // Scripted directly because Refresh passes no secondary host. 300 is beyond the range of an
  // address byte, so this host cannot be used and the open gives -3.
  peer_->Script("package.list", {.document = ListDocument({lost}, "300.1.1.1")});
  // Lets the interval between forced refreshes pass; otherwise the call below would fetch nothing.
  share_clock_advance(60);
  ov3_pkglist_get_generation(1);
  ASSERT_TRUE(WaitGeneration(2));
  EXPECT_EQ(ov3_pkg_open_by_name("lost.bin"), -3);
}

TEST_F(PackageList, ClientListsAreTheirOwnAndADetachWaitsForTheirDescriptors) {
  BootWithList({Plain("global")});
  // Two clients are set up: id 3 is out of range, while id 1 is valid but not attached yet, and
  // both give -1.
  share_client_pkglist_boot(2);
  EXPECT_EQ(ov3_client_pkglist_get_generation(3, 0), -1);
  EXPECT_TRUE(has_line("work_ptr: get_generation: bad client_id: 3."));
  EXPECT_EQ(ov3_client_pkglist_get_generation(1, 0), -1);  // not attached
  EXPECT_EQ(ov3_client_pkglist_open(1), 0);
  // The answer has to change before the attach, which starts the client's own fetch; the global
  // list keeps its earlier answer.
  ScriptList({Plain("mine")});
  ASSERT_EQ(share_client_pkglist_attach(1, owner_), 0);
  EXPECT_EQ(share_client_pkglist_attach(1, owner_), -1);
  ASSERT_TRUE(WaitUntil([&] { return ov3_client_pkglist_get_generation(1, 0) == 1; }));
  EXPECT_EQ(ov3_client_pkglist_get_status(1), 0);
  EXPECT_EQ(ov3_client_pkglist_get_status(2), 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"global"});
  EXPECT_EQ(ov3_client_pkglist_find(1, "global"), 0);
  int32_t list = ov3_client_pkglist_open(1);
  ASSERT_GT(list, 0);
  int32_t pkg = ov3_client_pkglist_find(1, "mine");
  ASSERT_GT(pkg, 0);

  // A detach is refused while descriptors are open. Here a list and a package are; closing the
  // list still leaves the package, and the detach succeeds once both are closed.
  EXPECT_EQ(share_client_pkglist_detach(1), -1);
  EXPECT_TRUE(has_line("detached while list open"));
  EXPECT_TRUE(has_line("detached while file open"));
  // Descriptors of a client's list are closed through the same calls as those of the global one.
  EXPECT_EQ(ov3_pkglist_close(list), 0);
  EXPECT_EQ(share_client_pkglist_detach(1), -1);  // the stopped download thread is not joined again
  EXPECT_EQ(ov3_pkg_close(pkg), 0);
  EXPECT_EQ(share_client_pkglist_detach(1), 0);
  EXPECT_EQ(share_client_pkglist_detach(1), -1);
  EXPECT_TRUE(has_line("work_ptr: not attached: 1."));
  share_client_pkglist_shutdown();
}

TEST_F(PackageList, DebugDumpsShowTheListAndEveryEntry) {
  BootWithList({Plain("a"), Plain("b")});
  clear_log();
  EXPECT_EQ(share_ctrl(SHARE_CTRL_PKGLIST_DUMP), 0);
  // Id 0 is the global list; clients count from 1.
  EXPECT_TRUE(has_line("debug: id 0, num: 2."));
  EXPECT_TRUE(has_line("debug: list: 1:"));
  EXPECT_TRUE(has_line("debug:   size: 100."));
  // A client without a list is reported in the log and is no error for the command.
  EXPECT_EQ(share_ctrl(SHARE_CTRL_PKGLIST_CLIENT, 1), 0);
  EXPECT_TRUE(has_line("debug: id 1, not attached."));
}

}  // namespace
}  // namespace ov3test
