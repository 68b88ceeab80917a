// Player tests over a writer-built movie placed as a layer, drawn through
// the recording host: ticks, the display list as text, play works by name.
#ifndef IXA_PLAY_FIXTURE_H
#define IXA_PLAY_FIXTURE_H

#include <string>
#include <vector>

#include "ixa-layer.h"
#include "ixa-movie-work.h"
#include "ixa-play-work.h"
#include "ixa-recording-host.h"
#include "ixa-render-state.h"
#include "ixa-stream.h"
#include "ixa-writer-place.h"
#include "ixa-writer.h"

class IxaPlayFixture : public IxaPlayerTest {
 protected:
  void SetUp() override {
    IxaPlayerTest::SetUp();
    ixa_render_set_params(rec.block());
    rec.trace.clear();
    host.clear();
  }
  void TearDown() override {
    ixa_layer_select(nullptr);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
    for (int32_t s : streams) ixa_stream_control(IXA_STREAM_DESTROY, s, 0);
    IxaPlayerTest::TearDown();
  }

  // Writes the movie, makes it a stream and places it as a layer.
  int32_t Load(const ixaw::Movie &m) {
    blocks.push_back(ixaw::write(m, strings).data);
    int32_t stream = ixa_stream_create(blocks.back().data(), (uint32_t)blocks.back().size(), 0);
    streams.push_back(stream);
    layer = ixa_layer_create(stream, "test", 0, nullptr);
    return layer;
  }
  // A one-frame movie of `width` x `height`, made the current layer.
  void LoadCurrent(uint16_t width = 100, uint16_t height = 50) {
    ixaw::Movie m;
    m.xmax = width, m.ymax = height;
    ixaw::add_frame(m.root, {});
    Load(m);
    ixa_layer_select(Layer());
  }
  ixa_movie_work *Layer() const { return ixa_layer_lookup(layer, nullptr); }
  ixa_play_work *Root() const { return Layer() ? Layer()->roots : nullptr; }

  // One frame of `dt` seconds advancing every layer.
  void Frame(float dt) {
    ixa_frame_begin();
    ixa_system_advance(dt, IXA_ADVANCE_ALL, 0);
    ixa_frame_end();
  }
  void Tick(int n = 1) {
    for (int i = 0; i < n; i++) Frame(1.0f / Layer()->frame_rate);
  }

  // "depth:name" of each child in list order; dead ones end in '!'.
  static std::string List(const ixa_play_work *w) {
    std::string out;
    for (const ixa_play_work *c = w->first_child; c; c = c->next_sibling) {
      if (!out.empty()) out += ' ';
      out += std::to_string(c->depth) + ":" + ixa_play_work_name_text(c);
      if (c->play_flags & IXA_PLAY_DEAD) out += '!';
    }
    return out;
  }
  static ixa_play_work *Child(const ixa_play_work *w, const std::string &name) {
    for (ixa_play_work *c = w->first_child; c; c = c->next_sibling)
      if (!(c->play_flags & IXA_PLAY_DEAD) && name == ixa_play_work_name_text(c)) return c;
    return nullptr;
  }
  // The trace lines of one draw of every layer that start with `prefix`.
  std::vector<std::string> DrawnLines(const std::string &prefix) {
    ixa_frame_begin();
    rec.trace.clear();
    ixa_system_draw(1, 0);
    ixa_frame_end();
    std::vector<std::string> out;
    for (const std::string &l : rec.trace)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  // The trace lines from the first one that starts with `from`.
  std::vector<std::string> TraceFrom(const std::string &from) const {
    std::vector<std::string> out;
    bool on = false;
    for (const std::string &l : rec.trace) {
      if (!on && l.rfind(from, 0) == 0) on = true;
      if (on) out.push_back(l);
    }
    return out;
  }

  IxaRecordingHost rec{host};
  ixaw::Strings strings;
  std::vector<std::vector<uint8_t>> blocks;
  std::vector<int32_t> streams;
  int32_t layer = 0;
};

// A named place of character `id` at `depth` ending at `end`.
inline ixaw::Tag Put(ixaw::Strings &strings, uint16_t depth, uint16_t id, const std::string &name,
                     uint16_t end = 0xFFFF) {
  ixaw::Place p = ixaw::place_new(depth, id);
  p.flags |= 0x20;
  p.name = name;
  p.end_frame = end;
  return ixaw::place_tag(p, strings);
}

#endif
