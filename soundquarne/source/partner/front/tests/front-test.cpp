// The front between a board of the test's own (over the comm hooks) and
// the updater downloading from the package server.
#include "online-updater-front.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "support/updater-fixture.h"
#include "update-message.h"

namespace updater_test {
namespace {

using namespace MirtOvOnlineUpdater;
using Bytes = std::vector<uint8_t>;

Bytes Message(uint8_t kind, uint8_t cancel, uint32_t task, const uint8_t (&md5)[16], const std::string &url) {
  // The vector starts as zeros, which supplies byte 4 and the URL's closing NUL. A nine-character
  // URL gives 36 bytes and a length field of 32.
  Bytes bytes(26 + url.size() + 1, 0);
  bytes[0] = 1;
  bytes[1] = kind;
  bytes[2] = static_cast<uint8_t>(bytes.size() - 4);
  bytes[3] = static_cast<uint8_t>((bytes.size() - 4) >> 8);
  bytes[5] = cancel;
  for (int i = 0; i < 4; ++i) bytes[6 + i] = static_cast<uint8_t>(task >> (8 * i));
  std::copy(md5, md5 + 16, bytes.begin() + 10);
  std::copy(url.begin(), url.end(), bytes.begin() + 26);
  return bytes;
}

// The board: messages it pushes, the reports it got (task id and code) and
// its replies to them, chosen per code (none: not answered yet).
struct TestBoard {
  // Guards the lists shared with the send hook, which runs on the updater's threads while the test
  // reads them.
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Bytes> unasked;
  std::vector<std::pair<uint32_t, uint8_t>> reports;
  std::map<int64_t, uint8_t> code_of;
  std::map<int64_t, Bytes> replies;
  std::set<int64_t> cleared;
  // Called with the mutex held, so it must not use Codes() or anything else that locks the board.
  std::function<std::optional<Bytes>(uint32_t task, uint8_t code)> answer;
  // Ids start at 1 because 0 means no message to the front and a free slot in its table.
  int64_t next_id = 1;
  std::set<int32_t> held, pressed;
  std::vector<std::string> drawn;

  std::vector<uint8_t> Codes() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<uint8_t> codes;
    for (const auto &report : reports) codes.push_back(report.second);
    return codes;
  }
  // Waits a frame's time for a change; true once done says so.
  bool Until(const std::function<bool()> &done, const std::function<void()> &frame) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end) {
      frame();
      std::unique_lock<std::mutex> lock(mutex);
      if (done()) return true;
      changed.wait_for(lock, std::chrono::milliseconds(5));
    }
    return false;
  }
};

TestBoard *g_board = nullptr;

const OnlineUpdaterFrontHooks kTestHooks = {
    [](uint8_t *buffer, int *length) -> int64_t {
      std::lock_guard<std::mutex> lock(g_board->mutex);
      if (g_board->unasked.empty()) return 0;
      Bytes &front = g_board->unasked.front();
      // The hook is not told the buffer's size, so a pushed message must fit the front's 256
      // bytes. The longest one here is 26 + 220 + 1 = 247.
      std::copy(front.begin(), front.end(), buffer);
      *length = static_cast<int>(front.size());
      g_board->unasked.pop_front();
      // Pushed messages get negative ids and reports positive ones, so the two never collide in
      // the cleared set. The front accepts any nonzero id as a message.
      return -g_board->next_id++;
    },
    [](const uint8_t *data, int length) -> int64_t {
      std::lock_guard<std::mutex> lock(g_board->mutex);
      EXPECT_EQ(length, 9);
      uint32_t task = uint32_t{data[4]} | uint32_t{data[5]} << 8 | uint32_t{data[6]} << 16 | uint32_t{data[7]} << 24;
      g_board->reports.emplace_back(task, data[8]);
      int64_t id = g_board->next_id++;
      g_board->code_of[id] = data[8];
      // The reply is chosen and stored while the report is being sent, so the next TakeReplies can
      // already find it.
      if (g_board->answer)
        if (std::optional<Bytes> reply = g_board->answer(task, data[8])) g_board->replies[id] = *reply;
      g_board->changed.notify_all();
      return id;
    },
    [](int64_t id) {
      std::lock_guard<std::mutex> lock(g_board->mutex);
      return g_board->replies.count(id) > 0;
    },
    [](int64_t id, uint8_t *buffer, int *length) {
      std::lock_guard<std::mutex> lock(g_board->mutex);
      // at() throws if there is no reply; the front asks is_answered first, so it does not get
      // here without one.
      const Bytes &reply = g_board->replies.at(id);
      std::copy(reply.begin(), reply.end(), buffer);
      *length = static_cast<int>(reply.size());
      return true;
    },
    [](int64_t id) {
      std::lock_guard<std::mutex> lock(g_board->mutex);
      g_board->cleared.insert(id);
    },
    [](int32_t key) { return g_board->held.count(key) > 0; },
    [](int32_t key) { return g_board->pressed.count(key) > 0; },
    [](const char *text) { g_board->drawn.emplace_back(text); }};

