// The movie stream over the platform file interface.
#include <gtest/gtest.h>

#include "tl2d-fixture.h"
#include "video-fixture.h"
#include "video/kzm-stream.h"

namespace media_test {

namespace {

using WmvPlayLib::CKzmStream;

class KzmStreamTest : public VideoTest {};

TEST_F(KzmStreamTest, ReadsSeeksAndStats) {
  CKzmStream stream;
  uint8_t byte = 0;
  uint32_t read = 0;
  EXPECT_EQ(stream.Read(&byte, 1, &read), E_UNEXPECTED);
  ASSERT_EQ(stream.OpenFile("/data/movie/bars.wmv"), S_OK);
  // Even the same file is refused on a stream that is already open, and the refusal leaves the
  // stream usable for the calls below.
  EXPECT_EQ(stream.OpenFile("/data/movie/bars.wmv"), E_UNEXPECTED);

  WmvPlayLib::STATSTG record = {};
  EXPECT_EQ(stream.Stat(&record, 0), E_INVALIDARG);
  EXPECT_EQ(stream.Stat(nullptr, WmvPlayLib::STATFLAG_NONAME), E_INVALIDARG);
  ASSERT_EQ(stream.Stat(&record, WmvPlayLib::STATFLAG_NONAME), S_OK);
  EXPECT_EQ(record.type, WmvPlayLib::STGTY_STREAM);
  // More than 16 bytes are needed for the full read at the end of this test.
  ASSERT_GT(record.cbSize, 16u);

  uint64_t position = 0;
  EXPECT_EQ(stream.Seek(0, 3, &position), E_INVALIDARG);
  ASSERT_EQ(stream.Seek(-10, WmvPlayLib::STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position, record.cbSize - 10);
  uint8_t tail[16] = {};
  // From 10 bytes before the end, a request for 16 gets 10 and S_FALSE. That is a success code, so
  // a caller testing only for failure must look at the count to notice a short read.
  EXPECT_EQ(stream.Read(tail, sizeof tail, &read), S_FALSE);
  EXPECT_EQ(read, 10u);
  ASSERT_EQ(stream.Seek(0, WmvPlayLib::STREAM_SEEK_SET, &position), S_OK);
  EXPECT_EQ(stream.Read(tail, sizeof tail, &read), S_OK);
  EXPECT_EQ(read, 16u);
}

TEST_F(KzmStreamTest, AMissingFileIsLogged) {
  tl2d_test::LogCapture log;
  CKzmStream stream;
  EXPECT_EQ(stream.OpenFile("/data/movie/none.wmv"), E_FAIL);
  EXPECT_EQ(log.Count("Failed to open file"), 1);
}

}  // namespace

}  // namespace media_test
