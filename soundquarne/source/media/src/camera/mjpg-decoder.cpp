// The camera's MJPEG decoder worker and its decode thread.
//
// Frames circulate: free pool -> decode thread (writes the CPU picture) ->
// output queue -> Dequeue on the main thread (uploads it into the frame's
// texture, hands its surface to the callback) -> free pool. The thread
// waits on the queues' signal, never polls. A thread that finds no
// decoder ends at once with its output closed, so Stop reports it stopped.
#include <cstring>

#include "media-camera.h"

namespace PlayVideo {

namespace {

// Decodes camera samples on a thread of its own while the caller feeds it with Enqueue and
// collects with Dequeue. A slot number stands for a frame, and whoever has taken it from a queue
// has sole use of that frame's pixels until it is pushed on. Start must come first. An ordinary
// end is Stop, repeated with Dequeue until it returns true; ShutDownThread ends at once and throws
// undelivered pictures away. In both, closing the input lets the thread finish what is queued,
// close the output and then set ended_.
constexpr DWORD kFrameLockFlags = D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK;

// Carries the destination through the driver's untyped callback pointer. The done flag tells a
// written picture from a pull that succeeded without one.
struct OutputContext {
  std::vector<uint8_t> *pixels;
  int64_t *time;
  uint32_t width;
  uint32_t height;
  bool done;
};

void CopyFrameToPixels(void *user, const MfMp4::MfSamplePtr &sample) {
  auto *context = static_cast<OutputContext *>(user);
  if (sample == nullptr || sample->buffers.empty()) return;
  MfMp4::MfBuffer &buffer = *sample->buffers[0];
  uint8_t *scan0 = nullptr;
  int32_t pitch = 0;
  if (FAILED(buffer.Lock2D(&scan0, &pitch))) {
    // A plain buffer has no pitch, so its rows are taken as packed, two bytes a pixel. One too
    // short for the picture is left unread and done stays false, which DecodeSample reports as a
    // failure.
    if (buffer.GetCurrentLength() < context->width * context->height * 2) return;
    scan0 = buffer.Data();
    pitch = static_cast<int32_t>(context->width * 2);
  }
  ConvertYuy2ToXrgb(context->pixels->data(), static_cast<int32_t>(context->width * 4), scan0, pitch, context->width,
                    context->height);
  *context->time = sample->time;
  context->done = true;
}

// The surface comes with a reference that the caller must release; it is null when there is no
// texture.
IDirect3DSurface9 *GetSurfaceLevel0(IDirect3DTexture9 *texture) {
  IDirect3DSurface9 *surface = nullptr;
  if (texture != nullptr) texture->GetSurfaceLevel(0, &surface);
  return surface;
}

}  // namespace

void QueueSignal::Notify() {
  // The lock is taken although nothing is changed, so that a wake-up cannot slip between a
  // waiter's test and its sleep when that test is made under the same mutex.
  std::lock_guard<std::mutex> lock(mutex_);
  changed_.notify_all();
}

// All three queues share one signal, so a single wait can depend on the state of any of them.
CAsyncMJpgFrameDecoderCpu::CAsyncMJpgFrameDecoderCpu() : input_(&signal_), output_(&signal_), freePool_(&signal_) {}

CAsyncMJpgFrameDecoderCpu::~CAsyncMJpgFrameDecoderCpu() {
  // The thread has to be gone before the frames are, because it writes into their pixels.
  ShutDownThread();
  ReleaseFrames();
  if (device_ != nullptr) device_->Release();
}

void CAsyncMJpgFrameDecoderCpu::ShutDownThread() {
  if (!thread_.joinable()) return;
  input_.Close();
  for (;;) {
    DecodedFrame frame = {};
    // Emptying the output and returning the slots keeps the thread moving. With the output full or
    // the pool empty it could not decode its remaining samples, and so would not reach its end.
    while (output_.Front(&frame)) {
      output_.PopFront();
      freePool_.Push(frame.slot);
    }
    if (output_.IsClosedAndEmpty() && ended_) break;
    signal_.WaitUntil([this] { return ended_ || output_.Size() > 0; });
  }
  thread_.join();
}

void CAsyncMJpgFrameDecoderCpu::ReleaseFrames() {
  for (PoolFrame &frame : frames_)
    if (frame.texture != nullptr) frame.texture->Release();
  frames_.clear();
}

bool CAsyncMJpgFrameDecoderCpu::Start(IDirect3DDevice9 *device, uint32_t width, uint32_t height) {
  ShutDownThread();
  driver_ = MfMp4::CreateMjpegDecoderDriver(width, height);
  if (driver_ == nullptr) return false;
  driver_->BeginStream();
  // The new reference is taken before the old one is dropped, so restarting on the same device
  // cannot free it in between.
  if (device != nullptr) device->AddRef();
  if (device_ != nullptr) device_->Release();
  device_ = device;
  width_ = width;
  height_ = height;
  input_.Clear();
  output_.Clear();
  freePool_.Clear();
  ReleaseFrames();
  frames_.resize(kPoolFrames);
  for (int32_t slot = 0; slot < kPoolFrames; slot++) {
    PoolFrame &frame = frames_[slot];
    frame.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    // The texture is dynamic because Dequeue locks it with D3DLOCK_DISCARD, which Direct3D 9
    // allows only for dynamic textures.
    if (device_ == nullptr || FAILED(device_->CreateTexture(width, height, 1, D3DUSAGE_DYNAMIC, D3DFMT_X8R8G8B8,
                                                            D3DPOOL_DEFAULT, &frame.texture, nullptr)))
      continue;  // a frame without a texture stays out of the pool
    freePool_.Push(slot);
  }
  // Cleared before the thread starts: a value left from an earlier run would end waits at once,
  // and clearing it later could wipe out the new thread's own end mark.
  ended_ = false;
  thread_ = std::thread(&CAsyncMJpgFrameDecoderCpu::DecodeThreadMain, this);
  return true;
}

// Does not wait. When kMaxWaitingSamples are already queued the sample is refused, and the caller
// decides whether to drop it.
bool CAsyncMJpgFrameDecoderCpu::Enqueue(const MfMp4::MfSamplePtr &sample) {
  if (sample == nullptr || input_.Size() >= kMaxWaitingSamples) return false;
  input_.Push(sample);
  return true;
}

// Needs room in the output, a sample and a free slot. Only the decode thread uses these up, while
// the other side adds to them, so once true this stays true until that thread acts; that is why it
// can pop without testing again.
bool CAsyncMJpgFrameDecoderCpu::CanDecode() {
  return output_.Size() < kMaxWaitingFrames && input_.Size() > 0 && freePool_.Size() > 0;
}

void CAsyncMJpgFrameDecoderCpu::DecodeThreadMain() {
  // The start's driver only proved a decoder exists; the thread uses its own.
  driver_.reset();
  driver_ = MfMp4::CreateMjpegDecoderDriver(width_, height_);
  if (driver_ != nullptr) driver_->BeginStream();
  while (driver_ != nullptr) {
    signal_.WaitUntil([this] { return input_.IsClosedAndEmpty() || CanDecode(); });
    if (input_.IsClosedAndEmpty()) break;
    MfMp4::MfSamplePtr sample;
    int32_t slot = 0;
    // Raised before the pops. Raised after them, there would be a stretch in which the sample is
    // neither queued nor marked as in work, which WaitIdle's test takes for idle.
    busy_ = true;
    input_.Front(&sample);
    freePool_.Front(&slot);
    freePool_.PopFront();
    input_.PopFront();
    int64_t time = 0;
    if (DecodeSample(sample, &frames_[slot], &time)) {
      output_.Push({slot, time});
    } else {
      freePool_.Push(slot);
      // A failed picture costs its slot nothing, but the decoder is replaced so that no leftover
      // state reaches the next sample. If no new one can be made, the loop ends and the output is
      // closed.
      driver_ = MfMp4::CreateMjpegDecoderDriver(width_, height_);
      if (driver_ != nullptr) driver_->BeginStream();
    }
    busy_ = false;
    // The push above woke waiters while busy_ was still set, so they need this second wake-up to
    // see it cleared.
    signal_.Notify();
  }
  driver_.reset();
  // Closing comes before ended_, so whoever sees ended_ set can rely on the output being closed.
  output_.Close();
  ended_ = true;
  signal_.Notify();
}

bool CAsyncMJpgFrameDecoderCpu::DecodeSample(const MfMp4::MfSamplePtr &sample, PoolFrame *frame, int64_t *time) {
  if (FAILED(driver_->PushInput(sample))) return false;
  OutputContext context = {&frame->pixels, time, width_, height_, false};
  if (FAILED(driver_->PullOutputs(&CopyFrameToPixels, &context))) return false;
  return context.done;
}

// Idle means that no decode can go on now. Samples may still be waiting if the output is full or
// no slot is free.
void CAsyncMJpgFrameDecoderCpu::WaitIdle() {
  signal_.WaitUntil([this] { return ended_ || (!busy_ && !CanDecode()); });
}

// Returns false while frames are undelivered or the thread is still working. The caller goes on
// calling Dequeue, which frees slots, and asks again.
bool CAsyncMJpgFrameDecoderCpu::Stop() {
  if (!thread_.joinable()) return true;
  input_.Close();
  if (!output_.IsClosedAndEmpty()) return false;
  // The thread closes its output as its last step but one, so it is a
  // moment from its end here.
  signal_.WaitUntil([this] { return ended_.load(); });
  thread_.join();
  return true;
}

// False means that the stream has ended. True also covers the case where no frame is ready yet, so
// only the callback shows that one was delivered.
bool CAsyncMJpgFrameDecoderCpu::Dequeue(DecodedFrameCallback callback, void *user) {
  if (output_.IsClosedAndEmpty()) return false;
  DecodedFrame frame = {};
  if (!output_.Front(&frame)) return true;
  output_.PopFront();
  PoolFrame &pool = frames_[frame.slot];
  D3DLOCKED_RECT locked = {};
  if (SUCCEEDED(pool.texture->LockRect(0, &locked, nullptr, kFrameLockFlags))) {
    // Copied row by row because the texture's pitch may be larger than width * 4.
    for (uint32_t y = 0; y < height_; y++)
      std::memcpy(static_cast<uint8_t *>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch,
                  pool.pixels.data() + static_cast<size_t>(y) * width_ * 4, static_cast<size_t>(width_) * 4);
    pool.texture->UnlockRect(0);
  }
  if (callback != nullptr) {
    IDirect3DSurface9 *surface = GetSurfaceLevel0(pool.texture);
    callback(user, surface, frame.time);
    if (surface != nullptr) surface->Release();
  }
  // The slot goes back only after the callback, since the texture may be overwritten once the slot
  // is used again. A callback that needs the picture for longer must copy it.
  freePool_.Push(frame.slot);
  return true;
}

namespace {

struct CopyContext {
  IDirect3DSurface9 *destination;
  int64_t *time;
  bool done;
};

void CopyDecodedFrame(void *user, IDirect3DSurface9 *surface, int64_t time) {
  auto *context = static_cast<CopyContext *>(user);
  // Set even when there is no surface to copy to: the frame has been taken from the queue either
  // way, and its time is still reported.
  context->done = true;
  if (context->destination != nullptr && surface != nullptr) {
    IDirect3DDevice9 *device = nullptr;
    if (SUCCEEDED(surface->GetDevice(&device))) {
      device->StretchRect(surface, nullptr, context->destination, nullptr, D3DTEXF_LINEAR);
      device->Release();
    }
  }
  if (context->time != nullptr) *context->time = time;
}

}  // namespace

bool CCpuMjpgDecoderImpl::Dequeue(IDirect3DSurface9 *destination, int64_t *time) {
  CopyContext context = {destination, time, false};
  worker_.Dequeue(&CopyDecodedFrame, &context);
  // The worker's result is ignored because it is also true when no frame was ready; done is set
  // only when one was taken.
  return context.done;
}

}  // namespace PlayVideo
