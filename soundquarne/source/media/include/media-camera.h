// The camera chain: compressed MJPEG samples from the camera device's
// capture, decoded on a thread of their own (PlayVideo::CAsyncMjpgDecoder),
// straightened through a warp mesh (PlayVideo::CameraDistortionCorrector)
// into a texture the 2D engine shows (PlayVideoApp::SimpleCameraPreviewTexture),
// and the camera's image properties (PlayVideoApp::CameraProcAmpController).
//
// Threads: everything here is for the main thread, which owns every device
// object; the decode thread only fills CPU frames.
#ifndef MEDIA_CAMERA_H
#define MEDIA_CAMERA_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "d3d9lite/d3d9.h"
#include "device-rgb-camera.h"
#include "media-mf.h"
#include "tl2d-ixa-texture.h"

// ---- What the camera device's capture object offers ----

class CameraProperty {
 public:
  virtual ~CameraProperty() = default;
  virtual int32_t GetRangeValue() = 0;  // kept, never used
  virtual int32_t GetMinimum() = 0;
  virtual int32_t GetStep() = 0;
  virtual int32_t GetMaximum() = 0;
  virtual bool SupportsAutomatic() = 0;
  virtual bool Get(int32_t *value, bool *automatic) = 0;
  virtual bool Set(int32_t value, bool automatic) = 0;
};

class CameraProcAmp {
 public:
  virtual ~CameraProcAmp() = default;
  virtual CameraProperty *GetProperty(int32_t key) = 0;
};

class CameraCapture : public CRgbCamera {
 public:
  // False when the camera reports an error; either pointer may be null.
  virtual bool CheckError(int32_t *error, int32_t *detail) = 0;
  // The newest compressed sample (times in 100-ns units on the capture
  // clock), or null.
  virtual MfMp4::MfSamplePtr GetLatestSample() = 0;
  virtual CameraProcAmp *GetProcAmp() = 0;
  virtual int64_t GetClockTime() = 0;
};

// The capture object of the camera device, or null.
CameraCapture *GetCameraCapture();

// The capture stand-in: MJPEG samples at 1280 x 720, 30 a second on the
// clock (100-ns units; null: a steady clock), either the JPEG pictures of
// a file one after another (looping) or a moving pattern encoded here,
// with a property set of the nine image properties.
struct CaptureStandInConfig {
  // Empty: the moving pattern.
  std::string jpegFile;
  int64_t (*clock)(void *argument) = nullptr;
  void *clockArgument = nullptr;
};
// Null when the file holds no JPEG picture.
CameraCapture *CreateCameraCaptureStandIn(const CaptureStandInConfig &config);

namespace PlayVideo {

class InterfaceClass {
 public:
  virtual ~InterfaceClass() = default;
};

class IUncopyable {
 protected:
  IUncopyable() = default;
  ~IUncopyable() = default;

 public:
  IUncopyable(const IUncopyable &) = delete;
  IUncopyable &operator=(const IUncopyable &) = delete;
};

// YUY2 rows to X8R8G8B8 rows, 8 pixels a step in BT.601 limited range; the
// last width mod 8 pixels of each row are left as they are. Pitches are
// signed byte counts.
void ConvertYuy2ToXrgb(uint8_t *destination, int32_t destinationPitch, const uint8_t *source, int32_t sourcePitch,
                       uint32_t width, uint32_t height);

// Wakes the decode thread and its owner when a queue changes.
class QueueSignal {
 public:
  void Notify();
  // Waits until `ready` holds (checked under the signal's lock).
  template <typename Ready>
  void WaitUntil(Ready ready) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, ready);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
};

// The thread-safe first-in first-out queue of the decoder; every operation
// takes its lock for its whole duration and, when it changes the queue,
// notifies the signal afterwards.
template <typename T>
class LockedQueue {
 public:
  explicit LockedQueue(QueueSignal *signal) : signal_(signal) {}
  void Push(T value) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (closed_) return;
      items_.push_back(std::move(value));
    }
    signal_->Notify();
  }
  bool Front(T *value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (items_.empty()) return false;
    *value = items_.front();
    return true;
  }
  void PopFront() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!items_.empty()) items_.pop_front();
    }
    signal_->Notify();
  }
  size_t Size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size();
  }
  void Close() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closed_ = true;
    }
    signal_->Notify();
  }
  bool IsClosedAndEmpty() {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_ && items_.empty();
  }
  void Clear() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      items_.clear();
      closed_ = false;
    }
    signal_->Notify();
  }

 private:
  QueueSignal *signal_;
  std::mutex mutex_;
  std::deque<T> items_;
  bool closed_ = false;
};

