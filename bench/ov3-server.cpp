// The local RPC server under 14 concurrent HTTP/1.0 clients (one request
// per connection, as its peers call it): requests per second and the p99
// latency, beside cpp-httplib's server answering the same prepared body to
// the same requests; the ratio of the two rates closes the run.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "kzm-std.h"
#include "net-boot.h"
#include "ov3-core.h"
#include "ov3.h"
#include "server.h"
#include "wtrp.h"

namespace {

constexpr int kClients = 14;
constexpr char kModel[] = "QKS:J:A:A:2024010100";

int16_t echo(property_node request, property_node answer) {
  char name[64] = "";
  if (property_node found = property_search(nullptr, request, "card/id"))
    property_node_read(found, PROP_TYPE_STR, name, sizeof name);
  property_node_create(nullptr, answer, PROP_TYPE_STR, "card/id", name);
  property_node_create(nullptr, answer, PROP_TYPE_S32, "card/state", 1);
  return 0;
}

const wtrp_message_methods kMethods[] = {{"inquire", nullptr, nullptr, nullptr, echo, 0, 0, 0},
                                         {nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0}};

struct side {
  uint16_t port = 0;
  std::mutex lock;
  std::vector<double> latencies_us;
  double rate = 0;
};
side g_ours, g_rival;
std::string g_request;
std::string g_answer_body;  // our server's answer body, served by the rival

std::string make_request() {
  std::string body = std::string("<?xml version=\"1.0\"?><call model=\"") + kModel +
                     "\" srcid=\"0123456789ABCDEF\"><cardmng method=\"inquire\">"
                     "<card><id __type=\"str\">E004010000000001</id></card></cardmng></call>";
  return "POST /cardmng HTTP/1.0\r\nUser-Agent: ORVAMO.WTRP/1.0\r\nContent-Type: text/plain\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// One request on a new connection; the whole answer, "" on failure.
std::string exchange(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0 &&
      send(fd, g_request.data(), g_request.size(), MSG_NOSIGNAL) == (ssize_t)g_request.size()) {
    char chunk[4096];
    ssize_t n;
    while ((n = recv(fd, chunk, sizeof chunk, 0)) > 0) answer.append(chunk, (size_t)n);
  }
  close(fd);
  return answer;
}

bool start_ours() {
  kzm_net_config net{};
  bench_boot_network<(32u << 20), 48>(net);
  ov3_option_set(OV3_OPT_SERVICE, 1);
  wtrp_module_boot(nullptr);
  wtrp_init("127.0.0.1", 0, 0, 0, 0, "BENCHTAG", 0, 0, 0);
  if (wtrp_message_module_add("cardmng", kMethods, "-") != 0) return false;
  static std::vector<uint8_t> memory(4096);
  property config = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, memory.data(), 4096);
  property_node ov3 = property_node_create(config, nullptr, PROP_TYPE_VOID, "ov3");
  property_node_create(config, ov3, PROP_TYPE_U16, "server/port", 0);
  property_node_create(config, ov3, PROP_TYPE_BOOL, "server/ssl", 0);
  ov3_server *server = ov3_server_create(ov3);
  if (!server) return false;
  g_ours.port = ov3_server_port(server);
  std::string answer = exchange(g_ours.port);
  size_t body = answer.find("\r\n\r\n");
  if (answer.rfind("HTTP/1.0 200", 0) != 0 || body == std::string::npos) return false;
  g_answer_body = answer.substr(body + 4);
  return true;
}

httplib::Server g_httplib;

bool start_rival() {
  g_httplib.Post("/cardmng", [](const httplib::Request &, httplib::Response &res) {
    res.set_content(g_answer_body, "text/plain");
  });
  int port = g_httplib.bind_to_any_port("127.0.0.1");
  if (port <= 0) return false;
  g_rival.port = (uint16_t)port;
  std::thread([] { g_httplib.listen_after_bind(); }).detach();
  while (!g_httplib.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void run(benchmark::State &state, side *s) {
  if (state.thread_index() == 0) {
    std::lock_guard<std::mutex> guard(s->lock);
    s->latencies_us.clear();
    s->rate = 0;
  }
  std::vector<double> latencies;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    std::string answer = exchange(s->port);
    latencies.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.find(" 200 ") == std::string::npos) {
      state.SkipWithError("request failed");
      break;
    }
  }
  std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed((int64_t)state.iterations());
  std::lock_guard<std::mutex> guard(s->lock);
  s->latencies_us.insert(s->latencies_us.end(), latencies.begin(), latencies.end());
  if (seconds.count() > 0) s->rate += (double)state.iterations() / seconds.count();
}

void BM_Ov3Server(benchmark::State &state) { run(state, &g_ours); }
void BM_HttplibServer(benchmark::State &state) { run(state, &g_rival); }

BENCHMARK(BM_Ov3Server)->Threads(kClients)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_HttplibServer)->Threads(kClients)->UseRealTime()->MinTime(2.0);

double p99(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[(size_t)((double)(v.size() - 1) * 0.99)];
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  g_request = make_request();
  if (!start_ours() || !start_rival()) {
    std::fprintf(stderr, "servers did not start\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  // Each side's rate sums its clients' rates over the last run.
  if (g_ours.rate > 0 && g_rival.rate > 0)
    std::printf("requests per second (%d clients): ov3-server %.0f, cpp-httplib %.0f, ratio %.2f; "
                "p99 latency: %.0f us, %.0f us\n",
                kClients, g_ours.rate, g_rival.rate, g_ours.rate / g_rival.rate, p99(g_ours.latencies_us),
                p99(g_rival.latencies_us));
  std::fflush(stdout);
  benchmark::Shutdown();
  g_httplib.stop();
  // The platform stays up until the process ends: nothing is torn down.
  std::_Exit(0);
}
