// The document layer: Word documents (Office Open XML, .docx) made from our templates, with the
// operations the quotation generators drive: bookmarks, tables with their rows, columns, cells and
// borders, section breaks, page setup, a selection at the end of the document, and appending the
// body of another document (a filled continuation page) at the end.
//
// The names follow the word processor's object model, so that a generator reads like the run it
// performs:
//
//   auto doc = docx::Document::Add(programDir / "quoteVANTAhead.dotx");
//   doc.Bookmarks("Date").Range().SetText("21/12/2026");
//   auto t = doc.Tables().Add(doc.Bookmarks("Summary").Range(), n + 1, 4);
//   t.SetPreferredWidthType(docx::WidthType::Percent);
//   t.SetPreferredWidth(100);
//   t.Cell(1, 1).Range().SetText("Unit Reference");
//   doc.AppendDocument(page);            // the cut, close and paste of a continuation page
//   doc.SaveAs(path);                    // always a .docx, written whole or not at all
//
// How the word processor's calls map here:
//   Documents.Add(template)                   Document::Add(path)
//   Bookmarks(name).Range.Text = t            Bookmarks()(name).Range().SetText(t)
//   ....Range.Font.Size / .Bold / .Color      Range::SetFontSize / SetBold / SetFontColor
//   ....Range.ParagraphFormat.Alignment       Range::SetAlignment
//   ....Range.ParagraphFormat.KeepWithNext    Range::SetKeepWithNext
//   Row.AllowBreakAcrossPages                 Row::SetAllowBreakAcrossPages
//   Row.HeadingFormat                         Row::SetHeadingFormat
//   Table.LeftPadding / RightPadding / ...    Table::SetLeftPadding and friends
//   Bookmarks(name).Range.Delete              Bookmarks()(name).Range().Delete()
//   ....Range.Paragraphs.Borders.Outside...   Range::SetParagraphOutsideLineStyle
//   Tables.Add(range, rows, columns)          Tables().Add(range, rows, columns)
//   Table/Row/Column/Cell .Borders            ...Borders().SetOutsideLineStyle and friends
//   Rows.Add                                  Table::AddRow
//   Paragraphs(1).PageBreakBefore = True      Paragraph(1).SetPageBreakBefore(true)
//   Selection.WholeStory/Collapse/InsertBreak Selection().WholeStory / CollapseEnd / InsertBreak
//   Bookmarks.Add(name, Selection.Range)      Bookmarks().Add(name, Selection().Range())
//   PageSetup.Orientation/PaperSize/Margins   PageSetup().SetOrientation / SetPaperSize / Set...Margin
//   select all, cut, Close(no save), paste    AppendDocument(page); the page object is then dropped
//   Visible = True, Activate                  the document opener (platform/docopener) saves and shows it
//
// Text is written as given (UTF-8): XML-escaped, tabs and line breaks become the format's own, and
// characters XML cannot hold (the code 7 the numeric boxes insert, other control codes, broken
// UTF-8) are dropped or replaced. Every failure (a missing file or bookmark, a damaged package, a
// file that cannot be written) is a DocxError with a readable message.
//
// Handles (Range, Table, Row, Column, Cell, Borders) refer into their Document and are valid while
// it lives and while the node they stand for is in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace qbk::docx {

class DocxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The document has no bookmark of that name.
class MissingBookmarkError : public DocxError {
public:
    explicit MissingBookmarkError(std::string name)
        : DocxError("The document has no bookmark \"" + name + "\"."), name_(std::move(name)) {}
    const std::string& bookmark() const { return name_; }

private:
    std::string name_;
};

// Saving without replacing met a file of that name.
class FileExistsError : public DocxError {
public:
    using DocxError::DocxError;
};

enum class LineStyle { None, Single };
enum class ParagraphAlignment { Left, Center, Right, Justify };
enum class CellVerticalAlignment { Top, Center, Bottom };
enum class RowAlignment { Left, Center, Right };
enum class WidthType { Auto, Percent, Points };
enum class RowHeightRule { Auto, AtLeast, Exactly };
enum class Orientation { Portrait, Landscape };
enum class PaperSize { A4, A3, A5, Letter, Legal };
enum class BreakType { SectionContinuous, SectionNextPage, Page };

