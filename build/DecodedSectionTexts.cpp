#include "build/DecodedSectionTexts.h"

#include "documents/qbTextSectionScrap.h"

#include <wx/richtext/richtextbuffer.h>

#include <functional>
#include <string_view>

namespace {

qbDecodedSectionTexts*& CurrentTexts()
{
    static qbDecodedSectionTexts* current = nullptr;
    return current;
}

// Only the binary form is kept track of: a section still held as XML is decoded where it is used.
bool StoredForm(const qbTextSectionScrap& section, size_t& length, size_t& hash)
{
    const wxRichTextBinaryStorage& content = section.GetContent();
    if (!section.IsLoaded() || content.IsEmpty())
        return false;
    length = static_cast<size_t>(content.GetLength());
    hash = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(content.GetData()), length));
    return true;
}

} // namespace

qbDecodedSectionTexts::qbDecodedSectionTexts() : m_outer(CurrentTexts())
{
    CurrentTexts() = this;
}

qbDecodedSectionTexts::~qbDecodedSectionTexts()
{
    CurrentTexts() = m_outer;
}

qbDecodedSectionTexts* qbDecodedSectionTexts::GetCurrent()
{
    return CurrentTexts();
}

void qbDecodedSectionTexts::Keep(const qbTextSectionScrap& section, std::unique_ptr<wxRichTextBuffer> text)
{
    Kept kept;
    if (!text || !StoredForm(section, kept.length, kept.hash))
        return;
    kept.version = section.GetContentVersion();
    text->SetStyleSheet(nullptr);
    kept.text = std::move(text);
    m_kept[section.GetId()] = std::move(kept);
}

std::unique_ptr<wxRichTextBuffer> qbDecodedSectionTexts::Take(qbTextSectionScrap& section)
{
    const auto found = m_kept.find(section.GetId());
    if (found == m_kept.end())
        return nullptr;
    Kept kept = std::move(found->second);
    m_kept.erase(found);
    size_t length = 0;
    size_t hash = 0;
    if (!StoredForm(section, length, hash) || length != kept.length || hash != kept.hash ||
        section.GetContentVersion() != kept.version)
        return nullptr;
    kept.text->SetStyleSheet(section.GetStyleSheet());
    return std::move(kept.text);
}
