/*
 * Opens a WordprocessingML package, edits the XML tree of its main part in place and packs it
 * again. DocImpl owns the package, the parsed parts and the bookmark index; ranges, tables, rows,
 * cells and the other handles carry a pointer to it with a node or a name, so they must not
 * outlive their Document. load has to run before anything uses the body, while relationships,
 * content types and styles are parsed at first need and written back by SaveToBytes. Code that
 * moves, adds or deletes bookmark markers has to keep the two maps in step with the tree. Changes
 * to widths or page size end in refreshGrid, which recomputes the column grid from them.
 */
#include "docx/document.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "docx/package.h"
#include "docx/text.h"
#include "docx/xmlutil.h"

namespace qbk::docx {

namespace {

constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// load accepts a main part only if its root binds the prefix w to exactly this string. That is
// what allows the rest of the code to compare element names such as "w:p" as plain text, without
// resolving namespaces.
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kOfficeDocRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kStylesRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kDocumentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
// parse_ws_pcdata_single keeps white space that is the sole content of an element; with the
// default flags alone a w:t holding one space would come back empty. parse_declaration keeps the
// XML declaration as a node, so the root has to be fetched with document_element() and not as the
// first child.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
// Equals 11906 - 1134 - 1134, the A4 width less both margins that bodySectPr writes.
constexpr int kDefaultTextWidth = 9638;   // A4 with 2 cm margins, in twentieths of a point

// pugixml hands over its output in pieces, so write appends to what is there.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// format_raw adds no indentation or line breaks, so the white space between nodes stays as the
// tree has it. The move is spelled out because a member of a local object is not moved from by a
// plain return.
std::string Serialize(const pugi::xml_document& doc) {
    StringWriter w;
    doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
    return std::move(w.out);
}

// load_buffer works on its own copy of the bytes, so data may be a temporary. The text in what
// opens the error message and tells the user which part could not be read.
void Parse(pugi::xml_document& doc, const std::string& data, const std::string& what) {
    auto r = doc.load_buffer(data.data(), data.size(), kParseFlags, pugi::encoding_utf8);
    if (!r) throw DocxError(what + " is damaged: " + r.description());
}

// A twip is a twentieth of a point: 12.5 points give 250. The range is not checked here; callers
// limit their values first.
long Twips(double points) { return std::lround(points * 20.0); }
std::string Num(long v) { return std::to_string(v); }

// The nodes that clearing code spares: clearBetween and Range::SetText step around them, so that
// replacing text does not delete the bookmarks standing in it.
bool IsMarker(pugi::xml_node n) { return xml::Is(n, "w:bookmarkStart") || xml::Is(n, "w:bookmarkEnd"); }

// Accepts a letter followed by letters, digits and underscores, at most 40 bytes in all. "Total_2"
// passes; "_Total" and "2nd" fail on their first character. Bookmarks::Add calls this before it
// touches the tree.
bool ValidBookmarkName(std::string_view name) {
    if (name.empty() || name.size() > 40) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!alpha(name.front())) return false;
    for (char c : name)
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

// Any style other than Single becomes "nil". The border code reads that value back: an edge that
// says "nil" turns into a single line when it is given a width alone.
const char* LineVal(LineStyle s) { return s == LineStyle::Single ? "single" : "nil"; }

const char* JcVal(ParagraphAlignment a) {
    switch (a) {
    case ParagraphAlignment::Left: return "left";
    case ParagraphAlignment::Center: return "center";
    case ParagraphAlignment::Right: return "right";
    // The format's word for text justified at both margins.
    case ParagraphAlignment::Justify: return "both";
    }
    // Reached only by a value outside the enumerators; the text then falls to the left.
    return "left";
}

const char* VAlignVal(CellVerticalAlignment a) {
    switch (a) {
    case CellVerticalAlignment::Top: return "top";
    case CellVerticalAlignment::Center: return "center";
    case CellVerticalAlignment::Bottom: return "bottom";
    }
    return "top";
}

// Run properties without the revision marks a paragraph mark's properties may carry.
void CopyRunProps(pugi::xml_node from, pugi::xml_node run) {
    // Without a source the run gets no w:rPr at all and takes its look from the styles.
    if (!from) return;
    // Prepended because w:rPr has to be the first child of its run, ahead of any text.
    auto rpr = run.prepend_copy(from);
    rpr.set_name("w:rPr");
    // A paragraph mark can be recorded as inserted, deleted or moved. Copied along, such a record
    // would say the same of the new text. The inner loop repeats until no element of that name is
    // left.
    for (const char* rev : {"w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rPrChange"})
        while (auto c = rpr.child(rev)) rpr.remove_child(c);
}

// Turns plain text into the children of one run, in the order of the pieces, because tabs and
// breaks are elements of their own in this format and not characters within w:t.
void AppendPieces(pugi::xml_node run, std::string_view text) {
    for (const auto& piece : SplitText(text)) {
        switch (piece.kind) {
        case TextPiece::Kind::Text: {
            auto t = run.append_child("w:t");
            // Word drops spaces at the edges of a w:t unless xml:space says to preserve them. " a"
            // and "a  b" get the attribute, "a b" does not. A Text piece must not be empty here,
            // as front() and back() need a character.
            if (piece.text.front() == ' ' || piece.text.back() == ' ' || piece.text.find("  ") != std::string::npos)
                t.append_attribute("xml:space") = "preserve";
            t.text().set(piece.text.c_str());
            break;
        }
        case TextPiece::Kind::Tab: run.append_child("w:tab"); break;
        case TextPiece::Kind::LineBreak: run.append_child("w:br"); break;
        case TextPiece::Kind::PageBreak: run.append_child("w:br").append_attribute("w:type") = "page"; break;
        }
    }
}

// On is the bare element. Off is written out as "0" instead of removing the element, since without
// it a style that sets the property would show through again.
void SetOnOff(pugi::xml_node rpr, const char* name, bool on) {
    auto e = xml::Child(rpr, name, xml::kRPr);
    e.remove_attribute("w:val");
    if (!on) e.append_attribute("w:val") = "0";
}

}  // namespace

namespace detail {

// The state behind one Document. The pugi::xml_node members and map values are light handles into
// the trees held here: removing a node makes its handles invalid, so whoever removes one has to
// update what refers to it.
struct DocImpl {
    Package pkg;
    std::string sourceName;
    // Used when the package relationships name no main part; otherwise load replaces it. Relative
    // relationship targets are resolved against this name.
    std::string mainPart = "word/document.xml";
    pugi::xml_document doc;
    // Set by load and parent of everything the bookmark index covers: markers in parts other than
    // the main one are not in it.
    pugi::xml_node body;

    std::map<std::string, pugi::xml_node> starts;   // folded name -> w:bookmarkStart
    // The pairing goes through the id, not the name, because a w:bookmarkEnd carries no name.
    std::map<long, pugi::xml_node> ends;            // id -> w:bookmarkEnd
    // Kept above the ids reindex has seen, so addMarkers and AppendDocument can take it and count
    // on.
    long nextBookmarkId = 0;
    // AppendDocument counts at its first call and continues from there.
    long nextDrawingId = 0;   // 0: not counted yet
    // The selection has two states: the whole story when true, else the end of the document. It
    // keeps no position of its own.
    bool selectionWhole = false;

    // Parts parsed when a change needs them, written back on save.
    pugi::xml_document rels, contentTypes, styles;
    // Each flag also tells SaveToBytes whether the tree or the bytes in the package hold the
    // current state of that part.
    bool relsLoaded = false, typesLoaded = false, stylesLoaded = false;
    // Empty when the document has no styles part, in which case nothing is written for it.
    std::string stylesPart;

    // --- loading -------------------------------------------------------------------------------
    void load() {
        // The main part may have any name, so the relationship of the office document type
        // decides; the target is resolved from the package root. If several match, the last one
        // counts, as the loop goes on.
        if (pkg.Has("_rels/.rels")) {
            pugi::xml_document r;
            Parse(r, pkg.Get("_rels/.rels"), sourceName + " (package relationships)");
            for (auto rel : r.document_element().children("Relationship"))
                if (std::strcmp(rel.attribute("Type").value(), kOfficeDocRel) == 0)
                    mainPart = ResolvePartName("", rel.attribute("Target").value());
        }
        if (!pkg.Has(mainPart)) throw DocxError(sourceName + " is not a Word document (no main part).");
        Parse(doc, pkg.Get(mainPart), sourceName);
        auto root = doc.document_element();
        // Checks the prefix as well as the namespace: a root that binds the namespace to another
        // prefix is turned down, because later comparisons rely on "w:".
        if (!xml::Is(root, "w:document") || std::strcmp(root.attribute("xmlns:w").value(), kMainNs) != 0)
            throw DocxError(sourceName + " is not a Word document.");
        body = root.child("w:body");
        if (!body) throw DocxError(sourceName + " has no body.");
        // Comes last, as it walks the body found just above.
        reindex();
    }

    // Starts from nothing, so it also serves after deletions: handles to removed nodes leave the
    // maps. Names are folded before they become keys, which makes lookups ignore case, while the
    // marker itself keeps its spelling.
    void reindex() {
        starts.clear();
        ends.clear();
        nextBookmarkId = 0;
        for (auto n = body.first_child(); n; n = xml::Next(n, body)) {
            if (xml::Is(n, "w:bookmarkStart")) {
                long id = n.attribute("w:id").as_llong();
                nextBookmarkId = std::max(nextBookmarkId, id + 1);
                starts.emplace(FoldCase(n.attribute("w:name").value()), n);   // the first of a name wins
            } else if (xml::Is(n, "w:bookmarkEnd")) {
                long id = n.attribute("w:id").as_llong();
                nextBookmarkId = std::max(nextBookmarkId, id + 1);
                ends.emplace(id, n);
            }
        }
    }

    // Parses the main part's relationships once and hands out their root. A document without that
    // part gets a fresh root, so callers can append without a test. The flag is set after parsing,
    // so a damaged part raises its error again at the next call.
    pugi::xml_node relsDoc() {
        if (!relsLoaded) {
            const std::string part = RelsPartOf(mainPart);
            if (pkg.Has(part))
                Parse(rels, pkg.Get(part), sourceName + " (relationships)");
            else
                rels.append_child("Relationships").append_attribute("xmlns") =
                    "http://schemas.openxmlformats.org/package/2006/relationships";
            relsLoaded = true;
        }
        return rels.document_element();
    }

    // What is added below this node reaches the saved file, because SaveToBytes prefers this tree
    // once it is loaded.
    pugi::xml_node typesRoot() {
        if (!typesLoaded) {
            Parse(contentTypes, pkg.Get("[Content_Types].xml"), sourceName + " (content types)");
            typesLoaded = true;
        }
        return contentTypes.document_element();
    }

    // Returns a null node when the document has no styles, so callers must test it. The part is
    // found through relsDoc, which means that asking for styles also loads the relationships.
    pugi::xml_node stylesRoot() {
        if (!stylesLoaded) {
            stylesLoaded = true;
            for (auto rel : relsDoc().children("Relationship"))
                if (std::strcmp(rel.attribute("Type").value(), kStylesRel) == 0)
                    stylesPart = ResolvePartName(mainPart, rel.attribute("Target").value());
            // A relationship may point to a part the package does not hold. Clearing the name then
            // keeps SaveToBytes from writing an empty styles part.
            if (!stylesPart.empty() && pkg.Has(stylesPart))
                Parse(styles, pkg.Get(stylesPart), sourceName + " (styles)");
            else
                stylesPart.clear();
        }
        return styles.document_element();
    }

    // --- bookmarks -----------------------------------------------------------------------------
    struct Marks {
        // As handed out by marks, both stand inside a paragraph and start comes before end in
        // document order. The methods that take a Marks rely on this.
        pugi::xml_node start, end;
    };

    // The way into every operation on an existing bookmark: it returns a pair that can be walked
    // from start to end or throws. Because normalize may relocate markers, callers should take
    // parents and siblings from the result and not from handles fetched earlier.
    Marks marks(std::string_view name) {
        auto it = starts.find(FoldCase(name));
        if (it == starts.end()) throw DocxError("The document has no bookmark \"" + std::string(name) + "\".");
        auto e = ends.find(it->second.attribute("w:id").as_llong());
        if (e == ends.end()) throw DocxError("The bookmark \"" + std::string(name) + "\" has no end.");
        Marks m{it->second, e->second};
        normalize(m);
        // A damaged file may end a bookmark before it starts: nothing between them may be touched.
        pugi::xml_node n = m.start;
        while (n && n != m.end) n = xml::Next(n, body);
        if (!n) throw DocxError("The bookmark \"" + std::string(name) + "\" ends before it starts.");
        return m;
    }

