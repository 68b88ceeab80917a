// The sound checker fails a copy of the written content broken in several
// ways, naming each fault (content_sound.check runs it on the content itself).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "content-fixture.h"
#include "tlsound-bank.h"
#include "tlsound-pcm.h"

namespace content_test {
namespace {

namespace fs = std::filesystem;
using namespace TLSoundLib2017;

// A bank file and its slot table, changed in place.
struct BankFile {
  std::string path;
  std::vector<uint8_t> bytes;

  explicit BankFile(std::string p) : path(std::move(p)) { sndpack::ReadHostFile(path, &bytes); }
  uint8_t *SlotRecord(int index) { return bytes.data() + kBankHeaderBytes + (size_t)index * kBankSlotBytes; }
  BankSlot Slot(int index) {
    BankSlot s;
    DecodeBankSlot(SlotRecord(index), &s);
    return s;
  }
  void SetSlot(int index, const BankSlot &s) { EncodeBankSlot(SlotRecord(index), s); }
  int16_t *Pcm(int index) { return reinterpret_cast<int16_t *>(bytes.data() + Slot(index).dataOffset); }
  bool Save() { return sndpack::WriteHostFile(path, bytes); }
};

void empty_slot(const std::string &data) {
  BankFile bank(data + "/sound/sys_sd.q7w");
  BankSlot s = bank.Slot(17);
  s.coding = kBankCodingEmpty;
  s.length = 0;
  bank.SetSlot(17, s);
  ASSERT_TRUE(bank.Save());
}

void remove_def_line(const std::string &data) {
  std::string path = data + "/sound/sys_sd.def";
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(sndpack::ReadHostFile(path, &bytes));
  std::string text(bytes.begin(), bytes.end()), line = "#define SE_SYS_018 18\n";
  size_t at = text.find(line);
  ASSERT_NE(at, std::string::npos);
  text.erase(at, line.size());
  ASSERT_TRUE(sndpack::WriteHostFile(path, std::vector<uint8_t>(text.begin(), text.end())));
}

// Scales the PCM samples of bank 0's slot by factor (0: silence).
void scale_credit_slot(const std::string &data, int index, double factor) {
  BankFile bank(data + "/sound/sys_sd_credit.q7w");
  BankSlot s = bank.Slot(index);
  ASSERT_EQ(s.coding, kBankCodingPcm16);
  int16_t *pcm = bank.Pcm(index);
  for (uint32_t i = 0; i < s.length / 2; ++i)
    pcm[i] = (int16_t)std::clamp(std::lround(pcm[i] * factor), -32768L, 32767L);
  ASSERT_TRUE(bank.Save());
}

void silence_voice(const std::string &data) { scale_credit_slot(data, 0, 0.0); }

void peak_at_full_scale(const std::string &data) {
  BankFile bank(data + "/sound/sys_sd_credit.q7w");
  BankSlot s = bank.Slot(1);
  int peak = 0;
  for (uint32_t i = 0; i < s.length / 2; ++i) peak = std::max(peak, std::abs((int)bank.Pcm(1)[i]));
  scale_credit_slot(data, 1, 32767.0 / peak);
}

// Moves loop 0's end off its bar line, to the frame whose step back to the
// loop start is the largest.
void move_loop_end(const std::string &data) {
  BankFile bank(data + "/sound/ver5/bgm_00.t8p");
  BankSlot s = bank.Slot(0);
  auto pcm = DecodeAudioFromMemory(bank.bytes.data() + s.dataOffset, s.length);
  ASSERT_TRUE(pcm);
  const int16_t *x = pcm->Samples16();
  uint32_t frames = pcm->Frames(), best = frames / 2;
  int bestStep = 0;
  for (uint32_t e = frames / 2; e < frames - 1; ++e) {
    int step = std::abs(x[(e - 1) * 2] - x[0]);
    if (step > bestStep) bestStep = step, best = e;
  }
  s.loopEnd = best;
  bank.SetSlot(0, s);
  ASSERT_TRUE(bank.Save());
}

TEST_F(ContentTest, NamesTheFaultOfEachBrokenTree) {
  struct Case {
    const char *what;
    std::function<void(const std::string &)> breakTree;
    const char *fault;
  } cases[] = {
      {"an emptied slot", empty_slot,
       "/data/sound/sys_sd.q7w (bank 3) slot 17: empty, but the .def names it SE_SYS_017"},
      {"a .def line removed", remove_def_line,
       "/data/sound/sys_sd.q7w (bank 3) slot 18: filled, but no .def line names it"},
      {"a silent voice", silence_voice, "/data/sound/sys_sd_credit.q7w (bank 0) slot 0: silent"},
      {"a voice at 0 dBFS", peak_at_full_scale,
       "/data/sound/sys_sd_credit.q7w (bank 0) slot 1: peaks at -0.00 dBFS"},
      {"a loop end off the bar", move_loop_end,
       "/data/sound/ver5/bgm_00.t8p (bank 8) slot 0: click at the loop seam"},
  };
  // The breaks touch different slots or files: one copy broken in every
  // way and one run of the checker name each fault, and each once.
  char pattern[] = "/tmp/content-broken-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string data = pattern;
  fs::copy(KZM_CONTENT_DATA "/sound", data + "/sound", fs::copy_options::recursive);
  fs::copy(KZM_CONTENT_DATA "/music", data + "/music", fs::copy_options::recursive);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    c.breakTree(data);
  }
  std::string out;
  EXPECT_EQ(RunCommand(std::string(KZM_SOUNDCHECK_PROGRAM) + " " + data, &out), 1) << out;
  for (const Case &c : cases) {
    size_t first = out.find(c.fault);
    EXPECT_NE(first, std::string::npos) << c.what << "\n" << out;
    EXPECT_EQ(out.rfind(c.fault), first) << c.what << " named twice\n" << out;
  }
  fs::remove_all(data);
}

}  // namespace
}  // namespace content_test
