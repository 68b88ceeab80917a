// The animation-data list: records with their prepared data, the shapes
// their "geo" arrays number, information-only summaries, and export 34.
#include <string.h>

#include <algorithm>
#include <filesystem>

#include "ixa-stream.h"
#include "ixa-recording-host.h"
#include "ixa-writer-place.h"
#include "ixau-ngp-fixture.h"
#include "swap/ixau-bin.h"

namespace {

// Packages with animations and shapes are built in memory, written to the host's folder and read
// back through the library, then asked for by id or name. The small builders at the top make a
// triangle, a vector shape, an animation and a whole "title" package, which the tests vary by byte
// order, flags, shape kind or damage. The fixture installs a recording render block before a test
// reads anything, because the player consults it when it takes animation data. Where a test reads
// the same name again it releases the package first, since a second read of a loaded name does not
// start afresh.
ngppack::Geometry coloured_triangle() {
  ngppack::Geometry g;
  // Corners (0,0), (8,0) and (0,6), which is where the 8 and 6 of the rectangle checks come from.
  g.vertices = {0, 0, 8, 0, 0, 6};
  // The bytes within a colour differ, so exchanging the first and third is visible: 11 22 33 44
  // becomes 33 22 11 44.
  g.colours = {0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44};
  ngppack::Primitive p;
  p.flags = 0x05;
  p.indices = {0, 1, 2};
  g.primitives = {p};
  return g;
}

ngppack::Vector one_path() {
  ngppack::Vector v;
  ngppack::VectorItem item;
  item.styles = {{1, {7}}};
  v.items = {item};
  return v;
}

// Makes an animation with a single empty frame. `geo` lists the numbers of the shapes it uses, and
// width and height become the movie's upper bounds, which the size checks read back.
ngppack::Animation animation(const std::string &name, std::vector<uint16_t> geo, uint16_t width = 640,
                             uint16_t height = 480) {
  ngppack::Animation a;
  a.name = name;
  a.geo = geo;
  a.movie.name = name;
  a.movie.xmax = width;
  a.movie.ymax = height;
  ixaw::add_frame(a.movie.root, {});
  return a;
}

// The shape type decides which files the numbers in "geo" lead to: "mesh" gives names such as
// title_shape1, "vg" gives title_vg1.
std::vector<std::pair<std::string, std::string>> shape_type_version(const std::string &shape_type) {
  return {{"converter", "1.2.3"}, {"package", "1.0.0"}, {"ixa", "1.0.0"}, {"ixastr", "1.0.0"},
          {"cplatform", "win64"}, {"shapetype", shape_type}};
}

// A mesh package holding "title" with shapes 1 and 3.
ngppack::Package title_package(const std::string &name, ngppack::Order order = ngppack::Order::Native) {
  ngppack::Package p;
  p.name = name;
  p.order = order;
  p.version = shape_type_version("mesh");
  p.animations = {animation("title", {1, 3})};
  // The names must be the animation's name, "_shape" and a number from its "geo" array, or the
  // read would not connect them.
  for (const char *shape : {"title_shape1", "title_shape3"}) {
    ngppack::Geometry g = coloured_triangle();
    g.name = shape;
    p.geometries.push_back(g);
  }
  return p;
}

bool holds(const uint8_t *block, size_t size, std::vector<uint8_t> bytes) {
  return std::search(block, block + size, bytes.begin(), bytes.end()) != block + size;
}

// The player checks data against the installed block's data versions.
class IxaListTest : public IxauNgpTest {
 protected:
  // The base set-up has to come first. The recorder's block is then copied so that its versions
  // can be changed, and the copy is a member, so the address passed to the install stays good for
  // the whole test.
  void SetUp() override {
    IxauNgpTest::SetUp();
    block_ = *recorder_.block();
    // With all 32 bits set, no version bit is missing when the player checks animation data.
    block_.data_versions = 0xFFFFFFFF;
    ixau_render_install(&block_);
  }
  IxaRecordingHost recorder_{host};
  ixa_render_params block_ = {};
};

TEST_F(IxaListTest, TitleReadsItsNumberedGeometry) {
  for (ngppack::Order order : {ngppack::Order::Native, ngppack::Order::Other}) {
    std::string name = order == ngppack::Order::Native ? "native" : "other";
    int32_t id = ixau_ngp_read(name.c_str(), write(title_package(name, order)).c_str(), 0);
    ASSERT_GT(id, 0) << name;
    EXPECT_EQ(ixau_package_query(id, IXAU_QUERY_SHAPES), 2);
    int32_t first = ixau_shape_get_id_in_package(id, "title_shape1");
    int32_t third = ixau_shape_get_id_in_package(id, "title_shape3");
    EXPECT_GT(first, 0);
    EXPECT_GT(third, 0);
    // Numbers 1 and 3 are listed, and the gap between them must not produce a shape.
    EXPECT_EQ(ixau_shape_get_id_in_package(id, "title_shape2"), IXAU_E_NOT_FOUND);
    EXPECT_EQ(ixau_shape_get_nr_triangles(third), 1);
    ixau_ixa_info info;
    ASSERT_EQ(ixau_ixa_get_in_package(&info, id, "title"), 0);
    ASSERT_NE(info.data, nullptr);
    // The player takes the prepared data, in either order.
    EXPECT_EQ(ixau_package_entry_streams(id, 0), 0);
    // `info` was filled before the streams were made, so it has to be fetched again to show the
    // stream id.
    ASSERT_EQ(ixau_ixa_get_in_package(&info, id, "title"), 0);
    EXPECT_GT((int32_t)info.stream, 0) << name;
    ixau_package_control(IXAU_PACKAGE_RELEASE, id, nullptr);
  }
}

// Read on another thread before the read, the animation data and the
// shapes' files come from memory: the read takes them although the files
// went meanwhile.
TEST_F(IxaListTest, PreparedAnimationFilesAreTakenFromMemory) {
  const std::string dir = write(title_package("early"));
  ixau_ngp_prepared *prepared = prepare_elsewhere(dir);
  ASSERT_NE(prepared, nullptr);
  const std::pair<const char *, const char *> files[] = {
      {"ixa", "title"}, {"geo", "title_shape1"}, {"geo", "title_shape3"}};
  // The removal is asserted, so a wrong path cannot leave a file behind and let the read succeed
  // from disk.
  for (const auto &[folder, name] : files)
    ASSERT_TRUE(std::filesystem::remove(host_path("early/" + ngppack::ItemPath(folder, name)))) << folder << name;
  int32_t id = ixau_ngp_read_prepared("early", dir.c_str(), 0, prepared);
  // Freed before the checks, so what the package answers below cannot come from the prepared data.
  ixau_ngp_free_prepared(prepared);
  ASSERT_GT(id, 0);
  EXPECT_EQ(ixau_shape_get_nr_triangles(ixau_shape_get_id_in_package(id, "title_shape3")), 1);
  ixau_ixa_info info;
  ASSERT_EQ(ixau_ixa_get_in_package(&info, id, "title"), 0);
  EXPECT_NE(info.data, nullptr);
}

TEST_F(IxaListTest, VectorPackageReadsVgFiles) {
  ngppack::Package p;
  p.name = "vgp";
  p.version = shape_type_version("vg");
  // The same numbers 1 and 3 as in the mesh package; only the shape type and the file names
  // differ.
  p.animations = {animation("title", {1, 3})};
  for (const char *shape : {"title_vg1", "title_vg3"}) {
    ngppack::Vector v = one_path();
    v.name = shape;
    p.vectors.push_back(v);
  }
  int32_t id = ixau_ngp_read("vgp", write(p).c_str(), 0);
  ASSERT_GT(id, 0);
  EXPECT_GT(ixau_shape_get_id_in_package(id, "title_vg1"), 0);
  EXPECT_GT(ixau_shape_get_id_in_package(id, "title_vg3"), 0);
  // Vector shapes have no mesh.
  EXPECT_EQ(ixau_shape_get_bin_geo(ixau_shape_get_id_in_package(id, "title_vg1")), nullptr);
}

TEST_F(IxaListTest, ColourBgraSwapsRedAndBlueOnce) {
  int32_t plain = ixau_ngp_read("plain", write(title_package("plain")).c_str(), 0);
  // The flag is on only during the second read. Both geometries are fetched after it is cleared,
  // so the difference between them must have been made while reading.
  ixau_set_flags(IXAU_FLAG_COLOR_BGRA, IXAU_FLAG_COLOR_BGRA);
  int32_t bgra = ixau_ngp_read("bgra", write(title_package("bgra")).c_str(), 0);
  ixau_set_flags(IXAU_FLAG_COLOR_BGRA, 0);
  auto geometry = [](int32_t package) {
    return static_cast<const uint8_t *>(ixau_shape_get_bin_geo(ixau_shape_get_id_in_package(package, "title_shape1")));
  };
  const uint8_t *a = geometry(plain), *b = geometry(bgra);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // One size serves both blocks, since the two packages hold the same geometry and a swap moves
  // bytes without adding any.
  size_t size = ixa_bin_geo_calc_size(a);
  EXPECT_TRUE(holds(a, size, {0x11, 0x22, 0x33, 0x44}));
  EXPECT_FALSE(holds(a, size, {0x33, 0x22, 0x11, 0x44}));
  // Finding the swapped colour and no unswapped one shows that no vertex was left out or swapped
  // twice.
  EXPECT_TRUE(holds(b, size, {0x33, 0x22, 0x11, 0x44}));
  EXPECT_FALSE(holds(b, size, {0x11, 0x22, 0x33, 0x44}));
}

TEST_F(IxaListTest, InformationOnlyKeepsInfosAndSummaries) {
  int32_t id = ixau_ngp_read("info", write(title_package("info")).c_str(), IXAU_NGP_INFO_ONLY);
  ASSERT_GT(id, 0);
  ixau_ixa_info info;
  ASSERT_EQ(ixau_ixa_get_in_package(&info, id, "title"), 0);
  EXPECT_EQ(info.size, 28u);
  ixa_data_info data_info;
  // Copied out of the raw block rather than read through a cast pointer, so alignment does not
  // matter.
  memcpy(&data_info, info.data, sizeof data_info);
  EXPECT_EQ(data_info.width, 640);
  EXPECT_EQ(data_info.height, 480);
  int32_t shape = ixau_shape_get_id_in_package(id, "title_shape3");
  ASSERT_GT(shape, 0);
  // There is no geometry to hand out, yet the counts and the rectangle below are still answered,
  // from the summary kept for the shape.
  EXPECT_EQ(ixau_shape_get_bin_geo(shape), nullptr);
  EXPECT_EQ(ixau_shape_get_nr_primitives(shape), 1);
  EXPECT_EQ(ixau_shape_get_nr_triangles(shape), 1);
  float rect[4];
  ASSERT_EQ(ixau_shape_get_rect(rect, shape), 0);
  // Index 1 holds the largest x and index 3 the largest y of the triangle.
  EXPECT_EQ(rect[1], 8.0f);
  EXPECT_EQ(rect[3], 6.0f);
  // The renderer answers a summary's rectangle, and neither draws nor hits
  // what it has no geometry of.
  const ixa_render_callback *own = ixau_render_own_block()->callbacks;
  float drawn_rect[4] = {};
  // The callback numbers start at 1 and the table at 0, hence the subtraction; the slot is cast to
  // the signature of its function before the call.
  EXPECT_EQ(reinterpret_cast<ixa_render_get_shape_rect_fn>(own[IXA_RENDER_GET_SHAPE_RECT - 1])(shape, drawn_rect), 1);
  EXPECT_EQ(std::vector<float>(drawn_rect, drawn_rect + 4), std::vector<float>(rect, rect + 4));
  // The point (1,1) lies inside the triangle, as 1/8 + 1/6 is below 1, so a miss can only come
  // from the absent geometry.
  const float inside[2] = {1, 1}, white[4] = {1, 1, 1, 1}, none[4] = {};
  EXPECT_EQ(reinterpret_cast<ixa_render_check_in_shape_fn>(own[IXA_RENDER_CHECK_IN_SHAPE - 1])(shape, inside), 0);
  // Cleared so that the trace holds nothing but the three calls that follow.
  recorder_.trace.clear();
  reinterpret_cast<ixa_render_init_frame_fn>(own[IXA_RENDER_INIT_FRAME - 1])();
  reinterpret_cast<ixa_render_draw_shape_fn>(own[IXA_RENDER_DRAW_SHAPE - 1])(shape, white, none, 0);
  reinterpret_cast<ixa_render_finish_frame_fn>(own[IXA_RENDER_FINISH_FRAME - 1])();
  // Nothing may stand between the two frame calls: the draw of a summary shape must not reach the
  // host.
  EXPECT_EQ(recorder_.trace, (std::vector<std::string>{"init_frame", "finish_frame"}));
}

TEST_F(IxaListTest, MeasuresTheLargestFrame) {
  ngppack::Package p;
  p.name = "sizes";
  p.animations = {animation("small", {}, 800, 600), animation("large", {}, 1280, 720)};
  std::string dir = write(p);
  int32_t width = -1, height = -1;
  EXPECT_EQ(ixau_ngp_read_ixalist(dir.c_str(), &width, &height), 0);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 720);
  // A folder without a list is no error, but both values must be overwritten: they still hold 1280
  // and 720 from the call above.
  EXPECT_EQ(ixau_ngp_read_ixalist("/ngp/none", &width, &height), 0);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(ixau_ngp_read_ixalist(dir.c_str(), nullptr, &height), IXAU_E_ARG);
  // Measuring reads the list without entering a package.
  EXPECT_EQ(ixau_package_count(), 0);
}

