// What a Document holds inside (the package, the parsed main part, the bookmark index) and the
// helpers the document layer's files share. Internal to src/docx: callers use document.h.
//
// Where things are:
//   document_package.cpp   loading and saving the package and its parts; Document itself
//   ranges.cpp             Range: text and runs, font and paragraph format
//   bookmarks.cpp          the bookmark index, bookmark text, Bookmark and Bookmarks
//   tables.cpp             making tables (Tables.Add), the column grid
//   table_cells.cpp        Table, Row, Column and Cell: widths, heights, alignment, new rows
//   borders.cpp            borders of tables, rows, columns and cells
//   sections.cpp           paragraphs, section properties, page setup, the selection
//   append.cpp             appending another document
#pragma once

#include <cmath>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "docx/document.h"
#include "docx/package.h"
#include "docx/xmlutil.h"

namespace qbk::docx::detail {

struct DocImpl {
    Package pkg;
    std::string sourceName;
    std::string mainPart = "word/document.xml";
    pugi::xml_document doc;
    pugi::xml_node body;

    std::map<std::string, pugi::xml_node> starts;   // folded name -> w:bookmarkStart
    std::map<long, pugi::xml_node> ends;            // id -> w:bookmarkEnd
    long nextBookmarkId = 0;
    // Appending: the next suffix to try for a bookmark name already taken (folded base name ->
    // n of "_n"), so that the twentieth page's names are found without trying the nineteen before.
    std::map<std::string, int> nextSuffix;
    long nextDrawingId = 0;   // 0: not counted yet
    bool selectionWhole = false;

    // Parts parsed when a change needs them, written back on save.
    pugi::xml_document rels, contentTypes, styles;
    bool relsLoaded = false, typesLoaded = false, stylesLoaded = false;
    std::string stylesPart;

    // --- the package (document_package.cpp) ---------------------------------------------------
    void load();
    pugi::xml_node relsDoc();
    pugi::xml_node typesRoot();
    pugi::xml_node stylesRoot();

    // --- bookmarks (bookmarks.cpp) -------------------------------------------------------------
    struct Marks {
        pugi::xml_node start, end;
    };

    void reindex();
    void reindexMarkers(pugi::xml_node within);
    Marks marks(std::string_view name);             // moved into the paragraphs they face
    Marks marksAsTheyStand(std::string_view name);
    void normalize(Marks& m);
    pugi::xml_node formatSource(const Marks& m);
    void clearBetween(const Marks& m);
    void dropOrphanMarkers();
    std::vector<pugi::xml_node> runsBetween(const Marks& m);
    void setBookmarkText(std::string_view name, std::string_view text);
    std::vector<pugi::xml_node> bookmarkRuns(std::string_view name);
    std::vector<pugi::xml_node> bookmarkParagraphs(std::string_view name);
    std::string bookmarkText(std::string_view name);
    void removeBookmark(std::string_view name);
    void deleteBookmarkRange(std::string_view name);
    void addMarkers(const std::string& name, pugi::xml_node startParent, pugi::xml_node startAfter,
                    pugi::xml_node endParent, pugi::xml_node endBefore);

    // --- paragraphs and sections (sections.cpp) -----------------------------------------------
    pugi::xml_node lastParagraph();
    pugi::xml_node findBodySectPr();   // null when the body has none
    pugi::xml_node bodySectPr();       // made when missing
    pugi::xml_node sectionOf(pugi::xml_node block);
    static int textWidth(pugi::xml_node sect);
    int availableWidth(pugi::xml_node block);

    // --- tables (tables.cpp, borders.cpp) -----------------------------------------------------
    static std::vector<pugi::xml_node> rows(pugi::xml_node tbl);
    static std::vector<pugi::xml_node> cells(pugi::xml_node tr);
    static pugi::xml_node cellAt(pugi::xml_node tr, int c);
    static int columnCount(pugi::xml_node tbl);
    void setCellEdge(const std::vector<pugi::xml_node>& rowsV, int r, int c, const char* side, const LineStyle* style,
                     const double* width);
    void refreshGrid(pugi::xml_node tbl);
    pugi::xml_node newTable(pugi::xml_node before, pugi::xml_node parent, int rowsN, int colsN,
                            pugi::xml_node paraProps, int avail);
    pugi::xml_node addTableAt(int rowsN, int colsN, Range::Kind kind, pugi::xml_node node, const std::string& name);

    // --- runs and paragraphs under a node (ranges.cpp) ----------------------------------------
    static void collect(pugi::xml_node within, std::vector<pugi::xml_node>& runs, std::vector<pugi::xml_node>& paras);
};

// --- shared helpers ----------------------------------------------------------------------------

inline long Twips(double points) { return std::lround(points * 20.0); }
inline std::string Num(long v) { return std::to_string(v); }

inline bool IsMarker(pugi::xml_node n) { return xml::Is(n, "w:bookmarkStart") || xml::Is(n, "w:bookmarkEnd"); }

// A copy of the paragraph properties `ppr` at the end of `p`, without the settings named in
// `drop` that belong only to the paragraph they come from (its section end, its page break...).
inline pugi::xml_node CopyParagraphProps(pugi::xml_node p, pugi::xml_node ppr, std::initializer_list<const char*> drop) {
    auto c = p.append_copy(ppr);
    xml::RemoveChildren(c, drop);
    return c;
}

// A part's XML as one string; parsing one, with a DocxError naming `what` when it is damaged
// (document_package.cpp).
std::string Serialize(const pugi::xml_document& doc);
void Parse(pugi::xml_document& doc, const std::string& data, const std::string& what);

// Copies run properties (`from`, a w:rPr or a paragraph mark's) to the front of `run`, without
// the revision marks a paragraph mark's properties may carry; writes text into a run
// (ranges.cpp).
void CopyRunProps(pugi::xml_node from, pugi::xml_node run);
void AppendPieces(pugi::xml_node run, std::string_view text);

}  // namespace qbk::docx::detail
