// Animation-data and font lists: the files each writes, in both byte
// orders, and their descriptions.
#include "ngppack-fixture.h"

namespace {

using namespace ngppack_test;

// Reads one description with animations and a font list, writes its package and looks for the
// expected files by path. It then writes the same set again to show that the output is repeatable,
// and once more in native order to show that the swap list is left out. Each write goes to its own
// folder, because Files collects whatever a folder holds.
const char kLists[] = R"(<?xml version="1.0"?>
<ngppack>
  <package name="p" order="other">
    <animation name="title" geo="1 3" width="1280" height="720"/>
    <animation geo="2"/>
    <flist compress="orglz" own_texturelist="1">
      <font name="f" height="480" face="face" linked="g* h"><code code="65" offset="1 2" size="3 4"/></font>
      <font name="v"><vector name="v" flags="4"><item value="1" record="65 700 0 0 9 0 9"/></vector></font>
      <texture name="ft" format="rgba8888" size="16 16">
        <texblock name="k" uvrect="0 32 0 32" seed="5"/>
        <font name="f"><code code="65" uvrect="0 8 0 8"/></font>
      </texture>
    </flist>
  </package>
</ngppack>
)";

class ListsTest : public NgppackTest {};

TEST_F(ListsTest, ListsWriteTheirFiles) {
  FILE *f = fopen(Path("d.xml").c_str(), "wb");
  // The array ends with a zero that is not part of the document, hence one byte less.
  fwrite(kLists, 1, sizeof kLists - 1, f);
  fclose(f);
  ngppack::Set set;
  std::string error;
  ASSERT_TRUE(ngppack::ReadDescriptionFile(Path("d.xml"), &set, &error)) << error;
  ASSERT_EQ(set.packages.size(), 1u);
  const ngppack::Package &p = set.packages[0];
  ASSERT_EQ(p.animations.size(), 2u);
  EXPECT_EQ(*p.animations[0].geo, (std::vector<uint16_t>{1, 3}));
  // An animation may leave out its name and give only geo numbers.
  EXPECT_FALSE(p.animations[1].name);
  ASSERT_TRUE(p.fonts);
  // The list "g* h" is split at the space into two entries.
  EXPECT_EQ(p.fonts->fonts[0].linked.size(), 2u);
  Write(set, "out");
  auto files = Files(Path("out/p"));
  for (const std::string &path :
       {std::string("ixa/ixalist.xml"), ngppack::ItemPath("ixa", "title"), ngppack::ItemPath("ixa/bsi", "title"),
        std::string("font/flist.xml"), std::string("font/texturelist.xml"), ngppack::ItemPath("font", "k"),
        ngppack::ItemPath("font", "v")})
    EXPECT_EQ(files.count(path), 1u) << path;
  // The other order's data starts with its magic reversed; its swap list
  // ends with 0.
  const Bytes &data = files[ngppack::ItemPath("ixa", "title")];
  // Indexing the map adds an empty entry for a missing path, so the size is checked before any
  // byte is read.
  ASSERT_GE(data.size(), 4u);
  // The first byte is compared without its top bit.
  EXPECT_EQ(data[0] & 0x7F, 'I');
  EXPECT_EQ(data[1], 'X');
  const Bytes &swap = files[ngppack::ItemPath("ixa/bsi", "title")];
  ASSERT_GE(swap.size(), 2u);
  EXPECT_EQ(Le16(swap, swap.size() - 2), 0);

  // Same input, same bytes; the native order writes no swap list.
  Write(set, "again");
  EXPECT_EQ(Files(Path("again/p")), files);
  // Changes the parsed set directly; the description on disk still says "other".
  set.packages[0].order = ngppack::Order::Native;
  Write(set, "native");
  EXPECT_EQ(Files(Path("native/p")).count(ngppack::ItemPath("ixa/bsi", "title")), 0u);
}

}  // namespace
