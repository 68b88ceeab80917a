// The game server program's demo mode: what a save sent comes back in the
// loads, a save the table refuses keeps the record before it, and a new
// run over the same file still has the records.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "gameserver-client.h"
#include "gameserver-process.h"
#include "kzm-test-core.h"
#include "nanojson.h"
#include "support/partner-core.h"

namespace {

constexpr char kDemoTable[] = R"(<answers>
    <answer method="qn5_save" save="profile" times="0"/>
    <answer method="qn5_load" load="profile" times="0"/>
    <answer method="qn5_save_m" save="music" key="refid,music_id" times="0"/>
    <answer method="qn5_load_m" load="music" times="0"/>
  </answers>)";

using kzm_gameserver::ServerReply;

class DemoServer {
 public:
  // records: the record file, by default "records.sqlite" in the folder;
  // "" for none.
  DemoServer(const kzm_test::host_folder &folder, const std::string &table, const char *records = "records.sqlite")
      : process_("Q-123", "token-demo", "private-demo", table, folder.file("requests.log"),
                 *records ? folder.file(records) : ""),
        client_("Q-123", "token-demo", "private-demo") {}
  bool Started() const { return process_.Started(); }

  ServerReply Call(const std::string &method, const std::string &content) {
    return client_.Call(process_.Port(), process_.CaFile(), method, content);
  }
  // The compact JSON of the records a load's answer gives, or the answer's
  // status and body when it gives none.
  std::string Records(const std::string &method, const std::string &name, const std::string &content) {
    ServerReply answer = Call(method, content);
    JsonValue records = JsonValue_Member(JsonValue_Member(JsonParse_String(answer.body), "data"), name);
    if (answer.status != 200 || !JsonValue_IsArray(records)) return std::to_string(answer.status) + " " + answer.body;
    return JsonValue_ToText(records, true);
  }

 private:
  kzm_gameserver::GameServerProcess process_;
  kzm_gameserver::SignedClient client_;
};

std::string WriteTable(const kzm_test::host_folder &folder, const std::string &name, const std::string &rows) {
  folder.write(name, rows);
  return folder.file(name);
}

TEST(GameServerRecords, LoadsGiveWhatTheSavesSent) {
  partner_test::Core();
  kzm_test::host_folder folder("partner-gameserver-records");
  DemoServer server(folder, WriteTable(folder, "answers.xml", kDemoTable));
  ASSERT_TRUE(server.Started());
  EXPECT_EQ(server.Records("qn5_load", "profile", R"({"refid":"R1"})"), "[]");
  EXPECT_EQ(server.Call("qn5_save", R"({"refid":"R1","name":"ONE","score":10})").status, 200);
  EXPECT_EQ(server.Call("qn5_save", R"({"refid":"R2","name":"TWO","score":5})").status, 200);
  EXPECT_EQ(server.Call("qn5_save", R"({"refid":"R1","name":"ONE","score":12})").status, 200);
  EXPECT_EQ(server.Records("qn5_load", "profile", R"({"refid":"R1"})"), R"([{"name":"ONE","refid":"R1","score":12}])");
  EXPECT_EQ(server.Records("qn5_load", "profile", R"({"refid":"R3"})"), "[]");

  // A track's record per music; the load of the player's musics gives all
  // of them, in the order they were first saved.
  for (const char *save : {R"({"refid":"R1","music_id":7,"score":100})", R"({"refid":"R1","music_id":3,"score":200})",
                           R"({"refid":"R2","music_id":7,"score":300})", R"({"refid":"R1","music_id":7,"score":150})"})
    EXPECT_EQ(server.Call("qn5_save_m", save).status, 200) << save;
  EXPECT_EQ(server.Records("qn5_load_m", "music", R"({"refid":"R1"})"),
            R"([{"music_id":7,"refid":"R1","score":150},{"music_id":3,"refid":"R1","score":200}])");
}

// Every way a save can fail leaves the record it would have replaced.
TEST(GameServerRecords, ARefusedSaveKeepsThePreviousRecord) {
  partner_test::Core();
  kzm_test::host_folder folder("partner-gameserver-refused");
  DemoServer server(folder, WriteTable(folder, "answers.xml", R"(<answers>
      <answer method="qn5_save" save="profile"/>
      <answer method="qn5_save" save="profile" code="110" message="busy"/>
      <answer method="qn5_save" save="profile" http_status="503"/>
      <answer method="qn5_save" save="profile" body="down"/>
      <answer method="qn5_save" save="profile" close="1"/>
      <answer method="qn5_save" save="profile" times="0"/>
      <answer method="qn5_load" load="profile" times="0"/>
    </answers>)"));
  ASSERT_TRUE(server.Started());
  const std::string kKept = R"([{"refid":"R1","score":10}])";
  EXPECT_EQ(server.Call("qn5_save", R"({"refid":"R1","score":10})").status, 200);
  struct Case {
    const char *what, *content;
    int status;
  } cases[] = {
      {"refused with a code", R"({"refid":"R1","score":20})", 200},
      {"refused with an HTTP status", R"({"refid":"R1","score":30})", 503},
      {"answered with a raw body", R"({"refid":"R1","score":40})", 200},
      {"dropped after the headers", R"({"refid":"R1","score":50})", 0},
      {"without its key field", R"({"score":60})", 500},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(server.Call("qn5_save", c.content).status, c.status) << c.what;
    EXPECT_EQ(server.Records("qn5_load", "profile", R"({"refid":"R1"})"), kKept) << c.what;
  }
  EXPECT_EQ(server.Records("qn5_load", "profile", "{}"), "500 the request has no key field \"refid\"");
}

TEST(GameServerRecords, ANewRunOverTheSameFileKeepsTheRecords) {
  partner_test::Core();
  kzm_test::host_folder folder("partner-gameserver-restart");
  std::string table = WriteTable(folder, "answers.xml", kDemoTable);
  {
    DemoServer first(folder, table);
    ASSERT_TRUE(first.Started());
    EXPECT_EQ(first.Call("qn5_save", R"({"refid":"R1","score":10})").status, 200);
  }
  DemoServer second(folder, table);
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.Records("qn5_load", "profile", R"({"refid":"R1"})"), R"([{"refid":"R1","score":10}])");
}

// Without a record store the rows that need one are answered as failures,
// never as a save that went through.
TEST(GameServerRecords, WithoutAStoreRecordRowsFail) {
  partner_test::Core();
  kzm_test::host_folder folder("partner-gameserver-nostore");
  DemoServer server(folder, WriteTable(folder, "answers.xml", kDemoTable), "");
  ASSERT_TRUE(server.Started());
  for (const char *method : {"qn5_save", "qn5_load"}) {
    ServerReply answer = server.Call(method, R"({"refid":"R1"})");
    EXPECT_EQ(answer.status, 500) << method;
    EXPECT_EQ(answer.body, "this server keeps no records") << method;
  }
}

// A record file that cannot be opened stops the program before it serves.
TEST(GameServerRecords, AFileThatCannotBeOpenedStopsTheServer) {
  partner_test::Core();
  kzm_test::host_folder folder("partner-gameserver-badfile");
  DemoServer server(folder, "", "missing/records.sqlite");
  EXPECT_FALSE(server.Started());
}

}  // namespace