// Entries that lack a value the list needs are skipped; files that are
// missing or cut leave their record or shape without data; the read goes
// on.
TEST_F(IxaListTest, BadEntriesAndFilesAreSkipped) {
  ngppack::Package p = title_package("bad");
  p.animations[0].geo = std::vector<uint16_t>{1, 0, 3, 5};  // 0 is no shape, 5 has no file
  ngppack::Animation nameless = animation("x", {1});
  // Resetting the name leaves the attribute out of the list, while the movie inside keeps its own
  // name.
  nameless.name.reset();
  ngppack::Animation fileless = animation("gone", {});
  // The list still names "gone", but no file is written for it.
  fileless.file = false;
  p.animations.push_back(nameless);
  p.animations.push_back(fileless);
  int32_t id = ixau_ngp_read("bad", write(p).c_str(), 0);
  ASSERT_GT(id, 0);
  EXPECT_TRUE(host.logged(2, "ixa[title] shape number 0 skipped"));
  EXPECT_TRUE(host.logged(2, "package[bad] ixa without name skipped"));
  // Shape 5 gets an id from its number alone; it is the geometry that stays null.
  int32_t missing = ixau_shape_get_id_in_package(id, "title_shape5");
  EXPECT_GT(missing, 0);
  EXPECT_EQ(ixau_shape_get_bin_geo(missing), nullptr);
  ixau_ixa_info info;
  // The record is found although its file is absent, so callers have to test `data` and not just
  // the status.
  ASSERT_EQ(ixau_ixa_get_in_package(&info, id, "gone"), 0);
  EXPECT_EQ(info.data, nullptr);
  // Making streams must cope with the record that has no data and still report success.
  EXPECT_EQ(ixau_package_entry_streams(id, 0), 0);
}

