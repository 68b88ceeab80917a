// Golden traces of the display walk through the recording host.
#include "ixa-display.h"
#include "ixa-play-fixture.h"

namespace {

using Trace = std::vector<std::string>;

class DrawTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    rec.shapes["draw_shape20"] = {5, {0, 10, 0, 10}};
    rec.shapes["draw_shape21"] = {6, {0, 100, 0, 100}};
  }
  ixaw::Movie Movie() {
    ixaw::Movie m;
    m.name = "draw";
    m.xmax = 200, m.ymax = 100;
    m.frame_rate = 60;
    return m;
  }
  // One draw of every layer inside a frame; the trace of that draw.
  Trace Draw() {
    ixa_frame_begin();
    rec.trace.clear();
    ixa_system_draw(1, 0);
    Trace t = rec.trace;
    EXPECT_EQ(ixa_render.matrix.depth, 0) << "every matrix push is popped";
    EXPECT_EQ(ixa_render.colour.depth, 0) << "every colour push is popped";
    EXPECT_EQ(ixa_render.hsv.depth, 0);
    EXPECT_EQ(ixa_render.projection.depth, 0);
    ixa_frame_end();
    return t;
  }
  static const float kRect[4];
};

const float DrawTest::kRect[4] = {0, 10, 0, 10};

TEST_F(DrawTest, HostShapesDrawnByTheirNamedId) {
  ixaw::Movie m = Movie();
  ixaw::add_frame(m.root, {ixaw::shape_tag(20, kRect), ixaw::place_tag(ixaw::place_at(1, 20, 5, 6), strings)});
  Load(m);
  EXPECT_EQ(Draw(), (Trace{"set_priority 0 layer=" + std::to_string(layer), "set_draw_rect 0,10,0,10",
                           "load_projection_matrix44 null", "load_matrix 1,0,0,1,5,6",
                           "draw_shape 5 mul=1,1,1,1 add=0,0,0,0 user=0"}));
}

}  // namespace
