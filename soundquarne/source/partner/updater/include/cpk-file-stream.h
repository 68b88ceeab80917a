// The package file: a head (magic "CPK0", block shift, data size), one MD5
// per data block, an MD5 of the head and block table, then the data. A
// download resumes by blocks because each block can be checked alone.
#ifndef PARTNER_UPDATER_CPK_FILE_STREAM_H
#define PARTNER_UPDATER_CPK_FILE_STREAM_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace MirtOvOnlineUpdater {

// The header bytes as in the file, checked; never changed once made.
class CpkFileHeader {
 public:
  // Nothing for bytes that are not a whole, self-consistent header.
  static std::shared_ptr<const CpkFileHeader> Parse(const void *bytes, size_t length);
  // The header size that the first 16 bytes ask for, or 0 when they are
  // short, not a package or ask for more than 64 bits can count.
  static uint64_t SizeFromHead(const void *bytes, size_t length);

  uint64_t BlockSize() const { return uint64_t{1} << shift_; }
  uint64_t BlockCount() const { return block_count_; }
  uint64_t HeaderSize() const { return (block_count_ + 2) * 16; }
  uint64_t DataSize() const { return data_size_; }
  uint64_t TotalSize() const { return data_size_ + 16 * block_count_ + 32; }
  const uint8_t *BlockDigest(uint64_t index) const { return bytes_.get() + 16 + 16 * index; }
  const uint8_t *Bytes() const { return bytes_.get(); }

 private:
  struct AlignedFree {
    void operator()(uint8_t *p) const;
  };
  std::unique_ptr<uint8_t[], AlignedFree> bytes_;
  uint32_t shift_ = 0;
  uint64_t block_count_ = 0, data_size_ = 0;
};

class CpkFileStream {
 public:
  static constexpr size_t kMaxHeaderRead = 262144;
  static constexpr size_t kDigestStep = 1 << 20;

  virtual ~CpkFileStream() = default;
  virtual uint64_t GetTotalSize() const = 0;
  virtual uint64_t GetBlockSize() const = 0;
  virtual uint64_t GetBlockCount() const = 0;
  virtual uint64_t GetHeaderSize() const = 0;
  virtual uint64_t GetDataSize() const = 0;
  virtual int64_t GetFileSize() const = 0;
  virtual int32_t Read(void *buffer, uint32_t count) = 0;
  virtual int32_t Write(const void *bytes, uint32_t count) = 0;
  virtual int64_t Tell() = 0;
  virtual int64_t Seek(int64_t position) = 0;
  virtual bool SeekToBlock(uint64_t index) = 0;
  virtual bool VerifyBlock(uint64_t index) = 0;

  // A new file holding the checked header, positioned at block 0.
  static std::shared_ptr<CpkFileStream> Create(const std::string &path, const void *header, size_t length);
  // An existing file whose header checks, positioned at 0.
  static std::shared_ptr<CpkFileStream> Open(const std::string &path);
};

}  // namespace MirtOvOnlineUpdater

#endif
