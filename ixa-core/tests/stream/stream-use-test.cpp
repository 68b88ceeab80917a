// Streams that layers use: data found by name and held by the current
// layer, and the refusal to destroy a stream a layer still plays.
#include <string>
#include <vector>

#include "ixa-data.h"
#include "ixa-log.h"
#include "ixa-play-fixture.h"
#include "ixa-stream-table.h"

class StreamUseTest : public IxaPlayFixture {
 protected:
  std::vector<uint8_t> Movie() {
    ixaw::Movie m;
    m.xmax = 10, m.ymax = 10;
    ixaw::add_frame(m.root, {});
    ixaw::Strings s;
    return ixaw::write(m, s).data;
  }
  int32_t Streams() { return ixa_system_command(IXA_CMD_STREAM_COUNT); }
};

// A loaded stream found by name gets one more holder in the layer; host
// data made a stream here belongs to the layer; either goes with the layer.
TEST_F(StreamUseTest, DataByNameIsHeldByTheCurrentLayer) {
  LoadCurrent();
  std::vector<uint8_t> loaded_block = Movie();
  int32_t loaded = ixa_stream_create(loaded_block.data(), (uint32_t)loaded_block.size(), 0);
  ASSERT_EQ(ixa_stream_set_user_data(loaded, "lib", 0), 0);
  rec.data["fresh"] = Movie();
  int32_t before = Streams();

  ixa_data *found = ixa_data_by_name("lib", true);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ((int32_t)found->stream_id, loaded);
  EXPECT_EQ(found->share_count, 1);
  ixa_data *fresh = ixa_data_by_name("fresh", true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->share_count, 0);
  EXPECT_EQ(Streams(), before + 1);
  EXPECT_EQ(Layer()->referenced_count, 2);
  EXPECT_EQ(ixa_data_by_name("lib", true), found);  // held once per layer
  EXPECT_EQ(found->share_count, 1);
  EXPECT_EQ(ixa_data_by_name("lib", false)->share_count, 1);

  ixa_layer_select(nullptr);
  EXPECT_EQ(ixa_layer_control(IXA_RELEASE_ALL, 0, 0), 0);
  EXPECT_EQ(Streams(), before);  // the fresh stream went with the layer
  ixa_data *kept = ixa_stream_data_by_id(loaded, "test", false);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->share_count, 0);
  EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY, loaded, 0), 0);
  EXPECT_EQ(ixa_data_by_name("nowhere", true), nullptr);
  EXPECT_TRUE(host.logged(2, "can not get flash data(nowhere)"));
}

using StreamUseDeathTest = StreamUseTest;

// Without the setting that releases users first, destroying a stream a
// layer plays stops the player; with it the layer goes first.
TEST_F(StreamUseDeathTest, DestroyingAStreamALayerPlaysIsFatal) {
  LoadCurrent();
  ixa_layer_select(nullptr);
  int32_t stream = streams.back();
  EXPECT_EQ(ixa_stream_is_used(stream, nullptr), 1);
  EXPECT_EXIT(
      {
        ixa_log_set_hook(1, [](const char *, const char *t) { fprintf(stderr, "hook:%s\n", t); });
        ixa_stream_control(IXA_STREAM_DESTROY, stream, 0);
      },
      [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; },
      "hook:ixa_stream_control can not execute because stream\\[0x[0-9a-f]+:\\] is still referenced at "
      "layer\\[0x[0-9a-f]+:test\\]");
  ixa_system_set_byte_value(1);
  EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY, stream, 0), 0);
  EXPECT_EQ(ixa_stream_query(4, stream), -3);
  EXPECT_EQ(ixa_stream_query(5, layer), -3);  // the layer went first
  streams.clear();
}

// The memory debug report lists the render buffer, the layers and the
// streams under their headings, in order.
TEST_F(StreamUseTest, MemoryDebugReportListsLayersStreamsAndTheBuffer) {
  ixa_system_set_flags(0x800, 0x800);
  ixa_render_set_params(rec.block());
  LoadCurrent();
  ixa_layer_select(nullptr);
  ASSERT_EQ(ixa_stream_set_user_data(streams.back(), "title", 0), 0);
  host.clear();
  EXPECT_EQ(ixa_system_command(IXA_CMD_MEMORY_REPORT), 0);
  std::vector<std::string> lines;
  for (const IxaReport &r : host.reports)
    if (r.module == "ixa-mem-dbg") lines.push_back(r.text);
  // Each expected line starts one of the report's lines, in this order.
  char stream_line[64];
  snprintf(stream_line, sizeof stream_line, "streams 0 sid=%#x title 0x", (unsigned)streams.back());
  const std::vector<std::string> expected = {
      "ixa_memory_debug", "ixa_memory_debug once layer", "ixa_memory_debug mc access",
      "ixa_memory_debug movie clip loader", "ixa_memory_debug local connection connection list",
      "ixa_memory_debug keysystem", "ixa_memory_debug mousesystem", "ixa_memory_debug soundsystem",
      "ixa_memory_debug render", "render buffer 0x", "ixa_memory_debug sys work", "layers 8 0x", "layer 0 0x",
      "streams 8 0x", "streams 0-7 0x", stream_line, "ixa_memory_debug log", "ixa_memory_debug allocator",
      "allocator c_8 ", "ixa_memory_debug done"};
  size_t at = 0;
  for (const std::string &e : expected) {
    while (at < lines.size() && lines[at].rfind(e, 0) != 0) at++;
    EXPECT_LT(at, lines.size()) << "missing or out of order: " << e;
  }
  char ids[64];
  snprintf(ids, sizeof ids, " lid=%#x sid=%#x test", (unsigned)layer, (unsigned)streams.back());
  bool layer_listed = false;
  for (const std::string &l : lines) layer_listed = layer_listed || (l.rfind("layer 0 ", 0) == 0 && l.find(ids) != std::string::npos);
  EXPECT_TRUE(layer_listed) << ids;
}
