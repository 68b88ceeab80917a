// The checked cache store: file ids, cache files, the pool, entries and
// the file operations.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "share-fixture.h"

namespace {

using ov3test::CacheFile;
using ov3test::Exists;
using ov3test::HexId;
using ov3test::PoolPath;
using ov3test::ShareTest;

// Tests of the cache store that work on real pool files and on live entries. A test either puts
// cache files in the pool before Boot, so that the boot scan meets them, or makes entries
// afterwards and sets their fields under the entry lock. It then drives the store through entry,
// file operation or control calls, and checks the entry's state, its counts and the file on disk.
// The states met here are 0 (size unknown, no bytes), 1 (size known, not complete), 2 (complete by
// its header), 3 (part of a transfer) and 5 (digest checked).
class CacheStore : public ShareTest {
 protected:
  // A non-null result carries a reference for the caller, which has to be given back with
  // share_fscache_entry_release; an entry still held this way can be neither reclaimed nor
  // evicted. With create false an absent alias gives null.
  share_fscache_entry *Entry(const char *alias, bool create = true) {
    share_fid fid = Fid(alias);
    return share_fscache_entry_find(&fid, create);
  }
  uint8_t StateOf(share_fscache_entry *e) {
    share_entry_lock(e);
    uint8_t s = e->state;
    share_entry_unlock(e);
    return s;
  }
  // Writes content through a write operation; the operation's digest.
  std::string WriteThrough(share_fscache_entry *e, const std::string &content, int32_t *last = nullptr) {
    int32_t error = 0;
    share_fileop *op = share_fileop_open(SHARE_FILEOP_WRITE, e, &error);
    EXPECT_NE(op, nullptr) << std::hex << error;
    if (!op) return "";
    // The whole content goes in with one call, and its result may be an error although the bytes
    // were written, as the full pool test shows; last hands that result out.
    int32_t r = share_fileop_io(op, const_cast<char *>(content.data()), (int32_t)content.size());
    if (last) *last = r;
    uint8_t md5[16];
    // The digest has to be taken while the operation is open, because the close ends it.
    share_fileop_digest(op, md5);
    share_fileop_close(op);
    return std::string(reinterpret_cast<char *>(md5), 16);
  }
  // The 16 raw bytes, not hex text, so that the result compares directly with that of
  // WriteThrough.
  static std::string Md5(const std::string &data) {
    uint8_t md5[16];
    ov3test::Md5Of(data, md5);
    return std::string(reinterpret_cast<char *>(md5), 16);
  }
};

// The tests name pool files and look entries up through Fid, while the share makes ids from
// aliases with share_fid_from_alias. Both have to agree for an alias to mean the same file, also
// for the empty alias and for one with slashes.
TEST_F(CacheStore, FileIdIsTheMd5OfThreePieces) {
  Boot("");
  for (const char *alias : {"", "song.bin", "a/very/long/alias/with/slashes?and=query"}) {
    share_fid ours;
    share_fid_from_alias(alias, &ours);
    share_fid theirs = Fid(alias);
    EXPECT_EQ(std::memcmp(ours.b, theirs.b, 16), 0) << alias;
  }
}

TEST_F(CacheStore, HandWrittenHeaderLoadsAndBrokenOnesAreRemovedAtBoot) {
  const std::string content = "0123456789";
  // The header of a 10-byte file, written out by hand: magic, CRC-16 and
  // its complement, size, time stamp, flag and reserved bytes, MD5.
  const char *hand =
      "8adf327a" "b820" "47df" "0000000a" "5f000000" "00" "000000000000000000000000000000"
      "781e5e245d69b566979b86e28d23f2c7";
  std::vector<uint8_t> bytes;
  // Two hex digits make one byte. The fields add up to 4+2+2+4+4+1+15+16 = 48 bytes, and the two
  // checksum fields are complements: b820 + 47df = ffff.
  for (size_t i = 0; hand[i]; i += 2) bytes.push_back((uint8_t)std::stoul(std::string(hand + i, 2), nullptr, 16));
  ASSERT_EQ(bytes.size(), 48u);
  bytes.insert(bytes.end(), content.begin(), content.end());
  std::string good_path = PoolPath(HexId(Fid("good")));
  ov3test::WriteFile(good_path, bytes);
  CacheFile good;
  good.size = 10;
  good.timestamp = 0x5F000000;
  ov3test::Md5Of(content, good.md5);
  // Holds the fixture's header writer against the bytes written by hand, since the files of the
  // other tests are built with that writer.
  EXPECT_EQ(good.Header(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 48));
  // Each copy differs from the good header in one field, with the same content and size, so a
  // removal can be put down to that field alone.
  CacheFile magic = good, crc = good, complement = good;
  magic.magic = 0x8ADF327B;
  crc.break_crc = true;
  complement.break_complement = true;
  std::string p1 = PutFile("magic", content, magic);
  std::string p2 = PutFile("crc", content, crc);
  std::string p3 = PutFile("complement", content, complement);
  // The files have to be in place before this call, because broken ones are removed during the
  // boot.
  Boot("");
  EXPECT_TRUE(Exists(good_path));
  EXPECT_FALSE(Exists(p1));
  EXPECT_FALSE(Exists(p2));
  EXPECT_FALSE(Exists(p3));
  share_fscache_entry *e = Entry("good");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->size, 10);
  EXPECT_EQ(e->timestamp, 0x5F000000u);
  EXPECT_EQ(StateOf(e), 2);  // complete by its header, not yet checked
  // The header alone gives state 2; reading the content and finding the listed digest lifts it to
  // 5.
  EXPECT_TRUE(share_fscache_entry_verify(e));
  EXPECT_EQ(StateOf(e), 5);
  share_fscache_entry_release(e);
}

