#include "build/prepare/BookFields.h"
#include "build/qbBookBuilder.h"

#include "build/DecodedSectionTexts.h"
#include "build/prepare/LocatedMessage.h"
#include "documents/qbTextSectionScrap.h"
#include "project/ebEpubError.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextConcordance.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxStringTable.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <memory>
#include <unordered_map>

namespace {

const int kMaximumFieldPasses = 3;

// Special objects whose content is walked by a pass, collected first so that storing content
// back does not disturb the walk.
std::vector<wxRichTextObject*> ContentHolders(wxRichTextParagraphLayoutBox& container)
{
    std::vector<wxRichTextObject*> holders;
    wxRichTextObjectIterator walk;
    walk.Init(&container, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject())
        if (SpecialObjectHasContent(walk.GetObject()))
            holders.push_back(walk.GetObject());
    return holders;
}

// The text of one book section while the fields of the book are updated: the editor's own
// buffer when the section is shown in one, else a copy of its stored content, written back when
// it changed. Sections loaded here are put away again at the end of the update.
class SectionText
{
public:
    explicit SectionText(qbTextSectionScrap* section)
        : m_section(section), m_own(std::make_unique<wxRichTextBuffer>())
    {
        auto* view = wxDynamicCast(section->GetView(), tsRichTextDocumentView);
        m_ctrl = view ? view->GetEditorCtrl() : nullptr;
        if (m_ctrl) {
            m_read = true;
            return;
        }
        if (!section->IsLoaded())
            m_loadedHere = section->LoadContent() && section->IsLoaded();
        m_read = section->IsLoaded() && section->LoadIntoBuffer(*m_own, nullptr);
    }
    ~SectionText()
    {
        if (m_own)
            m_own->SetStyleSheet(nullptr);
        if (m_loadedHere && !m_section->IsModified())
            m_section->UnloadContent();
    }
    SectionText(const SectionText&) = delete;
    SectionText& operator=(const SectionText&) = delete;

    bool IsRead() const { return m_read; }
    qbTextSectionScrap* GetSection() const { return m_section; }
    wxRichTextBuffer& GetBuffer() { return m_ctrl ? m_ctrl->GetBuffer() : *m_own; }

    // A copy read from the stored content and left as it was read is what the section's page
    // would decode again; a section loaded here stays loaded for that page, which puts it away.
    void HandOver(qbDecodedSectionTexts& texts)
    {
        if (m_read && !m_ctrl && !m_changed && texts.Keep(*m_section, std::move(m_own), m_loadedHere))
            m_loadedHere = false;
    }

    void Changed()
    {
        wxRichTextBuffer& buffer = GetBuffer();
        buffer.UpdateRanges();
        buffer.InvalidateHierarchy(wxRICHTEXT_ALL);
        if (m_ctrl) {
            m_ctrl->LayoutContent();
            m_ctrl->Refresh();
        } else {
            m_section->StoreFromBuffer(*m_own);
        }
        m_section->SetModified(true);
        m_changed = true;
    }

private:
    qbTextSectionScrap* m_section;
    tsRichTextEditorCtrl* m_ctrl = nullptr;
    std::unique_ptr<wxRichTextBuffer> m_own;
    bool m_read = false;
    bool m_loadedHere = false;
    bool m_changed = false;
};

wxString ParagraphText(wxRichTextParagraph* paragraph)
{
    return paragraph ? paragraph->GetTextForRange(paragraph->GetRange()) : wxString();
}

// The index of the object's top-level paragraph among the buffer's children; -1 when none.
int TopLevelPosition(wxRichTextBuffer& buffer, wxRichTextObject* object)
{
    wxRichTextParagraph* paragraph = GetTopLevelParagraph(object);
    return paragraph ? buffer.GetChildren().IndexOf(paragraph) : -1;
}

// Records the headings and bookmarks of one section's text in the index; the section is its place
// in book order, the chapter the number of the last numbered heading met so far in the book.
void IndexSectionText(const wxRichTextOutlineStyle& outline, bool autoNumbering, wxRichTextBuffer& buffer,
                      int documentId, int sectionOrder, qbBookmarkIndex& index, std::vector<int>& counters,
                      wxString& chapter)
{
    // The index sees the numbers the update is about to give, without touching the section (a
    // copy of every section to number would cost more than the numbering).
    std::unordered_map<const wxRichTextParagraph*, wxString> numbers;
    outline.LookAtNumbering(&buffer, counters, autoNumbering,
                            [&](wxRichTextParagraph* paragraph, const wxRichTextAttr& numbered) {
                                numbers[paragraph] = numbered.GetBulletText();
                            });
    auto numberOf = [&](wxRichTextParagraph* paragraph) {
        const auto known = numbers.find(paragraph);
        return known != numbers.end() ? known->second : paragraph->GetAttributes().GetBulletText();
    };
    // Headings and bookmarks in document order, so that each bookmark knows the chapter it lies in.
    wxRichTextObjectIterator walk;
    walk.Init(&buffer, wxRichTextObjectIterator::Descend | wxRichTextObjectIterator::AllObjects);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject()) {
        wxRichTextObject* object = walk.GetObject();
        if (auto* paragraph = wxDynamicCast(object, wxRichTextParagraph)) {
            const int level = outline.FindLevelForStyle(paragraph->GetAttributes().GetParagraphStyleName());
            if (level < 0)
                continue;
            qbBookmarkIndex::Target heading;
            heading.documentId = documentId;
            heading.text = ParagraphText(paragraph);
            heading.number = numberOf(paragraph);
            heading.level = level;
            heading.section = sectionOrder;
            heading.position = TopLevelPosition(buffer, paragraph);
            if (!heading.number.empty())
                chapter = heading.number;
            heading.chapter = chapter;
            index.m_headings.push_back(heading);
            continue;
        }
        if (!IsSpecialObject(object, "bookmark"))
            continue;
        const wxString name = wxRichTextBookmarkObjectTemplate::GetBookmarkName(
            wxRichTextSpecialObject(object, wxString()));
        if (name.empty() || index.m_bookmarks.count(name))
            continue;
        wxRichTextParagraph* paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);
        qbBookmarkIndex::Target target;
        target.documentId = documentId;
        target.text = ParagraphText(paragraph);
        if (paragraph) {
            target.level = outline.FindLevelForStyle(paragraph->GetAttributes().GetParagraphStyleName());
            if (target.level >= 0) {
                target.number = numberOf(paragraph);
            } else {
                target.number = qbRichTextCrossRefFieldTemplate::ListNumberText(paragraph, false);
                target.listNumbers = qbRichTextCrossRefFieldTemplate::ListNumberText(paragraph, true);
            }
        }
        target.section = sectionOrder;
        target.position = TopLevelPosition(buffer, object);
        target.chapter = chapter;
        index.m_bookmarks.emplace(name, target);
    }
}

} // namespace

