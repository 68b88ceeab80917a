// The data-store checker and the data-file checker over a folder of
// files and its list; the module file's test and the ROM-check date.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app-rom-check.h"
#include "kzm-mdigest.h"
#include "memory-document.h"
#include "kzm-thread.h"
#include "support/platform-fixture.h"

namespace {

struct StoreFile {
  std::string path, bytes;
};

std::string Sha1Hex(const std::string &bytes) {
  uint8_t digest[MDIGEST_MAX_SIZE];
  uint32_t size = mdigest_calc(MDIGEST_SHA1, bytes.data(), (uint32_t)bytes.size(), digest, sizeof digest);
  std::string hex;
  char pair[3];
  for (uint32_t i = 0; i < size; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

// A store folder "store" (mounted at "/data") whose list names files.
class RomCheckTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    std::filesystem::create_directories("store/sound");
    ASSERT_GT(kzm_fs_mount("/data", (root_ + "/store").c_str(), "fs", "posix=1"), 0);
  }
  void TearDown() override {
    kzm_fs_umount("/data");
    PlatformTest::TearDown();
  }
  void WriteStore(const std::vector<StoreFile> &files) {
    std::string list = "{\"metadata\":{\"files\":{\"file\":[";
    for (size_t i = 0; i < files.size(); ++i) {
      std::ofstream(root_ + "/store/" + files[i].path, std::ios::binary) << files[i].bytes;
      list += (i ? "," : "") + std::string("{\"path\":\"") + files[i].path + "\",\"size\":" +
              std::to_string(files[i].bytes.size()) + ",\"sha1\":\"" + Sha1Hex(files[i].bytes) + "\"}";
    }
    list += "]}}}";
    std::ofstream(root_ + "/store/" APP_DATA_LIST_NAME) << list;
  }
  static int32_t WaitDone(CExtDrmFSChecker *checker) {
    for (int i = 0; i < 20000 && checker->GetState() == kDataStoreRunning; ++i) kzm_thread_delay(1);
    return checker->GetState();
  }
  const std::vector<StoreFile> kFiles = {
      {"sound/a.q7w", std::string(70000, 'a')}, {"b.bin", "bee"}, {"sound/c.t8p", std::string(5, 'c')}};
};

TEST_F(RomCheckTest, DataStoreCheckerStates) {
  struct Case {
    const char *name;
    void (*spoil)(const std::string &store);
    int32_t state;
    const char *bad_file;
  };
  const Case cases[] = {
      {"good", [](const std::string &) {}, kDataStoreGood, ""},
      {"flipped byte",
       [](const std::string &store) {
         std::fstream file(store + "/sound/a.q7w", std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(1234);
         file.put('b');
       },
       kDataStoreBad, "sound/a.q7w"},
      {"short file", [](const std::string &store) { std::filesystem::resize_file(store + "/b.bin", 2); },
       kDataStoreBad, "b.bin"},
      {"missing file", [](const std::string &store) { std::filesystem::remove(store + "/sound/c.t8p"); },
       kDataStoreBad, "sound/c.t8p"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    WriteStore(kFiles);
    c.spoil(root_ + "/store");
    CExtDrmFSChecker checker("/data");
    ASSERT_TRUE(checker.IsLoaded());
    EXPECT_EQ(checker.GetTotalBytes(), 70000u + 3u + 5u);
    checker.Start(1);
    EXPECT_EQ(WaitDone(&checker), c.state);
    EXPECT_EQ(checker.GetBadFile(), c.bad_file);
    if (c.state == kDataStoreGood) {
      EXPECT_EQ(checker.GetCheckedBytes(), checker.GetTotalBytes());
    }
  }
}

TEST_F(RomCheckTest, ListsThatDoNotLoadFailAtOnce) {
  const char *const kLists[] = {
      nullptr,  // no list
      "not a document",
      R"({"metadata":{"files":{"file":[{"path":"../boot.xml","size":1,"sha1":"00"}]}}})",
      R"({"metadata":{"files":{"file":[{"path":"/etc/passwd","size":1,"sha1":"00"}]}}})",
      R"({"metadata":{"files":{"file":[{"path":"b.bin","size":3,"sha1":"xyz"}]}}})",
  };
  for (const char *list : kLists) {
    SCOPED_TRACE(list ? list : "(none)");
    std::filesystem::remove(root_ + "/store/" APP_DATA_LIST_NAME);
    if (list) std::ofstream(root_ + "/store/" APP_DATA_LIST_NAME) << list;
    CExtDrmFSChecker checker("/data");
    EXPECT_FALSE(checker.IsLoaded());
    checker.Start(1);
    EXPECT_EQ(checker.GetState(), kDataStoreBad);
  }
}

TEST_F(RomCheckTest, AbortStopsTheCheckInBound) {
  std::vector<StoreFile> big;
  for (int i = 0; i < 16; ++i) big.push_back({"big" + std::to_string(i), std::string(4 << 20, (char)i)});
  WriteStore(big);
  CExtDrmFSChecker checker("/data");
  checker.Start(1);
  auto started = std::chrono::steady_clock::now();
  checker.Abort();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(11));
  EXPECT_EQ(checker.GetState(), kDataStoreAborted);
  EXPECT_LT(checker.GetCheckedBytes(), checker.GetTotalBytes());
}

TEST_F(RomCheckTest, RomFileCheckerGoodAndBroken) {
  WriteStore(kFiles);
  {
    CRomFileChecker checker;
    checker.Init(TQX_LIBRARY_PATH);
    EXPECT_TRUE(checker.IsInProgress());
    EXPECT_EQ(checker.GetTotal(), 1u);
    EXPECT_EQ(checker.GetChecked(), 0u);
    for (int i = 0; i < 100 && checker.IsInProgress(); ++i) checker.Step();
    EXPECT_TRUE(checker.IsSuccess());
    EXPECT_EQ(checker.GetChecked(), checker.GetTotal());
    checker.Finish();
  }
  std::filesystem::resize_file(root_ + "/store/b.bin", 1);
  CRomFileChecker checker;
  checker.Init(TQX_LIBRARY_PATH);
  for (int i = 0; i < 100 && checker.IsInProgress(); ++i) checker.Step();
  EXPECT_FALSE(checker.IsSuccess());
  EXPECT_EQ(checker.GetState(), kRomCheckFailed);
  for (const char *line : {"ERROR:2", "TOTAL SIZE:70008", "TOTAL FILES:3", "BROKEN FILES:1", "FILENAME:b.bin"})
    EXPECT_TRUE(WaitLogged(line)) << line;
}

TEST_F(RomCheckTest, RomFileCheckerWithoutTheLibraryNeverSucceeds) {
  WriteStore(kFiles);
  CRomFileChecker checker;
  checker.Init("/nonexistent/libtqx.so");
  checker.Step();
  checker.Step();
  EXPECT_EQ(checker.GetState(), kRomCheckNoLibrary);
  EXPECT_FALSE(checker.IsInProgress());
  EXPECT_FALSE(checker.IsSuccess());
}

TEST_F(RomCheckTest, ModuleFileOutsideAModulesFolderIsMissing) {
  // The test program is the "module" here, and it is not under "modules/".
  EXPECT_TRUE(IsModuleFileMissing());
  EXPECT_FALSE(GetModuleFolder().empty());
}

TEST_F(RomCheckTest, RomCheckDate) {
  struct Case {
    const char *document;
    int32_t rc, value;
  };
  const Case cases[] = {
      {"<romcheck><date __type=\"u8\">200</date></romcheck>", 0, 200},
      {"<romcheck><date __type=\"s32\">20261219</date></romcheck>", 0, 20261219},
      {"<romcheck><date __type=\"u64\">20261220</date></romcheck>", 0, 20261220},
      {"<romcheck><date __type=\"str\">20261219</date></romcheck>", -2, -7},
      {"<romcheck><result __type=\"u8\">1</result></romcheck>", -1, -7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.document);
    memory_document document;
    ASSERT_EQ(memory_document_read(c.document, std::strlen(c.document),
                                   PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, &document),
              0);
    int32_t value = -7;
    EXPECT_EQ(ReadRomCheckDate(document.prop, &value), c.rc);
    EXPECT_EQ(value, c.value);
  }
  EXPECT_TRUE(WaitLogged("PROPERTY NODE not found. path=romcheck/date"));
}

}  // namespace
