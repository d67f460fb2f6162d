#include "build/prepare/BookFields.h"
#include "build/qbBookBuilder.h"

#include "build/DecodedSectionTexts.h"
#include "build/SectionBookFile.h"
#include "build/prepare/LocatedMessage.h"
#include "documents/qbTextSectionScrap.h"
#include "project/ebEpubError.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextConcordance.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxStringTable.h"

#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/log.h>

#include <memory>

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

} // namespace

// The text of one book section while the fields of the book are updated: the editor's own
// buffer when the section is shown in one, else a copy of its stored content, written back when
// it changed. Sections loaded here are put away again at the end of the update; inside a
// compile their stored bytes go as soon as the copy is decoded (the update holds every section's
// copy at once, and the bytes of a whole book beside them would be a sixth of the compile's
// memory), to be read again only for storing a change; the page takes the copy and the style
// sheet it was read with.
class qbSectionFieldText
{
public:
    // forPages: the copy is handed over to the pages of a compile, so the section may go early.
    qbSectionFieldText(qbTextSectionScrap* section, bool forPages)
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
        // Only a compile's pages take the copies; elsewhere letting go early would only cost a copy
        // of the sheet and a second read of each section that changes.
        if (forPages && m_read && m_loadedHere && !section->IsModified() &&
            qbDecodedSectionTexts::ReadStoredContent(*section, m_stored)) {
            // Putting the section away empties its style sheet, which the copy still uses.
            m_sheet = std::make_unique<wxRichTextStyleSheet>(*section->GetStyleSheet());
            m_own->SetStyleSheet(m_sheet.get());
            m_putAway = section->UnloadContent();
            // Put away, it is no longer held here: whoever loads it next owns that load.
            m_loadedHere = !m_putAway;
        }
    }
    ~qbSectionFieldText()
    {
        if (m_own)
            m_own->SetStyleSheet(nullptr);
        if (m_loadedHere && m_section->IsLoaded() && !m_section->IsModified())
            m_section->UnloadContent();
    }
    qbSectionFieldText(const qbSectionFieldText&) = delete;
    qbSectionFieldText& operator=(const qbSectionFieldText&) = delete;

    bool IsRead() const { return m_read; }
    qbTextSectionScrap* GetSection() const { return m_section; }
    wxRichTextBuffer& GetBuffer() { return m_ctrl ? m_ctrl->GetBuffer() : *m_own; }

    // A copy read from the stored content and left as it was read is what the section's page
    // would decode again; a section still loaded here stays loaded for that page, which puts it
    // away. One put away already is never unloaded by its page: anything loaded since is not ours.
    void HandOver(qbDecodedSectionTexts& texts)
    {
        if (!m_read || m_ctrl || m_changed)
            return;
        const bool kept = m_putAway ? texts.Keep(*m_section, std::move(m_own), m_stored, std::move(m_sheet))
                                    : texts.Keep(*m_section, std::move(m_own), m_loadedHere);
        if (kept)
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
            // Nothing is stored over what could not be read, and the changed copy is not handed to
            // the page as the stored text: the page is made from what is stored, and says so.
            if (m_unstored)
                return;
            if (!TakeBackSection()) {
                m_unstored = true;
                m_changed = true;
                ReportUnstored();
                return;
            }
            m_section->StoreFromBuffer(*m_own);
        }
        m_section->SetModified(true);
        m_changed = true;
    }

private:
    // The section read again, as it was when its copy was decoded, with the styles the copy has
    // gathered since. False when it cannot be read, or holds something else by now: loaded and
    // changed by someone since, or stored anew; the copy is then not stored over it.
    bool TakeBackSection()
    {
        if (!m_putAway)
            return true;
        if (m_section->IsLoaded()) {
            if (m_section->IsModified())
                return false;
        } else {
            // Content that cannot be read leaves the section loaded and empty: it is put away again.
            const bool loaded = m_section->LoadContent();
            m_loadedHere = m_section->IsLoaded();
            if (!loaded || !m_loadedHere)
                return false;
        }
        if (!qbDecodedSectionTexts::HoldsStoredContent(*m_section, m_stored))
            return false;
        m_putAway = false;
        if (wxRichTextStyleSheet* own = m_section->GetStyleSheet()) {
            *own = *m_sheet;
            m_own->SetStyleSheet(own);
        }
        m_sheet.reset();
        return true;
    }

    void ReportUnstored() const
    {
        auto* project = wxDynamicCast(m_section->GetProject(), qbProject);
        if (!project)
            return;
        AddSectionMessage(
            *project, ebEpubError::Error,
            wxString::Format(_("the fields and heading numbers of document %s could not be brought up to date, "
                               "because its content could not be read again as it was to store them; its "
                               "page shows them as they were stored."),
                             m_section->GetTitle()),
            "the fields and heading numbers of document %s could not be brought up to date, because its content "
            "could not be read again as it was to store them; its page shows them as they were stored.",
            wxString(), static_cast<int>(m_section->GetId()));
    }

    qbTextSectionScrap* m_section;
    tsRichTextEditorCtrl* m_ctrl = nullptr;
    std::unique_ptr<wxRichTextBuffer> m_own;
    std::unique_ptr<wxRichTextStyleSheet> m_sheet;
    qbDecodedSectionTexts::StoredContent m_stored;
    bool m_read = false;
    bool m_loadedHere = false;
    bool m_putAway = false;
    bool m_changed = false;
    // The update's change could not be stored; reported once.
    bool m_unstored = false;
};

qbBookmarkIndex::qbBookmarkIndex() = default;
qbBookmarkIndex::~qbBookmarkIndex() = default;

