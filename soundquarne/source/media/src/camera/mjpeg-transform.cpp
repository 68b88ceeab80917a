// The built-in MJPEG decoder transform: one JPEG picture in, one YUY2
// picture of the set frame size out, over libjpeg-turbo. It holds at most
// one input sample; the caller supplies the output sample.
#include <turbojpeg.h>

#include <algorithm>
#include <bit>

#include "media-mf.h"

namespace MfMp4 {

namespace {

// JPEG pictures are full-range YCbCr; YUY2 carries limited range
// (luma 16..235, chroma 16..240), so the samples are rescaled.
struct RangeTables {
  uint8_t luma[256] = {};
  uint8_t chroma[256] = {};
  constexpr RangeTables() {
    for (int v = 0; v < 256; v++) {
      // Adding 127 before the division rounds to nearest: 0 gives 16, 128 gives 126 and 255 gives
      // 235.
      luma[v] = static_cast<uint8_t>(16 + (v * 219 + 127) / 255);
      // Integer division truncates toward zero, so the rounding term takes the sign of the
      // difference. For v = 1, -127 * 224 - 127 is -28575, which divides to -112 and gives 16;
      // without the term it would be -111. The centre, 128, stays at 128.
      chroma[v] = static_cast<uint8_t>(128 + ((v - 128) * 224 + (v >= 128 ? 127 : -127)) / 255);
    }
  }
};
constexpr RangeTables kRange;

// Four bytes stored as one; a picture row starts 4-aligned in its buffer.
using Word [[gnu::may_alias]] = uint32_t;

// A one-slot machine built around pending_. The input type must be set, then the output type;
// after that ProcessInput fills the slot and ProcessOutput empties it, decoding into the caller's
// buffer. The two status calls report the two sides of the same slot, so accepting and ready are
// never both set.
class MjpegDecoderTransform final : public MfTransform {
 public:
  // tjInitDecompress returns null on failure. The object is still built, and Decode then refuses
  // every picture.
  MjpegDecoderTransform() : handle_(tjInitDecompress()) {}
  ~MjpegDecoderTransform() override {
    if (handle_ != nullptr) tjDestroy(handle_);
  }

  HRESULT ProcessMessage(MftMessage message, uintptr_t) override {
    // Draining here discards the waiting sample instead of decoding it, so outputs that are wanted
    // must be pulled before the stream is ended. Other messages succeed without effect.
    if (message == MFT_MESSAGE_COMMAND_DRAIN || message == MFT_MESSAGE_NOTIFY_END_STREAMING) pending_.reset();
    return S_OK;
  }

  HRESULT GetInputStatus(uint32_t, uint32_t *flags) override {
    *flags = pending_ == nullptr ? MFT_INPUT_STATUS_ACCEPT_DATA : 0u;
    return S_OK;
  }

  HRESULT ProcessInput(uint32_t, const MfSamplePtr &sample, uint32_t) override {
    if (input_ == nullptr || output_ == nullptr) return MF_E_INVALIDMEDIATYPE;
    // A second sample is refused rather than replacing the first.
    if (pending_ != nullptr) return MF_E_NOTACCEPTING;
    if (sample == nullptr || sample->buffers.empty()) return E_INVALIDARG;
    // The sample is held by reference and not copied, so its bytes must stay unchanged until
    // ProcessOutput has run.
    pending_ = sample;
    return S_OK;
  }

  HRESULT GetOutputStatus(uint32_t *flags) override {
    *flags = pending_ != nullptr ? MFT_OUTPUT_STATUS_SAMPLE_READY : 0u;
    return S_OK;
  }

  // YUY2 takes two bytes per pixel, so 1280 x 720 needs 1,843,200 bytes. The zero flags tell the
  // driver that it has to supply the output sample.
  HRESULT GetOutputStreamInfo(uint32_t, MftOutputStreamInfo *info) override {
    *info = {0, width_ * height_ * 2, 1};
    return S_OK;
  }

  HRESULT ProcessOutput(uint32_t, uint32_t count, MftOutputDataBuffer *buffers, uint32_t *) override {
    if (pending_ == nullptr) return MF_E_TRANSFORM_NEED_MORE_INPUT;
    // The slot is emptied before anything can fail. A broken picture is therefore used up by its
    // error, and the next sample can be accepted; left in place, it would be reported as ready
    // again.
    MfSamplePtr input = std::move(pending_);
    if (count < 1 || buffers[0].sample == nullptr || buffers[0].sample->buffers.empty()) return E_INVALIDARG;
    MfBuffer &out = *buffers[0].sample->buffers[0];
    // The capacity is tested before Decode, which writes the full picture size without a check of
    // its own.
    if (out.GetMaxLength() < width_ * height_ * 2 || !Decode(*input->buffers[0], out.Data())) return E_FAIL;
    out.SetCurrentLength(width_ * height_ * 2);
    // Time and duration pass through unchanged, which is how a decoded picture can be traced to
    // its camera sample.
    buffers[0].sample->time = input->time;
    buffers[0].sample->duration = input->duration;
    return S_OK;
  }

  HRESULT SetInputType(uint32_t, const MfMediaTypePtr &type, uint32_t) override {
    MfGuid major = {}, subtype = {};
    uint64_t size = 0;
    if (type == nullptr || !type->GetGuid(MF_MT_MAJOR_TYPE, &major) || !(major == MFMediaType_Video) ||
        !type->GetGuid(MF_MT_SUBTYPE, &subtype) || !(subtype == MFVideoFormat_MJPG) ||
        !type->GetNumber(MF_MT_FRAME_SIZE, &size))
      return MF_E_INVALIDMEDIATYPE;
    width_ = static_cast<uint32_t>(size >> 32);
    height_ = static_cast<uint32_t>(size);
    // The width must be even because YUY2 stores pixels in pairs sharing one Cb and one Cr. The
    // 8192 limit keeps width * height * 2 at or below 134,217,728, well inside 32 bits.
    if (width_ == 0 || height_ == 0 || width_ % 2 != 0 || width_ > 8192 || height_ > 8192) return MF_E_INVALIDMEDIATYPE;
    input_ = type;
    return S_OK;
  }

