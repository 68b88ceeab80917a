// The transform driver: one transform on stream 0, begun, fed, drained and
// ended through its messages; and the search that finds transforms.
#include "media-mf.h"

namespace MfMp4 {

namespace {

// Wraps one transform so that callers deal in samples rather than messages and status flags. A
// caller gets a driver from CreateMjpegDecoderDriver, which finds a transform and settles its
// types, or wraps its own with CreateMftDriver; it then calls BeginStream, and alternates
// PushInput with PullOutputs. Dropping the last shared pointer runs Dispose, which ends the stream
// before the driver goes. The transform is the only state, so what is waiting or ready is asked of
// it each time.
class MftDriverImpl final : public MfTransformDriver {
 public:
  explicit MftDriverImpl(MfTransformPtr transform) : transform_(std::move(transform)) {}

  void Dispose() override {
    EndStream();
    delete this;
  }

  HRESULT BeginStream() override {
    const HRESULT rc = transform_->ProcessMessage(MFT_MESSAGE_NOTIFY_BEGIN_STREAMING, 0);
    if (FAILED(rc)) return rc;
    return transform_->ProcessMessage(MFT_MESSAGE_NOTIFY_START_OF_STREAM, 0);
  }

  // S_FALSE means that the transform is full and the sample was not taken. It passes SUCCEEDED, so
  // a caller that must know has to compare for it; pulling the outputs first makes room.
  HRESULT PushInput(const MfSamplePtr &sample) override {
    uint32_t status = 0;
    const HRESULT rc = transform_->GetInputStatus(0, &status);
    if (FAILED(rc)) return rc;
    if ((status & MFT_INPUT_STATUS_ACCEPT_DATA) == 0) return S_FALSE;
    return transform_->ProcessInput(0, sample, 0);
  }

  // Runs until the transform reports nothing ready. With the built-in decoder that is one picture
  // per pushed sample: the first pass decodes it, and the second finds the flag clear and returns
  // S_OK.
  HRESULT PullOutputs(MfOutputCallback callback, void *user) override {
    for (;;) {
      uint32_t status = 0;
      HRESULT rc = transform_->GetOutputStatus(&status);
      if (FAILED(rc)) return rc;
      if ((status & MFT_OUTPUT_STATUS_SAMPLE_READY) == 0) return S_OK;
      MftOutputStreamInfo info = {};
      rc = transform_->GetOutputStreamInfo(0, &info);
      if (FAILED(rc)) return rc;
      MftOutputDataBuffer output = {0, nullptr, 0};
      // A transform that can supply its own samples gets a null one to fill in. Otherwise a new
      // sample is made on each pass, so a callback may keep the one it was given without the next
      // picture overwriting it.
      if ((info.flags & (MFT_OUTPUT_STREAM_PROVIDES_SAMPLES | MFT_OUTPUT_STREAM_CAN_PROVIDE_SAMPLES)) == 0) {
        output.sample = std::make_shared<MfSample>();
        auto buffer = std::make_shared<MfBuffer>(info.cbSize);
        buffer->SetCurrentLength(info.cbSize);
        output.sample->buffers.push_back(std::move(buffer));
      }
      uint32_t processStatus = 0;
      rc = transform_->ProcessOutput(0, 1, &output, &processStatus);
      if (SUCCEEDED(rc) && callback != nullptr) callback(user, output.sample);
      // A call for more input is no error here; the loop goes round and lets the output status
      // decide whether to stop.
      if (FAILED(rc) && rc != MF_E_TRANSFORM_NEED_MORE_INPUT) return rc;
    }
  }

  HRESULT EndStream() override {
    HRESULT rc = transform_->ProcessMessage(MFT_MESSAGE_NOTIFY_END_OF_STREAM, 0);
    if (FAILED(rc)) return rc;
    rc = transform_->ProcessMessage(MFT_MESSAGE_NOTIFY_END_STREAMING, 0);
    if (FAILED(rc)) return rc;
    return transform_->ProcessMessage(MFT_MESSAGE_COMMAND_DRAIN, 0);
  }

  HRESULT GetInputType(MfMediaTypePtr *type) override { return transform_->GetInputCurrentType(0, type); }
  HRESULT GetOutputType(MfMediaTypePtr *type) override { return transform_->GetOutputCurrentType(0, type); }

 private:
  // Private, so that deletion goes through Dispose and the stream is ended first.
  ~MftDriverImpl() override = default;
  MfTransformPtr transform_;
};

void DisposeDriver(MfTransformDriver *driver) {
  if (driver != nullptr) driver->Dispose();
}

}  // namespace

MfTransformDriverPtr CreateMftDriver(const MfTransformPtr &transform) {
  if (transform == nullptr) return nullptr;
  // The custom deleter is needed because the destructor cannot be reached from outside the class.
  return MfTransformDriverPtr(new MftDriverImpl(transform), &DisposeDriver);
}

// Takes the first registered match, or the first with the given clsid when there is one. If that
// one fails to activate, its error is returned and later matches are not tried; E_FAIL means that
// nothing matched.
HRESULT FindTransform(const MfGuid &category, const MftRegisterTypeInfo *input, const MftRegisterTypeInfo *output,
                      MfTransformPtr *transform, const MfGuid *clsid) {
  std::vector<MfActivatePtr> activates;
  MFTEnumEx(category, kEnumAllButHardware, input, output, &activates);
  for (const MfActivatePtr &activate : activates) {
    MfGuid id = {};
    if (clsid == nullptr || (activate->GetGuid(MFT_TRANSFORM_CLSID_Attribute, &id) && id == *clsid))
      return activate->ActivateObject(transform);
  }
  return E_FAIL;
}

MfTransformDriverPtr CreateMjpegDecoderDriver(uint32_t width, uint32_t height) {
  const MftRegisterTypeInfo input = {MFMediaType_Video, MFVideoFormat_MJPG};
  const MftRegisterTypeInfo output = {MFMediaType_Video, MFVideoFormat_YUY2};
  MfTransformPtr transform;
  if (FAILED(FindTransform(MFT_CATEGORY_VIDEO_DECODER, &input, &output, &transform, nullptr))) return nullptr;
  auto type = std::make_shared<MfMediaType>();
  type->guids[MF_MT_MAJOR_TYPE] = MFMediaType_Video;
  type->guids[MF_MT_SUBTYPE] = MFVideoFormat_MJPG;
  // The width goes in the high 32 bits and the height in the low: 1280 x 720 becomes
  // 0x00000500000002D0.
  type->numbers[MF_MT_FRAME_SIZE] = PackPair(width, height);
  type->numbers[MF_MT_FRAME_RATE] = PackPair(1000, 1);
  type->numbers[MF_MT_PIXEL_ASPECT_RATIO] = PackPair(1, 1);
  // The input type must be set first, since the built-in decoder offers no output type until it
  // has one.
  if (FAILED(transform->SetInputType(0, type, 0))) return nullptr;
  for (uint32_t index = 0;; index++) {
    MfMediaTypePtr offered;
    // This is also how the loop ends: past the last offered type the call fails, and no driver is
    // made.
    if (FAILED(transform->GetOutputAvailableType(0, index, &offered))) return nullptr;
    MfGuid subtype = {};
    if (!offered->GetGuid(MF_MT_SUBTYPE, &subtype) || !(subtype == MFVideoFormat_YUY2)) continue;
    if (FAILED(transform->SetOutputType(0, offered, 0))) return nullptr;
    return CreateMftDriver(transform);
  }
}

}  // namespace MfMp4
