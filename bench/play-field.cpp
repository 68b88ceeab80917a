// One frame of the play's 3D field on the recording device: the play
// camera turned and its view rebuilt, the button bed's tilt, its four
// morph weights blended into its 142 vertices and its world matrix, the
// laser bed following that shape with its own matrix, and the backdrop's
// texture scroll over its 36 vertices with its rolled world matrix; beside
// GLM computing the same matrices and blends in plain loops over plain
// arrays. Reports microseconds per frame and the ratio of the two.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "d3d9lite/host_device.h"
#include "play-field.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"

namespace {

constexpr int kDomeVertices = 36;

// Both benchmarks call this with their own frame count, so frame n has the same camera angle in
// each. The angle swings 0.2 radians either side of kPlayCameraAngle and repeats after about 628
// frames.
float AngleOf(int64_t frame) { return kPlayCameraAngle + 0.2f * std::sin((float)frame * 0.01f); }
// The weights stay between 0 and 1. The index shifts the phase, so the targets differ within a
// frame: at frame 0, target 0 has 0.5 and target 1 about 0.92.
float WeightOf(int64_t frame, int i) { return 0.5f + 0.5f * std::sin((float)frame * 0.02f + (float)i); }

// The engine on a recording device with the play camera, both beds over a
// small lane texture and a dome backdrop.
class Field {
 public:
  Field() {
    d3d9lite::DeviceConfig config;
    config.trace = [](const std::string &) {};
    if (d3d9lite::CreateDevice(config, &device_) != D3D_OK) return;
    TL2D::SetTextureDevice(device_);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    if (TL2D::SystemInitialize(device_) != 1) return;
    Set3dDevice();
    // The loop runs over the addresses of the members, so CreateTexture fills the members
    // themselves.
    for (IDirect3DTexture9 **t : {&lane_, &textures_[0], &textures_[1]})
      device_->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, t, nullptr);
    camera_.InitPlayCamera();
    geo_ = new cBillboardGeoBed;
    air_ = new cBillboardAirBed;
    back_ = new CBack3d;
    model_ = new CBackModel;
    const FieldVertex *dome = BackdropMeshVertices(kMeshDome);
    // The chain stops at the first setup that fails and leaves ready_ false. The order matters:
    // the laser bed is handed the button bed, and the backdrop is handed the model, so each comes
    // after what it takes.
    ready_ = geo_->Setup(lane_, &camera_, nullptr) && air_->Setup(nullptr, lane_, &camera_, geo_) &&
             model_->Create(dome, kDomeVertices, textures_[0]) && back_->Setup(model_, dome);
    back_->textures[0] = textures_[0];
    back_->textures[1] = textures_[1];
    back_->scrollSpeed = 0.01f;
  }
  ~Field() {
    // The two textures are released further down through this class's own pointers, so the
    // backdrop gives up its copies before it is deleted.
    back_->textures[0] = back_->textures[1] = nullptr;
    // Users go before what they were set up with: the backdrop before its model, the laser bed
    // before the button bed. The camera is a member, so it outlives all of these deletes.
    delete back_;
    delete model_;
    delete air_;
    delete geo_;
    for (IDirect3DTexture9 *t : {lane_, textures_[0], textures_[1]})
      if (t) t->Release();
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    TL2D::SetTextureDevice(nullptr);
    if (device_) device_->Release();
  }
  bool Ready() const { return ready_; }

  // The order carries the data: the tilt reads the angle just set, the weights are in place before
  // the button bed updates, and the laser bed updates after the bed it follows. ClearMorphChanged
  // waits until both beds have run.
  void Frame(int64_t frame) {
    camera_.SetAngle(AngleOf(frame));
    camera_.UpdateView();
    geo_->SetCameraTilt(camera_.GetAngle());
    for (int i = 0; i < kMorphTargets; i++) SetMorphWeight(i, WeightOf(frame, i));
    geo_->Update();
    air_->Update();
    ClearMorphChanged();
    // The roll climbs from 0 to 0.099 and starts again every 100 frames; frame 250 gives 0.05. The
    // GLM loop uses the same formula.
    back_->extraRoll = 0.001f * (float)(frame % 100);
    back_->Update((int32_t)(frame & 1));
    benchmark::DoNotOptimize(back_->model->world);
  }

