// The program's build properties, shown by the About window and the window captions.
#pragma once

namespace qbk::build {

inline constexpr const char* kTitle = "QBK VANTA";
inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 5;
inline constexpr const char* kFileDescription = "Heat Pipe Heat Recovery Selection and Rating Program";
inline constexpr const char* kMakerName = "Quillbrook";
// The help file in the program's folder.
inline constexpr const char* kHelpFileName = "QBKVANTA.html";

}  // namespace qbk::build
