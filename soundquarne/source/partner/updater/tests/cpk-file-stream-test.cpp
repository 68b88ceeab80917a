// The package file: its sizes, its refusals and the block check.
#include "cpk-file-stream.h"

#include <gtest/gtest.h>

#include "support/updater-fixture.h"

namespace updater_test {
namespace {

using MirtOvOnlineUpdater::CpkFileHeader;
using MirtOvOnlineUpdater::CpkFileStream;

class CpkFileStreamTest : public UpdaterTest {
 protected:
  std::shared_ptr<CpkFileStream> OpenBytes(const std::string &bytes) {
    folder_.write("raw/package.cpk", bytes);
    return CpkFileStream::Open("/upd-raw/package.cpk");
  }
};

TEST_F(CpkFileStreamTest, SizesFollowTheHead) {
  auto empty = OpenBytes(cpkpack::BuildCpk("", 8));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetBlockCount(), 0u);
  EXPECT_EQ(empty->GetHeaderSize(), 32u);
  EXPECT_EQ(empty->GetTotalSize(), 32u);

  auto package = OpenBytes(cpkpack::BuildCpk(std::string(1000, 'x'), 8));
  ASSERT_TRUE(package);
  EXPECT_EQ(package->GetBlockSize(), 256u);
  EXPECT_EQ(package->GetBlockCount(), 4u);
  EXPECT_EQ(package->GetHeaderSize(), 96u);
  EXPECT_EQ(package->GetTotalSize(), 1096u);
  EXPECT_EQ(package->GetFileSize(), 1096);
  EXPECT_EQ(package->Tell(), 0);
  ASSERT_TRUE(package->SeekToBlock(3));
  EXPECT_EQ(package->Tell(), 864);
  for (uint64_t block = 0; block < 4; ++block) EXPECT_TRUE(package->VerifyBlock(block)) << block;
  EXPECT_FALSE(package->VerifyBlock(4));
}

TEST_F(CpkFileStreamTest, BrokenHeadersAreRefused) {
  std::string good = cpkpack::BuildCpk(std::string(1000, 'x'), 8);
  std::string wrong_magic = good, changed_table = good;
  wrong_magic[3] = '1';
  changed_table[40] ^= 1;
  for (const std::string &bytes : {good.substr(0, 15), wrong_magic, good.substr(0, 95), changed_table}) {
    EXPECT_FALSE(CpkFileHeader::Parse(bytes.data(), bytes.size()));
    EXPECT_FALSE(OpenBytes(bytes));
  }
  EXPECT_TRUE(CpkFileHeader::Parse(good.data(), 96));
}

TEST_F(CpkFileStreamTest, ChangedLastByteFailsItsBlockAndKeepsThePosition) {
  std::string bytes = cpkpack::BuildCpk(std::string(1000, 'x'), 8);
  bytes.back() ^= 1;
  auto package = OpenBytes(bytes);
  ASSERT_TRUE(package);
  package->Seek(500);
  EXPECT_TRUE(package->VerifyBlock(2));
  EXPECT_FALSE(package->VerifyBlock(3));
  EXPECT_EQ(package->Tell(), 500);
}

// A shift of 63 asks for blocks of 2^63 bytes: the check digests what the
// file holds, in fixed steps.
TEST_F(CpkFileStreamTest, HugeBlocksAreDigestedInSteps) {
  std::string data(3u << 20, 'q');
  auto package = OpenBytes(cpkpack::BuildCpk(data, 63));
  ASSERT_TRUE(package);
  EXPECT_EQ(package->GetBlockCount(), 1u);
  EXPECT_TRUE(package->VerifyBlock(0));
  EXPECT_FALSE(package->SeekToBlock(1));
}

TEST_F(CpkFileStreamTest, CreateWritesTheHeaderAndStandsAtBlockZero) {
  std::string bytes = cpkpack::BuildCpk(std::string(300, 'y'), 8);
  EXPECT_FALSE(CpkFileStream::Create("/upd-raw/made.cpk", bytes.data(), 20));
  auto made = CpkFileStream::Create("/upd-raw/made.cpk", bytes.data(), bytes.size());
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Tell(), 64);
  EXPECT_FALSE(made->VerifyBlock(0));
  EXPECT_EQ(made->Write(bytes.data() + 64, 300), 300);
  EXPECT_TRUE(made->VerifyBlock(0));
  EXPECT_TRUE(made->VerifyBlock(1));
  made.reset();
  EXPECT_EQ(folder_.read("raw/made.cpk"), bytes);
}

}  // namespace
}  // namespace updater_test
