// The uploader's item list, its stored form and the declaration step.
#include <gtest/gtest.h>

#include "uploader/uploader-fixture.h"

namespace ov3test {
namespace {

TEST_F(UploaderTest, AddRefusesBadItemsAndLeavesTheListAlone) {
  Boot("<sz_post_buf __type=\"u32\">4096</sz_post_buf><use_resume __type=\"u8\">1</use_resume>", false);
  EXPECT_EQ(ov3_uploader_add("u1", nullptr, 1, upload_done), -22);
  std::string a = File("a.bin", "alpha");
  ov3_uploader_file one[] = {{a.c_str(), nullptr, "key", nullptr}};
  EXPECT_EQ(ov3_uploader_add("u1", one, 1, upload_done), -9) << "not alive before the service URL exists";

  Route("uploader", peer_->Url("/svc/"));
  WaitAlive();
  peer_->Hold(true);
  std::string big = File("big.bin", std::string(4000, 'b'));
  std::string missing = "/dev/nvram/none.bin";
  struct Case {
    const char *what;
    const char *uid;
    std::vector<ov3_uploader_file> files;
    int32_t count;
    int32_t code;
    const char *line;
  } cases[] = {
      {"no uid", nullptr, {{a.c_str(), nullptr, "k", nullptr}}, 1, -22, "uid != NULL"},
      {"no count", "u1", {{a.c_str(), nullptr, "k", nullptr}}, 0, -22, "nr_file > 0"},
      {"five files", "u1", std::vector<ov3_uploader_file>(5, {a.c_str(), nullptr, "k", nullptr}), 5, -23,
       "u1: too many nr_file=5."},
      {"empty search key", "u1", {{a.c_str(), nullptr, "", nullptr}}, 1, -22, "illegal search_key."},
      {"no search key after a good file", "u1", {{a.c_str(), nullptr, "k", nullptr}, {a.c_str(), nullptr, nullptr, nullptr}},
       2, -22, "illegal search_key."},
      {"missing file", "u1", {{missing.c_str(), nullptr, "k", nullptr}}, 1, -20, "none.bin: file not open."},
      {"too large for the POST buffer", "u1", {{big.c_str(), nullptr, "k", nullptr}}, 1, -14,
       "big.bin: total file size is too large."},
  };
  for (const Case &c : cases) {
    clear_log();
    EXPECT_EQ(ov3_uploader_add(c.uid, c.files.data(), c.count, upload_done), c.code) << c.what;
    EXPECT_TRUE(has_line(c.line)) << c.what << "\n" << logged();
    EXPECT_EQ(Items(), 0) << c.what;
  }
  EXPECT_EQ(Calls("uploader.declareUpload"), 0u);
  EXPECT_TRUE(HostText("uploader.xml").empty()) << "a refused item is never stored";
  peer_->Hold(false);
}

TEST_F(UploaderTest, DeclareNamesEveryFileWithItsDigest) {
  Boot(Quick(2, 1) + "<use_resume __type=\"u8\">1</use_resume>");
  std::string a = File("a.bin", "alpha content"), b = File("photo.jpg", std::string(1000, '\x7f'));
  ov3_uploader_file files[] = {{a.c_str(), "x/a-up.bin", "ka", "text/plain"}, {b.c_str(), nullptr, "kb", nullptr}};
  ScriptDeclare("https://127.0.0.1:1/upload");
  peer_->Hold(true);
  ASSERT_EQ(ov3_uploader_add("player-1", files, 2, upload_done), 0);
  EXPECT_TRUE(has_line("ov3_uploader_push_prop: player-1: apply succeeded. expected_length=" +
                       std::to_string(444 + 10 + (int)a.size() + 11 + 13 + 132 + 24 + (int)b.size() + 11 + 1000 + 132 - 192) +
                       "."));
  std::string stored = HostText("uploader.xml");
  EXPECT_NE(stored.find("player-1"), std::string::npos) << stored;
  EXPECT_NE(stored.find("<callback __type=\"bin\" __size=\"8\">0000000000000000</callback>"), std::string::npos)
      << "no address of this process is stored\n" << stored;
  peer_->Hold(false);
  ASSERT_TRUE(peer_->WaitRequests(1));
  std::string doc = peer_->Requests()[0].document;
  for (const std::string &part :
       {Str("svcCategory", "1"), Str("payloadType", "default"), Str("bindedUser", "player-1"),
        "<content>" + Str("relativePath", "x/a-up.bin") + Str("contentKey", "ka") + Str("contentType", "text/plain") +
            S32("contentSize", 13) + Str("contentHash", Sha256Hex("alpha content")) + "</content>",
        "<content>" + Str("relativePath", "photo.jpg") + Str("contentKey", "kb") +
            Str("contentType", "application/octet-stream") + S32("contentSize", 1000) +
            Str("contentHash", Sha256Hex(std::string(1000, '\x7f'))) + "</content>"})
    EXPECT_NE(doc.find(part), std::string::npos) << part << "\n" << doc;
  ASSERT_TRUE(WaitUploads(1));
  EXPECT_TRUE(has_line("declare_receiver: player-1: declare succeeded."));
  EXPECT_TRUE(has_line("declare_receiver: arrangeNum=AR-0042"));
  EXPECT_EQ(logged().find("K3y-0f-th1s-upl0ad"), std::string::npos) << "the access key is never logged";
  EXPECT_EQ(Uploads()[0].paths, (std::vector<std::string>{a, b}));
}

TEST_F(UploaderTest, UploadUrlOtherThanHttpsIsRefusedAndTheKeyNeverSent) {
  Boot(Quick(2, 1));
  std::string a = File("a.bin", "alpha");
  ov3_uploader_file files[] = {{a.c_str(), nullptr, "ka", nullptr}};
  ScriptDeclare("http://127.0.0.1:" + std::to_string(peer_->port()) + "/upload");
  ASSERT_EQ(ov3_uploader_add("u-http", files, 1, upload_done), 0);
  ASSERT_TRUE(WaitUploads(1));
  EXPECT_EQ(Uploads()[0].result, -3) << "a refused URL restarts the item; one restart gives it up";
  EXPECT_TRUE(has_line("ov3_uploader_multipart_post: cannot parse url (http://127.0.0.1:"));
  for (const PeerRequest &r : peer_->Requests()) EXPECT_NE(r.target, "/upload");
  EXPECT_EQ(Calls("uploader.commitUpload"), 0u);
  EXPECT_EQ(Items(), 0);
}

TEST_F(UploaderTest, DeclareAnswersDecideWhetherTheItemIsTriedAgain) {
  struct Case {
    const char *what;
    std::string status;
    std::string key;
    size_t declares;
  } cases[] = {
      {"106 gives the item up at once", "106", "", 1},
      {"another refusal is retried, then the item restarts and is given up", "7", "", 2},
      {"an answer without its access key fails its import and is retried", "0", "", 2},
  };
  Boot(Quick(2, 1));
  std::string a = File("a.bin", "alpha");
  ov3_uploader_file files[] = {{a.c_str(), nullptr, "ka", nullptr}};
  size_t seen = 0, done = 0;
  for (const Case &c : cases) {
    ScriptDeclare("https://127.0.0.1:1/upload", c.key, c.status);
    ASSERT_EQ(ov3_uploader_add(c.what, files, 1, upload_done), 0);
    ASSERT_TRUE(WaitUploads(++done)) << c.what;
    EXPECT_EQ(Uploads().back().uid, c.what);
    EXPECT_EQ(Uploads().back().result, -3) << c.what;
    EXPECT_EQ(Calls("uploader.declareUpload") - seen, c.declares) << c.what;
    seen = Calls("uploader.declareUpload");
  }
  EXPECT_TRUE(has_line("declareUpload_receiver: property_psmap_import() failed."));
  EXPECT_TRUE(has_line("declare: status: -18,106,"));
}

TEST_F(UploaderTest, StoredItemsReloadWithThisProcessesCallbackOnly) {
  // An older process's list: the first item lacks its uid, the second holds
  // a stale address in its callback node.
  std::string a = File("a.bin", "alpha");
  std::string content = "<contents><content><file_path __type=\"str\">" + a +
                        "</file_path><upload_path __type=\"str\">a.bin</upload_path><search_key "
                        "__type=\"str\">k</search_key><mime_type __type=\"str\">text/plain</mime_type><file_size "
                        "__type=\"s32\">5</file_size><file_hash __type=\"bin\" __size=\"32\">" +
                        Sha256Hex("alpha") + "</file_hash></content></contents>";
  File("uploader.xml", "<?xml version=\"1.0\"?><uploader><item><callback __type=\"bin\" __size=\"8\">0000000000000000</callback>" +
                           content + "</item><item><uid __type=\"str\">stored</uid><callback __type=\"bin\" "
                           "__size=\"8\">1122334455667788</callback>" + content + "</item></uploader>");
  ScriptDeclare("", "", "106");
  Boot(Quick(2, 1) + "<use_resume __type=\"u8\">1</use_resume>");
  EXPECT_EQ(ov3_uploader_create_prop(other_upload_done), 1);
  ASSERT_TRUE(WaitFor([] {
    std::lock_guard<std::mutex> guard(g_upload_lock);
    return !g_other_uploads.empty();
  }));
  EXPECT_TRUE(has_line("ov3_uploader_get_prop: can't get uid."));
  EXPECT_TRUE(has_line("ov3_uploader_get_prop: illegal data structure. skipped."));
  {
    std::lock_guard<std::mutex> guard(g_upload_lock);
    ASSERT_EQ(g_other_uploads.size(), 1u);
    EXPECT_EQ(g_other_uploads[0].uid, "stored");
    EXPECT_EQ(g_other_uploads[0].paths, std::vector<std::string>{a});
  }
  EXPECT_EQ(Calls("uploader.declareUpload"), 1u);
  EXPECT_TRUE(WaitFor([&] { return HostText("uploader.xml").find("<item") == std::string::npos; }));
}

TEST_F(UploaderTest, ReloadAnswersByWhatTheStoredListHolds) {
  struct Case {
    const char *what;
    std::string stored;  // empty: no file
    int32_t result;
  } cases[] = {
      {"no file", "", 0},
      {"not a document", "<uploader><item>", 0},
      {"no item", "<uploader/>", 0},
      {"an item without a callback node", "<uploader><item><uid __type=\"str\">u</uid></item></uploader>", 0},
      {"a callback node of another size",
       "<uploader><item><callback __type=\"bin\" __size=\"4\">00000000</callback></item></uploader>", 0},
  };
  Boot("<use_resume __type=\"u8\">1</use_resume>", false);
  Route("uploader", peer_->Url("/svc/"));
  WaitAlive();
  peer_->Hold(true);
  for (const Case &c : cases) {
    std::remove("nvram/uploader.xml");
    if (!c.stored.empty()) File("uploader.xml", c.stored);
    EXPECT_EQ(ov3_uploader_create_prop(upload_done), c.result) << c.what;
    EXPECT_EQ(Items(), 0) << c.what;
    EXPECT_NE(property_search(g_uploader.prop, nullptr, "/uploader"), nullptr) << c.what;
  }
  peer_->Hold(false);
}

TEST_F(UploaderTest, WithoutResumeNothingIsStoredOrReloaded) {
  Boot(Quick(2, 1));
  peer_->Hold(true);
  std::string a = File("a.bin", "alpha");
  ov3_uploader_file files[] = {{a.c_str(), nullptr, "ka", nullptr}};
  ASSERT_EQ(ov3_uploader_add("u", files, 1, upload_done), 0);
  EXPECT_TRUE(HostText("uploader.xml").empty());
  EXPECT_EQ(ov3_uploader_create_prop(upload_done), -9);
  peer_->Hold(false);
}

// Faults the upload step finds before it sends anything: an upload host
// that does not resolve may resolve later, a body larger than the POST
// buffer never fits.
TEST_F(UploaderTest, PostFaultsFoundBeforeSendingDecideTheItemsFate) {
  struct Case {
    const char *what;
    std::string url;
    std::string key;
    const char *line;
    size_t tries;
  } cases[] = {
      {"an unresolvable host is tried again until the retries run out", "https://300.1.1.1/upload", "K3y",
       "ov3_uploader_multipart_post: can't resolv hostname \"300.1.1.1\".", 2},
      {"a key longer than the add allowed for overflows the body: given up at once", "https://127.0.0.1:1/upload",
       std::string(80, 'k'), "ov3_uploader_multipart_build_parts: buffer overflow.", 1},
  };
  // The add's estimate for the file fits; with the longest key the body
  // does not.
  Boot(Quick(2, 1) + "<sz_post_buf __type=\"u32\">660</sz_post_buf>");
  std::string a = File("a.bin", "alpha");
  ov3_uploader_file files[] = {{a.c_str(), nullptr, "ka", nullptr}};
  size_t done = 0;
  for (const Case &c : cases) {
    clear_log();
    ScriptDeclare(c.url, c.key);
    ASSERT_EQ(ov3_uploader_add(c.what, files, 1, upload_done), 0) << c.what;
    ASSERT_TRUE(WaitUploads(++done)) << c.what;
    EXPECT_EQ(Uploads().back().result, -3) << c.what;
    EXPECT_EQ(count_of(c.line), c.tries) << c.what << "\n" << logged();
    EXPECT_FALSE(has_line("httpac_request_post()")) << c.what << ": nothing is sent";
  }
  EXPECT_EQ(Calls("uploader.declareUpload"), 2u);
  EXPECT_EQ(Calls("uploader.commitUpload"), 0u);
  EXPECT_EQ(Items(), 0);
}

// The uploader cannot run without its settings, its buffers or its RPC
// module: the boot stops the program.
TEST_F(UploaderTest, BootStopsTheProgramWhenItCannotSetUp) {
  EXPECT_DEATH(ov3_uploader_boot(&owner_, nullptr, "ABCDEF"), "ov3_uploader_boot: property_psmap_import\\(\\) failed");
  EXPECT_DEATH(Boot("<sz_post_buf __type=\"u32\">4294967295</sz_post_buf>", false),
               "ov3_uploader_boot: std_malloc\\(\\) failed");
  EXPECT_DEATH(
      {
        uploader_module_add();
        Boot("", false);
      },
      "ov3_uploader_boot: wtrp_module_add\\(\\) failed");
}

}  // namespace
}  // namespace ov3test
