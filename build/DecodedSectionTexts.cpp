/*
 * Keeps decoded section texts in m_kept by section id until a reader takes each one, so that it
 * need not be decoded again. Objects nest as a stack through one static pointer: the constructor
 * pushes, the destructor pops. Both Keep forms end in Store. Take and TakeUnread hand the text out
 * and drop its entry once length, hash and version, or the stamp alone, show that the section has
 * not changed.
 */
#include "build/DecodedSectionTexts.h"

#include "documents/qbTextSectionScrap.h"
#include "framework/tsProject.h"
#include "framework/tsRootDocument.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <functional>
#include <string_view>

namespace {

// Returns a reference, so the constructor and destructor assign through it. Nothing locks it.
qbDecodedSectionTexts*& CurrentTexts()
{
    static qbDecodedSectionTexts* current = nullptr;
    return current;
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

// m_outer takes the old pointer before the body replaces it, so nested objects must end in reverse
// order of their making.
qbDecodedSectionTexts::qbDecodedSectionTexts(tsProject* project) : m_project(project), m_outer(CurrentTexts())
{
    CurrentTexts() = this;
}

qbDecodedSectionTexts::~qbDecodedSectionTexts()
{
    CurrentTexts() = m_outer;
    // Found by id, once: a section kept by pointer could have gone since.
    bool left = false;
    // A scan of the flags alone spares the walk through the project tree when no section was left
    // loaded.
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
        // A modified section stays loaded, as its content is no longer just what was stored.
        if (section->IsLoaded() && !section->IsModified())
            section->UnloadContent();
    });
}

qbDecodedSectionTexts* qbDecodedSectionTexts::GetCurrent()
{
    return CurrentTexts();
}

// Only the binary form is kept track of: a section still held as XML is decoded where it is used.
bool qbDecodedSectionTexts::ReadStoredContent(const qbTextSectionScrap& section, StoredContent& stored)
{
    const wxRichTextBinaryStorage& content = section.GetContent();
    if (!section.IsLoaded() || content.IsEmpty())
        return false;
    stored.length = static_cast<size_t>(content.GetLength());
    // std::hash promises equal results only within one run of the program, so this value must not
    // be saved.
    stored.hash = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(content.GetData()), stored.length));
    stored.version = section.GetContentVersion();
    stored.stamp = section.GetContentStamp();
    return true;
}

bool qbDecodedSectionTexts::HoldsStoredContent(const qbTextSectionScrap& section, const StoredContent& stored)
{
    StoredContent now;
    return ReadStoredContent(section, now) && now.length == stored.length && now.hash == stored.hash &&
           now.version == stored.version;
}

bool qbDecodedSectionTexts::Keep(qbTextSectionScrap& section, std::unique_ptr<wxRichTextBuffer> text, bool putAway)
{
    StoredContent stored;
    // The text is moved only after the content was read; otherwise it is destroyed on return.
    return ReadStoredContent(section, stored) && Store(section, std::move(text), stored, nullptr, putAway);
}

bool qbDecodedSectionTexts::Keep(qbTextSectionScrap& section, std::unique_ptr<wxRichTextBuffer> text,
                                 const StoredContent& stored, std::unique_ptr<wxRichTextStyleSheet> styleSheet)
{
    return Store(section, std::move(text), stored, std::move(styleSheet), false);
}

bool qbDecodedSectionTexts::Store(qbTextSectionScrap& section, std::unique_ptr<wxRichTextBuffer> text,
                                  const StoredContent& stored, std::unique_ptr<wxRichTextStyleSheet> styleSheet,
                                  bool putAway)
{
    Kept kept;
    if (!text)
        return false;
    kept.stored = stored;
    kept.styleSheet = std::move(styleSheet);
    kept.putAway = putAway;
    // The sheet belongs to someone else or to the same entry, so a waiting text must not point at
    // it. Both ways of taking set it again.
    text->SetStyleSheet(nullptr);
    kept.text = std::move(text);
    // A second text for the same id replaces and destroys the first.
    m_kept[section.GetId()] = std::move(kept);
    return true;
}

std::unique_ptr<wxRichTextBuffer> qbDecodedSectionTexts::TakeUnread(qbTextSectionScrap& section,
                                                                   std::unique_ptr<wxRichTextStyleSheet>& styleSheet)
{
    const auto found = m_kept.find(section.GetId());
    // Only entries kept with their own style sheet qualify. Every test comes before the erase, so
    // a refusal leaves the entry for Take.
    if (found == m_kept.end() || !found->second.styleSheet || section.IsLoaded() || section.IsModified() ||
        section.GetContentStamp() != found->second.stored.stamp)
        return nullptr;
    Kept kept = std::move(found->second);
    m_kept.erase(found);
    // The text holds only a plain pointer to this sheet, so the caller must keep the sheet as long
    // as the text uses it.
    styleSheet = std::move(kept.styleSheet);
    kept.text->SetStyleSheet(styleSheet.get());
    return std::move(kept.text);
}

std::unique_ptr<wxRichTextBuffer> qbDecodedSectionTexts::Take(qbTextSectionScrap& section, bool& putAway)
{
    putAway = false;
    const auto found = m_kept.find(section.GetId());
    if (found == m_kept.end())
        return nullptr;
    Kept kept = std::move(found->second);
    m_kept.erase(found);
    // Set before the content check, so the caller learns that it must put the section away even
    // when it gets null.
    putAway = kept.putAway;
    if (!HoldsStoredContent(section, kept.stored))
        return nullptr;
    kept.text->SetStyleSheet(section.GetStyleSheet());
    return std::move(kept.text);
}