void InitBookmarkIndex(qbBookmarkIndex& index)
{
    index.m_bookmarks.clear();
    index.m_headings.clear();
    index.m_stringTable = nullptr;
    index.m_pass = 0;
    index.m_fields = qbFieldUpdateContext();
}

int UpdateAllFields(wxRichTextParagraphLayoutBox& container)
{
    int changed = 0;
    std::vector<wxRichTextField*> fields;
    wxRichTextObjectIterator walk;
    walk.Init(&container, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject())
        if (auto* field = wxDynamicCast(walk.GetObject(), wxRichTextField))
            fields.push_back(field);
    wxRichTextBuffer* buffer = container.GetBuffer();
    for (wxRichTextField* field : fields)
        if (field->UpdateField(buffer))
            ++changed;
    for (wxRichTextObject* holder : ContentHolders(container))
        VisitSpecialObjectContent(holder, [&](wxRichTextParagraphLayoutBox& content) {
            const int inside = UpdateAllFields(content);
            changed += inside;
            return inside > 0;
        });
    return changed;
}

int UpdateBookFieldsInContainer(wxRichTextParagraphLayoutBox& container, qbFieldUpdateContext& context,
                                const wxRichTextOutlineStyle* outline)
{
    int changed = 0;
    wxRichTextBuffer* buffer = container.GetBuffer();
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    // Collected first: a refresh rewrites a field's properties, never the tree.
    std::vector<wxRichTextObject*> objects;
    wxRichTextObjectIterator walk;
    walk.Init(&container, wxRichTextObjectIterator::Descend | wxRichTextObjectIterator::AllObjects);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject())
        objects.push_back(walk.GetObject());
    for (wxRichTextObject* object : objects) {
        if (auto* paragraph = wxDynamicCast(object, wxRichTextParagraph)) {
            const int level =
                outline ? outline->FindLevelForStyle(paragraph->GetAttributes().GetParagraphStyleName()) : -1;
            if (level >= 0)
                context.HeadingMet(level, paragraph->GetAttributes().GetBulletText());
            continue;
        }
        auto* field = wxDynamicCast(object, wxRichTextField);
        if (!field)
            continue;
        auto* kind = registry ? wxDynamicCast(registry->FindTemplate(field->GetFieldType()),
                                              qbRichTextMultiPurposeFieldTemplate)
                              : nullptr;
        if (kind ? kind->RefreshValue(field, context) : field->UpdateField(buffer))
            ++changed;
    }
    for (wxRichTextObject* holder : ContentHolders(container))
        VisitSpecialObjectContent(holder, [&](wxRichTextParagraphLayoutBox& content) {
            const int inside = UpdateBookFieldsInContainer(content, context, outline);
            changed += inside;
            return inside > 0;
        });
    return changed;
}

