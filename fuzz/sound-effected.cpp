// The effected-music generator on definitions, parameters and timelines
// taken from the input: any floats, ranges unsorted, overlapping or past
// the end. Every voice must come out as long as the source.
#include <cstring>
#include <vector>

#include "sound-support.h"
#include "tlsound-effected.h"

namespace {

// Once a read would pass the end, it gives zero and still advances, so all later reads give zero
// too. With 3 bytes left, a uint32_t take returns 0 and the last 3 bytes are never used.
struct Reader {
  const uint8_t *data;
  size_t size, at = 0;
  template <typename T>
  T Take() {
    T value{};
    if (at + sizeof(T) <= size) std::memcpy(&value, data + at, sizeof(T));
    at += sizeof(T);
    return value;
  }
  bool More() const { return at < size; }
};

std::vector<TLSoundLib2017::SampleRange> Ranges(Reader *in) {
  std::vector<TLSoundLib2017::SampleRange> out(in->Take<uint8_t>() % 8);
  for (auto &r : out) {
    // Mostly inside a short sound, sometimes anywhere.
    uint8_t wide = in->Take<uint8_t>();
    // Bit 0 widens the start and bit 1 the end, each drawn on its own, so an end may lie before
    // its start.
    r.start = wide & 1 ? in->Take<uint32_t>() : in->Take<uint16_t>();
    r.end = wide & 2 ? in->Take<uint32_t>() : in->Take<uint16_t>();
    r.effect = in->Take<int8_t>();
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace TLSoundLib2017;
  sound_fuzz_boot();
  Reader in{data, size};
  EffectTimelines t;
  t.chartVersion = in.Take<uint8_t>() % 12;
  uint32_t frames = in.Take<uint16_t>() % 30000;
  CEffectedAudioGenerator g;
  int entries = in.Take<uint8_t>() % 16;
  for (int e = 0; e < entries; ++e) {
    // A braced list is evaluated left to right, so the floats keep the input's order; NaN and
    // infinity can come through.
    float params[4] = {in.Take<float>(), in.Take<float>(), in.Take<float>(), in.Take<float>()};
    g.SetFilter(e, in.Take<int8_t>(), params, 4);
    g.SetEffectSlot(in.Take<int8_t>(), in.Take<int32_t>(), in.Take<int32_t>());
    // The remainder keeps its sign: the first argument spans -19 to 19, the last -4 to 4, never
    // above the four floats in params.
    g.SetEffect(in.Take<int8_t>() % 20, in.Take<int8_t>(), params, in.Take<int8_t>() % 5);
    g.SetParamAssign(in.Take<int8_t>(), in.Take<int32_t>(), in.Take<int32_t>());
  }
  g.Finalize();
  t.leftFx = Ranges(&in);
  t.rightFx = Ranges(&in);
  t.autoTab = Ranges(&in);
  t.activeFx = Ranges(&in);
  t.sweep.resize(in.Take<uint8_t>() % 6);
  for (auto &s : t.sweep) {
    s.start = in.Take<uint16_t>();
    s.end = in.Take<uint16_t>();
    s.startValue = in.Take<int32_t>();
    s.endValue = in.Take<int32_t>();
    s.tabEffect = in.Take<int8_t>();
  }
  t.tempo.resize(in.Take<uint8_t>() % 4);
  for (auto &tempo : t.tempo) {
    tempo.sample = in.Take<uint16_t>();
    tempo.tempo = in.Take<double>();
  }

  auto source = CreatePcmWaveImage(kSampleRate, 16, 2, frames);
  // The product wraps into 16 bits, giving a repeatable signal: i = 5 makes 39595, stored as
  // -25941.
  for (uint32_t i = 0; i < 2 * frames; ++i) source->Samples16()[i] = (int16_t)(i * 7919);
  // The added frame keeps the track from being empty even when frames is 0.
  auto track = CreatePcmWaveImage(kSampleRate, 16, in.Take<uint8_t>() % 2 + 1, frames / 2 + 1);
  // The track is passed only if input bytes remain after every take above, so short inputs run
  // with null.
  auto voices = g.Generate(*source, in.More() ? track.get() : nullptr, t);
  // From chart version 4 on, six voices are due whatever the entries; below that, one more than
  // the generator's entry count.
  size_t expected = t.chartVersion >= 4 ? 6 : 1 + (size_t)g.EntryCount();
  check(voices.size() == expected);
  for (const auto &v : voices) check(v && v->Frames() == frames);
  return 0;
}
