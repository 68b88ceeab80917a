// The movie decoder over libav. The demuxer is always the ASF one, and
// only the first video stream is decoded; its packets are the only ones
// read into the decoder.
#include "video/movie-decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

#include "kzm-log.h"
#include "video/video-log.h"

namespace WmvPlayLib {

namespace {

// Pulls ASF bytes from a CKzmStream through two libav callbacks, decodes one video stream and
// converts its frames to 32-bit rows. Open builds the whole chain and must succeed before Next or
// SeekTo, which both get their frames from Receive. Inside, times are in the stream's time base
// and counted from startTime_; callers see 100-ns units from zero. The I/O context keeps a raw
// pointer to the stream, so the stream must outlive the decoder.
constexpr int kIoBufferSize = 32768;
constexpr AVRational kHundredNanoseconds = {1, 10000000};

// A short read is a success and passes on its count; only zero bytes mean the end, which libav
// wants as AVERROR_EOF rather than 0.
int ReadPacket(void *opaque, uint8_t *buffer, int size) {
  uint32_t read = 0;
  const HRESULT rc = static_cast<CKzmStream *>(opaque)->Read(buffer, static_cast<uint32_t>(size), &read);
  if (FAILED(rc)) return AVERROR(EIO);
  return read == 0 ? AVERROR_EOF : static_cast<int>(read);
}

// With AVSEEK_SIZE libav asks for the file's size and expects no move. AVSEEK_FORCE is stripped
// because Seek rejects an origin with extra bits.
int64_t SeekStream(void *opaque, int64_t offset, int whence) {
  auto *stream = static_cast<CKzmStream *>(opaque);
  if ((whence & AVSEEK_SIZE) != 0) {
    STATSTG record = {};
    return FAILED(stream->Stat(&record, STATFLAG_NONAME)) ? -1 : static_cast<int64_t>(record.cbSize);
  }
  uint64_t position = 0;
  const HRESULT rc = stream->Seek(offset, whence & ~AVSEEK_FORCE, &position);
  return FAILED(rc) ? -1 : static_cast<int64_t>(position);
}

// Falls back to the second rate when the average is unknown; 0 means neither is usable, and
// GetFrameDuration then gives 0 too.
float StreamFrameRate(const AVStream *stream) {
  AVRational rate = stream->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) return 0;
  return static_cast<float>(av_q2d(rate));
}

HRESULT NoRgbVideo() {
  log_warning(kVideoModule, "not found desired media type: VIDEO RGB32");
  return E_FAIL;
}

}  // namespace

// Works after an Open that stopped halfway, since these libav calls accept null. The demuxer
// closes before the I/O context it reads through. The buffer is freed by way of io_ because libav
// may have replaced the one Open allocated, and avio_context_free leaves it behind.
MovieDecoder::~MovieDecoder() {
  sws_freeContext(scaler_);
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&codec_);
  avformat_close_input(&format_);
  if (io_ != nullptr) av_freep(&io_->buffer);
  avio_context_free(&io_);
}