    // Markers that stand between paragraphs are moved into the paragraph they face.
    void normalize(Marks& m) {
        auto intoParagraph = [&](pugi::xml_node marker, bool forward) {
            if (xml::Ancestor(marker, "w:p")) return marker;
            pugi::xml_node p;
            // A start looks ahead for its paragraph and an end looks back, so the bookmark keeps
            // the paragraphs that stood between its markers.
            for (auto s = forward ? marker.next_sibling() : marker.previous_sibling(); s;
                 s = forward ? s.next_sibling() : s.previous_sibling())
                if (xml::Is(s, "w:p")) {
                    p = s;
                    break;
                }
            if (!p) throw DocxError("A bookmark of the document stands outside any paragraph.");
            pugi::xml_node moved;
            if (forward) {
                auto ppr = p.child("w:pPr");
                // w:pPr has to remain the first child of the paragraph, so the marker goes behind
                // it.
                moved = ppr ? p.insert_move_after(marker, ppr) : p.prepend_move(marker);
            } else {
                moved = p.append_move(marker);
            }
            return moved;
        };
        // Noted while both are still in their old places, for moving the start breaks the
        // adjacency. Without this case the end would land in the paragraph before the one that
        // takes the start.
        bool collapsed = m.start.next_sibling() == m.end;
        m.start = intoParagraph(m.start, true);
        if (collapsed && !xml::Ancestor(m.end, "w:p")) {
            m.end = m.start.parent().insert_move_after(m.end, m.start);
        } else {
            m.end = intoParagraph(m.end, false);
        }
        // Done on each call, moved or not, so the maps refer to the markers where they now stand.
        ends[m.end.attribute("w:id").as_llong()] = m.end;
        starts[FoldCase(m.start.attribute("w:name").value())] = m.start;
    }

    // The run whose formatting new text in the bookmark takes: its first run, else the run before
    // it in its paragraph, else the paragraph mark.
    pugi::xml_node formatSource(const Marks& m) {
        // Searches at any depth, so a run inside a hyperlink counts too. A first run without w:rPr
        // ends the search with a null node: unformatted text is replaced by unformatted text.
        for (auto n = xml::Next(m.start, body); n && n != m.end; n = xml::Next(n, body))
            if (xml::Is(n, "w:r")) return n.child("w:rPr");
        auto p = xml::Ancestor(m.start, "w:p");
        pugi::xml_node last;
        // Each match replaces the one before, so the nearest run ahead of the start is left. A run
        // that encloses the marker does not count as being before it.
        for (auto n = p.first_child(); n && n != m.start; n = xml::Next(n, p))
            if (xml::Is(n, "w:r") && !xml::Contains(n, m.start)) last = n;
        if (last) return last.child("w:rPr");
        return p.child("w:pPr").child("w:rPr");
    }

    // Removes everything between the markers (keeping the markers of other bookmarks) and joins
    // the paragraphs they stood in.
    void clearBetween(const Marks& m) {
        auto p1 = xml::Ancestor(m.start, "w:p");
        auto pk = xml::Ancestor(m.end, "w:p");
        // Joining paragraphs from two containers would pull text out of a cell. The refusal comes
        // before any change to the tree.
        if (p1 != pk && p1.parent() != pk.parent())
            throw DocxError("The bookmark \"" + std::string(m.start.attribute("w:name").value()) +
                            "\" crosses the border of a table cell.");
        bool lostMarkers = false;
        auto n = xml::NextAfter(m.start, body);
        while (n && n != m.end) {
            // Steps down toward the end marker. Whatever stands before it on that path is then
            // handled child by child.
            if (xml::Contains(n, m.end)) {
                n = n.first_child();
                continue;
            }
            // Fetched while n is still in the tree; afterwards there would be no position to go on
            // from.
            auto next = xml::NextAfter(n, body);
            if (n.type() == pugi::node_element && !IsMarker(n) && !xml::Is(n, "w:pPr")) {
                // Markers met directly by the walk are kept, but those deeper in a removed node go
                // with it. Their partners may survive elsewhere, and the maps may still point at
                // the deleted nodes.
                if (n.select_node(".//w:bookmarkStart | .//w:bookmarkEnd")) lostMarkers = true;
                n.parent().remove_child(n);
            }
            n = next;
        }
        // Joins the rest of the last paragraph to the first. The end marker travels along and its
        // handle in m stays valid. The last paragraph's own w:pPr is dropped with it, so the
        // joined paragraph looks like the first.
        if (p1 != pk) {
            for (auto c = pk.first_child(); c;) {
                auto next = c.next_sibling();
                if (!xml::Is(c, "w:pPr")) p1.append_move(c);
                c = next;
            }
            pk.parent().remove_child(pk);
        }
        if (lostMarkers) dropOrphanMarkers();
    }

    // Two passes are needed: a partner can stand anywhere, so all ids must be known before a
    // marker can be called single. The removals wait until the second walk is over.
    void dropOrphanMarkers() {
        std::set<long> startIds, endIds;
        for (auto n = body.first_child(); n; n = xml::Next(n, body)) {
            if (xml::Is(n, "w:bookmarkStart")) startIds.insert(n.attribute("w:id").as_llong());
            if (xml::Is(n, "w:bookmarkEnd")) endIds.insert(n.attribute("w:id").as_llong());
        }
        std::vector<pugi::xml_node> drop;
        for (auto n = body.first_child(); n; n = xml::Next(n, body)) {
            if (xml::Is(n, "w:bookmarkStart") && !endIds.count(n.attribute("w:id").as_llong())) drop.push_back(n);
            if (xml::Is(n, "w:bookmarkEnd") && !startIds.count(n.attribute("w:id").as_llong())) drop.push_back(n);
        }
        for (auto n : drop) n.parent().remove_child(n);
        reindex();
    }

    // Gathers runs at any depth between the markers, those in tables and hyperlinks included.
    std::vector<pugi::xml_node> runsBetween(const Marks& m) {
        std::vector<pugi::xml_node> runs;
        for (auto n = xml::Next(m.start, body); n && n != m.end; n = xml::Next(n, body))
            if (xml::Is(n, "w:r")) runs.push_back(n);
        return runs;
    }

    // Replaces the content and keeps the bookmark. The order matters: find the formatting, save a
    // copy, clear, then insert. After clearBetween the source run may be gone, which is why keep
    // is a separate document.
    void setBookmarkText(std::string_view name, std::string_view text) {
        Marks m = marks(name);
        pugi::xml_document keep;
        if (auto src = formatSource(m)) keep.append_copy(src);
        clearBetween(m);
        auto run = m.start.parent().insert_child_after("w:r", m.start);
        CopyRunProps(keep.first_child(), run);
        AppendPieces(run, text);
    }

    // The runs a bookmark's font settings go to; an empty bookmark gets an empty run that carries
    // them to the text written later.
    std::vector<pugi::xml_node> bookmarkRuns(std::string_view name) {
        Marks m = marks(name);
        auto runs = runsBetween(m);
        if (runs.empty()) {
            pugi::xml_document keep;
            if (auto src = formatSource(m)) keep.append_copy(src);
            // Placed between the markers, where formatSource will find it as the bookmark's first
            // run. A setBookmarkText that follows therefore picks up the settings made on it.
            auto run = m.start.parent().insert_child_after("w:r", m.start);
            CopyRunProps(keep.first_child(), run);
            runs.push_back(run);
        }
        return runs;
    }

    // Goes from the start's paragraph along its siblings to the end's. Tables on the way are
    // passed over, so the paragraphs in their cells are not listed.
    std::vector<pugi::xml_node> bookmarkParagraphs(std::string_view name) {
        Marks m = marks(name);
        std::vector<pugi::xml_node> ps;
        auto p1 = xml::Ancestor(m.start, "w:p");
        auto pk = xml::Ancestor(m.end, "w:p");
        for (auto p = p1; p; p = p.next_sibling()) {
            if (xml::Is(p, "w:p")) ps.push_back(p);
            if (p == pk) break;
        }
        return ps;
    }

    // Like clearBetween, steps into a node only if the end marker is in it and otherwise takes the
    // subtree at once.
    std::string bookmarkText(std::string_view name) {
        Marks m = marks(name);
        std::string out;
        for (auto n = xml::NextAfter(m.start, body); n && n != m.end;) {
            if (xml::Contains(n, m.end)) {
                n = n.first_child();
                continue;
            }
            if (xml::Is(n, "w:p")) {
                xml::AppendText(n, out);
                out += '\n';
            } else {
                xml::AppendText(n, out);
            }
            // The last child of a paragraph that the bookmark runs out of: the paragraph's end is
            // part of the text, so it adds a newline. For "x[a" followed by "b]y" this yields "a",
            // a newline and "b".
            if (!n.next_sibling() && xml::Is(n.parent(), "w:p") && !xml::Contains(n.parent(), m.end)) out += '\n';
            n = xml::NextAfter(n, body);
        }
        return out;
    }

    void removeBookmark(std::string_view name) {
        auto it = starts.find(FoldCase(name));
        if (it == starts.end()) return;
        // Read before the node is deleted, as the end can be found only through it.
        long id = it->second.attribute("w:id").as_llong();
        it->second.parent().remove_child(it->second);
        starts.erase(it);
        if (auto e = ends.find(id); e != ends.end()) {
            e->second.parent().remove_child(e->second);
            ends.erase(e);
        }
    }

    void addMarkers(const std::string& name, pugi::xml_node startParent, pugi::xml_node startAfter,
                    pugi::xml_node endParent, pugi::xml_node endBefore) {
        // Writes both markers and enters them in the maps, so no reindex is needed afterwards. An
        // entry of the same name would be overwritten while its old markers stayed in the tree, so
        // callers run removeBookmark first.
        const long id = nextBookmarkId++;
        pugi::xml_node s = startAfter ? startParent.insert_child_after("w:bookmarkStart", startAfter)
                                      : (startParent.child("w:pPr")
                                             ? startParent.insert_child_after("w:bookmarkStart", startParent.child("w:pPr"))
                                             : startParent.prepend_child("w:bookmarkStart"));
        s.append_attribute("w:id") = id;
        s.append_attribute("w:name") = name.c_str();
        pugi::xml_node e = endBefore ? endParent.insert_child_before("w:bookmarkEnd", endBefore)
                                     : endParent.append_child("w:bookmarkEnd");
        e.append_attribute("w:id") = id;
        starts[FoldCase(name)] = s;
        ends[id] = e;
    }

    // --- paragraphs, runs, sections ------------------------------------------------------------
    pugi::xml_node lastParagraph() {
        // Finds the last block of the body, leaving out the section properties. If that block is a
        // table, or there is none, a new paragraph is made, so a call can alter the document. It
        // goes before w:sectPr, which must remain the body's last element.
        pugi::xml_node last;
        for (auto c = body.last_child(); c; c = c.previous_sibling())
            if (c.type() == pugi::node_element && !xml::Is(c, "w:sectPr")) {
                last = c;
                break;
            }
        if (xml::Is(last, "w:p")) return last;
        auto sect = body.child("w:sectPr");
        return sect ? body.insert_child_before("w:p", sect) : body.append_child("w:p");
    }

    // Creates A4 properties with 2 cm margins when the body has none: 11906 by 16838 twips is 210
    // by 297 mm, and 1134 twips are 2 cm.
    pugi::xml_node bodySectPr() {
        auto s = body.child("w:sectPr");
        if (!s) {
            s = body.append_child("w:sectPr");
            auto sz = xml::Child(s, "w:pgSz", xml::kSectPr);
            sz.append_attribute("w:w") = 11906;
            sz.append_attribute("w:h") = 16838;
            auto mar = xml::Child(s, "w:pgMar", xml::kSectPr);
            for (const char* a : {"w:top", "w:right", "w:bottom", "w:left"}) mar.append_attribute(a) = 1134;
            mar.append_attribute("w:header") = 709;
            mar.append_attribute("w:footer") = 709;
            mar.append_attribute("w:gutter") = 0;
        }
        return s;
    }

    // The section properties that govern a top-level block: the next paragraph's that ends a
    // section, else the body's.
    pugi::xml_node sectionOf(pugi::xml_node block) {
        // The format stores a section's properties at its end, hence the search forward. For a
        // table followed by a paragraph whose w:pPr holds a w:sectPr, that w:sectPr is the answer.
        // The block must be a direct child of the body for its siblings to be the right ones.
        for (auto s = block; s; s = s.next_sibling()) {
            if (xml::Is(s, "w:p"))
                if (auto sp = s.child("w:pPr").child("w:sectPr")) return sp;
            if (xml::Is(s, "w:sectPr")) return s;
        }
        return bodySectPr();
    }

