#include "import/pdf/pdf_text_extraction.h"

#include <climits>
#include <exception>
#include <memory>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include "values/text.h"

namespace PDFTextExtraction {

namespace {

void ignoreLibraryMessage(const std::string &, void *) {}

// The library reports damage in a file on standard error; the user gets our message instead.
void silenceLibraryMessages()
{
    static const bool silenced = [] {
        poppler::set_debug_error_function(ignoreLibraryMessage, nullptr);
        return true;
    }();
    (void)silenced;
}

}  // namespace

namespace {

PDFTextWire::PageWords wordsOf(const poppler::page &page)
{
    PDFTextWire::PageWords result;
    const poppler::rectf size = page.page_rect();
    result.width = static_cast<float>(size.width());
    result.height = static_cast<float>(size.height());
    for (const poppler::text_box &box : page.text_list(poppler::page::text_list_include_font)) {
        const poppler::byte_array utf8 = box.text().to_utf8();
        const poppler::rectf bounds = box.bbox();
        result.words.push_back(
            {.text = std::string(utf8.begin(), utf8.end()),
             .left = static_cast<float>(bounds.left()),
             .top = static_cast<float>(bounds.top()),
             .right = static_cast<float>(bounds.right()),
             .bottom = static_cast<float>(bounds.bottom()),
             .fontSize = box.has_font_info() ? static_cast<float>(box.get_font_size()) : 0.0f,
             .rotation = static_cast<unsigned char>(box.rotation() & 3)});
    }
    return result;
}

std::optional<PDFTextWire::Document> read(std::string_view bytes, bool withWords, bool *locked)
{
    if (locked)
        *locked = false;
    silenceLibraryMessages();
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    try {
        // The document reads the bytes in place; they outlive it in this function.
        const std::unique_ptr<poppler::document> document(
            poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
        if (!document)
            return std::nullopt;
        if (document->is_locked()) {
            if (locked)
                *locked = true;
            return std::nullopt;
        }
        PDFTextWire::Document result;
        const int pageCount = document->pages();
        for (int index = 0; index < pageCount; ++index) {
            const std::unique_ptr<poppler::page> page(document->create_page(index));
            if (!page)
                continue;
            if (withWords)
                result.layout.push_back(wordsOf(*page));
            // The physical layout keeps a statement line on one line; the default layout
            // splits its columns into lines of their own.
            const poppler::byte_array utf8 =
                page->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
            std::string text(utf8.begin(), utf8.end());
            if (OstrelText::trimmed(text).empty())
                continue;
            result.pages.push_back(std::move(text));
        }
        return result;
    } catch (const std::exception &) {
        // Running out of memory on a hostile file is an unreadable PDF, not a crash.
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::vector<std::string>> pageTexts(std::string_view bytes)
{
    std::optional<PDFTextWire::Document> result = read(bytes, false, nullptr);
    if (!result)
        return std::nullopt;
    return std::move(result->pages);
}

std::optional<PDFTextWire::Document> document(std::string_view bytes, bool *locked)
{
    return read(bytes, true, locked);
}

}  // namespace PDFTextExtraction
