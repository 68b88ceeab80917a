// The package file reader and writer. A block is digested in fixed steps,
// so a header whose shift asks for huge blocks costs no memory.
#include "cpk-file-stream.h"

#include <cstdlib>
#include <cstring>

#include "kzm-fs.h"
#include "kzm-mdigest.h"
#include "kzm-vfs.h"

namespace MirtOvOnlineUpdater {

namespace {

constexpr uint32_t kCpkMagic = 0x304B5043;
constexpr size_t kHeadBytes = 16;

uint64_t ReadLe(const uint8_t *bytes, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

bool DigestEquals(const void *bytes, size_t length, const uint8_t *expected) {
  uint8_t digest[16];
  mdigest_ctx *md = mdigest_create(MDIGEST_MD5);
  if (!md) return false;
  mdigest_update(md, bytes, static_cast<uint32_t>(length));
  mdigest_finish(md, digest, sizeof digest);
  mdigest_destroy(md);
  return std::memcmp(digest, expected, sizeof digest) == 0;
}

class CpkFileStreamImpl final : public CpkFileStream {
 public:
  CpkFileStreamImpl(int32_t fd, std::shared_ptr<const CpkFileHeader> header) : fd_(fd), header_(std::move(header)) {}
  ~CpkFileStreamImpl() override {
    if (fd_ > 0) kzm_fs_close(fd_);
  }
  CpkFileStreamImpl(const CpkFileStreamImpl &) = delete;
  CpkFileStreamImpl &operator=(const CpkFileStreamImpl &) = delete;

  uint64_t GetTotalSize() const override { return header_->TotalSize(); }
  uint64_t GetBlockSize() const override { return header_->BlockSize(); }
  uint64_t GetBlockCount() const override { return header_->BlockCount(); }
  uint64_t GetHeaderSize() const override { return header_->HeaderSize(); }
  uint64_t GetDataSize() const override { return header_->DataSize(); }
  int64_t GetFileSize() const override {
    kzm_stat st;
    if (kzm_fs_fstat(fd_, &st) != 1) return -1;
    return static_cast<int64_t>(st.st_size);
  }
  int32_t Read(void *buffer, uint32_t count) override { return kzm_fs_read(fd_, buffer, count); }
  int32_t Write(const void *bytes, uint32_t count) override { return kzm_fs_write(fd_, bytes, count); }
  int64_t Tell() override { return kzm_fs_lseek64(fd_, 0, 1); }
  int64_t Seek(int64_t position) override { return kzm_fs_lseek64(fd_, position, 0); }

  bool SeekToBlock(uint64_t index) override {
    uint64_t position = 0;
    if (!BlockPosition(index, &position)) return false;
    return Seek(static_cast<int64_t>(position)) == static_cast<int64_t>(position);
  }

  bool VerifyBlock(uint64_t index) override {
    int64_t before = Tell();
    bool same = index < header_->BlockCount() && SeekToBlock(index) && BlockDigestMatches(index);
    Seek(before);
    return same;
  }

 private:
  bool BlockPosition(uint64_t index, uint64_t *position) const {
    uint64_t block_size = header_->BlockSize();
    uint64_t room = static_cast<uint64_t>(INT64_MAX) - header_->HeaderSize();
    if (index != 0 && index > room / block_size) return false;
    *position = header_->HeaderSize() + index * block_size;
    return true;
  }

  // Digests up to one block from the current position.
  bool BlockDigestMatches(uint64_t index) {
    if (!step_) step_.reset(new uint8_t[kDigestStep]);
    uint8_t *step = step_.get();
    mdigest_ctx *md = mdigest_create(MDIGEST_MD5);
    if (!md) return false;
    uint64_t left = header_->BlockSize();
    bool failed = false;
    while (left > 0) {
      uint32_t ask = static_cast<uint32_t>(left < kDigestStep ? left : kDigestStep);
      int32_t got = Read(step, ask);
      if (got < 0) failed = true;
      if (got <= 0) break;
      mdigest_update(md, step, static_cast<uint32_t>(got));
      left -= static_cast<uint64_t>(got);
      if (static_cast<uint32_t>(got) < ask) break;
    }
    uint8_t digest[16];
    mdigest_finish(md, digest, sizeof digest);
    mdigest_destroy(md);
    return !failed && std::memcmp(digest, header_->BlockDigest(index), sizeof digest) == 0;
  }

  int32_t fd_;
  std::shared_ptr<const CpkFileHeader> header_;
  std::unique_ptr<uint8_t[]> step_;
};

}  // namespace

void CpkFileHeader::AlignedFree::operator()(uint8_t *p) const { std::free(p); }

uint64_t CpkFileHeader::SizeFromHead(const void *bytes, size_t length) {
  const auto *head = static_cast<const uint8_t *>(bytes);
  if (length < kHeadBytes || ReadLe(head, 4) != kCpkMagic) return 0;
  uint32_t shift = head[4] & 0x3f;
  uint64_t data_size = ReadLe(head + 8, 8);
  uint64_t block_size = uint64_t{1} << shift;
  uint64_t count = data_size / block_size + (data_size % block_size != 0 ? 1 : 0);
  if (count > UINT64_MAX / 16 - 2) return 0;
  return (count + 2) * 16;
}

std::shared_ptr<const CpkFileHeader> CpkFileHeader::Parse(const void *bytes, size_t length) {
  uint64_t header_size = SizeFromHead(bytes, length);
  if (header_size == 0 || length < header_size) return nullptr;
  if (!DigestEquals(bytes, header_size - 16, static_cast<const uint8_t *>(bytes) + header_size - 16)) return nullptr;
  auto header = std::make_shared<CpkFileHeader>();
  size_t rounded = (header_size + 15) / 16 * 16;
  header->bytes_.reset(static_cast<uint8_t *>(std::aligned_alloc(16, rounded)));
  if (!header->bytes_) return nullptr;
  std::memcpy(header->bytes_.get(), bytes, header_size);
  const auto *head = static_cast<const uint8_t *>(bytes);
  header->shift_ = head[4] & 0x3f;
  header->data_size_ = ReadLe(head + 8, 8);
  header->block_count_ = header_size / 16 - 2;
  return header;
}

std::shared_ptr<CpkFileStream> CpkFileStream::Create(const std::string &path, const void *header_bytes,
                                                     size_t length) {
  std::shared_ptr<const CpkFileHeader> header = CpkFileHeader::Parse(header_bytes, length);
  if (!header) return nullptr;
  int32_t fd = kzm_fs_open(path.c_str(), KZM_O_RDWR | KZM_O_CREAT | KZM_O_TRUNC, 0777);
  if (fd <= 0) return nullptr;
  kzm_fs_write(fd, header->Bytes(), static_cast<uint32_t>(header->HeaderSize()));
  auto stream = std::make_shared<CpkFileStreamImpl>(fd, std::move(header));
  stream->SeekToBlock(0);
  return stream;
}

std::shared_ptr<CpkFileStream> CpkFileStream::Open(const std::string &path) {
  int32_t fd = kzm_fs_open(path.c_str(), KZM_O_RDWR, 0777);
  if (fd <= 0) return nullptr;
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[kMaxHeaderRead]);
  size_t have = 0;
  for (int32_t got; have < kMaxHeaderRead; have += static_cast<size_t>(got)) {
    got = kzm_fs_read(fd, buffer.get() + have, static_cast<uint32_t>(kMaxHeaderRead - have));
    if (got <= 0) break;
  }
  std::shared_ptr<const CpkFileHeader> header = CpkFileHeader::Parse(buffer.get(), have);
  if (!header) {
    kzm_fs_close(fd);
    return nullptr;
  }
  auto stream = std::make_shared<CpkFileStreamImpl>(fd, std::move(header));
  stream->Seek(0);
  return stream;
}

}  // namespace MirtOvOnlineUpdater