  HRESULT SetOutputType(uint32_t, const MfMediaTypePtr &type, uint32_t) override {
    MfGuid subtype = {};
    if (input_ == nullptr || type == nullptr || !type->GetGuid(MF_MT_SUBTYPE, &subtype) ||
        !(subtype == MFVideoFormat_YUY2))
      return MF_E_INVALIDMEDIATYPE;
    output_ = type;
    return S_OK;
  }

  HRESULT GetOutputAvailableType(uint32_t, uint32_t index, MfMediaTypePtr *type) override {
    if (input_ == nullptr) return MF_E_INVALIDMEDIATYPE;
    // One type is offered, at index 0; this error is what ends a caller's enumeration.
    if (index > 0) return MF_E_NO_MORE_TYPES;
    auto offered = std::make_shared<MfMediaType>();
    offered->guids[MF_MT_MAJOR_TYPE] = MFMediaType_Video;
    offered->guids[MF_MT_SUBTYPE] = MFVideoFormat_YUY2;
    offered->numbers[MF_MT_FRAME_SIZE] = PackPair(width_, height_);
    *type = offered;
    return S_OK;
  }

  HRESULT GetInputCurrentType(uint32_t, MfMediaTypePtr *type) override { return Current(input_, type); }
  HRESULT GetOutputCurrentType(uint32_t, MfMediaTypePtr *type) override { return Current(output_, type); }

 private:
  static HRESULT Current(const MfMediaTypePtr &have, MfMediaTypePtr *type) {
    if (have == nullptr) return MF_E_INVALIDMEDIATYPE;
    *type = have;
    return S_OK;
  }

  // A picture of another size than the type's is refused.
  bool Decode(MfBuffer &jpeg, uint8_t *yuy2) {
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    // The header is read first so that a picture of the wrong size is turned away before any plane
    // is sized. Greyscale is refused because it has no chroma planes to read.
    if (handle_ == nullptr ||
        tjDecompressHeader3(handle_, jpeg.Data(), jpeg.GetCurrentLength(), &width, &height, &subsampling, &colorspace) != 0 ||
        static_cast<uint32_t>(width) != width_ || static_cast<uint32_t>(height) != height_ || subsampling == TJSAMP_GRAY)
      return false;
    int strides[3] = {};
    int heights[3] = {};
    for (int plane = 0; plane < 3; plane++) {
      // Plane sizes follow the picture's subsampling: 1280 x 720 in 4:2:0 has a 1280 x 720 luma
      // plane and two chroma planes of 640 x 360.
      strides[plane] = tjPlaneWidth(plane, width, subsampling);
      heights[plane] = tjPlaneHeight(plane, height, subsampling);
      if (strides[plane] <= 0 || heights[plane] <= 0) return false;
      planes_[plane].resize(static_cast<size_t>(strides[plane]) * heights[plane]);
    }
    unsigned char *rows[3] = {planes_[0].data(), planes_[1].data(), planes_[2].data()};
    if (tjDecompressToYUVPlanes(handle_, jpeg.Data(), jpeg.GetCurrentLength(), rows, width, strides, height, 0) != 0)
      return false;
    // Chroma sample of pixel pair (x, y) in planes of any subsampling.
    const int shiftX = width / std::max(strides[1], 1) >= 2 ? 1 : 0;
    const int shiftY = height / std::max(heights[1], 1) >= 2 ? 1 : 0;
    for (int y = 0; y < height; y++) {
      const uint8_t *luma = rows[0] + static_cast<size_t>(y) * strides[0];
      const uint8_t *cb = rows[1] + static_cast<size_t>(y >> shiftY) * strides[1];
      const uint8_t *cr = rows[2] + static_cast<size_t>(y >> shiftY) * strides[2];
      uint8_t *out = yuy2 + static_cast<size_t>(y) * width * 2;
      // A pixel pair's four bytes are written at once: the loop runs for
      // every pixel of every frame.
      static_assert(std::endian::native == std::endian::little);
      // The even width keeps luma[x + 1] inside the row. Where chroma has full width, the pair
      // takes the sample of its left pixel.
      for (int x = 0; x < width; x += 2) {
        // The lowest byte is stored first, giving Y0, Cb, Y1, Cr in memory. A black pair (luma 0,
        // chroma 128) becomes 16, 128, 16, 128, or 0x80108010. The last term is widened to
        // unsigned because a chroma of 128 or more shifted by 24 would not fit a signed int.
        const uint32_t yuyv = kRange.luma[luma[x]] | kRange.chroma[cb[x >> shiftX]] << 8 |
                              kRange.luma[luma[x + 1]] << 16 |
                              static_cast<uint32_t>(kRange.chroma[cr[x >> shiftX]]) << 24;
        *reinterpret_cast<Word *>(out) = yuyv;
        out += 4;
      }
    }
    return true;
  }

  tjhandle handle_;
  MfMediaTypePtr input_;
  MfMediaTypePtr output_;
  MfSamplePtr pending_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  // Kept as members so that pictures of one size reuse the same memory from frame to frame.
  std::vector<uint8_t> planes_[3];
};

}  // namespace

MfTransformPtr CreateMjpegDecoderTransform() { return std::make_shared<MjpegDecoderTransform>(); }

}  // namespace MfMp4
