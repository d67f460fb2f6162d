#pragma once

#include <functional>

// HTML elements placed in the text: a start object before the wrapped content and, for elements with an
// end tag, an end object after it, both fields of this template. The element's attributes travel as
// properties of the start object; a pair is matched by its "TagId" when both carry one, else by nesting.

#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

class wxRichTextHTMLTagDescription;

class wxRichTextFormattingDialog;

class wxRichTextHTMLElementTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    // Registers the "element" field type.
    wxRichTextHTMLElementTemplate();
    wxRichTextHTMLElementTemplate(const wxRichTextHTMLElementTemplate& other)
        : wxRichTextSpecialObjectTemplate(other)
    {
    }

    wxRichTextSpecialObjectTemplate* Clone() const override { return new wxRichTextHTMLElementTemplate(*this); }

    // Unlike the base, objects without an icon are made too.
    wxRichTextObject* CreateObject(const wxRichTextSpecialObject& special,
                                   const wxRichTextAttr& attributes) override;
    // Applying an element to a range wraps the range in a new start and end pair.
    bool WriteToControl(wxRichTextCtrl* control, const wxRichTextRange& range,
                        const wxRichTextSpecialObject& special, const wxRichTextAttr& attributes) override;
    // The tag's own editor when its description has one; the "Object Properties" dialog otherwise.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special, const wxRichTextRange& range,
                        wxRichTextObject* object) override;
    // The "Object Properties" dialog on the element (an end object edits its start): the Object page
    // (tag, style, "&Delete Object"), the Advanced page with every described property, and the
    // formatting pages the tag asks for. OK applies the changes as one "Change Object Properties"
    // step. True when OK was chosen or the element was deleted.
    static bool EditElementProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                                      const wxRichTextRange& range, wxRichTextObject* object);
    // Runs the dialog modally; tests answer it. Null restores the modal run.
    using ElementDialogRunner = std::function<int(wxRichTextFormattingDialog& dialog)>;
    static void SetElementDialogRunner(ElementDialogRunner runner);
    bool CanEditProperties(wxRichTextObject* object) const override;
    // Start objects with described properties.
    bool HasTooltip(wxRichTextObject* object) const override;
    // A table of the object's described properties; "" when it has none or there is no property registry.
    wxString GetTooltipHTML(wxRichTextObject* object, const wxColour& background,
                            const wxColour& text) const override;
    bool GetBookmarks(const wxRichTextSpecialObject& special, wxArrayString& bookmarks) const override;
    wxString GetMenuLabel() const override;
    // "&" and the object's "Tag" with its first letter upper-cased.
    wxString GetObjectMenuLabel(const wxRichTextSpecialObject& special) const override;
    wxColour GetBackgroundColour() const override;

    // Always written in the writer's own passes; before or after the paragraph for block-level tags and
    // for pairs that span paragraphs.
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    bool CanExportHTML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportODT(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportText(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportSSML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    // The start or end tag for the writer's level; "" for tags it leaves out or does not know.
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetHTMLEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                        int context) override;
    // Only a word-break opportunity has an OpenDocument form: a zero-width space.
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    wxString GetODTEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context) override;
    wxString GetSSMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextSSMLHandler* writer) override;

    // "<" and the tag with id, class, attributes and style from the object's properties and attributes.
    static wxString WriteElementStartTag(const wxRichTextHTMLTagDescription* description,
                                         const wxRichTextProperties& properties,
                                         const wxRichTextAttr& attributes, const wxString& tag, int flags,
                                         wxRichTextParagraphLayoutBox* buffer, wxRichTextHTMLAdvHandler* writer,
                                         bool selfClosing);

    // A start object and/or an end object around the range (either end may be -1); both together are one
    // undoable step and share a new tag id. The caret ends just behind the start object, or behind the
    // end object when only that was written. False for (-1, -1).
    virtual bool InsertElement(wxRichTextCtrl* control, const wxRichTextRange& range,
                               wxRichTextProperties properties, const wxRichTextAttr& attributes);
    // An unattached start or end object of the tag for importers; null when the template cannot make a
    // valid special object.
    wxRichTextField* CreateElementField(const wxString& tag, bool isStart, const wxString& tagId);

    // Twelve upper-case hexadecimal digits.
    static wxString MakeTagId();

protected:
    // Sets the name and label and registers the field type; derived templates run it first.
    void InitElementTemplate();
};

// A new paragraph in the given style holding the start or end object of the tag (with "Epub type" when
// one is given), inserted into the container before the object, or appended when there is none. Null,
// and nothing inserted, when the "element" kind is not registered.
wxRichTextField* InsertHTMLElementParagraph(const wxString& tag, bool isStart, wxRichTextParagraphLayoutBox* container,
                                               wxRichTextObject* before, const wxString& paragraphStyle,
                                               const wxString& epubType);

// Start and end objects: "StartTag" or "EndTag" is "yes".
bool IsElementStart(const wxRichTextObject* object);
bool IsElementEnd(const wxRichTextObject* object);

// The partner of a start object: an end object with the same non-empty tag id wherever it lies, else the
// one balancing the nesting of elements of the same tag in the container.
wxRichTextField* FindMatchingEndTag(wxRichTextObject* start);
// The first end object of the same tag with an equal tag id (two empty ids are equal) after the start, in
// its container and then, for a nested container, in the whole buffer.
wxRichTextField* FindEndTagById(wxRichTextObject* start);
// The first start object of the same tag with an equal tag id, from the beginning of the end object's
// container and then, for a nested container, of the whole buffer.
wxRichTextField* FindStartTagById(wxRichTextObject* end);
// The nearest earlier start object of the same tag in the end object's paragraph whose tag id does not
// contradict the end's.
wxRichTextField* FindStartTagInParagraph(wxRichTextObject* end);
// The tag description's answer; false when the tag is not described.
bool ElementHasEndTag(const wxRichTextObject* object);
// Removes the object and its partner through the control as one undoable step, the end object first;
// the content between them stays.
bool DeleteElement(wxRichTextCtrl* control, wxRichTextObject* object);
// The same without a control or undo.
bool DeleteElementRanges(wxRichTextParagraphLayoutBox* container, wxRichTextObject* object);
// Selects the element with its content when its end lies in the same container, else the object alone.
bool SelectElement(wxRichTextCtrl* control, wxRichTextObject* object);
// Only white space, and element objects when the object's tag does not count them as content, stand
// before (after) the object in its paragraph; true outside a paragraph.
bool IsAtParagraphStart(wxRichTextObject* object);
bool IsAtParagraphEnd(wxRichTextObject* object);
// The text drawn inside an element object for the label mode: 1 the tag and the described properties,
// 3 the described properties alone, any other mode the tag.
wxString FormatElementLabel(const wxString& tag, int mode, const wxRichTextProperties& properties);
// The special objects' look on the element background; every tag description starts from it.
wxRichTextAttr& MakeDefaultTagDisplayAttributes(wxRichTextAttr& attributes);