namespace detail {
struct DocImpl;
}

class Document;

// A stretch of a document: a bookmark's, a cell's, a row's, a table's, or an insertion point (the
// collapsed end of the document or the selection).
class Range {
public:
    // The text of the range as the reader shows it (tabs "\t", line breaks "\n", paragraphs "\n").
    std::string Text() const;
    // Replaces the range's text. A bookmark keeps its name and place around the new text, which
    // takes the formatting of the range's first run (or, for an empty range, of the text before
    // it). A cell keeps its paragraph formatting and its bookmarks.
    void SetText(std::string_view text);

    // Font of the range's text (Range.Font); an empty range keeps the setting for text written
    // into it later.
    void SetFontSize(double points);
    void SetBold(bool bold);
    void SetFontColor(std::uint32_t rgb);   // 0xRRGGBB

    // Paragraph format of the range's paragraphs (Range.ParagraphFormat.Alignment).
    void SetAlignment(ParagraphAlignment alignment);
    // Range.ParagraphFormat.KeepWithNext: each of the range's paragraphs stays on the page of the
    // paragraph after it (a table row so marked stays with the row or paragraph that follows).
    void SetKeepWithNext(bool keep);
    // Box around the text of each of the range's paragraphs (Range.Paragraphs.Borders).
    void SetParagraphOutsideLineStyle(LineStyle style);

    // Range.Collapse to the end: an insertion point at the end of the range's last paragraph (for
    // the story, the end of the document).
    Range& CollapseEnd();
    bool IsCollapsed() const;

    // Range.Delete of a bookmark's range: its text and the bookmark go. A bookmark that holds
    // whole paragraphs and tables (its markers between them, in the body or in one table cell, as a
    // block of a template is marked) takes them with it, the bookmarks inside too. Only a
    // bookmark's range can be deleted.
    void Delete();

    enum class Kind { Bookmark, Cell, Row, Table, Point, Story };

private:
    friend class Document;
    friend class Table;
    friend class Row;
    friend class Cell;
    friend class Bookmark;
    friend class Paragraph;
    friend class Bookmarks;
    friend class Tables;
    friend class Selection;
    friend struct detail::DocImpl;
    Range(detail::DocImpl* d, Kind k, pugi::xml_node n, std::string name = {})
        : d_(d), kind_(k), node_(n), name_(std::move(name)) {}
    detail::DocImpl* d_;
    Kind kind_;
    pugi::xml_node node_;   // tc, tr, tbl, or the paragraph of an insertion point
    std::string name_;      // bookmark name
};

class Bookmark {
public:
    const std::string& Name() const { return name_; }
    class Range Range() const;

private:
    friend class Bookmarks;
    Bookmark(detail::DocImpl* d, std::string name) : d_(d), name_(std::move(name)) {}
    detail::DocImpl* d_;
    std::string name_;
};

// The document's bookmarks. Names are matched without regard to letter case, as the word
// processor does.
class Bookmarks {
public:
    bool Exists(std::string_view name) const;
    // Throws DocxError naming the bookmark when the document has none of that name.
    Bookmark operator()(std::string_view name) const;
    // Adds a bookmark at the range (an insertion point or another bookmark's range). A bookmark of
    // that name already there is moved. Names begin with a letter and hold letters, digits and "_",
    // at most 40 characters.
    Bookmark Add(std::string_view name, const Range& at);
    std::vector<std::string> Names() const;   // in document order
    std::size_t Count() const;

private:
    friend class Document;
    explicit Bookmarks(detail::DocImpl* d) : d_(d) {}
    detail::DocImpl* d_;
};

