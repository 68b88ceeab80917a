// Requests per second on one keep-alive connection to a loopback server:
// this client beside libcurl's easy interface, both reusing the connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>
#include <thread>
#include <vector>

#include "kzm-http.h"
#include "kzm-net.h"
#include "net-boot.h"

namespace {

const char kReply[] = "HTTP/1.1 200 OK\r\nContent-Length: 13\r\n\r\nhello, world!";

uint16_t g_port;

// Answers every request head with the same short reply.
void serve_connection(int fd) {
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  std::string pending;
  char buffer[4096];
  for (;;) {
    size_t end;
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fd);
        return;
      }
      pending.append(buffer, (size_t)n);
    }
    pending.erase(0, end + 4);
    if (write(fd, kReply, sizeof kReply - 1) < 0) break;
  }
  close(fd);
}

void start_server() {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listener, (sockaddr *)&sa, sizeof sa);
  listen(listener, 8);
  socklen_t length = sizeof sa;
  getsockname(listener, (sockaddr *)&sa, &length);
  g_port = ntohs(sa.sin_port);
  std::thread([listener] {
    for (;;) {
      int fd = accept(listener, nullptr, nullptr);
      if (fd >= 0) std::thread(serve_connection, fd).detach();
    }
  }).detach();
}

void boot_platform() {
  kzm_net_config net{};
  bench_boot_network<0x40000>(net);
}

std::string url() { return "http://127.0.0.1:" + std::to_string(g_port) + "/bench"; }

void BM_HttpacKeepAliveGet(benchmark::State &state) {
  httpac_client *client = httpac_create_url(url().c_str(), HTTPAC_MODE_KEEP_ALIVE);
  if (!client) {
    state.SkipWithError("httpac_create_url failed");
    return;
  }
  char body[64];
  for (auto _ : state) {
    if (httpac_request(client, HTTPAC_METHOD_GET, nullptr, nullptr) < 0 ||
        httpac_ctl(client, HTTPAC_CTL_STATUS, nullptr) != 200 ||
        httpac_header(client, HTTPAC_BODY, body, sizeof body) != 13) {
      state.SkipWithError("request failed");
      break;
    }
  }
  state.SetItemsProcessed((int64_t)state.iterations());
  httpac_destroy(client);
}

size_t discard(char *, size_t size, size_t count, void *) { return size * count; }

void BM_CurlKeepAliveGet(benchmark::State &state) {
  CURL *curl = curl_easy_init();
  std::string target = url();
  curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
  curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
  for (auto _ : state) {
    long status = 0;
    if (curl_easy_perform(curl) != CURLE_OK ||
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
      state.SkipWithError("request failed");
      break;
    }
  }
  state.SetItemsProcessed((int64_t)state.iterations());
  curl_easy_cleanup(curl);
}

BENCHMARK(BM_HttpacKeepAliveGet)->UseRealTime();
BENCHMARK(BM_CurlKeepAliveGet)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  start_server();
  boot_platform();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  curl_global_cleanup();
  return 0;
}
