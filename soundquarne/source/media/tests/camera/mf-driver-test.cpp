// The transform driver over scripted transforms, the registry search and
// the built-in MJPEG decoder.
#include <gtest/gtest.h>

#include <string>

#include "camera-fixture.h"
#include "media-mf.h"

namespace media_test {

namespace {

using namespace MfMp4;

// Tests three layers: the driver's push and pull rules over a ScriptedTransform, the search
// through registered transforms, and the MJPEG decoder with real pictures. The scripted transform
// answers from its public fields and writes its messages and inputs to a journal, so a test sets
// the fields, calls the driver and reads both sides. The test keeps its own shared pointer to the
// transform, which lets it look at the journal after the driver has gone.
constexpr MfGuid kTestCategory = {0x7E57, 1, 2, 3};

// A transform that answers what the test sets and records what it gets.
class ScriptedTransform final : public MfTransform {
 public:
  HRESULT ProcessMessage(MftMessage message, uintptr_t) override {
    journal.push_back("message " + std::to_string(message));
    return S_OK;
  }
  HRESULT GetInputStatus(uint32_t, uint32_t *flags) override {
    *flags = accepts ? MFT_INPUT_STATUS_ACCEPT_DATA : 0u;
    return S_OK;
  }
  HRESULT ProcessInput(uint32_t, const MfSamplePtr &, uint32_t) override {
    journal.push_back("input");
    return S_OK;
  }
  HRESULT GetOutputStatus(uint32_t *flags) override {
    // The flags are left unwritten on this path, so the driver has only the error to go by.
    if (outputStatusFails) return E_NOTIMPL;
    *flags = ready > 0 ? MFT_OUTPUT_STATUS_SAMPLE_READY : 0u;
    return S_OK;
  }
  HRESULT GetOutputStreamInfo(uint32_t, MftOutputStreamInfo *info) override {
    *info = {providesSamples ? MFT_OUTPUT_STREAM_PROVIDES_SAMPLES : 0u, 16, 1};
    return S_OK;
  }
  HRESULT ProcessOutput(uint32_t, uint32_t, MftOutputDataBuffer *buffers, uint32_t *) override {
    // Noted before the sample is replaced below; afterwards the pointer would be set in both
    // cases.
    suppliedSample = buffers[0].sample != nullptr;
    if (providesSamples) buffers[0].sample = std::make_shared<MfSample>();
    // Counts down as it stamps: with ready at 2 the times are 200 and 100, and then
    // GetOutputStatus reports nothing more. That is what ends the driver's pull loop.
    buffers[0].sample->time = 100 * ready--;
    return S_OK;
  }
  HRESULT SetInputType(uint32_t, const MfMediaTypePtr &, uint32_t) override { return S_OK; }
  HRESULT SetOutputType(uint32_t, const MfMediaTypePtr &, uint32_t) override { return S_OK; }
  HRESULT GetOutputAvailableType(uint32_t, uint32_t, MfMediaTypePtr *) override { return MF_E_NO_MORE_TYPES; }
  HRESULT GetInputCurrentType(uint32_t, MfMediaTypePtr *) override { return E_FAIL; }
  HRESULT GetOutputCurrentType(uint32_t, MfMediaTypePtr *) override { return E_FAIL; }

