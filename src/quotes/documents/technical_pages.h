// The technical data pages of the quotation document: one item's column of bookmarks, and the
// pages of five items (the main document's own page, then continuation pages appended).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "docx/document.h"
#include "quotes/data/Item.h"

namespace qbk::quote_document {

// Writes `item` into column `column` (1 to 5, letters A to E) of the technical page in `doc`:
// Item<c>, Mark<c> and <letter>1 to <letter>27 and <letter>29 (field 28 is never written).
void FillItemBookmarks(docx::Document& doc, const Item& item, int column);

// The drain pan lines of the technical page for a stored drain pan type.
std::string DrainpanLine(const Item& item);
std::string DrainpanMaterialLine(const Item& item);

// Puts the items, in order, on their pages: positions 1 to 5 on the main document's page, each
// further five on a page of the continuation template, appended to the main document when its
// fifth item is written or, for a short last page, at the end (finish()).
class TechnicalPages {
public:
    TechnicalPages(docx::Document& main, std::filesystem::path continuationTemplate);
    // The item at the next position.
    void add(const Item& item);
    // Appends a page still pending.
    void finish();

private:
    docx::Document& main_;
    std::filesystem::path continuationTemplate_;
    std::optional<docx::Document> page_;          // the pending continuation page
    int position_ = 0;
};

}  // namespace qbk::quote_document
