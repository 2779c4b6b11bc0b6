// The document as a package: reading the template, the parts parsed on demand (relationships,
// content types, styles), and saving it whole as a .docx.

#include "docx/document_impl.h"

#include <cstring>
#include <map>
#include <mutex>

#include "docx/text.h"

namespace qbk::docx {

using namespace detail;

namespace {

// Loads a Word package into a parsed main part and writes it back as a complete .docx. Add and
// FromBytes fill a DocImpl with a source name and a package, then call load, which finds and
// checks the main part before the bookmark index is built. Relationships, content types and styles
// are parsed only on first request, and a loaded flag for each tells SaveToBytes which parts to
// serialize again. Parts without such a flag, apart from the main part, go out as the package
// holds them. Templates read from disk pass through a process-wide cache guarded by a mutex.
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kOfficeDocRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kStylesRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kDocumentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
// Whitespace-only text is kept where it is an element's sole content, so a run holding a single
// space survives, while indentation between elements is dropped.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// The templates read so far, by path: a generator that makes a page from the same template again
// and again (the continuation pages) reads and unpacks the file once. A file changed on disk
// since (another size or time of change) is read afresh.
struct CachedTemplate {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
    Package package;
};

// Size and time are taken before the file is read. If it changes in between, the entry carries the
// old stamp and the next call reads it afresh.
Package ReadTemplate(const std::filesystem::path& path) {
    static std::mutex lock;
    static std::map<std::string, CachedTemplate> cache;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const auto changed = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
    // With no size or time to compare, the cache is bypassed and the package reader deals with the
    // path itself.
    if (ec) return Package::ReadFile(path);
    const std::string key = std::filesystem::absolute(path, ec).string();
    {
        std::lock_guard<std::mutex> g(lock);
        auto it = cache.find(key);
        // The copy to return is made while the lock is still held, so another thread cannot
        // replace the entry midway.
        if (it != cache.end() && it->second.size == size && it->second.changed == changed) return it->second.package;
    }
    // Reading happens outside the lock, so a slow file does not hold up other templates; two
    // threads may read the same one, and the later store stays.
    Package pkg = Package::ReadFile(path);
    std::lock_guard<std::mutex> g(lock);
    cache[key] = CachedTemplate{size, changed, pkg};
    return pkg;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

namespace detail {

std::string Serialize(const pugi::xml_document& doc) {
    StringWriter w;
    // Raw format adds no indentation or line breaks between elements.
    doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
    return std::move(w.out);
}

void Parse(pugi::xml_document& doc, const std::string& data, const std::string& what) {
    auto r = doc.load_buffer(data.data(), data.size(), kParseFlags, pugi::encoding_utf8);
    if (!r) throw DocxError(what + " is damaged: " + r.description());
}

void DocImpl::load() {
    if (pkg.Has("_rels/.rels")) {
        pugi::xml_document r;
        Parse(r, pkg.Get("_rels/.rels"), sourceName + " (package relationships)");
        // Targets here resolve against the package root, hence the empty base. Without a matching
        // relationship, mainPart keeps its default, word/document.xml.
        for (auto rel : r.document_element().children("Relationship"))
            if (std::strcmp(rel.attribute("Type").value(), kOfficeDocRel) == 0)
                mainPart = ResolvePartName("", rel.attribute("Target").value());
    }
    if (!pkg.Has(mainPart)) throw DocxError(sourceName + " is not a Word document (no main part).");
    Parse(doc, pkg.Get(mainPart), sourceName);
    auto root = doc.document_element();
    // The prefix must literally be "w", not just bound to the right namespace, because elements
    // are looked up by names such as "w:body".
    if (!xml::Is(root, "w:document") || std::strcmp(root.attribute("xmlns:w").value(), kMainNs) != 0)
        throw DocxError(sourceName + " is not a Word document.");
    body = root.child("w:body");
    if (!body) throw DocxError(sourceName + " has no body.");
    reindex();
}

// A main part without relationships gets an empty root to append to; once loaded, it is written
// out on save.
pugi::xml_node DocImpl::relsDoc() {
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

pugi::xml_node DocImpl::typesRoot() {
    if (!typesLoaded) {
        Parse(contentTypes, pkg.Get("[Content_Types].xml"), sourceName + " (content types)");
        typesLoaded = true;
    }
    return contentTypes.document_element();
}

// Returns an empty node when the document has no styles part; stylesPart is then empty too, which
// keeps SaveToBytes from writing one.
pugi::xml_node DocImpl::stylesRoot() {
    if (!stylesLoaded) {
        stylesLoaded = true;
        for (auto rel : relsDoc().children("Relationship"))
            if (std::strcmp(rel.attribute("Type").value(), kStylesRel) == 0)
                stylesPart = ResolvePartName(mainPart, rel.attribute("Target").value());
        if (!stylesPart.empty() && pkg.Has(stylesPart))
            Parse(styles, pkg.Get(stylesPart), sourceName + " (styles)");
        else
            stylesPart.clear();
    }
    return styles.document_element();
}

}  // namespace detail

// The selection keeps a raw pointer to the DocImpl, so d_ must be initialized first. Moving a
// Document leaves the DocImpl at its heap address, so that pointer and existing handles still
// hold.
Document::Document() : d_(std::make_unique<DocImpl>()), selection_(new class Selection(d_.get())) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Document Document::Add(const std::filesystem::path& templatePath) {
    namespace fs = std::filesystem;
    std::vector<fs::path> tries{templatePath};
    const std::string ext = templatePath.extension().string();
    if (ext == ".dot") {
        tries.push_back(fs::path(templatePath).replace_extension(".dotx"));
    } else if (ext == ".doc") {
        tries.push_back(fs::path(templatePath).replace_extension(".docx"));
    } else if (ext != ".dotx" && ext != ".docx") {
        tries.push_back(templatePath.string() + ".dotx");
        tries.push_back(templatePath.string() + ".docx");
    }
    for (const auto& p : tries) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) {
            Document doc;
            doc.d_->sourceName = p.filename().string();
            doc.d_->pkg = ReadTemplate(p);
            doc.d_->load();
            return doc;
        }
    }
    // Named as looked for: the file given, and the others tried in its place.
    std::string also;
    for (size_t k = 1; k < tries.size(); ++k) also += (k == 1 ? " (nor " : k + 1 == tries.size() ? " or " : ", ") + tries[k].string();
    throw DocxError("The template " + templatePath.string() + " cannot be found" + (also.empty() ? "" : also + ")") + ".");
}

Document Document::FromBytes(std::string bytes, std::string sourceName) {
    Document doc;
    doc.d_->sourceName = sourceName;
    doc.d_->pkg = Package::ReadBytes(bytes, sourceName);
    doc.d_->load();
    return doc;
}

Bookmarks Document::Bookmarks() const { return qbk::docx::Bookmarks(d_.get()); }
Tables Document::Tables() const { return qbk::docx::Tables(d_.get()); }
PageSetup Document::PageSetup() const { return qbk::docx::PageSetup(d_.get()); }
Selection& Document::Selection() { return *selection_; }

Range Document::Content() const { return {d_.get(), Range::Kind::Story, d_->body}; }

std::string Document::MainPartXml() const { return Serialize(d_->doc); }

std::string Document::SaveToBytes() const {
    DocImpl* d = d_.get();
    // Changes go into a copy of the package, so saving leaves the document as it was and can be
    // repeated.
    Package out = d->pkg;
    out.Put(d->mainPart, Serialize(d->doc));
    if (d->relsLoaded) out.Put(RelsPartOf(d->mainPart), Serialize(d->rels));
    if (d->stylesLoaded && !d->stylesPart.empty()) out.Put(d->stylesPart, Serialize(d->styles));
    // The main part becomes a document's, whatever the template said.
    pugi::xml_document types;
    // Content types are parsed into a separate tree, starting from the loaded one if there is one,
    // so that entries added in memory are included.
    Parse(types, d->typesLoaded ? Serialize(d->contentTypes) : d->pkg.Get("[Content_Types].xml"),
          d->sourceName + " (content types)");
    auto root = types.document_element();
    pugi::xml_node main;
    // Part names carry a leading slash in the content types but not in the package:
    // "word/document.xml" is listed as "/word/document.xml".
    for (auto o : root.children("Override"))
        if (std::string(o.attribute("PartName").value()) == "/" + d->mainPart) main = o;
    if (!main) {
        main = root.append_child("Override");
        main.append_attribute("PartName") = ("/" + d->mainPart).c_str();
        main.append_attribute("ContentType") = kDocumentType;
    }
    xml::SetAttr(main, "ContentType", kDocumentType);
    out.Put("[Content_Types].xml", Serialize(types));
    return out.WriteBytes();
}

// The bytes are complete before the file writer is called, so a serialization error leaves the
// target untouched.
void Document::SaveAs(const std::filesystem::path& path) const { WriteFileAtomically(path, SaveToBytes()); }

void Document::SaveAsNew(const std::filesystem::path& path) const {
    WriteFileAtomically(path, SaveToBytes(), Existing::Keep);
}

}  // namespace qbk::docx
