// Small documents made in memory, a scratch folder, and the checks every saved file goes through.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "docx/document.h"
#include "docx/package.h"
#include "docx/reader.h"

namespace qbk::docx::test {

namespace fs = std::filesystem;

inline const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A minimal package around the given body XML (without the w:body tags).
inline std::string MakePackage(const std::string& bodyXml, bool asTemplate = true,
                               const std::string& extraRels = {}, const std::string& stylesXml = {}) {
    // The body, relationship and style snippets are pasted in without escaping, so callers must
    // pass well-formed XML that uses the prefixes declared here.
    Package pkg;
    const char* mainType = asTemplate
                               ? "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"
                               : "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
    pkg.Put("[Content_Types].xml",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                        "<Override PartName=\"/word/document.xml\" ContentType=\"") +
                mainType +
                "\"/><Override PartName=\"/word/styles.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/></Types>");
    pkg.Put("_rels/.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>");
    // Targets are relative to the folder of the part that owns them, so styles.xml means
    // word/styles.xml. The id rId1 is taken, and extraRels has to use other ids.
    pkg.Put("word/_rels/document.xml.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
            "Target=\"styles.xml\"/>" +
                extraRels + "</Relationships>");
    pkg.Put("word/styles.xml",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles xmlns:w=\"") + kW +
                "\"><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
                "</w:style>" +
                stylesXml + "</w:styles>");
    // The section properties must be the last child of the body, so they follow bodyXml. Sizes are
    // in twips, twenty to a point: the page is A4, the page margins are 1134 / 20 = 56.7 points,
    // and the text width is 11906 - 2 * 1134 = 9638, which the table tests count on.
    pkg.Put("word/document.xml",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document xmlns:w=\"") + kW +
                "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>" +
                bodyXml +
                "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" w:right=\"1134\" "
                "w:bottom=\"1134\" w:left=\"1134\" w:header=\"709\" w:footer=\"709\" w:gutter=\"0\"/></w:sectPr>"
                "</w:body></w:document>");
    return pkg.WriteBytes();
}

inline Document MakeDoc(const std::string& bodyXml) { return Document::FromBytes(MakePackage(bodyXml), "test"); }

inline fs::path ProgramDir() { return fs::path(QBK_PROGRAM_DIR_FOR_TESTS); }

// Owns one new folder for as long as the object lives, so a path taken from it must not be used
// after the object is gone. The destructor also runs when a failed ASSERT leaves a test early.
class ScratchDir {
public:
    ScratchDir() {
        std::string t = (fs::temp_directory_path() / "qbk-docx-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable,
        // null-terminated copy of the name.
        std::vector<char> buf(t.begin(), t.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) throw std::runtime_error("no scratch folder");
        path_ = buf.data();
    }
    ~ScratchDir() {
        // With an error code, remove_all reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Runs the command through the shell and collects its standard output only; callers add 2>&1 where
// they want error text too. The status is the raw value from pclose, not the plain exit code, so
// callers just compare it with 0.
inline std::string Shell(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    if (status) *status = st;
    return out;
}

// The whole file as bytes.
inline std::string Slurp(const fs::path& p) {
    // A file that cannot be opened gives an empty string, so callers notice through their checks
    // on the content.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The pages of a PDF file's text.
inline int PageCount(const std::string& pdf) {
    // The character after Page must not be an s, which leaves out the page tree: /Type /Page
    // followed by a line break counts, /Type /Pages does not. The search runs over the raw bytes.
    static const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

inline std::string Quote(const fs::path& p) {
    std::string s = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again: it's becomes 'it'\''s'.
    for (char c : p.string()) s += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return s + "'";
}

// Converts `files` (all in the folder `dir`) to PDF beside them with one LibreOffice run, in a
// profile of its own under `profile`; what the run printed, and its status in `status`.
inline std::string ConvertToPdf(const fs::path& dir, const std::vector<fs::path>& files, const fs::path& profile,
                                int* status) {
    std::string list;
    for (const auto& f : files) list += " " + Quote(f);
    return Shell("cd " + Quote(dir) + " && soffice --headless --norestore " +
                     Quote("-env:UserInstallation=file://" + profile.string()) + " --convert-to pdf --outdir " +
                     Quote(dir) + list + " 2>&1",
                 status);
}

// The text of each page of a PDF file, as pdftotext reads it (with -layout unless `layout` is false).
inline std::vector<std::string> PdfPageTexts(const fs::path& pdf, bool layout = true) {
    const std::string text =
        Shell(std::string("pdftotext ") + (layout ? "-layout " : "") + Quote(pdf) + " - 2>/dev/null");
    std::vector<std::string> pages;
    std::size_t from = 0;
    for (std::size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', from)) {
        pages.push_back(text.substr(from, ff - from));
        from = ff + 1;
    }
    return pages;
}

// The words of each page of a PDF file with where they stand (points from the page's top), as
// pdftotext -bbox reads them.
struct PdfWord {
    double top = 0, bottom = 0;
    std::string text;
};
struct PdfPage {
    double height = 0;
    std::vector<PdfWord> words;
};
inline std::vector<PdfPage> PdfPageWords(const fs::path& pdf) {
    const std::string html = Shell("pdftotext -bbox " + Quote(pdf) + " - 2>/dev/null");
    static const std::regex tag(R"RE(<page width="[\d.]+" height="([\d.]+)">|<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)RE");
    std::vector<PdfPage> pages;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            pages.push_back({std::stod(m[1]), {}});
        } else if (!pages.empty()) {
            pages.back().words.push_back({std::stod(m[2]), std::stod(m[3]), m[4]});
        }
    }
    return pages;
}

// Every XML part of the saved file passes xmllint.
inline void ExpectWellFormedParts(const fs::path& file) {
    int st = 0;
    const std::string list = Shell("unzip -Z1 " + Quote(file), &st);
    ASSERT_EQ(st, 0) << "unzip cannot list " << file;
    size_t pos = 0, checked = 0;
    while (pos < list.size()) {
        size_t nl = list.find('\n', pos);
        std::string part = list.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? list.size() : nl + 1;
        if (part.size() < 4) continue;
        const bool xml = part.ends_with(".xml") || part.ends_with(".rels");
        if (!xml) continue;
        std::string escaped;
        // unzip reads square brackets as a wildcard set, so [Content_Types].xml has to be passed
        // as \[Content_Types\].xml to match itself.
        for (char c : part) escaped += (c == '[' || c == ']') ? std::string("\\") + c : std::string(1, c);
        // The status of a pipeline is that of its last command, xmllint, which also rejects the
        // empty input left by a failed unzip.
        const std::string err =
            Shell("unzip -p " + Quote(file) + " " + Quote(escaped) + " | xmllint --noout - 2>&1", &st);
        EXPECT_EQ(st, 0) << part << ": " << err;
        ++checked;
    }
    // Without a minimum, an archive that lists no XML parts would pass with nothing checked.
    EXPECT_GE(checked, 3u) << "too few XML parts in " << file;
}

// Saves the document, checks every XML part with xmllint, and reads it back.
inline ReadDocument Reread(const Document& doc) {
    // The folder is removed on return, after ReadDocx has built the result.
    ScratchDir dir;
    const fs::path file = dir / "reread.docx";
    doc.SaveAs(file);
    ExpectWellFormedParts(file);
    return ReadDocx(file);
}

}  // namespace qbk::docx::test
