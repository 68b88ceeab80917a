// The ASF writer over libavformat and libavcodec. Every stream is coded on
// one thread with the bit-exact flags, and the muxer leaves out its dates,
// so the bytes depend on the movie's description alone.
#include "movie-writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
}

#include <cstring>

#include "movie-pattern.h"

namespace moviegen {

namespace {

// The quantiser of every frame: fine enough that the bars decode within a
// few levels of their written values.
constexpr int32_t kQuantiser = 3;
// Gives a key frame every 30 frames at the default rate, as gop_size is the rate times this.
constexpr int32_t kKeyFrameSeconds = 1;
constexpr int32_t kSoundRate = 22050;

// The buffer has the size libav names for its messages, and the text is copied into the returned
// string.
std::string ErrorText(int rc) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(rc, text, sizeof text);
  return text;
}

// One output file with one stream, freed in every case.
class Output {
 public:
  // Runs after success and after a failure at any step, so each member may still be null; the
  // libav free calls accept that. The file handle is closed before the format context that holds
  // it goes, and that context also frees stream_.
  ~Output() {
    avcodec_free_context(&codec_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    if (format_ != nullptr) {
      if (format_->pb != nullptr) avio_closep(&format_->pb);
      avformat_free_context(format_);
    }
  }

  // The first of the steps Open, Start, Encode for each frame, Finish. Between Open and Start the
  // caller fills in codec(), because avcodec_open2 fixes those settings.
  bool Open(const std::string &path, AVCodecID id, std::string *error) {
    const AVCodec *codec = avcodec_find_encoder(id);
    if (codec == nullptr) return Fail("no encoder", error);
    if (avformat_alloc_output_context2(&format_, nullptr, "asf", path.c_str()) < 0)
      return Fail("no ASF muxer", error);
    format_->flags |= AVFMT_FLAG_BITEXACT;
    stream_ = avformat_new_stream(format_, nullptr);
    codec_ = avcodec_alloc_context3(codec);
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (stream_ == nullptr || codec_ == nullptr || packet_ == nullptr || frame_ == nullptr)
      return Fail("out of memory", error);
    codec_->flags |= AV_CODEC_FLAG_BITEXACT;
    codec_->thread_count = 1;
    return true;
  }

  // `options`: the encoder's own options, "key=value:key=value" or empty.
  bool Start(const std::string &path, const char *options, std::string *error) {
    // Must be set before the encoder opens: it makes the encoder put its headers in extradata,
    // where the muxer looks for them.
    if ((format_->oformat->flags & AVFMT_GLOBALHEADER) != 0) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary *dictionary = nullptr;
    av_dict_parse_string(&dictionary, options, "=", ":", 0);
    int rc = avcodec_open2(codec_, codec_->codec, &dictionary);
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed whether or
    // not opening worked.
    av_dict_free(&dictionary);
    // Copied only after opening, when the encoder has filled in its extradata and other derived
    // values; the header written below is made from them.
    if (rc >= 0) rc = avcodec_parameters_from_context(stream_->codecpar, codec_);
    if (rc >= 0) rc = avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (rc >= 0) rc = avformat_write_header(format_, nullptr);
    if (rc < 0) return Fail(path + ": " + ErrorText(rc), error);
    return true;
  }

  // Sends one frame (null to drain) and writes the packets it gives.
  bool Encode(const AVFrame *frame, std::string *error) {
    // A failed send skips the loop and reaches Fail with its own code.
    int rc = avcodec_send_frame(codec_, frame);
    while (rc >= 0) {
      rc = avcodec_receive_packet(codec_, packet_);
      // EAGAIN means that the encoder wants another frame first, EOF that draining is complete;
      // both are the normal ends of the loop.
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) break;
      // The muxer may have changed the stream's time base while writing the header. If it counts
      // milliseconds, frame 3 at 30 frames a second goes from 3 to 100.
      av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      // The call takes over the packet's reference and leaves packet_ blank, so the same packet
      // serves the next round.
      rc = av_interleaved_write_frame(format_, packet_);
    }
    return Fail("encoding: " + ErrorText(rc), error);
  }

  // Drains the encoder before the trailer, since packets it still holds could not be written
  // afterwards.
  bool Finish(std::string *error) {
    if (!Encode(nullptr, error)) return false;
    const int rc = av_write_trailer(format_);
    if (rc < 0) return Fail("trailer: " + ErrorText(rc), error);
    return true;
  }

  AVCodecContext *codec() { return codec_; }
  AVFrame *frame() { return frame_; }

 private:
  static bool Fail(const std::string &why, std::string *error) {
    if (error != nullptr) *error = why;
    return false;
  }

