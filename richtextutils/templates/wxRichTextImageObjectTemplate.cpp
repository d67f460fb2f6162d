/*
 * Describes the properties of the "image-properties" kind and runs the Picture Properties dialog.
 * EditProperties reads the picture into a working record, hands copies to the dialog's pages, and
 * after OK compares the results with what it read. Style changes are applied to the picture, while
 * a changed image, record, property or note goes into a clone that replaces it, all inside one
 * undo batch. The function that shows the dialog is a single pointer shared by all instances of
 * the class.
 */
#include "richtextutils/templates/wxRichTextImageObjectTemplate.h"

#include "richtextutils/templates/ElementKindSupport.h"
#include "richtextutils/templates/TemplateHelpers.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"
#include "richtextutils/templates/wxRichTextNotesPage.h"
#include "richtextutils/templates/wxRichTextPicturePage.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/textentry.h>

wxIMPLEMENT_CLASS(wxRichTextImageObjectTemplate, wxRichTextSpecialObjectTemplate);

namespace {

const char* const kImagePropertiesTemplate = "image-properties";

int ShowPictureDialog(wxRichTextFormattingDialog& dialog)
{
    return dialog.ShowModal();
}

// Never null, because SetDialogRunner turns null into the default; EditProperties calls it without
// a check.
wxRichTextImageObjectTemplate::DialogRunner g_dialogRunner = ShowPictureDialog;

// The whole layout is invalidated because a picture of another size moves the text around it; a
// repaint alone would draw the old positions.
void RedrawWholeBuffer(wxRichTextCtrl* control)
{
    control->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    control->Refresh();
}

} // namespace

// The names must match those wxRichTextImageInfo reads and writes, letter for letter. Only the
// descriptions are translated; a translated name would no longer find its stored value.
wxRichTextImageObjectTemplate::wxRichTextImageObjectTemplate()
{
    SetName(kImagePropertiesTemplate);
    SetDisplayName("Image properties");
    SetDescription(_("Enhanced properties for an image object."));
    AddProperty("LeftPadding", "", _("The padding to the left of the image."));
    AddProperty("RightPadding", "", _("The padding to the right of the image."));
    AddProperty("TopPadding", "", _("The padding to the top of the image."));
    AddProperty("BottomPadding", "", _("The padding to the bottom of the image."));
    AddProperty("Alt", "", _("Alternative text for this image."));
    AddProperty("Width", "", _("Optional width for this image, for example 90% or 400px."));
    AddProperty("Height", "", _("Optional height for this image, for example 90% or 400px."));
    AddProperty("MaxWidth", "", _("Optional maximum width for this image, for example 90% or 400px."));
    AddProperty("MaxHeight", "", _("Optional maximum height for this image, for example 90% or 400px."));
    AddProperty("PreserveOriginalFormat", "false", _("Whether to preserve the original image format."));
    AddProperty("SVG", "", _("An alternate vector image."));
    AddProperty("Id", "", _("Image identifier."));
    AddProperty("Class", "", _("Image class."));
    // The choices are in the untranslated form that ApplyLegacySizeFields tests for, where "none"
    // sets no float.
    tlProperty* alignment =
        AddProperty("Alignment", "none", _("The alignment, controlling wrapping - left, right or none."));
    if (alignment) {
        alignment->GetChoices().Add("none");
        alignment->GetChoices().Add("left");
        alignment->GetChoices().Add("right");
    }
    AddProperty("URL", "", _("An optional link from this image."));
    AddProperty("Name", "", _("An optional unique name for this image."));
}

// Passing null brings back the modal dialog. The setting lasts until the next call.
void wxRichTextImageObjectTemplate::SetDialogRunner(DialogRunner runner)
{
    g_dialogRunner = runner ? runner : ShowPictureDialog;
}

bool wxRichTextImageObjectTemplate::InsertIntoControl(wxRichTextCtrl*, const wxRichTextRange&,
                                                      wxRichTextSpecialObject&)
{
    return false;
}

