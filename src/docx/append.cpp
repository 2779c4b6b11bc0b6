// Appending a document: the body of a continuation page, with the bookmarks, styles, pictures
// and links it brings, at the end of this one.

#include "docx/document_impl.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "docx/text.h"

namespace qbk::docx {

using namespace detail;

namespace {

// Attributes in this namespace hold relationship ids. AppendDocument looks up the prefix the page
// binds to it and rewrites the values of those attributes.
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Copies what a page brings with it into the document it is appended to.
struct Appender {
    DocImpl* dst;
    DocImpl* src;
    std::map<std::string, std::string> partMap;   // source part -> destination part
    std::map<std::string, std::string> relMap;    // source relationship id -> destination id
    std::string relPrefix;                         // prefix bound to the relationships namespace
    int nextRel = 1;
    std::set<std::string> relIds;   // read when the page first brings a relationship
    bool relIdsRead = false;

    std::string freshRelId() {
        if (!relIdsRead) {
            for (auto r : dst->relsDoc().children("Relationship")) relIds.insert(r.attribute("Id").value());
            relIdsRead = true;
        }
        std::string id;
        do id = "rId" + std::to_string(nextRel++);
        while (relIds.count(id));
        relIds.insert(id);
        return id;
    }

    // Empty when the part has no Override of its own, which tells ensureType to go by the file
    // extension instead.
    std::string contentTypeOf(DocImpl* d, const std::string& part) {
        auto root = d->typesRoot();
        for (auto o : root.children("Override"))
            if (std::string(o.attribute("PartName").value()) == "/" + part) return o.attribute("ContentType").value();
        return {};
    }

    // Declares the content type of a part just added. An Override from the page is repeated under
    // the part's new name; otherwise a Default for the extension is enough, taken from the page if
    // this document has none. Extensions are compared without regard to case.
    void ensureType(const std::string& part, const std::string& override, const std::string& ext) {
        auto root = dst->typesRoot();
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

    // Returns the destination name of a page's part, copying it if needed. A part with the same
    // name and the same bytes is shared. If word/media/image1.png exists here with other bytes,
    // the copy becomes word/media/image1_2.png, then _3 and so on.
    std::string copyPart(const std::string& srcPart) {
        if (auto it = partMap.find(srcPart); it != partMap.end()) return it->second;
        const std::string& bytes = src->pkg.Get(srcPart);
        std::string name = srcPart;
        if (dst->pkg.Has(name) && dst->pkg.Get(name) != bytes) {
            auto dot = srcPart.rfind('.');
            auto slash = srcPart.rfind('/');
            // A dot before the last slash belongs to a folder name, so the suffix then goes at the
            // very end of the name.
            if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = srcPart.size();
            for (int k = 2;; ++k) {
                name = srcPart.substr(0, dot) + "_" + std::to_string(k) + srcPart.substr(dot);
                // Stops at a free name, or at an earlier renamed copy with the same bytes, so
                // appending the same picture again adds no further part.
                if (!dst->pkg.Has(name) || dst->pkg.Get(name) == bytes) break;
            }
        }
        // Must come before the recursive call below: two parts that refer to each other would
        // otherwise copy each other without end.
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
                    if (std::strcmp(rel.attribute("TargetMode").value(), "External") == 0) continue;
                    const std::string child = ResolvePartName(srcPart, rel.attribute("Target").value());
                    if (!src->pkg.Has(child)) continue;
                    // The target is written from the package root, so it holds whatever folder the
                    // part is in. The relationship ids stay as they are, which is why the copied
                    // part's own content needs no rewriting.
                    rel.attribute("Target").set_value(("/" + copyPart(child)).c_str());
                }
                dst->pkg.Put(RelsPartOf(name), Serialize(r));
            }
        }
        return name;
    }

    // Gives the destination id for a relationship of the page's main part, adding the relationship
    // on first use. Two references to one id share the single new relationship.
    std::string copyRel(const std::string& srcId) {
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
            // Targets are relative to the page's main part. One that names no part in the page's
            // package is carried over unchanged.
            const std::string part = ResolvePartName(src->mainPart, rel.attribute("Target").value());
            const std::string target = src->pkg.Has(part) ? "/" + copyPart(part) : rel.attribute("Target").value();
            out.append_attribute("Target") = target.c_str();
        }
        return relMap[srcId] = id;
    }
};

// Adds a style and the styles it refers to through w:basedOn, w:next and w:link. Each id goes into
// `need` before its links are followed, so a style whose w:next is itself, or a pair linked to
// each other, ends the recursion. An absent link reads as an empty id and is ignored.
void CollectStyleChain(pugi::xml_node srcStyles, const std::string& id, std::set<std::string>& need) {
    if (id.empty() || need.count(id)) return;
    need.insert(id);
    for (auto s : srcStyles.children("w:style"))
        if (id == s.attribute("w:styleId").value()) {
            for (const char* link : {"w:basedOn", "w:next", "w:link"})
                CollectStyleChain(srcStyles, s.child(link).attribute("w:val").value(), need);
        }
}

}  // namespace

