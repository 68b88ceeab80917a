// Any bytes as a bank's C header: the first byte gives the bank's voice
// count, the rest is read for names, and the rows of a demo bank of that
// many short voices are built from them. Every voice gets exactly one row
// with a name that is "???" or one whitespace-free word of the header.
#include <string>
#include <vector>

#include "devtest-sound-check.h"
#include "fuzz-support.h"
#include "tlsound-pcm.h"
#include "tlsound-voice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const int32_t voices = data[0] % 64;
  const char *text = reinterpret_cast<const char *>(data + 1);
  const std::vector<std::string> names = ParseSoundNameHeader(text, size - 1, voices);
  check((int32_t)names.size() == voices);
  const std::string header(text, size - 1);
  for (const std::string &name : names) {
    check(!name.empty() && name.size() <= 255);
    check(name == kSoundCheckUnnamed || header.find(name) != std::string::npos);
  }
  SoundCheckVoices bank;
  for (int32_t i = 0; i < voices; ++i)
    bank.push_back(std::make_shared<TLSoundLib2017::CVoice>(TLSoundLib2017::CreatePcmWaveImage(44100, 16, 2, 4)));
  std::vector<SoundCheckRow> rows;
  AppendSoundCheckRows(3, "sys_sd", bank, bank, names, &rows);
  check((int32_t)rows.size() == voices);
  for (int32_t i = 0; i < voices; ++i) {
    check(rows[i].voice == i && rows[i].name == names[i]);
    for (int32_t c = 0; c < 3; ++c) check(rows[i].live_volumes[c] == rows[i].file_volumes[c]);
  }
  return 0;
}
