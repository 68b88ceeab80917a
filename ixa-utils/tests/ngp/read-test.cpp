// The package read: kinds, versions, depends and what a failed read leaves.
#include <fstream>

#include "ixau-ngp-fixture.h"
#include "ngp/ixau-ngp.h"
#include "package/ixau-package.h"

namespace {

using NgpReadTest = IxauNgpTest;

// Small packages are written to the host's folder, read by path and judged by the returned id or
// status, the log and the number of packages left. The cases follow the order of a read: the
// magic, which tells kind and byte order, then the version document, then the depends, then the
// lists of contents. A failure in the magic or the version refuses the package and leaves nothing
// entered, whereas a depend that cannot be read is only logged.
ngppack::Package plain(const std::string &name) {
  ngppack::Package p;
  p.name = name;
  return p;
}

std::vector<std::pair<std::string, std::string>> version(const std::string &package,
                                                         const std::string &platform = "win64") {
  return {{"converter", "1.2.3"}, {"package", package}, {"ixa", "1.0.0"}, {"ixastr", "1.0.0"},
          {"cplatform", platform}};
}

TEST_F(NgpReadTest, MagicDecidesTheKind) {
  EXPECT_EQ(ixau_ngp_read("none", "/ngp/none", 0), IXAU_E_FILE);
  EXPECT_TRUE(host.logged(2, "ixau_ngp_read(\"none\", \"/ngp/none\") data is not ngp data"));
  std::string dir = write(plain("five"));
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read. Five bytes are the wrong length for a magic and count as a file error; four unknown
  // bytes give the magic error.
  std::ofstream(host_path("five/magic"), std::ios::binary) << "FPGN!";
  EXPECT_EQ(ixau_ngp_get_kind(dir.c_str()), IXAU_E_FILE);
  std::ofstream(host_path("five/magic"), std::ios::binary) << "ABCD";
  EXPECT_EQ(ixau_ngp_get_kind(dir.c_str()), IXAU_E_MAGIC);

  ngppack::Package other = plain("other");
  other.order = ngppack::Order::Other;
  EXPECT_EQ(ixau_ngp_get_kind(write(other).c_str()), IXAU_NGP_PLAIN);
  // Relies on the write in the line above having put the package at this path.
  EXPECT_EQ(ixau_ngp_swap_of("/ngp/other"), 1);
  EXPECT_EQ(ixau_ngp_swap_of(write(plain("native")).c_str()), 0);
  EXPECT_GT(ixau_ngp_read("other", "/ngp/other", 0), 0);

  ngppack::Package list = plain("list");
  list.kind = ngppack::Kind::List;
  list.entries = {"a", "b"};
  std::string list_dir = write(list);
  EXPECT_EQ(ixau_ngp_get_kind(list_dir.c_str()), IXAU_NGP_LIST);
  EXPECT_EQ(ixau_ngp_read("list", list_dir.c_str(), 0), IXAU_E_ARG);  // lists are not loaded
  int32_t size = ixau_ngp_get_list_size(list_dir.c_str());
  ASSERT_GT(size, 0);
  // One byte more than the list needs: the read fills exactly `size` bytes, and the extra zero
  // ends the text.
  std::vector<char> text(size + 1, 0);
  EXPECT_EQ(ixau_ngp_read_list(text.data(), size, list_dir.c_str()), size);
  // The split works on the text in place, so it has to come before an entry is asked for by index.
  EXPECT_EQ(ixau_ngp_split_list(text.data()), 2);
  EXPECT_STREQ(ixau_ngp_list_entry(text.data(), 1), "b");
  EXPECT_EQ(ixau_ngp_get_list_size("/ngp/none"), IXAU_E_FILE);
}

TEST_F(NgpReadTest, ReadingAgainAddsALevel) {
  std::string dir = write(plain("p"));
  // Room for two levels is set before the first read, so that the second read can add one under
  // the same id.
  ixau_set_create_level(2);
  int32_t id = ixau_ngp_read("p", dir.c_str(), 0);
  ASSERT_GT(id, 0);
  EXPECT_EQ(ixau_ngp_read("p", dir.c_str(), 0), id);
  EXPECT_EQ(ixau_package_w_get("test", id)->nr_levels, 2);
  // One byte per part: 1.0.0 is 0x10000, the value taken when there is no version document.
  EXPECT_EQ(ixau_package_get_data_value(id, IXAU_DATA_PACKAGE_VERSION), 0x10000);  // no version.xml
}

TEST_F(NgpReadTest, VersionDocuments) {
  struct Case {
    std::string package, platform;
    int32_t flags, result;
  } cases[] = {
      {"1.0.7", "win64", 0, 0},
      {"1.1.0", "win64", 0, IXAU_E_VERSION_RANGE},
      {"0.9.0", "win64", 0, IXAU_E_VERSION_RANGE},
      {"1.1.0", "win64", IXAU_NGP_INFO_ONLY, 0},
      {"1.0.0", "mac", 0, IXAU_E_VERSION_DOC},
      {"1.0.300", "win64", 0, IXAU_E_VERSION_DOC},
  };
  // Numbers the packages v0 to v5 in case order, which is how the log lines below name them.
  int n = 0;
  for (const Case &c : cases) {
    ngppack::Package p = plain("v" + std::to_string(n++));
    p.version = version(c.package, c.platform);
    int32_t id = ixau_ngp_read(p.name.c_str(), write(p).c_str(), c.flags);
    // For a refused case the package must not be findable by name afterwards; the checks after
    // `continue` need a loaded one.
    if (c.result) {
      EXPECT_EQ(id, c.result) << c.package << " " << c.platform;
      EXPECT_EQ(ixau_package_get_id(p.name.c_str()), IXAU_E_NOT_FOUND);
      continue;
    }
    ASSERT_GT(id, 0) << c.package;
    // Only the low six bits are kept: 65 is 0x41, and 0x41 & 0x3F is 1.
    EXPECT_EQ(ixau_package_get_data_value(id, IXAU_DATA_PLATFORM), 65 & 0x3F);
    // 1.2.3 packs to 0x10203. A part above 255 does not fit its byte, which is why 1.0.300 is a
    // faulty document and not a version out of range.
    EXPECT_EQ(ixau_package_get_data_value(id, IXAU_DATA_CONVERTER_VERSION), 0x10203);
    // Only the information-only case has flags, and it is also the one that loads although 1.1.0
    // is too new.
    EXPECT_EQ(ixau_package_is_info(id), c.flags ? 1 : 0);
  }
  EXPECT_TRUE(host.logged(2, "package[v1] package version[1.1.0] is too new[>1.0.255]."));
  EXPECT_TRUE(host.logged(2, "package[v2] package version[0.9.0] is too old[<1.0.0]."));
  EXPECT_TRUE(host.logged(2, "ixau_package_version_data_s2v(2, \"mac\") unknown value"));
  ngppack::Package bare = plain("bare");
  // Without the "package" node the document is rejected, unlike a package that has no version
  // document at all.
  bare.version = {{"converter", "1.0.0"}};
  EXPECT_EQ(ixau_ngp_read("bare", write(bare).c_str(), 0), IXAU_E_VERSION_DOC);
  EXPECT_TRUE(host.logged(2, "property[version.xml] node[package] read failed"));
}

TEST_F(NgpReadTest, DependsThatCannotBeReadLeaveThePackage) {
  ngppack::Package base = plain("base");
  int32_t base_id = ixau_ngp_read("base", write(base).c_str(), 0);
  ngppack::Package p = plain("p");
  // One good name, one that cannot be found, two that contain path parts and one of 50 letters;
  // the read must get past the bad ones.
  p.depends = {"base", "missing", "../x", "a/b", std::string(50, 'n')};
  int32_t id = ixau_ngp_read("p", write(p).c_str(), 0);
  ASSERT_GT(id, 0);
  EXPECT_EQ(ixau_package_check_depend(id, base_id), 0);
  EXPECT_TRUE(host.logged(2, "ngp_check_depend depend[missing] has no mount to be read from"));
  EXPECT_TRUE(host.logged(2, "ngp_check_depend depend[../x] is not a package name"));
  EXPECT_TRUE(host.logged(2, "ngp_check_depend depend[a/b] is not a package name"));
  // Just base and p: none of the failed depends leaves an empty package behind.
  EXPECT_EQ(ixau_package_count(), 2);
  // base lives on while p holds it, after its own level went.
  ixau_package_control(IXAU_PACKAGE_RELEASE, base_id, nullptr);
  EXPECT_STREQ(ixau_package_get_name(base_id), "base");
  ixau_package_control(IXAU_PACKAGE_RELEASE, id, nullptr);
  // Releasing p also lets go of its hold on base, so both are gone.
  EXPECT_EQ(ixau_package_count(), 0);
}

TEST_F(NgpReadTest, EmptyAnimationAndFontListsEnterNothing) {
  std::string dir = write(plain("p"));
  // The path is put in single quotes so that the shell takes it as one word even with blanks in
  // it.
  ASSERT_EQ(system(("mkdir -p '" + host_path("p/ixa") + "' '" + host_path("p/font") + "'").c_str()), 0);
  std::ofstream(host_path("p/ixa/ixalist.xml")) << "<ixalist/>";
  std::ofstream(host_path("p/font/flist.xml")) << "<flist/>";
  int32_t id = ixau_ngp_read("p", dir.c_str(), 0);
  ASSERT_GT(id, 0);
  EXPECT_EQ(ixau_package_query(id, IXAU_QUERY_FONTS), 0);
  EXPECT_EQ(ixau_package_query(id, IXAU_QUERY_SHAPES), 0);
}

}  // namespace