void Document::AppendDocument(const Document& page) {
    DocImpl* dst = d_.get();
    DocImpl* src = page.d_.get();
    if (dst == src) throw DocxError("A document cannot be appended to itself.");
    Appender ap{dst, src, {}, {}, "r", 1, {}, false};
    dst->relsDoc();   // read on every append (and so saved as it was read), its ids only when needed
    auto srcRoot = src->doc.document_element();
    for (auto a : srcRoot.attributes())
        if (std::strcmp(a.value(), kRelNs) == 0 && std::strncmp(a.name(), "xmlns:", 6) == 0) ap.relPrefix = a.name() + 6;
    // Namespaces the page uses and this document does not declare yet.
    auto dstRoot = dst->doc.document_element();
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
    if (auto last = xml::PreviousElement(sect);
        xml::Is(last, "w:p") && xml::IsEmptyParagraph(last) && !last.child("w:pPr").child("w:sectPr") &&
        !last.find_child([](pugi::xml_node n) { return IsMarker(n); }) && xml::Is(firstSrc, "w:p") &&
        xml::PreviousElement(last))
        dst->body.remove_child(last);

    // Bookmark names and ids the page brings, made unique here.
    std::map<long, long> idMap;
    if (dst->nextDrawingId == 0) {
        dst->nextDrawingId = 1;
        for (auto n = dst->body.first_child(); n; n = xml::Next(n, dst->body))
            if (xml::Is(n, "wp:docPr"))
                dst->nextDrawingId = std::max<long>(dst->nextDrawingId, n.attribute("id").as_llong() + 1);
    }

    std::set<std::string> usedStyles;
    std::vector<pugi::xml_node> inserted;
    for (auto c : src->body.children()) {
        if (c.type() != pugi::node_element || xml::Is(c, "w:sectPr")) continue;
        inserted.push_back(dst->body.insert_copy_before(c, sect));
    }
    std::vector<pugi::xml_node> orphanEnds;
    std::vector<pugi::xml_node> nodes;
    for (auto top : inserted) {
        nodes.push_back(top);
        for (auto n = top.first_child(); n; n = xml::Next(n, top))
            if (n.type() == pugi::node_element) nodes.push_back(n);
    }
    {
        for (auto n : nodes) {
            // Most nodes are none of the kinds below: a look at the start of the name tells.
            const char* nm = n.name();
            const bool word = nm[0] == 'w' && nm[1] == ':';
            const bool drawing = nm[0] == 'w' && nm[1] == 'p' && nm[2] == ':';
            if (!word && !drawing) {
                // not a bookmark, a drawing or a style reference
            } else if (std::strcmp(nm, "w:bookmarkStart") == 0) {
                std::string base = n.attribute("w:name").value();
                std::string name = base;
                if (dst->starts.count(FoldCase(name))) {
                    int& next = dst->nextSuffix.try_emplace(FoldCase(base), 2).first->second;
                    for (int k = next;; ++k) {
                        const std::string suffix = "_" + std::to_string(k);
                        name = base.substr(0, std::min(base.size(), 40 - suffix.size())) + suffix;
                        if (!dst->starts.count(FoldCase(name))) {
                            next = k + 1;
                            break;
                        }
                    }
                }
                const long id = dst->nextBookmarkId++;
                idMap[n.attribute("w:id").as_llong()] = id;
                xml::SetAttr(n, "w:name", name);
                xml::SetAttr(n, "w:id", Num(id));
                dst->starts.emplace(FoldCase(name), n);
            } else if (std::strcmp(nm, "w:bookmarkEnd") == 0) {
                auto it = idMap.find(n.attribute("w:id").as_llong());
                if (it == idMap.end()) {
                    orphanEnds.push_back(n);
                } else {
                    xml::SetAttr(n, "w:id", Num(it->second));
                    dst->ends[it->second] = n;
                }
            } else if (std::strcmp(nm, "wp:docPr") == 0) {
                xml::SetAttr(n, "id", Num(dst->nextDrawingId++));
            } else if (std::strcmp(nm, "w:pStyle") == 0 || std::strcmp(nm, "w:rStyle") == 0 ||
                       std::strcmp(nm, "w:tblStyle") == 0) {
                usedStyles.insert(n.attribute("w:val").value());
            }
            std::vector<pugi::xml_attribute> drop;
            const char* rel = ap.relPrefix.c_str();
            for (auto a : n.attributes()) {
                const char* an = a.name();
                if (an[0] == 'w' && an[1] == '1' &&
                    (std::strcmp(an, "w14:paraId") == 0 || std::strcmp(an, "w14:textId") == 0)) {
                    drop.push_back(a);
                } else if (an[0] == rel[0] && std::strncmp(an, rel, ap.relPrefix.size()) == 0 &&
                           an[ap.relPrefix.size()] == ':') {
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
        if (dstStyles && srcStyles) {
            std::set<std::string> have, need;
            for (auto s : dstStyles.children("w:style")) have.insert(s.attribute("w:styleId").value());
            for (const auto& id : usedStyles)
                if (!have.count(id)) CollectStyleChain(srcStyles, id, need);
            for (auto s : srcStyles.children("w:style"))
                if (need.count(s.attribute("w:styleId").value()) && !have.count(s.attribute("w:styleId").value()))
                    dstStyles.append_copy(s);
            if (!need.empty()) dst->pkg.Put(dst->stylesPart, Serialize(dst->styles));
        }
    }
    dst->selectionWhole = false;
}

}  // namespace qbk::docx
