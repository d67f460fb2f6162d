/*
 * Builds a zip archive in memory from a list of entries, following the real layout: local headers
 * with their data, then the central directory, then the end record. Fields a test leaves unset are
 * computed from the entry's data, and fields it sets are written as given, true or not. ZipBytes
 * drives the rest: RawDeflate makes the payload, Crc the checksum, and Put16 and Put32 append
 * numbers in little-endian order.
 */
#pragma once

// Zip archives written byte by byte, so that a test can make the ones no honest writer makes: lying
// sizes and checksums, names with "..", symbolic links, entries that share bytes, local headers that
// disagree with the directory.

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quobe::test {

struct ZipBytesEntry
{
    ZipBytesEntry(std::string entryName, std::string entryData = std::string(), bool deflated = false)
        : name(std::move(entryName)), data(std::move(entryData)), deflate(deflated)
    {
    }

    std::string name;
    std::string data;
    bool deflate = false;
    // What the headers claim instead of the truth.
    std::optional<uint32_t> size;
    std::optional<uint32_t> compressedSize;
    std::optional<uint32_t> crc;
    // Goes into the local header alone; the directory record keeps `name`, so the two can differ.
    std::optional<std::string> localName;
    // Point the directory record at an earlier entry's local header instead of one of its own.
    std::optional<size_t> sameHeaderAs;
    // The upper byte tells a reader which system's rules apply to externalAttributes, so a Unix
    // symbolic link needs both fields set.
    uint16_t madeBy = 0x0014;
    uint32_t externalAttributes = 0;
    uint16_t flags = 0x0800;
    // Overriding this changes the headers but not the payload, which still follows `deflate`.
    uint16_t method = 0xFFFF; // 0xFFFF: 0 or 8 as `deflate` says
};

// Writes the low 16 bits, low byte first, and drops the rest: 0x12345 becomes the bytes 45 23.
inline void Put16(std::string& out, uint32_t value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

inline void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

inline std::string RawDeflate(const std::string& data)
{
    z_stream stream{};
    // Negative window bits ask zlib for a bare deflate stream without its header and trailer,
    // which is what zip stores.
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, uLong(data.size())) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = uInt(out.size());
    // One call is enough because the buffer was sized with deflateBound; total_out then gives the
    // real length.
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline uint32_t Crc(const std::string& data)
{
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
}

inline std::string ZipBytes(const std::vector<ZipBytesEntry>& entries)
{
    std::string archive;
    std::vector<uint32_t> offsets;
    std::vector<std::string> compressed;
    for (const ZipBytesEntry& entry : entries) {
        const std::string payload = entry.deflate ? RawDeflate(entry.data) : entry.data;
        // Stored before the shared-header case skips on, so that compressed[i] and offsets[i] stay
        // lined up with entries[i].
        compressed.push_back(payload);
        if (entry.sameHeaderAs) {
            // The index must be that of an earlier entry, as offsets holds just those. Nothing is
            // written for this entry here, but its own name, sizes and checksum still go into the
            // directory.
            offsets.push_back(offsets[*entry.sameHeaderAs]);
            continue;
        }
        offsets.push_back(uint32_t(archive.size()));
        const std::string localName = entry.localName.value_or(entry.name);
        const uint16_t method = entry.method != 0xFFFF ? entry.method : (entry.deflate ? 8 : 0);
        Put32(archive, 0x04034b50);
        Put16(archive, 20);
        Put16(archive, entry.flags);
        Put16(archive, method);
        Put16(archive, 0);
        Put16(archive, 0x5821);
        Put32(archive, entry.crc.value_or(Crc(entry.data)));
        Put32(archive, entry.compressedSize.value_or(uint32_t(payload.size())));
        Put32(archive, entry.size.value_or(uint32_t(entry.data.size())));
        Put16(archive, uint32_t(localName.size()));
        Put16(archive, 0);
        archive += localName;
        archive += payload;
    }
    const uint32_t directoryOffset = uint32_t(archive.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const ZipBytesEntry& entry = entries[i];
        const uint16_t method = entry.method != 0xFFFF ? entry.method : (entry.deflate ? 8 : 0);
        Put32(archive, 0x02014b50);
        Put16(archive, entry.madeBy);
        Put16(archive, 20);
        Put16(archive, entry.flags);
        Put16(archive, method);
        Put16(archive, 0);
        Put16(archive, 0x5821);
        Put32(archive, entry.crc.value_or(Crc(entry.data)));
        Put32(archive, entry.compressedSize.value_or(uint32_t(compressed[i].size())));
        Put32(archive, entry.size.value_or(uint32_t(entry.data.size())));
        Put16(archive, uint32_t(entry.name.size()));
        Put16(archive, 0);
        Put16(archive, 0);
        Put16(archive, 0);
        Put16(archive, 0);
        Put32(archive, entry.externalAttributes);
        Put32(archive, offsets[i]);
        archive += entry.name;
    }
    // Taken before the end record is appended, so it covers the directory records and nothing
    // else.
    const uint32_t directorySize = uint32_t(archive.size()) - directoryOffset;
    Put32(archive, 0x06054b50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, uint32_t(entries.size()));
    Put16(archive, uint32_t(entries.size()));
    Put32(archive, directorySize);
    Put32(archive, directoryOffset);
    Put16(archive, 0);
    return archive;
}

} // namespace quobe::test
