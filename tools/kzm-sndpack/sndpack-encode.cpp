// Ogg Vorbis encoding of decoded sounds.
#include <vorbis/vorbisenc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sndpack.h"
#include "tlsound-pcm.h"

namespace sndpack {

namespace {

// Turns 16-bit samples into an Ogg Vorbis stream in memory, and moves whole files between the host
// disk and byte vectors. EncodeFile reads and checks a WAVE file, has the sound library decode it
// and passes the samples to EncodeVorbis, whose Encoder appends header pages and then audio pages
// to the output vector. The finished stream goes to WriteHostFile. Serial, quality and chunk
// length are constants, so the same input gives the same bytes.
constexpr int kSerial = 0x53424e4b;
constexpr float kQuality = 0.5f;
// Drain closes its last page after each chunk, so this length also sets where pages break: another
// value changes the bytes of the output.
constexpr int kChunkFrames = 4096;

void append_page(const ogg_page &page, std::vector<uint8_t> *out) {
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

struct Encoder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;

  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~Encoder() {
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }

  // Needs info already set up by vorbis_encode_init_vbr, and must run before Drain, because it
  // starts dsp, block and stream.
  void Headers(std::vector<uint8_t> *out) {
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_init(&stream, kSerial);
    ogg_packet id, com, code;
    vorbis_analysis_headerout(&dsp, &comment, &id, &com, &code);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &com);
    ogg_stream_packetin(&stream, &code);
    // A flush closes the page even when little is queued, so the audio packets begin on a fresh
    // page, as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) append_page(page, out);
  }

  void Drain(std::vector<uint8_t> *out) {
    ogg_packet packet;
    ogg_page page;
    // A block comes out once dsp holds enough samples, so one chunk may give none or several;
    // leftover samples wait for the next call.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) append_page(page, out);
      }
    }
    while (ogg_stream_flush(&stream, &page)) append_page(page, out);
  }
};

}  // namespace

bool EncodeVorbis(const int16_t *samples, uint64_t frames, int channels, uint32_t rate,
                  std::vector<uint8_t> *out, std::string *error) {
  if (channels != 1 && channels != 2) return *error = "only mono or stereo", false;
  Encoder enc;
  if (vorbis_encode_init_vbr(&enc.info, channels, (long)rate, kQuality) != 0)
    return *error = "the encoder refuses this rate", false;
  out->clear();
  enc.Headers(out);
  for (uint64_t done = 0; done < frames;) {
    // 10,000 frames go in as 4096, 4096 and 1808.
    int n = (int)(frames - done < (uint64_t)kChunkFrames ? frames - done : kChunkFrames);
    float **buffer = vorbis_analysis_buffer(&enc.dsp, n);
    // Splits the interleaved samples by channel: in stereo, frame 5 comes from samples 10 and 11.
    // Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        buffer[c][i] = samples[(done + (uint64_t)i) * channels + c] / 32768.0f;
    vorbis_analysis_wrote(&enc.dsp, n);
    enc.Drain(out);
    done += (uint64_t)n;
  }
  // Writing zero samples marks the end of the stream, so libvorbis gives up the blocks it still
  // holds and the Drain after it ends the last page.
  vorbis_analysis_wrote(&enc.dsp, 0);
  enc.Drain(out);
  return true;
}

bool ReadHostFile(const std::string &path, std::vector<uint8_t> *bytes) {
  FILE *in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  bytes->clear();
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
  // fread gives 0 at the end of the file and on an error alike; ferror tells them apart.
  bool ok = !std::ferror(in);
  std::fclose(in);
  return ok;
}

// Written beside the target and renamed, so a failed write leaves no half file.
bool WriteHostFile(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::string temporary = path + ".part";
  FILE *out = std::fopen(temporary.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose stands first so the file is closed even after a short write, and its result counts
  // because buffered bytes may fail to reach the disk only then. The rename runs when both worked.
  ok = std::fclose(out) == 0 && ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    // remove may overwrite errno, from which the callers build their message.
    int saved = errno;
    std::remove(temporary.c_str());
    errno = saved;
  }
  return ok;
}

bool EncodeFile(const std::string &wavePath, const std::string &outPath, std::string *error) {
  std::vector<uint8_t> wave, ogg;
  if (!ReadHostFile(wavePath, &wave))
    return *error = wavePath + ": " + std::strerror(errno), false;
  // The decoder takes Ogg Vorbis too, so this check is what limits encode to WAVE.
  if (wave.size() < 4 || std::memcmp(wave.data(), "RIFF", 4))
    return *error = wavePath + ": not a RIFF WAVE file", false;
  // A file cut short would otherwise read as a format the reader does not take.
  uint64_t declared = 8;
  // The little-endian size field leaves out the first 8 bytes: F4 07 00 00 is 2036, so 2044 bytes
  // are needed. A file of 4 to 7 bytes keeps the 8 and is reported as truncated.
  for (int i = 0; i < 4 && wave.size() >= 8; ++i) declared += (uint64_t)wave[4 + i] << (8 * i);
  if (declared > wave.size())
    return *error = wavePath + ": truncated: the header gives " + std::to_string(declared) + " bytes, the file has " +
                    std::to_string(wave.size()),
           false;
  auto pcm = TLSoundLib2017::DecodeAudioFromMemory(wave.data(), wave.size());
  if (!pcm) return *error = wavePath + ": not 16-bit PCM mono or stereo", false;
  if (!EncodeVorbis(pcm->Samples16(), pcm->Frames(), pcm->format->channels,
                    TLSoundLib2017::kSampleRate, &ogg, error))
    return false;
  if (!WriteHostFile(outPath, ogg)) return *error = outPath + ": " + std::strerror(errno), false;
  return true;
}

}  // namespace sndpack