    // Missing attributes count as A4 with 2 cm margins, so an empty section gives 11906 - 1134 -
    // 1134 - 0 = 9638. Margins that leave nothing fall back to the default, so callers can divide
    // the result among columns.
    static int textWidth(pugi::xml_node sect) {
        auto sz = sect.child("w:pgSz");
        auto mar = sect.child("w:pgMar");
        int w = sz.attribute("w:w").as_int(11906) - mar.attribute("w:left").as_int(1134) -
                mar.attribute("w:right").as_int(1134) - mar.attribute("w:gutter").as_int(0);
        return w > 0 ? w : kDefaultTextWidth;
    }

    // The width a block in `container` can take: the page's text width, or its cell's width.
    int availableWidth(pugi::xml_node block) {
        auto parent = block.parent();
        if (xml::Is(parent, "w:tc")) {
            auto tcw = parent.child("w:tcPr").child("w:tcW");
            // Only a positive width in twips is usable directly; a percentage or "auto" goes on to
            // the table's grid.
            if (std::strcmp(tcw.attribute("w:type").value(), "dxa") == 0 && tcw.attribute("w:w").as_int() > 0)
                return tcw.attribute("w:w").as_int();
            auto tbl = xml::Ancestor(parent, "w:tbl");
            auto tr = parent.parent();
            // The cell's place among its siblings picks the grid column. If the grid has no such
            // column, half the default width, 4819, has to do.
            int idx = 0;
            for (auto tc : tr.children("w:tc")) {
                if (tc == parent) break;
                ++idx;
            }
            int i = 0;
            for (auto g : tbl.child("w:tblGrid").children("w:gridCol"))
                if (i++ == idx) return std::max(1, g.attribute("w:w").as_int());
            return kDefaultTextWidth / 2;
        }
        // Climbs to the ancestor directly below the body, because sectionOf looks along that
        // level.
        auto top = block;
        while (top.parent() && top.parent() != body) top = top.parent();
        return textWidth(sectionOf(top));
    }

    // --- tables --------------------------------------------------------------------------------
    static std::vector<pugi::xml_node> rows(pugi::xml_node tbl) {
        // Takes direct children only, so the rows of a table nested in a cell do not mix with
        // these.
        std::vector<pugi::xml_node> r;
        for (auto tr : tbl.children("w:tr")) r.push_back(tr);
        return r;
    }
    static std::vector<pugi::xml_node> cells(pugi::xml_node tr) {
        std::vector<pugi::xml_node> c;
        for (auto tc : tr.children("w:tc")) c.push_back(tc);
        return c;
    }
    // Rows count from 1. The counter runs down as rows pass: for r = 2 the first row makes it 1
    // and the second makes it 0, which is the match. Anything out of range gives a null node.
    static pugi::xml_node rowAt(pugi::xml_node tbl, int r) {
        if (r >= 1)
            for (auto tr : tbl.children("w:tr"))
                if (--r == 0) return tr;
        return {};
    }
    // Counts from 1 like rowAt and accepts its null result, since a null node has no children. The
    // two can therefore be chained with one test at the end.
    static pugi::xml_node cellAt(pugi::xml_node tr, int c) {
        if (c >= 1)
            for (auto tc : tr.children("w:tc"))
                if (--c == 0) return tc;
        return {};
    }
    // The grid decides; a table without one is measured by the cells of its first row.
    static int columnCount(pugi::xml_node tbl) {
        int n = 0;
        for (auto g = tbl.child("w:tblGrid").child("w:gridCol"); g; g = g.next_sibling("w:gridCol")) ++n;
        if (n == 0)
            for (auto tc = tbl.child("w:tr").child("w:tc"); tc; tc = tc.next_sibling("w:tc")) ++n;
        return n;
    }

    // Edge of one cell, and the same edge as the neighbouring cell sees it.
    void setCellEdge(const std::vector<pugi::xml_node>& rowsV, int r, int c, const char* side, const LineStyle* style,
                     const double* width) {
        auto edge = [&](pugi::xml_node tc, const char* s) {
            // A neighbour beyond the table's border is a null node, and then there is nothing to
            // set.
            if (!tc) return;
            auto tcpr = xml::FirstChild(tc, "w:tcPr");
            auto borders = xml::Child(tcpr, "w:tcBorders", xml::kTcPr);
            auto e = xml::Child(borders, s, xml::kTcBorders);
            // With a width alone, an edge that has no style or says "nil" becomes a single line,
            // because a width on an absent line would show nothing. Another style that is already
            // there stays.
            if (style) {
                xml::SetAttr(e, "w:val", LineVal(*style));
            } else if (!e.attribute("w:val") || std::strcmp(e.attribute("w:val").value(), "nil") == 0) {
                xml::SetAttr(e, "w:val", "single");
            }
            // Border widths are in eighths of a point: 0.5 gives 4, the default. The clamp keeps
            // them between 2 and 96, that is 0.25 to 12 points, so 0.1 becomes 2.
            if (width) xml::SetAttr(e, "w:sz", Num(std::clamp<long>(std::lround(*width * 8.0), 2, 96)));
            else if (!e.attribute("w:sz")) xml::SetAttr(e, "w:sz", "4");
            if (!e.attribute("w:space")) xml::SetAttr(e, "w:space", "0");
            if (!e.attribute("w:color")) xml::SetAttr(e, "w:color", "auto");
        };
        auto cellRC = [&](int rr, int cc) {
            return rr >= 1 && rr <= static_cast<int>(rowsV.size()) ? cellAt(rowsV[rr - 1], cc) : pugi::xml_node();
        };
        edge(cellRC(r, c), side);
        // The shared line belongs to two cells. Setting "w:top" of cell (2, 3) also sets
        // "w:bottom" of cell (1, 3); if they disagreed, readers could differ on which one to draw.
        if (std::strcmp(side, "w:top") == 0) edge(cellRC(r - 1, c), "w:bottom");
        else if (std::strcmp(side, "w:bottom") == 0) edge(cellRC(r + 1, c), "w:top");
        else if (std::strcmp(side, "w:left") == 0) edge(cellRC(r, c - 1), "w:right");
        else if (std::strcmp(side, "w:right") == 0) edge(cellRC(r, c + 1), "w:left");
    }

    // Column widths of the grid from the preferred widths, so that every reader draws the columns
    // the way the word processor lays them out.
    void refreshGrid(pugi::xml_node tbl) {
        // Percentages are stored in fiftieths of a percent, so 5000 is the whole. With 9638
        // available and three columns, of which the first asks for 2500, that one gets 4819 and
        // the other two share the rest: 2409.5 each, written as 2410.
        const int avail = availableWidth(tbl);
        auto tblW = tbl.child("w:tblPr").child("w:tblW");
        const std::string type = tblW.attribute("w:type").value();
        double width = avail;
        if (type == "pct") width = avail * tblW.attribute("w:w").as_double() / 5000.0;
        else if (type == "dxa" && tblW.attribute("w:w").as_int() > 0) width = tblW.attribute("w:w").as_int();
        // Counted before the grid is emptied below, since the count comes from that same grid.
        const int n = columnCount(tbl);
        if (n == 0) return;
        // -1 marks a column without a width. Zero would not do, as a cell may ask for it.
        std::vector<double> cols(n, -1.0);
        // The first row alone decides the columns; widths set in lower rows do not reach the grid.
        auto tr = tbl.child("w:tr");
        int i = 0;
        for (auto tc : tr.children("w:tc")) {
            if (i >= n) break;
            auto w = tc.child("w:tcPr").child("w:tcW");
            const std::string t = w.attribute("w:type").value();
            if (t == "pct") cols[i] = width * w.attribute("w:w").as_double() / 5000.0;
            else if (t == "dxa") cols[i] = w.attribute("w:w").as_double();
            ++i;
        }
        double known = 0;
        int unknown = 0;
        for (double c : cols) c >= 0 ? known += c : ++unknown;
        // If the known columns already fill the table, the rest is 0 and not negative. Each column
        // is still written with at least 1.
        const double rest = unknown ? std::max(0.0, (width - known) / unknown) : 0;
        auto grid = tbl.child("w:tblGrid");
        if (!grid) grid = tbl.insert_child_after("w:tblGrid", tbl.child("w:tblPr"));
        while (grid.first_child()) grid.remove_child(grid.first_child());
        for (double c : cols)
            grid.append_child("w:gridCol").append_attribute("w:w") = std::max(1L, std::lround(c >= 0 ? c : rest));
    }

    pugi::xml_node newTable(pugi::xml_node before, pugi::xml_node parent, int rowsN, int colsN,
                            pugi::xml_node paraProps, int avail) {
        // A null before means the end of the parent. The caller chooses a place where a table may
        // stand; this function only builds it.
        auto tbl = before ? parent.insert_child_before("w:tbl", before) : parent.append_child("w:tbl");
        auto tblPr = tbl.append_child("w:tblPr");
        auto w = xml::Child(tblPr, "w:tblW", xml::kTblPr);
        w.append_attribute("w:w") = 0;
        w.append_attribute("w:type") = "auto";
        auto borders = xml::Child(tblPr, "w:tblBorders", xml::kTblPr);
        for (const char* e : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
            auto b = borders.append_child(e);
            b.append_attribute("w:val") = "single";
            b.append_attribute("w:sz") = 4;
            b.append_attribute("w:space") = 0;
            b.append_attribute("w:color") = "auto";
        }
        // With a fixed layout the columns follow the given widths and not the length of their
        // text.
        xml::Child(tblPr, "w:tblLayout", xml::kTblPr).append_attribute("w:type") = "fixed";
        auto grid = tbl.append_child("w:tblGrid");
        // Whole twips, the remainder dropped: 9638 for three columns gives 3212 each. colsN must
        // be at least 1, which addTableAt checks.
        const int colW = std::max(1, avail / colsN);
        for (int c = 0; c < colsN; ++c) grid.append_child("w:gridCol").append_attribute("w:w") = colW;
        for (int r = 0; r < rowsN; ++r) {
            auto tr = tbl.append_child("w:tr");
            for (int c = 0; c < colsN; ++c) {
                auto tc = tr.append_child("w:tc");
                // No width of its own: the column shares what the columns given a width leave.
                auto tcw = tc.append_child("w:tcPr").append_child("w:tcW");
                tcw.append_attribute("w:w") = 0;
                tcw.append_attribute("w:type") = "auto";
                // The format requires a paragraph in each cell, even an empty one.
                auto p = tc.append_child("w:p");
                if (paraProps) {
                    auto ppr = p.append_copy(paraProps);
                    // These settings belong to the place where the table goes, not to its cells:
                    // copied along, they would put a section break, a page break, a list number or
                    // a frame into each cell.
                    for (const char* drop : {"w:sectPr", "w:pageBreakBefore", "w:keepNext", "w:numPr", "w:framePr"})
                        while (auto d = ppr.child(drop)) ppr.remove_child(d);
                }
            }
        }
        return tbl;
    }