struct DecodedFrame {
  int32_t slot;  // which of the pool's frames
  int64_t time;  // 100-ns units
};

using DecodedFrameCallback = void (*)(void *user, IDirect3DSurface9 *surface, int64_t time);

// The worker: up to 3 samples waiting, up to 3 decoded frames waiting, 4
// frames in all, each a CPU picture the decode thread writes and a
// dynamic texture the main thread uploads it into when it is taken.
class CAsyncMJpgFrameDecoderCpu : private IUncopyable {
 public:
  static constexpr size_t kMaxWaitingSamples = 3;
  static constexpr size_t kMaxWaitingFrames = 3;
  static constexpr int32_t kPoolFrames = 4;

  CAsyncMJpgFrameDecoderCpu();
  virtual ~CAsyncMJpgFrameDecoderCpu();
  // True when the decode thread was started (a decoder exists for the size).
  virtual bool Start(IDirect3DDevice9 *device, uint32_t width, uint32_t height);
  // False for a null sample or while 3 samples wait.
  virtual bool Enqueue(const MfMp4::MfSamplePtr &sample);
  // Closes the input; true once the thread has ended and every frame has
  // been taken. Never blocks.
  virtual bool Stop();
  // False only once the output is closed and empty; takes at most one frame.
  virtual bool Dequeue(DecodedFrameCallback callback, void *user);

  // Waits until the thread can do no more for now: its output is full,
  // or it has no sample or no free frame to decode into, or it has ended.
  void WaitIdle();

 private:
  struct PoolFrame {
    std::vector<uint8_t> pixels;
    IDirect3DTexture9 *texture = nullptr;
  };

  void DecodeThreadMain();
  bool DecodeSample(const MfMp4::MfSamplePtr &sample, PoolFrame *frame, int64_t *time);
  void ShutDownThread();
  void ReleaseFrames();
  bool CanDecode();

  uint32_t width_ = 0;
  uint32_t height_ = 0;
  MfMp4::MfTransformDriverPtr driver_;
  IDirect3DDevice9 *device_ = nullptr;
  QueueSignal signal_;
  LockedQueue<MfMp4::MfSamplePtr> input_;
  LockedQueue<DecodedFrame> output_;
  LockedQueue<int32_t> freePool_;
  std::vector<PoolFrame> frames_;
  std::thread thread_;
  std::atomic<bool> ended_{true};
  std::atomic<bool> busy_{false};
};

class CAsyncMjpgDecoder : private IUncopyable, public InterfaceClass {
 public:
  virtual bool Start(IDirect3DDevice9 *device, uint32_t width, uint32_t height) = 0;
  virtual bool Enqueue(const MfMp4::MfSamplePtr &sample) = 0;
  // True exactly when a frame was taken: it is copied into `destination`
  // with a linear-filtered StretchRect and its time stored.
  virtual bool Dequeue(IDirect3DSurface9 *destination, int64_t *time) = 0;
};

class CCpuMjpgDecoderImpl final : public CAsyncMjpgDecoder {
 public:
  bool Start(IDirect3DDevice9 *device, uint32_t width, uint32_t height) override {
    return worker_.Start(device, width, height);
  }
  bool Enqueue(const MfMp4::MfSamplePtr &sample) override { return worker_.Enqueue(sample); }
  bool Dequeue(IDirect3DSurface9 *destination, int64_t *time) override;
  CAsyncMJpgFrameDecoderCpu &Worker() { return worker_; }

 private:
  CAsyncMJpgFrameDecoderCpu worker_;
};

// ---- Distortion correction ----

struct DistortionVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
  uint32_t pad;
};
static_assert(sizeof(DistortionVertex) == 32, "a mesh vertex is 32 bytes");

constexpr int32_t kMeshColumns = 33;
constexpr int32_t kMeshRows = 17;
constexpr uint32_t kMeshVertices = kMeshColumns * kMeshRows;  // 561
constexpr uint32_t kMeshTriangles = (kMeshColumns - 1) * (kMeshRows - 1) * 2;  // 1024

