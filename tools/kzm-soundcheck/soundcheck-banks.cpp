// The default banks: every filled slot has its ".def" line and every ".def"
// line its filled slot, and every voice passes the level checks.
#include <cstdio>
#include <cstring>
#include <map>

#include "kzm-fs.h"
#include "kzm-vfs.h"
#include "sndpack.h"
#include "soundcheck.h"
#include "tlsound-bank.h"
#include "tlsound-ctrl.h"
#include "tlsound-voice.h"

namespace soundcheck {

namespace {

using namespace TLSoundLib2017;

// Compares each default bank with its .def file and sends every filled slot through the voice
// checks. check_bank reads the bank twice: through the sound library for the voices, and as raw
// bytes for the slot table, which supplies the loop points. The two must agree on the number of
// slots before anything is compared by index. Faults are appended to the caller's list, and a
// refused bank does not stop the others.
constexpr const char *kEmptySlotName = "EMPTY_SLOT_";

bool read_vfs_file(const std::string &path, std::vector<uint8_t> *bytes) {
  kzm_stat st;
  int32_t fd = kzm_fs_open(path.c_str(), KZM_O_RDONLY, 0);
  if (fd <= 0) return false;
  bool ok = kzm_fs_fstat(fd, &st) == 1;
  if (ok) bytes->resize(st.st_size);
  // One read may return less than asked, so this goes on until the size from fstat is reached. An
  // early end is a failure, while an empty file succeeds without a read.
  for (uint64_t done = 0; ok && done < bytes->size();) {
    int32_t n = kzm_fs_read(fd, bytes->data() + done, (uint32_t)(bytes->size() - done));
    ok = n > 0;
    done += ok ? (uint64_t)n : 0;
  }
  kzm_fs_close(fd);
  return ok;
}

// The slot table as stored; empty when the header is not a bank's.
std::vector<BankSlot> slot_table(const std::vector<uint8_t> &bytes) {
  std::vector<BankSlot> slots;
  if (bytes.size() < kBankHeaderBytes || std::memcmp(bytes.data(), kBankMagic, 4)) return slots;
  // Count and table offset are stored low byte first: 04 00 at bytes 6 and 7 means 4 slots.
  uint32_t count = bytes[6] | (uint32_t)bytes[7] << 8;
  uint32_t table = bytes[8] | (uint32_t)bytes[9] << 8 | (uint32_t)bytes[10] << 16 | (uint32_t)bytes[11] << 24;
  // The offset is checked first so the subtraction cannot wrap; dividing the space left avoids
  // multiplying a count taken from the file.
  if (table > bytes.size() || (bytes.size() - table) / kBankSlotBytes < count) return slots;
  slots.resize(count);
  for (uint32_t i = 0; i < count; ++i) DecodeBankSlot(bytes.data() + table + i * kBankSlotBytes, &slots[i]);
  return slots;
}

// "#define NAME N" lines: slot to name.
std::map<uint32_t, std::string> definitions(const std::vector<uint8_t> &bytes) {
  std::map<uint32_t, std::string> names;
  std::string text(bytes.begin(), bytes.end());
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    char name[128];
    unsigned index;
    // The width of 127 leaves room for the terminator. Lines of another form are skipped, and a
    // later line for the same slot replaces the earlier one.
    if (std::sscanf(text.substr(at, end - at).c_str(), "#define %127s %u", name, &index) == 2)
      names[index] = name;
    at = end + 1;
  }
  return names;
}

void check_definitions(const std::string &what, const std::vector<std::shared_ptr<CVoice>> &voices,
                       const std::map<uint32_t, std::string> &names, std::vector<std::string> *faults) {
  for (size_t i = 0; i < voices.size(); ++i) {
    auto it = names.find((uint32_t)i);
    // compare gives 0 when the name starts with the placeholder prefix, so "EMPTY_SLOT_1" counts
    // as not named and "SE_B" as named.
    bool named = it != names.end() && it->second.compare(0, std::strlen(kEmptySlotName), kEmptySlotName);
    std::string slot = what + " slot " + std::to_string(i);
    if (voices[i] && !named) faults->push_back(slot + ": filled, but no .def line names it");
    if (!voices[i] && named) faults->push_back(slot + ": empty, but the .def names it " + it->second);
  }
  // Lines past the last slot are never met by the loop above, which runs over the voices.
  for (const auto &entry : names)
    if (entry.first >= voices.size())
      faults->push_back(what + ": the .def names slot " + std::to_string(entry.first) + " (" +
                        entry.second + ") past its " + std::to_string(voices.size()) + " slots");
}

void check_bank(int bank, const char *path, std::vector<std::string> *faults) {
  std::string what = std::string(path) + " (bank " + std::to_string(bank) + ")";
  std::vector<uint8_t> bytes, defs;
  if (!read_vfs_file(path, &bytes)) return faults->push_back(what + ": missing");
  // The check goes on with no names, so each filled slot is then reported as well.
  if (!read_vfs_file(sndpack::DefinitionPath(path), &defs))
    faults->push_back(what + ": its .def is missing");
  auto voices = LoadSoundFileVoices(path, 0);
  std::vector<BankSlot> slots = slot_table(bytes);
  // Equal sizes are what allow slots[i] to be indexed by voice number below.
  if (voices.empty() || slots.size() != voices.size())
    return faults->push_back(what + ": refused by the sound library");
  check_definitions(what, voices, definitions(defs), faults);
  for (size_t i = 0; i < voices.size(); ++i)
    if (voices[i])
      CheckVoice(what + " slot " + std::to_string(i), *voices[i]->GetSource(), slots[i].loopStart,
                 slots[i].loopEnd, faults);
}

}  // namespace

void CheckBanks(std::vector<std::string> *faults) {
  // A bank number without a default path is passed over and is not a fault.
  for (int bank = 0; bank < kBankCount; ++bank)
    if (const char *path = DefaultBankPath(bank)) check_bank(bank, path, faults);
}

}  // namespace soundcheck