 private:
  IDirect3DDevice9 *device_ = nullptr;
  IDirect3DTexture9 *lane_ = nullptr, *textures_[2] = {};
  cCamera3d camera_;
  cBillboardGeoBed *geo_ = nullptr;
  cBillboardAirBed *air_ = nullptr;
  CBack3d *back_ = nullptr;
  CBackModel *model_ = nullptr;
  bool ready_ = false;
};

void BM_PlayFieldFrame(benchmark::State &state) {
  // Built before the timed loop and destroyed after it, so neither setup nor teardown counts
  // towards the frame time.
  Field field;
  if (!field.Ready()) {
    state.SkipWithError("the field cannot be set up");
    return;
  }
  int64_t frame = 0;
  for (auto _ : state) field.Frame(frame++);
}
BENCHMARK(BM_PlayFieldFrame)->Unit(benchmark::kMicrosecond);

// S x Rz x Ry x Rx x T in GLM's column form.
glm::mat4 World(glm::vec3 scale, glm::vec3 rotation, glm::vec3 position) {
  // GLM multiplies each new transform on the right, so a vertex meets them in reverse: scale, then
  // Z, Y and X rotation, and the translation last, unscaled. With a scale of 60 and a y position
  // of -7, y = 1 ends at 53.
  glm::mat4 m = glm::translate(glm::mat4(1), position);
  m = glm::rotate(m, rotation.x, glm::vec3(1, 0, 0));
  m = glm::rotate(m, rotation.y, glm::vec3(0, 1, 0));
  m = glm::rotate(m, rotation.z, glm::vec3(0, 0, 1));
  return glm::scale(m, scale);
}

