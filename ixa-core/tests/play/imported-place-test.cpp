// Characters the timeline places from other data: an import whose source
// does not export the name is found on first use through the sources'
// own sources, and plays and draws from the data that defines it.
#include "ixa-play-fixture.h"

namespace {

class ImportedPlaceTest : public IxaPlayFixture {};

}  // namespace

// The movie imports "deep" from X; X neither exports nor imports it but
// imports another name from Y, which exports "deep".
TEST_F(ImportedPlaceTest, IndirectImportIsDrawnFromItsDefiningData) {
  const float rect[4] = {0, 8, 0, 8};
  ixaw::Strings y_strings, x_strings;
  ixaw::Movie y;
  y.name = "Y";
  y.exports = {{4, "deep"}, {5, "gem"}};
  ixaw::add_frame(y.root, {ixaw::shape_tag(4, rect), ixaw::shape_tag(5, rect)});
  rec.data["Y"] = ixaw::write(y, y_strings).data;
  ixaw::Movie x;
  x.name = "X";
  x.imports = {{"Y", {{9, "gem"}}}};
  ixaw::add_frame(x.root, {});
  rec.data["X"] = ixaw::write(x, x_strings).data;
  rec.shapes["Y_shape4"] = {7, {0, 8, 0, 8}};

  ixaw::Movie m;
  m.name = "top";
  m.frame_rate = 60;
  m.imports = {{"X", {{30, "deep"}}}};
  ixaw::add_frame(m.root, {Put(strings, 1, 30, "kid")});
  Load(m);
  EXPECT_FALSE(TraceFrom("get_ixa_source X").empty());
  EXPECT_FALSE(TraceFrom("get_ixa_source Y").empty());
  EXPECT_TRUE(host.logged(1, "import assets appoint indirectly[X][deep]->[Y][deep]"));
  ixa_play_work *kid = Child(Root(), "kid");
  ASSERT_NE(kid, nullptr);
  ASSERT_NE(kid->data, nullptr);
  EXPECT_STREQ(kid->data->name, "Y");
  EXPECT_EQ(DrawnLines("draw_shape"), (std::vector<std::string>{"draw_shape 7 mul=1,1,1,1 add=0,0,0,0 user=0"}));
}

// A name that no source, nor any of theirs, exports leaves the import
// unresolved: the child is not placed.
TEST_F(ImportedPlaceTest, ImportNothingExportsPlacesNoChild) {
  ixaw::Strings x_strings;
  ixaw::Movie x;
  x.name = "X";
  ixaw::add_frame(x.root, {});
  rec.data["X"] = ixaw::write(x, x_strings).data;
  ixaw::Movie m;
  m.imports = {{"X", {{30, "deep"}}}};
  ixaw::add_frame(m.root, {Put(strings, 1, 30, "kid")});
  Load(m);
  EXPECT_FALSE(host.logged(1, "appoint indirectly"));
  EXPECT_EQ(Child(Root(), "kid"), nullptr);
}
