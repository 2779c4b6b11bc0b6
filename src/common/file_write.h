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
// when a file of that name is there). A replaced file keeps its permissions.
int WriteFileWhole(const std::filesystem::path& path, std::string_view bytes,
                   Existing existing = Existing::Replace);

// The reason of a failed WriteFileWhole for a message ("No space left on device").
std::string FileErrorText(int error);

}  // namespace qbk
