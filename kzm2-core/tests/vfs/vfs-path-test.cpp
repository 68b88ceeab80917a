// Path normalisation, path records and the current directory.
#include <string>

#include "vfs/vfs-fixture.h"

namespace vfs_test {
namespace {

using VfsPathTest = VfsTest;

std::string Components(int count, const char *name = "a") {
  std::string path;
  for (int i = 0; i < count; ++i) path += std::string("/") + name;
  return path;
}

TEST_F(VfsPathTest, NormalisationTable) {
  const int32_t kInval = err(KZM_SC_INVAL), kTooLong = err(KZM_SC_NAMETOOLONG);
  const std::string c255 = "/" + std::string(254, 'x');
  struct Case {
    std::string cwd, in;
    int32_t result;
    std::string out;
  } const cases[] = {
      {"/", "a//b/./c", 6, "/a/b/c"},
      {"/", "/a/../../b", 2, "/b"},
      {"/", "", 1, "/"},
      {"/data", ".", 5, "/data"},
      {"/data", "music", 11, "/data/music"},
      {"/data", "..", 1, "/"},
      {"/data", "../x/./", 2, "/x"},
      {"/", "///a///", 2, "/a"},
      {"/", "/a/.x/..y/...x/...", 18, "/a/.x/..y/...x/..."},
      {"/", "/a/b/..", 2, "/a"},
      {"/", "/ $+-.:@_~09AZaz", 16, "/ $+-.:@_~09AZaz"},
      {"/", "/a\\b", kInval, ""},
      {"/", "/a*", kInval, ""},
      {"/", "/a\x80", kInval, ""},
      {"/", "/a/.\t", kInval, ""},
      {"/", "/a/..\x01", kInval, ""},
      {"/", Components(64), 128, Components(64)},
      {"/", Components(65), kTooLong, ""},
      {"/", Components(65) + "/..", kTooLong, ""},
      {"/", c255, 255, c255},
      {"/", c255 + "y", kTooLong, ""},
      {"/", c255 + "/..", 1, "/"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.cwd + " + " + c.in);
    ASSERT_GT(kzm_fs_chdir(c.cwd.c_str()), 0);
    char out[300] = "unchanged";
    EXPECT_EQ(kzm_fs_normalize_path(c.in.c_str(), out, sizeof out, 0), c.result);
    EXPECT_EQ(out, c.result > 0 ? c.out : std::string("unchanged"));
  }
}

TEST_F(VfsPathTest, RecordCarriesDepthAndPerDepthHashes) {
  vfs_path path;
  ASSERT_EQ(vfs_path_parse(&path, "", "/ab/./c/../de"), 6);
  EXPECT_STREQ(path.text, "/ab/de");
  EXPECT_EQ(path.depth, 2);
  EXPECT_EQ(path.hash[0], 0u);
  EXPECT_EQ(path.hash[1], vfs_hash_text("ab"));
  EXPECT_EQ(path.hash[2], vfs_hash_text("abde"));
  // Bytes hash as signed values.
  EXPECT_EQ(vfs_hash_text("\xff"), 0xffffffffu);

  vfs_mount_key key;
  ASSERT_EQ(vfs_path_parse_key(&key, "dev/x"), 6);
  EXPECT_STREQ(key.text, "/dev/x");
  EXPECT_EQ(key.hash, vfs_hash_text("devx"));
  EXPECT_EQ(vfs_path_parse_key(&key, ("/" + std::string(126, 'k')).c_str()), 127);
  EXPECT_EQ(vfs_path_parse_key(&key, ("/" + std::string(127, 'k')).c_str()),
            err(KZM_SC_NAMETOOLONG));
}

TEST_F(VfsPathTest, AppendAndRemoveLastKeepHashesInStep) {
  vfs_path path, parsed;
  ASSERT_GT(vfs_path_parse(&path, "", "/"), 0);
  EXPECT_EQ(vfs_path_append(&path, "a"), 1);
  EXPECT_EQ(vfs_path_append(&path, ""), 0);
  EXPECT_EQ(vfs_path_append(&path, "bc"), 3);
  ASSERT_GT(vfs_path_parse(&parsed, "", "/a/bc"), 0);
  EXPECT_STREQ(path.text, parsed.text);
  EXPECT_EQ(path.length, parsed.length);
  EXPECT_EQ(path.hash[2], parsed.hash[2]);

  EXPECT_STREQ(vfs_path_remove_last(&path), "bc");
  EXPECT_STREQ(path.text, "/a");
  EXPECT_EQ(path.depth, 1);
  EXPECT_STREQ(vfs_path_remove_last(&path), "/");
  EXPECT_STREQ(path.text, "/");
  EXPECT_STREQ(vfs_path_remove_last(&path), "/");
  EXPECT_EQ(path.depth, 0);

  ASSERT_GT(vfs_path_parse(&path, "", Components(64).c_str()), 0);
  EXPECT_EQ(vfs_path_append(&path, "b"), err(KZM_SC_NAMETOOLONG));
  ASSERT_GT(vfs_path_parse(&path, "", ("/" + std::string(250, 'x')).c_str()), 0);
  EXPECT_EQ(vfs_path_append(&path, "12345"), err(KZM_SC_NAMETOOLONG));
  EXPECT_EQ(path.length, 251);
  EXPECT_EQ(vfs_path_append(&path, "1234"), err(KZM_SC_NAMETOOLONG));
  EXPECT_EQ(vfs_path_append(&path, "123"), 4);
  EXPECT_EQ(path.length, 255);
}

TEST_F(VfsPathTest, NormalizeModesAndArguments) {
  struct Case {
    const char *in;
    int32_t size;
    uint32_t mode;
    int32_t result;
    const char *out;
  } const cases[] = {
      {"/a/b/c", 64, 2, 4, "/a/b"}, {"/a/b/c", 64, 1, 1, "c"},  {"/a", 64, 2, 1, "/"},
      {"/a", 64, 1, 1, "/"},        {"/a/b/c", 6, 0, err(KZM_SC_NAMETOOLONG), ""},
      {"/a/b/c", 7, 0, 6, "/a/b/c"}, {"/a/b/c", 64, 3, err(KZM_SC_INVAL), ""},
  };
  for (const Case &c : cases) {
    char out[64] = "";
    EXPECT_EQ(kzm_fs_normalize_path(c.in, out, c.size, c.mode), c.result) << c.in << c.mode;
    if (c.result > 0) {
      EXPECT_STREQ(out, c.out);
    }
  }
  EXPECT_TRUE(Logged("W:vfs: normalize_path: mode=3"));
  char out[8];
  EXPECT_EQ(kzm_fs_normalize_path(nullptr, out, 8, 0), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_normalize_path("/", nullptr, 8, 0), err(KZM_SC_INVAL));
  EXPECT_TRUE(Logged("W:vfs: normalize_path: src==NULL"));
  EXPECT_TRUE(Logged("W:vfs: normalize_path: dst==NULL"));
}

TEST_F(VfsPathTest, ChdirTakesAnyValidPathAndRefusesBadOnes) {
  EXPECT_EQ(kzm_fs_chdir("/no/such/dir"), 12);
  EXPECT_EQ(kzm_fs_chdir("../x"), 10);
  char out[64];
  EXPECT_EQ(kzm_fs_normalize_path("y", out, sizeof out, 0), 12);
  EXPECT_STREQ(out, "/no/such/x/y");
  EXPECT_EQ(kzm_fs_chdir("bad*"), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_chdir(nullptr), err(KZM_SC_INVAL));
  EXPECT_EQ(kzm_fs_normalize_path(".", out, sizeof out, 0), 10);
  EXPECT_STREQ(out, "/no/such/x");
}

}  // namespace
}  // namespace vfs_test
