// The game server program as someone else on the machine would try it:
// every hostile request is answered as the table says (or dropped), the
// server stays up, a good signed client is served in the meantime, no
// answer carries another player's record and the store stays whole. The
// token and the signature are checked for reads and writes alike. And
// however it is stopped, it stops and takes its key folder with it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gameserver-client.h"
#include "gameserver-process.h"
#include "kzm-test-core.h"
#include "nanojson.h"
#include "support/partner-core.h"

namespace {

using kzm_gameserver::ServerReply;
using kzm_gameserver::SignedClient;
using Clock = std::chrono::steady_clock;

constexpr char kHostileCode[] = "Q-777", kHostileToken[] = "token-hostile", kHostileSecret[] = "secret-hostile";
// What only player A's record holds: no answer to anybody else has it.
constexpr char kOnlyInA[] = "ALICE-ONLY";
constexpr int kClientTimeoutSeconds = 1;
// A good client is served within this while the others misbehave.
constexpr auto kServedWithin = std::chrono::seconds(5);

constexpr char kHostileTable[] = R"(<answers>
    <answer method="qn5_save" save="player" form="player" times="0"/>
    <answer method="qn5_load" load="player" form="player" times="0"/>
    <answer method="qn5_save_m" save="music" form="music" key="refid,music_id" times="0"/>
    <answer method="qn5_load_m" load="music" form="music" times="0"/>
  </answers>)";

int HostileConnect(int port) {
  int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (socket >= 0 && connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) return socket;
  if (socket >= 0) close(socket);
  return -1;
}

// Whether the server ends the connection (or has ended it) within the time.
bool ClosedWithin(int socket, std::chrono::milliseconds time) {
  Clock::time_point end = Clock::now() + time;
  char bytes[4096];
  for (;;) {
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
    if (left <= 0) return false;
    pollfd wait{socket, POLLIN, 0};
    if (poll(&wait, 1, left) <= 0) continue;
    ssize_t count = recv(socket, bytes, sizeof bytes, 0);
    if (count <= 0) return true;
  }
}

