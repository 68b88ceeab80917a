/*
 * The fixture tests call the library's public functions against a fresh folder: they set the
 * answers in the control file, pass the record found by search() to the calls and, for a print,
 * wait until the recorder has seen the job end. The printer itself outlives the tests of one
 * process, so its print count and used paper carry over from one to the next. A last test loads
 * the library by name and looks up its functions.
 */
#include <dlfcn.h>
#include <png.h>

#include <cstring>

#include "cpux-fixture.h"

namespace {

using namespace cpux_test;

class Printer : public CpuxTest {
 protected:
  // A valid job by default; a test spoils one field to see it refused. image.pixels points into
  // this object's own vector, so a copied Card would still refer to the original's pixels.
  struct Card {
    std::vector<uint8_t> pixels;
    CPUAPrintSettings settings = {102, CPUX_CARD_WIDTH, CPUX_CARD_HEIGHT, 0x10000, 1};
    CPUAImage image = {};
    CPUALayout layout = {104, -1, -1, 4, -1, 257, 0x101};
    Card() : pixels(static_cast<size_t>(CPUX_CARD_WIDTH) * CPUX_CARD_HEIGHT * 3) {
      // Neighbouring channels and rows differ: i * 31 / 7 gives 0, 4, 8, 13 for the first four
      // bytes, so a swapped channel or a shifted row shows up when the picture is compared.
      for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 31 / 7);
      image = {pixels.data(), CPUX_CARD_WIDTH * 3, 0, 0, CPUX_CARD_WIDTH, CPUX_CARD_HEIGHT};
    }
  };

  int print(Card &card, int job, const std::vector<uint8_t> &record) {
    return CPUASendImagePrint(&card.settings, &card.image, &card.layout, 0, Recorder::callback, job,
                              record.data());
  }
};

std::vector<uint8_t> read_png_rgb(const std::string &path, int *width, int *height) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> pixels;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  image.format = PNG_FORMAT_RGB;
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return pixels;
}

TEST_F(Printer, SearchGivesARecordWhoseWordTenIsNotSeventyThree) {
  EXPECT_EQ(CPUXInit(), 0);
  std::vector<uint8_t> record = search();
  // The word is little-endian: the last two bytes 01 00 make 1, as << binds tighter than |.
  EXPECT_NE(record[10] | record[11] << 8, 73);
  uint8_t info[18];
  ASSERT_EQ(CPU9GetFWInfo(info, record.data()), 0);
  // A length below 6 means the terminating zero lies inside the field.
  for (int field = 0; field < 3; ++field) EXPECT_LT(strnlen(reinterpret_cast<char *>(info + 6 * field), 6), 6u);
}

struct ResultCase {
  const char *control;
  int search, check, paper, media, count;
  int status_word, paper_left;
};

TEST_F(Printer, ControlFileSetsTheAnswers) {
  // Columns after the text: the codes of search, check, paper, media and count, then the status
  // word and the paper left. The 100 holds while no print has been completed in this process.
  const ResultCase cases[] = {
      {"", 0, 0, 0, 0, 0, 0, 100},
      {"status 1\npaper 7\n", 0, 0, 0, 0, 0, 1, 7},
      {"result media 1014\n", 0, 0, 0, 1014, 0, 0, 100},
      {"result check 1320\nresult count 1003\n", 0, 1320, 0, 0, 1003, 0, 100},
      {"result search 1301\n", 1301, 0, 0, 0, 0, 0, 100},
  };
  // Fetched while the folder has no control file, as the row with a failing search would give no
  // record.
  std::vector<uint8_t> record = search();
  for (const ResultCase &c : cases) {
    SCOPED_TRACE(c.control);
    control(c.control);
    uint8_t list[CPUX_RECORD_SIZE];
    int count, found;
    EXPECT_EQ(CPUXSearchPrinters(list, CPUX_RECORD_SIZE, &count, &found), c.search);
    uint8_t status[16];
    EXPECT_EQ(CPU9CheckPrinter(status, record.data()), c.check);
    int32_t word;
    std::memcpy(&word, status, sizeof word);
    EXPECT_EQ(word, c.status_word);
    uint16_t paper;
    EXPECT_EQ(CPU9CheckPaperRemain(&paper, record.data()), c.paper);
    EXPECT_EQ(paper, c.paper_left);
    uint8_t media[8];
    EXPECT_EQ(CPU9GetMediaType(media, record.data()), c.media);
    // Holds for the row answering 1014 too, because the media words are filled in even on an
    // error.
    EXPECT_EQ(media[3], 0x48);
    int32_t total;
    EXPECT_EQ(CPU9GetTotalPrintCount(&total, record.data()), c.count);
  }
}

