#include "updater/archive/zip_file.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>

#include "platform/os/code_page.h"

namespace updater {
namespace fs = std::filesystem;
namespace {

constexpr size_t blockSize = 1 << 20;
constexpr size_t endRecordSize = 22, centralHeaderSize = 46, localHeaderSize = 30;
constexpr uint16_t utf8Flag = 0x0800, madeOnUnix = 3;
constexpr uint32_t fileTypeBits = 0170000, linkType = 0120000, executableBits = 0111;

[[noreturn]] void failToRead() { throw EZipException("zip ファイルを読み取る際にエラーが発生しました"); }

std::string bytesAt(const os::File& file, uint64_t offset, size_t count) {
    std::string bytes(count, '\0');
    if (file.readAt(offset, bytes) < count) failToRead();
    return bytes;
}

uint16_t u16(std::string_view bytes, size_t at) { return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); }
uint32_t u32(std::string_view bytes, size_t at) { return u16(bytes, at) | uint32_t(u16(bytes, at + 2)) << 16; }

std::string endRecordOf(const os::File& file) {
    const size_t length = std::min<uint64_t>(file.size(), 0xFFFF + endRecordSize);
    const std::string tail = bytesAt(file, file.size() - length, length);
    const size_t at = length < endRecordSize ? tail.npos : tail.rfind("PK\x05\x06", length - endRecordSize);
    if (at == tail.npos) failToRead();
    return tail.substr(at, endRecordSize);
}

std::vector<TZipHeader> directoryOf(const os::File& file) {
    const std::string end = endRecordOf(file);
    os::CodePage shiftJis("CP932"), utf8("UTF-8");
    std::vector<TZipHeader> entries;
    for (uint64_t offset = u32(end, 16); entries.size() < u16(end, 10);) {
        if (bytesAt(file, offset, 4) != "PK\x01\x02")
            throw EZipException("Zip セントラル ヘッダーのシグネチャが無効です");
        const std::string header = bytesAt(file, offset, centralHeaderSize);
        std::string name = bytesAt(file, offset + centralHeaderSize, u16(header, 28));
        // On Unix, zip writes UTF-8 and may leave out the flag.
        const bool fromUnix = header[5] == madeOnUnix;
        const bool isUtf8 = (u16(header, 8) & utf8Flag) || (fromUnix && utf8.toUtf8(name) == name);
        // Decoded first, since the second byte of a Shift JIS character can be that of a backslash.
        if (!isUtf8) name = shiftJis.toUtf8(name);
        std::ranges::replace(name, '\\', '/');
        entries.push_back({.name = name,
                           .method = u16(header, 10),
                           .crc = u32(header, 16),
                           .compressedSize = u32(header, 20),
                           .size = u32(header, 24),
                           .unixMode = fromUnix ? u16(header, 40) : 0u,
                           .localHeaderOffset = u32(header, 42)});
        offset += centralHeaderSize + u16(header, 28) + u16(header, 30) + u16(header, 32);
    }
    return entries;
}

class Inflater {
public:
    Inflater() {
        if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    }
    Inflater(const Inflater&) = delete;
    ~Inflater() { inflateEnd(&stream_); }

    void feed(std::string_view input, const TZipFile::Sink& sink) {
        stream_.next_in = reinterpret_cast<const Bytef*>(input.data());
        stream_.avail_in = uInt(input.size());
        char output[1 << 16];
        do {
            stream_.next_out = reinterpret_cast<Bytef*>(output);
            stream_.avail_out = sizeof output;
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) failToRead();
            sink({output, sizeof output - stream_.avail_out});
        } while (stream_.avail_out == 0);
    }

private:
    z_stream stream_{};
};

}  // namespace