TEST_F(IxaListTest, EveryCutOfAGeometryOrVectorFileLeavesTheShapeEmpty) {
  ngppack::Files files;
  std::string error;
  ngppack::Package mesh = title_package("cut");
  ASSERT_TRUE(ngppack::BuildPackage(mesh, "", &files, &error)) << error;
  std::string geo = ngppack::ItemPath("geo", "title_shape1");
  // The file ends with the three 16-bit indices and 2 bytes of padding.
  size_t size = files[geo].size() - 2;
  // `cut` is the length kept, from an empty file up to one byte short of the last index. The two
  // padding bytes are left out of the range.
  for (size_t cut = 0; cut < size; cut++) {
    // A fresh copy for the round, so one cut does not add to the one before.
    ngppack::Files damaged = files;
    damaged[geo].resize(cut);
    ASSERT_TRUE(ngppack::WriteFiles(damaged, host_path("cut"), &error)) << error;
    int32_t id = ixau_ngp_read("cut", "/ngp/cut", 0);
    ASSERT_GT(id, 0) << cut;
    EXPECT_EQ(ixau_shape_get_bin_geo(ixau_shape_get_id_in_package(id, "title_shape1")), nullptr) << cut;
    // The damage must stay with its own shape: the neighbour in the same package is still read.
    EXPECT_NE(ixau_shape_get_bin_geo(ixau_shape_get_id_in_package(id, "title_shape3")), nullptr) << cut;
    // Without the release the next round would find "cut" loaded and not show what the newly cut
    // file gives.
    ixau_package_control(IXAU_PACKAGE_RELEASE, id, nullptr);
  }
  ngppack::Package vg;
  vg.name = "cutvg";
  vg.version = shape_type_version("vg");
  vg.animations = {animation("title", {1})};
  ngppack::Vector v = one_path();
  v.name = "title_vg1";
  vg.vectors = {v};
  ASSERT_TRUE(ngppack::BuildPackage(vg, "", &files, &error)) << error;
  std::string path = ngppack::ItemPath("vg", "title_vg1");
  size = files[path].size();
  for (size_t cut = 0; cut < size; cut++) {
    ngppack::Files damaged = files;
    damaged[path].resize(cut);
    ASSERT_TRUE(ngppack::WriteFiles(damaged, host_path("cutvg"), &error)) << error;
    int32_t id = ixau_ngp_read("cutvg", "/ngp/cutvg", 0);
    ASSERT_GT(id, 0) << cut;
    float rect[4];
    // The rectangle is asked for because a vector shape has no mesh even when whole, so a null
    // geometry would prove nothing here.
    EXPECT_EQ(ixau_shape_get_rect(rect, ixau_shape_get_id_in_package(id, "title_vg1")), IXAU_E_NOT_FOUND) << cut;
    ixau_package_control(IXAU_PACKAGE_RELEASE, id, nullptr);
  }
}

