// Signed JSON-RPC round trips to a loopback HTTPS server (a chain made at
// start, its root trusted), through the partner services' client: build,
// envelope and signature, the exchange over a fresh TLS connection, the
// answer document and the done callback. Beside it cpp-httplib's client
// posts the same bodies over a fresh verified TLS connection each. Reports
// requests per second and the ratio.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "nanojson.h"
#include "partner-jrpc.h"
#include "partner-trusted-certs.h"
#include "partner-web-request.h"
#include "support/loopback-server.h"

namespace {

using partner_test::LoopbackServer;
using partner_test::TestPki;

TestPki *g_pki;
LoopbackServer *g_server;
void *g_context;

struct Waiter {
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  int16_t result = -1;
};

bool Build(void *, property_node content) {
  property_node_create(nullptr, content, PROP_TYPE_STR, "player/name", "PLAYER");
  property_node_create(nullptr, content, PROP_TYPE_S32, "player/score", 9876543);
  return property_node_create(nullptr, content, PROP_TYPE_STR, "shop", "KQN-0001") != nullptr;
}

void Done(void *user, JrpcStatus status, void *) {
  auto *waiter = static_cast<Waiter *>(user);
  std::lock_guard<std::mutex> guard(waiter->lock);
  waiter->result = status.result;
  waiter->done = true;
  waiter->finished.notify_all();
}

void BM_PartnerJrpc_RoundTrip(benchmark::State &state) {
  for (auto _ : state) {
    Waiter waiter;
    ovu_jrpc_call(g_context, "game.qn5_sample", &waiter, Done, nullptr, nullptr);
    std::unique_lock<std::mutex> guard(waiter.lock);
    waiter.finished.wait(guard, [&] { return waiter.done; });
    if (waiter.result != 0) state.SkipWithError("the round trip failed");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The same body as the client's, signed once: the server does not check.
std::string SampleBody() {
  JsonObject members;
  members["account"] = JsonValue_FromString("dorvel");
  members["bizContent"] = JsonParse_String("{\"player\":{\"name\":\"PLAYER\",\"score\":9876543},\"shop\":\"KQN-0001\"}");
  members["messageId"] = JsonValue_FromInt64(1767000000000);
  members["method"] = JsonValue_FromString("qn5_sample");
  members["requestTime"] = JsonValue_FromInt64(1767000000);
  members["sessionId"] = JsonValue_FromString("00000000-0000-4000-8000-000000000000");
  members["signature"] = JsonValue_FromString(std::string(64, '0'));
  members["version"] = JsonValue_FromString("1.0");
  return JsonValue_Write(JsonValue_FromObject(members), false, false, 0);
}

void BM_Httplib_RoundTrip(benchmark::State &state) {
  std::string body = SampleBody();
  for (auto _ : state) {
    httplib::SSLClient client("127.0.0.1", g_server->Port());
    client.set_ca_cert_path(g_pki->CaFile().c_str());
    client.enable_server_certificate_verification(true);
    client.set_tcp_nodelay(true);
    auto answer = client.Post("/rpc", {{"Authorization", "token-bench"}}, body, "application/json");
    if (!answer || answer->status != 200) state.SkipWithError("the round trip failed");
    benchmark::DoNotOptimize(JsonParse_String(answer ? answer->body : std::string()));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

BENCHMARK(BM_PartnerJrpc_RoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Httplib_RoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond);

void Summary(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_PartnerJrpc_RoundTrip/real_time");
  double theirs = bench_ratio_reporter::time_of(times, "BM_Httplib_RoundTrip/real_time");
  if (ours > 0 && theirs > 0)
    std::printf("signed round trips: %.0f/s, cpp-httplib %.0f/s, ratio %.2f\n", 1e3 / ours, 1e3 / theirs,
                theirs / ours);
}

void StartServer() {
  g_pki = new TestPki("bench-partner-jrpc");
  TrustedCertSet_Add(g_pki->Root().sha1.data(), g_pki->Root().md5.data());
  ChinaOvWtrpLib::WebRequest::SetCertificateAuthorityFile(g_pki->CaFile());
  ChinaOvWtrpLib::WebRequest::SetSendRate(64 << 20);
  ChinaOvWtrpLib::WebRequest::SetReceiveRate(64 << 20);
  g_server = new LoopbackServer(g_pki);
  g_server->Routes().Post("/rpc", [](const httplib::Request &, httplib::Response &response) {
    response.set_content("{\"code\":0,\"message\":\"success\",\"data\":{\"rank\":1}}", "application/json");
  });
  g_server->Start();
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(64u << 20, nullptr);
  StartServer();
  static const JrpcMethodDescriptor kMethods[] = {{"qn5_sample", nullptr, Build, nullptr, {}},
                                                  {nullptr, nullptr, nullptr, nullptr, {}}};
  OvmServ::RegisterJrpcMethods(kMethods);
  g_context = ovu_jrpc_new("utf-8");
  std::string url = g_server->Url("https", "/rpc");
  ovu_jrpc_set_endpoint(g_context, "Q-123", url.c_str(), "token-bench", "private-bench");
  benchmark::Initialize(&argc, argv);
  bench_ratio_reporter reporter(Summary);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  ovu_jrpc_delete(g_context);
  delete g_server;
  delete g_pki;
  benchmark::Shutdown();
  bench_shutdown_mini();
  return 0;
}