// Borders of a table, row, column or cell (Borders.OutsideLineStyle and friends).
class Borders {
public:
    void SetOutsideLineStyle(LineStyle style);
    void SetInsideLineStyle(LineStyle style);
    void SetOutsideLineWidth(double points);
    void SetInsideLineWidth(double points);

private:
    friend class Table;
    friend class Row;
    friend class Column;
    friend class Cell;
    enum class Of { Table, Row, Column, Cell };
    Borders(detail::DocImpl* d, Of of, pugi::xml_node tbl, int row, int col)
        : d_(d), of_(of), tbl_(tbl), row_(row), col_(col) {}
    void apply(bool outside, bool inside, LineStyle* style, double* width);
    detail::DocImpl* d_;
    Of of_;
    pugi::xml_node tbl_;
    int row_, col_;   // 1-based; 0 where not used
};

class Cell {
public:
    class Range Range() const;
    void SetVerticalAlignment(CellVerticalAlignment alignment);
    void SetPreferredWidthType(WidthType type);
    void SetPreferredWidth(double value);   // percent of the table, or points
    class Borders Borders() const;
    int RowIndex() const { return row_; }
    int ColumnIndex() const { return col_; }

private:
    friend class Table;
    friend class Row;
    Cell(detail::DocImpl* d, pugi::xml_node tbl, pugi::xml_node tc, int row, int col)
        : d_(d), tbl_(tbl), tc_(tc), row_(row), col_(col) {}
    detail::DocImpl* d_;
    pugi::xml_node tbl_, tc_;
    int row_, col_;
};

class Row {
public:
    class Range Range() const;
    class Cell Cell(int column) const;   // 1-based
    int CellCount() const;
    // Row.Height: sets the rule to "at least" unless an exact rule was set.
    void SetHeight(double points);
    void SetHeightRule(RowHeightRule rule);
    // Row.Alignment: the row's place between the margins, not its text.
    void SetAlignment(RowAlignment alignment);
    // Row.AllowBreakAcrossPages: false keeps the row whole on one page.
    void SetAllowBreakAcrossPages(bool allow);
    // Row.HeadingFormat: a heading row, repeated at the top of every page the table runs onto
    // (the table's first rows only).
    void SetHeadingFormat(bool heading);
    // Row.Cells.VerticalAlignment
    void SetVerticalAlignment(CellVerticalAlignment alignment);
    class Borders Borders() const;
    int Index() const { return index_; }

private:
    friend class Table;
    Row(detail::DocImpl* d, pugi::xml_node tbl, pugi::xml_node tr, int index)
        : d_(d), tbl_(tbl), tr_(tr), index_(index) {}
    detail::DocImpl* d_;
    pugi::xml_node tbl_, tr_;
    int index_;
};

class Column {
public:
    void SetPreferredWidthType(WidthType type);
    void SetPreferredWidth(double value);   // percent of the table, or points
    class Borders Borders() const;
    int Index() const { return index_; }

private:
    friend class Table;
    Column(detail::DocImpl* d, pugi::xml_node tbl, int index) : d_(d), tbl_(tbl), index_(index) {}
    detail::DocImpl* d_;
    pugi::xml_node tbl_;
    int index_;
};

class Table {
public:
    int RowCount() const;
    int ColumnCount() const;
    class Row Row(int index) const;            // 1-based
    class Column Column(int index) const;      // 1-based
    class Cell Cell(int row, int column) const;
    class Range Range() const;
    // Rows.Add: a new last row with the last row's formatting and empty cells.
    class Row AddRow();
    void SetPreferredWidthType(WidthType type);
    void SetPreferredWidth(double value);   // percent of the available width, or points
    // Table.LeftPadding and friends: the default space between a cell's edge and its text, in
    // points, for every cell of the table.
    void SetLeftPadding(double points);
    void SetRightPadding(double points);
    void SetTopPadding(double points);
    void SetBottomPadding(double points);
    // The table's borders: outside its edges, inside between its cells (what the borders of all
    // its rows or all its columns together are).
    class Borders Borders() const;

private:
    friend class Tables;
    Table(detail::DocImpl* d, pugi::xml_node tbl) : d_(d), tbl_(tbl) {}
    pugi::xml_node rowNode(int index) const;
    detail::DocImpl* d_;
    pugi::xml_node tbl_;
    // The row last reached and its index: the rows near it are found from it, so that going
    // through a long table row by row takes a step a row.
    mutable pugi::xml_node lastRow_;
    mutable int lastRowIndex_ = 0;
};

