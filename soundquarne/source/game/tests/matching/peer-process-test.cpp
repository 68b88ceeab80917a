// The play matching state against a peer cabinet in a process of its own
// (kzm-matchpeer --play) over the credit library's shop network on the
// loopback: the two close a group in the shop, and a matched play runs as
// the play scene runs it: the loading sync, the group taken online, the
// waiting room, the status records of both sides while playing, the end
// sync and the final records. Once as the shop's host (the lower
// address) with a peer that plays until this side's play ends, once as
// its member with a peer that plays as long as this side; four cabinets,
// one killed mid-play; and four with a peer as the host, the peers
// playing until a partner ends. All sides
// count their frames at the cabinet's 60 a second: the network system's
// limits are frame counts, and the peer runs on the clock.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kzm-test-core.h"
#include "kzm-thread.h"
#include "lan-fixture.h"
#include "matching/matching-state.h"
#include "network-system.h"
#include "play-matching.h"
#include "play-work.h"
#include "wbq-host.h"
#include "wbq.h"

extern char **environ;

namespace {

enum { kGroup = 2, kFrameMs = 16, kPlayFrames = 120, kFrameLimit = 60 * 40, kLingerFrames = 120 };

struct PeerLine {
  std::string kind;
  int32_t position = -1;
  uint32_t sequence = 0;
  int32_t tick = 0, score = 0;
  uint32_t flags = 0;
};

struct Side {
  int32_t own, peer;  // last byte of the loopback addresses
  int32_t ownPosition;
  int32_t peerPlayFrames;  // 0: the peer plays until this side's play ends
};

class match_PeerCabinet : public lan_test::LanTest {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("peer-cabinet-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_ / "wbq");
    work_ = GetGameSceneWork();
    work_->playTick = -1;
    work_->score = 0;
  }
  void TearDown() override {
    for (pid_t pid : pids_)
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    SetPlayMatchingActive(false);
    CNetworkSystem::DestroyInstance();
    InitPlayMatching(0, 0);
    wbq_term();
    std::filesystem::remove_all(folder_);
  }

  // The credit library's shop network at this cabinet's address, and the
  // program's network system searching the shop from there.
  void StartCabinet(int32_t own, const std::vector<int32_t> &peers) {
    const std::string folder = (folder_ / "wbq").string();
    wbq_host_config config = {};
    config.folder = folder.c_str();
    config.net_address[0] = 0x7f000000u | (uint32_t)own;
    config.net_mask = 0xff000000u;
    config.log = [](const char *) {};
    ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
    ASSERT_EQ(wbq_init(0), WBQ_OK);
    while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
    }
    NetworkSetup setup;
    setup.linkPort = 0;
    setup.lan.bindAddress = lan_test::Loopback(own);
    setup.lan.bindPort = port_;
    for (int32_t peer : peers) setup.lan.targets.push_back(LanEndpoint{lan_test::Loopback(peer), port_});
    CNetworkSystem::CreateInstance(setup);
  }

