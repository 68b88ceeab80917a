/*
 * Tests the link layer from raw bytes up to the debug log. The stream cases feed chunks to a
 * receiver of their own and compare the frames it dispatches and its loss counters, while the
 * layout and dump tests look at single frames. The dispatch tests go through the device fixture:
 * FromBoard puts bytes in, Written collects the replies, and the log callback sorts its lines into
 * two globals that two threads write to.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <mutex>

#include "device-fixture.h"
#include "link/frame-receiver.h"
#include "serial-port.h"

namespace mirt_test {
namespace {

const Bytes kHello = {0x53, 0x00, 0x00, 0x69, 0x00, 0x69, 0x59};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// With id 255 the length takes two bytes, low byte first, so the frame is 8 bytes longer than its
// payload; other ids add 7.
Bytes Transparent(int payloadLength) {
  Bytes payload(payloadLength);
  for (int i = 0; i < payloadLength; ++i) payload[i] = (uint8_t)(i * 7 + 1);
  return Frame(0, 0, 255, payload);
}

// dispatchedAfterChunk holds the running total of frames after each chunk and needs one entry per
// chunk, since the test indexes it without a check. A case that leaves errors out expects both
// counters to stay at zero.
struct StreamCase {
  const char *name;
  std::vector<Bytes> chunks;
  std::vector<size_t> dispatchedAfterChunk;
  std::vector<Bytes> frames;
  mirt::LinkErrors errors{};
};

void PrintTo(const StreamCase &c, std::ostream *out) { *out << c.name; }

class ReceiverStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(ReceiverStreams, DispatchesExactlyTheValidFrames) {
  const StreamCase &c = GetParam();
  std::vector<Bytes> dispatched;
  mirt::FrameReceiver receiver([&](const uint8_t *frame, int length) {
    dispatched.emplace_back(frame, frame + length);
  });
  for (size_t i = 0; i < c.chunks.size(); ++i) {
    receiver.Feed(c.chunks[i].data(), (int)c.chunks[i].size());
    EXPECT_EQ(dispatched.size(), c.dispatchedAfterChunk[i]) << "after chunk " << i;
  }
  EXPECT_EQ(dispatched, c.frames);
  EXPECT_EQ(receiver.Errors().droppedBytes, c.errors.droppedBytes);
  EXPECT_EQ(receiver.Errors().badFrames, c.errors.badFrames);
}

// The stray 0x53 0x00 makes the first seven bytes look like a frame of id 0 and length 0, but its
// last byte is 0x00 instead of 0x59. Only one byte may be given up at a time, as the real frame
// starts at index 2.
const Bytes kBadAroundGood = Concat({{0x53, 0x00}, kHello});
const Bytes kQuery2 = Frame(0x00, 1, 2, {});
const Bytes kTransp5 = Transparent(5);
const Bytes kTransp3000 = Transparent(3000);
Bytes Corrupt(Bytes frame, size_t at) {
  frame[at] ^= 0x01;
  return frame;
}
// The checksum a sender would get by leaving the length bytes out.
Bytes WithoutLengthInChecksum(Bytes frame) {
  // For the five-byte payload the right checksum is 0x4F; without the length bytes 5 and 0 it
  // becomes 0x4A, which the receiver must refuse.
  frame[frame.size() - 2] = (uint8_t)(frame[frame.size() - 2] - frame[4] - frame[5]);
  return frame;
}

// The error pairs are droppedBytes, then badFrames. The start byte of a refused frame counts as
// the bad frame and the rest as dropped, so a spoiled 7-byte frame gives {6, 1} and the 13-byte
// one {12, 1}. The case names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Frames, ReceiverStreams,
    ::testing::Values(
        StreamCase{"LeadingZeroDropped", {Concat({{0x00}, kHello})}, {1}, {kHello}, {1, 0}},
        StreamCase{"SplitOverTwoReads",
                   {Bytes(kHello.begin(), kHello.begin() + 4), Bytes(kHello.begin() + 4, kHello.end())},
                   {0, 1},
                   {kHello}},
        StreamCase{"ValidFrameInsideBadOne", {kBadAroundGood}, {1}, {kHello}, {1, 1}},
        StreamCase{"TransparentFiveBytesIsThirteenLong", {kTransp5}, {1}, {kTransp5}},
        StreamCase{"FewerThanSevenWaits",
                   {Bytes{0x53, 0x00, 0x01, 0x02, 0x00, 0x03}, Bytes{0x59}},
                   {0, 1},
                   {Bytes{0x53, 0x00, 0x01, 0x02, 0x00, 0x03, 0x59}}},
        StreamCase{"TransparentLongerThanReceiveBuffer",
                   {Bytes(kTransp3000.begin(), kTransp3000.begin() + 2048),
                    Bytes(kTransp3000.begin() + 2048, kTransp3000.end())},
                   {0, 1},
                   {kTransp3000}},
        StreamCase{"WrongChecksumCostsOneByte", {Concat({Corrupt(kQuery2, 5), kQuery2})}, {1}, {kQuery2}, {6, 1}},
        StreamCase{"WrongEndByte", {Concat({Corrupt(kHello, 6), kHello})}, {1}, {kHello}, {6, 1}},
        StreamCase{"LengthByteCoveredByChecksum", {Concat({WithoutLengthInChecksum(kTransp5), kHello})}, {1}, {kHello},
                   {12, 1}},
        StreamCase{"GarbageOnly", {Bytes{0x01, 0x02, 0x59, 0x00}}, {0}, {}, {4, 0}},
        StreamCase{"BackToBack", {Concat({kHello, kQuery2, kHello})}, {3}, {kHello, kQuery2, kHello}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FrameLayout, TransparentLengthAndChecksum) {
  ASSERT_EQ(kTransp5.size(), 13u);
  EXPECT_EQ(kTransp5[4], 5);
  EXPECT_EQ(kTransp5[5], 0);
  EXPECT_EQ(kTransp5[11], mirt::ComputeChecksum(kTransp5.data(), 10));
  EXPECT_EQ(kTransp3000[4] | kTransp3000[5] << 8, 3000);
  EXPECT_EQ(mirt::BuildFrame(0, 0, 105, nullptr, 0), kHello);
}

TEST(FrameLayout, ShortPayloadReadsAsZero) {
  // A frame that says one payload byte, followed by bytes of another frame:
  // the fields past its payload must not see them.
  Bytes stream = Concat({Frame(0x40, 1, 26, {0x11}), Bytes{0xAA, 0xBB, 0xCC}});
  // The view ends at the end byte. Behind the single payload byte 0x11 lie the checksum 0x6D, the
  // end byte 0x59 and then 0xAA, all nonzero, so a read that runs past the payload cannot pass for
  // zero.
  mirt::FrameView frame{stream.data(), 8};
  EXPECT_EQ(frame.P(0), 0x11);
  EXPECT_EQ(frame.P(1), 0);
  EXPECT_EQ(frame.D(0), 0x11u);
}

TEST(HexDump, PrefixPairsAndTerminator) {
  std::string text = mirt::HexDump("WD:", kHello.data(), (int)kHello.size());
  ASSERT_EQ(text.size(), 3 * kHello.size() + 4);
  EXPECT_EQ(std::string(text.c_str()), "WD:53 00 00 69 00 69 59 ");
  EXPECT_EQ(text.back(), '\0');
  EXPECT_EQ(mirt::HexDump("AD:", nullptr, 0), std::string("AD:\0", 4));
}

TEST(SerialPorts, NumbersOutsideTheRangeAreRefusedWithoutADevice) {
  setenv("KZM_SERIAL_PORTS", "/nonexistent/port", 1);
  for (int number : {0, -1, 1025}) {
    serial_port *port = nullptr;
    EXPECT_EQ(serial_port_open(number, &port), -EINVAL) << number;
    EXPECT_EQ(port, nullptr);
  }
  mirt::DeviceDataStore store;
  mirt::SerialLink link(store);
  EXPECT_FALSE(link.Open(0));
  EXPECT_FALSE(link.Open(1025));
  EXPECT_FALSE(link.IsOpen());
}

class DispatchTest : public DeviceTest {};

TEST_F(DispatchTest, IdsWithoutHandlerOrSenderAreIgnored) {
  device->store.SetPlayerCount(2);
  for (uint8_t id : {15, 16, 29, 100, 110, 118, 254}) {
    FromBoard(Frame(0x00, 1, id, {}));
    FromBoard(Frame(0x40, 1, id, {1, 2, 3}));
    EXPECT_TRUE(Written().empty()) << int(id);
  }
  FromBoard(Frame(0x00, 1, 2, {}));
  EXPECT_EQ(Written().size(), 1u);
}

// Received frames and link errors are logged on the test's thread, written
// frames on the writer thread.
std::mutex g_logLock;
std::vector<std::string> g_logged, g_written;
void Log(const char *text, int length) {
  std::lock_guard<std::mutex> hold(g_logLock);
  (std::string_view(text, 3) == "WD:" ? g_written : g_logged).emplace_back(text, length);
}

TEST_F(DispatchTest, ReceivedFramesAreLoggedAsHexWithTheirLength) {
  device->store.SetPlayerCount(2);
  device->store.callbacks.debugLog.store(Log);
  g_logged.clear();
  FromBoard(Concat({kHello, kQuery2}));
  Written();
  // Taken only now because Log locks the same mutex, which is not recursive: held during FromBoard
  // it would block this thread on itself, and held during Written it would block the writer
  // thread.
  std::lock_guard<std::mutex> hold(g_logLock);
  ASSERT_EQ(g_logged.size(), 2u);
  EXPECT_EQ(g_logged[0], mirt::HexDump("AD:", kHello.data(), 7));
  EXPECT_EQ(g_logged[1].size(), 3 * kQuery2.size() + 4);
  // The reply to the query: two positions' states, 9 bytes.
  ASSERT_EQ(g_written.size(), 1u);
  EXPECT_EQ(g_written[0].size(), 3 * 9u + 4);
  // The 18 characters are the prefix and five header bytes of three characters each: start, flags
  // 0x80, position 1, id 2, payload length 2.
  EXPECT_EQ(g_written[0].substr(0, 18), "WD:53 80 01 02 02 ");
}

// The link's losses reach the debug log at once, then at most once every
// report period while they grow, and not while they stand still.
TEST_F(DispatchTest, LinkErrorsAreLoggedAtOnceThenOncePerPeriod) {
  device->store.callbacks.debugLog.store(Log);
  g_logged.clear();
  auto reports = [] {
    std::lock_guard<std::mutex> hold(g_logLock);
    std::vector<std::string> lines;
    for (const std::string &line : g_logged)
      if (line.rfind("LE:", 0) == 0) lines.push_back(line);
    return lines;
  };
  device->ReportLinkErrors();
  EXPECT_TRUE(reports().empty());
  FromBoard({0x01, 0x02, 0x03});
  device->ReportLinkErrors();
  EXPECT_EQ(reports(), (std::vector<std::string>{"LE: 3 bytes dropped, 0 bad frames"}));
  FromBoard(Corrupt(kHello, 6));
  // These calls stay one short of the period, so the grown counters must not show yet; the next
  // call completes it. The spoiled frame adds six dropped bytes to the earlier three, which gives
  // the 9 in the text.
  for (int cycle = 1; cycle < mirt::kLinkErrorReportCycles; ++cycle) device->ReportLinkErrors();
  EXPECT_EQ(reports().size(), 1u);
  device->ReportLinkErrors();
  EXPECT_EQ(reports().back(), "LE: 9 bytes dropped, 1 bad frames");
  for (int cycle = 0; cycle < 2 * mirt::kLinkErrorReportCycles; ++cycle) device->ReportLinkErrors();
  EXPECT_EQ(reports().size(), 2u);
}

}  // namespace
}  // namespace mirt_test
