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
    // An existing file is replaced. A symbolic link stays a link: the file it names is written (made
    // when it is not there yet), except a link that another user made in a folder anyone may write
    // and whose owner is not that folder's owner either, which is never followed, whether it stands
    // for the file or for a folder on the way to it (kFileLinkOfOtherUser). A file with further names (hard links) is not replaced
    // (kFileHardLinked): the new file takes the name's place, and the other names would keep the
    // old content.
    Replace,
    Keep,      // an existing file (or link) is never replaced: EEXIST, and nothing is written
};

// Failures of the writer's own, beyond the errno values.
inline constexpr int kFileFolderNotWritable = 0x10001;   // the file may be written, its folder not
inline constexpr int kFileLinkOfOtherUser = 0x10002;
inline constexpr int kFileHardLinked = 0x10003;

// 0 when the file is written, else the errno of the step that failed or one of the codes above
// (EEXIST with Existing::Keep when a file of that name is there; EACCES for an existing file the
// user may not write, even where the folder would let it be replaced; kFileFolderNotWritable for
// one the user may write in a folder the user may not: the file is written beside it and renamed
// over it, never rewritten in place, where a failure would leave it half-written). A replaced file
// keeps its permissions.
int WriteFileWhole(const std::filesystem::path& path, std::string_view bytes,
                   Existing existing = Existing::Replace);

// The reason of a failed WriteFileWhole for a message ("No space left on device", "Permission
// denied", "File too large", or the writer's own reasons).
std::string FileErrorText(int error);

// For the start of the program: a write beyond the user's file-size limit then fails with EFBIG
// ("File too large"), which WriteFileWhole reports like any other failure, instead of the signal
// SIGXFSZ ending the program half-way through the write.
void IgnoreFileSizeSignal();

}  // namespace qbk
