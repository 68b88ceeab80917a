// The generated graphics tree: the checker passes it and names what a
// broken copy lacks; the localised title resolves for both languages; two
// runs write the same bytes; the tree stays small.
#include <fstream>
#include <functional>
#include <map>

#include "graphics-fixture.h"
#include "kzm-mdigest.h"

namespace graphics_test {

namespace {

namespace fs = std::filesystem;

// The model generator writes its models under the same folder, and the
// game data tool the appeal cards' pictures.
std::string Digest(const std::string &folder) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::end(it); ++it) {
    const fs::directory_entry &e = *it;
    if (e.path() == fs::path(folder) / "live2d" || e.path() == fs::path(folder) / "ap_card") {
      it.disable_recursion_pending();
      continue;
    }
    if (!e.is_regular_file()) continue;
    // Read whole: a character at a time is most of the test's time.
    std::string bytes(e.file_size(), '\0');
    std::ifstream(e.path(), std::ios::binary).read(bytes.data(), (std::streamsize)bytes.size());
    files[fs::relative(e.path(), folder).string()] = std::move(bytes);
  }
  mdigest_ctx *ctx = mdigest_create(MDIGEST_SHA256);
  for (const auto &[path, bytes] : files) {
    mdigest_update(ctx, path.c_str(), (uint32_t)path.size() + 1);
    mdigest_update(ctx, bytes.data(), (uint32_t)bytes.size());
  }
  uint8_t out[32];
  mdigest_finish(ctx, out, sizeof out);
  mdigest_destroy(ctx);
  std::string hex;
  for (uint8_t b : out) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
  return hex;
}

using GraphicsTreeTest = GraphicsTest;

TEST_F(GraphicsTreeTest, CheckerPassesTheGeneratedTree) {
  std::string out;
  EXPECT_EQ(RunCommand(std::string(KZM_LAYOUTCHECK_PROGRAM) + " " + KZM_CONTENT_DATA, &out), 0) << out;
  EXPECT_EQ(out, "");
}

// The damages touch different packages, or different movies of one: a
// single broken copy and one run of the checker show every fault, each
// named once, as a copy and a run apiece would.
TEST_F(GraphicsTreeTest, BrokenTreesExitOneNamingTheFault) {
  layoutgen::Options options{KZM_CONTENT_GRAPHICS, scratch_ + "/data", kFont};
  std::map<std::string, layoutgen::Package> rewritten;  // by path: the manifest package, changed
  auto change = [&](int id, const std::string &path, const std::function<void(layoutgen::Package *)> &damage) {
    layoutgen::Package &p = rewritten.try_emplace(path, Manifest(id)).first->second;
    p.path = path;
    damage(&p);
  };
  struct Case {
    const char *name;
    std::function<void()> damage;
    const char *fault;
  } cases[] = {
      {"stub removed", [&] { fs::remove(options.data + "/graphics/ver05/pkg_000.ifs"); },
       "id 0 (ver05/pkg_000.ifs): no such file"},
      {"dressed movie dropped",
       [&] {
         change(26, "ver05/title.ifs", [](layoutgen::Package *p) {
           std::erase_if(p->movies, [](const layoutgen::Movie &m) { return m.name == "title_insert_coin"; });
         });
       },
       "id 26 (ver05/title.ifs): no movie 'title_insert_coin'"},
      {"two labels swapped",
       [&] {
         change(26, "ver05/title.ifs", [](layoutgen::Package *p) {
           for (layoutgen::Movie &m : p->movies)
             if (m.name == "title") std::swap(m.labels[0], m.labels[1]);
         });
       },
       "movie 'title': label 'title_in' at frame 120, not 0"},
      {"zero-size placeholder",
       [&] {
         change(28, "ver05/event_icon.ifs", [](layoutgen::Package *p) { p->movies[0].placeholders[0].width = 0; });
       },
       "movie 'title_icon': placeholder 'icon01_usr' is 0 x 160"},
      {"image missing",
       [&] {
         change(29, "ver05/logo.ifs", [](layoutgen::Package *p) {
           std::erase_if(p->images, [](const layoutgen::Image &i) { return i.name == "RSA"; });
         });
       },
       "id 29 (ver05/logo.ifs): no image 'RSA'"},
  };
  fs::create_directories(options.data);
  fs::copy(KZM_CONTENT_DATA "/graphics", options.data + "/graphics", fs::copy_options::recursive);
  for (const Case &c : cases) c.damage();
  for (const auto &[path, p] : rewritten) {
    std::string error;
    ASSERT_TRUE(layoutgen::WritePackage(p, options, &error)) << path << ": " << error;
  }
  std::string out;
  EXPECT_EQ(RunCommand(std::string(KZM_LAYOUTCHECK_PROGRAM) + " " + options.data, &out), 1) << out;
  for (const Case &c : cases) {
    size_t first = out.find(c.fault);
    EXPECT_NE(first, std::string::npos) << c.name << "\n" << out;
    EXPECT_EQ(out.rfind(c.fault), first) << c.name << " named twice\n" << out;
  }
}

