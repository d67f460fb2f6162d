#pragma once

// The program's computed field kinds: dates, page numbers and counts, page references, print book
// page numbers, sequence numbers (captions), cross-references, tables of contents, alphabetical
// indexes, chapters, variables and soft hyphens. Their values are
// recomputed by the book's field update, which walks the sections in book order with one
// qbFieldUpdateContext.

#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"

#include <utility>
#include <vector>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

class qbProject;
class wxRichTextConcordance;
class wxRichTextOutlineStyle;
class wxRichTextParagraph;
class wxRichTextObject;
class wxRichTextSequenceDefinitionList;
class wxStringTable;

// What the field update knows of the book while it walks it: the sequence counters, the headings
// met so far and the book's concordance, in which cross-references look their targets up.
class qbFieldUpdateContext
{
public:
    struct Target
    {
        // The text of the paragraph that holds the target or is the heading; for a sequence field,
        // the caption text after the number.
        wxString text;
        // A heading's number; a sequence field's number without context.
        wxString number;
        // A sequence field's chapter prefix and category.
        wxString context;
        // For a target in a numbered list, its number after the numbers of the list levels that
        // enclose it ("3(a) (i)"); empty elsewhere.
        wxString listNumbers;
        wxString category;
        // A sequence field's shown value.
        wxString value;
        int level = -1;
        // Where the target lies: its section (as the concordance numbers it) and the index of its
        // top-level paragraph in the section's text; -1 when unknown.
        int section = -1;
        int position = -1;
        // The number of the nearest numbered heading at or before the target; empty when none.
        wxString chapter;
    };

    // Counters start again from 0 and no heading has been met.
    void StartPass(int pass);
    // A heading of the outline level (0 the top) with its number as shown.
    void HeadingMet(int level, const wxString& number);
    // "below" when the target comes after the place (or is the place itself), else "above".
    bool IsBelow(const Target& target, int position) const;

    // The section being updated, under the number the concordance gives it; -1 outside a book
    // update.
    int m_section = -1;
    // The number of the last numbered heading met in this pass.
    wxString m_chapter;
    // The book's anchors, fields and headings; not owned, none outside a book update.
    wxRichTextConcordance* m_concordance = nullptr;
    bool m_renamed = false;
    // The numbers this update gives the book's headings, which a heading not yet renumbered in
    // this pass does not show yet.
    std::unordered_map<const wxRichTextParagraph*, wxString> m_comingNumbers;
    // The target the concordance knows under the name, in the section (a document id, -1 for any)
    // first, kinds tried as the type asks, then a sequence field, then anything of the name; false
    // when it knows none.
    bool FindConcordanceTarget(const wxString& name, int section, const wxString& type, Target& target) const;
    // A field that took a new name is found under it from now on.
    void ObjectRenamed(wxRichTextObject* object, const wxString& name);
    // Whether a field was renamed since the last call.
    bool TakeRenamed()
    {
        const bool renamed = m_renamed;
        m_renamed = false;
        return renamed;
    }

    int m_pass = 0;
    wxRichTextSequenceDefinitionList* m_sequences = nullptr;
    // The build's string table for the words of cross-references; none outside a build.
    const wxStringTable* m_stringTable = nullptr;
    // Whether the configuration asks for the printed book's page numbers in place of "here".
    bool m_pageNumbers = false;
    // The project's outline style, whose separators frame a heading's number; not owned.
    const wxRichTextOutlineStyle* m_outline = nullptr;
    // Sequence names met in this pass: a second field of the same name is a copy and is renamed.
    std::set<wxString> m_sequenceNamesThisPass;
    // The numbers of the last headings met, by level.
    std::map<int, wxString> m_headingNumbers;
    // Categories whose counter restarts at their next field because a heading of their restart level
    // came first.
    std::set<wxString> m_pendingRestarts;

private:
    // The number the heading shows once the update has run.
    wxString HeadingNumber(const wxRichTextParagraph* paragraph) const;
    // What the field shows of the object the concordance entry stands for.
    void DescribeTarget(wxRichTextObject* object, int item, const wxString& type, Target& target) const;
};

class qbRichTextMultiPurposeFieldTemplate : public wxRichTextMultiPurposeFieldTemplate
{
public:
    qbRichTextMultiPurposeFieldTemplate() = default;
    qbRichTextMultiPurposeFieldTemplate(const qbRichTextMultiPurposeFieldTemplate& other) = default;

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new qbRichTextMultiPurposeFieldTemplate(*this);
    }

    // The link chooser for "xref" properties.
    bool EditCustomProperty(wxWindow* parent, tlProperties& objectProperties, const tlProperty& property,
                            const wxVariant& oldValue, wxVariant& newValue) override;
    bool HasCustomPropertyEditor(const tlProperty& property) const override;

    // Recomputes the field's value during the book's field update; true when the field changed.
    virtual bool RefreshValue(wxRichTextField* field, qbFieldUpdateContext& context);

