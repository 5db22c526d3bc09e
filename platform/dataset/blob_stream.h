#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace dataset {

enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };

enum TSeekOrigin { soFromBeginning, soFromCurrent, soFromEnd };

/// The bytes of one BLOB field of the active record. It must be gone before the dataset moves or closes.
class TBlobStream {
public:
    virtual ~TBlobStream() = default;

    /// Both return the number of bytes moved.
    virtual std::int32_t Read(std::span<char> buffer) = 0;
    virtual std::int32_t Write(std::string_view bytes) = 0;
    /// Returns the new position.
    virtual std::int32_t Seek(std::int32_t offset, TSeekOrigin origin) = 0;

    /// Gives what was written to the field, and throws when that fails. The destructor does it otherwise.
    virtual void Close() = 0;
};

}  // namespace dataset