TEST_F(Printer, WithoutAPrinterEveryCallAnswersNoPrinter) {
  std::vector<uint8_t> record = search();
  control("printers 0\n");
  uint8_t list[CPUX_RECORD_SIZE];
  // Starting at -1 shows that the call itself sets found to 0.
  int count = -1, found = -1;
  EXPECT_EQ(CPUXSearchPrinters(list, CPUX_RECORD_SIZE, &count, &found), CPUX_NO_PRINTER);
  EXPECT_EQ(found, 0);
  uint8_t status[16];
  EXPECT_EQ(CPU9CheckPrinter(status, record.data()), CPUX_NO_PRINTER);
  Card card;
  EXPECT_EQ(print(card, 1, record), CPUX_NO_PRINTER);
  // With the printer present again, only the unknown record can cause the refusal.
  std::vector<uint8_t> stranger(CPUX_RECORD_SIZE, 0);
  control("");
  EXPECT_EQ(CPU9CheckPrinter(status, stranger.data()), CPUX_NO_PRINTER);
}

TEST_F(Printer, PrintWritesTheCardAndReportsFromItsOwnThread) {
  // Long enough that the status still reads printing however late the
  // check after the call comes on a loaded machine.
  control("print_time 1000\nresult progress 1016\n");
  std::vector<uint8_t> record = search();
  Card card;
  ASSERT_EQ(print(card, 42, record), 0);
  uint8_t status[16];
  CPU9CheckPrinter(status, record.data());
  int32_t word;
  std::memcpy(&word, status, sizeof word);
  EXPECT_EQ(word, CPUX_STATUS_PRINTING);
  ASSERT_TRUE(Recorder::get().wait_done(42));
  {
    // The callbacks append from another thread, so the list is read under the recorder's lock.
    std::lock_guard<std::mutex> lock(Recorder::get().mutex);
    const auto &calls = Recorder::get().calls;
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].done, 0);
    EXPECT_EQ(calls[1].code, 1016);
    EXPECT_EQ(calls[1].progress, 100);
    EXPECT_NE(calls[1].thread, std::this_thread::get_id());
  }
  int width = 0, height = 0;
  std::vector<uint8_t> png = read_png_rgb(folder_ + "/card-42.png", &width, &height);
  EXPECT_EQ(width, CPUX_CARD_WIDTH);
  EXPECT_EQ(height, CPUX_CARD_HEIGHT);
  EXPECT_TRUE(png == card.pixels);
}

TEST_F(Printer, FinishedPrintsCountAndUsePaper) {
  control("print_time 0\n");
  std::vector<uint8_t> record = search();
  int32_t before;
  uint16_t paper_before;
  CPU9GetTotalPrintCount(&before, record.data());
  CPU9CheckPaperRemain(&paper_before, record.data());
  Card card;
  ASSERT_EQ(print(card, 1, record), 0);
  ASSERT_EQ(print(card, 2, record), 0);
  // Jobs run one at a time in the order sent, so the end of job 2 implies the end of job 1.
  ASSERT_TRUE(Recorder::get().wait_done(2));
  int32_t after;
  uint16_t paper_after;
  CPU9GetTotalPrintCount(&after, record.data());
  CPU9CheckPaperRemain(&paper_after, record.data());
  EXPECT_EQ(after, before + 2);
  EXPECT_EQ(paper_after, paper_before - 2);
}

TEST_F(Printer, RefusedJobsWriteNothing) {
  std::vector<uint8_t> record = search();
  Card card;
  control("result print 1104\n");
  EXPECT_EQ(print(card, 5, record), 1104);
  control("");
  Card wrong_size;
  // 1000 is not the card's 1072, so the job is refused before the control file is read.
  wrong_size.settings.width = 1000;
  EXPECT_EQ(print(wrong_size, 6, record), CPUX_BAD_ARGUMENT);
  Card short_pitch;
  short_pitch.image.pitch = 100;
  EXPECT_EQ(print(short_pitch, 7, record), CPUX_BAD_ARGUMENT);
  EXPECT_EQ(CPUASendImagePrint(nullptr, &card.image, &card.layout, 0, nullptr, 8, record.data()),
            CPUX_BAD_ARGUMENT);
  for (int job = 5; job <= 8; ++job) {
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/card-" + std::to_string(job) + ".png"));
  }
}

TEST(PrinterLibrary, LoadsByNameWithItsNineFunctions) {
  void *library = dlopen(CPUX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const char *names[] = {"CPUXInit",           "CPUXSearchPrinters", "CPU9CheckPrinter",
                         "CPUASendImagePrint", "CPU9CheckPaperRemain", "CPU9GetTotalPrintCount",
                         "CPU9GetFWInfo",      "CPU9GetMediaType",   "CPU9GetTempInfo"};
  // EXPECT rather than ASSERT, so that every missing name is reported in one run.
  for (const char *name : names) EXPECT_NE(dlsym(library, name), nullptr) << name;
  dlclose(library);
}

}  // namespace
