// MfMp4: the media-transform layer the camera decoder runs on. Transforms
// are found in the library's own registry by category and media types
// (its one built-in entry is the MJPEG decoder over libjpeg-turbo, which
// gives YUY2), and driven through MfTransformDriver. Samples, buffers,
// media types and transforms are shared references. None of it is
// thread-safe: a driver is used by one thread at a time; the registry
// takes a lock of its own.
#ifndef MEDIA_MF_H
#define MEDIA_MF_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "media-result.h"

namespace MfMp4 {

struct MfGuid {
  uint32_t a, b, c, d;
  bool operator==(const MfGuid &o) const { return a == o.a && b == o.b && c == o.c && d == o.d; }
  bool operator<(const MfGuid &o) const {
    return a != o.a ? a < o.a : b != o.b ? b < o.b : c != o.c ? c < o.c : d < o.d;
  }
};

// Video subtypes are FOURCC GUIDs.
constexpr MfGuid FourccGuid(char a, char b, char c, char d) {
  return {static_cast<uint32_t>(a) | static_cast<uint32_t>(b) << 8 | static_cast<uint32_t>(c) << 16 |
              static_cast<uint32_t>(d) << 24,
          0x00100000u, 0x800000AAu, 0x00389B71u};
}
constexpr MfGuid MFMediaType_Video = {0x73646976, 0x00100000u, 0x800000AAu, 0x00389B71u};
constexpr MfGuid MFVideoFormat_MJPG = FourccGuid('M', 'J', 'P', 'G');
constexpr MfGuid MFVideoFormat_YUY2 = FourccGuid('Y', 'U', 'Y', '2');
constexpr MfGuid MFT_CATEGORY_VIDEO_DECODER = {0xD6C02D4B, 0x47066E67, 0x0F5F8AA6, 0x6E0FF5C2};
constexpr MfGuid MF_MT_MAJOR_TYPE = {0x48EBA18E, 0x4D4AF8E1, 0xCEA2B2A7, 0x2F5F6E5D};
constexpr MfGuid MF_MT_SUBTYPE = {0xF7E34C9A, 0x466A42E8, 0xAD4C3491, 0x3E9E5A8B};
constexpr MfGuid MF_MT_FRAME_SIZE = {0x1652C33D, 0x4D6DD012, 0x6E0EE28F, 0x8D14A1A6};
constexpr MfGuid MF_MT_FRAME_RATE = {0xC459A2E8, 0x4E2A3D2C, 0x3E0C43A1, 0x6858ED0D};
constexpr MfGuid MF_MT_PIXEL_ASPECT_RATIO = {0xC6376A1E, 0x4ECB8D0A, 0x0C5C1C83, 0x0EB4D8F6};
constexpr MfGuid MFT_TRANSFORM_CLSID_Attribute = {0x6821C42B, 0x4F0B65BB, 0x3E1C7A8B, 0x0A25B4C0};
constexpr MfGuid CLSID_KzmMjpegDecoder = {0x4B5A4D4A, 0x50454731, 0x0000D3C0, 0x00000001};

constexpr HRESULT MF_E_TRANSFORM_NEED_MORE_INPUT = static_cast<HRESULT>(0xC00D6D72);
constexpr HRESULT MF_E_NO_MORE_TYPES = static_cast<HRESULT>(0xC00D36B9);
constexpr HRESULT MF_E_INVALIDMEDIATYPE = static_cast<HRESULT>(0xC00D36B4);
constexpr HRESULT MF_E_NOTACCEPTING = static_cast<HRESULT>(0xC00D36B5);

constexpr uint32_t MFT_INPUT_STATUS_ACCEPT_DATA = 0x1;
constexpr uint32_t MFT_OUTPUT_STATUS_SAMPLE_READY = 0x1;
constexpr uint32_t MFT_OUTPUT_STREAM_PROVIDES_SAMPLES = 0x100;
constexpr uint32_t MFT_OUTPUT_STREAM_CAN_PROVIDE_SAMPLES = 0x200;
enum MftMessage : uint32_t {
  MFT_MESSAGE_COMMAND_DRAIN = 0x1,
  MFT_MESSAGE_NOTIFY_BEGIN_STREAMING = 0x10000000,
  MFT_MESSAGE_NOTIFY_END_STREAMING = 0x10000001,
  MFT_MESSAGE_NOTIFY_END_OF_STREAM = 0x10000002,
  MFT_MESSAGE_NOTIFY_START_OF_STREAM = 0x10000003,
};
// Enumeration flags: every class but hardware transforms.
constexpr uint32_t kEnumAllButHardware = 0x3B;

// A buffer of bytes; a 2D buffer also answers its first scan line and
// pitch (negative: the picture runs upwards in memory).
class MfBuffer {
 public:
  explicit MfBuffer(uint32_t size) : bytes_(size) {}
  virtual ~MfBuffer() = default;
  uint8_t *Data() { return bytes_.data(); }
  uint32_t GetMaxLength() const { return static_cast<uint32_t>(bytes_.size()); }
  uint32_t GetCurrentLength() const { return length_; }
  void SetCurrentLength(uint32_t length) { length_ = length; }
  // E_NOINTERFACE for a plain buffer.
  virtual HRESULT Lock2D(uint8_t **scan0, int32_t *pitch);

 private:
  std::vector<uint8_t> bytes_;
  uint32_t length_ = 0;
};
using MfBufferPtr = std::shared_ptr<MfBuffer>;

class Mf2DBuffer : public MfBuffer {
 public:
  Mf2DBuffer(uint32_t size, int32_t pitch, uint32_t firstLine) : MfBuffer(size), pitch_(pitch), first_(firstLine) {}
  HRESULT Lock2D(uint8_t **scan0, int32_t *pitch) override;

