#include "build/DecodedSectionTexts.h"

#include "documents/qbTextSectionScrap.h"
#include "framework/tsProject.h"
#include "framework/tsRootDocument.h"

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

template <typename Visit> void EachDocument(tsDocument* document, const Visit& visit)
{
    if (!document)
        return;
    visit(document);
    for (tsDocument* child : document->GetChildren())
        EachDocument(child, visit);
}

} // namespace

qbDecodedSectionTexts::qbDecodedSectionTexts(tsProject* project) : m_project(project), m_outer(CurrentTexts())
{
    CurrentTexts() = this;
}

qbDecodedSectionTexts::~qbDecodedSectionTexts()
{
    CurrentTexts() = m_outer;
    // Found by id, once: a section kept by pointer could have gone since.
    bool left = false;
    for (const auto& entry : m_kept)
        left = left || entry.second.putAway;
    if (!left || !m_project)
        return;
    EachDocument(m_project->GetProjectRoot(), [this](tsDocument* document) {
        const auto found = m_kept.find(document->GetId());
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        if (found == m_kept.end() || !found->second.putAway || !section)
            return;
        found->second.putAway = false;
        if (section->IsLoaded() && !section->IsModified())
            section->UnloadContent();
    });
}

qbDecodedSectionTexts* qbDecodedSectionTexts::GetCurrent()
{
    return CurrentTexts();
}

bool qbDecodedSectionTexts::Keep(qbTextSectionScrap& section, std::unique_ptr<wxRichTextBuffer> text, bool putAway)
{
    Kept kept;
    if (!text || !StoredForm(section, kept.length, kept.hash))
        return false;
    kept.version = section.GetContentVersion();
    kept.putAway = putAway;
    text->SetStyleSheet(nullptr);
    kept.text = std::move(text);
    m_kept[section.GetId()] = std::move(kept);
    return true;
}

std::unique_ptr<wxRichTextBuffer> qbDecodedSectionTexts::Take(qbTextSectionScrap& section, bool& putAway)
{
    putAway = false;
    const auto found = m_kept.find(section.GetId());
    if (found == m_kept.end())
        return nullptr;
    Kept kept = std::move(found->second);
    m_kept.erase(found);
    putAway = kept.putAway;
    size_t length = 0;
    size_t hash = 0;
    if (!StoredForm(section, length, hash) || length != kept.length || hash != kept.hash ||
        section.GetContentVersion() != kept.version)
        return nullptr;
    kept.text->SetStyleSheet(section.GetStyleSheet());
    return std::move(kept.text);
}
