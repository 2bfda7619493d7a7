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

std::optional<std::vector<std::string>> pageTexts(std::string_view bytes)
{
    silenceLibraryMessages();
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    try {
        // The document reads the bytes in place; they outlive it in this function.
        const std::unique_ptr<poppler::document> document(
            poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
        if (!document || document->is_locked())
            return std::nullopt;
        std::vector<std::string> texts;
        const int pageCount = document->pages();
        for (int index = 0; index < pageCount; ++index) {
            const std::unique_ptr<poppler::page> page(document->create_page(index));
            if (!page)
                continue;
            // The physical layout keeps a statement line on one line; the default layout
            // splits its columns into lines of their own.
            const poppler::byte_array utf8 =
                page->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
            std::string text(utf8.begin(), utf8.end());
            if (OstrelText::trimmed(text).empty())
                continue;
            texts.push_back(std::move(text));
        }
        return texts;
    } catch (const std::exception &) {
        // Running out of memory on a hostile file is an unreadable PDF, not a crash.
        return std::nullopt;
    }
}

}  // namespace PDFTextExtraction
