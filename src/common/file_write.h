// Writing a file whole or not at all. The bytes go to a temporary file in the target's folder,
// every write is checked, the file is flushed to the disk, and only then does it take the
// target's name; any failure (a full disk, a file-size limit, a folder that refuses it) leaves
// the target as it was and no temporary file behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qbk {

enum class Existing {
    Replace,   // an existing file is replaced (a link is followed: the file it names is replaced)
    Keep,      // an existing file is never replaced: EEXIST, and nothing is written
};

// 0 when the file is written, else the errno of the step that failed (EEXIST with Existing::Keep
// when a file of that name is there; EACCES for an existing file the user may not write, even
// where the folder would let it be replaced). A replaced file keeps its permissions.
int WriteFileWhole(const std::filesystem::path& path, std::string_view bytes,
                   Existing existing = Existing::Replace);

// The reason of a failed WriteFileWhole for a message ("No space left on device", "Permission
// denied", "File too large").
std::string FileErrorText(int error);

// For the start of the program: a write beyond the user's file-size limit then fails with EFBIG
// ("File too large"), which WriteFileWhole reports like any other failure, instead of the signal
// SIGXFSZ ending the program half-way through the write.
void IgnoreFileSizeSignal();

}  // namespace qbk
