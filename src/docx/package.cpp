/*
 * Moves a document between a zip archive or a folder and an in-memory set of named byte strings.
 * The zip readers open their source differently, then share one loop that checks names and sizes
 * and stores every part through Put; the folder reader sorts its files first and stores them the
 * same way. Writing goes back through libzip into a memory buffer, and the finished bytes are
 * handed to the file writer in one go. The name list and the map must hold the same names, since
 * packing looks up each listed name without checking. Two helpers at the end turn relationship
 * targets into part names.
 */
#include "docx/package.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>


#include "common/file_write.h"
#include "docx/document.h"

namespace qbk::docx {

namespace {

// A package bigger than this is not a quotation: refuse it rather than fill the memory.
constexpr zip_uint64_t kMaxUnpacked = 512ull * 1024 * 1024;

// Returns a std::string copy, so the text outlives the zip_error_fini calls that follow in the
// callers.
std::string ZipErrorText(zip_error_t* e) { return zip_error_strerror(e); }

// Discards rather than closes, so leaving a scope early drops pending changes instead of writing
// them. WriteBytes therefore has to call zip_close itself.
struct ZipCloser {
    void operator()(zip_t* z) const {
        if (z) zip_discard(z);
    }
};

// Accepts only relative names with forward slashes and real segments. "word/document.xml" passes
// as "word" and "document.xml"; "/a", "a//b", "../a" and "a\b" are refused.
bool SafePartName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    std::size_t pos = 0;
    // The test is <= so that a trailing slash still yields a last, empty segment: for "word/" the
    // second round starts at 5, the length, and refuses the name.
    while (pos <= name.size()) {
        std::size_t next = name.find('/', pos);
        if (next == std::string_view::npos) next = name.size();
        std::string_view seg = name.substr(pos, next - pos);
        if (seg.empty() || seg == "." || seg == "..") return false;
        pos = next + 1;
    }
    return true;
}

// Copies every part into memory, so the result no longer depends on the archive, which stays the
// caller's to close. sourceName serves only the error messages.
Package ReadFromZip(zip_t* za, const std::string& sourceName) {
    Package pkg;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            throw DocxError(sourceName + " is damaged: " + zip_strerror(za));
        std::string name = st.name ? st.name : "";
        if (name.empty() || name.back() == '/') continue;   // folders
        if (!SafePartName(name)) throw DocxError(sourceName + " holds a part with an unusable name: " + name);
        total += st.size;
        if (total > kMaxUnpacked) throw DocxError(sourceName + " is too large to be a document.");
        // The guard closes the entry on each way out of this round, including the throw for a
        // short read.
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0),
                                                            zip_fclose);
        if (!f) throw DocxError(sourceName + " is damaged: " + zip_strerror(za));
        std::string data(static_cast<std::size_t>(st.size), '\0');
        // An empty part is valid and needs no read. For the others, one call must deliver exactly
        // the size the archive's directory states; fewer bytes count as damage.
        zip_int64_t got = st.size ? zip_fread(f.get(), data.data(), st.size) : 0;
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
            throw DocxError(sourceName + " is damaged: part " + name + " cannot be read.");
        // If the archive lists a name twice, the later bytes win but the part keeps its first
        // place in the order.
        pkg.Put(name, std::move(data));
    }
    if (!pkg.Has("[Content_Types].xml")) throw DocxError(sourceName + " is not a Word document (no content types).");
    return pkg;
}

}  // namespace

Package Package::ReadFile(const std::filesystem::path& path) {
    int err = 0;
    std::unique_ptr<zip_t, ZipCloser> za(zip_open(path.c_str(), ZIP_RDONLY, &err));
    if (!za) {
        // zip_open reports only a number, so a temporary zip_error_t is built to get its text. The
        // message must be complete before zip_error_fini releases that error.
        zip_error_t e;
        zip_error_init_with_code(&e, err);
        std::string msg = "The document " + path.string() + " cannot be opened: " + ZipErrorText(&e);
        zip_error_fini(&e);
        throw DocxError(msg);
    }
    return ReadFromZip(za.get(), path.string());
}

