// Bookmarks: the index of their markers, the text between them, and adding and moving them.

#include "docx/document_impl.h"

#include <algorithm>
#include <set>

#include "docx/text.h"

namespace qbk::docx {

using namespace detail;

namespace {

// Compares against ASCII ranges, so the locale plays no part and the bytes of a multi-byte UTF-8
// letter are refused. The length counts bytes: 40 pass, 41 fail. The empty check must stand first,
// because name.front() needs a character.
bool ValidBookmarkName(std::string_view name) {
    if (name.empty() || name.size() > 40) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!alpha(name.front())) return false;
    for (char c : name)
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

}  // namespace

namespace detail {

// Rebuilds both maps from the tree. emplace leaves a key that is already there alone, which is how
// the first of several equal names stays. nextBookmarkId ends above the highest id met: ids 0, 7
// and 3 give 8, and a body without markers gives 0.
void DocImpl::reindex() {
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

// Registers the markers below one node and replaces what the maps held for those names and ids.
// nextBookmarkId is not raised, so this suits markers that were moved, not ones that bring ids of
// their own.
void DocImpl::reindexMarkers(pugi::xml_node within) {
    for (auto n = within.first_child(); n; n = xml::Next(n, within)) {
        if (xml::Is(n, "w:bookmarkStart")) starts[FoldCase(n.attribute("w:name").value())] = n;
        if (xml::Is(n, "w:bookmarkEnd")) ends[n.attribute("w:id").as_llong()] = n;
    }
}

DocImpl::Marks DocImpl::marksAsTheyStand(std::string_view name) {
    auto it = starts.find(FoldCase(name));
    if (it == starts.end()) throw MissingBookmarkError(std::string(name));
    auto e = ends.find(it->second.attribute("w:id").as_llong());
    if (e == ends.end()) throw DocxError("The bookmark \"" + std::string(name) + "\" has no end.");
    // A damaged file may end a bookmark before it starts: nothing between them may be touched.
    pugi::xml_node n = it->second;
    while (n && n != e->second) n = xml::Next(n, body);
    if (!n) throw DocxError("The bookmark \"" + std::string(name) + "\" ends before it starts.");
    return {it->second, e->second};
}

DocImpl::Marks DocImpl::marks(std::string_view name) {
    Marks m = marksAsTheyStand(name);
    normalize(m);
    return m;
}

// Markers that stand between paragraphs are moved into the paragraph they face.
void DocImpl::normalize(Marks& m) {
    auto intoParagraph = [&](pugi::xml_node marker, bool forward) {
        if (xml::Ancestor(marker, "w:p")) return marker;
        pugi::xml_node p;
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
            moved = ppr ? p.insert_move_after(marker, ppr) : p.prepend_move(marker);
        } else {
            moved = p.append_move(marker);
        }
        return moved;
    };
    // Must be read before the start moves. A start and end side by side between two paragraphs
    // face opposite ways: the end would go into the earlier paragraph and the start into the later
    // one, which reverses them. Such an end is placed right behind its start instead.
    bool collapsed = m.start.next_sibling() == m.end;
    m.start = intoParagraph(m.start, true);
    if (collapsed && !xml::Ancestor(m.end, "w:p")) {
        m.end = m.start.parent().insert_move_after(m.end, m.start);
    } else {
        m.end = intoParagraph(m.end, false);
    }
    ends[m.end.attribute("w:id").as_llong()] = m.end;
    starts[FoldCase(m.start.attribute("w:name").value())] = m.start;
}

// The run whose formatting new text in the bookmark takes: its first run, else the run before
// it in its paragraph, else the paragraph mark.
pugi::xml_node DocImpl::formatSource(const Marks& m) {
    // The first run decides even when it has no w:rPr: the result is then a null node and the
    // search does not go on to the text before the bookmark.
    for (auto n = xml::Next(m.start, body); n && n != m.end; n = xml::Next(n, body))
        if (xml::Is(n, "w:r")) return n.child("w:rPr");
    auto p = xml::Ancestor(m.start, "w:p");
    pugi::xml_node last;
    for (auto n = p.first_child(); n && n != m.start; n = xml::Next(n, p))
        if (xml::Is(n, "w:r") && !xml::Contains(n, m.start)) last = n;
    if (last) return last.child("w:rPr");
    return p.child("w:pPr").child("w:rPr");
}

// Removes everything between the markers (keeping the markers of other bookmarks) and joins
// the paragraphs they stood in.
void DocImpl::clearBetween(const Marks& m) {
    // The test for different parents comes before the first removal, so a bookmark that is refused
    // here keeps its content.
    auto p1 = xml::Ancestor(m.start, "w:p");
    auto pk = xml::Ancestor(m.end, "w:p");
    if (p1 != pk && p1.parent() != pk.parent())
        throw DocxError("The bookmark \"" + std::string(m.start.attribute("w:name").value()) +
                        "\" crosses the border of a table cell.");
    bool lostMarkers = false;
    auto n = xml::NextAfter(m.start, body);
    while (n && n != m.end) {
        // A node that holds the end marker cannot be removed whole, so the walk steps into it and
        // clears only what precedes the marker.
        if (xml::Contains(n, m.end)) {
            n = n.first_child();
            continue;
        }
        auto next = xml::NextAfter(n, body);
        if (n.type() == pugi::node_element && !IsMarker(n) && !xml::Is(n, "w:pPr")) {
            if (n.select_node(".//w:bookmarkStart | .//w:bookmarkEnd")) lostMarkers = true;
            n.parent().remove_child(n);
        }
        n = next;
    }
    if (p1 != pk) {
        // What is left of the last paragraph, its end marker included, moves to the first one,
        // whose w:pPr stays in force. With the markers shown as brackets, "ab[c", "d" and "e]f"
        // become "ab[]f". The next sibling is fetched before the move, since moving changes the
        // link.
        for (auto c = pk.first_child(); c;) {
            auto next = c.next_sibling();
            if (!xml::Is(c, "w:pPr")) p1.append_move(c);
            c = next;
        }
        pk.parent().remove_child(pk);
    }
    if (lostMarkers) dropOrphanMarkers();
}

// Pairs markers by id over the whole body and removes those without a partner. The nodes are
// collected first, because removing one during the walk would leave the walk without its place.
// The closing reindex also rids the maps of handles to nodes that went with the cleared text.
void DocImpl::dropOrphanMarkers() {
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

std::vector<pugi::xml_node> DocImpl::runsBetween(const Marks& m) {
    std::vector<pugi::xml_node> runs;
    for (auto n = xml::Next(m.start, body); n && n != m.end; n = xml::Next(n, body))
        if (xml::Is(n, "w:r")) runs.push_back(n);
    return runs;
}

// The formatting is copied to a document of its own before clearBetween, which may delete the run
// it comes from. The new run goes directly behind the start marker and so before the end, which
// lets the same bookmark be filled again.
void DocImpl::setBookmarkText(std::string_view name, std::string_view text) {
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
std::vector<pugi::xml_node> DocImpl::bookmarkRuns(std::string_view name) {
    Marks m = marks(name);
    auto runs = runsBetween(m);
    if (runs.empty()) {
        pugi::xml_document keep;
        if (auto src = formatSource(m)) keep.append_copy(src);
        auto run = m.start.parent().insert_child_after("w:r", m.start);
        CopyRunProps(keep.first_child(), run);
        runs.push_back(run);
    }
    return runs;
}

std::vector<pugi::xml_node> DocImpl::bookmarkParagraphs(std::string_view name) {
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

std::string DocImpl::bookmarkText(std::string_view name) {
    Marks m = marks(name);
    std::string out;
    // Takes whole subtrees where it can and steps into a node only when the end marker lies inside
    // it. A newline stands for each paragraph end crossed: "a[b", "c" and "d]e" give "b", "c" and
    // "d" with a newline between them.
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
        if (!n.next_sibling() && xml::Is(n.parent(), "w:p") && !xml::Contains(n.parent(), m.end)) out += '\n';
        n = xml::NextAfter(n, body);
    }
    return out;
}

// Deletes the two markers and leaves the text between them. An unknown name is not an error, so
// Add can call this without asking first.
void DocImpl::removeBookmark(std::string_view name) {
    auto it = starts.find(FoldCase(name));
    if (it == starts.end()) return;
    long id = it->second.attribute("w:id").as_llong();
    it->second.parent().remove_child(it->second);
    starts.erase(it);
    if (auto e = ends.find(id); e != ends.end()) {
        e->second.parent().remove_child(e->second);
        ends.erase(e);
    }
}

// Deletes what the bookmark holds, and the bookmark: the text between its markers when they stand
// in one paragraph; the whole paragraphs and tables between them when they stand at the edges of
// blocks of the body.
void DocImpl::deleteBookmarkRange(std::string_view name) {
    const Marks raw = marksAsTheyStand(name);
    const pugi::xml_node start = raw.start, end = raw.end;
    // The blocks of the body, or of the table cell that holds both markers.
    auto cellOf = [](pugi::xml_node n) {
        for (n = n.parent(); n; n = n.parent())
            if (xml::Is(n, "w:tc")) return n;
        return pugi::xml_node();
    };
    const pugi::xml_node cell = cellOf(start);
    pugi::xml_node container = cell && cell == cellOf(end) ? cell : body;
    auto blockOf = [&](pugi::xml_node n) {
        while (n && n.parent() != container) n = n.parent();
        return n;
    };
    const pugi::xml_node first = blockOf(start), last = blockOf(end);
    if (first == last && xml::Is(first, "w:p")) {
        Marks m = marks(name);
        clearBetween(m);
        removeBookmark(name);
        return;
    }
    // Nothing of the first block before the start and nothing of the last after the end, but
    // paragraph properties and other markers.
    auto onlyMarkers = [](pugi::xml_node from, bool forward) {
        for (auto n = forward ? from.next_sibling() : from.previous_sibling(); n;
             n = forward ? n.next_sibling() : n.previous_sibling())
            if (n.type() == pugi::node_element && !IsMarker(n) && !xml::Is(n, "w:pPr")) return false;
        return true;
    };
    const bool whole = (start == first || (start.parent() == first && onlyMarkers(start, false))) &&
                       (end == last || (end.parent() == last && onlyMarkers(end, true)));
    if (!first || !last || !whole)
        throw DocxError("The bookmark \"" + std::string(name) + "\" holds part of a paragraph or of a table.");
    std::vector<pugi::xml_node> blocks;
    for (auto n = first; n; n = n.next_sibling()) {
        if (xml::Is(n, "w:sectPr") || n.select_node(".//w:sectPr"))
            throw DocxError("The bookmark \"" + std::string(name) + "\" holds the end of a section.");
        blocks.push_back(n);
        if (n == last) break;
    }
    pugi::xml_node before = xml::PreviousElement(first), after = xml::NextElement(last);
    while (IsMarker(before)) before = xml::PreviousElement(before);
    while (IsMarker(after)) after = xml::NextElement(after);
    for (auto n : blocks) container.remove_child(n);
    // Tables that now touch would be one table; a table is never the last block of the body or of
    // a cell, and a cell keeps a paragraph.
    if (xml::Is(before, "w:tbl") && (xml::Is(after, "w:tbl") || !after || xml::Is(after, "w:sectPr")))
        container.insert_child_after("w:p", before);
    else if (container != body && !container.child("w:p") && !container.child("w:tbl"))
        container.append_child("w:p");
    dropOrphanMarkers();
}

// A null startAfter means the front of the paragraph, behind w:pPr, which has to stay first; a
// null endBefore means its end. The start is inserted before the end, so in an empty paragraph the
// two still come in the right order. The caller removes an older bookmark of the name beforehand.
void DocImpl::addMarkers(const std::string& name, pugi::xml_node startParent, pugi::xml_node startAfter,
                         pugi::xml_node endParent, pugi::xml_node endBefore) {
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

}  // namespace detail

void Range::Delete() {
    if (kind_ != Kind::Bookmark) throw DocxError("Only a bookmark's range can be deleted.");
    d_->deleteBookmarkRange(name_);
}

Range Bookmark::Range() const {
    d_->marksAsTheyStand(name_);   // throws when it is gone or damaged
    return {d_, Range::Kind::Bookmark, {}, name_};
}

bool Bookmarks::Exists(std::string_view name) const { return d_->starts.count(FoldCase(name)) > 0; }

Bookmark Bookmarks::operator()(std::string_view name) const {
    auto it = d_->starts.find(FoldCase(name));
    if (it == d_->starts.end()) throw MissingBookmarkError(std::string(name));
    return {d_, it->second.attribute("w:name").value()};
}

Bookmark Bookmarks::Add(std::string_view name, const Range& at) {
    if (!ValidBookmarkName(name))
        throw DocxError("\"" + std::string(name) +
                        "\" cannot name a bookmark: it must begin with a letter and hold at most 40 letters, digits "
                        "and underscores.");
    const std::string n(name);
    switch (at.kind_) {
    case Range::Kind::Point: {
        auto p = at.node_;
        // Removed first, so that p.last_child() below cannot be one of the old markers.
        d_->removeBookmark(n);
        d_->addMarkers(n, p, p.last_child(), p, {});   // at the end of the paragraph
        break;
    }
    case Range::Kind::Bookmark: {
        auto m = d_->marks(at.name_);
        // Leaves before removeBookmark, which would delete the very markers m holds.
        if (FoldCase(at.name_) == FoldCase(n)) break;
        d_->removeBookmark(n);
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
    for (auto n = d_->body.first_child(); n; n = xml::Next(n, d_->body))
        if (xml::Is(n, "w:bookmarkStart")) names.emplace_back(n.attribute("w:name").value());
    return names;
}

// Counts distinct folded names, while Names lists each start marker: two starts named "A" and "a"
// count as 1 here.
std::size_t Bookmarks::Count() const { return d_->starts.size(); }

}  // namespace qbk::docx
