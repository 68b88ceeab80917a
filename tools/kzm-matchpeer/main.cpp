// kzm-matchpeer: one cabinet's network system alone over the platform core
// and the credit library's shop network, paced at --fps frames a second.
// It searches the shop (--local GROUP) from its own loopback address
// (--address A.B.C.D, the credit library's own address) with the others'
// addresses as its broadcast targets (--peer A.B.C.D, repeated) on one
// datagram port (--lan-port), asks to close the group --close-after frames
// after it first had another member (as a player would), takes its group
// online --online-after frames after it matched (as a play starting
// would), and prints:
//   "state N" whenever its matching state changes,
//   "record P HEX" for each position's entry (140 bytes) once matched,
//   "online N" whenever the online matching's state changes, and
//   "online-record P HEX" for each position's entry once that matched,
//   "lost P" when a member's link closes,
//   "drops KEY LENGTH CHECKSUM PRODUCT SENDER SIZE" whenever the datagrams
//   and packets it dropped (by reason) rise.
// With --play FRAMES it plays, once matched, a matched play of music
// --music (1 by default) that lasts FRAMES frames (0: until a partner
// still in the group ends its), as a game cabinet's play does (see
// play-side.h), and ends when that play has ended, --linger FRAMES (0 by
// default) after its final records, as long as a game cabinet stays in
// its group through its end display; with --select-sync 1 it first
// aligns with its partners as their music select does.
// --link-port fixes the port of its peer links (any free one otherwise).
// After --timeout seconds it ends: 0 matched, 1 alone, 2 failed, 3 matched
// but its play (--play) not ended; a host waits as long for its first
// guest. SIGTERM, SIGINT and SIGHUP end it as the timeout does.
// The credit library keeps its state in --folder DIR (made when missing),
// else in a private folder removed at the end; the core writes no log file,
// so nothing lands in the caller's folder.
//
// With --spoof A.B.C.D it is no cabinet but a stranger on the shop
// network: every frame it sends, from its own address, a shop datagram
// with a bad checksum and one of another product to the datagram port of
// A.B.C.D, and to its --link-port a peer packet with another session key
// and, claiming position 1, one with each key the group may have (the
// address of A.B.C.D or of a --peer, whichever became host); it prints
// "flooding" once its first datagrams are out, so that cabinets started
// after it search the shop while the flood is already there.
#include <arpa/inet.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kzm-boot.h"
#include "kzm-property.h"
#include "kzm-net.h"
#include "net/net.h"
#include "network-system.h"
#include "play-side.h"
#include "wbq-host.h"
#include "wbq.h"

namespace {

void QuietLog(const void *, uint32_t, void *) {}

volatile sig_atomic_t g_stop = 0;
void Stop(int) { g_stop = 1; }

// The core keeps reading its settings while it runs: they live as long as
// it. No log file, vexlo or network log.
std::vector<uint64_t> g_settings(1024);
property_node BootSettings() {
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, g_settings.data(),
                                  (uint32_t)(g_settings.size() * 8));
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/file/enable", 0);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/vexlo/enable", 0);
  property_node_create(prop, nullptr, PROP_TYPE_BOOL, "config/log/enable_netlog", 0);
  return property_search(prop, nullptr, "/config");
}

struct Options {
  int fps = 60;
  int group = -1;
  uint32_t address = 0;  // host order
  std::vector<uint32_t> peers;
  uint16_t lanPort = kLanPort;
  int timeout = 30;
  int64_t closeAfter = -1;
  int64_t onlineAfter = -1;
  int32_t linkPort = 0;
  bool plays = false;
  PlayPlan play;
  uint32_t spoofed = 0;  // host order; 0: a cabinet
  std::string folder;    // "": a private one
};

bool ParseAddress(const char *text, uint32_t *out) {
  in_addr address;
  if (inet_pton(AF_INET, text, &address) != 1) return false;
  *out = ntohl(address.s_addr);
  return true;
}

bool Parse(int argc, char **argv, Options *options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    const char *value = argv[i + 1];
    uint32_t address = 0;
    if (name == "--fps") options->fps = std::atoi(value);
    else if (name == "--local") options->group = std::atoi(value);
    else if (name == "--timeout") options->timeout = std::atoi(value);
    else if (name == "--close-after") options->closeAfter = std::atoll(value);
    else if (name == "--online-after") options->onlineAfter = std::atoll(value);
    else if (name == "--link-port") options->linkPort = std::atoi(value);
    else if (name == "--play") options->plays = true, options->play.playFrames = std::atoi(value);
    else if (name == "--music") options->play.musicId = std::atoi(value);
    else if (name == "--linger") options->play.lingerFrames = std::atoi(value);
    else if (name == "--select-sync") options->play.selectSync = std::atoi(value) != 0;
    else if (name == "--spoof" && ParseAddress(value, &address)) options->spoofed = address;
    else if (name == "--lan-port") options->lanPort = (uint16_t)std::atoi(value);
    else if (name == "--address" && ParseAddress(value, &address)) options->address = address;
    else if (name == "--peer" && ParseAddress(value, &address)) options->peers.push_back(address);
    else if (name == "--folder" && *value) options->folder = value;
    else return false;
  }
  options->play.fps = options->fps;
  return options->fps > 0 && (options->group >= 0 || options->spoofed) && options->address != 0 && argc % 2 == 1;
}

