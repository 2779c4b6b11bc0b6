// docx_pack SOURCE_DIR OUTPUT: zips an unpacked template (its XML kept readable in the source
// tree) into a .dotx, content types first. Every XML part must be well-formed and the result must
// open as a document, or the build stops here.
#include <cstdio>
#include <exception>

#include <pugixml.hpp>

#include "docx/document.h"
#include "docx/package.h"
#include "docx/text.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: docx_pack SOURCE_DIR OUTPUT\n");
        return 2;
    }
    try {
        auto pkg = qbk::docx::Package::ReadDirectory(argv[1]);
        for (const auto& name : pkg.Names()) {
            const bool isXml = name.size() > 4 && (name.compare(name.size() - 4, 4, ".xml") == 0 ||
                                                   name.compare(name.size() - 5, 5, ".rels") == 0);
            if (!isXml) continue;
            pugi::xml_document doc;
            const auto& data = pkg.Get(name);
            auto r = doc.load_buffer(data.data(), data.size());
            if (!r) {
                std::fprintf(stderr, "docx_pack: %s/%s: %s at offset %ld\n", argv[1], name.c_str(), r.description(),
                             static_cast<long>(r.offset));
                return 1;
            }
        }
        if (!pkg.Has("_rels/.rels")) {
            std::fprintf(stderr, "docx_pack: %s has no _rels/.rels\n", argv[1]);
            return 1;
        }
        // A part without a content type makes word processors refuse the whole file.
        pugi::xml_document types;
        types.load_string(pkg.Get("[Content_Types].xml").c_str());
        for (const auto& name : pkg.Names()) {
            if (name == "[Content_Types].xml") continue;
            bool typed = static_cast<bool>(
                types.document_element().find_child_by_attribute("Override", "PartName", ("/" + name).c_str()));
            const auto dot = name.rfind('.');
            if (!typed && dot != std::string::npos)
                for (auto d : types.document_element().children("Default"))
                    if (qbk::docx::FoldCase(d.attribute("Extension").value()) == qbk::docx::FoldCase(name.substr(dot + 1)))
                        typed = true;
            if (!typed) {
                std::fprintf(stderr, "docx_pack: %s/%s has no content type\n", argv[1], name.c_str());
                return 1;
            }
        }
        const std::string bytes = pkg.WriteBytes();
        qbk::docx::Document::FromBytes(bytes, argv[2]);   // opens as a document
        qbk::docx::WriteFileAtomically(argv[2], bytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "docx_pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