TEST_F(CacheStore, EntryFromAPartialFileIsEmptyWithItsCount) {
  CacheFile h;
  h.size = 1000;
  std::memset(h.md5, 0x11, 16);
  PutFile("partial", std::string(300, 'p'), h);
  Boot("");
  share_fscache_entry *e = Entry("partial");
  ASSERT_NE(e, nullptr);
  // State 1 does not mean that no bytes are there: the 300 bytes after the header are counted in
  // downloaded, and a later transfer can go on from them.
  EXPECT_EQ(StateOf(e), 1);
  EXPECT_EQ(e->downloaded, 300);
  EXPECT_EQ(e->size, 1000);
  share_fscache_entry_release(e);
}

// One row of the evaluation: size, downloaded and same_sum are set before the call, the rest is
// expected after it. The results are 0 for a good transfer, 1 for too few bytes, 2 for too many
// and 3 for a differing digest. With size 0 no sum is stored, so same_sum has no effect.
struct EvalCase {
  int32_t size;  // 0: unknown
  int32_t downloaded;
  bool same_sum;
  uint32_t result;
  uint8_t state;
  int32_t size_after;
  int32_t downloaded_after;
};

TEST_F(CacheStore, EvaluationAfterATransfer) {
  Boot("");
  const EvalCase cases[] = {
      {0, 1000, true, 0, 5, 1000, 1000},      // unknown size takes the count and the digest
      {1000, 900, true, 1, 3, 1000, 900},     // short
      {1000, 1100, true, 2, 1, 1000, 0},      // too long: emptied, size kept
      {1000, 1000, false, 3, 1, 1000, 0},     // another digest: emptied
      {1000, 1000, true, 0, 5, 1000, 1000},
  };
  // No data is hashed here: the evaluation compares the digest it is handed with the entry's sum,
  // so two differing patterns are enough.
  uint8_t md5[16], other[16];
  std::memset(md5, 0xAB, 16);
  std::memset(other, 0xCD, 16);
  int n = 0;
  for (const EvalCase &c : cases) {
    std::string alias = "eval" + std::to_string(n++);
    share_fscache_entry *e = Entry(alias.c_str());
    ASSERT_NE(e, nullptr);
    share_entry_lock(e);
    e->size = c.size ? c.size : kShareSizeUnknown;
    if (c.size) std::memcpy(e->sum, c.same_sum ? md5 : other, 16);
    e->downloaded = c.downloaded;
    // As the writes of a transfer leave it.
    if (!share_entry_progress(e)) e->state = 3;
    // The lock is given up first, as the evaluation is called without it. For the row {1000, 900}
    // it then finds 900 < 1000, returns 1 and leaves state 3 with the 900 bytes kept.
    share_entry_unlock(e);
    EXPECT_EQ(share_fscache_entry_eval(e, md5), c.result) << alias;
    EXPECT_EQ(StateOf(e), c.state) << alias;
    EXPECT_EQ(e->size, c.size_after) << alias;
    EXPECT_EQ(e->downloaded, c.downloaded_after) << alias;
    // For the row of unknown size nothing was stored in sum beforehand, so a match shows that the
    // evaluation itself took the digest over.
    if (c.result == 0) {
      EXPECT_EQ(std::memcmp(e->sum, md5, 16), 0) << alias;
    }
    share_fscache_entry_release(e);
    share_fscache_entry_release(e);  // the table's reference as well
  }
}

