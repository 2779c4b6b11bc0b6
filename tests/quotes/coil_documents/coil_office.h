// Documents as LibreOffice lays them out: several saved files converted to PDF in one run,
// each PDF read back page by page (pdftotext -layout) with its page count (pdfinfo).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "docx/docx_test_util.h"

namespace qbk::test {

struct LaidOut {
    int pages = 0;                     // as pdfinfo counts them; 0 when there is no PDF
    std::vector<std::string> text;     // the text of each page, in order
    std::string all() const {
        std::string s;
        for (const auto& p : text) s += p + "\f";
        return s;
    }
};

// Whether LibreOffice and the PDF tools are there.
inline bool OfficeAvailable() {
    int st = 0;
    docx::test::Shell("command -v soffice && command -v pdfinfo && command -v pdftotext", &st);
    return st == 0;
}

// Converts `files` (all in one folder) to PDF with one LibreOffice run and reads each back, with
// pdftotext's -layout unless `layout` is false; the output of the run goes to `log`. With
// QBK_KEEP_COIL_PDF_DIR set, the PDFs and the documents are also copied there for a look.
inline std::vector<LaidOut> LayOut(const std::vector<std::filesystem::path>& files, std::string* log,
                                   bool layout = true) {
    namespace dt = docx::test;
    std::vector<LaidOut> out(files.size());
    if (files.empty()) return out;
    const std::filesystem::path dir = files.front().parent_path();
    dt::ScratchDir profile;
    int st = 0;
    *log = dt::ConvertToPdf(dir, files, profile.path(), &st);
    static const std::regex pagesLine(R"(Pages:\s+(\d+))");
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::filesystem::path pdf = std::filesystem::path(files[i]).replace_extension(".pdf");
        if (!std::filesystem::exists(pdf)) continue;
        const std::string info = dt::Shell("pdfinfo " + dt::Quote(pdf) + " 2>&1");
        std::smatch m;
        if (std::regex_search(info, m, pagesLine)) out[i].pages = std::stoi(m[1]);
        if (const char* keep = std::getenv("QBK_KEEP_COIL_PDF_DIR"))
            for (const auto& kept : {pdf, files[i]})
                std::filesystem::copy_file(kept, std::filesystem::path(keep) / kept.filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        out[i].text = dt::PdfPageTexts(pdf, layout);
    }
    return out;
}

// How often `what` stands in `text`.
inline int CountIn(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// How often the pattern matches in `text`.
inline int MatchesIn(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

}  // namespace qbk::test
