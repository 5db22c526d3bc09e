#pragma once

#include <span>
#include <string>
#include <string_view>

#include "dbengine/table/table.h"

namespace dbengine {

struct UseRequest {
    /// Taken as it stands, whatever words it holds. ".DBF" is added when it has no extension.
    std::string fileName;
    bool exclusive = false;
    /// Empty: the file's name.
    std::string alias{};
    RecordCipher encrypt{};
    RecordCipher decrypt{};
    /// Where to keep the user record, of exactly `UserRecordSize` bytes. Empty: the area has its own.
    std::span<char> userRecord{};
};

/// Closes the selected area and opens a table there, with its memo file but no index, on its first record.
/// A failure is recorded, and leaves the area empty.
bool UseTable(const UseRequest& request);

/// Reads "name [EXCLUSIVE] [ALIAS word]". Where the words could be part of the name, an existing file decides.
UseRequest parseUseCommand(std::string_view command);

/// `UseTable` from a command text; an empty one only closes. VIRTUAL FILE and LINKED LIST are error 1101.
void Use(std::string_view command, char* buffer = nullptr, int size = 0);
void UseCrypt(std::string_view command, char* buffer, int size, RecordCipher encrypt, RecordCipher decrypt);

void CloseSelectedArea();
/// Closes areas 1 to 33 and selects the first.
void CloseAllAreas();

/// The last of the areas 1 to 33 that has this very file open, under whatever name; 0 for none.
int areaHolding(const std::string& fileName);
/// Records error 214, and returns true, when another area than the selected one has the file open.
bool FileInUseElsewhere(const std::string& fileName, std::string_view routine);
/// Records that error.
void reportFileInUse(const std::string& fileName, std::string_view routine);

}  // namespace dbengine
