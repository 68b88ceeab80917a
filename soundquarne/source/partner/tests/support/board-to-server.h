// The last leg of the board's way to the game server, and the server's
// side of it: the endpoint and token service reuses the values the board
// requests fetched (handing them over at its third step, with no request
// of its own) to a fresh JSON-RPC context, and a "qn5_sample" call goes
// out on it to a loopback server that notes each request it receives.
#ifndef PARTNER_TESTS_BOARD_TO_SERVER_H
#define PARTNER_TESTS_BOARD_TO_SERVER_H

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>

#include "board-sim-client.h"
#include "nanojson.h"
#include "partner-endpoint-token.h"
#include "partner-jrpc.h"
#include "support/loopback-server.h"
#include "support/signature-check.h"

namespace partner_test {

// What a loopback server's "/" received: requests, the last one's token,
// method and signature verdict under the board's secret.
class SignedRequests {
 public:
  SignedRequests(LoopbackServer *server, const char *(*model_code)(), std::string secret)
      : model_code_(model_code), secret_(std::move(secret)) {
    server->Routes().Post("/", [this](const httplib::Request &http, httplib::Response &response) {
      JsonValue envelope = JsonParse_String(http.body);
      std::lock_guard<std::mutex> guard(lock_);
      ++count_;
      authorization_ = http.get_header_value("Authorization");
      method_ = JsonValue_GetString(JsonValue_Member(envelope, "method"));
      signed_ = EnvelopeSignatureHolds(envelope, model_code_(), authorization_, secret_);
      response.set_content("{\"code\":0,\"data\":{}}", "application/json");
    });
  }

  // One request, with this token, of "qn5_sample", signed.
  void ExpectOneSample(const std::string &token) {
    std::lock_guard<std::mutex> guard(lock_);
    EXPECT_EQ(count_, 1);
    EXPECT_EQ(authorization_, token);
    EXPECT_EQ(method_, "qn5_sample");
    EXPECT_TRUE(signed_);
  }

 private:
  const char *(*model_code_)();
  std::string secret_;
  std::mutex lock_;
  int count_ = 0;
  bool signed_ = false;
  std::string authorization_, method_;
};

// The call's result; -1 when it never finished.
inline int32_t SampleOverHandedValues(const char *(*model_code)()) {
  static const JrpcMethodDescriptor kMethods[] = {
      {"qn5_sample", nullptr, [](void *, property_node content) {
         return property_node_create(nullptr, content, PROP_TYPE_S32, "n", 1) != nullptr;
       }, nullptr, {}},
      {nullptr, nullptr, nullptr, nullptr, {}}};
  OvmServ::RegisterJrpcMethods(kMethods);
  static void *context;
  context = ovu_jrpc_new("utf-8");
  EndpointTokenHooks hooks = {
      [] { return static_cast<int64_t>(100); }, model_code,
      [](const char *model, const char *endpoint, const char *token, const char *private_value) {
        ovu_jrpc_set_endpoint(context, model, endpoint, token, private_value);
      },
      [](int) {}};
  {
    CNetServEndPointTokenService service(hooks);
    for (int step = 0; step < 3; ++step) service.Update();
    EXPECT_EQ(service.GetState(), CNetServEndPointTokenService::kWaitRefresh) << "the fetched values are reused";
  }
  static JrpcStatus status;
  static std::atomic<bool> done;
  done = false;
  status.result = -1;
  int32_t queued = ovu_jrpc_call(context, "game.qn5_sample", nullptr, [](void *, JrpcStatus result, void *) {
    status = result;
    done = true;
  }, nullptr, nullptr);
  EXPECT_EQ(queued, 0);
  if (queued == 0) {
    EXPECT_TRUE(mirt_test::WaitFor([] { return done.load(); }));
  }
  ovu_jrpc_delete(context);
  return status.result;
}

}  // namespace partner_test

#endif