void BM_PlayFieldGlm(benchmark::State &state) {
  const FieldVertex *base = GeoBedMesh();
  // The mesh is copied into plain arrays ahead of the loop, so the timed part holds only
  // arithmetic.
  glm::vec3 basePositions[kGeoBedVertices], offsets[kMorphTargets][kGeoBedVertices];
  for (int i = 0; i < kGeoBedVertices; i++) {
    basePositions[i] = {base[i].x, base[i].y, base[i].z};
    for (int t = 0; t < kMorphTargets; t++) {
      const D3DXVECTOR3 &o = GeoBedMorphOffsets(t)[i];
      offsets[t][i] = {o.x, o.y, o.z};
    }
  }
  const FieldVertex *dome = BackdropMeshVertices(kMeshDome);
  float baseV[kDomeVertices], v[kDomeVertices];
  for (int i = 0; i < kDomeVertices; i++) baseV[i] = dome[i].v;
  glm::vec3 shape[kGeoBedVertices], air[kAirBedVertices];
  // The tangent of 45 degrees makes t about 1, so the near window runs from -2 to 2 across and
  // from about -1.303 to 0.697 upwards, off centre. It never changes, so it is built once.
  float t = std::tan(3.14159265f / 4), scroll = 0;
  glm::mat4 projection = glm::frustumLH_ZO(-2 * t, 2 * t, -t - 0.3033854f, t - 0.3033854f, 1.0f, 5000.0f);
  int64_t frame = 0;
  for (auto _ : state) {
    float a = AngleOf(frame);
    // The eye moves on a circle around the origin in the YZ plane. The up vector below turns with
    // it and stays at right angles to the line of sight, so the view matrix is defined at every
    // angle.
    glm::vec3 eye(0, std::sin(a) * kPlayCameraRadius, -std::cos(a) * kPlayCameraRadius);
    glm::mat4 viewProjection =
        projection * glm::lookAtLH(eye, glm::vec3(0), glm::vec3(0, std::cos(a), std::sin(a)));
    // The bed sinks only while the angle is under 0.15: at 0.05 the drop is -7, and it reaches 0
    // at 0.15 without a jump.
    float drop = a < 0.15f ? (0.15f - a) * -70.0f : 0.0f;
    float w[kMorphTargets];
    for (int i = 0; i < kMorphTargets; i++) w[i] = WeightOf(frame, i);
    for (int i = 0; i < kGeoBedVertices; i++) {
      glm::vec3 p = basePositions[i];
      for (int k = 0; k < kMorphTargets; k++) p += w[k] * offsets[k][i];
      shape[i] = p;
    }
    glm::mat4 geoWorld = World({60, 60, 779.4f}, glm::vec3(0), {0, drop, 0});
    for (int k = 0; k < kAirBedVertices / 2; k++) {
      // Spreads the laser bed's vertex pairs over the button bed's 71 pairs by integer division.
      // The last k gives 70, the last pair, as long as the divisor is above 8; a smaller one would
      // let the added 8 push the index past the end.
      int s = (k * (kGeoBedVertices / 2 - 1) + 8) / (kAirBedVertices / 2 - 1);
      // Each pair becomes a strip one unit wide around the middle of the source pair: x values of
      // -1 and 3 give 0.5 and 1.5.
      float mid = (shape[2 * s].x + shape[2 * s + 1].x) / 2;
      air[2 * k] = {mid - 0.5f, shape[2 * s].y, shape[2 * s].z};
      air[2 * k + 1] = {mid + 0.5f, shape[2 * s + 1].y, shape[2 * s + 1].z};
    }
    glm::mat4 airWorld = World({120, 60, 13.99f * 60}, glm::vec3(0), {0, 1, 0});
    // Each frame starts again from the untouched baseV, so rounding errors do not pile up in the
    // vertices.
    for (int i = 0; i < kDomeVertices; i++) v[i] = baseV[i] + scroll;
    scroll = scroll + 0.01f;
    // Keeps only the fraction, so 1.005 becomes 0.005 and the offset stays below 1 however long
    // the run is.
    scroll -= std::trunc(scroll);
    float roll = 0.001f * (float)(frame % 100);
    glm::mat4 backWorld = World({20, 20, 20}, glm::vec3(0), glm::vec3(0)) *
                          glm::rotate(glm::mat4(1), roll, glm::vec3(0, 0, 1));
    benchmark::DoNotOptimize(viewProjection);
    benchmark::DoNotOptimize(geoWorld);
    benchmark::DoNotOptimize(airWorld);
    benchmark::DoNotOptimize(backWorld);
    benchmark::DoNotOptimize(air);
    benchmark::DoNotOptimize(v);
    ++frame;
  }
}
BENCHMARK(BM_PlayFieldGlm)->Unit(benchmark::kMicrosecond);

void print_ratios(const bench_ratio_reporter::times &times) {
  double ours = bench_ratio_reporter::time_of(times, "BM_PlayFieldFrame");
  double glm = bench_ratio_reporter::time_of(times, "BM_PlayFieldGlm");
  // A ratio below 1 means the engine's frame was the faster. A time that is not positive counts as
  // no result, and its line is left out.
  if (ours > 0 && glm > 0)
    std::printf("play field frame, camera, beds and backdrop / the same in GLM loops: %.2f (time ratio)\n",
                ours / glm);
  for (const char *name : {"BM_PlayFieldFrame", "BM_PlayFieldGlm"}) {
    double t = bench_ratio_reporter::time_of(times, name);
    if (t > 0) std::printf("%s: %.2f us per frame\n", name, t);
  }
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(64u << 20, nullptr);
  // The result is kept so that the shutdown can run before it becomes the exit code.
  const int rc = bench_run_with_ratios(argc, argv, print_ratios);
  kzm_shutdown();
  return rc;
}