protected:
    // Sets name and label and registers the field type of the name.
    void InitKind(const wxString& name, const wxString& label);
    // For kinds with a dialog of their own, which answers its modal result and on OK leaves its
    // choice in the properties: OK inserts the field at the caret, or changes the edited one, as one
    // undoable step; the Property View result falls back to the generic field dialog.
    bool InsertWithOwnDialog(wxRichTextCtrl* control, const wxString& caption, tlProperties& properties,
                             const std::function<int(tlProperties&)>& run);
    bool EditWithOwnDialog(wxRichTextCtrl* control, wxRichTextSpecialObject& special, const wxRichTextRange& range,
                           wxRichTextObject* object, const std::function<int(tlProperties&)>& run);

private:
    wxDECLARE_CLASS(qbRichTextMultiPurposeFieldTemplate);
};

#define QB_FIELD_KIND_CLASS(className)                                                                       \
public:                                                                                                      \
    className();                                                                                             \
    className(const className& other) = default;                                                             \
    wxRichTextSpecialObjectTemplate* Clone() const override                                                  \
    {                                                                                                        \
        return new className(*this);                                                                         \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    wxDECLARE_CLASS(className);                                                                              \
                                                                                                             \
public:

class qbRichTextDateFieldTemplate : public qbRichTextMultiPurposeFieldTemplate
{
    QB_FIELD_KIND_CLASS(qbRichTextDateFieldTemplate)
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    bool DrawsAsText() const override { return true; }
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;
    bool DefineProperties(tlProperties* objectProperties, const wxString& typeName, tlProperties& properties,
                          tlProperties* dialogProperties, int mode) override;
    bool UpdateObjectName(tlProperties& objectProperties) override;
    bool PrepareInsertion(wxRichTextCtrl* control, const wxString& caption,
                          tlProperties& objectProperties) override;
    bool RefreshValue(wxRichTextField* field, qbFieldUpdateContext& context) override;
    // The date format dialog.
    bool InsertFieldInteractively(wxRichTextCtrl* control, const wxString& caption) override;
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special, const wxRichTextRange& range,
                        wxRichTextObject* object) override;

    // The date text formatted with the keyword format; "(invalid date)" when it does not parse.
    static wxString FormatDateText(const wxString& date, const wxString& format);
};

class qbRichTextPageNumFieldTemplate : public qbRichTextMultiPurposeFieldTemplate
{
    QB_FIELD_KIND_CLASS(qbRichTextPageNumFieldTemplate)
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;
    bool DefineProperties(tlProperties* objectProperties, const wxString& typeName, tlProperties& properties,
                          tlProperties* dialogProperties, int mode) override;
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;

protected:
    // For the kinds that share this one's behaviour under their own name.
    qbRichTextPageNumFieldTemplate(const wxString& name, const wxString& label) { InitKind(name, label); }
};

class qbRichTextPageCountFieldTemplate : public qbRichTextPageNumFieldTemplate
{
    QB_FIELD_KIND_CLASS(qbRichTextPageCountFieldTemplate)
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;
};

class qbRichTextCrossRefFieldTemplate : public qbRichTextMultiPurposeFieldTemplate
{
    QB_FIELD_KIND_CLASS(qbRichTextCrossRefFieldTemplate)
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool HasURL(wxRichTextObject*) const override { return true; }
    wxString GetURL(wxRichTextObject* object) const override;
    void SetURL(wxRichTextObject* object, const wxString& url) override;
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    wxColour GetBackgroundColour() const override { return wxColour(226, 226, 226); }
    bool DrawsAsText() const override { return true; }
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;
    bool DefineProperties(tlProperties* objectProperties, const wxString& typeName, tlProperties& properties,
                          tlProperties* dialogProperties, int mode) override;
    bool UpdateObjectName(tlProperties& objectProperties) override;
    bool RefreshValue(wxRichTextField* field, qbFieldUpdateContext& context) override;
    // The cross-reference dialog over the book's anchors; its Property View falls back to the generic
    // field dialog. The insertion or the change is one undoable step.
    bool InsertFieldInteractively(wxRichTextCtrl* control, const wxString& caption) override;
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special, const wxRichTextRange& range,
                        wxRichTextObject* object) override;

    // The target's name and document id of a link text ("12,name", "doc:12,name" or "#name"); false
    // when it names no target.
    static bool ParseCrossRefLink(const wxString& link, wxString& name, long& documentId);
    // The text the field shows for the target in the format; false when the format cannot be shown.
    // The position is the index of the field's top-level paragraph in its text.
    // Whether the configuration being built, else the current one, writes the printed book's page
    // numbers in cross-references.
    static bool WantsPageNumbers(const qbProject* project);
    // The list number the paragraph shows, its final "." left out; with the levels, preceded by the
    // numbers of the paragraphs before it in the same list at the levels above it. Empty for a
    // paragraph without a list number.
    static wxString ListNumberText(wxRichTextParagraph* paragraph, bool withLevels);
    // The project's first outline style; none without one.
    static const wxRichTextOutlineStyle* ProjectOutlineStyle(const qbProject* project);
    static bool ComputeCrossRefText(const wxString& type, const wxString& format,
                                    const qbFieldUpdateContext::Target& target,
                                    const tlProperties& properties, wxString& text,
                                    const qbFieldUpdateContext* context = nullptr, int position = -1);
};

