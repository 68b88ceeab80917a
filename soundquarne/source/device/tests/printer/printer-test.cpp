// The card printer device over the printer library stand-in, which prints
// into a folder per test and answers as its control file says.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "device-card-printer.h"
#include "device-printed-cards.h"
#include "kzm-test-folder.h"
#include "mirtintr/platform-boot.h"

namespace {

using device_test::PlatformBoot;

// The finished jobs as the printed cards would get them; main thread.
struct FinishedJob {
  bool failed;
  int code;
};
std::map<int32_t, FinishedJob> g_finished;

bool GetRealGeneratorPrintResult(int job, bool *failed, int *code) {
  auto found = g_finished.find(job);
  if (found == g_finished.end()) return false;
  *failed = found->second.failed;
  *code = found->second.code;
  return true;
}

bool WaitFor(const std::function<bool()> &done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class Printer : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformBoot::Get();
    ASSERT_FALSE(folder_.empty());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    setenv("KZM_PRINTER_DIR", folder_.c_str(), 1);
    CCardPrinterDevice::SetDriverName(CPUX_LIBRARY);
    printer_->TakePendingError();
    static const PrintedCardHooks cards = {
        [](int32_t job, bool failed, int32_t code) { g_finished[job] = {failed, code}; }, nullptr, nullptr,
        nullptr, nullptr, nullptr};
    SetPrintedCardHooks(&cards);
  }

  void TearDown() override {
    printer_->Term();
    printer_->SetPrinterEnabled(false);
    SetPrintedCardHooks(nullptr);
    g_finished.clear();
  }

  void Control(const std::string &text) { files_.write("printer-control.txt", text); }

  CCardPrinterDevice *printer_ = CCardPrinterDevice::GetInstance();
  kzm_test::host_folder files_{"device-printer"};
  std::string folder_ = files_.path();
};

std::vector<uint8_t> CardImage() {
  std::vector<uint8_t> image(kPrintCardWidth * kPrintCardHeight * 3);
  for (size_t i = 0; i < image.size(); ++i) image[i] = (uint8_t)(i * 7 + i / 3217);
  return image;
}

std::vector<uint8_t> ReadPng(const std::string &path) {
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) return {};
  if (png.width != kPrintCardWidth || png.height != kPrintCardHeight) return {};
  return pixels;
}

TEST(PrinterCodes, NormaliseAndTellErrors) {
  const struct {
    int code, normalised;
    bool error;
  } cases[] = {{0, 0, false},       {102, 102, false},  {104, 104, false},  {100, 100, true},
               {1014, 1014, true},  {1320, 203, true},  {1300, 1000, true}, {1310, 1008, true},
               {1322, 1322, true},  {5555, 1, true},    {-1, 1, true}};
  for (const auto &c : cases) {
    EXPECT_EQ(NormalizePrinterCode(c.code), c.normalised) << c.code;
    EXPECT_EQ(IsPrinterErrorCode(c.code), c.error) << c.code;
  }
}

TEST(PrinterCodes, PrintBitmapsAre24BitOnePlaneUncompressedAndEven) {
  const PrintBmpFileHeader bitmap = {0x4D42, 0, 0, 0, 54}, other = {0x4D43, 0, 0, 0, 54};
  const struct {
    const PrintBmpFileHeader *file;
    PrintBmpInfoHeader info;
    bool valid;
  } cases[] = {{&bitmap, {40, 1072, 712, 1, 24, 0}, true},  {&other, {40, 1072, 712, 1, 24, 0}, false},
               {&bitmap, {40, 1072, 712, 2, 24, 0}, false}, {&bitmap, {40, 1072, 712, 1, 32, 0}, false},
               {&bitmap, {40, 1072, 712, 1, 24, 1}, false}, {&bitmap, {40, 1071, 712, 1, 24, 0}, false},
               {&bitmap, {40, 1072, 711, 1, 24, 0}, false}};
  for (const auto &c : cases) EXPECT_EQ(IsValidPrintBmp(c.file, &c.info), c.valid);
  EXPECT_FALSE(IsValidPrintBmp(nullptr, nullptr));
}

TEST_F(Printer, WithoutTheLibraryReportsNoPrinterAndRefusesToPrint) {
  CCardPrinterDevice::SetDriverName("/nonexistent/libcpusbxpkm.so");
  EXPECT_FALSE(printer_->StartDriver());
  EXPECT_FALSE(printer_->IsDriverLoaded());
  EXPECT_NE(PlatformBoot::Get().Logged().find("LoadModule(/nonexistent/libcpusbxpkm.so) FAILED"),
            std::string::npos);
  EXPECT_EQ(printer_->GetErrorCode(), 100);
  EXPECT_EQ(printer_->TakePendingError(), 100);
  std::vector<uint8_t> image = CardImage();
  CardPrintJob job = {0, 0, 1.0f, image.data()};
  EXPECT_EQ(printer_->PrintImage(&job), -1);
}

