// The movie player over the video library, the 2D engine's texture
// primitive and the sound control's bank 2. Every movie is read whole into
// a memory file first, so playback never waits on the data store.
#include "media-movie-player.h"

#include <vector>

#include "kzm-fs.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "kzmx-mount.h"
#include "media-video.h"
#include "tl2d-texture-prim.h"
#include "tl2d-texture.h"
#include "tlsound-ctrl.h"

namespace {

constexpr char kModule[] = "CMoviePlayer";
constexpr float kScreenWidth = 1080;
constexpr float kScreenHeight = 1920;
constexpr int32_t kQuadRoom = 64;
constexpr uint32_t kQuadFlags = 0x4000000;
constexpr uint32_t kFileMode = 420;
constexpr int kSoundBank = 2;

// One row for each story movie, with the sound bank that goes with it and the bank's volume.
// LoadStoryMovie counts the rows from 1.
struct StoryMovie {
  const char *movie;
  const char *soundBank;
  int32_t volume;
};
constexpr StoryMovie kStoryMovies[] = {
    {"prologue_852_8k-10k_30.wmv", "/data/sound/_story_movie_prologue_01.q7w", 50},
    {"last.wmv", "/data/sound/_story_movie_prologue_02.q7w", 50},
    {"2nd_open.wmv", "/data/sound/_story_movie_prologue_03.q7w", 50},
};

// Succeeds only if the whole file arrives; a short read counts as failure. The size check keeps
// the cast to the 32-bit read length from cutting it.
bool ReadFileToBytes(const std::string &path, std::vector<uint8_t> *bytes) {
  const int32_t fd = kzm_fs_open(path.c_str(), KZM_O_RDONLY, kFileMode);
  // A descriptor of 0 counts as a failure too.
  if (fd < 1) return false;
  kzm_stat st = {};
  bool ok = kzm_fs_fstat(fd, &st) >= 0 && st.st_size <= UINT32_MAX;
  if (ok) {
    bytes->resize(static_cast<size_t>(st.st_size));
    ok = kzm_fs_read(fd, bytes->data(), static_cast<uint32_t>(bytes->size())) == static_cast<int32_t>(bytes->size());
  }
  kzm_fs_close(fd);
  return ok;
}

TLSoundLib2017::CtrlSound &Sound() { return TLSoundLib2017::CtrlSound::Get(); }

}  // namespace

CMoviePlayer::~CMoviePlayer() { Release(); }

// May be called again: an existing library is kept and only stopped. The answer is true even when
// none could be made, and Load finds that out by its own null check.
bool CMoviePlayer::CreateVideoLibrary() {
  if (library_ == nullptr) library_ = CreateVideoLibraryImpl();
  if (library_ != nullptr) library_->Stop();
  return true;
}

void CMoviePlayer::ReleaseTexture() {
  if (texture_ != nullptr) texture_->Release();
  texture_ = nullptr;
}

void CMoviePlayer::DeletePrimitive() {
  if (primitive_ == nullptr) return;
  primitive_->Destroy();
  delete primitive_;
  primitive_ = nullptr;
}