HRESULT MovieDecoder::Open(CKzmStream *stream) {
  auto *buffer = static_cast<uint8_t *>(av_malloc(kIoBufferSize));
  if (buffer == nullptr) return E_OUTOFMEMORY;
  io_ = avio_alloc_context(buffer, kIoBufferSize, 0, stream, &ReadPacket, nullptr, &SeekStream);
  format_ = avformat_alloc_context();
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  // Without a context nothing owns the buffer yet; once io_ exists, the destructor frees it.
  if (io_ == nullptr) av_free(buffer);
  if (io_ == nullptr || format_ == nullptr || packet_ == nullptr || frame_ == nullptr) return E_OUTOFMEMORY;
  format_->pb = io_;
  // On failure avformat_open_input frees the context and nulls format_, so the destructor does not
  // free it again.
  if (avformat_open_input(&format_, nullptr, av_find_input_format("asf"), nullptr) < 0 ||
      avformat_find_stream_info(format_, nullptr) < 0)
    return E_FAIL;

  for (unsigned i = 0; i < format_->nb_streams; i++) {
    if (format_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
      streamIndex_ = static_cast<int32_t>(i);
      break;
    }
  }
  if (streamIndex_ < 0) return NoRgbVideo();
  AVStream *video = format_->streams[streamIndex_];
  const AVCodec *decoder = avcodec_find_decoder(video->codecpar->codec_id);
  if (decoder == nullptr) return NoRgbVideo();
  codec_ = avcodec_alloc_context3(decoder);
  if (codec_ == nullptr) return E_OUTOFMEMORY;
  if (avcodec_parameters_to_context(codec_, video->codecpar) < 0) return NoRgbVideo();
  // One thread keeps the decoding on the caller's thread.
  codec_->thread_count = 1;
  if (avcodec_open2(codec_, decoder, nullptr) < 0) return NoRgbVideo();
  width_ = codec_->width;
  height_ = codec_->height;
  if (width_ <= 0 || height_ <= 0 || codec_->pix_fmt == AV_PIX_FMT_NONE ||
      sws_isSupportedInput(codec_->pix_fmt) == 0)
    return NoRgbVideo();
  // Source and target sizes are equal, so only the pixel format changes. BGR0 in memory is
  // X8R8G8B8 read as a little-endian word.
  scaler_ = sws_getContext(width_, height_, codec_->pix_fmt, width_, height_, AV_PIX_FMT_BGR0,
                           SWS_POINT, nullptr, nullptr, nullptr);
  if (scaler_ == nullptr) return NoRgbVideo();
  // Lets the demuxer skip the other streams' packets; Receive still checks the index of those it
  // gets.
  for (unsigned i = 0; i < format_->nb_streams; i++)
    if (static_cast<int32_t>(i) != streamIndex_) format_->streams[i]->discard = AVDISCARD_ALL;
  startTime_ = video->start_time == AV_NOPTS_VALUE ? 0 : video->start_time;
  frameRate_ = StreamFrameRate(video);
  return S_OK;
}

// At 25 frames a second this is 400000.
int64_t MovieDecoder::GetFrameDuration() const {
  return frameRate_ > 0 ? static_cast<int64_t>(10000000.0 / frameRate_) : 0;
}

// Asks the decoder for a frame first and feeds it a packet only when it answers EAGAIN, as one
// packet need not yield one frame.
bool MovieDecoder::Receive(uint8_t *pixels, int64_t *time) {
  for (;;) {
    int rc = avcodec_receive_frame(codec_, frame_);
    if (rc == 0) {
      uint8_t *const rows[4] = {pixels, nullptr, nullptr, nullptr};
      const int pitch[4] = {width_ * 4, 0, 0, 0};
      sws_scale(scaler_, frame_->data, frame_->linesize, 0, height_, rows, pitch);
      const int64_t pts = frame_->best_effort_timestamp == AV_NOPTS_VALUE ? startTime_ : frame_->best_effort_timestamp;
      *time = av_rescale_q(pts - startTime_, format_->streams[streamIndex_]->time_base, kHundredNanoseconds);
      av_frame_unref(frame_);
      return true;
    }
    if (rc != AVERROR(EAGAIN) || draining_) return false;
    rc = av_read_frame(format_, packet_);
    if (rc < 0) {
      // The null packet makes the decoder give up the frames it still holds, so the last ones are
      // not lost. A read error is treated like the end of the file.
      draining_ = true;
      avcodec_send_packet(codec_, nullptr);
      continue;
    }
    if (packet_->stream_index == streamIndex_) avcodec_send_packet(codec_, packet_);
    av_packet_unref(packet_);
  }
}

bool MovieDecoder::Next(uint8_t *pixels, int64_t *time) { return Receive(pixels, time); }

bool MovieDecoder::SeekTo(int64_t time, uint8_t *pixels, int64_t *frameTime) {
  const AVRational base = format_->streams[streamIndex_]->time_base;
  const int64_t target = startTime_ + av_rescale_q(time, kHundredNanoseconds, base);
  // Seeks backwards because decoding has to begin at a key frame, normally before the target.
  if (av_seek_frame(format_, streamIndex_, target, AVSEEK_FLAG_BACKWARD) < 0 &&
      avformat_seek_file(format_, streamIndex_, INT64_MIN, target, target, 0) < 0)
    return false;
  // Drops what the decoder kept from the old position and lets it take packets again after a
  // drain.
  avcodec_flush_buffers(codec_);
  draining_ = false;
  // A frame that starts within half a frame of the target is the target's.
  const int64_t earliest = time - GetFrameDuration() / 2;
  // Earlier frames are decoded into the same pixels and overwritten. At 25 frames a second and a
  // time of 10000000, the limit is 9800000: a frame at 9600000 is passed over, one at 9990000 is
  // taken.
  while (Receive(pixels, frameTime)) {
    if (*frameTime >= earliest) return true;
  }
  return false;
}

}  // namespace WmvPlayLib