bool StartCreditLibrary(const Options &options) {
  const std::string &folder = options.folder;
  wbq_host_config config = {};
  config.folder = folder.c_str();
  config.net_address[0] = options.address;
  config.net_mask = 0xff000000u;
  config.log = [](const char *) {};
  if (wbq_host_configure(&config) != WBQ_OK || wbq_init(0) != WBQ_OK) return false;
  while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
  }
  return wbq_is_active();
}

void PrintRecords(const CBaseMatchingInfo &info, const char *kind) {
  for (int32_t position = 0; position < kPeerPositions; ++position) {
    if (!info.HasEntry(position)) continue;
    std::printf("%s %d ", kind, position);
    for (uint8_t byte : info.GetEntry(position).bytes) std::printf("%02x", byte);
    std::printf("\n");
  }
}

// The drops of the shop datagrams and both peer links, by reason.
std::string DropLine(CNetworkSystem &system) {
  std::string line = "drops";
  for (int32_t reason = 0; reason < kDropReasons; ++reason) {
    DropReason r = (DropReason)reason;
    int32_t count = system.Tcp().Drops().Get(r) + system.Udp().Drops().Get(r) +
                    system.Matching().Comm().Drops().Get(r);
    line += " " + std::to_string(count);
  }
  return line;
}

// Steps until the timeout, or until the step returns false.
template <typename Step>
void Paced(const Options &options, Step step) {
  auto frame = std::chrono::microseconds(1000000 / options.fps);
  auto next = std::chrono::steady_clock::now();
  int64_t frames = (int64_t)options.timeout * options.fps;
  for (int64_t f = 0; f < frames; ++f) {
    bool going = step(f);
    std::fflush(stdout);
    if (!going || g_stop) return;
    next += frame;
    std::this_thread::sleep_until(next);
  }
}

int Spoof(const Options &options) {
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  if (fd <= 0 || kzm_net_bind(fd, htonl(options.address), 0) != 0) return 2;
  uint8_t lan[kLanPacketMax];
  int32_t lanSize = AmPacket::Build(lan, "JRM", 1, "\0\0\5\0\1", 5);
  uint8_t badCrc[kLanPacketMax];
  std::memcpy(badCrc, lan, (size_t)lanSize);
  badCrc[7] ^= 1;
  uint8_t otherProduct[kLanPacketMax];
  AmPacket::Build(otherProduct, "XYZ", 1, "\0\0\5\0\1", 5);
  uint8_t item[36] = {};
  uint8_t wrongKey[kPeerUdpBuffer];
  int32_t peerSize = BuildPeerPacket(wrongKey, PeerHeader{12345, 16, 1, kToAll}, item);
  std::vector<uint32_t> keys = options.peers;
  keys.push_back(options.spoofed);
  std::vector<std::vector<uint8_t>> claimed;
  for (uint32_t key : keys) {
    claimed.emplace_back(kPeerUdpBuffer);
    BuildPeerPacket(claimed.back().data(), PeerHeader{key, 16, 1, kToAll}, item);
  }
  uint32_t target = htonl(options.spoofed);
  Paced(options, [&](int64_t f) {
    kzm_net_sendto(fd, badCrc, (uint32_t)lanSize, target, options.lanPort);
    kzm_net_sendto(fd, otherProduct, (uint32_t)lanSize, target, options.lanPort);
    kzm_net_sendto(fd, wrongKey, (uint32_t)peerSize, target, (uint16_t)options.linkPort);
    for (const std::vector<uint8_t> &packet : claimed)
      kzm_net_sendto(fd, packet.data(), (uint32_t)peerSize, target, (uint16_t)options.linkPort);
    if (f == 0) std::printf("flooding\n");
    return true;
  });
  kzm_net_close(fd);
  return 0;
}

