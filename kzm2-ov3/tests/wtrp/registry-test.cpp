// Module registry: names, method tables, debug lists, removal while calls
// are queued; message modules chosen by model.
#include <gtest/gtest.h>

#include <vector>

#include "kzm-std.h"
#include "kzm-thread.h"
#include "transport-fixture.h"

namespace ov3test {
namespace {

wtrp_methods Row(const char *name, uint8_t type = WTRP_METHOD_POST, const wtrp_query_arg *args = nullptr) {
  return {name, init_call, send_call, receive_call, type, 0, 0, 0, 0, 0, args};
}

const wtrp_methods kEnd = {nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, nullptr};

class RegistryTest : public TransportTest {};

TEST_F(RegistryTest, ModuleNamesAndTablesAreChecked) {
  Start();
  const wtrp_query_arg reserved[] = {{"model", "a/x", 0}, {nullptr, nullptr, 0}};
  const wtrp_query_arg dup[] = {{"x", "a/x", 0}, {"x", "a/y", 0}, {nullptr, nullptr, 0}};
  const wtrp_query_arg no_path[] = {{"x", nullptr, 0}, {nullptr, nullptr, 0}};
  std::vector<wtrp_methods> ok = {Row("get"), kEnd};
  std::vector<wtrp_methods> sixty_three(63, Row("m")), sixty_four(64, Row("m"));
  sixty_three.push_back(kEnd);
  struct Case {
    const char *module;
    std::vector<wtrp_methods> rows;
    int32_t rc;
  } cases[] = {
      {"sidmgr", ok, WTRP_E_EXIST},
      {"bad-name", ok, WTRP_E_NAME},
      {"", ok, WTRP_E_NAME},
      {"m63", sixty_three, 0},
      {"m64", sixty_four, WTRP_E_INVAL},
      {"empty", {kEnd}, WTRP_E_INVAL},
      {"badmethod", {Row("get-it"), kEnd}, WTRP_E_INVAL},
      {"notype", {Row("get", 0), kEnd}, WTRP_E_INVAL},
      {"reserved", {Row("get", WTRP_METHOD_QUERY, reserved), kEnd}, WTRP_E_INVAL},
      {"dupargs", {Row("get", WTRP_METHOD_QUERY, dup), kEnd}, WTRP_E_INVAL},
      {"nopath", {Row("get", WTRP_METHOD_QUERY, no_path), kEnd}, WTRP_E_INVAL},
      {"noargs", {Row("get", WTRP_METHOD_QUERY, nullptr), kEnd}, WTRP_E_INVAL},
      {"fine", ok, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(wtrp_module_add(c.module, "svc", nullptr, c.rows.data()), c.rc) << c.module;
  EXPECT_EQ(wtrp_module_add(nullptr, "svc", nullptr, ok.data()), WTRP_E_INVAL);
  EXPECT_EQ(wtrp_module_remove("nosuch"), WTRP_E_NO_METHOD);
  EXPECT_EQ(wtrp_module_remove("fine"), 0);
  EXPECT_EQ(wtrp_module_remove("fine"), WTRP_E_NO_METHOD);
}

TEST_F(RegistryTest, DebugListsMarkModulesAndMethods) {
  wtrp_module_finish();
  Document debug("<debug><verbose __type=\"str\">pcbtracker, other.x</verbose>"
                 "<text_xml __type=\"str\">services.get</text_xml></debug>");
  wtrp_module_boot(debug.Node("/debug"));
  Start();
  std::vector<wtrp_methods> rows = {Row("get"), Row("put"), kEnd};
  ASSERT_EQ(wtrp_module_add("pcbtracker", "svc", nullptr, rows.data()), 0);
  ASSERT_EQ(wtrp_module_add("services", "svc", nullptr, rows.data()), 0);
  struct Case {
    const char *name;
    uint8_t verbose, text_xml;
  } cases[] = {{"pcbtracker.get", 1, 0}, {"pcbtracker.put", 1, 0}, {"services.get", 0, 1}, {"services.put", 0, 0}};
  for (const Case &c : cases) {
    wtrp_call call{};
    ASSERT_EQ(wtrp_module_get(c.name, &call), 1) << c.name;
    EXPECT_EQ(call.verbose, c.verbose) << c.name;
    EXPECT_EQ(call.text_xml, c.text_xml) << c.name;
    wtrp_module_release(call.record);
  }
}

TEST_F(RegistryTest, RemovedModuleLivesUntilItsQueuedCallsEnd) {
  Start();
  wtrp_context *ctx = Context();
  peer_->Hold(true);
  CallData data;
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(wtrp_apply(ctx, "sidmgr.open", nullptr, &data, count_answer, nullptr, nullptr), 0);
  ASSERT_TRUE(peer_->WaitRequests(0));
  EXPECT_EQ(wtrp_module_remove("sidmgr"), 0);
  EXPECT_EQ(wtrp_apply(ctx, "sidmgr.open", nullptr, &data, count_answer, nullptr, nullptr), WTRP_E_NO_METHOD);
  peer_->Hold(false);
  for (int i = 0; i < 6000 && data.answers.load() < 3; ++i) kzm_thread_delay(5);
  EXPECT_EQ(data.answers.load(), 3);
  EXPECT_EQ((int16_t)(data.last_status & 0xffff), 0);
}

uint8_t init_message(void *, void *) { return 1; }

TEST_F(RegistryTest, MessageModulesAreChosenByModel) {
  Start();
  const wtrp_message_methods rows[] = {
      {"push", init_message, send_call, receive_call, nullptr, 0, 0, 0},
      {nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0}};
  const wtrp_message_methods bad_rows[] = {
      {"bad-name", init_message, send_call, receive_call, nullptr, 0, 0, 0},
      {nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0}};
  EXPECT_EQ(wtrp_message_module_add("share", rows, "QKS:{J,K}:*:*:*"), 0);
  EXPECT_EQ(wtrp_message_module_add("share", rows, "ABC:*:*:*:*"), 0);
  EXPECT_EQ(wtrp_message_module_add("share", rows, "*:*:*:*"), -1);
  EXPECT_EQ(wtrp_message_module_add("sh-are", rows, "-"), -1);
  EXPECT_EQ(wtrp_message_module_add("other", bad_rows, "-"), -1);
  wtrp_message_module *rec = nullptr;
  const wtrp_message_methods *row = nullptr;
  EXPECT_EQ(wtrp_message_module_find("share", "push", "QKS:J:A:A:2024010100", &rec, &row), 1);
  EXPECT_EQ(row->name, std::string("push"));
  EXPECT_EQ(wtrp_message_module_find("share", "push", "QKS:A:A:A:2024010100", &rec, &row), 0);
  EXPECT_EQ(wtrp_message_module_find("share", "push", "ABC:A:A:A:2024010100", &rec, &row), 1);
  EXPECT_EQ(wtrp_message_module_find("share", "pull", "ABC:A:A:A:2024010100", &rec, &row), 0);
  EXPECT_EQ(wtrp_message_module_find("share", "push", "not a model", &rec, &row), 0);
  // A data URL sends the call through the message module of our own model.
  std_setenv("/env/profile/soft_id_code", "QKS:J:A:A:2024010100");
  CallData data;
  wtrp_status st{};
  ASSERT_EQ(wtrp_apply_wait(Context(), "share.push", peer_->Url("/direct/").c_str(), &data, &st, nullptr), 0);
  EXPECT_EQ(st.status, 0);
  EXPECT_EQ(peer_->Requests().at(0).target, std::string("/direct/?model=") + kModel + "&f=share.push");
  EXPECT_EQ(wtrp_message_module_remove("share"), 0);
  EXPECT_EQ(wtrp_message_module_remove("share"), WTRP_E_NO_METHOD);
}

}  // namespace
}  // namespace ov3test