 private:
  int32_t pitch_;
  uint32_t first_;
};

struct MfSample {
  int64_t time = 0;  // 100-ns units
  int64_t duration = 0;
  std::vector<MfBufferPtr> buffers;
};
using MfSamplePtr = std::shared_ptr<MfSample>;
// A sample of one buffer holding `bytes` (current length = size).
MfSamplePtr MakeSample(const void *bytes, uint32_t size, int64_t time);

// A media type: attributes by key, numbers (frame size and ratios packed
// high:low in 64 bits) or GUIDs.
struct MfMediaType {
  std::map<MfGuid, uint64_t> numbers;
  std::map<MfGuid, MfGuid> guids;
  bool GetGuid(const MfGuid &key, MfGuid *value) const;
  bool GetNumber(const MfGuid &key, uint64_t *value) const;
};
using MfMediaTypePtr = std::shared_ptr<MfMediaType>;
inline uint64_t PackPair(uint32_t high, uint32_t low) { return static_cast<uint64_t>(high) << 32 | low; }

struct MftOutputStreamInfo {
  uint32_t flags;
  uint32_t cbSize;
  uint32_t cbAlignment;
};
struct MftOutputDataBuffer {
  uint32_t streamId;
  MfSamplePtr sample;
  uint32_t status;
};

class MfTransform {
 public:
  virtual ~MfTransform() = default;
  virtual HRESULT ProcessMessage(MftMessage message, uintptr_t param) = 0;
  virtual HRESULT GetInputStatus(uint32_t stream, uint32_t *flags) = 0;
  virtual HRESULT ProcessInput(uint32_t stream, const MfSamplePtr &sample, uint32_t flags) = 0;
  virtual HRESULT GetOutputStatus(uint32_t *flags) = 0;
  virtual HRESULT GetOutputStreamInfo(uint32_t stream, MftOutputStreamInfo *info) = 0;
  virtual HRESULT ProcessOutput(uint32_t flags, uint32_t count, MftOutputDataBuffer *buffers, uint32_t *status) = 0;
  virtual HRESULT SetInputType(uint32_t stream, const MfMediaTypePtr &type, uint32_t flags) = 0;
  virtual HRESULT SetOutputType(uint32_t stream, const MfMediaTypePtr &type, uint32_t flags) = 0;
  virtual HRESULT GetOutputAvailableType(uint32_t stream, uint32_t index, MfMediaTypePtr *type) = 0;
  virtual HRESULT GetInputCurrentType(uint32_t stream, MfMediaTypePtr *type) = 0;
  virtual HRESULT GetOutputCurrentType(uint32_t stream, MfMediaTypePtr *type) = 0;
};
using MfTransformPtr = std::shared_ptr<MfTransform>;

// ---- The registry ----

// (major type, subtype)
struct MftRegisterTypeInfo {
  MfGuid guidMajorType;
  MfGuid guidSubtype;
};

struct MftRegistration {
  MfGuid category;
  MfGuid clsid;
  MftRegisterTypeInfo input;
  MftRegisterTypeInfo output;
  std::function<MfTransformPtr()> create;
};

class MfActivate {
 public:
  explicit MfActivate(MftRegistration registration) : registration_(std::move(registration)) {}
  bool GetGuid(const MfGuid &key, MfGuid *value) const;
  HRESULT ActivateObject(MfTransformPtr *transform) const;

 private:
  MftRegistration registration_;
};
using MfActivatePtr = std::shared_ptr<MfActivate>;

// Adds an entry (after the built-in MJPEG decoder); removed by its CLSID.
void MftRegister(const MftRegistration &registration);
void MftUnregister(const MfGuid &clsid);
// The entries of a category matching both filters (a null filter matches
// all), in registration order.
HRESULT MFTEnumEx(const MfGuid &category, uint32_t flags, const MftRegisterTypeInfo *input,
                  const MftRegisterTypeInfo *output, std::vector<MfActivatePtr> *activates);

// ---- The driver ----

class MfMp4Interface {
 public:
  virtual ~MfMp4Interface() = default;
};

using MfOutputCallback = void (*)(void *user, const MfSamplePtr &sample);

class MfTransformDriver : public MfMp4Interface {
 public:
  // Ends the stream, drains and deletes the driver.
  virtual void Dispose() = 0;
  virtual HRESULT BeginStream() = 0;
  // 1 when the transform does not accept data now.
  virtual HRESULT PushInput(const MfSamplePtr &sample) = 0;
  virtual HRESULT PullOutputs(MfOutputCallback callback, void *user) = 0;
  virtual HRESULT EndStream() = 0;
  virtual HRESULT GetInputType(MfMediaTypePtr *type) = 0;
  virtual HRESULT GetOutputType(MfMediaTypePtr *type) = 0;
};

// A driver held so that its end disposes of it.
using MfTransformDriverPtr = std::shared_ptr<MfTransformDriver>;

MfTransformDriverPtr CreateMftDriver(const MfTransformPtr &transform);
// E_FAIL (and `transform` untouched) when nothing fits.
HRESULT FindTransform(const MfGuid &category, const MftRegisterTypeInfo *input, const MftRegisterTypeInfo *output,
                      MfTransformPtr *transform, const MfGuid *clsid);
// An MJPEG decoder giving YUY2 at that size, or null.
MfTransformDriverPtr CreateMjpegDecoderDriver(uint32_t width, uint32_t height);

// The built-in MJPEG decoder itself (for tests of the transform).
MfTransformPtr CreateMjpegDecoderTransform();

}  // namespace MfMp4

#endif