  bool accepts = true;
  bool providesSamples = false;
  bool outputStatusFails = false;
  bool suppliedSample = false;
  int32_t ready = 0;
  std::vector<std::string> journal;
};

// The user pointer must be a vector of int64_t, as the tests pass to PullOutputs.
void Collect(void *user, const MfSamplePtr &sample) { static_cast<std::vector<int64_t> *>(user)->push_back(sample->time); }

TEST(MfDriverTest, PushAndPull) {
  auto transform = std::make_shared<ScriptedTransform>();
  MfTransformDriverPtr driver = CreateMftDriver(transform);
  auto sample = MakeSample("x", 1, 0);
  transform->accepts = false;
  // The value 1 is S_FALSE: the transform is full, which is no error. The empty journal shows that
  // the sample was not handed over, so the caller can offer it again.
  EXPECT_EQ(driver->PushInput(sample), 1);
  EXPECT_TRUE(transform->journal.empty());
  transform->accepts = true;
  EXPECT_EQ(driver->PushInput(sample), S_OK);

  std::vector<int64_t> times;
  // Having nothing ready counts as success, and the callback is not called.
  EXPECT_EQ(driver->PullOutputs(&Collect, &times), S_OK);
  EXPECT_TRUE(times.empty());
  transform->ready = 2;
  EXPECT_EQ(driver->PullOutputs(&Collect, &times), S_OK);
  EXPECT_EQ(times, (std::vector<int64_t>{200, 100}));
  // The transform does not provide samples here, so the driver had to bring one.
  EXPECT_TRUE(transform->suppliedSample);

  transform->providesSamples = true;
  transform->ready = 1;
  times.clear();
  EXPECT_EQ(driver->PullOutputs(&Collect, &times), S_OK);
  EXPECT_FALSE(transform->suppliedSample);
  EXPECT_EQ(times, (std::vector<int64_t>{100}));

  transform->outputStatusFails = true;
  EXPECT_EQ(driver->PullOutputs(&Collect, &times), E_NOTIMPL);
}

TEST(MfDriverTest, TheDriversEndDrainsTheTransform) {
  auto transform = std::make_shared<ScriptedTransform>();
  // The driver is a temporary and dies at the end of this statement, so the messages its
  // destructor sends are already in the journal on the next line.
  CreateMftDriver(transform)->BeginStream();
  // In Media Foundation's numbering these are begin streaming, start of stream, end of stream, end
  // streaming and drain. The first two come from BeginStream and the rest from the driver's end.
  EXPECT_EQ(transform->journal,
            (std::vector<std::string>{"message 268435456", "message 268435459", "message 268435458",
                                      "message 268435457", "message 1"}));
}

TEST(MfDriverTest, FindTransformByCategoryAndClsid) {
  MfTransformPtr found;
  EXPECT_EQ(FindTransform(kTestCategory, nullptr, nullptr, &found, nullptr), E_FAIL);
  EXPECT_EQ(found, nullptr);

  std::vector<std::shared_ptr<ScriptedTransform>> made;
  for (uint32_t n = 1; n <= 3; n++) {
    auto transform = std::make_shared<ScriptedTransform>();
    made.push_back(transform);
    // The factory returns the same object on each call, so comparing pointers tells which
    // registration was found.
    MftRegister({kTestCategory, {0xC1, n, 0, 0}, {}, {}, [transform] { return transform; }});
  }
  const MfGuid third = {0xC1, 3, 0, 0};
  const MfGuid none = {0xC1, 9, 0, 0};
  EXPECT_EQ(FindTransform(kTestCategory, nullptr, nullptr, &found, &third), S_OK);
  EXPECT_EQ(found, made[2]);
  // Without a class id the first one registered in the category wins.
  EXPECT_EQ(FindTransform(kTestCategory, nullptr, nullptr, &found, nullptr), S_OK);
  EXPECT_EQ(found, made[0]);
  // Cleared so that the null below cannot be mistaken for, or hidden by, the earlier result.
  found.reset();
  EXPECT_EQ(FindTransform(kTestCategory, nullptr, nullptr, &found, &none), E_FAIL);
  EXPECT_EQ(found, nullptr);
  // The registry outlives the test. Left in place, these entries would break the first expectation
  // when the test is repeated in one process.
  for (uint32_t n = 1; n <= 3; n++) MftUnregister({0xC1, n, 0, 0});
}

TEST(MfDriverTest, TheMjpegDecoderGivesYuy2) {
  MfTransformDriverPtr driver = CreateMjpegDecoderDriver(64, 32);
  ASSERT_NE(driver, nullptr);
  MfMediaTypePtr type;
  ASSERT_EQ(driver->GetInputType(&type), S_OK);
  uint64_t rate = 0;
  ASSERT_TRUE(type->GetNumber(MF_MT_FRAME_RATE, &rate));
  EXPECT_EQ(rate, PackPair(1000, 1));
  ASSERT_EQ(driver->GetOutputType(&type), S_OK);
  MfGuid subtype = {};
  ASSERT_TRUE(type->GetGuid(MF_MT_SUBTYPE, &subtype));
  EXPECT_TRUE(subtype == MFVideoFormat_YUY2);

  ASSERT_EQ(driver->BeginStream(), S_OK);
  const std::vector<uint8_t> jpeg = EncodeJpeg(64, 32, 255, 255, 255);
  ASSERT_EQ(driver->PushInput(MakeSample(jpeg.data(), static_cast<uint32_t>(jpeg.size()), 1234)), S_OK);
  std::vector<MfSamplePtr> out;
  const MfOutputCallback keep = [](void *u, const MfSamplePtr &s) {
    static_cast<std::vector<MfSamplePtr> *>(u)->push_back(s);
  };
  ASSERT_EQ(driver->PullOutputs(keep, &out), S_OK);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]->time, 1234);
  // YUY2 takes two bytes a pixel, 4096 in all.
  EXPECT_EQ(out[0]->buffers[0]->GetCurrentLength(), 64u * 32 * 2);
  EXPECT_NEAR(out[0]->buffers[0]->Data()[0], 235, 2);  // white's limited-range luma

  // Each pixel pair is luma, blue difference, luma, red difference: red's
  // are about 81, 90, 81 and 240 in limited range.
  const std::vector<uint8_t> red = EncodeJpeg(64, 32, 255, 0, 0);
  ASSERT_EQ(driver->PushInput(MakeSample(red.data(), static_cast<uint32_t>(red.size()), 0)), S_OK);
  out.clear();
  ASSERT_EQ(driver->PullOutputs(keep, &out), S_OK);
  ASSERT_EQ(out.size(), 1u);
  // Row 16, column 32, at byte 2112. The column has to be even, because a YUY2 group covers two
  // pixels and starts with the even one.
  const uint8_t *pair = out[0]->buffers[0]->Data() + (16 * 64 + 32) * 2;
  const int expected[4] = {81, 90, 81, 240};
  for (int i = 0; i < 4; i++) EXPECT_NEAR(pair[i], expected[i], 3) << "byte " << i;

  // A picture of another size is no output.
  const std::vector<uint8_t> wrong = EncodeJpeg(32, 32, 0, 0, 0);
  ASSERT_EQ(driver->PushInput(MakeSample(wrong.data(), static_cast<uint32_t>(wrong.size()), 0)), S_OK);
  // The push succeeds and the failure shows only when the output is pulled. Nothing is delivered,
  // so the null callback is not used.
  EXPECT_EQ(driver->PullOutputs(nullptr, nullptr), E_FAIL);
}

}  // namespace

}  // namespace media_test
