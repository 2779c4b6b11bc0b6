#include "docx/reader.h"

#include <cstring>
#include <set>

#include <pugixml.hpp>

#include "docx/document.h"
#include "docx/package.h"
#include "docx/xmlutil.h"

namespace qbk::docx {

namespace {

// A missing element is off and a bare one is on; "0", "false" and "off" switch it off. This
// matches how Range::SetBold writes the setting.
bool OnOff(pugi::xml_node e) {
    if (!e) return false;
    auto v = e.attribute("w:val");
    if (!v) return true;
    std::string s = v.value();
    return !(s == "0" || s == "false" || s == "off");
}

struct Walker {
    ReadDocument& out;
    std::map<long, std::size_t> open;   // bookmark id -> index in out.bookmarks
    std::set<long> formatted;           // bookmarks whose first run has been seen

    // Nested and overlapping bookmarks each get the text. They are reached by index because
    // out.bookmarks may move its elements as it grows.
    void addText(const std::string& s) {
        for (auto& [id, idx] : open) out.bookmarks[idx].text += s;
    }

    void visit(pugi::xml_node n, int tableDepth) {
        if (n.type() != pugi::node_element) return;
        const char* name = n.name();
        if (std::strcmp(name, "w:bookmarkStart") == 0) {
            ReadBookmark b{n.attribute("w:name").value(), n.attribute("w:id").as_int(), {}};
            out.bookmarks.push_back(b);
            open[b.id] = out.bookmarks.size() - 1;
            return;
        }
        if (std::strcmp(name, "w:bookmarkEnd") == 0) {
            open.erase(n.attribute("w:id").as_int());
            return;
        }
        if (std::strcmp(name, "w:r") == 0) {
            for (auto& [id, idx] : open)
                if (formatted.insert(id).second) {
                    out.bookmarks[idx].bold = OnOff(n.child("w:rPr").child("w:b"));
                    out.bookmarks[idx].fontSize = n.child("w:rPr").child("w:sz").attribute("w:val").as_double() / 2.0;
                }
        }
        if (std::strcmp(name, "w:p") == 0) {
            ReadParagraph p;
            p.text = xml::ParagraphText(n);
            auto ppr = n.child("w:pPr");
            {
                bool any = false, all = true;
                pugi::xml_node first;
                for (auto r = n.first_child(); r; r = xml::Next(r, n)) {
                    if (!xml::Is(r, "w:r")) continue;
                    std::string t;
                    xml::AppendText(r, t);
                    if (t.empty()) continue;
                    if (!first) first = r.child("w:rPr");
                    any = true;
                    if (!OnOff(r.child("w:rPr").child("w:b"))) all = false;
                }
                p.bold = any && all;
                if (!any) first = ppr.child("w:rPr");
                p.fontSize = first.child("w:sz").attribute("w:val").as_double() / 2.0;
            }
            p.pageBreakBefore = OnOff(ppr.child("w:pageBreakBefore"));
            p.keepNext = OnOff(ppr.child("w:keepNext"));
            p.inTable = tableDepth > 0;
            p.alignment = ppr.child("w:jc").attribute("w:val").value();
            p.endsSection = static_cast<bool>(ppr.child("w:sectPr"));   // read with the children below
            out.paragraphs.push_back(p);
            for (auto c : n.children()) visit(c, tableDepth);
            addText("\n");
            return;
        }
        if (std::strcmp(name, "w:t") == 0) {
            addText(n.text().get());
            return;
        }
        if (std::strcmp(name, "w:tab") == 0 && xml::Is(n.parent(), "w:r")) {
            addText("\t");
            return;
        }
        if (std::strcmp(name, "w:br") == 0 || std::strcmp(name, "w:cr") == 0) {
            addText(std::strcmp(n.attribute("w:type").value(), "page") == 0 ? "\f" : "\n");
            return;
        }
        if (std::strcmp(name, "w:tbl") == 0) {
            table(n, tableDepth > 0);
            for (auto c : n.children()) visit(c, tableDepth + 1);
            return;
        }
        if (std::strcmp(name, "w:sectPr") == 0) {
            section(n);
            return;
        }
        if (std::strcmp(name, "w:instrText") == 0 || std::strcmp(name, "w:delText") == 0) return;
        for (auto c : n.children()) visit(c, tableDepth);
    }

