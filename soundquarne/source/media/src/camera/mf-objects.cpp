// The media-transform layer's objects: buffers, samples, media types and
// the registry with its activation objects. The registry starts with the
// built-in MJPEG decoder; tests add entries of their own.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "media-mf.h"

namespace MfMp4 {

// Holds the data objects that pass through a transform and the list from which transforms are
// created. MFTEnumEx turns matching registrations into activation objects, and a transform comes
// into being only when ActivateObject is called on one. The registry is shared by all threads and
// guarded by one mutex, which is released before any activation. A plain buffer refuses Lock2D,
// which tells the reader to treat its bytes as contiguous rows.
HRESULT MfBuffer::Lock2D(uint8_t **, int32_t *) { return E_NOINTERFACE; }

// The pitch is signed and the first row need not start the buffer, so readers must step from scan0
// by the pitch and not assume packed rows.
HRESULT Mf2DBuffer::Lock2D(uint8_t **scan0, int32_t *pitch) {
  *scan0 = Data() + first_;
  *pitch = pitch_;
  return S_OK;
}

// The bytes are copied, so the caller may reuse its memory at once. With a size of 0 the pointer
// is not read and may be null.
MfSamplePtr MakeSample(const void *bytes, uint32_t size, int64_t time) {
  auto buffer = std::make_shared<MfBuffer>(size);
  if (size > 0) std::memcpy(buffer->Data(), bytes, size);
  // The current length is what the decoder takes as the size of the JPEG data, so it has to be set
  // along with the bytes.
  buffer->SetCurrentLength(size);
  auto sample = std::make_shared<MfSample>();
  sample->time = time;
  sample->buffers.push_back(std::move(buffer));
  return sample;
}

// A missing key returns false and leaves the value as it was; GetNumber does the same over its own
// map.
bool MfMediaType::GetGuid(const MfGuid &key, MfGuid *value) const {
  auto it = guids.find(key);
  if (it == guids.end()) return false;
  *value = it->second;
  return true;
}

bool MfMediaType::GetNumber(const MfGuid &key, uint64_t *value) const {
  auto it = numbers.find(key);
  if (it == numbers.end()) return false;
  *value = it->second;
  return true;
}

bool MfActivate::GetGuid(const MfGuid &key, MfGuid *value) const {
  if (!(key == MFT_TRANSFORM_CLSID_Attribute)) return false;
  *value = registration_.clsid;
  return true;
}

// Each call runs the registration's creator again. The output pointer is written only on success.
HRESULT MfActivate::ActivateObject(MfTransformPtr *transform) const {
  MfTransformPtr made = registration_.create ? registration_.create() : nullptr;
  if (made == nullptr) return E_FAIL;
  *transform = std::move(made);
  return S_OK;
}

namespace {

std::mutex g_registryMutex;

// Built on first use, which spares it any dependence on the order of static initialisation. The
// functions that use the returned reference hold the mutex for as long as they do.
std::vector<MftRegistration> &Registry() {
  static std::vector<MftRegistration> entries = {
      {MFT_CATEGORY_VIDEO_DECODER, CLSID_KzmMjpegDecoder, {MFMediaType_Video, MFVideoFormat_MJPG},
       {MFMediaType_Video, MFVideoFormat_YUY2}, &CreateMjpegDecoderTransform}};
  return entries;
}

// A null wanted type matches every entry.
bool Matches(const MftRegisterTypeInfo &have, const MftRegisterTypeInfo *want) {
  return want == nullptr || (have.guidMajorType == want->guidMajorType && have.guidSubtype == want->guidSubtype);
}

}  // namespace

void MftRegister(const MftRegistration &registration) {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  Registry().push_back(registration);
}

// Removes every entry with this clsid, the built-in one included if its clsid is given; an unknown
// clsid changes nothing.
void MftUnregister(const MfGuid &clsid) {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  auto &entries = Registry();
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&clsid](const MftRegistration &entry) { return entry.clsid == clsid; }),
                entries.end());
}

HRESULT MFTEnumEx(const MfGuid &category, uint32_t, const MftRegisterTypeInfo *input,
                  const MftRegisterTypeInfo *output, std::vector<MfActivatePtr> *activates) {
  std::lock_guard<std::mutex> lock(g_registryMutex);
  activates->clear();
  for (const MftRegistration &entry : Registry())
    if (entry.category == category && Matches(entry.input, input) && Matches(entry.output, output))
      activates->push_back(std::make_shared<MfActivate>(entry));
  // Finding nothing is still S_OK, with an empty list. Entries keep registration order, so a later
  // one with the same types comes after the built-in decoder.
  return S_OK;
}

}  // namespace MfMp4
