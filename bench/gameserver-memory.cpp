// The loopback game server program under bursts of the largest bodies it
// takes (signed envelopes of 8 MiB, five at once), beside a plain
// cpp-httplib TLS server in this process that reads and parses the same
// bodies. Reports bytes per second of each; the game server's resident
// memory is read from /proc before the first burst and after each burst
// has ended, and the benchmark fails when it stays more than
// kResidentGrowthPercent above where it started (the memory of big
// requests goes back once their connections end).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "gameserver-client.h"
#include "gameserver-process.h"
#include "gameserver.h"

namespace {

constexpr int kBurst = 5;
constexpr long kResidentGrowthPercent = 10;
constexpr char kCode[] = "Q-BENCH", kToken[] = "token-bench", kSecret[] = "secret-bench";

long ResidentKiB(pid_t pid) {
  long pages = 0, resident = 0;
  std::ifstream("/proc/" + std::to_string(pid) + "/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A signed envelope of exactly the largest body taken.
std::string LargestBody(const kzm_gameserver::SignedClient &client) {
  std::string empty = JsonValue_ToText(client.Envelope("qn5_load", R"({"blob":""})"), true);
  size_t room = kzm_gameserver::kBodyMaxBytes - empty.size();
  std::string body = JsonValue_ToText(
      client.Envelope("qn5_load", R"({"blob":")" + std::string(room, 'x') + R"("})"), true);
  return body.size() == kzm_gameserver::kBodyMaxBytes ? body : "";
}

// kBurst posts of body at once; false unless every one is answered 200.
bool Burst(int port, const std::string &ca, const std::string &body) {
  std::vector<std::thread> clients;
  std::vector<int> statuses(kBurst, 0);
  for (int i = 0; i < kBurst; ++i)
    clients.emplace_back([&, i] {
      statuses[i] = kzm_gameserver::SignedClient::Post(port, ca, body, kToken).status;
    });
  for (std::thread &client : clients) client.join();
  for (int status : statuses)
    if (status != 200) return false;
  return true;
}

void BM_GameServerLargestBodies(benchmark::State &state) {
  char folder[] = "/tmp/bench-gameserver-XXXXXX";
  if (!mkdtemp(folder)) return state.SkipWithError("no folder");
  kzm_gameserver::GameServerProcess server(kCode, kToken, kSecret, "", std::string(folder) + "/requests.log");
  kzm_gameserver::SignedClient client(kCode, kToken, kSecret);
  std::string body = LargestBody(client);
  if (!server.Started() || body.empty()) return state.SkipWithError("the server did not start");
  if (client.Call(server.Port(), server.CaFile(), "qn5_load", "{}").status != 200)
    return state.SkipWithError("a small request was not answered");
  const long before = ResidentKiB(server.Pid());
  long after = before, peak = before;
  for (auto _ : state) {
    if (!Burst(server.Port(), server.CaFile(), body)) return state.SkipWithError("a largest body was refused");
    state.PauseTiming();
    peak = std::max(peak, ResidentKiB(server.Pid()));
    // The server's threads end their connections just after the answers
    // went out: give them a moment, never more than two seconds.
    for (int look = 0; look < 100; ++look) {
      after = ResidentKiB(server.Pid());
      if (after * 100 <= before * (100 + kResidentGrowthPercent)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBurst * static_cast<int64_t>(body.size()));
  state.counters["resident_before_kib"] = static_cast<double>(before);
  state.counters["resident_after_kib"] = static_cast<double>(after);
  state.counters["resident_peak_kib"] = static_cast<double>(peak);
  std::filesystem::remove_all(folder);
  if (after * 100 > before * (100 + kResidentGrowthPercent))
    state.SkipWithError(("resident memory " + std::to_string(after) + " KiB after the bursts, " +
                         std::to_string(before) + " KiB before")
                            .c_str());
}

// cpp-httplib's own TLS server, the same chain, reading and parsing the
// same bodies and answering as the game server answers a load.
void BM_HttplibLargestBodies(benchmark::State &state) {
  kzm_gameserver::ServerPki pki("bench-httplib");
  httplib::SSLServer server(pki.ChainFile().c_str(), pki.KeyFile().c_str());
  server.set_payload_max_length(kzm_gameserver::kBodyMaxBytes);
  server.Post(".*", [](const httplib::Request &request, httplib::Response &response) {
    JsonValue envelope = JsonParse_String(request.body);
    response.set_content(JsonValue_IsObject(envelope) ? R"({"code":0,"data":{}})" : R"({"code":400})",
                         "application/json");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread listening([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  kzm_gameserver::SignedClient client(kCode, kToken, kSecret);
  std::string body = LargestBody(client);
  for (auto _ : state)
    if (!Burst(port, pki.CaFile(), body)) {
      state.SkipWithError("a largest body was refused");
      break;
    }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBurst * static_cast<int64_t>(body.size()));
  server.stop();
  listening.join();
}

BENCHMARK(BM_GameServerLargestBodies)->Iterations(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HttplibLargestBodies)->Iterations(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