// The bytes sent as they are over TLS (or over plain TCP), and what came
// back before the server ended the connection.
std::string RawExchange(int port, const std::string &bytes, bool tls) {
  int socket = HostileConnect(port);
  if (socket < 0) return "";
  std::string answer;
  char buffer[4096];
  if (!tls) {
    send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    for (ssize_t count; (count = recv(socket, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, count);
    close(socket);
    return answer;
  }
  SSL_CTX *context = SSL_CTX_new(TLS_client_method());
  SSL *ssl = SSL_new(context);
  SSL_set_fd(ssl, socket);
  if (SSL_connect(ssl) == 1) {
    for (size_t sent = 0; sent < bytes.size();) {
      int count = SSL_write(ssl, bytes.data() + sent, static_cast<int>(std::min<size_t>(bytes.size() - sent, 1 << 16)));
      if (count <= 0) break;
      sent += static_cast<size_t>(count);
    }
    for (int count; (count = SSL_read(ssl, buffer, sizeof buffer)) > 0;) answer.append(buffer, count);
  }
  SSL_free(ssl);
  SSL_CTX_free(context);
  close(socket);
  return answer;
}

int HostileStatus(const std::string &answer) {
  return answer.compare(0, 9, "HTTP/1.1 ") == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

std::string RawPost(const std::string &body, const std::string &authorization) {
  return "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/json\r\n" +
         (authorization.empty() ? "" : "Authorization: " + authorization + "\r\n") +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string StoreIntegrity(const std::string &path) {
  sqlite3 *db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      result = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

class HostileClients : public ::testing::Test {
 protected:
  void SetUp() override {
    partner_test::Core();
    folder_ = std::make_unique<kzm_test::host_folder>("partner-gameserver-hostile");
    folder_->write("answers.xml", kHostileTable);
    server_ = std::make_unique<kzm_gameserver::GameServerProcess>(
        kHostileCode, kHostileToken, kHostileSecret, folder_->file("answers.xml"), folder_->file("requests.log"),
        folder_->file("records.sqlite"),
        std::vector<std::string>{"--client-timeout", std::to_string(kClientTimeoutSeconds)});
    ASSERT_TRUE(server_->Started());
    ASSERT_EQ(Call("qn5_save", R"({"refid":"A-1","name":")" + std::string(kOnlyInA) + R"(","p_end":1})").status, 200);
    ASSERT_EQ(Call("qn5_save", R"({"refid":"B-2","name":"BOB","p_end":1})").status, 200);
  }

  ServerReply Call(const std::string &method, const std::string &content) const {
    return client_.Call(server_->Port(), server_->CaFile(), method, content);
  }
  std::string Signed(const std::string &method, const std::string &content) const {
    return JsonValue_ToText(client_.Envelope(method, content), true);
  }

  // Player B's load: served in time, with B's record and nothing of A's.
  void ExpectGoodClientServed(const std::string &what) const {
    Clock::time_point start = Clock::now();
    ServerReply reply = Call("qn5_load", R"({"refid":"B-2"})");
    EXPECT_LT(Clock::now() - start, kServedWithin) << what;
    EXPECT_EQ(reply.status, 200) << what;
    EXPECT_NE(reply.body.find("BOB"), std::string::npos) << what << ": " << reply.body;
    EXPECT_EQ(reply.body.find(kOnlyInA), std::string::npos) << what << ": " << reply.body;
  }

  std::unique_ptr<kzm_test::host_folder> folder_;
  std::unique_ptr<kzm_gameserver::GameServerProcess> server_;
  SignedClient client_{kHostileCode, kHostileToken, kHostileSecret};
};

TEST_F(HostileClients, EachIsAnsweredAndTheServerStaysWhole) {
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  struct Case {
    const char *what;
    std::string bytes;
    bool tls;
    int status;  // 0: dropped without an answer
  } cases[] = {
      {"a request line that is not HTTP", "GARBAGE\r\n\r\n", true, 400},
      {"bytes that are not TLS", std::string("\x16\x03\x01\xff\xff") + std::string(3000, '\x7f'), false, 0},
      {"a body that is not JSON", RawPost("{\"method\":", kHostileToken), true, 400},
      {"JSON nested 200,000 deep", RawPost(deep, kHostileToken), true, 400},
      {"a whole number sent as a text", RawPost(R"({"account":"dorvel","bizContent":{},"messageId":"1","method":"qn5_load",)"
                                              R"("requestTime":1,"sessionId":"s","signature":"x","version":"1.0"})",
                                              kHostileToken),
       true, 400},
      {"player A's load without a token", RawPost(Signed("qn5_load", R"({"refid":"A-1"})"), ""), true, 401},
      {"player A's load under another token", RawPost(Signed("qn5_load", R"({"refid":"A-1"})"), "token-guess"), true, 401},
      {"a key that reads like SQL", RawPost(Signed("qn5_load", R"({"refid":"A-1' OR '1'='1"})"), kHostileToken), true, 200},
      {"a key that reads like a path", RawPost(Signed("qn5_load", R"({"refid":"../../records.sqlite"})"), kHostileToken), true,
       200},
      {"a path that climbs", "POST /../../../etc/passwd HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                             "Authorization: token-guess\r\nContent-Length: 2\r\n\r\n{}",
       true, 401},
      {"a body past the limit", RawPost(std::string(kzm_gameserver::kBodyMaxBytes + 1, ' '), kHostileToken), true, 413},
      {"a score that is a word", RawPost(Signed("qn5_save_m", R"({"refid":"B-2","music_id":1,"score":"max"})"), kHostileToken),
       true, 400},
      {"a score of 2^64", RawPost(Signed("qn5_save_m", R"({"refid":"B-2","music_id":1,"score":18446744073709551616})"),
                               kHostileToken),
       true, 400},
      {"an earned count of 1e40", RawPost(Signed("qn5_save", R"({"refid":"B-2","earned_gamecoin_block":1e40})"), kHostileToken),
       true, 400},
  };
  for (const Case &c : cases) {
    std::string answer = RawExchange(server_->Port(), c.bytes, c.tls);
    EXPECT_EQ(HostileStatus(answer), c.status) << c.what << ": " << answer.substr(0, 300);
    EXPECT_EQ(answer.find(kOnlyInA), std::string::npos) << c.what;
    if (c.status >= 400) {
      JsonValue body = JsonParse_String(answer.substr(answer.find("\r\n\r\n") + 4));
      EXPECT_EQ(JsonValue_GetInteger(JsonValue_Member(body, "code")), c.status) << c.what << ": " << answer;
      EXPECT_TRUE(JsonValue_IsUndefined(JsonValue_Member(body, "data"))) << c.what;
    }
    ASSERT_TRUE(server_->Running()) << c.what;
    ExpectGoodClientServed(c.what);
  }
  // The refused saves kept nothing: B's music has no record, B's coins none.
  EXPECT_EQ(Call("qn5_load_m", R"({"refid":"B-2"})").body.find("\"param\""), std::string::npos);
  EXPECT_EQ(Call("qn5_load", R"({"refid":"B-2"})").body.find("gamecoin_block"), std::string::npos);

  // Every log line is JSON and bounded, the big body's by its size alone.
  std::vector<std::string> lines = server_->RequestLog();
  bool cut_said = false;
  for (const std::string &line : lines) {
    EXPECT_LT(line.size(), 80u << 10);
    EXPECT_TRUE(JsonValue_IsObject(JsonParse_String(line))) << line.substr(0, 200);
    cut_said = cut_said || line.find("\"cut\":\"a body of 8388609 bytes") != std::string::npos ||
               line.find("larger than 8388608 bytes") != std::string::npos;
  }
  EXPECT_TRUE(cut_said);
  EXPECT_EQ(StoreIntegrity(folder_->file("records.sqlite")), "ok");
}

// Parallel loads of two players: each answer holds its own player alone.
TEST_F(HostileClients, ParallelLoadsNeverMixPlayers) {
  constexpr int kThreads = 8, kLoadsEach = 12;
  std::vector<std::string> wrong[kThreads];
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kLoadsEach; ++i) {
        bool a = (t + i) % 2 == 0;
        ServerReply reply = Call("qn5_load", a ? R"({"refid":"A-1"})" : R"({"refid":"B-2"})");
        bool own = reply.status == 200 && reply.body.find(a ? kOnlyInA : "BOB") != std::string::npos &&
                   reply.body.find(a ? "BOB" : kOnlyInA) == std::string::npos;
        if (!own) wrong[t].push_back(std::to_string(reply.status) + " " + reply.body);
      }
    });
  for (std::thread &thread : threads) thread.join();
  for (const auto &answers : wrong) EXPECT_TRUE(answers.empty()) << answers.front();
  EXPECT_EQ(StoreIntegrity(folder_->file("records.sqlite")), "ok");
}

// A crowd of clients that send a byte and then nothing, or a byte now and
// then: the good client's handshake and request go through meanwhile,
// and each of them is cut off after the client time-out.
TEST_F(HostileClients, SlowClientsAreCutOffAndDelayNobody) {
  constexpr int kSlow = 100;
  std::vector<int> sockets;
  for (int i = 0; i < kSlow; ++i) {
    int socket = HostileConnect(server_->Port());
    ASSERT_GE(socket, 0);
    send(socket, "\x16", 1, MSG_NOSIGNAL);
    sockets.push_back(socket);
  }
  ExpectGoodClientServed("beside 100 clients that stopped after a byte");
  // One that trickles a byte each 200 ms never completes its handshake in
  // time, however steadily it sends.
  int trickle = HostileConnect(server_->Port());
  ASSERT_GE(trickle, 0);
  Clock::time_point start = Clock::now();
  bool cut = false;
  for (char byte : std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11)) {
    send(trickle, &byte, 1, MSG_NOSIGNAL);
    if ((cut = ClosedWithin(trickle, std::chrono::milliseconds(200)))) break;
  }
  EXPECT_TRUE(cut || ClosedWithin(trickle, std::chrono::seconds(3)));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kClientTimeoutSeconds * 1000 - 100));
  close(trickle);
  for (int socket : sockets) {
    EXPECT_TRUE(ClosedWithin(socket, std::chrono::seconds(kClientTimeoutSeconds + 4)));
    close(socket);
  }
  ASSERT_TRUE(server_->Running());
  ExpectGoodClientServed("after the slow clients");
}

