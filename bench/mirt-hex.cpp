// The partner board library's hot paths beside a well-known library: the
// hexadecimal text of transparent payloads (4 KiB) against libsodium's
// sodium_bin2hex and sodium_hex2bin, with the time ratio as a counter; and
// the frame receiver over a recorded board stream, in bytes per second.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "device/device.h"
#include "link/frame-receiver.h"
#include "transp/hex.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The generator's fixed seed yields the same 4096 bytes on each call, so every hex benchmark here
// works on equal input; the cast keeps the low byte of each 32-bit draw.
Bytes Message() {
  Bytes bytes(4096);
  std::mt19937 random(7);
  for (uint8_t &b : bytes) b = (uint8_t)random();
  return bytes;
}

void BM_HexEncode_Library(benchmark::State &state) {
  Bytes bytes = Message();
  for (auto _ : state) benchmark::DoNotOptimize(mirt::HexEncode(bytes.data(), bytes.size()));
  // The rate counts the 4096 source bytes, not the 8192 digits written, so encoders and decoders
  // report in the same unit.
  state.SetBytesProcessed(state.iterations() * (int64_t)bytes.size());
}

void BM_HexEncode_Sodium(benchmark::State &state) {
  Bytes bytes = Message();
  // sodium_bin2hex writes two digits a byte and a terminating zero, 2 * 4096 + 1 = 8193 characters
  // here, and aborts the program when the buffer is smaller.
  std::string text(2 * bytes.size() + 1, '\0');
  for (auto _ : state) benchmark::DoNotOptimize(sodium_bin2hex(text.data(), text.size(), bytes.data(), bytes.size()));
  state.SetBytesProcessed(state.iterations() * (int64_t)bytes.size());
}

void BM_HexDecode_Library(benchmark::State &state) {
  Bytes bytes = Message();
  // The text is made before the loop, so only decoding is timed.
  std::string text = mirt::HexEncode(bytes.data(), bytes.size());
  for (auto _ : state) benchmark::DoNotOptimize(mirt::HexDecode(text));
  state.SetBytesProcessed(state.iterations() * (int64_t)bytes.size());
}

void BM_HexDecode_Sodium(benchmark::State &state) {
  Bytes bytes = Message();
  // Taken from the same encoder as in the other decode benchmark, so both decoders read identical
  // digits.
  std::string text = mirt::HexEncode(bytes.data(), bytes.size());
  Bytes out(bytes.size());
  size_t length = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(sodium_hex2bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, nullptr));
  state.SetBytesProcessed(state.iterations() * (int64_t)bytes.size());
}

// Both round trips in every iteration; the counter is this library's time
// over libsodium's.
void BM_HexRoundTrip_Ratio(benchmark::State &state) {
  using Clock = std::chrono::steady_clock;
  Bytes bytes = Message(), out(bytes.size());
  std::string text(2 * bytes.size() + 1, '\0');
  Clock::duration ours{}, theirs{};
  for (auto _ : state) {
    // Three clock readings split an iteration in two: middle ends the first share and starts the
    // second, so no time falls between them.
    auto start = Clock::now();
    benchmark::DoNotOptimize(mirt::HexDecode(mirt::HexEncode(bytes.data(), bytes.size())));
    auto middle = Clock::now();
    sodium_bin2hex(text.data(), text.size(), bytes.data(), bytes.size());
    size_t length = 0;
    // The length is 2 * 4096 = 8192 and not text.size(), which also counts the terminating zero:
    // that is no hex digit, and with a null end pointer sodium_hex2bin fails on text it can't
    // parse to the end.
    sodium_hex2bin(out.data(), out.size(), text.data(), 2 * bytes.size(), nullptr, &length, nullptr);
    benchmark::DoNotOptimize(out.data());
    auto end = Clock::now();
    ours += middle - start;
    theirs += end - middle;
  }
  // Both sums are in the same clock ticks, so the unit cancels: 3000 over 1500 gives 2.0, this
  // library taking twice as long. The floor of 1 prevents a division by zero.
  state.counters["library_per_sodium"] = (double)ours.count() / (double)std::max<int64_t>(1, theirs.count());
}

// A board session as the port delivers it: answers, requests, envelopes
// and some line noise.
Bytes RecordedStream() {
  Bytes stream;
  auto add = [&](const Bytes &frame) { stream.insert(stream.end(), frame.begin(), frame.end()); };
  std::string envelope = "{\"code\":\"Game\",\"message\":\"" + std::string(400, 'A') + "\",\"seq\":77}";
  Bytes json(envelope.begin(), envelope.end());
  // The payload ends in a zero byte: 437 characters of text make 438 bytes.
  json.push_back(0);
  // The 2000 rounds give 8000 short frames, 200 envelopes (every tenth round) and 286 runs of
  // noise (every seventh).
  for (int i = 0; i < 2000; ++i) {
    add(mirt::BuildFrame(0x00, 0, 105, Bytes{0}));
    add(mirt::BuildFrame(0x40, 1, 6, Bytes{(uint8_t)i, 1}));
    add(mirt::BuildFrame(0x00, 1, 4, Bytes{}));
    add(mirt::BuildFrame(0x00, 1, 104, Bytes{(uint8_t)i}));
    if (i % 10 == 0) add(mirt::BuildFrame(0, 0, 255, json));
    // These four bytes are appended raw, without BuildFrame, so the receiver has to get past them
    // to find the next frame.
    if (i % 7 == 0) add(Bytes{0x00, 0x53, 0x01, 0x59});
  }
  return stream;
}

// Cuts the stream without regard to frame borders, so a frame may begin in one read and end in the
// next. A stream of two buffers and 5 bytes is fed as full, full, 5; an empty one feeds nothing.
void FeedInReads(const Bytes &stream, const std::function<void(const uint8_t *, int)> &feed) {
  for (size_t at = 0; at < stream.size(); at += mirt::kReceiveBufferSize)
    feed(stream.data() + at, (int)std::min<size_t>(mirt::kReceiveBufferSize, stream.size() - at));
}

void BM_Receiver_Frames(benchmark::State &state) {
  Bytes stream = RecordedStream();
  size_t frames = 0;
  // One receiver serves all iterations, so whatever it holds at the end of a pass meets the start
  // of the next. The count likewise runs on over all passes.
  mirt::FrameReceiver receiver([&](const uint8_t *, int) { ++frames; });
  for (auto _ : state) FeedInReads(stream, [&](const uint8_t *bytes, int count) { receiver.Feed(bytes, count); });
  benchmark::DoNotOptimize(frames);
  state.SetBytesProcessed(state.iterations() * (int64_t)stream.size());
}

void BM_Receiver_Dispatched(benchmark::State &state) {
  Bytes stream = RecordedStream();
  mirt::CMirtINTR device;
  for (auto _ : state) FeedInReads(stream, [&](const uint8_t *bytes, int count) { device.Receive(bytes, count); });
  state.SetBytesProcessed(state.iterations() * (int64_t)stream.size());
}

}  // namespace

BENCHMARK(BM_HexEncode_Library);
BENCHMARK(BM_HexEncode_Sodium);
BENCHMARK(BM_HexDecode_Library);
BENCHMARK(BM_HexDecode_Sodium);
BENCHMARK(BM_HexRoundTrip_Ratio);
BENCHMARK(BM_Receiver_Frames);
BENCHMARK(BM_Receiver_Dispatched);

int main(int argc, char **argv) {
  // libsodium must be initialised before its other functions are used. It returns 1 when that was
  // already done, so only a negative result is a failure.
  if (sodium_init() < 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
