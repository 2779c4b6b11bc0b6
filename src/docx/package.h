// An Open Packaging Conventions package (the zip container of .docx and .dotx files) held in
// memory: its parts by name, in their original order, as bytes.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_write.h"

namespace qbk::docx {

class Package {
public:
    static Package ReadFile(const std::filesystem::path& path);
    static Package ReadBytes(const std::string& bytes, const std::string& sourceName);
    // Every regular file under `dir`, named by its path relative to `dir` (the unpacked templates).
    static Package ReadDirectory(const std::filesystem::path& dir);

    bool Has(std::string_view name) const;
    const std::string& Get(std::string_view name) const;   // throws DocxError when absent
    void Put(const std::string& name, std::string data);    // replaces or adds at the end
    const std::vector<std::string>& Names() const { return order_; }

    // Writes the package to `path` through a temporary file in the same folder.
    void WriteFile(const std::filesystem::path& path) const;
    std::string WriteBytes() const;

private:
    std::vector<std::string> order_;
    std::map<std::string, std::string, std::less<>> parts_;
};

// Part names: "/word/document.xml" <-> "word/document.xml"; resolving a relationship target
// against the folder of its source part; the relationships part of a part.
// Writes `bytes` to `path` through a temporary file in the same folder that takes the target's
// place only when complete: a failure leaves the target as it was and no stray file. With
// Existing::Keep an existing file is never replaced: FileExistsError, and nothing is written.
using ::qbk::Existing;
void WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                         Existing existing = Existing::Replace);

std::string ResolvePartName(std::string_view sourcePart, std::string_view target);
std::string RelsPartOf(std::string_view part);

}  // namespace qbk::docx