class FrontTest : public UpdaterTest {
 protected:
  void SetUp() override {
    UpdaterTest::SetUp();
    // Set before Start, because the hooks use g_board and a status may arrive as soon as the
    // updater runs.
    g_board = &board_;
    front_.emplace(settings_, kTestHooks);
    ASSERT_TRUE(front_->Start());
    EXPECT_FALSE(front_->Start());
    front_->SetEnabled(true);
  }
  void TearDown() override {
    // The front goes first, and the updater with it, while the board is still there for a late
    // report.
    front_.reset();
    g_board = nullptr;
    UpdaterTest::TearDown();
  }
  void Push(const Bytes &message) {
    std::lock_guard<std::mutex> lock(board_.mutex);
    board_.unasked.push_back(message);
  }
  bool UntilCodes(size_t count) {
    return board_.Until([&] { return board_.reports.size() >= count; }, [&] { front_->Update(); });
  }
  static OnlineUpdaterStatus Status(int32_t state) {
    OnlineUpdaterStatus status;
    status.taskId = 4;
    status.state = state;
    return status;
  }

  TestBoard board_;
  std::optional<OnlineUpdaterFront> front_;
};

TEST_F(FrontTest, ABoardTaskIsDownloadedReportedAndCanceledByTheReply) {
  std::vector<cpkpack::Member> members = {{"data\\a.bin", std::string(700, 'a')}, {"b.bin", "bee"}};
  std::string package = PackageOf(members);
  uint8_t md5[16];
  Md5Of(package, md5);
  Serve("p.cpk", package);
  board_.answer = [](uint32_t task, uint8_t code) -> std::optional<Bytes> {
    uint8_t none[16] = {};
    // Only the reply to code 6 cancels. The other replies have flag 0 and no URL, so they do
    // nothing but free the report's slot.
    return Message(kUpdateReplyMessage, code == 6 ? 1 : 0, task, none, "");
  };
  Push(Message(kUpdateTaskMessage, 0, 12, md5, Url("p.cpk")));
  ASSERT_TRUE(UntilCodes(4));
  EXPECT_EQ(board_.Codes(), (std::vector<uint8_t>{2, 3, 5, 6}));
  for (const cpkpack::Member &member : members) {
    std::string name = member.first;
    // Members are packed with backslashes but land on disk in folders, so the name is converted
    // before the file is read.
    std::replace(name.begin(), name.end(), '\\', '/');
    EXPECT_EQ(folder_.read("work/JRM-001/update/ex/" + name), member.second) << name;
  }
  // The fifth report comes from the cancel: TakeReplies acts on the reply to code 6, and the
  // task's move to Canceled is sent as 8.
  ASSERT_TRUE(UntilCodes(5));
  EXPECT_EQ(board_.Codes().back(), 8);
  EXPECT_EQ(board_.reports.back().first, 12u);
  EXPECT_TRUE(Listing(UpdateFolder()).empty());
}

TEST_F(FrontTest, BrokenTaskMessagesChangeNothing) {
  uint8_t md5[16] = {};
  Bytes long_length = Message(kUpdateTaskMessage, 0, 3, md5, "http://x/");
  // The length now claims one byte more than the message has.
  long_length[2] += 1;
  Bytes nonzero = Message(kUpdateTaskMessage, 0, 3, md5, "http://x/");
  nonzero[4] = 1;
  Bytes reply_kind = Message(kUpdateReplyMessage, 0, 3, md5, "http://x/");
  Bytes trailing = Message(kUpdateTaskMessage, 0, 3, md5, "http://x/");
  trailing.push_back('y');
  // The length is raised along with the extra byte, so the framing is right and only the byte
  // after the URL's NUL is wrong.
  trailing[2] += 1;
  Bytes too_long = Message(kUpdateTaskMessage, 0, 3, md5, std::string(220, 'u'));
  // The last message has a length that matches its five bytes, so it is rejected for being shorter
  // than the fixed fields.
  for (const Bytes &bad : {long_length, nonzero, reply_kind, trailing, too_long, Bytes{1, 1, 1, 0, 0}}) {
    EXPECT_FALSE(ParseUpdateMessage(bad.data(), bad.size(), kUpdateTaskMessage));
    Push(bad);
    front_->Update();
  }
  // Each broken message was still cleared, one distinct id per message.
  EXPECT_EQ(board_.cleared.size(), 6u);
  EXPECT_EQ(front_->GetStatus().taskId, 0u);
  std::optional<UpdateMessage> good = [&] {
    // The four bytes of the task id all differ, so a wrong byte order would show.
    Bytes bytes = Message(kUpdateTaskMessage, 1, 0x01020304, md5, "http://x/");
    return ParseUpdateMessage(bytes.data(), bytes.size(), kUpdateTaskMessage);
  }();
  ASSERT_TRUE(good);
  EXPECT_EQ(good->task_id, 0x01020304u);
  EXPECT_EQ(good->cancel, 1);
  EXPECT_EQ(good->url, "http://x/");
}