TEST_F(CacheStore, ReclaimAndEviction) {
  // Three entries fill the table, so any further one needs the place of another.
  Boot("<nr_files __type=\"u16\">3</nr_files>");
  share_fscache_entry *a = Entry("a");
  share_fscache_entry *b = Entry("b");
  share_fscache_entry *c = Entry("c");
  ASSERT_TRUE(a && b && c);
  share_entry_lock(b);
  // Set by hand, with no file behind it: the choice of a victim goes by the entry's fields.
  b->state = 5;
  b->size = 10;
  share_entry_unlock(b);
  share_fid d = Fid("d");
  // Every entry still held by a caller: nothing can go.
  EXPECT_EQ(share_fscache_entry_create(&d, true), nullptr);
  share_fscache_entry_release(a);
  share_fscache_entry_release(b);
  share_fscache_entry_release(c);
  // Held by the table alone but not idle long enough: no reclaim, no create.
  EXPECT_EQ(share_fscache_entry_create(&d, false), nullptr);
  share_clock_advance(3);
  // An idle state-0 entry held by the table alone is reclaimed.
  share_fscache_entry *e = share_fscache_entry_create(&d, false);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Entry("a", false), nullptr);  // the first such entry went
  // Gives d's caller reference back, so that the table alone holds it when the eviction below
  // looks for a place.
  share_fscache_entry_release(e);
  // Now only b (state 5) and c, d (state 0) stand; with eviction the lowest
  // state idle longest goes: c, not the complete b.
  share_fscache_entry *bb = Entry("b", false);
  ASSERT_NE(bb, nullptr);
  share_entry_lock(bb);
  share_entry_touch(bb);
  share_entry_unlock(bb);
  share_fscache_entry_release(bb);
  share_fid f = Fid("f");
  share_fscache_entry *fe = share_fscache_entry_create(&f, true);
  ASSERT_NE(fe, nullptr);
  share_fscache_entry_release(fe);
  share_fscache_entry *still_b = Entry("b", false);
  EXPECT_NE(still_b, nullptr);
  if (still_b) share_fscache_entry_release(still_b);
}

// Control command 8: every entry starts again, with or without its known
// size, and the pool is emptied.
TEST_F(CacheStore, ResetKeepsOrDropsSizesAndEmptiesThePool) {
  const std::string content = "0123456789";
  CacheFile h;
  h.size = 10;
  ov3test::Md5Of(content, h.md5);
  std::string path = PutFile("whole", content, h);
  Boot("");
  // The entry is held across both resets, so they have to empty it in place and the pointer stays
  // good.
  share_fscache_entry *e = Entry("whole");
  ASSERT_NE(e, nullptr);
  uint64_t total = 0;
  EXPECT_EQ(share_ctrl(SHARE_CTRL_TOTAL_SIZE, &total), 0);
  EXPECT_EQ(total, 10u);
  // Argument 1 keeps the sizes: the total stays 10 although downloaded falls to 0, so the total
  // adds up known sizes and not stored bytes.
  EXPECT_EQ(share_ctrl(SHARE_CTRL_RESET, 1), 0);
  EXPECT_EQ(StateOf(e), 1);
  EXPECT_EQ(e->size, 10);
  EXPECT_EQ(e->downloaded, 0);
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(share_ctrl(SHARE_CTRL_TOTAL_SIZE, &total), 0);
  EXPECT_EQ(total, 10u);
  // Argument 0 drops the sizes too: the entry goes back to state 0 and adds nothing to the total.
  EXPECT_EQ(share_ctrl(SHARE_CTRL_RESET, 0), 0);
  EXPECT_EQ(StateOf(e), 0);
  EXPECT_EQ(e->size, kShareSizeUnknown);
  EXPECT_EQ(share_ctrl(SHARE_CTRL_TOTAL_SIZE, &total), 0);
  EXPECT_EQ(total, 0u);
  share_fscache_entry_release(e);
}

TEST_F(CacheStore, FortyEightByteFileHasNoContentAndIsRecreated) {
  CacheFile h;
  h.size = 5;
  std::string path = PutFile("empty", "", h);
  Boot("");
  share_fscache_entry *e = Entry("empty");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->downloaded, 0);
  share_entry_lock(e);
  e->size = 5;
  share_entry_unlock(e);
  EXPECT_EQ(WriteThrough(e, "abcde"), Md5("abcde"));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The 48 header bytes and the 5 bytes of content.
  EXPECT_EQ(st.st_size, 53);
  EXPECT_EQ(StateOf(e), 5);
  share_fscache_entry_release(e);
}

