// The game server program: started as a run of the game starts it, its
// chain trusted from what it prints, it receives the client's signed
// requests, logs a line for each and gives its canned answers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kzm-test-core.h"
#include "nanojson.h"
#include "partner-jrpc.h"
#include "partner-trusted-certs.h"
#include "partner-web-request.h"

namespace {

void Digest(const std::string &hex, uint8_t *out, size_t size) {
  for (size_t i = 0; i < size && 2 * i + 1 < hex.size(); ++i)
    out[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
}

// The program on two pipes: what it prints, and the input whose end stops it.
class Program {
 public:
  Program(const std::vector<std::string> &arguments) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      close(in[1]);
      close(out[0]);
      std::vector<char *> argv;
      for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = fdopen(out[0], "r");
  }
  ~Program() {
    if (input_ >= 0) close(input_);
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    if (output_) std::fclose(output_);
  }
  // The value of the next printed line "NAME VALUE".
  std::string Read(const std::string &name) {
    char line[512];
    if (!output_ || !std::fgets(line, sizeof line, output_)) return "";
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text.compare(0, name.size() + 1, name + " ") == 0 ? text.substr(name.size() + 1) : "";
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  FILE *output_ = nullptr;
};

std::mutex g_program_lock;
std::condition_variable g_program_finished;
int g_program_done = 0;
JrpcStatus g_program_status;

void ProgramDone(void *, JrpcStatus status, void *) {
  std::lock_guard<std::mutex> guard(g_program_lock);
  g_program_status = status;
  ++g_program_done;
  g_program_finished.notify_all();
}

bool ProgramBuild(void *, property_node content) {
  return property_node_create(nullptr, content, PROP_TYPE_STR, "shop", "KQN-0001") != nullptr;
}

TEST(GameServerProgram, AnswersSignedRequestsAndLogsThem) {
  kzm_test::host_folder folder("partner-gameserver");
  folder.write("answers.json",
               R"({"qn5_refused": {"code": 2}, "qn5_broken": {"status": 500, "body": "oops"},
                   "qn5_dropped": {"drop": true}, "qn5_sample": {"data": {"rank": 3}}})");
  Program program({KZM_GAMESERVER, "Q-123", "token-prog", "private-prog", folder.file("answers.json"),
                   folder.file("requests.log")});
  std::string pki_folder = program.Read("folder");
  int port = std::atoi(program.Read("port").c_str());
  std::string sha1 = program.Read("sha1"), md5 = program.Read("md5");
  ASSERT_GT(port, 0);
  ASSERT_EQ(sha1.size(), 40u);
  ASSERT_EQ(md5.size(), 32u);
  uint8_t sha1_bytes[20], md5_bytes[16];
  Digest(sha1, sha1_bytes, sizeof sha1_bytes);
  Digest(md5, md5_bytes, sizeof md5_bytes);
  TrustedCertSet_Add(sha1_bytes, md5_bytes);
  ChinaOvWtrpLib::WebRequest::SetCertificateAuthorityFile(pki_folder + "/ca.pem");
  ChinaOvWtrpLib::WebRequest::SetSendRate(64 << 20);
  ChinaOvWtrpLib::WebRequest::SetReceiveRate(64 << 20);

  static const JrpcMethodDescriptor kMethods[] = {{"qn5_sample", nullptr, ProgramBuild, nullptr, {}},
                                                  {"qn5_refused", nullptr, ProgramBuild, nullptr, {}},
                                                  {"qn5_broken", nullptr, ProgramBuild, nullptr, {}},
                                                  {"qn5_dropped", nullptr, ProgramBuild, nullptr, {}},
                                                  {nullptr, nullptr, nullptr, nullptr, {}}};
  OvmServ::RegisterJrpcMethods(kMethods);
  void *context = ovu_jrpc_new("utf-8");
  std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";
  ovu_jrpc_set_endpoint(context, "Q-123", url.c_str(), "token-prog", "private-prog");
  struct Case {
    const char *method;
    int16_t result, detail, status;
  } cases[] = {
      {"game.qn5_sample", 0, 0, 0},
      {"game.qn5_refused", kJrpcServerRefused, 0, 2},
      {"game.qn5_broken", kJrpcExchangeFailed, 500, 0},
      {"game.qn5_dropped", kJrpcExchangeFailed, 200, 0},
  };
  int done = 0;
  for (const Case &c : cases) {
    ASSERT_EQ(ovu_jrpc_call(context, c.method, nullptr, ProgramDone, nullptr, nullptr), 0);
    ++done;
    std::unique_lock<std::mutex> guard(g_program_lock);
    g_program_finished.wait(guard, [&] { return g_program_done >= done; });
    EXPECT_EQ(g_program_status.result, c.result) << c.method;
    EXPECT_EQ(g_program_status.detail, c.detail) << c.method;
    EXPECT_EQ(g_program_status.status, c.status) << c.method;
  }
  ovu_jrpc_delete(context);

  std::ifstream log(folder.file("requests.log"));
  std::vector<JsonValue> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(JsonParse_String(line));
  ASSERT_EQ(lines.size(), 4u);
  for (const JsonValue &line : lines) {
    EXPECT_TRUE(JsonValue_GetBool(JsonValue_Member(line, "authorization")));
    EXPECT_TRUE(JsonValue_GetBool(JsonValue_Member(line, "signature")));
    EXPECT_EQ(JsonValue_GetString(JsonValue_Member(line, "tls")), "ok");
    EXPECT_EQ(JsonValue_GetString(JsonValue_Member(JsonValue_Member(line, "headers"), "Authorization")),
              "<10 bytes>");
  }
  EXPECT_EQ(JsonValue_GetString(JsonValue_Member(JsonValue_Member(lines[0], "envelope"), "method")), "qn5_sample");
}

}  // namespace