// The buffer source does not copy `bytes` (its free flag is 0), so they must stay alive while the
// archive is open. That holds because ReadFromZip copies the parts before this returns.
Package Package::ReadBytes(const std::string& bytes, const std::string& sourceName) {
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &e);
    if (!src) {
        std::string msg = sourceName + " cannot be read: " + ZipErrorText(&e);
        zip_error_fini(&e);
        throw DocxError(msg);
    }
    std::unique_ptr<zip_t, ZipCloser> za(zip_open_from_source(src, ZIP_RDONLY, &e));
    if (!za) {
        // A failed open leaves the source with the caller, so it is freed here; after a successful
        // open the archive owns it and frees it itself.
        zip_source_free(src);
        std::string msg = sourceName + " is not a Word document: " + ZipErrorText(&e);
        zip_error_fini(&e);
        throw DocxError(msg);
    }
    zip_error_fini(&e);
    return ReadFromZip(za.get(), sourceName);
}

Package Package::ReadDirectory(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    // The iterator reports through ec instead of throwing. An error ends the loop, and the test
    // after it keeps a half-read folder from passing as a complete package.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw DocxError("The folder " + dir.string() + " does not exist.");
    std::vector<std::string> names;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string file = it->path().filename().string();
        const bool leftover = file.ends_with("~") || file.ends_with(".swp") || file.ends_with(".bak") ||
                              file.starts_with(".#") || file == ".DS_Store";
        if (leftover) continue;   // editors' and desktops' files, not parts
        // The generic form uses forward slashes on every platform, as part names require.
        if (it->is_regular_file()) names.push_back(fs::relative(it->path(), dir).generic_string());
    }
    if (ec) throw DocxError("The folder " + dir.string() + " cannot be read: " + ec.message());
    // Content types first, then the package relationships, then the rest in name order.
    auto rank = [](const std::string& n) { return n == "[Content_Types].xml" ? 0 : n.rfind("_rels/", 0) == 0 ? 1 : 2; };
    // Sorting makes the order independent of how the file system lists the folder. Only the
    // top-level "_rels/" gets rank 1; "word/_rels/document.xml.rels" has rank 2 and sorts by name
    // with the rest.
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    Package pkg;
    for (const auto& n : names) {
        std::ifstream in(dir / n, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that could not be opened leaves the stream failed but not at its end, which is
        // what this catches. An empty file passes as an empty part.
        if (!in.good() && !in.eof()) throw DocxError("The file " + (dir / n).string() + " cannot be read.");
        pkg.Put(n, std::move(data));
    }
    if (!pkg.Has("[Content_Types].xml")) throw DocxError(dir.string() + " holds no [Content_Types].xml.");
    return pkg;
}

// The map's transparent comparison lets a string_view be looked up without building a string.
bool Package::Has(std::string_view name) const { return parts_.find(name) != parts_.end(); }

// The reference points into the map: it survives the adding of other parts, but a Put under the
// same name changes what it shows.
const std::string& Package::Get(std::string_view name) const {
    auto it = parts_.find(name);
    if (it == parts_.end()) throw DocxError("The document has no part " + std::string(name) + ".");
    return it->second;
}

// Keeps order_ and parts_ in step: a new name enters both, a known one changes only its bytes and
// keeps its place.
void Package::Put(const std::string& name, std::string data) {
    auto it = parts_.find(name);
    if (it == parts_.end()) {
        order_.push_back(name);
        parts_.emplace(name, std::move(data));
    } else {
        it->second = std::move(data);
    }
}

