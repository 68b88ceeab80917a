// Sound bank packer: builds ".q7w"/".t8p" banks with their ".def" name
// headers from a bank description, and ".t8v" Ogg Vorbis files from WAVE.
// Output depends on the input only: the same input gives the same bytes.
#ifndef KZM_SNDPACK_H
#define KZM_SNDPACK_H

#include <cstdint>
#include <string>
#include <vector>

namespace sndpack {

// Ogg Vorbis of interleaved 16-bit samples (mono or stereo) with a fixed
// stream serial. False with the reason in *error.
bool EncodeVorbis(const int16_t *samples, uint64_t frames, int channels, uint32_t rate,
                  std::vector<uint8_t> *out, std::string *error);

// A RIFF WAVE file (any rate; stored at 44,100 Hz) to a ".t8v" file.
bool EncodeFile(const std::string &wavePath, const std::string &outPath, std::string *error);

// Reads the bank description (a property XML document, the platform core
// booted), writes the bank and, beside it, its ".def":
//   <soundbank>
//     <slot index="0" name="SE_COIN" source="coin.wav" volumes="1 1 0"
//           pan="0" loop_start="0" loop_end="0"/>
//   </soundbank>
// Sources are RIFF WAVE (stored as PCM) or Ogg Vorbis (stored as is), named
// relative to the description. Slots left out stay empty.
bool PackBank(const std::string &descriptionPath, const std::string &bankPath,
              std::string *error);

// "bank.q7w" -> "bank.def".
std::string DefinitionPath(const std::string &bankPath);

bool ReadHostFile(const std::string &path, std::vector<uint8_t> *bytes);
bool WriteHostFile(const std::string &path, const std::vector<uint8_t> &bytes);

}  // namespace sndpack

#endif
