// The binary layouts the writer produces: magics and field offsets of the
// package magic, mesh geometry, vector data, texture data, name packs,
// texture data descriptors and compressed image files. Offsets count from
// the start of the block holding the field; an offset value of 0 means
// absent.
#ifndef KZM_NGPPACK_LAYOUT_H
#define KZM_NGPPACK_LAYOUT_H

#include <cstdint>

namespace ngppack {
namespace layout {

// Package magic: a 32-bit value in the writer's order.
constexpr uint32_t kPlainMagic = 0x4E475046;  // "NGPF" read most significant first
constexpr uint32_t kListMagic = 0x4E475050;   // "NGPP"

// Mesh geometry.
constexpr uint32_t kGeoMagic = 0x47453244;  // "GE2D"
constexpr uint32_t kGeoValues = 4;          // three u32
constexpr uint32_t kGeoFlags = 16;
constexpr uint32_t kGeoFlagRect = 0x4;  // the header holds the stored rectangle
constexpr uint32_t kGeoVertexCount = 20;    // u16 each from here
constexpr uint32_t kGeoUvCount = 22;
constexpr uint32_t kGeoColourCount = 24;
constexpr uint32_t kGeoBitmapCount = 26;
constexpr uint32_t kGeoPrimitiveCount = 28;
constexpr uint32_t kGeoValue30 = 30;
constexpr uint32_t kGeoVertices = 32;  // u32 offsets from here
constexpr uint32_t kGeoUvs = 36;
constexpr uint32_t kGeoColours = 40;
constexpr uint32_t kGeoBitmapNames = 44;
constexpr uint32_t kGeoPrimitives = 48;
constexpr uint32_t kGeoRect = 52;  // four 32-bit values
constexpr uint32_t kGeoHeader = 52;
constexpr uint32_t kGeoHeaderWithRect = 68;

// Primitive record.
constexpr uint32_t kPrimMode = 0;
constexpr uint32_t kPrimFlags = 1;
constexpr uint32_t kPrimBitmap0 = 2;
constexpr uint32_t kPrimBitmap1 = 3;
constexpr uint32_t kPrimIndexCount = 4;
constexpr uint32_t kPrimColour = 8;
constexpr uint32_t kPrimIndices = 12;
constexpr uint32_t kPrimSize = 16;

// Vector data.
constexpr uint32_t kVgMagic = 0x49585647;  // "IXVG"
constexpr uint32_t kVgValues = 4;
constexpr uint32_t kVgFlags = 16;
constexpr uint32_t kVgFlagBitmaps = 0x1;
constexpr uint32_t kVgFlagRect = 0x2;
constexpr uint32_t kVgFlagBlock = 0x4;
constexpr uint32_t kVgItemCount = 20;
constexpr uint32_t kVgFirstItem = 24;
constexpr uint32_t kVgBitmapCount = 28;  // with kVgFlagBitmaps
constexpr uint32_t kVgBitmapNames = 32;
constexpr uint32_t kVgHeader = 28;
constexpr uint32_t kVgHeaderWithBitmaps = 36;
constexpr uint32_t kVgBlockFixed = 12;  // four u16, then the two lengths
constexpr uint32_t kVgBlockRecord = 16;
// Vector item.
constexpr uint32_t kItemValue = 0;
constexpr uint32_t kItemCodeCount = 4;
constexpr uint32_t kItemWordCount = 6;
constexpr uint32_t kItemFurtherCount = 8;
constexpr uint32_t kItemTrailingCount = 10;
constexpr uint32_t kItemHeader = 12;

// Texture data and name packs.
constexpr uint32_t kTxpMagic = 0x54585032;  // "TXP2"
constexpr uint32_t kTxpValues = 4;          // four u32
constexpr uint32_t kTxpFlags = 20;
constexpr uint32_t kTxpSlots = 24;
constexpr unsigned kTxpMaxBit = 17;
constexpr uint32_t kNampMagic = 0x4E414D50;  // "NAMP"
constexpr uint32_t kNampValues = 4;
constexpr uint32_t kNampCount = 16;
constexpr uint32_t kNampHalves = 20;
constexpr uint32_t kNampEntries = 24;  // offset from the start of the texture data
constexpr uint32_t kNampHeader = 28;

// Texture data descriptor.
constexpr uint32_t kTxdtMagic = 0x54584454;  // "TXDT"
constexpr uint32_t kTxdtValues = 4;          // two u32
constexpr uint32_t kTxdtSize = 12;           // the whole block in bytes
constexpr uint32_t kTxdtWidth = 16;
constexpr uint32_t kTxdtHeight = 18;
constexpr uint32_t kTxdtFormat = 20;
constexpr uint32_t kTxdtValue24 = 24;
constexpr uint32_t kTxdtBytes = 28;  // 16 bytes, never swapped
constexpr uint32_t kTxdtValue44 = 44;
constexpr uint32_t kTxdtValue48 = 48;
constexpr uint32_t kTxdtPixels = 64;

// Compressed image file: two big-endian u32, then the data.
constexpr uint32_t kImageRawSize = 0;
constexpr uint32_t kImagePackedSize = 4;  // 0: the data follow uncompressed
constexpr uint32_t kImageHeader = 8;

// orglz: a 4096-byte ring whose first 4078 bytes start as zero, writing
// from 4078; flag bytes read from bit 0, 1 a literal, 0 a pair of bytes
// c1, c2 copying (c2 & 15) + 3 bytes from ring position c1 | (c2 & 0xF0) << 4.
constexpr uint32_t kLzRing = 4096;
constexpr uint32_t kLzStart = 4078;
constexpr uint32_t kLzMinMatch = 3;
constexpr uint32_t kLzMaxMatch = 18;

}  // namespace layout
}  // namespace ngppack

#endif
