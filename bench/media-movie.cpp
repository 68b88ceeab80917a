// Movie frames a second at the portrait screen's size (1080 x 1920, the
// demo movies' bar pattern, 60 frames): the video library's decode thread,
// conversion and texture copy, frame by frame on a clock the benchmark
// moves, beside a plain loop of libavformat, libavcodec and libswscale
// decoding and converting the same file into memory. Both start the movie
// again at its end. Reports frames a second and the ratio.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench-boot.h"
#include "bench-ratio.h"
#include "d3d9lite/host_device.h"
#include "kzm-vfs.h"
#include "media-video.h"
#include "movie-writer.h"

namespace {

// Writes a short movie into a temporary folder and decodes it in a loop through two paths, one
// frame step per iteration. The folder is also mounted as /data, so the video library opens by its
// virtual path the same file that the libav loop opens by its host path. The movie must exist
// before either benchmark starts, and main removes the folder after both have run.
constexpr int32_t kWidth = 1080;
constexpr int32_t kHeight = 1920;
constexpr int32_t kFrames = 60;
// Rounds the row up to a multiple of 64 bytes: 1080 * 4 = 4320 becomes 68 * 64 = 4352.
constexpr int32_t kPitch = (kWidth * 4 + 63) / 64 * 64;

std::string g_movie;  // the host file

bool WriteBenchMovie() {
  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
  char pattern[] = "/tmp/bench-movie-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return false;
  std::filesystem::create_directories(std::string(pattern) + "/movie");
  moviegen::MovieSpec spec;
  spec.frames = kFrames;
  std::string error;
  g_movie = std::string(pattern) + "/movie/bench.wmv";
  if (!moviegen::WriteMovie(g_movie, spec, &error)) return false;
  return kzm_fs_mount("/data", pattern, "fs", "posix=1") > 0;
}

// The library reads its time through BenchClock, so playback moves only when the benchmark adds to
// this value.
double g_clockMs = 0;
double BenchClock(void *) { return g_clockMs; }

void BM_MediaMovie_VideoLibrary(benchmark::State &state) {
  IDirect3DDevice9 *device = nullptr;
  d3d9lite::DeviceConfig config;
  config.trace = [](const std::string &) {};
  if (d3d9lite::CreateDevice(config, &device) != D3D_OK) return state.SkipWithError("no device");
  std::unique_ptr<CVideoLibrary> library(CreateVideoLibraryImpl());
  IDirect3DTexture9 *texture = nullptr;
  if (FAILED(library->Setup(device, &texture, "/data/movie/bench.wmv", &BenchClock, nullptr)))
    return state.SkipWithError("no movie");
  library->Resume();
  for (auto _ : state) {
    // One step is a thirtieth of a second, so 60 iterations move the clock by 2000 ms.
    g_clockMs += 1000.0 / 30.0;
    if (library->IsEnded()) library->Seek(0);
    library->UpdateTexture();
  }
  state.SetItemsProcessed(state.iterations());
  // The library was given the device and set up the texture, so it is destroyed before either is
  // released.
  library.reset();
  texture->Release();
  device->Release();
}

// The plain loop: one decoded and converted frame an iteration.
struct PlainDecoder {
  AVFormatContext *format = nullptr;
  AVCodecContext *codec = nullptr;
  SwsContext *scaler = nullptr;
  // The packet and frame live outside Open and Close, so a restart reuses them; the benchmark
  // frees them once at its end.
  AVPacket *packet = av_packet_alloc();
  AVFrame *frame = av_frame_alloc();
  // Aligned rows and room behind the last: the converter writes whole vectors.
  std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(kPitch) * kHeight + 64);

  bool Open() {
    if (avformat_open_input(&format, g_movie.c_str(), nullptr, nullptr) < 0) return false;
    avformat_find_stream_info(format, nullptr);
    const AVCodec *decoder = avcodec_find_decoder(format->streams[0]->codecpar->codec_id);
    codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, format->streams[0]->codecpar);
    // One thread keeps the comparison loop plain, without parallel decoding.
    codec->thread_count = 1;
    if (avcodec_open2(codec, decoder, nullptr) < 0) return false;
    // Source and target have the same size, so only the pixel format changes. BGR0 takes four
    // bytes a pixel, as kPitch assumes.
    scaler = sws_getContext(kWidth, kHeight, codec->pix_fmt, kWidth, kHeight, AV_PIX_FMT_BGR0, SWS_POINT, nullptr,
                            nullptr, nullptr);
    return scaler != nullptr;
  }
  // The codec and format calls also set their pointers to null, which Open needs:
  // avformat_open_input allocates a new context only for a null pointer.
  void Close() {
    sws_freeContext(scaler);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
  bool Next() {
    for (;;) {
      // The decoder is asked first, since one packet may not yield a frame at once. Only when it
      // has none ready is another packet read and sent, and a failed read ends the movie with
      // false.
      if (avcodec_receive_frame(codec, frame) == 0) {
        uint8_t *rows[4] = {pixels.data(), nullptr, nullptr, nullptr};
        const int pitch[4] = {kPitch, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, kHeight, rows, pitch);
        return true;
      }
      if (av_read_frame(format, packet) < 0) return false;
      avcodec_send_packet(codec, packet);
      // The decoder holds its own reference to what it needs, so the packet can be emptied for the
      // next read.
      av_packet_unref(packet);
    }
  }
};

void BM_MediaMovie_PlainLibav(benchmark::State &state) {
  PlainDecoder plain;
  if (!plain.Open()) return state.SkipWithError("no movie");
  for (auto _ : state) {
    if (!plain.Next()) {
      plain.Close();
      plain.Open();
      plain.Next();
    }
  }
  state.SetItemsProcessed(state.iterations());
  plain.Close();
  av_frame_free(&plain.frame);
  av_packet_free(&plain.packet);
}

BENCHMARK(BM_MediaMovie_VideoLibrary)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_MediaMovie_PlainLibav)->UseRealTime()->MinTime(1.0);

void Summary(const bench_ratio_reporter::times &times) {
  // The names must include the suffixes that MinTime and UseRealTime add, or the lookup misses.
  const double ours = bench_ratio_reporter::time_of(times, "BM_MediaMovie_VideoLibrary/min_time:1.000/real_time");
  const double rival = bench_ratio_reporter::time_of(times, "BM_MediaMovie_PlainLibav/min_time:1.000/real_time");
  // Times per frame are inverse to frames a second, so the rival's time goes on top: 2 ms against
  // 4 ms gives 2.00.
  if (ours > 0 && rival > 0)
    std::printf("movie frames a second, video library / plain libav loop: %.2f\n", rival / ours);
}

}  // namespace

int main(int argc, char **argv) {
  bench_boot_mini(64u << 20, nullptr);
  if (!WriteBenchMovie()) {
    std::fprintf(stderr, "bench-media-movie: the movie cannot be written\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  bench_ratio_reporter reporter(&Summary);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Two steps up from movie/bench.wmv lead to the temporary folder itself.
  std::filesystem::remove_all(std::filesystem::path(g_movie).parent_path().parent_path());
  benchmark::Shutdown();
  bench_shutdown_mini();
  return 0;
}