TEST_F(CacheStore, UnknownSizeFileIsNeverDigestChecked) {
  CacheFile h;  // size unknown, digest zero
  std::string path = PutFile("stream", "some bytes", h);
  Boot("<cache_full_check __type=\"bool\">1</cache_full_check>");
  EXPECT_TRUE(Exists(path));
  share_fscache_info info;
  share_fid fid = Fid("stream");
  // Returns the 10 bytes of "some bytes", yet verified stays 0: without a known size there is no
  // point at which the content counts as whole.
  EXPECT_EQ(share_fscache_check(&fid, false, &info), 10);
  EXPECT_EQ(info.verified, 0);
}

TEST_F(CacheStore, FullCheckRemovesAFileWhoseDigestDiffers) {
  CacheFile h;
  h.size = 4;
  std::memset(h.md5, 0x42, 16);
  std::string bad = PutFile("bad", "data", h);
  Boot("<cache_full_check __type=\"bool\">1</cache_full_check><verbose __type=\"bool\">1</verbose>");
  EXPECT_FALSE(Exists(bad));
  // Ties the removal to the digest; the header itself is well formed and the 4 bytes match its
  // size.
  EXPECT_TRUE(ov3test::has_line("sum mismatch '"));
}

TEST_F(CacheStore, ForeignPoolEntriesAreRemovedAndSymlinkTargetsUntouched) {
  CacheFile h;
  h.size = 3;
  std::string id = HexId(Fid("x"));
  // The pool keeps a file in a directory named by the first digit of its id; the swap between 0
  // and 1 picks a digit that is sure to differ.
  std::string wrong_segment = std::string(ov3test::kPoolDir) + "/" + (id[0] == '0' ? '1' : '0') + "/" + id;
  ov3test::WriteFile(wrong_segment, h.Header());
  std::string short_name = PoolPath(id).substr(0, PoolPath(id).size() - 1);
  std::string long_name = PoolPath(id) + "0";
  std::string upper = PoolPath(id);
  // G is no hex digit, so this name has the right length but is no file id.
  upper.back() = 'G';
  for (const std::string &p : {short_name, long_name, upper}) ov3test::WriteFile(p, h.Header());
  ov3test::WriteFile("outside.bin", {1, 2, 3});
  std::string link = PoolPath(HexId(Fid("link")));
  // The target is absolute because a relative one would be resolved from the link's own directory.
  ASSERT_EQ(symlink((std::filesystem::current_path() / "outside.bin").c_str(), link.c_str()), 0);
  std::string dir = PoolPath(HexId(Fid("dir")));
  mkdir(dir.c_str(), 0755);
  Boot("");
  for (const std::string &p : {wrong_segment, short_name, long_name, upper, link, dir})
    EXPECT_FALSE(Exists(p) || access(p.c_str(), F_OK) == 0) << p;
  struct stat st;
  // access follows links and would also fail on a dangling one, so lstat is needed to show that
  // the link itself is gone.
  EXPECT_EQ(lstat(link.c_str(), &st), -1);
  ASSERT_EQ(stat("outside.bin", &st), 0);
  EXPECT_EQ(st.st_size, 3);
}

TEST_F(CacheStore, PoolFullReportsNoMemoryButKeepsTheBytes) {
  Boot("<max_size __type=\"u64\">100</max_size>");
  share_fscache_entry *e = Entry("big");
  ASSERT_NE(e, nullptr);
  int32_t last = 0;
  WriteThrough(e, std::string(80, 'b'), &last);
  EXPECT_EQ(last, (int32_t)KZM_ERROR(KZM_EMOD_SHARE, KZM_SC_NOMEM));
  EXPECT_EQ(e->downloaded, 80);
  // Headers count towards the pool: 48 + 80 = 128 against a limit of 100.
  EXPECT_TRUE(ov3test::has_line("pool is FULL. used=128/100, nr_files=1"));
  share_fscache_entry_release(e);
}

TEST_F(CacheStore, PreviousCacheIsDroppedWhenNotWanted) {
  CacheFile h;
  h.size = 2;
  std::string kept = PutFile("kept", "ab", h);
  Boot("<use_previous_cache __type=\"bool\">0</use_previous_cache>");
  EXPECT_FALSE(Exists(kept));
  // With this setting the end of the share removes the pool directory as well.
  Finish();
  EXPECT_FALSE(Exists(ov3test::kPoolDir));
}