    // Puts a table at a bookmark, whose text it replaces, or at a paragraph. The steps: settle the
    // paragraph p, choose whether the table goes before, after or instead of it, move the markers
    // into the first cell, and keep neighbouring tables apart.
    pugi::xml_node addTableAt(int rowsN, int colsN, Range::Kind kind, pugi::xml_node node, const std::string& name) {
        // Checked before the first change, so a wrong size leaves the document as it was.
        if (rowsN < 1 || colsN < 1 || rowsN > 32767 || colsN > 63)
            throw DocxError("A table needs 1 to 32767 rows and 1 to 63 columns.");
        pugi::xml_node p;
        std::vector<pugi::xml_node> moveIn;   // markers that go to the first cell
        if (kind == Range::Kind::Bookmark) {
            Marks m = marks(name);
            // After this both markers stand in one paragraph, which the code below splits or
            // replaces.
            clearBetween(m);
            p = xml::Ancestor(m.start, "w:p");
            // Text before the bookmark stays in a paragraph of its own before the table.
            bool before = false;
            for (auto c = p.first_child(); c && c != m.start; c = c.next_sibling())
                if (c.type() == pugi::node_element && !xml::Is(c, "w:pPr") && !IsMarker(c)) before = true;
            if (before) {
                auto p0 = p.parent().insert_child_before("w:p", p);
                if (auto ppr = p.child("w:pPr")) {
                    auto c = p0.append_copy(ppr);
                    // The split makes two paragraphs from one, but breaks must not double. The
                    // section break stays with the later paragraph, and a page break before goes
                    // with the earlier one.
                    if (auto sp = c.child("w:sectPr")) c.remove_child(sp);
                    if (auto pb = p.child("w:pPr").child("w:pageBreakBefore")) p.child("w:pPr").remove_child(pb);
                }
                for (auto c = p.first_child(); c && c != m.start;) {
                    auto next = c.next_sibling();
                    if (!xml::Is(c, "w:pPr")) p0.append_move(c);
                    c = next;
                }
            }
            moveIn = {m.start, m.end};
        } else if (kind == Range::Kind::Point) {
            p = node;
        } else {
            throw DocxError("A table can be added only at a bookmark or at an insertion point.");
        }
        // Measured while p is still in the tree, as it is found through p's parents and siblings.
        const int avail = availableWidth(p);
        pugi::xml_document paraProps;   // the place's paragraph may go: its properties stay at hand
        if (auto ppr = p.child("w:pPr")) paraProps.append_copy(ppr);
        pugi::xml_node tbl;
        const bool empty = xml::IsEmptyParagraph(p);
        const bool hasSect = static_cast<bool>(p.child("w:pPr").child("w:sectPr"));
        auto nextEl = p.next_sibling();
        while (nextEl && nextEl.type() != pugi::node_element) nextEl = nextEl.next_sibling();
        if (empty) {
            tbl = newTable(p, p.parent(), rowsN, colsN, p.child("w:pPr"), avail);
            // The empty paragraph may go only if another follows, because a table needs a
            // paragraph after it in a cell and at the end of the body, and only if it does not end
            // a section. Otherwise it stays behind the table.
            if (!hasSect && xml::Is(nextEl, "w:p")) {
                // Other bookmarks may have markers in the paragraph about to be removed; they move
                // to the cell too instead of being lost.
                for (auto c : p.children())
                    if (IsMarker(c) && std::find(moveIn.begin(), moveIn.end(), c) == moveIn.end()) moveIn.push_back(c);
                // The table's own start and end were listed first, the others after them. Putting
                // starts ahead of ends keeps each bookmark the right way round, and the stable
                // sort keeps the order within both groups.
                std::stable_sort(moveIn.begin(), moveIn.end(), [](pugi::xml_node a, pugi::xml_node b) {
                    return xml::Is(a, "w:bookmarkStart") && !xml::Is(b, "w:bookmarkStart");
                });
                auto cellP = tbl.child("w:tr").child("w:tc").child("w:p");
                for (auto mk : moveIn) cellP.append_move(mk);
                p.parent().remove_child(p);
                // Emptied so that the general move further down does not handle them again.
                moveIn.clear();
            }
        } else if (kind == Range::Kind::Bookmark) {
            tbl = newTable(p, p.parent(), rowsN, colsN, p.child("w:pPr"), avail);
        } else {
            // At an insertion point in a paragraph with text the table comes after that paragraph;
            // a null nextEl appends it to the parent.
            tbl = newTable(nextEl, p.parent(), rowsN, colsN, p.child("w:pPr"), avail);
            auto after = tbl.next_sibling();
            while (after && after.type() != pugi::node_element) after = after.next_sibling();
            // What follows may be the body's w:sectPr, another table or nothing. A paragraph is
            // added so that text can go on behind the table.
            if (!xml::Is(after, "w:p")) {
                auto np = tbl.parent().insert_child_after("w:p", tbl);
                if (auto ppr = p.child("w:pPr")) {
                    auto c = np.append_copy(ppr);
                    if (auto sp = c.child("w:sectPr")) c.remove_child(sp);
                }
            }
        }
        if (!moveIn.empty()) {
            auto cellP = tbl.child("w:tr").child("w:tc").child("w:p");
            for (auto mk : moveIn) cellP.append_move(mk);
        }
        // Two tables with nothing between them are one table to a word processor: an empty
        // paragraph keeps the new one apart from a table before or after it.
        auto element = [](pugi::xml_node n, bool forward) {
            do n = forward ? n.next_sibling() : n.previous_sibling();
            while (n && n.type() != pugi::node_element);
            return n;
        };
        // Takes its properties from the saved copy, because p may have been removed by now.
        // Section and page breaks are left out so that the separator does not repeat them.
        auto separator = [&](pugi::xml_node at, bool after) {
            auto sp = after ? tbl.parent().insert_child_after("w:p", at) : tbl.parent().insert_child_before("w:p", at);
            if (auto ppr = paraProps.first_child()) {
                auto c = sp.append_copy(ppr);
                for (const char* drop : {"w:sectPr", "w:pageBreakBefore"})
                    while (auto d = c.child(drop)) c.remove_child(d);
            }
        };
        if (xml::Is(element(tbl, false), "w:tbl")) separator(tbl, false);
        if (xml::Is(element(tbl, true), "w:tbl")) separator(tbl, true);
        // The bookmark's markers now stand in the first cell, so their entries are written again.
        reindexMarkers(tbl);
        return tbl;
    }

    // Assigns instead of using emplace, so entries for these names and ids are replaced. Entries
    // for markers elsewhere remain, which makes this cheaper than reindex after a local move.
    void reindexMarkers(pugi::xml_node within) {
        for (auto n = within.first_child(); n; n = xml::Next(n, within)) {
            if (xml::Is(n, "w:bookmarkStart")) starts[FoldCase(n.attribute("w:name").value())] = n;
            if (xml::Is(n, "w:bookmarkEnd")) ends[n.attribute("w:id").as_llong()] = n;
        }
    }

