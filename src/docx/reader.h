// Reads a saved .docx back for tests: paragraph texts in order, tables with their cells (text,
// bold, widths, borders), bookmarks with their text, sections with their page setup. It reads the
// file on its own, without the document layer's model, so that tests see what a word processor
// will see.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qbk::docx {

struct ReadCell {
    std::string text;             // paragraphs joined by "\n"
    bool bold = false;            // every run with text bold (or the empty cell's mark)
    double fontSize = 0;          // points, of the first run (or mark); 0 when not set directly
    std::string widthType;        // "pct", "dxa", "auto" or ""
    double width = 0;             // percent for "pct", points for "dxa"
    std::string verticalAlignment;
    std::string alignment;        // of the first paragraph: "left", "center", "right", "both", ""
    std::map<std::string, std::string> borders;   // "top" -> "single" / "nil" ... as set on the cell
    bool paragraphBox = false;    // the first paragraph has a border on all four sides
    std::string color;            // of the first run
};

struct ReadRow {
    std::vector<ReadCell> cells;
    double height = 0;            // points
    std::string heightRule;
    std::string alignment;
    bool cantSplit = false;       // the row may not break across pages
    bool header = false;          // a heading row, repeated on every page of the table
    bool keepNext = false;        // every paragraph of its cells is kept with the next
};

struct ReadTable {
    std::vector<ReadRow> rows;
    std::string widthType;
    double width = 0;             // percent or points
    std::map<std::string, std::string> borders;   // "top", "insideH"... -> value
    std::map<std::string, double> borderWidths;   // points
    std::map<std::string, double> cellMargins;    // "left", "right"... -> points, as the table sets them
    std::vector<int> grid;        // column widths in twentieths of a point
    bool nested = false;
};

struct ReadParagraph {
    std::string text;
    bool bold = false;            // every run with text bold
    double fontSize = 0;          // points, of the first run with text (else the mark); 0 when not set directly
    bool pageBreakBefore = false;
    bool keepNext = false;
    bool inTable = false;
    bool endsSection = false;
    std::string alignment;
};

struct ReadSection {
    std::string type;             // "continuous", "nextPage"... ("" is next page)
    int pageWidth = 0, pageHeight = 0;   // twentieths of a point
    bool landscape = false;
    double leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;   // points
};

struct ReadBookmark {
    std::string name;
    long id = 0;
    std::string text;
    bool bold = false;            // of its first run (the run holding its text)
    double fontSize = 0;          // points, of its first run; 0 when not set directly
};

struct ReadDocument {
    std::vector<ReadParagraph> paragraphs;
    std::vector<ReadTable> tables;          // in document order, nested ones too
    std::vector<ReadBookmark> bookmarks;    // in document order of their starts
    std::vector<ReadSection> sections;      // in order; the last is the body's
    std::string mainContentType;
    std::vector<std::string> parts;

    const ReadBookmark* bookmark(const std::string& name) const;
    int bookmarkCount(const std::string& name) const;
    std::string text() const;               // every paragraph, "\n" after each
};

ReadDocument ReadDocx(const std::filesystem::path& path);
ReadDocument ReadDocxBytes(const std::string& bytes);

}  // namespace qbk::docx