// 1, 2, 3, 2 reports 2, 3 and, once the board replied, 3 again; states
// without a code still count as the last one.
TEST_F(FrontTest, StateChangesReportTheirCodesOnce) {
  uint8_t none[16] = {};
  board_.answer = [&](uint32_t task, uint8_t) -> std::optional<Bytes> {
    return Message(kUpdateReplyMessage, 0, task, none, "");
  };
  for (int32_t state : {1, 1, 2, 3, 6, 7}) OnlineUpdaterFront::OnStatus(&*front_, Status(state));
  // Takes the replies and frees the slots for codes 2 and 3. Without it the next state 2 would be
  // logged and dropped instead of sent.
  front_->Update();
  OnlineUpdaterFront::OnStatus(&*front_, Status(2));
  EXPECT_EQ(board_.Codes(), (std::vector<uint8_t>{2, 3, 3}));

  board_.answer = nullptr;
  OnlineUpdaterFront::OnStatus(&*front_, Status(5));
  // Code 3 was sent again above and no Update has taken its reply, so its slot is full and this
  // one is only logged. The second state 5 meets the same fate, its first report having no answer
  // at all.
  OnlineUpdaterFront::OnStatus(&*front_, Status(2));
  OnlineUpdaterFront::OnStatus(&*front_, Status(5));
  EXPECT_EQ(board_.Codes(), (std::vector<uint8_t>{2, 3, 3, 5}));
  // The logged number is the report code, not the state: state 2 appears as 3.
  EXPECT_EQ(partner_test::CountLogged("already request status, st:3"), 1);
  EXPECT_EQ(partner_test::CountLogged("already request status, st:5"), 1);

  front_->Stop();
  // After Stop the status is dropped before anything else is looked at, so the count stays at
  // four.
  OnlineUpdaterFront::OnStatus(&*front_, Status(8));
  EXPECT_EQ(board_.Codes().size(), 4u);
}

// A reply cancels with flag 1 and an empty URL; with flag 0 and a URL it
// only sets the URL (the task then downloads from it).
TEST_F(FrontTest, RepliesCancelOrChangeTheUrl) {
  std::string package = PackageOf({{"a.bin", "a"}});
  uint8_t md5[16];
  Md5Of(package, md5);
  Serve("p.cpk", package, {"forbid"});
  Publish("good.cpk", package);
  std::string good = Url("good.cpk");
  board_.answer = [&](uint32_t task, uint8_t code) -> std::optional<Bytes> {
    // Code 4, a failed download, is answered with the working URL, and code 6 with the cancel. The
    // remaining codes get no answer, so their slots stay full and a second pass through those
    // states sends no new report.
    if (code == 4) return Message(kUpdateReplyMessage, 0, task, md5, good);
    if (code == 6) return Message(kUpdateReplyMessage, 1, task, md5, "");
    return std::nullopt;
  };
  Push(Message(kUpdateTaskMessage, 0, 9, md5, Url("p.cpk")));
  ASSERT_TRUE(board_.Until([&] { return !board_.reports.empty() && board_.reports.back().second == 8; },
                           [&] { front_->Update(); }));
  std::vector<uint8_t> codes = board_.Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 4), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 6), 1);
  // The whole package came from the second URL in a single request.
  EXPECT_EQ(RangesAsked("good.cpk").size(), 1u);
}

TEST_F(FrontTest, TheOverlayTogglesAndShowsShares) {
  front_->Update();
  EXPECT_TRUE(board_.drawn.empty());
  // The toggle key alone does nothing; it counts only while key 11 is held.
  board_.pressed = {8};
  front_->Update();
  EXPECT_TRUE(board_.drawn.empty());
  board_.held = {11};
  front_->Update();
  // A press lasts one frame. Left in place, it would turn the overlay off again on the next Update
  // instead of drawing a second time.
  board_.pressed.clear();
  front_->Update();
  ASSERT_EQ(board_.drawn.size(), 2u);
  EXPECT_EQ(board_.drawn[0],
            "[f:7][ol:2][olc:000]OnlineUpdate--\n  taskId: 0, status: Idle\n  Size: 0\n  DL: 0.00% CK: 0.00% XT: 0.00%");
  board_.pressed = {8};
  front_->Update();
  // The press turns the overlay off before the drawing step, so that frame adds no text.
  EXPECT_EQ(board_.drawn.size(), 2u);

  OnlineUpdaterStatus status;
  status.taskId = 7;
  // One past the last named state, so the name falls back to "(unknown)".
  status.state = 11;
  status.totalSize = 200;
  status.downloadedSize = 200;
  status.checkedSize = 50;
  // 1 of 200 is 0.5 percent. Each share is padded to five characters, so it prints as " 0.50",
  // while 100.00 simply runs one wider.
  status.extractedSize = 1;
  EXPECT_EQ(OnlineUpdaterFront::FormatStatusText(status),
            "[f:7][ol:2][olc:000]OnlineUpdate--\n  taskId: 7, status: (unknown)\n  Size: 200\n  DL:100.00% CK:25.00% "
            "XT: 0.50%");
}

}  // namespace
}  // namespace updater_test