// Takes the movie from a matching preparation or reads it here, sets up the library and leaves the
// movie loaded but not playing; Play starts it.
bool CMoviePlayer::Load(const char *name, const char *soundBank, int32_t volume) {
  const std::string path = MakeMoviePath(name);
  log_info(kModule, "Start %s\n", "CMoviePlayer::Load");
  if (library_ == nullptr) {
    log_warning(kModule, "not initialized");
    return false;
  }
  // The library stops before the texture and the memory file it works with are dropped.
  library_->Stop();
  ReleaseTexture();
  memoryFile_.reset();
  kzm_stat st = {};
  // An empty path, which MakeMoviePath gives for a refused name, ends the test before lstat. Only
  // an lstat result of 1 counts as found.
  if (path.empty() || kzm_fs_lstat(path.c_str(), &st) != 1 || static_cast<int64_t>(st.st_size) < 0) {
    log_warning(kModule, "Not Exist File %s\n", path.empty() ? (name == nullptr ? "" : name) : path.c_str());
    return false;
  }
  log_info(kModule, "START Video_Setup %s\n", path.c_str());
  std::unique_ptr<Preparation> prepared = TakePreparation(path);
  if (prepared == nullptr) prepared = PrepareFile(path);
  if (prepared == nullptr) {
    log_warning(kModule, "Failed to Load File: %s\n", path.c_str());
    return false;
  }
  // The movie was opened from this mounted file, so the player keeps the mount for as long as the
  // movie may be read.
  memoryFile_ = std::move(prepared->file);
  const HRESULT rc =
      library_->Setup(TL2D::GetTextureDevice(), &texture_, std::move(prepared->movie), clock_, clockArgument_);
  if (FAILED(rc)) {
    log_warning(kModule, "movie load fail = %d [%s] ", rc, path.c_str());
    return false;
  }
  log_info(kModule, "load success \n");
  loop_ = false;
  log_info(kModule, "End %s\n", "CMoviePlayer::Load");
  // The primitive outlives a reload and goes only with Stop or Release. Its quad count shows
  // whether Create got the room it asked for.
  if (primitive_ == nullptr) {
    primitive_ = new TL2D::CTexturePrim;
    primitive_->Create(0, kQuadRoom);
    if (primitive_->GetQuadCount() != kQuadRoom) {
      Stop();
      log_warning(kModule, "failed new CTexturePrim:%s", path.c_str());
      return false;
    }
  }
  loaded_ = true;
  playing_ = false;
  path_ = path;
  // Without a bank the volume is ignored and the sound control is left untouched.
  if (soundBank != nullptr) {
    Sound().ReplaceBank2(soundBank);
    Sound().SetBank2ChannelVolumes(static_cast<float>(volume));
    hasSound_ = true;
  }
  return true;
}

// Uses no member, so it needs no lock although it does the slow reading. Any failing step gives
// null.
std::unique_ptr<CMoviePlayer::Preparation> CMoviePlayer::PrepareFile(const std::string &path) {
  std::vector<uint8_t> bytes;
  if (!ReadFileToBytes(path, &bytes)) return nullptr;
  std::shared_ptr<KzmX::KzmMemFileMounter> file = KzmX::KzmMemFileMounter::Create(bytes.data(), bytes.size(), nullptr);
  if (file == nullptr || !file->IsMounted()) return nullptr;
  PreparedMoviePtr movie = PrepareMovie(file->GetPath().c_str());
  if (movie == nullptr) return nullptr;
  return std::make_unique<Preparation>(Preparation{path, std::move(file), std::move(movie)});
}

void CMoviePlayer::Prepare(const char *name) {
  const std::string path = MakeMoviePath(name);
  // The file is read before the lock is taken, so TakePreparation never waits for the read. A
  // refused or unreadable name swaps in null and so clears the older preparation.
  std::unique_ptr<Preparation> prepared = path.empty() ? nullptr : PrepareFile(path);
  std::lock_guard<std::mutex> lock(preparationMutex_);
  // The older preparation is now in the local, which is destroyed after the lock, so its clean-up
  // does not hold the mutex.
  preparation_.swap(prepared);
}

// Empties the slot in every case. A preparation for another path is thrown away, not put back, so
// one Prepare serves at most the next Load.
std::unique_ptr<CMoviePlayer::Preparation> CMoviePlayer::TakePreparation(const std::string &path) {
  std::unique_ptr<Preparation> prepared;
  {
    std::lock_guard<std::mutex> lock(preparationMutex_);
    prepared.swap(preparation_);
  }
  if (prepared != nullptr && prepared->path != path) prepared.reset();
  return prepared;
}