int qbBookBuilder::UpdateOutlineNumbering(wxRichTextParagraphLayoutBox& container, std::vector<int>& counters,
                                      wxRichTextSequenceDefinitionList* sequences)
{
    wxRichTextOutlineStyleList& styles = m_project.GetProjectData().m_outlineStyles;
    AddDefaultOutlineStyle(styles);
    return styles.GetItem(0).NumberParagraphs(&container, counters, styles.m_autoNumbering, sequences);
}

void qbBookBuilder::IndexReferences(const tsDocumentList& sections, qbBookmarkIndex& index,
                                std::vector<int>& counters)
{
    wxRichTextOutlineStyleList& styles = m_project.GetProjectData().m_outlineStyles;
    AddDefaultOutlineStyle(styles);
    int order = 0;
    wxString chapter;
    for (tsDocument* document : sections) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        if (!section)
            continue;
        SectionText text(section);
        if (text.IsRead())
            IndexSectionText(styles.GetItem(0), styles.m_autoNumbering, text.GetBuffer(), section->GetId(),
                             order++, index, counters, chapter);
    }
}

int qbBookBuilder::UpdateFieldsInBuffer(qbBookmarkIndex& index, wxRichTextSequenceDefinitionList* sequences,
                                    wxRichTextParagraphLayoutBox& container, tsDocument*, long)
{
    qbFieldUpdateContext& context = index.m_fields;
    context.m_sequences = sequences;
    context.m_stringTable = index.m_stringTable;
    context.m_pageNumbers = qbRichTextCrossRefFieldTemplate::WantsPageNumbers(&m_project);
    context.m_outline = qbRichTextCrossRefFieldTemplate::ProjectOutlineStyle(&m_project);
    context.m_pass = index.m_pass;
    for (const auto& bookmark : index.m_bookmarks) {
        qbFieldUpdateContext::Target& target = context.m_bookmarks[bookmark.first];
        target.text = bookmark.second.text;
        target.number = bookmark.second.number;
        target.listNumbers = bookmark.second.listNumbers;
        target.level = bookmark.second.level;
        target.section = bookmark.second.section;
        target.position = bookmark.second.position;
        target.chapter = bookmark.second.chapter;
    }
    for (const qbBookmarkIndex::Target& heading : index.m_headings) {
        qbFieldUpdateContext::Target& target = context.m_headings[heading.text];
        target.text = heading.text;
        target.number = heading.number;
        target.level = heading.level;
        target.section = heading.section;
        target.position = heading.position;
        target.chapter = heading.chapter;
    }
    wxRichTextOutlineStyleList& styles = m_project.GetProjectData().m_outlineStyles;
    AddDefaultOutlineStyle(styles);
    return UpdateBookFieldsInContainer(container, context, &styles.GetItem(0));
}

bool qbBookBuilder::UpdateBookFields()
{
    tsDocumentList sections;
    std::vector<int> depths;
    m_project.GetBookSections(sections, depths);
    // Every section stays loaded for the whole update, so that later passes see earlier changes.
    std::vector<std::unique_ptr<SectionText>> texts;
    for (tsDocument* document : sections)
        if (auto* section = wxDynamicCast(document, qbTextSectionScrap)) {
            auto text = std::make_unique<SectionText>(section);
            if (text->IsRead())
                texts.push_back(std::move(text));
        }

    std::vector<int> counters;
    ResetLevelCounters(counters);
    qbBookmarkIndex index;
    InitBookmarkIndex(index);
    // The index is taken from the texts read above: reading every section again would double the
    // update's decoding.
    std::vector<int> indexCounters = counters;
    wxRichTextOutlineStyleList& styles = m_project.GetProjectData().m_outlineStyles;
    AddDefaultOutlineStyle(styles);
    int order = 0;
    wxString chapter;
    for (auto& text : texts)
        IndexSectionText(styles.GetItem(0), styles.m_autoNumbering, text->GetBuffer(), text->GetSection()->GetId(),
                         order++, index, indexCounters, chapter);
    index.m_stringTable = m_project.GetStringTableInForce();
    // Beside the index, the book's concordance names the places the index does not keep: text known
    // by its identifier, reference objects and named fields.
    wxRichTextConcordance concordance;
    std::vector<int> concordanceCounters(10, 0);
    order = 0;
    for (auto& text : texts) {
        concordance.AddBuffer(&text->GetBuffer(), order, 0, &styles.GetItem(0), concordanceCounters,
                              wxRICHTEXT_CONCORDANCE_ANCHORS | wxRICHTEXT_CONCORDANCE_FIELDS |
                                  wxRICHTEXT_CONCORDANCE_HEADINGS);
        concordance.AppendSectionOrder(order++);
    }
    concordance.Reindex();
    concordance.m_stringTable = index.m_stringTable;
    index.m_fields.m_concordance = &concordance;

    wxRichTextSequenceDefinitionList& sequences = m_project.GetProjectData().m_sequenceDefinitions;
    for (int pass = 0; pass < kMaximumFieldPasses; ++pass) {
        index.m_pass = pass;
        concordance.m_pass = pass;
        index.m_fields.m_sequences = &sequences;
        index.m_fields.StartPass(pass);
        std::vector<int> running = counters;
        bool anyChange = false;
        int order = 0;
        for (auto& text : texts) {
            index.m_fields.m_section = order++;
            wxRichTextBuffer& buffer = text->GetBuffer();
            const int changes = UpdateOutlineNumbering(buffer, running, &sequences) +
                                UpdateFieldsInBuffer(index, &sequences, buffer, text->GetSection(), 0);
            if (changes > 0) {
                text->Changed();
                anyChange = true;
            }
        }
        if (!anyChange)
            break;
    }
    index.m_fields.m_concordance = nullptr;
    if (qbDecodedSectionTexts* decoded = qbDecodedSectionTexts::GetCurrent())
        for (auto& text : texts)
            text->HandOver(*decoded);
    return true;
}

