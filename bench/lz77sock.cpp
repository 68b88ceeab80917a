// Loopback throughput of the compressed stream protocol beside a plain TCP
// socket of the same socket interface, on text-like and on random data.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kzm-net.h"
#include "net-boot.h"

namespace {

// Sends 4 MiB payloads from a sender thread to a receiver over a loopback socket pair, once for
// each mix of protocol and data kind. The payloads must be filled before the benchmarks run, as
// BM_Transfer only refers to them. For the compressed protocol, a second transfer outside the
// timed loop is read by a plain TCP peer to learn how many bytes travel per payload byte.
constexpr size_t kPayloadSize = 4u << 20;
constexpr size_t kSendSize = 64u << 10;
constexpr uint64_t kTimeoutMs = 20000;

enum DataKind { kText = 0, kRandom = 1 };

std::vector<uint8_t> g_payload[2];

// Words drawn from a small vocabulary with spaces and line breaks.
std::vector<uint8_t> text_payload() {
  static const char *const kWords[] = {
      "the",    "cabinet", "player", "score",  "credit", "stage",  "network",
      "packet", "stream",  "bonus",  "coin",   "insert", "select", "round",
      "high",   "game",    "over",   "again",  "level",  "start",  "light"};
  // The fixed seed gives the same text on each run, so results stay comparable.
  std::mt19937 random(1);
  std::vector<uint8_t> data;
  // The longest word has 7 letters and gets one separator, so the loop overshoots by at most 7
  // bytes. The spare 16 avoid a reallocation, and the resize cuts the excess.
  data.reserve(kPayloadSize + 16);
  while (data.size() < kPayloadSize) {
    const char *word = kWords[random() % (sizeof kWords / sizeof kWords[0])];
    data.insert(data.end(), word, word + strlen(word));
    data.push_back(random() % 12 == 0 ? '\n' : ' ');
  }
  data.resize(kPayloadSize);
  return data;
}

std::vector<uint8_t> random_payload() {
  std::mt19937 random(2);
  std::vector<uint8_t> data(kPayloadSize);
  for (uint8_t &byte : data) byte = (uint8_t)random();
  return data;
}

void boot_platform() {
  kzm_net_config net{};
  net.lz77sock = 1;
  bench_boot_network<0x100000>(net);
}

// Client of `client_protocol` connected to an accepted `server_protocol`
// socket; false if any step failed.
bool connect_pair(uint32_t client_protocol, uint32_t server_protocol, int32_t *client,
                  int32_t *server) {
  int32_t listener = kzm_net_socket(server_protocol);
  if (listener <= 0) return false;
  uint32_t address = 0;
  uint16_t port = 0;
  // Port 0 lets the system choose a free port, which sockname then reads back for the client to
  // connect to.
  bool ok = kzm_net_bind(listener, htonl(INADDR_LOOPBACK), 0) == 0 &&
            kzm_net_listen(listener, 4) == 0 &&
            kzm_net_sockname(listener, &address, &port) == 0;
  *client = ok ? kzm_net_socket(client_protocol) : -1;
  ok = ok && *client > 0 && kzm_net_connect(*client, htonl(INADDR_LOOPBACK), port) == 0;
  *server = ok ? kzm_net_accept(listener, nullptr, nullptr) : -1;
  kzm_net_close(listener);
  // A failure in an earlier step leaves *server at -1, so this one test covers them all. The
  // client is closed here, and callers have nothing to close after false.
  if (*server <= 0) {
    if (*client > 0) kzm_net_close(*client);
    return false;
  }
  for (int32_t fd : {*client, *server})
    kzm_net_setsockopt(fd, KZM_NET_SO_RCVTIMEO, &kTimeoutMs, sizeof kTimeoutMs);
  return true;
}

// A send may take less than it was offered, so the loop advances by the returned count and offers
// the rest again.
bool send_all(int32_t fd, const std::vector<uint8_t> &data) {
  for (size_t sent = 0; sent < data.size();) {
    size_t n = std::min(kSendSize, data.size() - sent);
    int32_t r = kzm_net_send(fd, data.data() + sent, (uint32_t)n);
    if (r <= 0) return false;
    sent += (size_t)r;
  }
  return true;
}

// Reads up to `limit` bytes, fewer if the peer ended or an error came.
size_t receive(int32_t fd, size_t limit, std::vector<uint8_t> *buffer) {
  size_t got = 0;
  while (got < limit) {
    // The cap at the remaining bytes keeps a read from going past the limit. Each read overwrites
    // the buffer, since only the count matters.
    size_t want = std::min(buffer->size(), limit - got);
    int32_t r = kzm_net_recv(fd, buffer->data(), (uint32_t)want);
    if (r <= 0) break;
    got += (size_t)r;
  }
  return got;
}

// Bytes the compressed protocol puts on the wire for the payload, read raw
// by a plain TCP peer.
double wire_bytes_per_payload_byte(const std::vector<uint8_t> &data) {
  int32_t client, server;
  if (!connect_pair(KZM_NET_PROTOCOL_LZ77SOCK, KZM_NET_PROTOCOL_TCP, &client, &server))
    return -1;
  // Sending needs its own thread, because a full socket buffer would block it until someone reads.
  // Closing the client ends the stream, which is what stops the unlimited receive below.
  std::thread sender([client, &data] {
    send_all(client, data);
    kzm_net_close(client);
  });
  std::vector<uint8_t> buffer(kSendSize);
  size_t wire = receive(server, SIZE_MAX, &buffer);
  sender.join();
  kzm_net_close(server);
  return (double)wire / (double)data.size();
}

void BM_Transfer(benchmark::State &state, uint32_t protocol, DataKind kind) {
  const std::vector<uint8_t> &data = g_payload[kind];
  int32_t client, server;
  if (!connect_pair(protocol, protocol, &client, &server)) {
    state.SkipWithError("socket pair failed");
    return;
  }
  std::vector<uint8_t> buffer(kSendSize);
  for (auto _ : state) {
    bool sent = false;
    // The flag is written by the thread and read only after the join. Starting the thread is part
    // of the measured time.
    std::thread sender([&] { sent = send_all(client, data); });
    size_t got = receive(server, data.size(), &buffer);
    sender.join();
    if (!sent || got != data.size()) {
      state.SkipWithError("transfer failed");
      break;
    }
  }
  kzm_net_close(client);
  kzm_net_close(server);
  // This counts payload bytes, not wire bytes, so both protocols are rated by the data they
  // deliver.
  state.SetBytesProcessed((int64_t)(state.iterations() * data.size()));
  if (protocol == KZM_NET_PROTOCOL_LZ77SOCK)
    state.counters["wire_per_byte"] = wire_bytes_per_payload_byte(data);
}

void register_transfers() {
  const struct {
    const char *name;
    uint32_t protocol;
  } kProtocols[] = {{"Tcp", KZM_NET_PROTOCOL_TCP}, {"Lz77Sock", KZM_NET_PROTOCOL_LZ77SOCK}};
  for (DataKind kind : {kText, kRandom})
    for (const auto &p : kProtocols) {
      std::string name = std::string("BM_") + p.name + (kind == kText ? "/Text4MiB" : "/Random4MiB");
      // Real time is used because much of the work happens on the sender thread, outside the CPU
      // time of the benchmark's own thread.
      benchmark::RegisterBenchmark(name.c_str(), BM_Transfer, p.protocol, kind)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
}

}  // namespace

int main(int argc, char **argv) {
  boot_platform();
  g_payload[kText] = text_payload();
  g_payload[kRandom] = random_payload();
  register_transfers();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