int Run(const Options &options) {
  kzm_net_boot(nullptr);
  if (options.spoofed) {
    int result = Spoof(options);
    kzm_net_shutdown();
    return result;
  }
  if (!StartCreditLibrary(options)) {
    std::fprintf(stderr, "kzm-matchpeer: the credit library does not start\n");
    return 2;
  }
  NetworkSetup setup;
  setup.linkPort = options.linkPort;
  setup.lan.bindAddress = htonl(options.address);
  setup.lan.bindPort = options.lanPort;
  for (uint32_t peer : options.peers) setup.lan.targets.push_back(LanEndpoint{htonl(peer), options.lanPort});
  CNetworkSystem system(setup);
  std::vector<int32_t> lost;
  MatchingPlayerEntry entry{};
  entry.bytes[0] = 1;
  std::snprintf(reinterpret_cast<char *>(entry.bytes + 1), 32, "PEER-%u", options.address & 0xff);
  // The matching counts its seconds as 60 frames; paced faster, its wait
  // for a first guest would end long before a guest started under load.
  system.StartLocalMatching(entry, options.group, (int32_t)((int64_t)options.timeout * options.fps / 60), false);
  int32_t state = -1;
  bool printed = false;
  std::vector<bool> present(kPeerPositions, false);
  std::string drops = DropLine(system);
  int64_t joined = -1;  // the frame another member was first there
  int64_t matched = -1;
  int32_t onlineState = 0;
  std::unique_ptr<PlaySide> play;
  bool played = false;
  Paced(options, [&](int64_t f) {
    system.Update();
    if (joined < 0 && system.GetLocalMatchingInfo().GetMemberCount() > 1) joined = f;
    if (joined >= 0 && f - joined == options.closeAfter) system.RequestMatchingExit();
    const CBaseMatchingInfo &info = system.GetLocalMatchingInfo();
    if (info.GetMatchState() != state) {
      state = info.GetMatchState();
      std::printf("state %d\n", state);
      if (state == kMatchMatched && !printed) {
        PrintRecords(info, "record");
        printed = true;
        matched = f;
        for (int32_t p = 0; p < kPeerPositions; ++p) present[p] = info.HasEntry(p);
        if (options.plays) play = std::make_unique<PlaySide>(&system, entry, options.play);
      }
    }
    for (int32_t p = 0; printed && p < kPeerPositions; ++p)
      if (present[p] && !info.HasEntry(p)) {
        present[p] = false;
        std::printf("lost %d\n", p);
      }
    if (matched >= 0 && f - matched == options.onlineAfter)
      system.StartOnlineMatching(entry, 1, options.timeout, false);
    const CBaseMatchingInfo &online = system.GetOnlineMatchingInfo();
    if (online.GetMatchState() != onlineState) {
      onlineState = online.GetMatchState();
      std::printf("online %d\n", onlineState);
      if (onlineState == kMatchMatched) PrintRecords(online, "online-record");
    }
    if (DropLine(system) != drops) std::printf("%s\n", (drops = DropLine(system)).c_str());
    played = play && !play->Step();
    return !played;
  });
  wbq_term();
  kzm_net_shutdown();
  if (options.plays && !played) return printed ? 3 : state == kMatchFailed ? 2 : 1;
  return printed ? 0 : state == kMatchFailed ? 2 : 1;
}

void Usage(FILE *to) {
  std::fprintf(to,
               "usage: kzm-matchpeer (--local GROUP | --spoof A.B.C.D) --address A.B.C.D [--peer A.B.C.D]...\n"
               "                     [--lan-port PORT] [--link-port PORT] [--fps N] [--timeout SECONDS]\n"
               "                     [--close-after FRAMES] [--online-after FRAMES] [--folder DIR]\n"
               "                     [--play FRAMES [--music ID] [--select-sync 1] [--linger FRAMES]]\n");
}

}  // namespace

int main(int argc, char **argv) {
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--help")) return Usage(stdout), 0;
  Options options;
  if (!Parse(argc, argv, &options)) return Usage(stderr), 2;
  std::string own;
  std::error_code error;
  if (options.folder.empty()) {
    const char *temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/kzm-matchpeer-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      std::fprintf(stderr, "kzm-matchpeer: cannot make a folder in %s: %s\n", pattern.c_str(), std::strerror(errno));
      return 1;
    }
    own = options.folder = pattern;
  } else if (!std::filesystem::create_directories(options.folder, error) && error) {
    std::fprintf(stderr, "kzm-matchpeer: cannot make %s: %s\n", options.folder.c_str(), error.message().c_str());
    return 1;
  }
  for (int stop : {SIGTERM, SIGINT, SIGHUP}) signal(stop, Stop);
  // The core's threads may outlive the exit handlers: its memory is never
  // given back.
  const size_t bytes = 32u << 20;
  char *memory = new char[bytes + 16];
  char *block = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(memory) + 15) & ~uintptr_t{15});
  kzm_boot_mini(BootSettings(), block, (int32_t)bytes, nullptr, QuietLog, nullptr);
  int result = Run(options);
  kzm_shutdown();
  if (!own.empty()) std::filesystem::remove_all(own, error);
  return result;
}