TEST_F(IxaListTest, EveryCutOfAnAnimationFileIsSurvived) {
  ngppack::Files files;
  std::string error;
  // Written in the other byte order, so the shortened files are ones that need swapping on the way
  // in.
  ASSERT_TRUE(ngppack::BuildPackage(title_package("cuta", ngppack::Order::Other), "", &files, &error)) << error;
  for (std::string path : {ngppack::ItemPath("ixa", "title"), ngppack::ItemPath("ixa/bsi", "title")}) {
    size_t size = files[path].size();
    // Steps of three bytes thin out the reads while still landing at varying offsets within 2- and
    // 4-byte values.
    for (size_t cut = 0; cut < size; cut += 3) {
      ngppack::Files damaged = files;
      damaged[path].resize(cut);
      ASSERT_TRUE(ngppack::WriteFiles(damaged, host_path("cuta"), &error)) << error;
      int32_t id = ixau_ngp_read("cuta", "/ngp/cuta", 0);
      ASSERT_GT(id, 0) << cut;
      // The result is left unchecked, because a cut may or may not leave something playable; what
      // counts is that the call returns.
      ixau_package_entry_streams(id, 0);
      ixau_package_control(IXAU_PACKAGE_RELEASE, id, nullptr);
    }
  }
}

}  // namespace
