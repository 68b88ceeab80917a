// Rate conversion to 44,100 Hz through libsamplerate, streamed in blocks so
// long sounds need no float copy of the whole stream.
#include <samplerate.h>

#include <cstring>
#include <vector>

#include "decoded-stream.h"

namespace TLSoundLib2017 {

namespace {

constexpr long kBlockFrames = 4096;

// Null for a stream without frames: a few frames at a high rate can come
// out of the converter as none.
std::shared_ptr<DecodedPCMData> copy_as_is(const DecodedStream &stream) {
  if (stream.Frames() == 0) return nullptr;
  auto pcm = CreatePcmWaveImage(kSampleRate, 16, stream.channels, (uint32_t)stream.Frames());
  if (pcm) std::memcpy(pcm->samples, stream.samples.data(), pcm->dataSize);
  return pcm;
}

bool resample(const DecodedStream &stream, std::vector<int16_t> *out) {
  int error = 0;
  SRC_STATE *state = src_new(SRC_SINC_MEDIUM_QUALITY, stream.channels, &error);
  if (!state) return false;
  const int ch = stream.channels;
  const double ratio = (double)kSampleRate / stream.rate;
  std::vector<float> in((size_t)kBlockFrames * ch);
  std::vector<float> result((size_t)(kBlockFrames * ratio + 64) * ch);
  uint64_t frames = stream.Frames(), done = 0;
  bool ok = true;
  for (bool last = false; ok && !last;) {
    long n = (long)(frames - done < (uint64_t)kBlockFrames ? frames - done : kBlockFrames);
    last = done + (uint64_t)n == frames;
    src_short_to_float_array(stream.samples.data() + done * ch, in.data(), (int)(n * ch));
    SRC_DATA data = {};
    data.data_in = in.data();
    data.input_frames = n;
    data.src_ratio = ratio;
    data.end_of_input = last;
    // The converter may hold input back; drain it until it takes all.
    do {
      data.data_out = result.data();
      data.output_frames = (long)(result.size() / ch);
      ok = src_process(state, &data) == 0;
      size_t at = out->size();
      out->resize(at + (size_t)data.output_frames_gen * ch);
      ConvertFloatToS16(out->data() + at, result.data(), (size_t)data.output_frames_gen * ch);
      data.data_in += data.input_frames_used * ch;
      data.input_frames -= data.input_frames_used;
    } while (ok && (data.input_frames > 0 || (last && data.output_frames_gen > 0)));
    done += (uint64_t)n;
  }
  src_delete(state);
  return ok;
}

}  // namespace

std::shared_ptr<DecodedPCMData> ImageAt44100(const DecodedStream &stream) {
  if (stream.rate == kSampleRate) return copy_as_is(stream);
  DecodedStream converted;
  converted.rate = kSampleRate;
  converted.channels = stream.channels;
  if (!resample(stream, &converted.samples)) return nullptr;
  return copy_as_is(converted);
}

}  // namespace TLSoundLib2017
