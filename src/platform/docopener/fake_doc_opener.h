// A document opener for tests: keeps each document's bytes instead of saving and opening it.
#pragma once

#include <string>
#include <vector>

#include "platform/docopener/doc_opener.h"

namespace qbk::test {

class FakeDocumentOpener : public DocumentOpener {
public:
    struct Opened {
        QString name;
        std::string bytes;   // the .docx as saved; read it with docx::ReadDocxBytes
    };
    std::vector<Opened> opened;
    QString saveAndOpen(const docx::Document& document, const QString& quotationName) override {
        opened.push_back({quotationName, document.SaveToBytes()});
        return quotationName + ".docx";
    }
};

}  // namespace qbk::test