bool CMoviePlayer::LoadStoryMovie(int32_t number) {
  // Accepts 1 to 3 for the three rows: 1 is the prologue, while 0 and 4 are refused.
  if (number < 1 || number > static_cast<int32_t>(std::size(kStoryMovies))) return false;
  const StoryMovie &row = kStoryMovies[number - 1];
  return Load(row.movie, row.soundBank, row.volume);
}

// Hold comes first because it acts only while loaded_ and playing_ are still set; it silences the
// voice. The texture stays, but Draw returns 0 once the primitive is gone.
void CMoviePlayer::Stop() {
  Hold();
  if (loaded_) {
    const HRESULT rc = library_->Stop();
    if (FAILED(rc)) log_warning(kModule, "Video_Stop fail = %d", rc);
  }
  DeletePrimitive();
  loaded_ = playing_ = loop_ = hasSound_ = false;
  memoryFile_.reset();
}

void CMoviePlayer::Play() {
  // A second call while playing does nothing, so the voice is not started twice.
  if (!loaded_ || playing_) return;
  playing_ = true;
  library_->Resume();
  if (hasSound_) Sound().PlayVoice(kSoundBank, 0, false);
}

// Leaves the movie standing at its start with the voice stopped; it takes another Play to run.
void CMoviePlayer::Rewind() {
  if (!loaded_) return;
  playing_ = false;
  library_->Rewind();
  if (hasSound_) Sound().StopVoice(kSoundBank, 0);
}

void CMoviePlayer::Hold() {
  if (!loaded_ || !playing_) return;
  playing_ = false;
  library_->Pause();
  if (hasSound_) Sound().StopVoice(kSoundBank, 0);
}

// Load clears loop_, so looping has to be asked for after loading. Only the picture goes back to
// the start here; the voice is not touched.
void CMoviePlayer::Update() {
  if (loaded_ && playing_ && loop_ && library_->IsEnded()) library_->Seek(0);
}

int32_t CMoviePlayer::Draw(int32_t priority) {
  if (primitive_ == nullptr || texture_ == nullptr) return 0;
  // The texture is refreshed before the quad that shows it is queued.
  if (loaded_) library_->UpdateTexture();
  primitive_->SetPriority(priority);
  // The corners run top left, top right, bottom left, bottom right and fill the screen whatever
  // the movie's own size.
  TL2D::QuadPosition corners = {{{0, 0, 0}, {kScreenWidth, 0, 0}, {0, kScreenHeight, 0}, {kScreenWidth, kScreenHeight, 0}}};
  return primitive_->AddQuad(texture_, kQuadFlags, &corners, nullptr, nullptr);
}

// Compares full paths. A refused name gives an empty path, which cannot match because path_ must
// not be empty.
bool CMoviePlayer::IsLoaded(const char *name) const {
  return loaded_ && !path_.empty() && path_ == MakeMoviePath(name);
}

int32_t CMoviePlayer::GetFrameRate() const {
  // The fraction is cut, so 29.97 gives 29; -1 means that nothing is loaded.
  return library_ == nullptr || !loaded_ ? -1 : static_cast<int32_t>(library_->GetFrameRate());
}

// No library counts as ended, so a caller waiting for the end is not held up.
bool CMoviePlayer::IsEnded() const { return library_ == nullptr || library_->IsEnded(); }

// The library is deleted before the texture and memory file it was set up with.
void CMoviePlayer::Release() {
  if (library_ != nullptr) library_->Stop();
  delete library_;
  library_ = nullptr;
  DeletePrimitive();
  ReleaseTexture();
  loaded_ = playing_ = hasSound_ = false;
  memoryFile_.reset();
  TakePreparation(std::string());  // no preparation has an empty path: it goes
}

CMoviePlayer *GetMoviePlayer() {
  static CMoviePlayer player;
  return &player;
}

bool CreateVideoLibrary() { return GetMoviePlayer()->CreateVideoLibrary(); }
