// Layer settings: the play command, matrices, groups, lookups, the
// information record and once-layers.
#include <cstring>

#include "ixa-play-fixture.h"

namespace {

class LayerSettingsTest : public IxaPlayFixture {
 protected:
  // 8-byte slots of a play command block.
  struct Block {
    std::vector<uint64_t> slots;
    Block &f(float v) {
      uint64_t s = 0;
      std::memcpy(&s, &v, sizeof v);
      slots.push_back(s);
      return *this;
    }
    Block &i(int32_t v) {
      slots.push_back((uint32_t)v);
      return *this;
    }
  };
};

TEST_F(LayerSettingsTest, PlayCommandAppliesItsBitsInOrder) {
  LoadCurrent();
  Block b;
  b.i(10).f(5).f(7);
  EXPECT_EQ(ixa_layer_play_command(layer, 0x3, b.slots.data()), IXA_OK);
  EXPECT_EQ(Layer()->priority, 10);
  EXPECT_EQ(Layer()->matrix[12], 5);
  EXPECT_EQ(Layer()->matrix[13], 7);

  // Relative scale and rotation, colours, blend and the root's position.
  Block c;
  c.f(2).f(3).f(0.5f).f(0.5f).f(1).f(1).f(1).i(8);
  EXPECT_EQ(ixa_layer_play_command(layer, 0x8 | 0x80 | 0x100 | 0x400, c.slots.data()), IXA_OK);
  EXPECT_EQ(Layer()->matrix[0], 2);
  EXPECT_EQ(Layer()->matrix[5], 3);
  ASSERT_NE(Layer()->cxform, nullptr);
  EXPECT_EQ(Layer()->cxform[0], 0.5f);  // the multipliers follow the alpha
  EXPECT_EQ(Layer()->cxform[3], 1);
  EXPECT_EQ(Root()->blend_mode, 8);

  host.clear();
  EXPECT_EQ(ixa_layer_play_command(layer, 0x80000, b.slots.data()), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "ixa_layer_play_command(NONAME) flag=80000, bad params"));
  EXPECT_EQ(ixa_layer_play_command(layer, 0x1, nullptr), IXA_E_ARG);
  EXPECT_EQ(ixa_layer_play_command(layer, 0, nullptr), IXA_OK);
  // Known bits before the failure stay applied.
  Block d;
  d.i(3);
  EXPECT_EQ(ixa_layer_play_command(layer, 0x10001, d.slots.data()), IXA_E_ARG);
  EXPECT_EQ(Layer()->priority, 3);
}

TEST_F(LayerSettingsTest, MatricesInformationAndNames) {
  LoadCurrent();
  float m44[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 6, 0, 1};
  EXPECT_EQ(ixa_layer_set_matrix44(layer, m44), IXA_OK);
  EXPECT_FALSE(Layer()->state & IXA_LAYER_MATRIX_3D);
  m44[14] = 5;  // m32
  EXPECT_EQ(ixa_layer_set_matrix44(layer, m44), IXA_OK);
  EXPECT_TRUE(Layer()->state & IXA_LAYER_MATRIX_3D);
  float got[16];
  EXPECT_EQ(ixa_layer_get_matrix44(layer, got), IXA_OK);
  EXPECT_EQ(got[14], 5);
  host.clear();
  EXPECT_EQ(ixa_layer_get_matrix44(layer, nullptr), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "ixa_layer_get_matrix44 mat is NULL"));

  const float six[6] = {2, 0, 0, 2, 30, 40};
  EXPECT_EQ(ixa_layer_set_matrix(layer, six), IXA_OK);
  float back[6];
  EXPECT_EQ(ixa_layer_get_matrix(layer, back), IXA_OK);
  EXPECT_EQ(std::memcmp(back, six, sizeof six), 0);

  ixa_layer_info info;
  EXPECT_EQ(ixa_layer_get_info(layer, &info), IXA_OK);
  EXPECT_EQ(info.stream, streams.back());
  EXPECT_EQ(info.width, 100);
  EXPECT_EQ(info.matrix[4], 30);
  EXPECT_EQ(ixa_layer_get_info(0x1234, &info), IXA_E_ARG);
  EXPECT_EQ(info.matrix[0], 1);  // zeroed with an identity first
  EXPECT_EQ(info.stream, 0);

  EXPECT_STREQ(ixa_layer_get_name(layer), "test");
  EXPECT_EQ(ixa_layer_get_name(0x1234), nullptr);
  EXPECT_EQ(ixa_layer_find("test"), layer);
  EXPECT_EQ(ixa_layer_find("nothing"), IXA_E_ID);
  EXPECT_EQ(ixa_layer_find(nullptr), IXA_E_ID);
}

TEST_F(LayerSettingsTest, GroupsAndMouse) {
  int32_t ids[3], first_of_one = -1;
  for (int16_t group : {0, 1, 3, 1}) {
    LoadCurrent();
    ixa_layer_set_group(layer, group);
    if (group == 1 && first_of_one < 0) first_of_one = layer;
  }
  EXPECT_EQ(ixa_layer_get_free_group(), 2);
  EXPECT_EQ(ixa_layer_list_group(1, nullptr, 0), 2);
  EXPECT_EQ(ixa_layer_list_group(1, ids, 1), 2);
  EXPECT_EQ(ids[0], first_of_one);
  EXPECT_EQ(ixa_layer_list_group(7, ids, 3), 0);

  EXPECT_EQ(ixa_layer_set_mouse(layer, 10, 20, 1), IXA_OK);
  EXPECT_EQ(Layer()->mouse[0], 10);
  EXPECT_TRUE(Layer()->state & IXA_LAYER_MOUSE_SET);
  EXPECT_EQ(ixa_layer_add_wheel(layer, 3), IXA_OK);
  EXPECT_EQ(Layer()->mouse[3], 3);
  EXPECT_EQ(ixa_layer_set_mouse(0x1234, 1, 2, 3), IXA_E_ARG);
}