bool wxRichTextImageObjectTemplate::EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject&,
                                                   const wxRichTextRange&, wxRichTextObject* object)
{
    // The cast gives null for a null object and for other kinds, including wxRichTextImageField,
    // which derives from the field class.
    auto* picture = wxDynamicCast(object, wxRichTextImage);
    if (!picture || !control)
        return false;
    ObjectSizePageSwitches switches;

    // In an older picture the link attribute names the special object, and the real target is kept
    // inside it. The target is taken now, before the dialog's style is applied to the picture.
    const wxString link = picture->GetAttributes().HasURL() ? picture->GetAttributes().GetURL() : wxString();
    const bool legacy = IsSpecialObjectFieldType(link);
    const wxString linkTarget = GetSpecialObjectURL(link);

    wxRichTextImageInfo working;
    working.ReadFromProperties(picture->GetProperties(), picture);
    if (legacy) {
        // An older picture moves to the current form as soon as it is looked at, whatever the answer.
        const wxRichTextSpecialObject special(picture, kImagePropertiesTemplate);
        if (special.IsValid()) {
            working.Copy(wxRichTextImageInfo(special));
            working.ApplyLegacySizeFields(picture->GetAttributes());
            working.WriteToProperties(picture->GetProperties(), picture);
            picture->ResetImageCache();
            RedrawWholeBuffer(control);
        }
    }
    // Taken after the move to the current form, so sizes converted from the old texts are not
    // mistaken for the user's changes further down.
    const wxRichTextAttr oldAttributes = picture->GetAttributes();

    wxRichTextObjectPropertiesPage::SetBoldHeading(true);
    wxRichTextFormattingDialog dialog(PictureDialogPages, wxGetTopLevelParent(control),
                                      _("Picture Properties"));
    dialog.SetObject(picture);
    dialog.SetStyle(oldAttributes, false);
    auto* advanced = FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog);
    if (advanced)
        advanced->LoadFromObject(picture, GetObjectAttributeCategories(), control);
    // Snapshot of the advanced page as loaded; after OK it shows whether anything was edited there
    // and serves as the base for applying the edits.
    const wxRichTextHTMLPropertyData oldData = advanced ? advanced->GetPropertyData() : wxRichTextHTMLPropertyData();
    wxRichTextObjectNotes notes(&dialog);
    notes.LoadFromObject(picture);
    notes.TransferToPage();
    auto* page = FindFormattingDialogPage<wxRichTextPicturePage>(dialog);
    if (page) {
        page->m_richTextCtrl = control;
        page->m_imageInfo = working;
        page->LoadBoxStyles(control->GetBuffer().GetStyleSheet(),
                            oldAttributes.GetTextBoxAttr().GetBoxStyleName());
        page->TransferDataToWindow();
    }
    // The page changes the picture's image in place while the dialog is open; the first image saved
    // on its undo list is the one the picture had when the dialog opened.
    const auto restoreFirstImage = [&](wxRichTextImage* target) {
        if (!page || !page->m_changed || page->m_undoList.empty())
            return false;
        target->GetImageBlock() = page->m_undoList.front();
        target->ResetImageCache();
        return true;
    };
    // On cancel only the image has to be put back, as the other edits are still held by the pages.
    // The update event is sent only if the image had really been changed.
    if (g_dialogRunner(dialog) != wxID_OK) {
        if (restoreFirstImage(picture)) {
            RedrawWholeBuffer(control);
            wxTextEntryBase::SendTextUpdatedEvent(control);
            control->Update();
        }
        return false;
    }
    notes.TransferFromPage();

    // Groups the style change and the replacement of the picture into one undo step. Every path
    // from here must reach EndBatchUndo, so do not add a return in between.
    control->BeginBatchUndo(_("Change Image Properties"));
    dialog.ApplyStyle(control, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY |
                                   wxRICHTEXT_SETSTYLE_RESET);
    if (legacy) {
        picture->GetAttributes().SetURL(linkTarget);
        // SetURL also marks the link as present, so for an empty target the flag is taken off
        // again; otherwise the picture would count as having a link.
        if (linkTarget.empty())
            picture->GetAttributes().RemoveFlag(wxTEXT_ATTR_URL);
    }
    // The cached bitmap was made for the old box settings, so it is dropped when they differ.
    if (!(picture->GetAttributes().GetTextBoxAttr() == oldAttributes.GetTextBoxAttr())) {
        picture->ResetImageCache();
        RedrawWholeBuffer(control);
    }
    const bool dataChanged = advanced && advanced->GetPropertyData() != oldData;
    const bool imageChanged = page && page->m_changed;
    const bool recordChanged = page && !page->m_imageInfo.Equals(working);
    if (dataChanged || imageChanged || recordChanged || notes.DiffersFromObject(picture)) {
        // Cloned before the first image is restored; the other way round the clone would get the
        // old image and the user's new one would be lost.
        wxRichTextObject* clone = picture->Clone();
        // The picture the undo step keeps is the one the dialog opened on; the clone has the new image.
        restoreFirstImage(picture);
        if (page)
            page->m_imageInfo.WriteToProperties(clone->GetProperties(), clone);
        // Follows the record, whose merge writes back the property list it carries; before it,
        // edits from the advanced page could be overwritten.
        if (dataChanged)
            advanced->GetPropertyData().ApplyChangesToObject(clone, oldData);
        notes.SaveToObject(clone);
        ReplaceObjectWithUndo(control, picture, clone, _("Change Image Properties"));
    }
    control->EndBatchUndo();
    return true;
}

bool wxRichTextImageObjectTemplate::UsesLinkCursor(wxRichTextObject*) const
{
    return false;
}

int wxRichTextImageObjectTemplate::GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                  int) const
{
    return 1;
}

// Answers the same for any picture, as the arguments are not looked at.
bool wxRichTextImageObjectTemplate::CanExportHTML(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

bool wxRichTextImageObjectTemplate::CanExportODT(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return true;
}

// Unlike HTML and OpenDocument, plain text is refused, whatever the picture carries.
bool wxRichTextImageObjectTemplate::CanExportText(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

wxString wxRichTextImageObjectTemplate::GetMenuLabel() const
{
    return _("Picture");
}