int qbBookBuilder::ConvertDrawingObjects(const qbBuildConfiguration& configuration,
                                     const qbSectionSourceMap& sourceMap, tsDocument* document,
                                     wxRichTextParagraphLayoutBox& container,
                                     wxRichTextObject* containingObject, const wxRichTextLineNumbers* numbers,
                                     int mode)
{
    // An unset option reads as its default, "Never".
    const wxString when = configuration.GetString("SVG conversion");
    if ((when.empty() || when == "Never") && !(mode & 1))
        return 0;
    std::vector<wxRichTextObject*> objects;
    wxRichTextObjectIterator walk;
    walk.Init(&container, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject())
        if (IsSpecialObject(walk.GetObject()))
            objects.push_back(walk.GetObject());

    int converted = 0;
    for (wxRichTextObject* object : objects) {
        if (object->GetProperties().GetPropertyString("object-name") == "drawing-object") {
            wxString error;
            if (ConvertDrawingSVGToPNG(configuration, object, error, mode) > 0) {
                ++converted;
            } else if (!error.empty()) {
                if (numbers) {
                    const qbMessagePlace place{sourceMap, *numbers, document ? document->GetId() : -1};
                    AddLocatedMessage(
                        m_project, place, object, containingObject, ebEpubError::Warning, error, error,
                        _("Something went wrong with SVG to PNG conversion. Please check settings in "
                          "Preferences/Helpers and in your configuration."),
                        wxArrayString());
                } else {
                    wxLogError("%s", error);
                }
            }
            continue;
        }
        if (SpecialObjectHasContent(object))
            VisitSpecialObjectContent(object, [&](wxRichTextParagraphLayoutBox& content) {
                const int inside =
                    ConvertDrawingObjects(configuration, sourceMap, document, content, object, numbers, mode);
                converted += inside;
                return inside > 0;
            });
    }
    return converted;
}

bool qbBookBuilder::UpdateDrawingObjects(const qbBuildConfiguration& configuration, int mode)
{
    tsDocumentList sections;
    std::vector<int> depths;
    m_project.GetBookSections(sections, depths);
    const qbSectionSourceMap sourceMap("(unknown)");
    for (tsDocument* document : sections) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        if (!section)
            continue;
        // Unsaved edits go in first, so that storing the converted text keeps them.
        if (section->IsLoaded() && section->IsModified())
            section->Save(tsSAVE_NO_PROMPT);
        SectionText text(section);
        if (!text.IsRead())
            continue;
        if (ConvertDrawingObjects(configuration, sourceMap, section, text.GetBuffer(), nullptr, nullptr, mode) >
            0) {
            text.Changed();
            section->Save(tsSAVE_NO_PROMPT);
        }
    }
    return true;
}

bool qbBookBuilder::GetHyphenationTable(const qbBuildConfiguration* configuration,
                                    std::map<wxString, wxString>& words)
{
    const wxString projectTables =
        configuration ? configuration->GetString("Project hyphenation table") : wxString();
    const wxString globalTables =
        configuration ? configuration->GetString("Global hyphenation table") : wxString();
    wxStringTable table;
    const wxStringTable* result = &table;
    m_project.BuildStringTable(table, result, projectTables, globalTables, false);
    if (result)
        for (size_t i = 0; i < result->GetCount(); ++i)
            words[result->GetName(i)] = result->GetValue(i);
    return !words.empty();
}