class qbRichTextSequenceFieldTemplate : public qbRichTextMultiPurposeFieldTemplate
{
    QB_FIELD_KIND_CLASS(qbRichTextSequenceFieldTemplate)
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool HasURL(wxRichTextObject*) const override { return true; }
    wxString GetURL(wxRichTextObject* object) const override;
    void SetURL(wxRichTextObject* object, const wxString& url) override;
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    wxColour GetBackgroundColour() const override { return wxColour(226, 226, 226); }
    bool DrawsAsText() const override { return true; }
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;
    bool DefineProperties(tlProperties* objectProperties, const wxString& typeName, tlProperties& properties,
                          tlProperties* dialogProperties, int mode) override;
    bool UpdateObjectName(tlProperties& objectProperties) override;
    bool RefreshValue(wxRichTextField* field, qbFieldUpdateContext& context) override;

    // The counter moved by the formula: empty adds one, "+n" and "-n" move by n, "n" sets n; any other
    // text leaves it.
    static int ApplyFormula(int counter, const wxString& formula);
};

class qbRichTextPageMapNumFieldTemplate : public qbRichTextMultiPurposeFieldTemplate
{
    QB_FIELD_KIND_CLASS(qbRichTextPageMapNumFieldTemplate)
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool HasURL(wxRichTextObject*) const override { return true; }
    wxString GetURL(wxRichTextObject* object) const override;
    void SetURL(wxRichTextObject* object, const wxString& url) override;
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;
    bool DefineProperties(tlProperties* objectProperties, const wxString& typeName, tlProperties& properties,
                          tlProperties* dialogProperties, int mode) override;
    bool UpdateObjectName(tlProperties& objectProperties) override;
};

class qbRichTextVariableSetFieldTemplate : public qbRichTextMultiPurposeFieldTemplate
{
    QB_FIELD_KIND_CLASS(qbRichTextVariableSetFieldTemplate)
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    wxColour GetBackgroundColour() const override { return wxColour(226, 226, 226); }
    bool DrawsAsText() const override { return true; }
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;
    bool DefineProperties(tlProperties* objectProperties, const wxString& typeName, tlProperties& properties,
                          tlProperties* dialogProperties, int mode) override;
    bool UpdateObjectName(tlProperties& objectProperties) override;
    bool PropertyAffectsOthers(const tlProperties& objectProperties, const wxString& property) const override;
    bool RefreshValue(wxRichTextField* field, qbFieldUpdateContext& context) override;

protected:
    qbRichTextVariableSetFieldTemplate(const wxString& name, const wxString& label) { InitKind(name, label); }
    virtual bool IsSetter() const { return true; }
};

class qbRichTextVariableGetFieldTemplate : public qbRichTextVariableSetFieldTemplate
{
    QB_FIELD_KIND_CLASS(qbRichTextVariableGetFieldTemplate)
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;

protected:
    bool IsSetter() const override { return false; }
};

class qbRichTextSoftHyphenFieldTemplate : public qbRichTextMultiPurposeFieldTemplate
{
    QB_FIELD_KIND_CLASS(qbRichTextSoftHyphenFieldTemplate)
    // Nothing to edit: says what the object is.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    wxRichTextAttr GetDefaultAttributes() const override;
    wxColour GetBackgroundColour() const override { return *wxWHITE; }
    bool DrawsAsText() const override { return true; }
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;
    bool DefineProperties(tlProperties* objectProperties, const wxString& typeName, tlProperties& properties,
                          tlProperties* dialogProperties, int mode) override;
    bool UpdateObjectName(tlProperties& objectProperties) override;
    // No dialog: the hyphen goes in at once.
    bool InsertFieldInteractively(wxRichTextCtrl* control, const wxString& caption) override;
};