os::Path pathWithin(const os::Path& folder, const std::string& name) {
    bool escapes = name.empty() || name.starts_with('/') || name.find(':') == 1 || name.find('\0') != name.npos;
    // Names are taken as they are spelt: one that differs from a file on disk in case only is another file.
    os::Path path = folder;
    for (const os::Path& step : os::Path(name)) {
        std::error_code ignored;
        path /= step;
        escapes = escapes || step == ".." || fs::is_symlink(path, ignored);
    }
    if (escapes) throw EZipException("The archive's entry \"" + name + "\" would lie outside the folder.");
    return path;
}

void TZipFile::ExtractZipFile(const os::Path& archive, const os::Path& folder) {
    TZipFile zip;
    zip.Open(archive);
    zip.ExtractAll(folder);
}

void TZipFile::Open(const os::Path& archive) {
    Close();
    os::File file = os::File::open(archive);
    if (file.size() == 0) throw EZipException("ストリームからの読み取りエラー");
    entries_ = directoryOf(file);
    file_ = std::move(file);
}

void TZipFile::Close() {
    file_.close();
    entries_.clear();
}

void TZipFile::requireOpen() const {
    if (!file_.isOpen()) throw EZipException("ファイルは読み取り用に開いておく必要があります");
}

const TZipHeader& TZipFile::entry(int index) const {
    requireOpen();
    if (index < 0 || index >= std::ssize(entries_)) throw EZipException("指定されたファイルが見つかりません");
    return entries_[size_t(index)];
}

void TZipFile::Read(int index, const Sink& sink) const {
    const TZipHeader& header = entry(index);
    const std::string local = bytesAt(file_, header.localHeaderOffset, localHeaderSize);
    if (!local.starts_with("PK\x03\x04")) throw EZipException("Zip ローカル ヘッダーのシグネチャが無効です");
    if (header.method != 0 && header.method != Z_DEFLATED)
        throw EZipException("\"" + header.name + "\" is packed by method " + std::to_string(header.method) +
                            ", which can't be read.");

    uint64_t size = 0;
    uLong crc = 0;
    const Sink checked = [&](std::string_view block) {
        if ((size += block.size()) > header.size) failToRead();
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), uInt(block.size()));
        sink(block);
    };
    Inflater inflater;
    const uint64_t start = uint64_t(header.localHeaderOffset) + localHeaderSize + u16(local, 26) + u16(local, 28);
    for (uint64_t done = 0; done < header.compressedSize; done += blockSize) {
        const std::string block =
            bytesAt(file_, start + done, std::min<uint64_t>(blockSize, header.compressedSize - done));
        header.method == Z_DEFLATED ? inflater.feed(block, checked) : checked(block);
    }
    if (size != header.size) failToRead();
    if (crc != header.crc) throw EZipException("\"" + header.name + "\" is damaged: its CRC-32 is wrong.");
}

void TZipFile::Extract(int index, const os::Path& folder) const {
    const TZipHeader& header = entry(index);
    const os::Path path = pathWithin(folder, header.name);
    if ((header.unixMode & fileTypeBits) == linkType)
        throw EZipException("The archive's entry \"" + header.name + "\" is a link.");
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) throw os::FileError(os::FileCall::Write, path.parent_path(), error.value());
    if (header.name.ends_with('/')) return;

    // Written under a name of its own, which no other name matches in any case, and then renamed to its exact name.
    const os::Path part = path.parent_path() / (".part-" + os::randomName());
    struct PartRemover {
        const os::Path& part;
        bool done = false;
        ~PartRemover() {
            std::error_code ignored;
            if (!done) fs::remove(part, ignored);
        }
    } removePart{part};
    {
        os::File output = os::File::createNew(part);
        os::FileWriter writer(output);
        Read(index, [&](std::string_view block) { writer.write(block); });
        writer.flush();
    }
    if (header.unixMode & executableBits) fs::permissions(part, fs::perms(executableBits), fs::perm_options::add);
    os::renameFile(part, path);
    removePart.done = true;
}

void TZipFile::ExtractAll(const os::Path& folder) const {
    requireOpen();
    for (int index = 0; index < std::ssize(entries_); ++index) Extract(index, folder);
}

}  // namespace updater