    // --- run and paragraph formatting over nodes -----------------------------------------------
    static void collect(pugi::xml_node within, std::vector<pugi::xml_node>& runs, std::vector<pugi::xml_node>& paras) {
        for (auto n = within.first_child(); n; n = xml::Next(n, within)) {
            if (xml::Is(n, "w:r")) runs.push_back(n);
            else if (xml::Is(n, "w:p")) paras.push_back(n);
        }
        // The walk starts below within, so a paragraph passed in itself has to be added; it goes
        // first to keep document order.
        if (xml::Is(within, "w:p")) paras.insert(paras.begin(), within);
    }
};

}  // namespace detail

using detail::DocImpl;

// ------------------------------------------------------------------------------------------------
// Range

namespace {

// Separates what a font setting changes, runs and paragraph marks, from what a paragraph setting
// changes.
struct Targets {
    std::vector<pugi::xml_node> runs;        // runs whose properties change
    std::vector<pugi::xml_node> markProps;   // paragraphs whose mark carries the setting on
    std::vector<pugi::xml_node> paragraphs;  // paragraphs of the range
};

}  // namespace

static Targets TargetsOf(DocImpl* d, Range::Kind kind, pugi::xml_node node, const std::string& name, bool forFont) {
    Targets t;
    switch (kind) {
    case Range::Kind::Bookmark:
        // Asked for only by font settings, because bookmarkRuns inserts a run into an empty
        // bookmark, which an alignment has no need of. markProps stays empty for bookmarks: they
        // may cover just part of a paragraph.
        if (forFont) t.runs = d->bookmarkRuns(name);
        t.paragraphs = d->bookmarkParagraphs(name);
        break;
    case Range::Kind::Cell:
    case Range::Kind::Row:
    case Range::Kind::Table:
    case Range::Kind::Story:
        DocImpl::collect(kind == Range::Kind::Story ? d->body : node, t.runs, t.paragraphs);
        // The marks are included so that empty cells and text added later take the setting as
        // well.
        t.markProps = t.paragraphs;
        break;
    case Range::Kind::Point:
        t.paragraphs = {node};
        // A point holds no text, so a font setting goes to the paragraph's mark alone. SetText
        // reads it there when the paragraph has no formatted run.
        t.markProps = {node};
        break;
    }
    return t;
}

template <class F>
static void ForRunProps(const Targets& t, F&& f) {
    for (auto r : t.runs) f(xml::FirstChild(r, "w:rPr"));
    // The mark's formatting sits in a w:rPr inside w:pPr, apart from that of the runs.
    for (auto p : t.markProps) f(xml::Child(xml::FirstChild(p, "w:pPr"), "w:rPr", xml::kPPr));
}

// Cells are parted by tabs and rows by newlines, without one at the end: a table of two by two
// reads "a", tab, "b", newline, "c", tab, "d". A point has no text.
std::string Range::Text() const {
    switch (kind_) {
    case Kind::Bookmark: return d_->bookmarkText(name_);
    case Kind::Point: return {};
    case Kind::Story: {
        std::string s;
        xml::AppendText(d_->body, s);
        return s;
    }
    case Kind::Cell: {
        std::string s;
        xml::AppendText(node_, s);
        return s;
    }
    case Kind::Row: {
        std::string s;
        bool first = true;
        for (auto tc : node_.children("w:tc")) {
            if (!first) s += '\t';
            first = false;
            xml::AppendText(tc, s);
        }
        return s;
    }
    case Kind::Table: {
        std::string s;
        bool firstRow = true;
        for (auto tr : node_.children("w:tr")) {
            if (!firstRow) s += '\n';
            firstRow = false;
            bool first = true;
            for (auto tc : tr.children("w:tc")) {
                if (!first) s += '\t';
                first = false;
                xml::AppendText(tc, s);
            }
        }
        return s;
    }
    }
    return {};
}

// Replaces the content of a bookmark or a cell, but at a point adds to the end of the paragraph.
// Other kinds are refused, since text for a row or a table would have no cell to go to.
void Range::SetText(std::string_view text) {
    if (kind_ == Kind::Bookmark) {
        d_->setBookmarkText(name_, text);
        return;
    }
    if (kind_ == Kind::Point) {
        pugi::xml_document keep;
        pugi::xml_node src;
        for (auto r = node_.last_child(); r; r = r.previous_sibling())
            if (xml::Is(r, "w:r")) {
                src = r.child("w:rPr");
                break;
            }
        // Also reached when the last run exists but has no properties; the paragraph mark then
        // supplies them.
        if (!src) src = node_.child("w:pPr").child("w:rPr");
        if (src) keep.append_copy(src);
        auto run = node_.append_child("w:r");
        CopyRunProps(keep.first_child(), run);
        AppendPieces(run, text);
        return;
    }
    if (kind_ != Kind::Cell) throw DocxError("Text can be set only on a bookmark, a cell or an insertion point.");
    // The cell keeps its first paragraph's properties and every bookmark it holds.
    auto tc = node_;
    auto p = tc.child("w:p");
    if (!p) p = tc.append_child("w:p");
    pugi::xml_document keep;
    pugi::xml_node src;
    // Looks in the first paragraph only, for it is the one that stays.
    for (auto n = p.first_child(); n; n = xml::Next(n, p))
        if (xml::Is(n, "w:r")) {
            src = n.child("w:rPr");
            break;
        }
    if (!src) src = p.child("w:pPr").child("w:rPr");
    if (src) keep.append_copy(src);
    // Gathered from the whole cell before anything is deleted, because the paragraphs that hold
    // them are about to go.
    std::vector<pugi::xml_node> startsIn, endsIn;
    for (auto n = tc.first_child(); n; n = xml::Next(n, tc)) {
        if (xml::Is(n, "w:bookmarkStart")) startsIn.push_back(n);
        if (xml::Is(n, "w:bookmarkEnd")) endsIn.push_back(n);
    }
    // All starts move before all ends. Once the old content is removed, the paragraph reads:
    // properties, starts, text, ends. Each bookmark of the cell that has both markers here thus
    // holds the whole new text, whichever words it held before.
    for (auto n : startsIn) p.append_move(n);
    for (auto n : endsIn) p.append_move(n);
    for (auto c = tc.first_child(); c;) {
        auto next = c.next_sibling();
        if (c != p && !xml::Is(c, "w:tcPr")) tc.remove_child(c);
        c = next;
    }
    for (auto c = p.first_child(); c;) {
        auto next = c.next_sibling();
        if (!xml::Is(c, "w:pPr") && !IsMarker(c)) p.remove_child(c);
        c = next;
    }
    // The text goes between the bookmarks' starts and ends, so that they hold it.
    auto run = endsIn.empty() ? p.append_child("w:r") : p.insert_child_before("w:r", endsIn.front());
    if (xml::Is(keep.first_child(), "w:rPr")) CopyRunProps(keep.first_child(), run);
    AppendPieces(run, text);
    if (!startsIn.empty() || !endsIn.empty()) d_->reindexMarkers(p);
}

void Range::SetFontSize(double points) {
    // Written as a negated range so that NaN, which fails each comparison, is refused as well.
    if (!(points >= 1 && points <= 1638)) throw DocxError("A font size must lie between 1 and 1638 points.");
    // Sizes are stored in half points: 10.5 becomes 21. A finer fraction is rounded to the nearest
    // half.
    const std::string hp = Num(std::lround(points * 2.0));
    ForRunProps(TargetsOf(d_, kind_, node_, name_, true), [&](pugi::xml_node rpr) {
        xml::SetAttr(xml::Child(rpr, "w:sz", xml::kRPr), "w:val", hp);
        // Complex scripts such as Arabic or Hebrew have a size of their own, set here to the same
        // value.
        xml::SetAttr(xml::Child(rpr, "w:szCs", xml::kRPr), "w:val", hp);
    });
}

void Range::SetBold(bool bold) {
    ForRunProps(TargetsOf(d_, kind_, node_, name_, true), [&](pugi::xml_node rpr) {
        SetOnOff(rpr, "w:b", bold);
        SetOnOff(rpr, "w:bCs", bold);
    });
}

void Range::SetFontColor(std::uint32_t rgb) {
    char buf[8];
    // Keeps the low 24 bits, so the result has exactly six digits and fits the buffer with its
    // terminator: 0xFF0000 gives "FF0000".
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    ForRunProps(TargetsOf(d_, kind_, node_, name_, true), [&](pugi::xml_node rpr) {
        auto c = xml::Child(rpr, "w:color", xml::kRPr);
        xml::SetAttr(c, "w:val", buf);
        // A theme colour takes precedence over w:val and would hide the colour just set.
        c.remove_attribute("w:themeColor");
    });
}

// Passes false for forFont, so an empty bookmark does not gain a run merely because its paragraph
// is aligned.
void Range::SetAlignment(ParagraphAlignment alignment) {
    for (auto p : TargetsOf(d_, kind_, node_, name_, false).paragraphs)
        xml::SetAttr(xml::Child(xml::FirstChild(p, "w:pPr"), "w:jc", xml::kPPr), "w:val", JcVal(alignment));
}

void Range::SetParagraphOutsideLineStyle(LineStyle style) {
    for (auto p : TargetsOf(d_, kind_, node_, name_, false).paragraphs) {
        auto ppr = xml::FirstChild(p, "w:pPr");
        if (style == LineStyle::None) {
            if (auto b = ppr.child("w:pBdr")) ppr.remove_child(b);
            continue;
        }
        auto bdr = xml::Child(ppr, "w:pBdr", xml::kPPr);
        for (const char* side : {"w:top", "w:left", "w:bottom", "w:right"}) {
            auto e = xml::Child(bdr, side, xml::kPBdr);
            xml::SetAttr(e, "w:val", "single");
            xml::SetAttr(e, "w:sz", "4");
            // Border space is in points, so the line keeps one point away from the text.
            xml::SetAttr(e, "w:space", "1");
            xml::SetAttr(e, "w:color", "auto");
        }
    }
}

// Turns the range itself into a point, which is a paragraph without an offset. After a bookmark it
// therefore means the end of the bookmark's paragraph, behind any text that follows the bookmark
// there.
Range& Range::CollapseEnd() {
    switch (kind_) {
    case Kind::Point: break;
    // May add a paragraph if the body ends with a table.
    case Kind::Story: node_ = d_->lastParagraph(); break;
    case Kind::Bookmark: {
        auto m = d_->marks(name_);
        node_ = xml::Ancestor(m.end, "w:p");
        break;
    }
    case Kind::Cell:
    case Kind::Row:
    case Kind::Table: {
        pugi::xml_node last;
        // The last match stays, so the point lies inside the last cell and not behind the table.
        for (auto n = node_.first_child(); n; n = xml::Next(n, node_))
            if (xml::Is(n, "w:p")) last = n;
        node_ = last;
        break;
    }
    }
    kind_ = Kind::Point;
    name_.clear();
    return *this;
}

bool Range::IsCollapsed() const { return kind_ == Kind::Point; }

// ------------------------------------------------------------------------------------------------
// Bookmarks

Range Bookmark::Range() const {
    // marks is called for its check alone. The range stores the name and looks the markers up
    // again at each use, so it stays usable when they move.
    d_->marks(name_);   // throws when it is gone
    return {d_, Range::Kind::Bookmark, {}, name_};
}

// Asks for a start marker only; a bookmark whose end is missing exists here, yet Range() throws
// for it.
bool Bookmarks::Exists(std::string_view name) const { return d_->starts.count(FoldCase(name)) > 0; }

Bookmark Bookmarks::operator()(std::string_view name) const {
    auto it = d_->starts.find(FoldCase(name));
    if (it == d_->starts.end()) throw DocxError("The document has no bookmark \"" + std::string(name) + "\".");
    // Returns the spelling in the document, which may differ in case from the one asked for.
    return {d_, it->second.attribute("w:name").value()};
}

// Sets an empty bookmark at a point, one just inside another bookmark's markers, or one that spans
// a cell or the story. A bookmark that already has the name is moved: its old markers go after the
// checks and before the new ones are written.
Bookmark Bookmarks::Add(std::string_view name, const Range& at) {
    if (!ValidBookmarkName(name))
        throw DocxError("\"" + std::string(name) +
                        "\" cannot name a bookmark: it must begin with a letter and hold at most 40 letters, digits "
                        "and underscores.");
    const std::string n(name);
    switch (at.kind_) {
    case Range::Kind::Point: {
        auto p = at.node_;
        d_->removeBookmark(n);
        d_->addMarkers(n, p, p.last_child(), p, {});   // at the end of the paragraph
        break;
    }
    case Range::Kind::Bookmark: {
        auto m = d_->marks(at.name_);
        // Adding a bookmark on its own range changes nothing. Going on would delete the markers
        // that m refers to.
        if (FoldCase(at.name_) == FoldCase(n)) break;
        d_->removeBookmark(n);
        // The new start goes right behind the old one and the new end right before the old end, so
        // both bookmarks hold the same text and the new one is nested in the other.
        d_->addMarkers(n, m.start.parent(), m.start, m.end.parent(), m.end);
        break;
    }
    case Range::Kind::Cell:
    case Range::Kind::Story: {
        auto within = at.kind_ == Range::Kind::Story ? d_->body : at.node_;
        pugi::xml_node first, last;
        for (auto x = within.first_child(); x; x = xml::Next(x, within))
            if (xml::Is(x, "w:p")) {
                if (!first) first = x;
                last = x;
            }
        // Thrown before removeBookmark, so an existing bookmark of the name survives the failure.
        if (!first) throw DocxError("There is no paragraph to hold the bookmark \"" + n + "\".");
        d_->removeBookmark(n);
        d_->addMarkers(n, first, {}, last, {});
        break;
    }
    default: throw DocxError("A bookmark can be added only at an insertion point, a bookmark, a cell or the story.");
    }
    return {d_, n};
}

std::vector<std::string> Bookmarks::Names() const {
    std::vector<std::string> names;
    // Reads the tree and not the map, which gives document order and the original spelling. Names
    // that differ only in case are each listed, whereas Count sees one.
    for (auto n = d_->body.first_child(); n; n = xml::Next(n, d_->body))
        if (xml::Is(n, "w:bookmarkStart")) names.emplace_back(n.attribute("w:name").value());
    return names;
}

std::size_t Bookmarks::Count() const { return d_->starts.size(); }

// ------------------------------------------------------------------------------------------------
// Borders

void Borders::apply(bool outside, bool inside, LineStyle* style, double* width) {
    // Gathered once for the whole call; cells gain properties below, but rows are neither added
    // nor removed. Exactly one of style and width is given by the setters, and null leaves that
    // side of the line alone.
    auto rowsV = DocImpl::rows(tbl_);
    const int nr = static_cast<int>(rowsV.size());
    // Asked per row, since rows may differ in their number of cells.
    auto ncOf = [&](int r) { return static_cast<int>(DocImpl::cells(rowsV[r - 1]).size()); };
    auto edge = [&](int r, int c, const char* side) { d_->setCellEdge(rowsV, r, c, side, style, width); };
    // child() on a missing element gives a null node, so the question creates nothing in the cell.
    auto hasExplicit = [&](int r, int c, const char* side) {
        return static_cast<bool>(
            DocImpl::cellAt(rowsV[r - 1], c).child("w:tcPr").child("w:tcBorders").child(side));
    };
    switch (of_) {
    case Of::Table: {
        auto tblPr = xml::FirstChild(tbl_, "w:tblPr");
        auto borders = xml::Child(tblPr, "w:tblBorders", xml::kTblPr);
        // Works on the table's default borders. As in setCellEdge, a width alone revives a "nil"
        // line, and what is missing gets the defaults.
        auto set = [&](const char* side) {
            auto e = xml::Child(borders, side, xml::kTblBorders);
            if (style) xml::SetAttr(e, "w:val", LineVal(*style));
            else if (!e.attribute("w:val") || std::strcmp(e.attribute("w:val").value(), "nil") == 0)
                xml::SetAttr(e, "w:val", "single");
            if (width) xml::SetAttr(e, "w:sz", Num(std::clamp<long>(std::lround(*width * 8.0), 2, 96)));
            else if (!e.attribute("w:sz")) xml::SetAttr(e, "w:sz", "4");
            if (!e.attribute("w:space")) xml::SetAttr(e, "w:space", "0");
            if (!e.attribute("w:color")) xml::SetAttr(e, "w:color", "auto");
        };
        if (outside)
            for (const char* s : {"w:top", "w:left", "w:bottom", "w:right"}) set(s);
        if (inside)
            for (const char* s : {"w:insideH", "w:insideV"}) set(s);
        // Cell borders set earlier would hide the table's own: the table's setting reaches them.
        for (int r = 1; r <= nr; ++r) {
            const int nc = ncOf(r);
            for (int c = 1; c <= nc; ++c) {
                // Decides for each side of a cell whether it lies on the table's rim. In a table
                // of three by three, the top of cell (1, 2) is outside and its other sides are
                // inside; in a single column both left and right are outside.
                const bool top = r == 1, bottom = r == nr, left = c == 1, right = c == nc;
                auto maybe = [&](bool isOutside, const char* side) {
                    // Touches just those sides that a cell has set itself. The others already
                    // follow the table's borders, and writing them would make them explicit for no
                    // gain.
                    if ((isOutside ? outside : inside) && hasExplicit(r, c, side)) edge(r, c, side);
                };
                maybe(top, "w:top");
                maybe(bottom, "w:bottom");
                maybe(left, "w:left");
                maybe(right, "w:right");
            }
        }
        break;
    }
    case Of::Row: {
        if (row_ < 1 || row_ > nr) break;
        const int nc = ncOf(row_);
        for (int c = 1; c <= nc; ++c) {
            // Top and bottom belong to the row's rim in each of its cells, left and right only at
            // the two ends.
            if (outside) {
                edge(row_, c, "w:top");
                edge(row_, c, "w:bottom");
            }
            if (outside && c == 1) edge(row_, c, "w:left");
            if (outside && c == nc) edge(row_, c, "w:right");
            // An inner line is set once, as the right side of the earlier cell; setCellEdge gives
            // the next cell its matching left side.
            if (inside && c < nc) edge(row_, c, "w:right");
        }
        break;
    }
    case Of::Column: {
        for (int r = 1; r <= nr; ++r) {
            // A row too short to reach this column has no cell to draw.
            if (col_ > ncOf(r)) continue;
            if (outside) {
                edge(r, col_, "w:left");
                edge(r, col_, "w:right");
            }
            if (outside && r == 1) edge(r, col_, "w:top");
            if (outside && r == nr) edge(r, col_, "w:bottom");
            // The line between two rows is set from the upper cell, and setCellEdge mirrors it to
            // the lower one.
            if (inside && r < nr) edge(r, col_, "w:bottom");
        }
        break;
    }
    case Of::Cell:
        // One cell has no inner lines, so a request for inside borders does nothing.
        if (outside)
            for (const char* s : {"w:top", "w:left", "w:bottom", "w:right"}) edge(row_, col_, s);
        break;
    }
}

// The null pointer says that the width stays as it is; the width setters pass a null style in the
// same way.
void Borders::SetOutsideLineStyle(LineStyle style) { apply(true, false, &style, nullptr); }
void Borders::SetInsideLineStyle(LineStyle style) { apply(false, true, &style, nullptr); }
void Borders::SetOutsideLineWidth(double points) { apply(true, false, nullptr, &points); }
void Borders::SetInsideLineWidth(double points) { apply(false, true, nullptr, &points); }

// ------------------------------------------------------------------------------------------------
// Cells, rows, columns, tables

namespace {

// Writes the unit and makes sure that a number stands beside it: 0 for "auto", otherwise the one
// already there. Set the type before the value, because SetWidthValue reads the type to choose its
// scale.
void SetWidthType(pugi::xml_node w, WidthType type) {
    const char* t = type == WidthType::Percent ? "pct" : type == WidthType::Points ? "dxa" : "auto";
    xml::SetAttr(w, "w:type", t);
    if (type == WidthType::Auto) xml::SetAttr(w, "w:w", "0");
    else if (!w.attribute("w:w")) xml::SetAttr(w, "w:w", "0");
}

// The unit in force decides the scale: 50 becomes 2500 for a percentage and 1000 twips for points.
// A width that was "auto" or had no type turns into points. NaN fails the range test and is
// refused.
void SetWidthValue(pugi::xml_node w, double value) {
    const std::string type = w.attribute("w:type").value();
    if (!(value >= 0 && value <= 100000)) throw DocxError("A preferred width cannot be negative or that large.");
    if (type == "pct") {
        xml::SetAttr(w, "w:w", Num(std::lround(value * 50.0)));
    } else {
        xml::SetAttr(w, "w:type", "dxa");
        xml::SetAttr(w, "w:w", Num(Twips(value)));
    }
}

// Creates w:tcPr and w:tcW if the cell lacks them, so the result can be written to at once.
pugi::xml_node CellWidth(pugi::xml_node tc) {
    auto w = xml::Child(xml::FirstChild(tc, "w:tcPr"), "w:tcW", xml::kTcPr);
    return w;
}

void SetVAlign(pugi::xml_node tc, CellVerticalAlignment a) {
    xml::SetAttr(xml::Child(xml::FirstChild(tc, "w:tcPr"), "w:vAlign", xml::kTcPr), "w:val", VAlignVal(a));
}

}  // namespace

Range Cell::Range() const { return {d_, Range::Kind::Cell, tc_}; }
void Cell::SetVerticalAlignment(CellVerticalAlignment alignment) { SetVAlign(tc_, alignment); }
void Cell::SetPreferredWidthType(WidthType type) {
    SetWidthType(CellWidth(tc_), type);
    // The grid repeats the preferred widths as numbers, so it has to follow each change of them.
    d_->refreshGrid(tbl_);
}
void Cell::SetPreferredWidth(double value) {
    SetWidthValue(CellWidth(tc_), value);
    d_->refreshGrid(tbl_);
}
Borders Cell::Borders() const { return {d_, Borders::Of::Cell, tbl_, row_, col_}; }

Range Row::Range() const { return {d_, Range::Kind::Row, tr_}; }
Cell Row::Cell(int column) const {
    auto tc = DocImpl::cellAt(tr_, column);
    if (!tc) throw DocxError("Row " + std::to_string(index_) + " has no cell " + std::to_string(column) + ".");
    return {d_, tbl_, tc, index_, column};
}
int Row::CellCount() const { return static_cast<int>(DocImpl::cells(tr_).size()); }

void Row::SetHeight(double points) {
    if (!(points >= 0 && points <= 1584)) throw DocxError("A row height must lie between 0 and 1584 points.");
    auto trPr = tr_.child("w:trPr");
    // The format fixes the order in a row: w:tblPrEx if present, then w:trPr, then the cells. A
    // new w:trPr is placed accordingly.
    if (!trPr) trPr = tr_.child("w:tblPrEx") ? tr_.insert_child_after("w:trPr", tr_.child("w:tblPrEx")) : tr_.prepend_child("w:trPr");
    auto h = xml::Child(trPr, "w:trHeight", xml::kTrPr);
    // The limit of 1584 points gives at most 31680 twips.
    xml::SetAttr(h, "w:val", Num(Twips(points)));
    // An exact height chosen earlier stays exact. Any other rule, or none, becomes a minimum, so
    // the row can still grow with its text.
    if (std::strcmp(h.attribute("w:hRule").value(), "exact") != 0) xml::SetAttr(h, "w:hRule", "atLeast");
}

void Row::SetHeightRule(RowHeightRule rule) {
    auto trPr = tr_.child("w:trPr");
    if (!trPr) trPr = tr_.child("w:tblPrEx") ? tr_.insert_child_after("w:trPr", tr_.child("w:tblPrEx")) : tr_.prepend_child("w:trPr");
    auto h = xml::Child(trPr, "w:trHeight", xml::kTrPr);
    // A rule can be set before a height; the element then starts with a height of 0.
    if (!h.attribute("w:val")) xml::SetAttr(h, "w:val", "0");
    xml::SetAttr(h, "w:hRule", rule == RowHeightRule::Exactly ? "exact" : rule == RowHeightRule::AtLeast ? "atLeast" : "auto");
}

void Row::SetAlignment(RowAlignment alignment) {
    const char* v = alignment == RowAlignment::Center ? "center" : alignment == RowAlignment::Right ? "right" : "left";
    auto trPr = tr_.child("w:trPr");
    if (!trPr) trPr = tr_.child("w:tblPrEx") ? tr_.insert_child_after("w:trPr", tr_.child("w:tblPrEx")) : tr_.prepend_child("w:trPr");
    xml::SetAttr(xml::Child(trPr, "w:jc", xml::kTrPr), "w:val", v);
    // Readers that place only whole tables follow the table's setting: keep it in step when every
    // row agrees.
    bool all = true;
    // Runs after this row has its new value. A row without an alignment reads as an empty string
    // and counts as different, so the table's setting changes only when each row names the same
    // one.
    for (auto tr : tbl_.children("w:tr"))
        if (std::strcmp(tr.child("w:trPr").child("w:jc").attribute("w:val").value(), v) != 0) all = false;
    if (all) xml::SetAttr(xml::Child(xml::FirstChild(tbl_, "w:tblPr"), "w:jc", xml::kTblPr), "w:val", v);
}

void Row::SetVerticalAlignment(CellVerticalAlignment alignment) {
    for (auto tc : tr_.children("w:tc")) SetVAlign(tc, alignment);
}

Borders Row::Borders() const { return {d_, Borders::Of::Row, tbl_, index_, 0}; }

void Column::SetPreferredWidthType(WidthType type) {
    // A column is not an element in this format: it is the cell at the same place in each row.
    // Shorter rows are left out, and the grid is refreshed once, after the last cell.
    for (auto tr : tbl_.children("w:tr"))
        if (auto tc = DocImpl::cellAt(tr, index_)) SetWidthType(CellWidth(tc), type);
    d_->refreshGrid(tbl_);
}

void Column::SetPreferredWidth(double value) {
    for (auto tr : tbl_.children("w:tr"))
        if (auto tc = DocImpl::cellAt(tr, index_)) SetWidthValue(CellWidth(tc), value);
    d_->refreshGrid(tbl_);
}

Borders Column::Borders() const { return {d_, Borders::Of::Column, tbl_, 0, index_}; }

int Table::RowCount() const { return static_cast<int>(DocImpl::rows(tbl_).size()); }
int Table::ColumnCount() const { return DocImpl::columnCount(tbl_); }

Row Table::Row(int index) const {
    auto tr = DocImpl::rowAt(tbl_, index);
    if (!tr) throw DocxError("The table has no row " + std::to_string(index) + ".");
    return {d_, tbl_, tr, index};
}

Column Table::Column(int index) const {
    // Checked against the grid's column count, so a column can be valid even if some rows have no
    // cell in it.
    if (index < 1 || index > ColumnCount()) throw DocxError("The table has no column " + std::to_string(index) + ".");
    return {d_, tbl_, index};
}

Cell Table::Cell(int row, int column) const {
    // A missing row gives a null node, which cellAt turns into a missing cell, so one test covers
    // both.
    auto tc = DocImpl::cellAt(DocImpl::rowAt(tbl_, row), column);
    if (!tc)
        throw DocxError("The table has no cell (" + std::to_string(row) + ", " + std::to_string(column) + ").");
    return {d_, tbl_, tc, row, column};
}

Range Table::Range() const { return {d_, Range::Kind::Table, tbl_}; }

Row Table::AddRow() {
    pugi::xml_node last;
    for (auto tr : tbl_.children("w:tr")) last = tr;
    if (!last) throw DocxError("The table has no row to copy.");
    // Copies the last row to keep its height, borders and widths, then strips the content below.
    // That also removes copied bookmark markers, whose names and ids would otherwise stand twice
    // in the document.
    auto tr = tbl_.insert_copy_after(last, last);
    for (auto tc : tr.children("w:tc")) {
        auto p = tc.child("w:p");
        for (auto c = tc.first_child(); c;) {
            auto next = c.next_sibling();
            // Each cell keeps its properties and first paragraph. With no paragraph p is null,
            // everything but w:tcPr goes, and a new one is added afterwards.
            if (c != p && !xml::Is(c, "w:tcPr")) tc.remove_child(c);
            c = next;
        }
        if (!p) p = tc.append_child("w:p");
        // The new cell's text takes the formatting the last row's text has.
        pugi::xml_node runProps;
        for (auto n = p.first_child(); n; n = xml::Next(n, p))
            if (xml::Is(n, "w:r") && n.child("w:rPr")) {
                runProps = n.child("w:rPr");
                break;
            }
        // The runs are about to be deleted, so their formatting is stored on the paragraph mark,
        // where SetText looks when a cell has no run. A mark with formatting of its own is left as
        // it is.
        if (runProps && !p.child("w:pPr").child("w:rPr")) {
            auto rpr = xml::Child(xml::FirstChild(p, "w:pPr"), "w:rPr", xml::kPPr);
            for (auto c : runProps.children()) rpr.append_copy(c);
        }
        for (auto c = p.first_child(); c;) {
            auto next = c.next_sibling();
            if (!xml::Is(c, "w:pPr")) p.remove_child(c);
            c = next;
        }
    }
    // The new row is the last, so its index equals the row count.
    return {d_, tbl_, tr, RowCount()};
}

void Table::SetPreferredWidthType(WidthType type) {
    SetWidthType(xml::Child(xml::FirstChild(tbl_, "w:tblPr"), "w:tblW", xml::kTblPr), type);
    d_->refreshGrid(tbl_);
}

void Table::SetPreferredWidth(double value) {
    SetWidthValue(xml::Child(xml::FirstChild(tbl_, "w:tblPr"), "w:tblW", xml::kTblPr), value);
    d_->refreshGrid(tbl_);
}

Borders Table::Borders() const { return {d_, Borders::Of::Table, tbl_, 0, 0}; }

Table Tables::Add(const Range& at, int rows, int columns) {
    // The nodes in a range belong to one tree; markers and maps of two documents must not be
    // mixed.
    if (at.d_ != d_) throw DocxError("A table can be added only on a range of its own document.");
    return {d_, d_->addTableAt(rows, columns, at.kind_, at.node_, at.name_)};
}

// Counts tables at any depth, nested ones too, with the same query that the index operator uses.
// pugixml compares the prefixed name as plain text.
int Tables::Count() const { return static_cast<int>(d_->body.select_nodes(".//w:tbl").size()); }

Table Tables::operator()(int index) const {
    auto all = d_->body.select_nodes(".//w:tbl");
    if (index < 1 || index > static_cast<int>(all.size()))
        throw DocxError("The document has no table " + std::to_string(index) + ".");
    return {d_, all[index - 1].node()};
}

// ------------------------------------------------------------------------------------------------
// Paragraphs, page setup, selection

void Paragraph::SetPageBreakBefore(bool on) {
    auto ppr = xml::FirstChild(p_, "w:pPr");
    if (on) {
        auto e = xml::Child(ppr, "w:pageBreakBefore", xml::kPPr);
        // An element left from before may say "0", which means off; without the attribute it means
        // on.
        e.remove_attribute("w:val");
    } else if (auto e = ppr.child("w:pageBreakBefore")) {
        ppr.remove_child(e);
    }
}

// A paragraph's range is a point, so SetText on it adds text at the end and replaces nothing.
Range Paragraph::Range() const { return {d_, Range::Kind::Point, p_}; }

namespace {

template <class F>
void ForEachSection(DocImpl* d, F&& f) {
    // Makes sure of the body's own section first, so f runs at least once. The walk then also
    // meets sections that end in a paragraph. f may change a node but must not remove it, since
    // the walk goes on from there.
    d->bodySectPr();
    for (auto n = d->body.first_child(); n; n = xml::Next(n, d->body))
        if (xml::Is(n, "w:sectPr")) f(n);
}

pugi::xml_node PgMar(pugi::xml_node sect) {
    auto mar = sect.child("w:pgMar");
    // A new element gets the full set of margins, not just the one being changed, so the others do
    // not depend on a reader's defaults.
    if (!mar) {
        mar = xml::Child(sect, "w:pgMar", xml::kSectPr);
        for (const char* a : {"w:top", "w:right", "w:bottom", "w:left"}) mar.append_attribute(a) = 1134;
        mar.append_attribute("w:header") = 709;
        mar.append_attribute("w:footer") = 709;
        mar.append_attribute("w:gutter") = 0;
    }
    return mar;
}

}  // namespace

static void RefreshAllGrids(DocImpl* d) {
    std::vector<pugi::xml_node> tables;
    // Document order puts a table ahead of those nested in its cells. Their width may be read from
    // the outer grid, which has to be fresh by then.
    for (auto n = d->body.first_child(); n; n = xml::Next(n, d->body))
        if (xml::Is(n, "w:tbl")) tables.push_back(n);
    for (auto t : tables) d->refreshGrid(t);
}

void PageSetup::SetOrientation(Orientation orientation) {
    ForEachSection(d_, [&](pugi::xml_node s) {
        auto sz = xml::Child(s, "w:pgSz", xml::kSectPr);
        int w = sz.attribute("w:w").as_int(11906), h = sz.attribute("w:h").as_int(16838);
        const bool landscape = orientation == Orientation::Landscape;
        // Swaps only when the sides are the wrong way round, so setting the same orientation twice
        // has no further effect.
        if ((landscape && w < h) || (!landscape && w > h)) std::swap(w, h);
        xml::SetAttr(sz, "w:w", Num(w));
        xml::SetAttr(sz, "w:h", Num(h));
        // The swapped size alone does not say that the page is turned; portrait is the default and
        // needs no attribute.
        if (landscape) xml::SetAttr(sz, "w:orient", "landscape");
        else sz.remove_attribute("w:orient");
    });
    RefreshAllGrids(d_);
}

void PageSetup::SetPaperSize(PaperSize size) {
    // Sizes are in twips and upright: Letter is 12240 by 15840, which is 8.5 by 11 inches at 1440
    // to the inch.
    int pw = 11906, ph = 16838;
    switch (size) {
    case PaperSize::A4: break;
    case PaperSize::A3: pw = 16838, ph = 23811; break;
    case PaperSize::A5: pw = 8391, ph = 11906; break;
    case PaperSize::Letter: pw = 12240, ph = 15840; break;
    case PaperSize::Legal: pw = 12240, ph = 20160; break;
    }
    ForEachSection(d_, [&](pugi::xml_node s) {
        auto sz = xml::Child(s, "w:pgSz", xml::kSectPr);
        // A landscape section stays landscape: its width takes the longer side.
        const bool landscape = std::strcmp(sz.attribute("w:orient").value(), "landscape") == 0;
        xml::SetAttr(sz, "w:w", Num(landscape ? ph : pw));
        xml::SetAttr(sz, "w:h", Num(landscape ? pw : ph));
        // The code names the former paper and would contradict the new size.
        sz.remove_attribute("w:code");
    });
    RefreshAllGrids(d_);
}

static void SetMargin(DocImpl* d, const char* which, double points) {
    // The check comes before the first section is changed, so the margin is set in each section or
    // in none.
    if (!(points >= 0 && points <= 1584)) throw DocxError("A margin must lie between 0 and 1584 points.");
    ForEachSection(d, [&](pugi::xml_node s) { xml::SetAttr(PgMar(s), which, Num(Twips(points))); });
    RefreshAllGrids(d);
}

void PageSetup::SetLeftMargin(double points) { SetMargin(d_, "w:left", points); }
void PageSetup::SetRightMargin(double points) { SetMargin(d_, "w:right", points); }
void PageSetup::SetTopMargin(double points) { SetMargin(d_, "w:top", points); }
void PageSetup::SetBottomMargin(double points) { SetMargin(d_, "w:bottom", points); }

void Selection::WholeStory() { d_->selectionWhole = true; }
void Selection::CollapseEnd() { d_->selectionWhole = false; }

// The range is worked out anew at each call. When the selection is not the whole story,
// lastParagraph may add a paragraph to have a place to point to.
Range Selection::Range() const {
    if (d_->selectionWhole) return {d_, Range::Kind::Story, d_->body};
    return {d_, Range::Kind::Point, d_->lastParagraph()};
}

void Selection::InsertBreak(BreakType type) {
    if (d_->selectionWhole) CollapseEnd();   // the generators collapse first; a break never replaces text
    auto p = d_->lastParagraph();
    if (type == BreakType::Page) {
        auto r = p.append_child("w:r");
        r.append_child("w:br").append_attribute("w:type") = "page";
        return;
    }
    auto body = d_->bodySectPr();
    // A paragraph can end only one section, so if the last one already does, the break goes to a
    // new paragraph behind it.
    if (p.child("w:pPr").child("w:sectPr")) p = d_->body.insert_child_after("w:p", p);
    // The paragraph in hand ends the current section; a new, empty one opens the next.
    auto ppr = xml::FirstChild(p, "w:pPr");
    // An empty w:sectPr marks the proper place within w:pPr. The copy of the body's properties is
    // put there and the placeholder removed, which keeps the order the format asks for.
    auto slot = xml::Child(ppr, "w:sectPr", xml::kPPr);
    ppr.insert_copy_before(body, slot);
    ppr.remove_child(slot);
    // The type says how a section begins, not how it ends. It is therefore written to the body's
    // properties, which now govern the new section; the copy keeps the type the earlier section
    // had.
    auto t = xml::Child(body, "w:type", xml::kSectPr);
    xml::SetAttr(t, "w:val", type == BreakType::SectionContinuous ? "continuous" : "nextPage");
    auto q = p.parent().insert_child_after("w:p", p);
    auto qpr = q.append_copy(ppr);
    // The next paragraph continues with the same look, but must neither end a section itself nor
    // add a page break on top.
    for (const char* drop : {"w:sectPr", "w:pageBreakBefore"})
        while (auto c = qpr.child(drop)) qpr.remove_child(c);
}

void Selection::SetFontSize(double points) { Range().SetFontSize(points); }

// ------------------------------------------------------------------------------------------------
// Document

Document::Document() : d_(std::make_unique<DocImpl>()), selection_(new class Selection(d_.get())) {}
// Defaulted here because destroying or moving the owner of a DocImpl needs its full definition.
// The DocImpl stays at its address in a move, so handles taken before remain valid.
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Document Document::Add(const std::filesystem::path& templatePath) {
    namespace fs = std::filesystem;
    // The path as given comes first. "letter.dot" is followed by "letter.dotx", "letter.dot.dotx"
    // and "letter.dot.docx"; a path without an extension gets both endings added in turn.
    std::vector<fs::path> tries{templatePath};
    const std::string ext = templatePath.extension().string();
    if (ext == ".dot") tries.push_back(fs::path(templatePath).replace_extension(".dotx"));
    if (ext == ".doc") tries.push_back(fs::path(templatePath).replace_extension(".docx"));
    if (ext != ".dotx" && ext != ".docx") {
        tries.push_back(templatePath.string() + ".dotx");
        tries.push_back(templatePath.string() + ".docx");
    }
    for (const auto& p : tries) {
        // With the error code a path that cannot be examined counts as not found, and the next
        // candidate gets its turn.
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) {
            Document doc;
            // Set before load, whose error messages begin with it.
            doc.d_->sourceName = p.filename().string();
            doc.d_->pkg = Package::ReadFile(p);
            doc.d_->load();
            return doc;
        }
    }
    throw DocxError("The template " + templatePath.string() + " cannot be found.");
}