  AVFormatContext *format_ = nullptr;
  AVStream *stream_ = nullptr;
  AVCodecContext *codec_ = nullptr;
  AVPacket *packet_ = nullptr;
  AVFrame *frame_ = nullptr;
};

// Every row is the same: the first is drawn and copied down.
void FillPattern(AVFrame *frame, int32_t number, uint8_t light) {
  uint8_t *first = frame->data[0];
  for (int32_t x = 0; x < frame->width; x++) first[x] = PatternLuma(number, x, frame->width, light);
  for (int32_t y = 1; y < frame->height; y++)
    std::memcpy(first + static_cast<ptrdiff_t>(y) * frame->linesize[0], first, static_cast<size_t>(frame->width));
  // Planes 1 and 2 are chroma at half the width and height (4:2:0), and 128 is neutral, so the
  // bars are grey. Halving covers these planes fully when both sizes are even.
  for (int plane = 1; plane < 3; plane++) {
    for (int32_t y = 0; y < frame->height / 2; y++)
      std::memset(frame->data[plane] + static_cast<ptrdiff_t>(y) * frame->linesize[plane], 128,
                  static_cast<size_t>(frame->width / 2));
  }
}

}  // namespace

bool WriteMovie(const std::string &path, const MovieSpec &spec, std::string *error) {
  // The encoder notes every clipped coefficient of the bars' sharp edges.
  av_log_set_level(AV_LOG_ERROR);
  Output out;
  if (!out.Open(path, AV_CODEC_ID_WMV2, error)) return false;
  AVCodecContext *codec = out.codec();
  codec->width = spec.width;
  codec->height = spec.height;
  codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one frame, so the frame index serves directly as its pts.
  codec->time_base = AVRational{1, spec.rate};
  codec->framerate = AVRational{spec.rate, 1};
  codec->gop_size = spec.rate * kKeyFrameSeconds;
  codec->max_b_frames = 0;
  // Fixes the quantiser instead of a bit rate. The quality is in lambda units, hence the
  // FF_QP2LAMBDA factor.
  codec->flags |= AV_CODEC_FLAG_QSCALE;
  codec->global_quality = FF_QP2LAMBDA * kQuantiser;
  if (!out.Start(path, "", error)) return false;
  AVFrame *frame = out.frame();
  // Format and size must be set before av_frame_get_buffer, which works out the planes from them.
  frame->format = codec->pix_fmt;
  frame->width = spec.width;
  frame->height = spec.height;
  if (av_frame_get_buffer(frame, 0) < 0) {
    *error = "out of memory";
    return false;
  }
  for (int32_t i = 0; i < spec.frames; i++) {
    // The encoder may still hold a reference to the last picture; this gives the frame a buffer of
    // its own before it is redrawn.
    if (av_frame_make_writable(frame) < 0) {
      *error = "out of memory";
      return false;
    }
    // Eight bars hold numbers 0 to 255, so frame 256 shows 0 again while its pts goes on counting.
    FillPattern(frame, i & 0xFF, spec.light_luma);
    frame->pts = i;
    frame->quality = codec->global_quality;
    if (!out.Encode(frame, error)) return false;
  }
  return out.Finish(error);
}

bool WriteSoundOnlyMovie(const std::string &path, std::string *error) {
  Output out;
  if (!out.Open(path, AV_CODEC_ID_WMAV2, error)) return false;
  AVCodecContext *codec = out.codec();
  codec->sample_rate = kSoundRate;
  codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
  codec->bit_rate = 64000;
  av_channel_layout_default(&codec->ch_layout, 1);
  // One tick is one sample, so pts below is the number of samples sent so far.
  codec->time_base = AVRational{1, kSoundRate};
  if (!out.Start(path, "", error)) return false;
  AVFrame *frame = out.frame();
  frame->format = codec->sample_fmt;
  // The encoder sets frame_size when it opens, so this can be read only after Start.
  frame->nb_samples = codec->frame_size;
  frame->sample_rate = kSoundRate;
  av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
  if (av_frame_get_buffer(frame, 0) < 0) {
    *error = "out of memory";
    return false;
  }
  // Whole frames are sent until a second is covered, so the sound may run slightly over: frames of
  // 1024 samples take 22 rounds and give 22528 samples.
  for (int64_t start = 0; start < kSoundRate; start += frame->nb_samples) {
    if (av_frame_make_writable(frame) < 0) {
      *error = "out of memory";
      return false;
    }
    // Mono planar float has a single plane, and all-zero bytes are 0.0f, which is silence.
    std::memset(frame->data[0], 0, static_cast<size_t>(frame->nb_samples) * sizeof(float));
    frame->pts = start;
    if (!out.Encode(frame, error)) return false;
  }
  return out.Finish(error);
}

}  // namespace moviegen
