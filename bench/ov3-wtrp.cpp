// RPC calls per second on one kept-alive connection to the scripted peer:
// wtrp_apply_wait (document, LZ77 choice, exchange, answer checks,
// receiver) beside libcurl posting the same prepared request bytes to the
// same peer; the ratio of the two rates closes the run.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "net-boot.h"
#include "ov3-core.h"
#include "servurl.h"
#include "test-peer.h"
#include "wtrp.h"

namespace {

std::unique_ptr<ov3test::TestPeer> g_peer;
wtrp_context *g_ctx = nullptr;
double g_rate[2];

uint8_t init_call(void *, void *) { return 1; }
uint8_t send_call(void *, property_node node) {
  property_node_create(nullptr, node, PROP_TYPE_STR, "card/id", "E004010000000001");
  property_node_create(nullptr, node, PROP_TYPE_S32, "card/kind", 1);
  return 1;
}
uint8_t receive_call(void *, property_node) { return 1; }

const wtrp_methods kMethods[] = {
    {"open", init_call, send_call, receive_call, WTRP_METHOD_POST, 0, 1, 0, 0, 0, nullptr},
    {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr}};

void start() {
  kzm_net_config net{};
  bench_boot_network<(16u << 20), 32>(net);
  ov3_option_set(OV3_OPT_SERVICE, 1);
  wtrp_module_boot(nullptr);
  wtrp_init("127.0.0.1", 0, 0, 1, 0, "BENCHTAG", 0, 5704, 1);
  g_peer = std::make_unique<ov3test::TestPeer>();
  servurl_boot(g_peer->Url("/service/services/services/").c_str(), 8);
  wtrp_module_add_ex("sidmgr", "svc", nullptr, kMethods, 0, 0);
  servurl_reset_back();
  servurl_set("svc", g_peer->Url("/svc/").c_str());
  servurl_swap();
  g_ctx = wtrp_new(4096, "ascii", "0123456789ABCDEF", "QKS:J:A:A:2024010100", nullptr, 0, 0);
}

// Calls per second of a loop, kept for the closing ratio.
struct rate_meter {
  explicit rate_meter(double *out) : out(out), start(std::chrono::steady_clock::now()) {}
  void stop(int64_t calls) {
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (seconds.count() > 0) *out = (double)calls / seconds.count();
  }
  double *out;
  std::chrono::steady_clock::time_point start;
};

void BM_WtrpApplyWait(benchmark::State &state) {
  rate_meter meter(&g_rate[0]);
  for (auto _ : state) {
    wtrp_status st{};
    int32_t rc = wtrp_apply_wait(g_ctx, "sidmgr.open", nullptr, nullptr, &st, nullptr);
    if (rc != 0 || st.status != 0) {
      std::string error = "call failed: " + std::to_string(rc) + ", status " + std::to_string(st.status);
      state.SkipWithError(error.c_str());
      break;
    }
  }
  meter.stop((int64_t)state.iterations());
  state.SetItemsProcessed((int64_t)state.iterations());
}

size_t discard(char *, size_t size, size_t count, void *) { return size * count; }

void BM_CurlPostSameBytes(benchmark::State &state) {
  std::vector<ov3test::PeerRequest> seen = g_peer->Requests();
  if (seen.empty()) {
    state.SkipWithError("no request to copy");
    return;
  }
  const ov3test::PeerRequest &r = seen.back();
  CURL *curl = curl_easy_init();
  std::string target = "http://127.0.0.1:" + std::to_string(g_peer->port()) + r.target;
  curl_slist *headers = nullptr;
  for (const auto &h : r.headers)
    if (h.first == "X-Compress" || h.first == "User-Agent")
      headers = curl_slist_append(headers, (h.first + ": " + h.second).c_str());
  headers = curl_slist_append(headers, "Expect:");
  curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, (long)r.body.size());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
  rate_meter meter(&g_rate[1]);
  for (auto _ : state) {
    long status = 0;
    if (curl_easy_perform(curl) != CURLE_OK ||
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
      state.SkipWithError("request failed");
      break;
    }
  }
  meter.stop((int64_t)state.iterations());
  state.SetItemsProcessed((int64_t)state.iterations());
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
}

BENCHMARK(BM_WtrpApplyWait)->UseRealTime();
BENCHMARK(BM_CurlPostSameBytes)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  start();
  benchmark::RunSpecifiedBenchmarks();
  if (g_rate[0] > 0 && g_rate[1] > 0)
    std::printf("calls per second: wtrp_apply_wait %.0f, libcurl %.0f, ratio %.2f\n", g_rate[0],
                g_rate[1], g_rate[0] / g_rate[1]);
  std::fflush(stdout);
  benchmark::Shutdown();
  curl_global_cleanup();
  // The platform stays up until the process ends: nothing is torn down.
  std::_Exit(0);
}