Document Document::FromBytes(std::string bytes, std::string sourceName) {
    Document doc;
    doc.d_->sourceName = sourceName;
    doc.d_->pkg = Package::ReadBytes(bytes, sourceName);
    doc.d_->load();
    return doc;
}

// The qualified name is needed because within this class the short one means the member function.
Bookmarks Document::Bookmarks() const { return qbk::docx::Bookmarks(d_.get()); }
Tables Document::Tables() const { return qbk::docx::Tables(d_.get()); }
PageSetup Document::PageSetup() const { return qbk::docx::PageSetup(d_.get()); }
Selection& Document::Selection() { return *selection_; }

Paragraph Document::Paragraph(int index) const {
    int i = 0;
    // Counts from 1 through paragraphs at any depth, table cells included, just as ParagraphCount
    // does.
    for (auto n = d_->body.first_child(); n; n = xml::Next(n, d_->body))
        if (xml::Is(n, "w:p") && ++i == index) return {d_.get(), n};
    // Reached when the body has no paragraph at all: the first one is then made, so index 1 works
    // on an empty document.
    if (index == 1) return {d_.get(), d_->lastParagraph()};
    throw DocxError("The document has no paragraph " + std::to_string(index) + ".");
}

int Document::ParagraphCount() const {
    int i = 0;
    for (auto n = d_->body.first_child(); n; n = xml::Next(n, d_->body))
        if (xml::Is(n, "w:p")) ++i;
    return i;
}