// Reads and writes alike: a missing or wrong token, a missing or wrong
// signature are refused with the status and code a partner server gives
// and logged as refused; only the right pair is answered.
TEST_F(HostileClients, TokenAndSignatureTable) {
  SignedClient wrong_key(kHostileCode, kHostileToken, "secret-guess");
  SignedClient wrong_code("Q-000", kHostileToken, kHostileSecret);
  struct Case {
    const char *what;
    const SignedClient *signer;  // null: no signature
    const char *authorization;   // null: no header
    int status;
  } cases[] = {
      {"no token", &client_, nullptr, 401},
      {"an empty token", &client_, "", 401},
      {"a wrong token", &client_, "token-hostilf", 401},
      {"the token with a prefix", &client_, "Bearer token-hostile", 401},
      {"no signature", nullptr, kHostileToken, 403},
      {"a signature under another key", &wrong_key, kHostileToken, 403},
      {"a signature for another cabinet", &wrong_code, kHostileToken, 403},
      {"the right token and signature", &client_, kHostileToken, 200},
  };
  for (const char *method : {"qn5_load", "qn5_save"}) {
    for (const Case &c : cases) {
      std::string what = std::string(method) + ", " + c.what;
      JsonValue envelope = (c.signer ? c.signer : &client_)->Envelope(method, R"({"refid":"A-1","name":"MALLORY"})");
      if (!c.signer) JsonValue_GetObject(envelope).erase("signature");
      size_t logged = server_->RequestLog().size();
      ServerReply reply =
          SignedClient::Post(server_->Port(), server_->CaFile(), JsonValue_ToText(envelope, true), c.authorization);
      EXPECT_EQ(reply.status, c.status) << what << ": " << reply.body;
      JsonValue body = JsonParse_String(reply.body);
      if (c.status != 200) {
        EXPECT_EQ(JsonValue_GetInteger(JsonValue_Member(body, "code")), c.status) << what;
        EXPECT_EQ(reply.body.find(kOnlyInA), std::string::npos) << what;
      }
      std::vector<std::string> lines = server_->RequestLog();
      ASSERT_EQ(lines.size(), logged + 1) << what;
      JsonValue line = JsonParse_String(lines.back());
      EXPECT_EQ(JsonValue_IsUndefined(JsonValue_Member(line, "refused")), c.status == 200) << what << lines.back();
      // Until the right pair renamed A, no refused save did.
      ServerReply a = Call("qn5_load", R"({"refid":"A-1"})");
      bool renamed = std::string(method) == "qn5_save" && c.status == 200;
      EXPECT_NE(a.body.find(renamed ? "MALLORY" : kOnlyInA), std::string::npos) << what << ": " << a.body;
    }
  }
}

}  // namespace