class Tables {
public:
    // Tables.Add: a table of rows x columns in place of the range (a bookmark's range or an
    // insertion point), with single borders and equal columns over the available width, as a new
    // table starts. Columns given no preferred width share what the others leave. A bookmark
    // there stays, at the start of the first cell. Next to another table it keeps an empty
    // paragraph between them: two tables that touch are one table to a word processor.
    Table Add(const Range& at, int rows, int columns);
    int Count() const;
    Table operator()(int index) const;   // 1-based, in document order

private:
    friend class Document;
    explicit Tables(detail::DocImpl* d) : d_(d) {}
    detail::DocImpl* d_;
};

class Paragraph {
public:
    void SetPageBreakBefore(bool on);
    class Range Range() const;

private:
    friend class Document;
    Paragraph(detail::DocImpl* d, pugi::xml_node p) : d_(d), p_(p) {}
    detail::DocImpl* d_;
    pugi::xml_node p_;
};

// Page setup, applied to every section of the document.
class PageSetup {
public:
    void SetOrientation(Orientation orientation);
    void SetPaperSize(PaperSize size);
    void SetLeftMargin(double points);
    void SetRightMargin(double points);
    void SetTopMargin(double points);
    void SetBottomMargin(double points);

private:
    friend class Document;
    explicit PageSetup(detail::DocImpl* d) : d_(d) {}
    detail::DocImpl* d_;
};

// The selection, as the generators use it: the whole story, or collapsed to the end of the
// document, where breaks and bookmarks are inserted.
class Selection {
public:
    void WholeStory();
    void CollapseEnd();
    void InsertBreak(BreakType type);
    void SetFontSize(double points);
    class Range Range() const;

private:
    friend class Document;
    explicit Selection(detail::DocImpl* d) : d_(d) {}
    detail::DocImpl* d_;
};

class Document {
public:
    // Documents.Add: a new document from a template. The path may name the file with its
    // extension, with ".dot" for the template saved as ".dotx", or without one (".dotx", then
    // ".docx" is tried). The template file is only read.
    static Document Add(const std::filesystem::path& templatePath);
    // A document from the bytes of a package (tests, templates in memory).
    static Document FromBytes(std::string bytes, std::string sourceName = "document");

    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    class Bookmarks Bookmarks() const;
    class Tables Tables() const;
    class PageSetup PageSetup() const;
    class Selection& Selection();
    // Paragraphs(index), 1-based, in document order (table cells included).
    class Paragraph Paragraph(int index) const;
    int ParagraphCount() const;
    // Content: the whole body; collapse it to get the insertion point at its end.
    class Range Content() const;

    // Appends the body of another document at the end of this one: what the select-all, cut,
    // close and paste of a continuation page gives. Bookmarks whose names are taken here get the
    // next free name "Name_2", "Name_3"...; ids are renumbered; styles, pictures and links the page
    // uses come with it. The page keeps its own paragraph formatting (page break before) and, when
    // it has section breaks, the way its last section starts.
    void AppendDocument(const Document& page);

    // Saves as a .docx: the main part becomes a document's (not a template's), every part this
    // layer did not change is kept as it was. Written to a temporary file beside the target and
    // renamed over it, so a failure leaves no half-written file.
    void SaveAs(const std::filesystem::path& path) const;
    // The same, but never over an existing file: FileExistsError then, and nothing is written.
    void SaveAsNew(const std::filesystem::path& path) const;
    std::string SaveToBytes() const;

    // The main part's XML as it stands (tests and tools).
    std::string MainPartXml() const;

private:
    Document();
    std::unique_ptr<detail::DocImpl> d_;
    std::unique_ptr<class Selection> selection_;
};

}  // namespace qbk::docx
