// The upload step against the package server over TLS, and the commit.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "kzm-time.h"
#include "kzm-test-folder.h"
#include "time/time-boot.h"
#include "support/package-server/package-server.h"
#include "uploader/uploader-fixture.h"

namespace ov3test {
namespace {

// A self-signed identity for "localhost", made for this test run only.
bool WriteIdentity(const std::string &cert_path, const std::string &key_path) {
  EVP_PKEY *key = EVP_EC_gen("P-256");
  X509 *cert = X509_new();
  bool ok = key && cert;
  if (ok) {
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), getpid());
    X509_gmtime_adj(X509_getm_notBefore(cert), -86400L);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400L);
    X509_set_pubkey(cert, key);
    X509_NAME *name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("localhost"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION *alt = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "DNS:localhost");
    ok = alt && X509_add_ext(cert, alt, -1) == 1 && X509_sign(cert, key, EVP_sha256()) > 0;
    X509_EXTENSION_free(alt);
  }
  FILE *c = ok ? std::fopen(cert_path.c_str(), "w") : nullptr;
  FILE *k = ok ? std::fopen(key_path.c_str(), "w") : nullptr;
  ok = c && k && PEM_write_X509(c, cert) == 1 && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  if (c) std::fclose(c);
  if (k) std::fclose(k);
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