TEST_F(LayerSettingsTest, OnceLayersAreHandedOutAgainAfterAReset) {
  LoadCurrent();
  Block b;
  b.i(4);
  int32_t first = ixa_layer_create_ex(nullptr, 0x1, b.slots.data());
  int32_t second = ixa_layer_create_ex(nullptr, 0, nullptr);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(ixa_layer_lookup(first, nullptr)->priority, 4);
  EXPECT_EQ(ixa_reset_once_layers(), IXA_OK);
  EXPECT_EQ(ixa_layer_create_ex(nullptr, 0, nullptr), first);
  EXPECT_EQ(ixa_layer_lookup(first, nullptr)->priority, 0);  // reset for its new use
  EXPECT_EQ(ixa_layer_create_ex(nullptr, 0, nullptr), second);
  int32_t third = ixa_layer_create_ex(nullptr, 0x80000, b.slots.data());
  EXPECT_GE(third, 0);
  EXPECT_TRUE(host.logged(1, "ixa_layer_create_ex(NULL) flag=80000, bad params"));
  // Once-layers are not normal layers, and stay in their pool until term.
  EXPECT_EQ(ixa_layer_list_group(0, nullptr, 0), 1);
  EXPECT_EQ(ixa_layer_control(IXA_RELEASE_ONE, first, 0), IXA_E_ARG);
  EXPECT_NE(ixa_layer_lookup(first, nullptr), nullptr);
}

}  // namespace

namespace {

std::vector<std::string> Lines(const IxaHost &host, const std::string &module) {
  std::vector<std::string> out;
  for (const IxaReport &r : host.reports)
    if (r.level == 3 && r.module == module) out.push_back(r.text);
  return out;
}

TEST_F(LayerSettingsTest, DumpsListLayersAndStreams) {
  LoadCurrent();
  int32_t first = layer;
  ixa_set_create_level(3);
  LoadCurrent();
  ixa_set_create_level(0);
  ixa_layer_select(nullptr);
  host.clear();
  EXPECT_EQ(ixa_system_dump_layers(0), 2);
  std::vector<std::string> lines = Lines(host, "ixa-info");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "ixa system layer info(level 0 or over)");
  char expected[128];
  std::snprintf(expected, sizeof expected, "layer id=%d:%#08x test[stream id=%d:(no name)]", first,
                ixa_layer_lookup(first, nullptr)->own_flags, streams[0]);
  EXPECT_EQ(lines[1], expected);
  EXPECT_EQ(lines[3], "total 2 layers");
  host.clear();
  EXPECT_EQ(ixa_system_dump_layers(3), 1);
  EXPECT_EQ(Lines(host, "ixa-info").back(), "total 1 layer");

  host.clear();
  EXPECT_EQ(ixa_system_command(IXA_CMD_DUMP_STREAMS), IXA_OK);
  lines = Lines(host, "ixa");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "=====ixa_system_dump_stream_info=====");
  EXPECT_EQ(lines[1], "  StreamID       StreamName");
  std::snprintf(expected, sizeof expected, "%#x        (no name)", streams[0]);
  EXPECT_EQ(lines[2], expected);
  EXPECT_EQ(lines[4], std::string(37, '='));
  host.clear();
  EXPECT_EQ(ixa_system_command(IXA_CMD_DUMP_LAYERS), IXA_OK);
  lines = Lines(host, "ixa");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "=====ixa_system_dump_layer_info=========================");
  EXPECT_EQ(lines[1], "   layerID        LayerName SrcStreamID    SrcStreamName");
  std::snprintf(expected, sizeof expected, "%#x             test  %#x        (no name)", first, streams[0]);
  EXPECT_EQ(lines[2], expected);
  EXPECT_EQ(lines[4], std::string(56, '='));

  // The memory report lists the once-layer pool.
  ixa_layer_create_ex(nullptr, 0, nullptr);
  host.clear();
  EXPECT_EQ(ixa_system_command(IXA_CMD_MEMORY_REPORT), IXA_OK);
  EXPECT_TRUE(host.logged(3, "once movie 0x"));
  EXPECT_TRUE(host.logged(3, "once movies 0x"));
}

}  // namespace

namespace {

TEST_F(LayerSettingsTest, OnceLayersAreDrawnAfterTheNormalLayers) {
  LoadCurrent();
  ixa_layer_select(nullptr);
  ixa_layer_set_priority(layer, 5);
  int32_t once = ixa_layer_create_ex(nullptr, 0, nullptr);
  ixa_layer_set_priority(once, 9);
  rec.trace.clear();
  Frame(1.0f / 30);
  ixa_system_draw(1, 0);
  std::vector<std::string> priorities;
  for (const std::string &l : rec.trace)
    if (l.rfind("set_priority", 0) == 0) priorities.push_back(l.substr(0, l.find(" layer=")));
  EXPECT_EQ(priorities, (std::vector<std::string>{"set_priority 5", "set_priority 9"}));
  // After the reset nothing is handed out, so nothing more is drawn.
  ixa_reset_once_layers();
  rec.trace.clear();
  ixa_system_draw(1, 0);
  priorities.clear();
  for (const std::string &l : rec.trace)
    if (l.rfind("set_priority", 0) == 0) priorities.push_back(l.substr(0, l.find(" layer=")));
  EXPECT_EQ(priorities, (std::vector<std::string>{"set_priority 5"}));
}

}  // namespace