std::string Package::WriteBytes() const {
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &e);
    if (!out) throw DocxError(std::string("The document cannot be packed: ") + ZipErrorText(&e));
    // Closing the archive gives up its reference to the source. This extra one, released by
    // outGuard, keeps the buffer readable afterwards.
    zip_source_keep(out);
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> outGuard(out, zip_source_free);
    std::unique_ptr<zip_t, ZipCloser> za(zip_open_from_source(out, ZIP_TRUNCATE, &e));
    if (!za) {
        std::string msg = std::string("The document cannot be packed: ") + ZipErrorText(&e);
        zip_error_fini(&e);
        throw DocxError(msg);
    }
    zip_error_fini(&e);
    // Content types first, as word processors expect; the rest in their order.
    std::vector<const std::string*> names;
    // The pointers refer to the map's own keys, which stay put because nothing changes the map
    // here. An order of a, [Content_Types].xml, b is written as [Content_Types].xml, a, b.
    if (Has("[Content_Types].xml")) names.push_back(&parts_.find("[Content_Types].xml")->first);
    for (const auto& n : order_)
        if (n != "[Content_Types].xml") names.push_back(&parts_.find(n)->first);
    for (const std::string* n : names) {
        const std::string& data = parts_.find(*n)->second;   // alive until zip_close below
        zip_source_t* s = zip_source_buffer(za.get(), data.data(), data.size(), 0);
        if (!s) throw DocxError(std::string("The document cannot be packed: ") + zip_strerror(za.get()));
        zip_int64_t idx = zip_file_add(za.get(), n->c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (idx < 0) {
            // The archive takes over the source only when the add succeeds, so a failure has to
            // free it here.
            zip_source_free(s);
            throw DocxError(std::string("The document cannot be packed: ") + zip_strerror(za.get()));
        }
        zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 1);
    }
    // The parts are compressed and written only now. If that fails, the archive is still open and
    // the guard discards it.
    if (zip_close(za.get()) != 0) throw DocxError(std::string("The document cannot be packed: ") + zip_strerror(za.get()));
    // zip_close has already freed the handle; without the release the guard would discard it a
    // second time.
    za.release();   // closed
    // The finished archive is now in `out`; its size is asked first, then the whole of it is read
    // back into the string.
    zip_stat_t st;
    if (zip_source_stat(out, &st) != 0 || zip_source_open(out) != 0)
        throw DocxError("The document cannot be packed.");
    std::string bytes(static_cast<std::size_t>(st.size), '\0');
    zip_int64_t got = st.size ? zip_source_read(out, bytes.data(), st.size) : 0;
    zip_source_close(out);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) throw DocxError("The document cannot be packed.");
    return bytes;
}

// Packing is finished before the file writer is called, so a packing error never touches the
// target.
void Package::WriteFile(const std::filesystem::path& path) const { WriteFileAtomically(path, WriteBytes()); }

// Turns the error number into an exception. Only EEXIST under Existing::Keep becomes
// FileExistsError, so callers can tell a taken name from a failed save.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes, Existing existing) {
    const int err = WriteFileWhole(path, bytes, existing);
    if (err == 0) return;
    if (err == EEXIST && existing == Existing::Keep) throw FileExistsError("The file " + path.string() + " exists already.");
    throw DocxError("The document " + path.string() + " cannot be saved: " + FileErrorText(err));
}

// From "word/document.xml", "media/a.png" gives "word/media/a.png", "../b.xml" gives "b.xml" and
// "/word/c.xml" gives "word/c.xml". The result has no leading slash, so it fits Get and Has.
std::string ResolvePartName(std::string_view sourcePart, std::string_view target) {
    std::string t(target);
    std::vector<std::string> segs;
    if (!t.empty() && t.front() == '/') {
        t.erase(0, 1);
    } else {
        // Only the source's folder counts. A source without a slash, or the empty one used for
        // package relationships, resolves from the root.
        std::string_view base = sourcePart;
        auto slash = base.rfind('/');
        base = slash == std::string_view::npos ? std::string_view() : base.substr(0, slash);
        std::size_t p = 0;
        while (!base.empty() && p <= base.size()) {
            auto n = base.find('/', p);
            if (n == std::string_view::npos) n = base.size();
            segs.emplace_back(base.substr(p, n - p));
            p = n + 1;
        }
    }
    std::size_t p = 0;
    while (p <= t.size()) {
        auto n = t.find('/', p);
        if (n == std::string::npos) n = t.size();
        std::string seg = t.substr(p, n - p);
        if (seg == "..") {
            // A ".." beyond the root is dropped, so the result cannot climb out of the package.
            if (!segs.empty()) segs.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segs.push_back(seg);
        }
        p = n + 1;
    }
    std::string out;
    for (const auto& s : segs) {
        if (!out.empty()) out += '/';
        out += s;
    }
    return out;
}

// "word/document.xml" gives "word/_rels/document.xml.rels"; an empty part name gives
// "_rels/.rels", the package's own relationships.
std::string RelsPartOf(std::string_view part) {
    auto slash = part.rfind('/');
    std::string dir = slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
    std::string file(slash == std::string_view::npos ? part : part.substr(slash + 1));
    return dir + "_rels/" + file + ".rels";
}

}  // namespace qbk::docx