class UploadPostTest : public UploaderTest {
 protected:
  void SetUp() override {
    std::string base = kzm_test::program_folder().file("ov3-upload");
    cert_ = base + "-cert.pem";
    key_ = base + "-key.pem";
    ASSERT_TRUE(WriteIdentity(cert_, key_));
    trust_file_ = cert_;
    UploaderTest::SetUp();
    std::filesystem::create_directory("posts");
  }
  void TearDown() override {
    kzm_time_set_clock_func(1, nullptr);
    server_.Stop();
    UploaderTest::TearDown();
    std::remove(cert_.c_str());
    std::remove(key_.c_str());
  }
  // The server over TLS; statuses: "PATH=VALUE" for the status header.
  void StartServer(const std::vector<std::string> &statuses = {}) {
    std::vector<std::string> options = {"--tls-cert", cert_, "--tls-key", key_, "--save", dir_ + "/posts"};
    for (const std::string &s : statuses) options.insert(options.end(), {"--upload-status", s});
    ASSERT_TRUE(server_.Start(dir_, dir_ + "/server.log", {}, "127.0.0.1", options));
  }
  std::string UploadUrl() { return "https://localhost:" + std::to_string(server_.port()) + "/upload"; }
  static std::string Saved(const std::string &name) {
    std::ifstream in("posts/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  size_t Posts(const std::string &path = "/upload") {
    size_t n = 0;
    for (const std::string &line : server_.LogLines()) n += line.rfind("POST " + path + " ", 0) == 0;
    return n;
  }

  std::string cert_, key_;
  PackageServer server_;
};

TEST_F(UploadPostTest, PostCarriesTheKeyAndEveryFileThenTheCommitEndsTheItem) {
  StartServer();
  Boot(Quick(2, 1));
  std::string alpha = "alpha\r\n--not a boundary\r\n", photo(3000, '\0');
  for (size_t i = 0; i < photo.size(); ++i) photo[i] = (char)(i * 7);
  std::string a = File("a.txt", alpha), b = File("photo.jpg", photo);
  ov3_uploader_file files[] = {{a.c_str(), "x/a-up.txt", "ka", "text/plain"}, {b.c_str(), nullptr, "kb", nullptr}};
  ScriptDeclare(UploadUrl());
  ASSERT_EQ(ov3_uploader_add("player-7", files, 2, upload_done), 0);
  ASSERT_TRUE(WaitUploads(1));
  EXPECT_EQ(Uploads()[0].result, 0);

  std::string type = Saved("post-1.type");
  const std::string prefix = "multipart/form-data; boundary=";
  ASSERT_EQ(type.rfind(prefix, 0), 0u) << type;
  std::string boundary = type.substr(prefix.size());
  EXPECT_EQ(boundary.size(), 54u);
  EXPECT_EQ(boundary.substr(0, 45), std::string(25, '-') + "ABCDEF0123456789ABCD") << "the seed cut to 20";
  EXPECT_EQ(boundary.back(), '1');
  std::string expected = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"accessKey\"\r\n\r\n" +
                         "K3y-0f-th1s-upl0ad\r\n" + "--" + boundary +
                         "\r\nContent-Disposition: form-data; name=\"contentBody\"; filename=\"x/a-up.txt\"\r\n" +
                         "Content-Type: text/plain\r\n\r\n" + alpha + "\r\n" + "--" + boundary +
                         "\r\nContent-Disposition: form-data; name=\"contentBody\"; filename=\"photo.jpg\"\r\n" +
                         "Content-Type: application/octet-stream\r\n\r\n" + photo + "\r\n" + "--" + boundary + "--\r\n";
  EXPECT_TRUE(Saved("post-1") == expected) << "the body differs from the one built here";
  EXPECT_EQ(Calls("uploader.commitUpload"), 1u);
  bool named = false;
  for (const PeerRequest &r : peer_->Requests())
    if (r.call == "uploader.commitUpload") named = r.document.find(Str("arrangeNum", "AR-0042")) != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_EQ(logged().find("K3y-0f-th1s-upl0ad"), std::string::npos) << "the access key is never logged";
  EXPECT_EQ(Items(), 0);
}

TEST_F(UploadPostTest, AnswersOfTheUploadAndTheCommitDecideTheItemsFate) {
  struct Case {
    const char *what;
    std::string path;    // upload path the server scripts
    std::string status;  // its status header; "none": left out
    std::string commit;  // commit answer's status
    int32_t result;
    size_t posts;
  } cases[] = {
      {"servlet 200, commit 124 counts as done", "/ok", "200", "124", 0, 1},
      {"servlet 200, commit 123 restarts: given up after one restart", "/ok", "200", "123", -3, 1},
      {"servlet 400 restarts the item", "/bad", "400", "0", -3, 1},
      {"servlet 410 restarts the item", "/gone", "410", "0", -3, 1},
      {"servlet 503 is retried, then restarts", "/busy", "503", "0", -3, 2},
      {"no status header is retried, then restarts", "/mute", "none", "0", -3, 2},
  };
  StartServer({"/bad=400", "/gone=410", "/busy=503", "/mute=none", "/ok=200"});
  Boot(Quick(2, 1));
  std::string a = File("a.bin", "alpha");
  ov3_uploader_file files[] = {{a.c_str(), nullptr, "ka", nullptr}};
  size_t done = 0;
  for (const Case &c : cases) {
    ScriptDeclare("https://localhost:" + std::to_string(server_.port()) + c.path);
    peer_->Script("uploader.commitUpload",
                  {.document = "<response><uploader status=\"" + c.commit + "\"/></response>"});
    size_t before = Posts(c.path);
    ASSERT_EQ(ov3_uploader_add(c.what, files, 1, upload_done), 0);
    ASSERT_TRUE(WaitUploads(++done)) << c.what;
    EXPECT_EQ(Uploads().back().result, c.result) << c.what;
    EXPECT_EQ(Posts(c.path) - before, c.posts) << c.what;
  }
  EXPECT_TRUE(has_line("ov3_uploader_multipart_post_request: http status=200, servlet status=0."));
}

TEST_F(UploadPostTest, FileChangedAfterItWasAddedIsGivenUpWithoutAPost) {
  StartServer();
  Boot(Quick(4, 2));
  std::string a = File("a.bin", "alpha");
  ov3_uploader_file files[] = {{a.c_str(), nullptr, "ka", nullptr}};
  ScriptDeclare(UploadUrl());
  peer_->Hold(true);
  ASSERT_EQ(ov3_uploader_add("changed", files, 1, upload_done), 0);
  File("a.bin", "alphA");
  peer_->Hold(false);
  ASSERT_TRUE(WaitUploads(1));
  EXPECT_EQ(Uploads()[0].result, -3);
  EXPECT_TRUE(has_line("ov3_uploader_multipart_build_file: /dev/nvram/a.bin: file hash error."));
  EXPECT_EQ(Posts(), 0u);
  EXPECT_EQ(Calls("uploader.declareUpload"), 1u) << "given up at once, not restarted";
}

TEST_F(UploadPostTest, MissingStatusHeaderWaitsLongerEachTimeThenRestarts) {
  StartServer({"/upload=none"});
  Boot("<retry_ini_interval __type=\"u16\">1</retry_ini_interval><retry_max_interval __type=\"u16\">4"
       "</retry_max_interval><retry_max_count __type=\"u16\">3</retry_max_count><restart_max_count "
       "__type=\"u16\">2</restart_max_count><restart_interval __type=\"u16\">1</restart_interval>");
  std::string a = File("a.bin", "alpha");
  ov3_uploader_file files[] = {{a.c_str(), nullptr, "ka", nullptr}};
  ScriptDeclare(UploadUrl());
  ASSERT_EQ(ov3_uploader_add("mute", files, 1, upload_done), 0);
  ASSERT_TRUE(WaitUploads(1));
  EXPECT_EQ(Uploads()[0].result, -3);
  EXPECT_EQ(Posts(), 6u) << "three tries, a restart, three more";
  EXPECT_EQ(Calls("uploader.declareUpload"), 2u);
  for (const char *line : {"wait for retry: state=1, restart=0/2, retry=1/3, interval=1 sec.",
                           "wait for retry: state=1, restart=0/2, retry=2/3, interval=2 sec.",
                           "wait for retry: state=0, restart=1/2, retry=0/3, interval=1 sec.",
                           "wait for retry: state=1, restart=1/2, retry=2/3, interval=2 sec."})
    EXPECT_TRUE(has_line(line)) << line;
}

uint64_t boundary_clock() { return 0x12345678ull * 1000; }

TEST_F(UploadPostTest, BoundaryFoundInAFileIsReplacedByTheNextTry) {
  const std::string seed = std::string(25, '-') + "ABCDEF0123456789ABCD12345678";
  struct Case {
    const char *what;
    std::string content;
    int32_t result;
    std::string boundary;  // empty: nothing posted
  } cases[] = {
      {"first try collides", "x--" + seed + "1y", 0, seed + "2"},
      {"every try collides", "--" + seed + "1--" + seed + "2--" + seed + "3", -3, ""},
  };
  kzm_time_set_clock_func(1, boundary_clock);
  StartServer();
  Boot(Quick(2, 1));
  peer_->Script("uploader.commitUpload", {.document = "<response><uploader status=\"0\"/></response>"});
  ScriptDeclare(UploadUrl());
  size_t done = 0;
  for (const Case &c : cases) {
    std::string a = File("a.bin", c.content);
    ov3_uploader_file files[] = {{a.c_str(), nullptr, "ka", nullptr}};
    size_t before = Posts();
    ASSERT_EQ(ov3_uploader_add(c.what, files, 1, upload_done), 0);
    ASSERT_TRUE(WaitUploads(++done)) << c.what;
    EXPECT_EQ(Uploads().back().result, c.result) << c.what;
    EXPECT_EQ(Posts() - before, c.boundary.empty() ? 0u : 1u) << c.what;
    if (!c.boundary.empty()) {
      EXPECT_EQ(Saved("post-" + std::to_string(Posts()) + ".type"), "multipart/form-data; boundary=" + c.boundary);
      std::string body = Saved("post-" + std::to_string(Posts()));
      EXPECT_NE(body.find(c.content), std::string::npos) << c.what;
    }
  }
  EXPECT_TRUE(has_line("ov3_uploader_multipart_post: boundary collision occurred. retry."));
  EXPECT_TRUE(has_line("ov3_uploader_multipart_post: could not generate the appropriate boundary."));
}

}  // namespace
}  // namespace ov3test