TEST_F(GraphicsTreeTest, RegionsJAndCResolveTheLocalisedTitle) {
  layoutgen::Table table;
  std::string error;
  ASSERT_TRUE(layoutgen::ReadTable(KZM_CONTENT_DATA "/graphics/package_table.xml", &table, &error)) << error;
  ASSERT_EQ(table.rows.size(), (size_t)layoutgen::kTableIds);
  const layoutgen::TableRow &row = table.rows.at(27);
  EXPECT_EQ(row.path, "ver05/title_%s.ifs");
  std::string j = layoutgen::ResolvePath(table, row, "J"), c = layoutgen::ResolvePath(table, row, "C");
  EXPECT_NE(j, c);
  for (const std::string &path : {j, c}) EXPECT_TRUE(fs::is_regular_file(KZM_CONTENT_DATA "/graphics/" + path)) << path;
  EXPECT_EQ(table.rows.at(11).path, "ver05/pkg_011.ifs");
  EXPECT_EQ(table.rows.at(11).stage, 5);
  EXPECT_EQ(table.rows.at(11).texture_mode, 1);
}

// The build's own run of the generator is the first run: a second one into
// another folder writes the graphics folder and nothing else, byte for byte
// the same.
TEST_F(GraphicsTreeTest, TwoRunsWriteTheSameBytes) {
  std::string out;
  ASSERT_EQ(RunCommand(std::string(KZM_LAYOUTGEN_PROGRAM) + " " + KZM_CONTENT_GRAPHICS + " " + scratch_ + "/again", &out),
            0)
      << out;
  std::vector<std::string> written;
  for (const auto &e : fs::directory_iterator(scratch_ + "/again")) written.push_back(e.path().filename().string());
  EXPECT_EQ(written, std::vector<std::string>{"graphics"});
  EXPECT_EQ(Digest(scratch_ + "/again/graphics"), Digest(KZM_CONTENT_DATA "/graphics"));
}

TEST_F(GraphicsTreeTest, TreeStaysUnderFiftyMegabytes) {
  uintmax_t total = 0;
  std::string font = std::string(KZM_CONTENT_DATA) + "/graphics/font";
  for (auto it = fs::recursive_directory_iterator(KZM_CONTENT_DATA "/graphics"); it != fs::end(it); ++it) {
    if (it->path() == font) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) total += it->file_size();
  }
  EXPECT_LT(total, 50u << 20);
  // The dummies stand in for the normal, big and small jackets.
  const struct {
    const char *name;
    uint32_t side;
  } dummies[] = {{"jk_dummy.png", 300}, {"jk_dummy_b.png", 676}, {"jk_dummy_s.png", 108}};
  for (const auto &dummy : dummies) {
    std::ifstream in(KZM_CONTENT_DATA "/graphics/" + std::string(dummy.name), std::ios::binary);
    unsigned char header[24] = {};
    ASSERT_TRUE(in.read(reinterpret_cast<char *>(header), sizeof header)) << dummy.name;
    uint32_t width = (uint32_t)header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
    EXPECT_EQ(width, dummy.side) << dummy.name;
  }
  EXPECT_EQ(fs::file_size(KZM_CONTENT_DATA "/graphics/zerofill.bin"), 1u << 20);
}

}  // namespace

}  // namespace graphics_test