void InitBookmarkIndex(qbBookmarkIndex& index)
{
    index.m_fields = qbFieldUpdateContext();
    index.m_concordance.Clear();
    index.m_texts.clear();
    index.m_stringTable = nullptr;
    index.m_pass = 0;
    index.m_comingNumberChanges = 0;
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
    const wxRichTextOutlineStyle& outline = styles.GetItem(0);
    InitBookmarkIndex(index);
    // The texts are handed over to the pages at the end of the update only inside a compile.
    const bool forPages = qbDecodedSectionTexts::GetCurrent() != nullptr;
    for (tsDocument* document : sections)
        if (auto* section = wxDynamicCast(document, qbTextSectionScrap)) {
            auto text = std::make_unique<qbSectionFieldText>(section, forPages);
            if (text->IsRead())
                index.m_texts.push_back(std::move(text));
        }
    // The numbers the update is about to give the headings, without touching the sections (a copy
    // of every section to number would cost more than the numbering).
    std::vector<int> numbering = counters;
    for (auto& text : index.m_texts)
        index.m_comingNumberChanges +=
            outline.LookAtNumbering(&text->GetBuffer(), numbering, styles.m_autoNumbering,
                                    [&](wxRichTextParagraph* paragraph, const wxRichTextAttr& numbered) {
                                        index.m_fields.m_comingNumbers[paragraph] = numbered.GetBulletText();
                                    });
    FillConcordance(index, outline, counters);
    index.m_fields.m_concordance = &index.m_concordance;
}

void qbBookBuilder::FillConcordance(qbBookmarkIndex& index, const wxRichTextOutlineStyle& outline,
                                    std::vector<int>& counters)
{
    index.m_concordance.Clear();
    for (auto& text : index.m_texts) {
        const int id = static_cast<int>(text->GetSection()->GetId());
        index.m_concordance.AddBuffer(&text->GetBuffer(), id, 0, &outline, counters,
                                      wxRICHTEXT_CONCORDANCE_ANCHORS | wxRICHTEXT_CONCORDANCE_FIELDS |
                                          wxRICHTEXT_CONCORDANCE_HEADINGS);
        index.m_concordance.AppendSectionOrder(id);
    }
    index.m_concordance.Reindex();
}

int qbBookBuilder::UpdateFieldsInBuffer(qbBookmarkIndex& index, wxRichTextSequenceDefinitionList* sequences,
                                    wxRichTextParagraphLayoutBox& container, tsDocument* document, long)
{
    qbFieldUpdateContext& context = index.m_fields;
    context.m_sequences = sequences;
    context.m_stringTable = index.m_stringTable;
    context.m_pageNumbers = qbRichTextCrossRefFieldTemplate::WantsPageNumbers(&m_project);
    context.m_outline = qbRichTextCrossRefFieldTemplate::ProjectOutlineStyle(&m_project);
    context.m_pass = index.m_pass;
    context.m_concordance = &index.m_concordance;
    context.m_section = document ? static_cast<int>(document->GetId()) : -1;
    index.m_concordance.m_pass = index.m_pass;
    index.m_concordance.m_stringTable = index.m_stringTable;
    wxRichTextOutlineStyleList& styles = m_project.GetProjectData().m_outlineStyles;
    AddDefaultOutlineStyle(styles);
    return UpdateBookFieldsInContainer(container, context, &styles.GetItem(0));
}

bool qbBookBuilder::UpdateBookFields()
{
    tsDocumentList sections;
    std::vector<int> depths;
    m_project.GetBookSections(sections, depths);
    std::vector<int> counters;
    ResetLevelCounters(counters);
    // Every section stays read for the whole update, so that later passes see earlier changes and
    // the concordance's entries stay valid.
    qbBookmarkIndex index;
    std::vector<int> indexCounters = counters;
    IndexReferences(sections, index, indexCounters);
    index.m_stringTable = m_project.GetStringTableInForce();

    wxRichTextSequenceDefinitionList& sequences = m_project.GetProjectData().m_sequenceDefinitions;
    // Looking at the numbering walked the same headings from the same counters: when it found every
    // number in place, numbering them in the first pass would change nothing, unless a heading
    // restarts a sequence as it is numbered (the fields after it count from there).
    bool restarts = false;
    for (size_t i = 0; i < sequences.GetCount(); ++i)
        restarts = restarts || sequences.Item(i).m_restartAtLevel != -1;
    const bool numbersInPlace = index.m_comingNumberChanges == 0 && !restarts;
    for (int pass = 0; pass < kMaximumFieldPasses; ++pass) {
        index.m_pass = pass;
        index.m_fields.m_sequences = &sequences;
        index.m_fields.StartPass(pass);
        std::vector<int> running = counters;
        bool anyChange = false;
        for (auto& text : index.m_texts) {
            wxRichTextBuffer& buffer = text->GetBuffer();
            const int numbered = pass == 0 && numbersInPlace ? 0 : UpdateOutlineNumbering(buffer, running, &sequences);
            const int changes = numbered + UpdateFieldsInBuffer(index, &sequences, buffer, text->GetSection(), 0);
            if (changes > 0) {
                text->Changed();
                anyChange = true;
            }
        }
        if (!anyChange)
            break;
        // A copied field given a new name in this pass: its entries, and those of a note's own
        // text, would still answer to the old name, so the concordance is filled again.
        if (index.m_fields.TakeRenamed()) {
            wxRichTextOutlineStyleList& styles = m_project.GetProjectData().m_outlineStyles;
            AddDefaultOutlineStyle(styles);
            std::vector<int> refill = counters;
            FillConcordance(index, styles.GetItem(0), refill);
        }
    }
    index.m_fields.m_concordance = nullptr;
    if (qbDecodedSectionTexts* decoded = qbDecodedSectionTexts::GetCurrent())
        for (auto& text : index.m_texts)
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
        qbSectionFieldText text(section, false);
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