TEST_F(CacheStore, CompactionEmptiesOnlyUncheckedCompleteEntries) {
  Boot("<max_size __type=\"u64\">1000</max_size><verbose __type=\"bool\">1</verbose>");
  struct Setup {
    const char *alias;
    uint8_t state;
    int32_t size;
    uint32_t idle;
  };
  const Setup setup[] = {{"old2", 2, 300, 0}, {"new2", 2, 300, 0}, {"done5", 5, 200, 0}, {"part3", 3, 100, 0}};
  for (const Setup &s : setup) {
    share_fscache_entry *e = Entry(s.alias);
    share_entry_lock(e);
    e->state = s.state;
    e->size = s.size;
    // The alias starting with o was last used 50 seconds ago, the others just now; this difference
    // decides which state-2 entry goes first.
    e->last_use = share_clock_now() - (s.alias[0] == 'o' ? 50 : 0);
    share_entry_unlock(e);
    share_fscache_entry_release(e);
  }
  // others 300, completed 600: 250 more fit after emptying the older state-2 entry.
  EXPECT_TRUE(share_fscache_compaction(250));
  share_fscache_entry *old2 = Entry("old2", false), *new2 = Entry("new2", false);
  EXPECT_EQ(StateOf(old2), 1);
  EXPECT_EQ(StateOf(new2), 2);
  share_fscache_entry_release(old2);
  share_fscache_entry_release(new2);
  // Only complete and partial entries left to hold the rest: no more space.
  EXPECT_FALSE(share_fscache_compaction(800));
  EXPECT_TRUE(ov3test::has_line("cache: no more space: require=800"));
  EXPECT_FALSE(share_fscache_compaction(1001));
  EXPECT_TRUE(ov3test::has_line("cache: require too large cache: 1001/1000"));
}

TEST_F(CacheStore, ResumedWriteDigestEqualsTheContents) {
  const std::string content(70000, 'r');
  std::string whole = content;
  // A pattern of period 23 makes the digest sensitive to place: a part written at the wrong
  // offset, or a resume from the wrong byte, would change it.
  for (size_t i = 0; i < whole.size(); ++i) whole[i] = (char)('a' + i % 23);
  CacheFile h;
  h.size = (uint32_t)whole.size();
  ov3test::Md5Of(whole, h.md5);
  PutFile("resume", whole.substr(0, 30000), h);
  Boot("");
  share_fscache_entry *e = Entry("resume");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->downloaded, 30000);
  int32_t error = 0;
  share_fileop *op = share_fileop_open(SHARE_FILEOP_APPEND, e, &error);
  ASSERT_NE(op, nullptr) << std::hex << error;
  std::string rest = whole.substr(30000);
  EXPECT_EQ(share_fileop_io(op, rest.data(), (int32_t)rest.size()), (int32_t)rest.size());
  uint8_t md5[16];
  // Covers the whole file, so the operation has to take in the 30000 bytes already stored before
  // the 40000 new ones.
  share_fileop_digest(op, md5);
  share_fileop_close(op);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(md5), 16), Md5(whole));
  EXPECT_EQ(StateOf(e), 5);
  // Read back through a read operation.
  op = share_fileop_open(SHARE_FILEOP_READ, e, &error);
  ASSERT_NE(op, nullptr);
  // Ten bytes more than the file, so the last call still asks for some and has to answer 0 at the
  // end, and surplus bytes would show in got.
  std::string back(whole.size() + 10, 0);
  int32_t got = 0;
  for (int32_t n; (n = share_fileop_io(op, back.data() + got, (int32_t)back.size() - got)) > 0;) got += n;
  share_fileop_close(op);
  EXPECT_EQ(back.substr(0, (size_t)got), whole);
  // A suspended entry stops every operation.
  op = share_fileop_open(SHARE_FILEOP_READ, e, &error);
  ASSERT_NE(op, nullptr);
  // Set after the open, so the flag has to be looked at by the read itself and not just when an
  // operation starts.
  __atomic_store_n(&e->suspend, (uint8_t)1, __ATOMIC_RELAXED);
  char byte;
  EXPECT_EQ(share_fileop_io(op, &byte, 1), (int32_t)KZM_ERROR(KZM_EMOD_SHARE, KZM_SC_CONNABORTED));
  share_fileop_close(op);
  share_fscache_entry_release(e);
}

}  // namespace