  // Each peer as a process of its own searching the shop with the others,
  // its output in the folder ("peer-N.txt"); with closeAfter a guest asks
  // to close the group that many frames after it first had a partner; each
  // stays in its group linger frames after its play's final records.
  void StartPeers(int32_t own, const std::vector<int32_t> &peers, int32_t playFrames, int32_t closeAfter,
                  int32_t linger = 0) {
    for (int32_t peer : peers) {
      std::vector<std::string> args = {KZM_MATCHPEER, "--local", std::to_string(kGroup), "--address", Address(peer),
                                       "--lan-port", std::to_string(port_), "--fps", "60", "--timeout", "40",
                                       "--play", std::to_string(playFrames), "--linger", std::to_string(linger),
                                       "--folder", "peer-" + std::to_string(peer)};
      for (int32_t other : peers)
        if (other != peer) args.insert(args.end(), {"--peer", Address(other)});
      args.insert(args.end(), {"--peer", Address(own)});
      if (closeAfter > 0) args.insert(args.end(), {"--close-after", std::to_string(closeAfter)});
      std::vector<char *> argv;
      for (std::string &arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
      const std::string output = (folder_ / ("peer-" + std::to_string(peer) + ".txt")).string();
      posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      pid_t pid = -1;
      ASSERT_EQ(posix_spawn(&pid, KZM_MATCHPEER, &actions, nullptr, argv.data(), environ), 0);
      posix_spawn_file_actions_destroy(&actions);
      pids_.push_back(pid);
      peers_.push_back(peer);
    }
  }
  static std::string Address(int32_t host) { return "127.0.0." + std::to_string(host); }

  // A frame as the shell runs it, paced as the cabinet's.
  int32_t Frame() {
    kzm_thread_delay(kFrameMs);
    CNetworkSystem::GetInstance()->Update();
    return StepPlayMatching();
  }
  static int32_t SubState() {
    int32_t sub = 0;
    GetPlayMatchingState(&sub);
    return sub;
  }

  // A peer's exit status once it has ended (-1: killed), and its lines.
  int32_t PeerExit(int32_t peer, std::vector<PeerLine> *lines) {
    const size_t i = std::find(peers_.begin(), peers_.end(), peer) - peers_.begin();
    int status = 0;
    if (i == peers_.size() || waitpid(pids_[i], &status, 0) != pids_[i]) return -2;
    pids_[i] = -1;
    std::ifstream in(folder_ / ("peer-" + std::to_string(peer) + ".txt"));
    for (std::string text; std::getline(in, text);) {
      std::istringstream fields(text);
      PeerLine line;
      fields >> line.kind >> line.position >> line.sequence >> line.tick >> line.score >> line.flags;
      lines->push_back(line);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The peer's phases, in order.
  static std::vector<std::string> Phases(const std::vector<PeerLine> &lines) {
    std::vector<std::string> phases;
    for (const PeerLine &line : lines)
      if (line.kind == "loading-sync" || line.kind == "playing" || line.kind == "end-sync" || line.kind == "done")
        phases.push_back(line.kind);
    return phases;
  }
  void Kill(int32_t peer) {
    const size_t i = std::find(peers_.begin(), peers_.end(), peer) - peers_.begin();
    ASSERT_LT(i, peers_.size());
    kill(pids_[i], SIGKILL);
  }
  // Matched in the shop: the play scene's loading steps the cabinets into
  // line, the HUD's entry starts the play's matching, and the player skips
  // the wait; the play may start. kAnyMember: a guest, at the position its
  // turn to join gave it.
  enum { kAnyMember = -1 };
  void EnterPlay(int32_t ownPosition, int32_t members) {
    CNetworkSystem &network = *CNetworkSystem::GetInstance();
    network.StartLocalMatching(ToMatchingEntry(OwnEntry()), kGroup, 30, false);
    for (int32_t f = 0; f < kFrameLimit && network.GetActiveMatchingState() != kMatchMatched; ++f) Frame();
    ASSERT_EQ(network.GetActiveMatchingState(), kMatchMatched);
    if (ownPosition == kAnyMember) {
      ownPosition = network.GetOwnPosition();
      ASSERT_GT(ownPosition, 0);
    }
    ASSERT_EQ(network.GetOwnPosition(), ownPosition);
    ASSERT_EQ(network.GetLocalMatchingInfo().GetMemberCount(), members);
    SetPlayMatchingActive(true);
    InitPlayMatching(0, 0);
    ASSERT_TRUE(KeepAliveSync());
    StartPlayMatching(1, OwnEntry());
    for (int32_t f = 0; f < kFrameLimit && GetOwnMemberIndex() != ownPosition; ++f) Frame();
    SetOwnReady();
    EXPECT_TRUE(IsOwnReady());
    for (int32_t f = 0; f < kFrameLimit && !CanStartPlay(); ++f) Frame();
    ASSERT_TRUE(CanStartPlay());
    EXPECT_EQ(GetMatchMemberCount(), members);
    EXPECT_EQ(GetOwnMemberIndex(), ownPosition);
  }
  // The play's frames, its tick and score rising.
  void PlayFrames(int32_t from, int32_t to) {
    for (int32_t f = from; f < to; ++f) {
      work_->playTick = f * kFrameMs;
      work_->score = f * 1000;
      Frame();
    }
  }
  // The end: the cabinets sync, the final records meet.
  void EndPlay() {
    work_->errorCount = 0;
    StartEndPhase();
    for (int32_t f = 0; f < kFrameLimit && !WaitEndSync(); ++f) Frame();
    ASSERT_TRUE(WaitEndSync());
    SendFinalStatus();
    for (int32_t f = 0; f < kFrameLimit && SubState() != 8; ++f) Frame();
    ASSERT_EQ(SubState(), 8);
  }
  static PlayerEntryRecord OwnEntry() {
    PlayerEntryRecord entry;
    entry.bytes[0] = 1;
    std::snprintf(reinterpret_cast<char *>(entry.bytes + 1), 32, "OWN");
    return entry;
  }

  void PlayMatched(const Side &side);

  std::filesystem::path folder_;
  std::vector<pid_t> pids_;
  std::vector<int32_t> peers_;
  cGameSceneWork *work_ = nullptr;
};

// A matched play waits for the peer, exchanges its records with it and
// ends together with it.
void match_PeerCabinet::PlayMatched(const Side &side) {
  StartCabinet(side.own, {side.peer});
  StartPeers(side.own, {side.peer}, side.peerPlayFrames, 30);
  EnterPlay(side.ownPosition, 2);
  const int32_t peer = 1 - side.ownPosition;
  EXPECT_TRUE(IsMemberActive(peer));

  // The play: the peer's ticks and scores come in as they rise.
  std::vector<int32_t> peerTicks;
  for (int32_t f = 0; f < kPlayFrames; ++f) {
    PlayFrames(f, f + 1);
    MatchStatusRecord status;
    ASSERT_TRUE(GetLiveMemberStatus(&status, peer));
    if (status.playTick >= 0 && (peerTicks.empty() || peerTicks.back() != status.playTick))
      peerTicks.push_back(status.playTick);
  }
  EXPECT_GE(peerTicks.size(), 5u);
  EXPECT_TRUE(std::is_sorted(peerTicks.begin(), peerTicks.end()));
  EXPECT_TRUE(GetReceivedMatchStatus(peer).flags & kMatchFlagReady);

  const int32_t finalScore = work_->score;
  EndPlay();
  EXPECT_TRUE(GetReceivedMatchStatus(peer).flags & kMatchFlagFinished);
  EXPECT_TRUE(WaitAllFinished());
  FinishPlayMatching();

  std::vector<PeerLine> lines;
  ASSERT_EQ(PeerExit(side.peer, &lines), 0);
  std::vector<PeerLine> ownStatus, finals;
  for (const PeerLine &line : lines) {
    if (line.kind == "status" && line.position == side.ownPosition) ownStatus.push_back(line);
    if (line.kind == "final") finals.push_back(line);
  }
  EXPECT_EQ(Phases(lines), (std::vector<std::string>{"loading-sync", "playing", "end-sync", "done"}));
  // The peer saw this side playing, ready: its ticks and scores rise.
  ASSERT_FALSE(ownStatus.empty());
  int32_t playing = 0;
  for (size_t i = 1; i < ownStatus.size(); ++i) {
    EXPECT_GT(ownStatus[i].sequence, ownStatus[i - 1].sequence);
    EXPECT_GE(ownStatus[i].tick, ownStatus[i - 1].tick);
    EXPECT_GE(ownStatus[i].score, ownStatus[i - 1].score);
    if (ownStatus[i].tick <= 0) continue;
    ++playing;
    EXPECT_TRUE(ownStatus[i].flags & kMatchFlagReady) << i;
  }
  EXPECT_GE(playing, 5);
  // Both final records, this side's with its last score, finished.
  ASSERT_EQ(finals.size(), 2u);
  const PeerLine &ownFinal = finals[0].position == side.ownPosition ? finals[0] : finals[1];
  EXPECT_EQ(ownFinal.position, side.ownPosition);
  EXPECT_EQ(ownFinal.score, finalScore);
  EXPECT_TRUE(ownFinal.flags & kMatchFlagFinished);
  EXPECT_TRUE(ownFinal.flags & kMatchFlagNoError);
}

TEST_F(match_PeerCabinet, AsTheShopsHost) { PlayMatched(Side{2, 3, 0, 0}); }
TEST_F(match_PeerCabinet, AsAMemberOfTheShop) { PlayMatched(Side{3, 2, 1, kPlayFrames}); }

// Four cabinets, each a process of its own, this one the host: a member
// killed mid-play is let go, and the others end their play together.
TEST_F(match_PeerCabinet, FourPlayAndAMemberKilledMidPlayLeavesTheOthersToEnd) {
  StartCabinet(2, {3, 4, 5});
  StartPeers(2, {3, 4, 5}, 0, 0);
  EnterPlay(0, 4);
  PlayFrames(0, kPlayFrames / 2);
  // The member killed, found by its entry's name.
  int32_t killed = -1;
  for (int32_t p = 1; p < 4; ++p) {
    EXPECT_TRUE(IsMemberConnected(p)) << p;
    if (std::string(reinterpret_cast<const char *>(GetMemberEntry(p).bytes + 1)) == "PEER-5") killed = p;
  }
  ASSERT_GT(killed, 0);
  Kill(5);
  int32_t f = kPlayFrames / 2;
  for (; f < kFrameLimit && IsMemberConnected(killed); ++f) PlayFrames(f, f + 1);
  EXPECT_FALSE(IsMemberConnected(killed));
  for (int32_t p = 1; p < 4; ++p) {
    if (p != killed) {
      EXPECT_TRUE(IsMemberConnected(p)) << p;
    }
  }
  PlayFrames(f, f + kPlayFrames / 2);
  EndPlay();
  EXPECT_TRUE(WaitAllFinished());
  for (int32_t p = 1; p < 4; ++p) {
    if (p != killed) {
      EXPECT_TRUE(GetReceivedMatchStatus(p).flags & kMatchFlagFinished) << p;
    }
  }
  FinishPlayMatching();

  std::vector<PeerLine> lines;
  EXPECT_EQ(PeerExit(5, &lines), -1);
  for (int32_t peer : {3, 4}) {
    SCOPED_TRACE(peer);
    lines.clear();
    std::string shown;
    ASSERT_EQ(PeerExit(peer, &lines), 0);
    for (const PeerLine &line : lines)
      if (line.kind != "status" && line.kind != "record" && line.kind != "online-record")
        shown += line.kind + " " + std::to_string(line.position) + "\n";
    EXPECT_EQ(Phases(lines), (std::vector<std::string>{"loading-sync", "playing", "end-sync", "done"})) << shown;
    // The finals of the three that ended: this one, finished.
    int32_t finals = 0;
    for (const PeerLine &line : lines) {
      if (line.kind != "final") continue;
      ++finals;
      if (line.position == 0) {
        EXPECT_TRUE(line.flags & kMatchFlagFinished);
      }
    }
    EXPECT_GE(finals, 3);
  }
}

// Four cabinets, this one a member and a peer the host: the peers, which
// play until a partner ends, keep each other's records coming through the
// host, and still end with this side's play; this side takes the host's
// final records. The peers stay in the group two seconds after them, then
// leave.
TEST_F(match_PeerCabinet, FourPlayWithAPeerAsTheHostAndThePeersEndWithThisSide) {
  StartCabinet(5, {2, 3, 4});
  StartPeers(5, {2, 3, 4}, 0, 0, kLingerFrames);
  ASSERT_NO_FATAL_FAILURE(EnterPlay(kAnyMember, 4));
  const int32_t own = GetOwnMemberIndex();
  PlayFrames(0, kPlayFrames);
  EndPlay();
  EXPECT_TRUE(WaitAllFinished());
  auto anyPeerThere = [own] {
    bool there = false;
    for (int32_t p = 0; p < 4; ++p) there = there || (p != own && IsMemberConnected(p));
    return there;
  };
  for (int32_t p = 0; p < 4; ++p) {
    if (p == own) continue;
    EXPECT_TRUE(IsMemberConnected(p)) << p << " stays";
    EXPECT_TRUE(GetReceivedMatchStatus(p).flags & kMatchFlagFinished) << p;
  }
  int32_t f = 0;
  for (; f < kFrameLimit && anyPeerThere(); ++f) Frame();
  EXPECT_LT(f, kFrameLimit) << "the peers left";
  FinishPlayMatching();
  for (int32_t peer : {2, 3, 4}) {
    SCOPED_TRACE(peer);
    std::vector<PeerLine> lines;
    ASSERT_EQ(PeerExit(peer, &lines), 0);
    EXPECT_EQ(Phases(lines), (std::vector<std::string>{"loading-sync", "playing", "end-sync", "done"}));
  }
}

}  // namespace