Range Document::Content() const { return {d_.get(), Range::Kind::Story, d_->body}; }

std::string Document::MainPartXml() const { return Serialize(d_->doc); }

namespace {

// Copies what a page brings with it into the document it is appended to.
struct Appender {
    DocImpl* dst;
    DocImpl* src;
    // Remembers finished copies, so that a picture used twice is carried over once. It also ends
    // circular references between parts.
    std::map<std::string, std::string> partMap;   // source part -> destination part
    // Holds for one append only: ids of another page have other meanings.
    std::map<std::string, std::string> relMap;    // source relationship id -> destination id
    std::string relPrefix;                         // prefix bound to the relationships namespace
    int nextRel = 1;
    // Filled by AppendDocument with the ids this document already uses.
    std::set<std::string> relIds;

    // Tries rId1, rId2 and so on until one is free, and reserves it. With rId1 and rId2 taken, the
    // first call returns rId3.
    std::string freshRelId() {
        std::string id;
        do id = "rId" + std::to_string(nextRel++);
        while (relIds.count(id));
        relIds.insert(id);
        return id;
    }

    std::string contentTypeOf(DocImpl* d, const std::string& part) {
        auto root = d->typesRoot();
        for (auto o : root.children("Override"))
            if (std::string(o.attribute("PartName").value()) == "/" + part) return o.attribute("ContentType").value();
        // An empty result means that the type follows from the file extension, and ensureType then
        // takes that way.
        return {};
    }

    void ensureType(const std::string& part, const std::string& override, const std::string& ext) {
        auto root = dst->typesRoot();
        // A type declared for this one part is repeated for the copy under its new name. Otherwise
        // the extension's default has to exist here, and it is brought over from the source if it
        // does not.
        if (!override.empty()) {
            auto o = root.append_child("Override");
            o.append_attribute("PartName") = ("/" + part).c_str();
            o.append_attribute("ContentType") = override.c_str();
            return;
        }
        for (auto def : root.children("Default"))
            if (FoldCase(def.attribute("Extension").value()) == FoldCase(ext)) return;
        for (auto def : src->typesRoot().children("Default"))
            if (FoldCase(def.attribute("Extension").value()) == FoldCase(ext)) {
                root.prepend_copy(def);
                return;
            }
    }

    std::string copyPart(const std::string& srcPart) {
        if (auto it = partMap.find(srcPart); it != partMap.end()) return it->second;
        const std::string& bytes = src->pkg.Get(srcPart);
        std::string name = srcPart;
        // A part of the same name and the same bytes is shared. If the bytes differ, a number goes
        // before the extension: "word/media/image1.png" becomes "word/media/image1_2.png", then
        // "_3", until a name is free or holds the same bytes.
        if (dst->pkg.Has(name) && dst->pkg.Get(name) != bytes) {
            auto dot = srcPart.rfind('.');
            auto slash = srcPart.rfind('/');
            // A dot before the last slash belongs to a folder, so the number then goes at the very
            // end.
            if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = srcPart.size();
            for (int k = 2;; ++k) {
                name = srcPart.substr(0, dot) + "_" + std::to_string(k) + srcPart.substr(dot);
                if (!dst->pkg.Has(name) || dst->pkg.Get(name) == bytes) break;
            }
        }
        // Recorded before the part's relationships are followed. If a child refers back to this
        // part, the call returns at once and does not recurse forever.
        partMap[srcPart] = name;
        const bool isNew = !dst->pkg.Has(name);
        if (isNew) {
            dst->pkg.Put(name, bytes);
            auto dot = name.rfind('.');
            ensureType(name, contentTypeOf(src, srcPart), dot == std::string::npos ? "" : name.substr(dot + 1));
            // The part's own relationships, with their targets copied too.
            const std::string rels = RelsPartOf(srcPart);
            if (src->pkg.Has(rels)) {
                pugi::xml_document r;
                Parse(r, src->pkg.Get(rels), src->sourceName + " (relationships)");
                for (auto rel : r.document_element().children("Relationship")) {
                    // An external target is an address outside the package; there is no part to
                    // copy and nothing to rename.
                    if (std::strcmp(rel.attribute("TargetMode").value(), "External") == 0) continue;
                    const std::string child = ResolvePartName(srcPart, rel.attribute("Target").value());
                    if (!src->pkg.Has(child)) continue;
                    // Written from the package root with a leading slash, so it holds wherever the
                    // copy itself stands.
                    rel.attribute("Target").set_value(("/" + copyPart(child)).c_str());
                }
                dst->pkg.Put(RelsPartOf(name), Serialize(r));
            }
        }
        return name;
    }

