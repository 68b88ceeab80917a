// The game server program: started as the tests of the game start it, its
// chain trusted from what it prints, it receives the client's signed
// requests, logs a line for each and answers from its table, row after
// row per method; a new table replaces the old one while it runs.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "gameserver-process.h"
#include "gameserver.h"
#include "kzm-test-core.h"
#include "nanojson.h"
#include "partner-jrpc.h"
#include "partner-trusted-certs.h"
#include "partner-web-request.h"
#include "support/partner-core.h"

namespace {

std::mutex g_program_lock;
std::condition_variable g_program_finished;
int g_program_done = 0;
JrpcStatus g_program_status;
int32_t g_program_rank = -1;

void ProgramDone(void *, JrpcStatus status, void *) {
  std::lock_guard<std::mutex> guard(g_program_lock);
  g_program_status = status;
  ++g_program_done;
  g_program_finished.notify_all();
}

bool ProgramBuild(void *, property_node content) {
  return property_node_create(nullptr, content, PROP_TYPE_STR, "shop", "KQN-0001") != nullptr;
}

void ProgramAnswer(void *, property_node data) {
  int64_t rank = -1;
  if (data) property_node_refer(nullptr, data, "player/rank", PROP_TYPE_S64, &rank, sizeof rank);
  g_program_rank = static_cast<int32_t>(rank);
}

struct Call {
  const char *method;
  int16_t result, detail, status;
  int32_t rank;  // the answer's "player/rank", -1 when it has none
};

void ExpectCalls(void *context, const std::vector<Call> &calls) {
  for (const Call &c : calls) {
    int done = g_program_done + 1;
    ASSERT_EQ(ovu_jrpc_call(context, c.method, nullptr, ProgramDone, nullptr, nullptr), 0);
    std::unique_lock<std::mutex> guard(g_program_lock);
    g_program_finished.wait(guard, [&] { return g_program_done >= done; });
    EXPECT_EQ(g_program_status.result, c.result) << c.method;
    EXPECT_EQ(g_program_status.detail, c.detail) << c.method;
    EXPECT_EQ(g_program_status.status, c.status) << c.method;
    if (c.result == 0) {
      EXPECT_EQ(g_program_rank, c.rank) << c.method;
    }
    g_program_rank = -1;
  }
}

TEST(GameServerProgram, AnswersSignedRequestsFromItsTable) {
  partner_test::Core();
  kzm_test::host_folder folder("partner-gameserver");
  folder.write("player.xml", R"(<player><rank __type="s32">3</rank></player>)");
  folder.write("answers.xml", R"(<answers>
      <answer method="qn5_retry" times="2" code="200"/>
      <answer method="qn5_retry" data="player.xml"/>
      <answer method="qn5_refused" times="0" code="110" message="busy"/>
      <answer method="qn5_broken" http_status="500" body="oops"/>
      <answer method="qn5_text" body="not json"/>
      <answer method="qn5_dropped" close="1"/>
    </answers>)");
  folder.write("later.xml", R"(<answers><answer method="qn5_sample" code="2"/></answers>)");
  kzm_gameserver::GameServerProcess server("Q-123", "token-prog", "private-prog", folder.file("answers.xml"),
                                           folder.file("requests.log"));
  ASSERT_TRUE(server.Started());
  TrustedCertSet_Add(server.Sha1(), server.Md5());
  ChinaOvWtrpLib::WebRequest::SetCertificateAuthorityFile(server.CaFile());
  ChinaOvWtrpLib::WebRequest::SetSendRate(64 << 20);
  ChinaOvWtrpLib::WebRequest::SetReceiveRate(64 << 20);

  static const JrpcMethodDescriptor kMethods[] = {{"qn5_sample", nullptr, ProgramBuild, ProgramAnswer, {}},
                                                  {"qn5_retry", nullptr, ProgramBuild, ProgramAnswer, {}},
                                                  {"qn5_refused", nullptr, ProgramBuild, ProgramAnswer, {}},
                                                  {"qn5_broken", nullptr, ProgramBuild, ProgramAnswer, {}},
                                                  {"qn5_text", nullptr, ProgramBuild, ProgramAnswer, {}},
                                                  {"qn5_dropped", nullptr, ProgramBuild, ProgramAnswer, {}},
                                                  {nullptr, nullptr, nullptr, nullptr, {}}};
  OvmServ::RegisterJrpcMethods(kMethods);
  void *context = ovu_jrpc_new("utf-8");
  ovu_jrpc_set_endpoint(context, "Q-123", server.Url().c_str(), "token-prog", "private-prog");
  ExpectCalls(context, {
                           {"game.qn5_retry", kJrpcServerRefused, 0, 200, -1},
                           {"game.qn5_retry", kJrpcServerRefused, 0, 200, -1},
                           {"game.qn5_retry", 0, 0, 0, 3},
                           {"game.qn5_retry", 0, 0, 0, -1},  // no row left: code 0, empty data
                           {"game.qn5_refused", kJrpcServerRefused, 0, 110, -1},
                           {"game.qn5_refused", kJrpcServerRefused, 0, 110, -1},
                           {"game.qn5_broken", kJrpcExchangeFailed, 500, 0, -1},
                           {"game.qn5_text", kJrpcAnswerUnreadable, 0, 0, -1},
                           {"game.qn5_dropped", kJrpcExchangeFailed, 200, 0, -1},
                           {"game.qn5_sample", 0, 0, 0, -1},
                       });
  ASSERT_TRUE(server.LoadAnswers(folder.file("later.xml")));
  ExpectCalls(context, {{"game.qn5_sample", kJrpcServerRefused, 0, 2, -1}, {"game.qn5_sample", 0, 0, 0, -1}});
  ovu_jrpc_delete(context);

  std::vector<std::string> lines = server.RequestLog();
  ASSERT_EQ(lines.size(), 12u);
  for (const std::string &text : lines) {
    JsonValue line = JsonParse_String(text);
    EXPECT_TRUE(JsonValue_GetBool(JsonValue_Member(line, "authorization")));
    EXPECT_TRUE(JsonValue_GetBool(JsonValue_Member(line, "signature")));
    EXPECT_EQ(JsonValue_GetString(JsonValue_Member(line, "tls")), "ok");
    EXPECT_EQ(JsonValue_GetString(JsonValue_Member(JsonValue_Member(line, "headers"), "Authorization")),
              "<10 bytes>");
  }
  EXPECT_EQ(JsonValue_GetString(JsonValue_Member(JsonValue_Member(JsonParse_String(lines[0]), "envelope"), "method")),
            "qn5_retry");
}

// A table that cannot be read is refused whole, with its reason.
TEST(GameServerAnswerTable, RefusesWhatItCannotRead) {
  partner_test::Core();
  kzm_test::host_folder folder("partner-answer-table");
  folder.write("broken.xml", "<player><rank");
  struct Case {
    const char *table;
    const char *reason;
  } cases[] = {
      {"{\"qn5_load\": {}}", "not an XML document of <answers>"},
      {"<answers><row method=\"qn5_load\"/></answers>", "<row> is not an answer row"},
      {"<answers><answer code=\"1\"/></answers>", "an answer without a method"},
      {"<answers><answer method=\"qn5_load\" times=\"-1\"/></answers>", "answer times \"-1\""},
      {"<answers><answer method=\"qn5_load\" code=\"2x\"/></answers>", "answer code \"2x\""},
      {"<answers><answer method=\"qn5_load\" http_status=\"99\"/></answers>", "answer http_status \"99\""},
      {"<answers><answer method=\"qn5_load\" data=\"a\" body=\"b\"/></answers>", "both data and body"},
      {"<answers><answer method=\"qn5_load\" data=\"missing.xml\"/></answers>", "missing.xml: No such file"},
      {"<answers><answer method=\"qn5_load\" data=\"broken.xml\"/></answers>", "not a property document"},
      {"<answers><answer method=\"qn5_load\" save=\"a\" load=\"a\"/></answers>", "one record name"},
      {"<answers><answer method=\"qn5_load\" load=\"\"/></answers>", "one record name"},
      {"<answers><answer method=\"qn5_load\" load=\"a\" body=\"b\"/></answers>", "loads records but has a body"},
      {"<answers><answer method=\"qn5_save\" save=\"a\" key=\"refid,\"/></answers>", "answer key \"refid,\""},
      {"<answers><answer method=\"qn5_save\" save=\"a\" form=\"shop\"/></answers>", "answer form \"shop\""},
      {"<answers><answer method=\"qn5_save\" form=\"player\"/></answers>", "answer form \"player\""},
  };
  for (const Case &c : cases) {
    std::vector<kzm_gameserver::AnswerRow> rows(1);
    std::string error;
    EXPECT_FALSE(kzm_gameserver::ReadAnswerTable(c.table, folder.path(), &rows, &error)) << c.table;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.table << ": " << error;
    EXPECT_EQ(rows.size(), 1u) << c.table;
  }
}

}  // namespace