class qbRichTextPageRefFieldTemplate : public qbRichTextMultiPurposeFieldTemplate
{
    QB_FIELD_KIND_CLASS(qbRichTextPageRefFieldTemplate)
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool HasURL(wxRichTextObject*) const override { return true; }
    wxString GetURL(wxRichTextObject* object) const override;
    void SetURL(wxRichTextObject* object, const wxString& url) override;
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    wxColour GetBackgroundColour() const override { return wxColour(226, 226, 226); }
    wxRichTextAttr GetDefaultAttributes() const override;
    bool DrawsAsText() const override { return true; }
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;
    bool DefineProperties(tlProperties* objectProperties, const wxString& typeName, tlProperties& properties,
                          tlProperties* dialogProperties, int mode) override;
    bool UpdateObjectName(tlProperties& objectProperties) override;
    // The hyperlink text, through the build's string table during a build.
    bool RefreshValue(wxRichTextField* field, qbFieldUpdateContext& context) override;
};

// Contents and index fields stand for a generated index of the word processor: a labelled box in the
// editor, nothing in HTML, an index declaration in OpenDocument.
class qbRichTextTOCFieldTemplate : public qbRichTextMultiPurposeFieldTemplate
{
    QB_FIELD_KIND_CLASS(qbRichTextTOCFieldTemplate)
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;
    bool DefineProperties(tlProperties* objectProperties, const wxString& typeName, tlProperties& properties,
                          tlProperties* dialogProperties, int mode) override;

    // Carries the field paragraph's page break, master page and restarted page numbering onto the
    // index title: may write an empty paragraph before the index and replace the title's paragraph
    // style by an automatic one based on it.
    static void WritePageStyleParagraph(wxRichTextObject* field, wxRichTextODTHandler* writer,
                                        wxRichTextStyleSheet* styleSheet, wxString& output,
                                        wxString& paragraphStyleName);
    // The name of the contents definition the field names.
    static wxString GetTOCName(const wxRichTextSpecialObject& special);
};

class qbRichTextAlphabeticalIndexFieldTemplate : public qbRichTextMultiPurposeFieldTemplate
{
    QB_FIELD_KIND_CLASS(qbRichTextAlphabeticalIndexFieldTemplate)
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;
    bool DefineProperties(tlProperties* objectProperties, const wxString& typeName, tlProperties& properties,
                          tlProperties* dialogProperties, int mode) override;
};

// Where the word processor generates the bibliography of the cited works: a labelled box in the
// editor, nothing in an e-book (the build makes the book's own bibliography page), a bibliography
// index declaration in OpenDocument. It has no value to recompute.
class qbRichTextBibliographyFieldTemplate : public wxRichTextMultiPurposeFieldTemplate
{
public:
    qbRichTextBibliographyFieldTemplate();
    qbRichTextBibliographyFieldTemplate(const qbRichTextBibliographyFieldTemplate& other) = default;
    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new qbRichTextBibliographyFieldTemplate(*this);
    }

    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    wxColour GetBackgroundColour() const override { return wxColour(228, 228, 228); }
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;
    bool DefineProperties(tlProperties* objectProperties, const wxString& typeName, tlProperties& properties,
                          tlProperties* dialogProperties, int mode) override;

private:
    wxDECLARE_CLASS(qbRichTextBibliographyFieldTemplate);
};

// The current chapter's name or number, filled in by the word processor.
class qbRichTextChapterFieldTemplate : public qbRichTextMultiPurposeFieldTemplate
{
    QB_FIELD_KIND_CLASS(qbRichTextChapterFieldTemplate)
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                    wxString& description) const override;
    bool DefineProperties(tlProperties* objectProperties, const wxString& typeName, tlProperties& properties,
                          tlProperties* dialogProperties, int mode) override;
};

// Creates one template of each kind above and adds it to the registry. Start-up calls it once.
void RegisterFieldTemplates(wxRichTextSpecialObjectTemplates& registry);

// Appends a field of that kind ("page-number", "chapter", ...) with the given field properties to
// the paragraph, as inserting it in the editor would; the paragraph owns it.
wxRichTextField* AppendFieldOfKind(wxRichTextParagraph* paragraph, const wxString& kind,
                                   const std::vector<std::pair<wxString, wxString>>& properties = {});