namespace {

// The program started with its input already at its end, or with a stop
// signal at a moment of its start: each run ends within the bound and
// leaves no key folder in the folder it was given.
class GameServerStop : public ::testing::Test {
 protected:
  // Starts the program on /dev/null (stdin_at_end) or a pipe it keeps
  // open; signal (0: none) once it printed `lines` lines.
  void RunAndStop(bool stdin_at_end, int signal, int lines) {
    std::string keys = folder_.file("keys");
    std::filesystem::create_directories(keys);
    int out[2], in[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    pid_t pid = fork();
    if (pid == 0) {
      int input = stdin_at_end ? open("/dev/null", O_RDONLY) : in[0];
      dup2(input, STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      execl(KZM_GAMESERVER, KZM_GAMESERVER, "--keys-in", keys.c_str(), "app", "token", "private", "",
            static_cast<char *>(nullptr));
      _exit(127);
    }
    close(out[1]);
    close(in[0]);
    FILE *printed = fdopen(out[0], "r");
    char line[512];
    for (int i = 0; i < lines && std::fgets(line, sizeof line, printed); ++i) {
    }
    if (signal != 0) kill(pid, signal);
    // Waits on the process's descriptor, so that a hang fails at the bound.
    int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    pollfd ended{process, POLLIN, 0};
    bool in_time = process >= 0 && poll(&ended, 1, 20000) == 1;
    if (!in_time) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(process);
    close(in[1]);
    std::fclose(printed);
    std::string what = std::string(stdin_at_end ? "input at its end" : "input open") + ", signal " +
                       std::to_string(signal) + " after " + std::to_string(lines) + " lines";
    EXPECT_TRUE(in_time) << what;
    if (signal != 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << what << ": status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << ": status " << status;
    }
    EXPECT_TRUE(std::filesystem::is_empty(keys)) << what;
  }

  kzm_test::host_folder folder_{"partner-gameserver-stop"};
};

TEST_F(GameServerStop, NoStopIsLost) {
  partner_test::Core();
  for (int lines = 0; lines <= 4; ++lines) RunAndStop(true, 0, lines);
  for (int signal : {SIGTERM, SIGINT, SIGHUP})
    for (int lines : {0, 1, 4}) RunAndStop(false, signal, lines);
}

}  // namespace