    // The page size stays in twentieths of a point as stored, while margins are turned into
    // points: a margin of 1440 reads as 72.
    void section(pugi::xml_node sp) {
        ReadSection s;
        s.type = sp.child("w:type").attribute("w:val").value();
        auto sz = sp.child("w:pgSz");
        s.pageWidth = sz.attribute("w:w").as_int();
        s.pageHeight = sz.attribute("w:h").as_int();
        s.landscape = std::strcmp(sz.attribute("w:orient").value(), "landscape") == 0;
        auto mar = sp.child("w:pgMar");
        s.leftMargin = mar.attribute("w:left").as_double() / 20.0;
        s.rightMargin = mar.attribute("w:right").as_double() / 20.0;
        s.topMargin = mar.attribute("w:top").as_double() / 20.0;
        s.bottomMargin = mar.attribute("w:bottom").as_double() / 20.0;
        out.sections.push_back(s);
    }

    // "pct" counts fiftieths of a percent, so 5000 gives 100; "dxa" counts twentieths of a point,
    // so 1440 gives 72. Other types, such as "auto", give 0, so `type` must be read along with the
    // value.
    static void width(pugi::xml_node w, std::string& type, double& value) {
        type = w.attribute("w:type").value();
        if (type == "pct") value = w.attribute("w:w").as_double() / 50.0;
        else if (type == "dxa") value = w.attribute("w:w").as_double() / 20.0;
        else value = 0;
    }

    void table(pugi::xml_node tbl, bool nested) {
        ReadTable t;
        t.nested = nested;
        auto tblPr = tbl.child("w:tblPr");
        width(tblPr.child("w:tblW"), t.widthType, t.width);
        for (auto b : tblPr.child("w:tblBorders").children()) {
            std::string side = b.name();
            if (side.rfind("w:", 0) == 0) side.erase(0, 2);
            t.borders[side] = b.attribute("w:val").value();
            t.borderWidths[side] = b.attribute("w:sz").as_double() / 8.0;
        }
        for (auto m : tblPr.child("w:tblCellMar").children()) {
            std::string side = m.name();
            if (side.rfind("w:", 0) == 0) side.erase(0, 2);
            t.cellMargins[side] = m.attribute("w:w").as_double() / 20.0;
        }
        for (auto g : tbl.child("w:tblGrid").children("w:gridCol")) t.grid.push_back(g.attribute("w:w").as_int());
        for (auto tr : tbl.children("w:tr")) {
            ReadRow r;
            auto trPr = tr.child("w:trPr");
            r.height = trPr.child("w:trHeight").attribute("w:val").as_double() / 20.0;
            r.heightRule = trPr.child("w:trHeight").attribute("w:hRule").value();
            r.alignment = trPr.child("w:jc").attribute("w:val").value();
            r.cantSplit = OnOff(trPr.child("w:cantSplit"));
            r.header = OnOff(trPr.child("w:tblHeader"));
            r.keepNext = true;
            for (auto tc : tr.children("w:tc"))
                for (auto p : tc.children("w:p")) r.keepNext = r.keepNext && OnOff(p.child("w:pPr").child("w:keepNext"));
            for (auto tc : tr.children("w:tc")) r.cells.push_back(cell(tc));
            t.rows.push_back(std::move(r));
        }
        out.tables.push_back(std::move(t));
    }

