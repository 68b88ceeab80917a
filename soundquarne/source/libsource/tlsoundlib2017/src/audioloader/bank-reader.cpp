// Sound bank reader.
#include "bank-reader.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "decoded-stream.h"
#include "little-endian.h"

namespace TLSoundLib2017 {

namespace {

// Takes %u conversions only. With a single one in the text, b is ignored; results are cut at 127
// characters.
std::string format(const char *fmt, unsigned a, unsigned b = 0) {
  char text[128];
  std::snprintf(text, sizeof text, fmt, a, b);
  return text;
}

// Both ends are included; NaN fails.
bool in_range(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// The slot's own fields, before its data is looked at.
std::string check_fields(const BankSlot &s, size_t size) {
  if (s.coding > kBankCodingVorbis) return format("unknown coding %u", s.coding);
  if (s.flags != 0) return format("flags %u are not 0", s.flags);
  // An empty slot ends the checks here, so its channels, loop and levels may hold anything.
  if (s.coding == kBankCodingEmpty)
    return s.length == 0 ? std::string() : std::string("empty slot with data");
  if (s.channels != 1 && s.channels != 2) return format("%u channels", s.channels);
  // Written as a subtraction because offset + length could wrap in 32 bits; the first test keeps
  // size - dataOffset from going negative. In a file of 1,000 bytes, offset 900 allows a length of
  // 100 but not 101.
  if (s.dataOffset > size || s.length > size - s.dataOffset)
    return format("data at %u, %u bytes, lies past the end of the file", s.dataOffset, s.length);
  if (s.frames == 0) return "no frames";
  // Multiplied in 64 bits, since a large limit in seconds would overflow 32.
  if ((uint64_t)s.frames > (uint64_t)GetMaxVoiceSeconds() * kSampleRate)
    return "longer than the voice length limit";
  if (s.loopEnd > s.frames) return format("loop end %u past %u frames", s.loopEnd, s.frames);
  // A loop end of 0 means the end of the sound, so the start is then held against the frame count.
  if (s.loopStart >= (s.loopEnd ? s.loopEnd : s.frames))
    return format("loop start %u not before the loop end", s.loopStart);
  for (float v : s.volumes)
    if (!in_range(v, 0.0f, kBankMaxChannelVolume)) return "channel volume outside 0..4";
  if (!in_range(s.pan, -1.0f, 1.0f)) return "pan outside -1..1";
  // 1,000 stereo frames must be exactly 4,000 bytes. decode_slot relies on this to fill its image
  // without running over.
  if (s.coding == kBankCodingPcm16 && (uint64_t)s.length != (uint64_t)s.frames * s.channels * 2)
    return format("%u bytes of PCM do not hold %u frames", s.length, s.frames);
  return std::string();
}

// Call only after check_fields has passed, since the data range is not tested again. An empty
// answer means success.
std::string decode_slot(const uint8_t *bytes, BankEntry *entry) {
  const BankSlot &s = entry->slot;
  const uint8_t *data = bytes + s.dataOffset;
  if (s.coding == kBankCodingPcm16) {
    entry->pcm = CreatePcmWaveImage(kSampleRate, 16, s.channels, s.frames);
    if (!entry->pcm) return "out of memory";
    // Reads byte by byte through Get16, so the data may start at an odd offset.
    for (uint32_t i = 0; i < s.length / 2; ++i) entry->pcm->Samples16()[i] = (int16_t)Get16(data + 2 * i);
    return std::string();
  }
  DecodedStream stream;
  if (const char *reason = ReadVorbisImage(data, s.length, GetMaxVoiceSeconds(), &stream))
    return reason;
  if (stream.channels != s.channels)
    return format("stream has %u channels, slot says %u", stream.channels, s.channels);
  entry->pcm = ImageAt44100(stream);
  if (!entry->pcm) return "no samples at 44,100 Hz";
  // Compared after conversion to 44,100 Hz, so the slot's frame count and loop points are in
  // output frames, not those of the stored stream.
  if (entry->pcm->Frames() != s.frames)
    return format("stream has %u frames, slot says %u", entry->pcm->Frames(), s.frames);
  return std::string();
}

}  // namespace

bool IsBankImage(const uint8_t *bytes, size_t size) {
  // The size test comes first so that a shorter buffer is not read past its end.
  return size >= 4 && !std::memcmp(bytes, kBankMagic, 4);
}

// All or nothing: true with every slot read, or false with the reason. A header error leaves
// entries as they were, while a slot error empties them.
bool ReadBankImage(const uint8_t *bytes, size_t size, std::vector<BankEntry> *entries,
                   BankError *error) {
  // -1 means the fault lies in the header or table, not in a slot.
  error->slot = -1;
  if (!IsBankImage(bytes, size) || size < kBankHeaderBytes)
    return error->reason = "header cut short", false;
  if (Get16(bytes + 4) != kBankVersion)
    return error->reason = format("version %u", Get16(bytes + 4)), false;
  uint32_t count = Get16(bytes + 6), table = Get32(bytes + 8);
  if (count > kBankMaxSlots) return error->reason = format("%u slots", count), false;
  // The table may start anywhere after the header. Its offset is tested before size - table, which
  // would otherwise wrap.
  if (table < kBankHeaderBytes || table > size || (uint64_t)count * kBankSlotBytes > size - table)
    return error->reason = format("slot table at %u lies past the end of the file", table), false;
  entries->assign(count, BankEntry());
  for (uint32_t i = 0; i < count; ++i) {
    BankEntry &entry = (*entries)[i];
    DecodeBankSlot(bytes + table + (size_t)i * kBankSlotBytes, &entry.slot);
    error->reason = check_fields(entry.slot, size);
    if (error->reason.empty() && entry.slot.coding != kBankCodingEmpty)
      error->reason = decode_slot(bytes, &entry);
    if (!error->reason.empty()) {
      // The first bad slot refuses the whole bank, including slots already decoded.
      error->slot = (int)i;
      entries->clear();
      return false;
    }
  }
  return true;
}

}  // namespace TLSoundLib2017
