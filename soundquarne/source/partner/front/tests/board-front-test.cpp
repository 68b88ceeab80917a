// The front end to end: a task message of the board simulator reaches the
// front through the partner device, the package downloads from the
// package server, each state's report reaches the board, and the board's
// reply to the ready report cancels the task.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "board-sim-client.h"
#include "device-mirtintr.h"
#include "online-updater-front.h"
#include "support/board-link.h"
#include "support/updater-fixture.h"

namespace updater_test {
namespace {

MirtINTRDevice *g_device = nullptr;
// The snapshot is taken inside the send hook, on an updater thread, while the test reads the map
// on its own.
std::mutex g_seen_lock;
std::map<std::string, std::string> g_ready_files;  // the ex folder when "ready" was reported
std::string g_ex_folder;

std::string Hex(const std::string &bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  // The loop variable is unsigned so that bytes above 127 still index the digits: 0xAB gives "ab".
  for (unsigned char c : bytes) hex += {kDigits[c >> 4], kDigits[c & 15]};
  return hex;
}

// Takes the MD5 as 16 raw bytes, not as hex, which puts the URL at offset 26 where the parser
// looks for it.
std::string UpdateMessageBytes(uint8_t kind, uint8_t cancel, uint32_t task, const std::string &md5,
                               const std::string &url) {
  std::string bytes = {1, static_cast<char>(kind), 0, 0, 0, static_cast<char>(cancel)};
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(task >> (8 * i)));
  bytes += md5 + url;
  bytes.push_back('\0');
  // Filled in last, once the size is known. Only the low length byte is written, so the message
  // may have at most 255 bytes after its four-byte header.
  bytes[2] = static_cast<char>(bytes.size() - 4);
  return bytes;
}

void SnapshotExFolder() {
  std::lock_guard<std::mutex> lock(g_seen_lock);
  for (const auto &entry : std::filesystem::recursive_directory_iterator(g_ex_folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // generic_string uses forward slashes on every platform, so the keys match names such as
    // "data/a.bin".
    g_ready_files[std::filesystem::relative(entry.path(), g_ex_folder).generic_string()] =
        std::string(std::istreambuf_iterator<char>(in), {});
  }
}

const OnlineUpdaterFrontHooks kBoardHooks = {
    [](uint8_t *buffer, int *length) { return g_device->TakeUnsolicitedComm(buffer, length); },
    [](const uint8_t *data, int length) {
      // Byte 8 of a report is its code, and 6 means ready to install. The files are read before
      // the report is sent, because the board's reply cancels the task and the folder is empty
      // afterwards.
      if (length == 9 && data[8] == 6) SnapshotExFolder();
      return g_device->SendCommRequest(data, length);
    },
    [](int64_t id) { return g_device->IsCommAnswered(id); },
    [](int64_t id, uint8_t *buffer, int *length) { return g_device->TakeCommData(id, buffer, length); },
    [](int64_t id) { g_device->ClearComm(id); },
    [](int32_t) { return false; },
    [](int32_t) { return false; },
    nullptr};

// The report codes the board received, in order.
std::vector<int> ReportedCodes(const mirt_test::BoardSim &sim) {
  std::vector<int> codes;
  for (const mirt_test::SimEvent &event : sim.Events()) {
    std::string text(event.frame.begin(), event.frame.end());
    // Matches reports by their first bytes, 01 02 05 00, written as hex. Frames with a retCode are
    // skipped.
    size_t at = text.find("\"message\" : \"0102050");
    if (text.find("\"Comm\"") == std::string::npos || at == std::string::npos || text.find("retCode") != std::string::npos)
      continue;
    // The text up to the opening quote of the value is 13 characters, and the eight bytes before
    // the code are 16 hex digits, so the code is the two digits after those.
    codes.push_back(std::stoi(text.substr(at + 13 + 16, 2), nullptr, 16));
  }
  return codes;
}

using BoardFrontTest = UpdaterTest;

TEST_F(BoardFrontTest, ABoardTaskIsReportedStateByStateAndCanceledByTheReply) {
  std::vector<cpkpack::Member> members = {{"data\\a.bin", std::string(900, 'a')}, {"b.bin", "bee"}};
  std::string package = PackageOf(members);
  std::string md5 = cpkpack::Md5(package);
  Serve("p.cpk", package);
  g_ex_folder = UpdateFolder() + "/ex";
  std::string task = UpdateMessageBytes(1, 0, 12, md5, Url("p.cpk"));
  std::string cancel = UpdateMessageBytes(2, 1, 12, std::string(16, '\0'), "");
  // The scripted reply matches one exact report: task 12 (0c000000, low byte first) with code 6.
  // The other reports get no such reply, which does not hold up the test because each code is sent
  // once.
  mirt_test::BoardSim sim("ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp answer\n"
                          "reply Comm 010205000c00000006 " + Hex(cancel) + "\n"
                          "on t envelope {\"seq\":77,\"code\":\"Comm\",\"message\":\"" + Hex(task) + "\"}\n");
  MirtINTRDevice device;
  g_device = &device;
  ASSERT_TRUE(partner_test::LinkBoard(&device)) << "the simulated board did not link";
  OnlineUpdaterFront front(settings_, kBoardHooks);
  ASSERT_TRUE(front.Start());
  front.SetEnabled(true);
  sim.Input('t');
  // Both updates have to run in every round: the device moves the frames and the front acts on
  // them. Code 8, canceled, ends the wait.
  EXPECT_TRUE(mirt_test::WaitFor([&] {
    device.Update();
    front.Update();
    std::vector<int> codes = ReportedCodes(sim);
    return !codes.empty() && codes.back() == 8;
  }, std::chrono::seconds(120)));
  // Preparing, downloading, checking, ready and canceled, in that order. Extracting and flushing
  // happen between 5 and 6 but have no code.
  EXPECT_EQ(ReportedCodes(sim), (std::vector<int>{2, 3, 5, 6, 8}));
  std::map<std::string, std::string> expected = {{"data/a.bin", members[0].second}, {"b.bin", "bee"}};
  {
    std::lock_guard<std::mutex> lock(g_seen_lock);
    EXPECT_EQ(g_ready_files, expected);
  }
  EXPECT_TRUE(Listing(UpdateFolder()).empty());
  // The front stops before the device goes, because its hooks use g_device without a null check
  // and can be called from an updater thread.
  front.Stop();
  device.Term();
  g_device = nullptr;
}

}  // namespace
}  // namespace updater_test