    static ReadCell cell(pugi::xml_node tc) {
        ReadCell c;
        xml::AppendText(tc, c.text);
        auto tcPr = tc.child("w:tcPr");
        width(tcPr.child("w:tcW"), c.widthType, c.width);
        c.verticalAlignment = tcPr.child("w:vAlign").attribute("w:val").value();
        for (auto b : tcPr.child("w:tcBorders").children()) {
            std::string side = b.name();
            if (side.rfind("w:", 0) == 0) side.erase(0, 2);
            c.borders[side] = b.attribute("w:val").value();
        }
        // Alignment and box come from the cell's first paragraph only, while the bold test further
        // down covers all runs in the cell.
        auto p = tc.child("w:p");
        auto ppr = p.child("w:pPr");
        c.alignment = ppr.child("w:jc").attribute("w:val").value();
        auto bdr = ppr.child("w:pBdr");
        // The box needs all four sides, but only their presence is tested, not their line style.
        c.paragraphBox = bdr.child("w:top") && bdr.child("w:left") && bdr.child("w:bottom") && bdr.child("w:right");
        bool anyText = false, allBold = true;
        pugi::xml_node firstProps;
        for (auto n = tc.first_child(); n; n = xml::Next(n, tc)) {
            if (!xml::Is(n, "w:r")) continue;
            // Taken before the text test, so even an empty run can supply size and colour here,
            // unlike in a paragraph.
            if (!firstProps) firstProps = n.child("w:rPr");
            std::string t;
            xml::AppendText(n, t);
            if (t.empty()) continue;
            anyText = true;
            if (!OnOff(n.child("w:rPr").child("w:b"))) allBold = false;
        }
        if (!firstProps) firstProps = ppr.child("w:rPr");
        // An empty cell reports the bold of its first paragraph's mark, which is where SetBold
        // leaves it when there are no runs.
        c.bold = anyText ? allBold : OnOff(ppr.child("w:rPr").child("w:b"));
        c.fontSize = firstProps.child("w:sz").attribute("w:val").as_double() / 2.0;
        c.color = firstProps.child("w:color").attribute("w:val").value();
        return c;
    }
};

// Throws if the main part is absent or malformed. Missing or unreadable package relationships only
// leave the usual path in place.
ReadDocument ReadPackage(const Package& pkg) {
    ReadDocument out;
    out.parts = pkg.Names();
    std::string mainPart = "word/document.xml";
    pugi::xml_document rels;
    // Only the end of the type is compared, because the transitional and strict forms of the
    // standard differ in what precedes it.
    if (pkg.Has("_rels/.rels") && rels.load_string(pkg.Get("_rels/.rels").c_str()))
        for (auto r : rels.document_element().children("Relationship"))
            if (std::string(r.attribute("Type").value()).ends_with("/relationships/officeDocument"))
                mainPart = ResolvePartName("", r.attribute("Target").value());
    // Override names start with a slash and part names do not, so one is added. Without a matching
    // Override the content type keeps its initial value.
    pugi::xml_document types;
    if (types.load_string(pkg.Get("[Content_Types].xml").c_str()))
        for (auto o : types.document_element().children("Override"))
            if (std::string(o.attribute("PartName").value()) == "/" + mainPart)
                out.mainContentType = o.attribute("ContentType").value();
    pugi::xml_document doc;
    const std::string& data = pkg.Get(mainPart);
    // By default pugixml drops text made only of white space. This flag keeps it where it is an
    // element's sole content, so <w:t> </w:t> still yields its space while indentation between
    // elements is ignored.
    auto res = doc.load_buffer(data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!res) throw DocxError("The document's main part is not well-formed: " + std::string(res.description()));
    Walker w{out, {}, {}};
    for (auto c : doc.document_element().child("w:body").children()) w.visit(c, 0);
    return out;
}

}  // namespace

// Returns the first of several with the same name, or null. The pointer refers into the bookmarks
// list and is valid only while that is unchanged.
const ReadBookmark* ReadDocument::bookmark(const std::string& name) const {
    for (const auto& b : bookmarks)
        if (b.name == name) return &b;
    return nullptr;
}

// Exposes duplicates, which the lookup by name would hide.
int ReadDocument::bookmarkCount(const std::string& name) const {
    int n = 0;
    for (const auto& b : bookmarks)
        if (b.name == name) ++n;
    return n;
}

// Includes paragraphs in table cells, each followed by a newline, so an empty paragraph shows as a
// blank line.
std::string ReadDocument::text() const {
    std::string s;
    for (const auto& p : paragraphs) s += p.text + "\n";
    return s;
}

ReadDocument ReadDocx(const std::filesystem::path& path) { return ReadPackage(Package::ReadFile(path)); }
// "document" stands in for the file name in error messages.
ReadDocument ReadDocxBytes(const std::string& bytes) { return ReadPackage(Package::ReadBytes(bytes, "document")); }

}  // namespace qbk::docx