    std::string copyRel(const std::string& srcId) {
        // One relationship of the page becomes one here, however many attributes refer to it.
        if (auto it = relMap.find(srcId); it != relMap.end()) return it->second;
        pugi::xml_node rel;
        for (auto r : src->relsDoc().children("Relationship"))
            if (srcId == r.attribute("Id").value()) rel = r;
        if (!rel) return relMap[srcId] = srcId;   // dangling in the page itself: left as it was
        auto out = dst->relsDoc().append_child("Relationship");
        const std::string id = freshRelId();
        out.append_attribute("Id") = id.c_str();
        out.append_attribute("Type") = rel.attribute("Type").value();
        if (std::strcmp(rel.attribute("TargetMode").value(), "External") == 0) {
            out.append_attribute("Target") = rel.attribute("Target").value();
            out.append_attribute("TargetMode") = "External";
        } else {
            const std::string part = ResolvePartName(src->mainPart, rel.attribute("Target").value());
            // A target whose part the source package lacks is passed on unchanged.
            const std::string target = src->pkg.Has(part) ? "/" + copyPart(part) : rel.attribute("Target").value();
            out.append_attribute("Target") = target.c_str();
        }
        return relMap[srcId] = id;
    }
};

void CollectStyleChain(pugi::xml_node srcStyles, const std::string& id, std::set<std::string>& need) {
    // Ids already collected end the recursion, which matters because styles often refer to
    // themselves or each other through w:next and w:link. An id without a matching style stays in
    // the set and does no harm, since the caller copies only styles it finds.
    if (id.empty() || need.count(id)) return;
    need.insert(id);
    for (auto s : srcStyles.children("w:style"))
        if (id == s.attribute("w:styleId").value()) {
            for (const char* link : {"w:basedOn", "w:next", "w:link"})
                CollectStyleChain(srcStyles, s.child(link).attribute("w:val").value(), need);
        }
}

}  // namespace

// Copies the page's blocks ahead of the last section properties, then adapts the copies:
// bookmarks, drawing ids, relationships, section type and styles. The page itself is left as it
// is.
void Document::AppendDocument(const Document& page) {
    DocImpl* dst = d_.get();
    DocImpl* src = page.d_.get();
    // The loop over the source's blocks would otherwise meet the copies it has just inserted.
    if (dst == src) throw DocxError("A document cannot be appended to itself.");
    Appender ap{dst, src, {}, {}, "r", 1, {}};
    for (auto r : dst->relsDoc().children("Relationship")) ap.relIds.insert(r.attribute("Id").value());
    auto srcRoot = src->doc.document_element();
    // The page may bind the relationships namespace to any prefix. Adding 6 skips "xmlns:", and if
    // no binding is found, "r" stays.
    for (auto a : srcRoot.attributes())
        if (std::strcmp(a.value(), kRelNs) == 0 && std::strncmp(a.name(), "xmlns:", 6) == 0) ap.relPrefix = a.name() + 6;
    // Namespaces the page uses and this document does not declare yet.
    auto dstRoot = dst->doc.document_element();
    // The copied elements keep their prefixes, which must therefore be declared at this root. A
    // prefix already declared here keeps its meaning.
    for (auto a : srcRoot.attributes())
        if (std::strncmp(a.name(), "xmlns", 5) == 0 && !dstRoot.attribute(a.name()))
            dstRoot.append_attribute(a.name()) = a.value();

    // An empty last paragraph here would stand as a blank line before the page: the page's own
    // first paragraph takes its place.
    auto sect = dst->bodySectPr();
    pugi::xml_node firstSrc;
    for (auto c : src->body.children())
        if (c.type() == pugi::node_element && !xml::Is(c, "w:sectPr")) {
            firstSrc = c;
            break;
        }
    if (!firstSrc) return;
    {
        pugi::xml_node last;
        for (auto c = sect.previous_sibling(); c; c = c.previous_sibling())
            if (c.type() == pugi::node_element) {
                last = c;
                break;
            }
        // The paragraph goes only if nothing hangs on it: no text, no section break and no marker.
        // The page must also begin with a paragraph, since a leading table could otherwise join a
        // table before the gap.
        if (xml::Is(last, "w:p") && xml::IsEmptyParagraph(last) && !last.child("w:pPr").child("w:sectPr") &&
            !last.find_child([](pugi::xml_node n) { return IsMarker(n); }) && xml::Is(firstSrc, "w:p")) {
            auto prev = last.previous_sibling();
            while (prev && prev.type() != pugi::node_element) prev = prev.previous_sibling();
            if (prev) dst->body.remove_child(last);
        }
    }

    // Bookmark names and ids the page brings, made unique here.
    std::map<long, long> idMap;
    // Runs at the first append and sets the counter above the highest drawing id present. Later
    // appends continue counting without another walk.
    if (dst->nextDrawingId == 0) {
        dst->nextDrawingId = 1;
        for (auto n = dst->body.first_child(); n; n = xml::Next(n, dst->body))
            if (xml::Is(n, "wp:docPr"))
                dst->nextDrawingId = std::max<long>(dst->nextDrawingId, n.attribute("id").as_llong() + 1);
    }

    std::set<std::string> usedStyles;
    std::vector<pugi::xml_node> inserted;
    for (auto c : src->body.children()) {
        // The page's final section properties are not copied: this document's own stay last and
        // govern the end of the page.
        if (c.type() != pugi::node_element || xml::Is(c, "w:sectPr")) continue;
        inserted.push_back(dst->body.insert_copy_before(c, sect));
    }
    std::vector<pugi::xml_node> orphanEnds;
    std::vector<pugi::xml_node> nodes;
    // A flat list in document order. The loop below depends on that order, as a start has to enter
    // idMap before its end is looked up.
    for (auto top : inserted) {
        nodes.push_back(top);
        for (auto n = top.first_child(); n; n = xml::Next(n, top))
            if (n.type() == pugi::node_element) nodes.push_back(n);
    }
    {
        for (auto n : nodes) {
            if (xml::Is(n, "w:bookmarkStart")) {
                std::string base = n.attribute("w:name").value();
                std::string name = base;
                // Finds a free name by adding a number: "Total" becomes "Total_2", then "Total_3".
                // The base is shortened so that 40 characters are not exceeded: with "_2", at most
                // 38 of it remain.
                for (int k = 2; dst->starts.count(FoldCase(name)); ++k) {
                    const std::string suffix = "_" + std::to_string(k);
                    name = base.substr(0, std::min(base.size(), 40 - suffix.size())) + suffix;
                }
                const long id = dst->nextBookmarkId++;
                idMap[n.attribute("w:id").as_llong()] = id;
                xml::SetAttr(n, "w:name", name);
                xml::SetAttr(n, "w:id", Num(id));
                dst->starts.emplace(FoldCase(name), n);
            } else if (xml::Is(n, "w:bookmarkEnd")) {
                auto it = idMap.find(n.attribute("w:id").as_llong());
                // An end whose start was not met in the page has no new id. It is only noted here,
                // because its attributes are still read further down.
                if (it == idMap.end()) {
                    orphanEnds.push_back(n);
                } else {
                    xml::SetAttr(n, "w:id", Num(it->second));
                    dst->ends[it->second] = n;
                }
            } else if (xml::Is(n, "wp:docPr")) {
                xml::SetAttr(n, "id", Num(dst->nextDrawingId++));
            } else if (xml::Is(n, "w:pStyle") || xml::Is(n, "w:rStyle") || xml::Is(n, "w:tblStyle")) {
                usedStyles.insert(n.attribute("w:val").value());
            }
            // Collected first and removed after the loop, for deleting an attribute while
            // iterating would lose the place. These ids have to be unique in a document, and
            // appending the same page twice would repeat them.
            std::vector<pugi::xml_attribute> drop;
            for (auto a : n.attributes()) {
                const char* an = a.name();
                if (std::strcmp(an, "w14:paraId") == 0 || std::strcmp(an, "w14:textId") == 0) {
                    drop.push_back(a);
                } else if (std::strncmp(an, ap.relPrefix.c_str(), ap.relPrefix.size()) == 0 &&
                           an[ap.relPrefix.size()] == ':') {
                    // Any attribute with the relationships prefix, such as r:id or r:embed, holds
                    // an id that is valid only in the page. It is replaced by that of the copied
                    // relationship.
                    a.set_value(ap.copyRel(a.value()).c_str());
                }
            }
            for (auto a : drop) n.remove_attribute(a);
        }
    }
    for (auto e : orphanEnds) e.parent().remove_child(e);

    // A page with section breaks of its own ends in a section that starts as the page's last
    // section does: the document's last section now holds that part of the page. Left as it was,
    // a next-page start would put what follows the page's last break on a page of its own.
    bool pageHasBreaks = false;
    for (auto n : nodes)
        if (xml::Is(n, "w:sectPr")) pageHasBreaks = true;
    if (pageHasBreaks) {
        // A page that names no type starts its section the default way, so a type set here is
        // removed to match.
        auto pageType = src->body.child("w:sectPr").child("w:type");
        if (pageType) {
            xml::SetAttr(xml::Child(sect, "w:type", xml::kSectPr), "w:val", pageType.attribute("w:val").value());
        } else if (auto t = sect.child("w:type")) {
            sect.remove_child(t);
        }
    }

    // Styles the page uses that this document lacks.
    if (!usedStyles.empty()) {
        auto dstStyles = dst->stylesRoot();
        auto srcStyles = src->stylesRoot();
        // Either side may lack a styles part, and then there is nowhere to copy to or from.
        if (dstStyles && srcStyles) {
            std::set<std::string> have, need;
            for (auto s : dstStyles.children("w:style")) have.insert(s.attribute("w:styleId").value());
            // A missing style brings along the styles it refers to, as it may take most of its
            // look from them. Those already here keep this document's definition, even if the page
            // defines the same id differently.
            for (const auto& id : usedStyles)
                if (!have.count(id)) CollectStyleChain(srcStyles, id, need);
            for (auto s : srcStyles.children("w:style"))
                if (need.count(s.attribute("w:styleId").value()) && !have.count(s.attribute("w:styleId").value()))
                    dstStyles.append_copy(s);
            if (!need.empty()) dst->pkg.Put(dst->stylesPart, Serialize(dst->styles));
        }
    }
    // Collapses the selection, so that a following break goes behind the page just added.
    dst->selectionWhole = false;
}

std::string Document::SaveToBytes() const {
    DocImpl* d = d_.get();
    // Works on a copy of the package, so saving leaves the document as it is and can be repeated
    // at any time.
    Package out = d->pkg;
    out.Put(d->mainPart, Serialize(d->doc));
    // Only parts that were parsed can have changed; the others leave with the bytes they came
    // with.
    if (d->relsLoaded) out.Put(RelsPartOf(d->mainPart), Serialize(d->rels));
    if (d->stylesLoaded && !d->stylesPart.empty()) out.Put(d->stylesPart, Serialize(d->styles));
    // The main part becomes a document's, whatever the template said.
    pugi::xml_document types;
    // Parsed into a local tree, so that setting the main part's type below does not alter the one
    // held in memory.
    Parse(types, d->typesLoaded ? Serialize(d->contentTypes) : d->pkg.Get("[Content_Types].xml"),
          d->sourceName + " (content types)");
    auto root = types.document_element();
    pugi::xml_node main;
    for (auto o : root.children("Override"))
        if (std::string(o.attribute("PartName").value()) == "/" + d->mainPart) main = o;
    // The type may so far have come from a default for the extension; an entry for this part takes
    // precedence over that.
    if (!main) {
        main = root.append_child("Override");
        main.append_attribute("PartName") = ("/" + d->mainPart).c_str();
        main.append_attribute("ContentType") = kDocumentType;
    }
    // A .dotx template declares its main part as a template. With this the result is an ordinary
    // document.
    xml::SetAttr(main, "ContentType", kDocumentType);
    out.Put("[Content_Types].xml", Serialize(types));
    return out.WriteBytes();
}

// The bytes are complete before the file is touched, so an error while building them leaves an
// existing file alone.
void Document::SaveAs(const std::filesystem::path& path) const { WriteFileAtomically(path, SaveToBytes()); }

void Document::SaveAsNew(const std::filesystem::path& path) const {
    WriteFileAtomically(path, SaveToBytes(), Existing::Keep);
}

}  // namespace qbk::docx