struct DistortionMesh {
  D3DPRIMITIVETYPE primitiveType;
  IDirect3DVertexBuffer9 *vertexBuffer;
  IDirect3DIndexBuffer9 *indexBuffer;
  uint32_t vertexFormat;
  uint32_t vertexCount;
  uint32_t stride;
  uint32_t primitiveCount;
};

// The warp table in the portrait frame (720 x 1280) and its indices.
const DistortionVertex *DistortionTable();
const uint16_t *DistortionIndices();
// A table entry turned a quarter into the landscape target: x = the
// entry's y, y = 720 - the entry's x.
DistortionVertex ToLandscape(const DistortionVertex &entry);

DistortionMesh CreateDistortionMesh(IDirect3DDevice9 *device);
void DrawDistortionMesh(IDirect3DDevice9 *device, IDirect3DTexture9 *source, IDirect3DTexture9 *destination,
                        const DistortionMesh &mesh);

class CameraDistortionCorrector : private IUncopyable, public InterfaceClass {
 public:
  // Draws the source through the mesh into level 0 of the destination;
  // the device's targets and states are left as they were, and no scene
  // is begun.
  virtual void Correct(IDirect3DTexture9 *source, IDirect3DTexture9 *destination) = 0;
};

class CameraDistortionCorrectorImpl final : public CameraDistortionCorrector {
 public:
  explicit CameraDistortionCorrectorImpl(IDirect3DDevice9 *device) : mesh_(CreateDistortionMesh(device)) {}
  ~CameraDistortionCorrectorImpl() override;
  void Correct(IDirect3DTexture9 *source, IDirect3DTexture9 *destination) override;
  const DistortionMesh &GetMesh() const { return mesh_; }

 private:
  DistortionMesh mesh_;
};

}  // namespace PlayVideo

namespace PlayVideoApp {

struct CameraPropertyInfo {
  const char *name;
  int32_t minimum;
  int32_t maximum;
  int32_t rangeValue;
  int32_t step;
  bool automaticSupported;
};

struct CameraPropertyValue {
  int32_t value;
  bool automatic;
};

class CameraProcAmpController {
 public:
  // Reads what the camera reports; zeros without a camera.
  CameraProcAmpController();
  void SetValue(int32_t key, int32_t value, bool automatic);
  std::vector<int32_t> GetKeys() const;
  void Step(int32_t key, int32_t count);
  void ToggleAutomatic(int32_t key);
  void Reset(int32_t key) { ToggleAutomatic(key); }
  void ApplyAll();

  std::map<int32_t, CameraPropertyInfo> information;
  std::map<int32_t, CameraPropertyValue> current;
  std::map<int32_t, CameraPropertyValue> defaults;
};

struct CameraFrameStats {
  int32_t enqueueFailures;
  int32_t delayedFrames;
  int32_t cameraErrors;
  int32_t droppedFrames;
  int32_t shownFrames;
};

class SimpleCameraPreviewTexture {
 public:
  static constexpr uint32_t kWidth = 1280;
  static constexpr uint32_t kHeight = 720;

  SimpleCameraPreviewTexture();
  ~SimpleCameraPreviewTexture();
  SimpleCameraPreviewTexture(const SimpleCameraPreviewTexture &) = delete;
  SimpleCameraPreviewTexture &operator=(const SimpleCameraPreviewTexture &) = delete;

  // Once a frame on the owner's thread.
  void Update();
  TL2D::IxaTexture *GetTexture() const { return display_.get(); }
  CameraFrameStats GetFrameStats() const { return stats_; }
  // The last shown frame's time minus the capture clock's now, in ms;
  // -99999.0 without a camera.
  double GetFrameAgeMs() const;
  PlayVideo::CCpuMjpgDecoderImpl &Decoder() { return *decoder_; }

 private:
  std::shared_ptr<PlayVideo::CCpuMjpgDecoderImpl> decoder_;
  std::shared_ptr<PlayVideo::CameraDistortionCorrectorImpl> corrector_;
  int64_t lastEnqueuedTime_ = 0;
  IDirect3DTexture9 *staging_ = nullptr;
  TL2D::IxaTexturePtr display_;
  int64_t lastShownTime_ = 0;
  CameraFrameStats stats_ = {};
};

}  // namespace PlayVideoApp

// ---- What the test and QC screens use ----

using CameraTexture = PlayVideoApp::SimpleCameraPreviewTexture;
// The camera chain and its shared texture.
std::shared_ptr<CameraTexture> CreateCameraPipeline();

#endif