TEST_F(Printer, StartUpPollReadsTheWholeStatus) {
  Control("paper 42\n");
  ASSERT_TRUE(printer_->StartDriver());
  EXPECT_TRUE(printer_->IsInitialized());
  EXPECT_EQ(printer_->GetState(), kPrinterStateReady);
  EXPECT_EQ(printer_->GetPaperRemain(), 42);
  EXPECT_GE(printer_->GetTotalPrints(), 0);
  char firmware[32];
  printer_->GetFirmwareText(firmware, sizeof firmware);
  EXPECT_STREQ(firmware, "01.20.0005");
  EXPECT_EQ(printer_->PrintImage(nullptr), -1);
}

TEST_F(Printer, ResultCodesReadNormalised) {
  const struct {
    const char *control;
    int code;
  } cases[] = {{"result check 1320\n", 203}, {"result check 5555\n", 1}, {"result count 1300\n", 1000}};
  for (const auto &c : cases) {
    Control(c.control);
    EXPECT_FALSE(printer_->StartDriver()) << c.control;
    EXPECT_EQ(printer_->GetErrorCode(), c.code) << c.control;
    EXPECT_EQ(printer_->TakePendingError(), c.code) << c.control;
    printer_->Term();
  }
}

TEST_F(Printer, MediaErrorStaysUntilAGoodMediaResult) {
  Control("result media 1014\n");
  EXPECT_FALSE(printer_->StartDriver());
  EXPECT_EQ(printer_->GetErrorCode(), 1014);
  EXPECT_EQ(printer_->TakePendingError(), 1014);
  // The control changes before the polls start: a poll that read the
  // check of the old one and the media of the new one would see a good
  // media and rightly end the media error.
  Control("result check 1003\n");
  printer_->SetPrinterEnabled(true);
  printer_->RequestStatusPoll();
  ASSERT_TRUE(WaitFor([&] { return printer_->TakePendingError() == 1003; }));
  EXPECT_EQ(printer_->GetErrorCode(), 1014) << "the media check did not run";
  Control("");
  ASSERT_TRUE(WaitFor([&] { return printer_->GetErrorCode() == 0; }));
}

TEST_F(Printer, PollsOnlyWhileTheSettingIsOn) {
  Control("paper 50\n");
  ASSERT_TRUE(printer_->StartDriver());
  Control("paper 7\n");
  printer_->RequestStatusPoll();
  // More than one turn of the work thread.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(printer_->GetPaperRemain(), 50);
  printer_->SetPrinterEnabled(true);
  printer_->RequestStatusPoll();
  EXPECT_TRUE(WaitFor([&] { return printer_->GetPaperRemain() == 7; }));
}

// The printed cards' steps that Update asks for, in order.
std::vector<std::string> g_card_steps;

TEST_F(Printer, BackToReadyAfterPrintingQueuesOneChangeCard) {
  static const PrintedCardHooks cards = {
      nullptr,
      [] { g_card_steps.push_back("update"); },
      [] {
        g_card_steps.push_back("add change card");
        return true;
      },
      [](int32_t kind) { g_card_steps.push_back("render faces " + std::to_string(kind)); },
      [](int32_t kind) { g_card_steps.push_back("request print " + std::to_string(kind)); },
      nullptr};
  SetPrintedCardHooks(&cards);
  const struct {
    const char *control;
    int state;
    std::vector<std::string> steps;
  } frames[] = {
      {"status 0\n", kPrinterStateReady, {"update"}},
      {"status 3\n", kPrinterStatePrinting, {"update"}},
      {"status 3\n", kPrinterStatePrinting, {"update"}},
      {"status 0\n", kPrinterStateReady, {"add change card", "render faces 4", "request print 4", "update"}},
      {"status 0\n", kPrinterStateReady, {"update"}},
  };
  Control(frames[0].control);
  ASSERT_TRUE(printer_->StartDriver());
  printer_->SetPrinterEnabled(true);
  for (const auto &frame : frames) {
    Control(frame.control);
    printer_->RequestStatusPoll();
    ASSERT_TRUE(WaitFor([&] { return printer_->GetState() == frame.state; })) << frame.control;
    g_card_steps.clear();
    printer_->Update();
    EXPECT_EQ(g_card_steps, frame.steps) << frame.control;
  }
}

TEST_F(Printer, PrintWritesTheImageAndItsResultReachesThePrintedCardsInUpdate) {
  const struct {
    const char *control;
    bool failed;
    int code;
  } cases[] = {{"print_time 0\n", false, 0}, {"print_time 0\nresult progress 1320\n", true, 203}};
  std::vector<uint8_t> image = CardImage();
  for (const auto &c : cases) {
    Control(c.control);
    ASSERT_TRUE(printer_->StartDriver());
    CardPrintJob job = {1, 0, 1.0f, image.data()};
    int number = printer_->PrintImage(&job);
    ASSERT_GE(number, 0);
    std::string png = folder_ + "/card-" + std::to_string(number) + ".png";
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(png) && !ReadPng(png).empty(); }));
    EXPECT_TRUE(ReadPng(png) == image);
    bool failed = false;
    int code = -1;
    ASSERT_TRUE(WaitFor([&] {
      printer_->Update();
      return GetRealGeneratorPrintResult(number, &failed, &code);
    }));
    EXPECT_EQ(failed, c.failed) << c.control;
    EXPECT_EQ(code, c.code) << c.control;
    printer_->Term();
  }
}

}  // namespace
