/*
 * Runs the modal dialog that edits one section's property record, and holds the two functions that
 * open it for a section and edit a single page style. The dialog works on a copy, m_properties:
 * many controls are tied to its fields by validators, the others are filled and read by hand in
 * the two transfer methods, and ApplyChanges hands the copy to the document. Document and project
 * have to be set before Create, because CreateControls removes pages and fields according to them.
 * Page, outline and link styles go straight into the settings that GetProjectDataInEffect picks,
 * without waiting for OK.
 */
#include "documents/qbTextSectionPropertiesDialog.h"
#include "documents/qbSectionMediaPage.h"

#include "documents/ProjectStyleEditing.h"
#include "documents/RegionEditingServices.h"
#include "documents/SectionPropertiesServices.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbHeaderFooterRichTextEditorDialogCustomisation.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbRichTextScrapView.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/PathUtils.h"
#include "framework/tsDocumentSelectorDialog.h"
#include "framework/tsFileDocument.h"
#include "framework/tsRootDocument.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "project/qbQuobeProjectData.h"
#include "foundation/ArtBitmapSet.h"
#include "richtextutils/NavigationArrows.h"
#include "richtextutils/StyleSheetMerging.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"
#include "richtextutils/wxRichTextPageLayoutDialog.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/utils.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/valgen.h>

#include <algorithm>
#include <climits>

wxIMPLEMENT_DYNAMIC_CLASS(qbTextSectionPropertiesDialog, wxScrollingDialog);

// Holds the window id of the page last shown, not its index, because the set of pages depends on
// the document. It is -1 until a dialog has been closed.
int qbTextSectionPropertiesDialog::sm_rememberedPage = -1;
// The untranslated label of a tab to open on. It takes precedence over the remembered page and is
// cleared by CreateControls, so it serves for one opening only.
wxString qbTextSectionPropertiesDialog::sm_pageToShow;

namespace {

const char* const kGuideTypes[] = {"(none)",
                                   "acknowledgments",
                                   "bibliography",
                                   "colophon",
                                   "copyright-page",
                                   "cover",
                                   "dedication",
                                   "epigraph",
                                   "epilogue",
                                   "foreword",
                                   "glossary",
                                   "index",
                                   "loi",
                                   "lot",
                                   "notes",
                                   "other.back-cover",
                                   "other.intro",
                                   "other.ms-firstpage",
                                   "other.reader-start-page",
                                   "preface",
                                   "start",
                                   "text",
                                   "title-page",
                                   "toc",
                                   "%STARTPAGE%"};

// Gives a control the same words as context help and as a tool tip. Tool tips are left out only
// when a customization object exists and turns them off; with none installed they are shown.
void Help(wxWindow* window, const wxString& help)
{
    window->SetHelpText(help);
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    if (!customization || customization->ShowToolTips())
        window->SetToolTip(help);
}

// A number typed as text, read leniently: the text's leading whole number, 0 when it has none.
class LeadingNumberValidator : public wxValidator
{
public:
    // Keeps the pointer, not the value, so the int must outlive the control. The dialog passes a
    // field of its own m_properties.
    explicit LeadingNumberValidator(int* value) : m_value(value) {}
    // A window stores a clone of the validator it is given. The clone shares the pointer, so it
    // still reads and writes the caller's int.
    wxObject* Clone() const override { return new LeadingNumberValidator(m_value); }
    // Any text is acceptable because ParseLeadingNumber has a result for each input, so this field
    // cannot keep the dialog open.
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override
    {
        // ChangeValue sets the text without sending a text event, so filling the field does not
        // look like typing.
        if (auto* text = wxDynamicCast(GetWindow(), wxTextCtrl))
            text->ChangeValue(wxString::Format("%d", *m_value));
        return true;
    }
    bool TransferFromWindow() override
    {
        if (auto* text = wxDynamicCast(GetWindow(), wxTextCtrl))
            *m_value = ParseLeadingNumber(text->GetValue());
        return true;
    }

    // Skips white space on the left, takes one optional sign, then digits up to the first other
    // character. "  12abc" gives 12, "-7" gives -7, and both "abc" and an empty text give 0.
    static int ParseLeadingNumber(const wxString& text)
    {
        const wxString trimmed = wxString(text).Trim(false);
        size_t i = 0;
        bool negative = false;
        if (i < trimmed.length() && (trimmed[i] == '-' || trimmed[i] == '+'))
            negative = trimmed[i++] == '-';
        long long value = 0;
        // Clamping after each digit keeps the next multiplication well inside long long, however
        // long the text is. "99999999999" reaches 2147483647 at the tenth digit, and the eleventh
        // is clamped to the same value. Negative input therefore stops at -2147483647, which still
        // fits an int.
        for (; i < trimmed.length() && trimmed[i] >= '0' && trimmed[i] <= '9'; ++i)
            value = std::min<long long>(value * 10 + (trimmed[i] - '0'), INT_MAX);
        return static_cast<int>(negative ? -value : value);
    }

private:
    int* m_value;
};

// The file names of the media and file documents under the root, sorted, each once.
wxArrayString ResourceFileNames(tsDocument* root)
{
    wxArrayString names;
    // Walks the tree with an explicit stack. The visiting order does not matter here because the
    // names are sorted at the end.
    std::vector<tsDocument*> pending{root};
    while (!pending.empty()) {
        tsDocument* document = pending.back();
        pending.pop_back();
        // Also covers a null root, which then yields an empty list.
        if (!document)
            continue;
        if (auto* file = wxDynamicCast(document, tsFileDocument)) {
            const wxString name = file->GetProperties().GetDataFileName();
            // Index compares with case, so two names that differ only in case are both listed.
            if (!name.empty() && names.Index(name) == wxNOT_FOUND)
                names.Add(name);
        }
        pending.insert(pending.end(), document->GetChildren().begin(), document->GetChildren().end());
    }
    names.Sort();
    return names;
}

// The small arrows of the button row, from the art provider when it has them.
wxPanel* AddPage(wxNotebook* notebook, wxWindowID id, const wxString& label, wxBoxSizer*& sizer)
{
    // The new page's sizer goes back through the reference parameter. CreateControls passes the
    // same variable for page after page, so after this call it refers to the newest page.
    auto* page = new wxPanel(notebook, id);
    // The controls are children of the page, not of the dialog. With this flag the page passes
    // validation and data transfer on to them.
    page->SetExtraStyle(page->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    sizer = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(sizer);
    notebook->AddPage(page, label);
    return page;
}


wxString AppDisplayName()
{
    // The fixed name serves when no application object exists.
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Quobe");
}

void SayNameNeeded()
{
    wxMessageBoxEx(_("Please supply a name."), _("Message"), wxOK);
}

void SayNameInUse(wxWindow* parent)
{
    wxMessageBoxEx(_("This style name is in use; please enter another."), AppDisplayName(),
                 wxOK | wxICON_EXCLAMATION, parent);
}

void SayStyleMissing(wxWindow* parent)
{
    wxMessageBoxEx(_("This style does not exist in the project page styles. You can delete the name and then add "
                   "the style back."),
                 AppDisplayName(), wxOK | wxICON_EXCLAMATION, parent);
}

} // namespace

qbTextSectionPropertiesDialog::~qbTextSectionPropertiesDialog()
{
    // Runs however the dialog was closed, Cancel included. The child windows still exist at this
    // point, as the base class destroys them later; m_notebook is null when CreateControls never
    // ran.
    if (m_notebook && m_notebook->GetCurrentPage())
        sm_rememberedPage = m_notebook->GetCurrentPage()->GetId();
}

void qbTextSectionPropertiesDialog::Init()
{
    // Null control pointers are meaningful later on: m_formats, m_wordCount and m_pageStyle are
    // tested before use, because CreateControls may remove those controls again. As this also
    // clears the document and project, it must not run after they have been set.
    m_document = nullptr;
    m_project = nullptr;
    m_projectData = nullptr;
    m_notebook = nullptr;
    m_idCtrl = nullptr;
    m_formats = nullptr;
    m_cssResource = nullptr;
    m_javaScriptResource = nullptr;
    m_pageStyle = nullptr;
    m_include = nullptr;
    m_includeText = nullptr;
    m_wordCount = nullptr;
    m_advanced = nullptr;
    m_previous = nullptr;
    m_next = nullptr;
    // -1 stands for a total that is not known. It is shown as "?" and keeps the Compute button
    // enabled.
    m_bookWords = -1;
    m_loading = false;
}

bool qbTextSectionPropertiesDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style)
{
    // Set before the window is created, since the context help button is decided at creation.
    // wxWS_EX_BLOCK_EVENTS keeps command events from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxScrollingDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    // Takes the minimum size from the contents and fits the dialog to it, so centring has to come
    // afterwards.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

bool qbTextSectionPropertiesDialog::IsReadOnly() const
{
    // Without a project the record counts as editable.
    return m_project && m_project->IsReadOnly();
}

// Builds all the pages first and removes the unsuitable ones near the end, once document and
// project are consulted. The validators hold addresses of fields in m_properties, so that member
// has to stay where it is; a different section is loaded with Copy into the same object, as
// GoToNeighbour does. The order of creation is also the tab order and is what labelBefore relies
// on.
void qbTextSectionPropertiesDialog::CreateControls()
{
    qbSectionProperties& p = m_properties;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_notebook = new wxNotebook(this, wxID_ANY);
    top->Add(m_notebook, 1, wxEXPAND | wxALL, 5);

    wxBoxSizer* sizer = nullptr;
    wxPanel* general = AddPage(m_notebook, ID_GENERAL_PAGE, _("General"), sizer);
    qbSectionPageHeading(general, sizer, _("General properties"));
    auto* grid = new wxFlexGridSizer(2, 4, 5);
    grid->AddGrowableCol(1);
    sizer->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    // Creates the label immediately before its field and with the id wxID_STATIC. The clean-up for
    // a dialog without a document finds labels by exactly these two facts.
    const auto label = [general, grid](const wxString& text) {
        grid->Add(new wxStaticText(general, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    const auto text = [general](wxWindowID id, wxString* value, const wxString& help, long style = 0) {
        auto* control = new wxTextCtrl(general, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style,
                                       wxGenericValidator(value));
        Help(control, help);
        return control;
    };
    label(_("&Title:"));
    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    titleRow->Add(text(ID_TITLE, &p.m_title, _("The section title.")), 1, wxRIGHT, 5);
    titleRow->Add(new wxStaticText(general, wxID_STATIC, _("&Id:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    // Has no validator because the id is not part of the record. TransferDataToWindow fills it
    // from the document.
    m_idCtrl = new wxTextCtrl(general, ID_ID, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(60, -1)),
                              wxTE_READONLY);
    Help(m_idCtrl, _("The unique document identifier."));
    titleRow->Add(m_idCtrl);
    grid->Add(titleRow, 0, wxEXPAND);
    label(_("&File name:"));
    grid->Add(text(ID_FILE_NAME, &p.m_fileName,
                   _("Optional HTML file name to use instead of generated file name.")),
              0, wxEXPAND);
    label(_("T&ags:"));
    grid->Add(text(ID_TAGS, &p.m_sectionTags, _("Comma-delimited tags associated with this document.")), 0,
              wxEXPAND);
    label(_("&Guide type:"));
    wxArrayString guideTypes;
    for (const char* type : kGuideTypes)
        guideTypes.Add(type);
    auto* guide = new wxComboBox(general, ID_GUIDE_TYPE, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 guideTypes, wxCB_DROPDOWN, wxGenericValidator(&p.m_guideType));
    Help(guide, _("Select (none) or a guide type to add to the epub guide section."));
    grid->Add(guide, 0, wxEXPAND);
    // Adds one grid row: the caption in the first column and the boxes side by side in the second.
    // Each box is tied to its own bool in the record by its validator.
    const auto checks = [&](const wxString& caption,
                            std::initializer_list<std::tuple<wxWindowID, wxString, bool*, wxString>> boxes) {
        label(caption);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (const auto& [id, name, value, help] : boxes) {
            auto* box = new wxCheckBox(general, id, name, wxDefaultPosition, wxDefaultSize, 0,
                                       wxGenericValidator(value));
            Help(box, help);
            row->Add(box, 0, wxRIGHT, 10);
        }
        grid->Add(row);
    };
    checks(_("&Uses:"),
           {{ID_USES_JAVASCRIPT, _("&JavaScript"), &p.m_scripted,
             _("Check if this document contains JavaScript code.")},
            {ID_USES_SVG, _("SV&G"), &p.m_usesSVG, _("Check if this document contains inline SVG.")},
            {ID_USES_MATHML, _("&MathML"), &p.m_usesMathML, _("Check if this document contains MathML.")},
            {ID_USES_REMOTE, _("&Remote resources"), &p.m_usesRemoteResources,
             _("Check if this document contains external references.")}});
    checks(_("&Show in:"), {{ID_SHOW_CONTENTS, _("Table of C&ontents"), &p.m_showInContents,
                             _("Check to show in the generated contents page.")},
                            {ID_SHOW_NAVMAP, _("Nav&Map"), &p.m_showInNavigationMap,
                             _("Check to include in the NCX's NavMap section.")},
                            {ID_SHOW_SPINE, _("Sp&ine"), &p.m_includeInSpine,
                             _("Check to include in the spine reading order (linear = yes).")}});
    label(_("&Word count:"));
    auto* wordRow = new wxBoxSizer(wxHORIZONTAL);
    // The first number is this section's count, the second the whole book's. GetWordCountText
    // supplies both.
    m_wordCount = new wxStaticText(general, ID_WORD_COUNT, "? / ?");
    wordRow->Add(m_wordCount, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    auto* compute = new wxButton(general, ID_COMPUTE_WORDS, _("Co&mpute"));
    Help(compute, _("Calculate total book word count."));
    wordRow->Add(compute, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(wordRow);
    // Has no validator: the tick is derived from whether the record names an include file, and a
    // click changes the record at once through OnIncludeChecked.
    m_include = new wxCheckBox(general, ID_INCLUDE, _("&Include:"));
    Help(m_include, _("Specify a document in another file to include when compiling."));
    grid->Add(m_include, 0, wxALIGN_CENTER_VERTICAL);
    auto* includeRow = new wxBoxSizer(wxHORIZONTAL);
    m_includeText = new wxTextCtrl(general, ID_INCLUDE_TEXT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTE_READONLY);
    includeRow->Add(m_includeText, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    auto* browse = new wxButton(general, ID_INCLUDE_BROWSE, "...", wxDefaultPosition, wxDefaultSize,
                                wxBU_EXACTFIT);
    Help(browse, _("Specify a document in another file to include when compiling."));
    includeRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(includeRow, 0, wxEXPAND);
    sizer->Add(new wxStaticText(general, wxID_STATIC, _("&Include this section for these formats:")), 0,
               wxLEFT | wxRIGHT | wxTOP, 5);
    // The ticks are the inverse of what is stored, as the record lists the formats that leave the
    // section out. The two transfer methods convert between them, so no validator is used.
    m_formats = new wxCheckListBox(general, ID_FORMATS, wxDefaultPosition, FromDIP(wxSize(-1, 100)));
    Help(m_formats, _("Check the formats that will include this section."));
    sizer->Add(m_formats, 1, wxEXPAND | wxALL, 5);

    wxPanel* notes = AddPage(m_notebook, ID_NOTES_PAGE, _("Notes"), sizer);
    qbSectionPageHeading(notes, sizer, _("Notes"));
    auto* notesText = new wxTextCtrl(notes, ID_NOTES, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxTE_MULTILINE, wxGenericValidator(&p.m_notes));
    Help(notesText, _("Space for notes about this section."));
    sizer->Add(notesText, 1, wxEXPAND | wxALL, 5);

    wxPanel* regions = AddPage(m_notebook, ID_REGIONS_PAGE, _("Regions"), sizer);
    qbSectionPageHeading(regions, sizer, _("Kindle magnification regions"));
    auto* regionsText = new wxStaticText(
        regions, wxID_STATIC,
        _("For fixed layout books, you can customise the way that Kindle presents magnified text and image regions. "
          "As well as these page-specific properties, you can also set region properties per project, and per "
          "object. Switch auto magnification on and off in your configuration."));
    // The width is given in dialog units, which follow the font. 220 units are 440 pixels when the
    // average character is 8 pixels wide.
    regionsText->Wrap(regions->ConvertDialogToPixels(wxSize(220, 0)).x);
    sizer->Add(regionsText, 0, wxALL, 5);
    sizer->Add(new wxButton(regions, ID_TEXT_REGION, _("Edit Magnification Region Properties for &Text Objects")), 0,
               wxALL, 5);
    sizer->Add(new wxButton(regions, ID_IMAGE_REGION, _("Edit Magnification Region Properties for &Image Objects")),
               0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    // Builds a page with a resource name above a code field. It captures sizer by reference and
    // leaves it on the new page, so controls that are added right after the call land below the
    // code field.
    const auto codePage = [&](wxWindowID pageId, const wxString& caption, const wxString& heading,
                              wxWindowID resourceId, wxString* resource, const wxString& resourceHelp,
                              const wxString& codeLabel, wxWindowID codeId, wxString* code,
                              const wxString& codeHelp, wxComboBox*& resourceCtrl) {
        wxPanel* page = AddPage(m_notebook, pageId, caption, sizer);
        qbSectionPageHeading(page, sizer, heading);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(page, wxID_STATIC, _("&Resource:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                 5);
        // The combo is created empty and filled by TransferDataToWindow once the project's files
        // are known. As it is editable, a name that matches no file in the project can still be
        // shown and kept.
        resourceCtrl = new wxComboBox(page, resourceId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                      nullptr, wxCB_DROPDOWN, wxGenericValidator(resource));
        Help(resourceCtrl, resourceHelp);
        row->Add(resourceCtrl, 1);
        sizer->Add(row, 0, wxEXPAND | wxALL, 5);
        sizer->Add(new wxStaticText(page, wxID_STATIC, codeLabel), 0, wxLEFT | wxRIGHT, 5);
        auto* codeCtrl = new wxTextCtrl(page, codeId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                        wxTE_MULTILINE, wxGenericValidator(code));
        if (!codeHelp.empty())
            Help(codeCtrl, codeHelp);
        sizer->Add(codeCtrl, 1, wxEXPAND | wxALL, 5);
        return page;
    };
    codePage(ID_CSS_PAGE, _("CSS"), _("Extra CSS"), ID_CSS_RESOURCE, &p.m_sectionCSSFileName,
             _("A CSS resource in your project."), _("Inline C&SS:"), ID_CSS, &p.m_sectionStyles,
             _("Extra CSS styling to be placed in the head for this section (HTML-based formats only)."),
             m_cssResource);
    // The CSS page is found as the last one added and sizer still belongs to it. This block
    // therefore has to stay directly after the codePage call, before another page is added.
    auto* linkStyles = new wxButton(m_notebook->GetPage(m_notebook->GetPageCount() - 1), ID_EDIT_LINK_STYLES,
                                    _("&Edit Link Styles"));
    Help(linkStyles, _("Specify link styling without writing CSS directly."));
    sizer->Add(linkStyles, 0, wxALL, 5);
    wxPanel* script =
        codePage(ID_JAVASCRIPT_PAGE, _("JavaScript"), _("JavaScript code"), ID_JAVASCRIPT_RESOURCE,
                 &p.m_javaScriptFileName, _("A JavaScript resource in your project."), _("Inline c&ode:"),
                 ID_JAVASCRIPT, &p.m_sectionJavaScript, wxString(), m_javaScriptResource);
    auto* bottom =
        new wxCheckBox(script, ID_JAVASCRIPT_AT_BOTTOM, _("&Place code at the bottom of the HTML body"),
                       wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&p.m_javaScriptAtBottom));
    Help(bottom, _("Check to put the JavaScript after content is defined."));
    sizer->Add(bottom, 0, wxALL, 5);

    m_mediaPage = new qbSectionMediaPage(m_notebook, p);
    m_notebook->AddPage(m_mediaPage, _("Media"));

    wxPanel* pageStyle = AddPage(m_notebook, ID_PAGE_PAGE, _("Page"), sizer);
    const int wrapWidth = pageStyle->ConvertDialogToPixels(wxSize(220, 0)).x;
    // Captures the sizer by value, so it has to be defined after AddPage has made this page's
    // sizer.
    const auto explanation = [pageStyle, sizer, wrapWidth](const wxString& words) {
        auto* line = new wxStaticText(pageStyle, wxID_STATIC, words);
        line->Wrap(wrapWidth);
        sizer->Add(line, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    };
    qbSectionPageHeading(pageStyle, sizer, _("Page properties"));
    explanation(_("You can set the page style for an individual section (ODT export only). Then select manual "
                  "page layout in Project Properties."));
    auto* enabled = new wxCheckBox(pageStyle, ID_PAGE_ENABLED, _("&Enable"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxGenericValidator(&p.m_pageLayout.m_enabled));
    Help(enabled, _("Check to specify page properties for this section."));
    sizer->Add(enabled, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    qbSectionPageHeading(pageStyle, sizer, _("Page style"));
    auto* styleRow = new wxBoxSizer(wxHORIZONTAL);
    styleRow->Add(new wxStaticText(pageStyle, wxID_STATIC, _("Style &name:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_pageStyle = new wxChoice(pageStyle, ID_PAGE_STYLE);
    Help(m_pageStyle, _("The page style for this section."));
    styleRow->Add(m_pageStyle, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    const struct
    {
        int id;
        wxString label;
        wxString help;
    } styleActions[] = {{ID_ADD_PAGE_STYLE, _("&Add"), _("Adds a new page style.")},
                        {ID_EDIT_PAGE_STYLE, _("&Edit"), _("Edits the selected page style.")},
                        {ID_CLONE_PAGE_STYLE, _("C&lone"), _("Adds a copy of the selected page style.")},
                        {ID_DELETE_PAGE_STYLE, _("&Delete"), _("Deletes the selected page style.")}};
    for (const auto& action : styleActions) {
        auto* button = new wxButton(pageStyle, action.id, action.label, wxDefaultPosition, wxDefaultSize,
                                    wxBU_EXACTFIT);
        Help(button, action.help);
        styleRow->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    }
    sizer->Add(styleRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    auto* repeat = new wxCheckBox(pageStyle, ID_REPEAT_PAGE_STYLE, _("&Repeat page style for subsequent sections"),
                                  wxDefaultPosition, wxDefaultSize, 0,
                                  wxGenericValidator(&p.m_pageLayout.m_repeatPageStyle));
    Help(repeat, _("Check to repeat the style until the next style is set."));
    sizer->Add(repeat, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    qbSectionPageHeading(pageStyle, sizer, _("Document outline style"));
    explanation(_("If you use a chapter field in a header or footer, edit the document outline style to match "
                  "the chapter heading style."));
    auto* outline = new wxButton(pageStyle, ID_EDIT_OUTLINE_STYLE, _("Edit Document &Outline Style"));
    Help(outline, _("Shows the document outline editor."));
    sizer->Add(outline, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    qbSectionPageHeading(pageStyle, sizer, _("Numbering"));
    auto* numberRow = new wxBoxSizer(wxHORIZONTAL);
    auto* useNumber = new wxCheckBox(pageStyle, ID_USE_START_NUMBER, _("&Start number:"), wxDefaultPosition,
                                     wxDefaultSize, 0, wxGenericValidator(&p.m_pageLayout.m_usePageStartNumber));
    Help(useNumber, _("Check to specify a start number for this section."));
    numberRow->Add(useNumber, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    // LeadingNumberValidator lets the user leave stray characters behind the number: "12 pages" is
    // stored as 12.
    auto* number = new wxTextCtrl(pageStyle, ID_START_NUMBER, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                  LeadingNumberValidator(&p.m_pageLayout.m_pageStartNumber));
    Help(number, _("The optional page start number."));
    numberRow->Add(number, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(numberRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

    // The property search row rather than the "Advanced properties" heading: the tab names it.
    const bool boldHeading = wxRichTextObjectPropertiesPage::GetBoldHeading();
    // The setting is static and would carry over to pages made later, so the former value is put
    // back right after this one has been constructed.
    wxRichTextObjectPropertiesPage::SetBoldHeading(true);
    m_advanced = new wxRichTextObjectPropertiesPage(m_notebook, wxID_ANY);
    wxRichTextObjectPropertiesPage::SetBoldHeading(boldHeading);
    m_notebook->AddPage(m_advanced, _("Advanced"));

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    auto* bottomRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(bottomRow, 0, wxEXPAND);
    auto* arrows = new wxBoxSizer(wxHORIZONTAL);
    bottomRow->Add(arrows, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    auto* previousButton = new wxBitmapButtonEx(this, ID_PREVIOUS_SECTION, NavigationBitmap(false));
    Help(previousButton, _("Goes to the previous document."));
    arrows->Add(previousButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    auto* nextButton = new wxBitmapButtonEx(this, ID_NEXT_SECTION, NavigationBitmap(true));
    Help(nextButton, _("Goes to the next document."));
    arrows->Add(nextButton, 0, wxALIGN_CENTER_VERTICAL);
    bottomRow->AddStretchSpacer();
    auto* buttons = new wxStdDialogButtonSizerEx;
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    Help(ok, _("Applies any changes."));
    buttons->AddButton(ok);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
    Help(cancel, _("Cancels any changes."));
    buttons->AddButton(cancel);
    auto* help = new wxButton(this, wxID_HELP, _("&Help"));
    Help(help, _("Shows help for this dialog."));
    buttons->AddButton(help);
    // In the apply place of the row; the dialog handles it before the toolkit's own apply would.
    auto* preview = new wxButton(this, wxID_APPLY, _("&Preview"));
    Help(preview, _("Previews the current section in a web browser") + ".");
    buttons->AddButton(preview);
    // Arranges the buttons added so far, so it has to follow the last AddButton.
    buttons->Realize();
    bottomRow->Add(buttons, 0, wxALL, 5);

    // Without a document the dialog edits a bare record. Whatever needs a real section is hidden
    // or destroyed here, after the whole layout exists.
    if (!m_document) {
        // Deleting the page destroys its controls and their validators, so the record's notes are
        // then neither shown nor written.
        m_notebook->DeletePage(static_cast<size_t>(m_notebook->FindPage(notes)));
        // The label before a field in the grid goes with it.
        const auto labelBefore = [](wxWindow* window) -> wxWindow* {
            // The children are listed in order of creation, so the entry before a field is its
            // label. For the file name field that is the static text "File name:" with
            // wxID_STATIC. The id test turns away static texts with an id of their own, such as
            // the word count, and a null result means that there is no label to remove.
            const wxWindowList& siblings = window->GetParent()->GetChildren();
            auto found = std::find(siblings.begin(), siblings.end(), window);
            if (found == siblings.begin() || found == siblings.end())
                return nullptr;
            auto* before = wxDynamicCast(*std::prev(found), wxStaticText);
            return before && before->GetId() == wxID_STATIC ? before : nullptr;
        };
        if (wxWindow* idLabel = labelBefore(m_idCtrl))
            idLabel->Hide();
        // Hidden and not destroyed, because it shares its row with the title, which stays.
        m_idCtrl->Hide();
        // A record for sections made later has no file, tags, words or formats of its own.
        for (wxWindow* window : std::initializer_list<wxWindow*>{FindWindow(ID_FILE_NAME), FindWindow(ID_TAGS),
                                                                  m_wordCount, m_formats}) {
            if (wxWindow* fieldLabel = labelBefore(window))
                fieldLabel->Destroy();
            // Destroying a window also takes it out of its sizer. Label and field go together, so
            // the remaining pairs stay aligned in the two-column grid.
            window->Destroy();
        }
        compute->Destroy();
        // The row's sizer is not a window and would remain as an empty cell that shifts the rows
        // after it by one column, so it is removed on its own.
        grid->Remove(wordRow);
        // These pointers now refer to destroyed controls. Null is what RefreshWordCount and the
        // transfer methods test for.
        m_wordCount = nullptr;
        m_formats = nullptr;
        previousButton->Destroy();
        nextButton->Destroy();
        bottomRow->Hide(arrows);
        preview->Hide();
    }
    // A fixed layout document keeps the Regions page and loses the Page one; any other document,
    // or none at all, is treated the other way round. m_pageStyle is cleared with its page because
    // the transfer methods and the page style helpers check it.
    if (wxDynamicCast(m_document, qbFixedLayoutDocument)) {
        m_notebook->DeletePage(static_cast<size_t>(m_notebook->FindPage(pageStyle)));
        m_pageStyle = nullptr;
    } else {
        m_notebook->DeletePage(static_cast<size_t>(m_notebook->FindPage(regions)));
    }
    if (m_document)
        FindNeighbourSections();
    // Picks the requested tab by its translated label, or the remembered page by its id when
    // nothing was requested. If nothing matches, for instance because the remembered page was
    // removed above, the selection is left alone.
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i)
        if (sm_pageToShow.empty() ? m_notebook->GetPage(i)->GetId() == sm_rememberedPage
                                  : m_notebook->GetPageText(i) == wxGetTranslation(sm_pageToShow))
            m_notebook->SetSelection(i);
    sm_pageToShow.clear();

    Bind(wxEVT_BUTTON, &qbTextSectionPropertiesDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &qbTextSectionPropertiesDialog::OnHelp, this, wxID_HELP);
    // Bound to a range of ids, so an id placed between these two in the enum follows the read-only
    // state as well. Handlers bound later are tried first, so where the ranges overlap the more
    // specific ones below decide.
    Bind(wxEVT_UPDATE_UI, &qbTextSectionPropertiesDialog::OnUpdateEditable, this, ID_TITLE, ID_PAGE_ENABLED);
    Bind(wxEVT_UPDATE_UI, &qbTextSectionPropertiesDialog::OnUpdatePageStyle, this, ID_PAGE_STYLE,
         ID_REPEAT_PAGE_STYLE);
    Bind(wxEVT_UPDATE_UI, &qbTextSectionPropertiesDialog::OnUpdatePageStyleButton, this, ID_ADD_PAGE_STYLE,
         ID_DELETE_PAGE_STYLE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddPageStyle(); }, ID_ADD_PAGE_STYLE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditChosenPageStyle(); }, ID_EDIT_PAGE_STYLE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloneChosenPageStyle(); }, ID_CLONE_PAGE_STYLE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteChosenPageStyle(); }, ID_DELETE_PAGE_STYLE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditOutlineStyle(); }, ID_EDIT_OUTLINE_STYLE);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            // Read-only state is deliberately not tested in this condition: the outline styles can
            // still be opened, and EditOutlineStyle passes the state on.
            auto* enable = wxDynamicCast(FindWindow(ID_PAGE_ENABLED), wxCheckBox);
            event.Enable(enable && enable->GetValue());
        },
        ID_EDIT_OUTLINE_STYLE);
    Bind(wxEVT_CHECKBOX, &qbTextSectionPropertiesDialog::OnIncludeChecked, this, ID_INCLUDE);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (ChooseIncludedSection())
                RefreshIncludeText();
        },
        ID_INCLUDE_BROWSE);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            // Only a book section's text can come from another project's section.
            const bool possible = !IsReadOnly() && m_document &&
                                  m_document->GetClassInfo() == wxCLASSINFO(qbTextSectionScrap);
            // The check box is available whenever an include is possible, the browse button only
            // while the box is ticked. Comparing the exact class leaves out documents derived from
            // qbTextSectionScrap.
            event.Enable(possible && (event.GetId() == ID_INCLUDE || m_include->GetValue()));
        },
        ID_INCLUDE, ID_INCLUDE_BROWSE);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Unlike the count made on opening, this one does not stop at sections whose count is
            // unknown, so it may take a while.
            wxBusyCursor busy;
            m_bookWords = CountBookWords();
            RefreshWordCount();
        },
        ID_COMPUTE_WORDS);
    // Once the total is known there is nothing left to compute, and the button goes grey.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_bookWords == -1); }, ID_COMPUTE_WORDS);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditLinkStyles(); }, ID_EDIT_LINK_STYLES);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditPageRegion(true); }, ID_TEXT_REGION);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditPageRegion(false); }, ID_IMAGE_REGION);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { GoToNeighbour(false); }, ID_PREVIOUS_SECTION);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { GoToNeighbour(true); }, ID_NEXT_SECTION);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            event.Enable((event.GetId() == ID_NEXT_SECTION ? m_next : m_previous) != nullptr);
        },
        ID_PREVIOUS_SECTION, ID_NEXT_SECTION);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Preview(); }, wxID_APPLY);
}

// Runs when the dialog is shown and again from GoToNeighbour, so each list is cleared before it is
// filled. Otherwise the previous section's entries would stay.
bool qbTextSectionPropertiesDialog::TransferDataToWindow()
{
    // Brings the other spelling in line with the first entry of the guide type list.
    if (m_properties.m_guideType == "<none>")
        m_properties.m_guideType = "(none)";
    // While this is set OnIncludeChecked does nothing, so filling the controls can neither drop
    // the stored include nor open a file dialog.
    m_loading = true;
    if (m_advanced) {
        static const char* const kCategories[] = {"importantattributes", "speechattributes", "windowevents",
                                                  "keyboardevents",      "mouseevents",      "formevents",
                                                  "mediaevents",         "metadata"};
        wxArrayString categories;
        for (const char* category : kCategories)
            categories.Add(category);
        wxRichTextHTMLPropertyData& data = m_advanced->GetPropertyData();
        // Rows of the section shown before must not remain when the dialog moves to another one.
        data.GetProperties().Clear();
        data.SetGroupPatterns(categories);
        // Attributes and general properties: a section's page takes no CSS rows of its own here.
        data.FillFromProperties(m_properties.m_advancedProperties, 9);
        m_advanced->SetObjectProperties(m_properties.m_advancedProperties);
        m_advanced->SetReadOnly(IsReadOnly());
    }
    if (m_mediaPage) {
        m_mediaPage->SetReadOnly(IsReadOnly());
        m_mediaPage->SetResourceNames(m_project ? ResourceFileNames(m_project->GetProjectRoot()) : wxArrayString());
    }
    if (m_project) {
        const wxArrayString resources = ResourceFileNames(m_project->GetProjectRoot());
        // Both combos are on pages that CreateControls keeps for every kind of document, so the
        // pointers need no test here.
        for (wxComboBox* list : {m_cssResource, m_javaScriptResource}) {
            list->Freeze();
            list->Clear();
            list->Append(resources);
            list->Thaw();
        }
    }
    // The validators write the record's values into the controls here. This has to follow the
    // refill above, because Clear on a combo box also empties its text and the resource name would
    // be lost.
    wxScrollingDialog::TransferDataToWindow();
    if (m_formats) {
        m_formats->Clear();
        const qbExportFormats& formats = qbExportFormats::Get();
        for (size_t i = 0; i < formats.GetCount(); ++i) {
            // The ids are listed in upper case and looked up with case, so the excluded list has
            // to hold upper case too. A format with the id "epub" appears as EPUB and is unticked
            // when the record excludes "EPUB". TransferDataFromWindow keeps to this by storing the
            // row texts.
            const wxString id = formats[i].GetId().Upper();
            const int row = m_formats->Append(id);
            m_formats->Check(static_cast<unsigned int>(row),
                             m_properties.m_excludedFormats.Index(id) == wxNOT_FOUND);
        }
    }
    if (m_document) {
        m_idCtrl->ChangeValue(wxString::Format("%ld", long(m_document->GetId())));
        // Only uses counts that are already known, so opening the dialog does not load the book's
        // sections. A single unknown count makes the total -1.
        m_bookWords = CountBookWords(true);
        RefreshWordCount();
    }
    m_include->SetValue(!m_properties.m_includeFileName.empty());
    RefreshIncludeText();
    if (m_pageStyle) {
        // The list is rebuilt first, since that drops the selection, which the next call sets
        // again.
        RefreshPageStyles();
        ShowChosenPageStyle(m_properties.m_pageLayout.m_pageStyleName);
    }
    m_loading = false;
    return true;
}

// Gives the include as one line of text. A section titled Intro in /books/a.quobe reads "Intro":
// /books/a.quobe with the title in quotes; without a title the path stands alone, and without a
// path the text is empty.
wxString qbTextSectionPropertiesDialog::GetIncludeText() const
{
    const qbSectionProperties& p = m_properties;
    if (p.m_includeFileName.empty())
        return wxString();
    if (p.m_includeSectionTitle.empty())
        return p.m_includeFileName;
    return "\"" + p.m_includeSectionTitle + "\": " + p.m_includeFileName;
}

void qbTextSectionPropertiesDialog::RefreshIncludeText()
{
    if (m_includeText)
        m_includeText->ChangeValue(GetIncludeText());
}

void qbTextSectionPropertiesDialog::OnIncludeChecked(wxCommandEvent&)
{
    if (m_loading)
        return;
    // Unticking clears all four include fields together, as the title and id mean nothing without
    // their file. Only the dialog's copy changes, so Cancel still discards this.
    if (!m_include->GetValue()) {
        m_properties.m_includeFileName.clear();
        m_properties.m_includeFileNameRelative.clear();
        m_properties.m_includeSectionTitle.clear();
        m_properties.m_includeSectionId = -1;
    } else if (!ChooseIncludedSection()) {
        return;
    }
    RefreshIncludeText();
}

bool qbTextSectionPropertiesDialog::ChooseIncludedSection()
{
    wxString folder;
    wxString name;
    if (!m_properties.m_includeFileName.empty()) {
        // A stored include opens the file dialog in its own folder with its name filled in.
        const wxFileName stored(m_properties.m_includeFileName);
        folder = stored.GetPath();
        name = stored.GetFullName();
    } else if (m_project && !m_project->GetFilename().empty()) {
        // A first choice starts beside this project rather than wherever the toolkit was last.
        folder = wxFileName(m_project->GetFilename()).GetPath();
    }
    wxFileDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, _("Quobe project file"), folder, name,
                        _("Quobe Files (*.quobe)|*.quobe"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    return ChooseIncludedSectionIn(dialog.GetPath());
}

// Returns true only when a section was chosen and all the include fields were written. Each
// failure or cancel returns before the first assignment, so the previous choice is then still
// intact.
bool qbTextSectionPropertiesDialog::ChooseIncludedSectionIn(const wxString& path)
{
    // Opened read-only from the outside file: nothing in it is written, and it is closed on return.
    std::shared_ptr<qbProject> source = qbSectionPropertiesServices::Get().OpenProjectReadOnly(path);
    if (!source) {
        wxMessageBoxEx(wxString::Format(_("Sorry, could not open file %s."), path), AppDisplayName(),
                       wxOK | wxICON_INFORMATION, this);
        return false;
    }
    tsDocumentList sections;
    std::vector<tsDocument*> pending{source->GetProjectRoot()};
    while (!pending.empty()) {
        tsDocument* document = pending.back();
        pending.pop_back();
        if (!document)
            continue;
        if (document->GetClassInfo() == wxCLASSINFO(qbTextSectionScrap))
            sections.push_back(document);
        const tsDocumentList& children = document->GetChildren();
        // Pushed in reverse so that the stack gives them back in tree order. Children A and B go
        // on as B, A, and A is popped first.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    tsDocument* chosen = nullptr;
    // A project with a single section needs no question. With several, or none, the selector shows
    // the tree.
    if (sections.size() == 1) {
        chosen = sections.front();
    } else {
        tsDocumentSelectorDialog selector(source->GetProjectRoot(), this, 12000, _("Document Selection"),
                                          wxDefaultPosition, ConvertDialogToPixels(wxSize(267, 185)));
        // Ids only identify documents within their own project, so the stored one is preselected
        // only if the path is the file it came from.
        if (m_properties.m_includeSectionId != -1 && !m_properties.m_includeFileName.empty() &&
            wxFileName(m_properties.m_includeFileName).SameAs(wxFileName(path)))
            if (tsDocument* stored = source->FindDocumentById(m_properties.m_includeSectionId))
                selector.SetSelection(stored);
        if (selector.ShowModal() != wxID_OK)
            return false;
        chosen = selector.GetSelectedDocument();
    }
    // The cast gives null when nothing was selected or the selection is another kind of document.
    // The check also applies to a section that was taken without asking.
    auto* section = wxDynamicCast(chosen, qbTextSectionScrap);
    if (!section || !section->IsBookSection()) {
        wxMessageBoxEx(_("Sorry, you need to select a book section document."), AppDisplayName(),
                       wxOK | wxICON_INFORMATION, this);
        return false;
    }
    m_properties.m_includeFileName = path;
    // Cleared before the attempt, so that no relative path from an earlier choice survives when
    // this project has no file name yet or no relative path can be made.
    m_properties.m_includeFileNameRelative.clear();
    if (m_project && !m_project->GetFilename().empty()) {
        wxString relative;
        if (MakeRelativePath(path, wxFileName(m_project->GetFilename()).GetPath(), relative))
            m_properties.m_includeFileNameRelative = relative;
    }
    // Title and id are copied as values because the section belongs to the source project, which
    // this function holds only until it returns.
    m_properties.m_includeSectionTitle = section->GetTitle();
    m_properties.m_includeSectionId = static_cast<int>(section->GetId());
    return true;
}

// Adds up the words of the book's sections. With knownOnly one unknown count makes the result -1,
// since a partial sum would pass for the total; without it an unknown count adds nothing. Counts
// of 1200, -1 and 300 give -1 in the first case and 1500 in the second.
int qbTextSectionPropertiesDialog::CountBookWords(bool knownOnly) const
{
    if (!m_project)
        return -1;
    const qbQuobeProjectData& data = m_project->GetProjectData();
    tsDocumentList sections;
    std::vector<int> depths;
    m_project->GetBookSections(sections, depths);
    int total = 0;
    for (tsDocument* document : sections) {
        auto* text = wxDynamicCast(document, tsRichTextDocument);
        if (!text)
            continue;
        const int words =
            text->GetWordCount(data.m_paragraphsToExclude, nullptr, knownOnly, false, data.m_countFootnotes);
        if (words < 0 && knownOnly)
            return -1;
        total += std::max(0, words);
    }
    return total;
}

// Formats the pair shown on the General page, with "?" for a negative count. A section of 850
// words in a book not yet counted reads "850 / ?".
wxString qbTextSectionPropertiesDialog::GetWordCountText() const
{
    int own = -1;
    if (m_document && m_project) {
        const qbQuobeProjectData& data = m_project->GetProjectData();
        // Counted only when known (or shown in an editor): counting a stored section loads it and
        // writes the counts back, which opening a dialog must not do.
        own = m_document->GetWordCount(data.m_paragraphsToExclude, nullptr, true, false, data.m_countFootnotes);
    }
    const auto number = [](int value) { return value < 0 ? wxString("?") : wxString::Format("%d", value); };
    return number(own) + " / " + number(m_bookWords);
}

void qbTextSectionPropertiesDialog::RefreshWordCount()
{
    if (m_wordCount)
        m_wordCount->SetLabel(GetWordCountText());
}

// One dialog edits two things with different lifetimes. The section's default link style goes into
// m_properties and waits for OK, while the shared link styles go into the project settings
// immediately. The result is true when either changed.
bool qbTextSectionPropertiesDialog::EditLinkStyles()
{
    qbQuobeProjectData* data = GetProjectDataInEffect();
    if (!data)
        return false;
    // The asker works on a copy, so cancelling leaves the settings alone and the copy can be
    // compared with them afterwards.
    wxRichTextLinkStyles edited(data->m_linkStyles);
    wxString linkStyle = m_properties.m_defaultLinkStyle;
    if (!LinkStylesDialogAsker(this)(edited, m_project ? m_project->GetCurrentStyleSheet() : nullptr,
                                     m_document ? m_document->GetTitle() : wxString(), linkStyle, IsReadOnly()))
        return false;
    // Compared before the assignment below overwrites the old value.
    const bool ownChanged = m_properties.m_defaultLinkStyle != linkStyle;
    m_properties.m_defaultLinkStyle = linkStyle;
    if (IsReadOnly() || edited == data->m_linkStyles)
        return ownChanged;
    data->m_linkStyles = edited;
    NotePageStylesChanged();
    return true;
}

void qbTextSectionPropertiesDialog::FindNeighbourSections()
{
    // Reset first, so that each early return leaves both null, which disables the arrow buttons.
    m_previous = m_next = nullptr;
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* root = m_project ? m_project->GetProjectRoot() : nullptr;
    if (!manager || !root || !m_document)
        return;
    // Steps through the tree from the current document until it meets one of exactly the same
    // class, passing over everything else. That matters beyond the arrows: CreateControls chose
    // the pages for this class, so they still fit after GoToNeighbour has switched documents. It
    // returns null when the walk ends without a match.
    const auto find = [&](bool next) -> qbRichTextScrap* {
        tsDocument* document = m_document;
        while ((document = next ? manager->NextInTree(document, root) : manager->PreviousInTree(document, root)))
            if (document->GetClassInfo() == m_document->GetClassInfo())
                return wxDynamicCast(document, qbRichTextScrap);
        return nullptr;
    };
    m_previous = find(false);
    m_next = find(true);
}

// Moves the open dialog to another section. For the section being left this acts like OK, and it
// has to be done while m_document still refers to it.
bool qbTextSectionPropertiesDialog::GoToNeighbour(bool next)
{
    qbRichTextScrap* neighbour = next ? m_next : m_previous;
    if (!neighbour)
        return false;
    TransferDataFromWindow();
    ApplyChanges();
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->ShowDocumentInMainFrame(neighbour, true);
    qbSectionProperties* properties = neighbour->GetSectionProperties();
    if (!properties)
        return false;
    m_document = neighbour;
    // The title is taken from the document itself, as in qbShowTextSectionProperties, so the
    // record cannot show an outdated one.
    properties->m_title = neighbour->GetTitle();
    m_properties.Copy(*properties);
    // Depends on the m_document set above. The transfer that follows then refills the controls
    // from the new record.
    FindNeighbourSections();
    TransferDataToWindow();
    return true;
}

// Shows the section as edited without committing the edits. The edited record, and the working
// copy of the settings if there is one, are put in place for the build and taken out again
// afterwards. The early returns all come before that exchange.
bool qbTextSectionPropertiesDialog::Preview()
{
    if (!m_document || !m_project)
        return false;
    if (!m_document->IsBookSection() && !wxDynamicCast(m_document, qbFixedLayoutDocument))
        return false;
    qbBuildConfiguration* configuration = m_project->GetCurrentConfiguration();
    if (!configuration)
        return false;
    TransferDataFromWindow();
    qbSectionProperties* own = m_document->GetSectionProperties();
    if (!own)
        return false;
    // The build saves a changed section with its record: it is saved first with its own record, so
    // that the edited one reaches the file only through OK.
    if (m_document->IsModified())
        m_document->SaveQuietly();
    // Read after the save, so it is true only if the section still counts as changed. If the build
    // then clears the flag, it is set again at the end.
    const bool wasModified = m_document->IsModified();
    // Copied by value before the next line overwrites the document's record.
    const qbSectionProperties kept(*own);
    own->Copy(m_properties);
    // The project properties dialog's working copy, when this dialog edits one, is what the book
    // would be built with.
    std::unique_ptr<qbQuobeProjectData> keptData;
    // No exchange is needed when there is no working copy, or when it is the project's own data
    // already.
    if (m_projectData && m_projectData != &m_project->GetProjectData()) {
        keptData = std::make_unique<qbQuobeProjectData>(m_project->GetProjectData());
        m_project->GetProjectData() = *m_projectData;
    }
    qbBuildConfiguration* previewConfiguration = m_project->GetPreviewConfiguration(configuration);
    // Falls back to the current configuration when the project offers none for previews.
    if (!previewConfiguration)
        previewConfiguration = configuration;
    if (auto* frame = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxFrame))
        if (wxStatusBar* status = frame->GetStatusBar())
            status->SetStatusText(wxString::Format(_("Using %s for preview"), previewConfiguration->GetName()), 0);
    const bool shown =
        qbSectionPropertiesServices::Get().PreviewDocument(*m_project, m_document, previewConfiguration, this);
    // From the moment the edited record was put in place, control has to reach these lines. A
    // return added in between would leave the uncommitted record and settings in the project.
    own->Copy(kept);
    if (keptData)
        m_project->GetProjectData() = *keptData;
    if (wasModified && !m_document->IsModified())
        m_document->SetModified(true);
    return shown;
}

// The single place that decides which settings the style commands read and write: the working copy
// if one was given, otherwise the project's own. With neither the result is null, and callers test
// for that.
qbQuobeProjectData* qbTextSectionPropertiesDialog::GetProjectDataInEffect() const
{
    if (m_projectData)
        return m_projectData;
    return m_project ? &m_project->GetProjectData() : nullptr;
}

// Rebuilds the list without a selection, so callers follow it with ShowChosenPageStyle.
void qbTextSectionPropertiesDialog::RefreshPageStyles()
{
    m_pageStyle->Freeze();
    m_pageStyle->Clear();
    // This entry has to stay in row 0. The other methods recognise "no style" by the row and not
    // by the text, which is translated.
    m_pageStyle->Append(_("(none)"));
    if (const qbQuobeProjectData* data = GetProjectDataInEffect()) {
        for (const auto& style : data->m_pageStyles)
            m_pageStyle->Append(style->m_name);
        // A section naming a style the project no longer has still shows the name, so that the
        // user sees what it asks for.
        const wxString& own = m_properties.m_pageLayout.m_pageStyleName;
        if (!own.empty() && own != "(none)" && !data->m_pageStyles.Find(own))
            m_pageStyle->Append(own);
    }
    m_pageStyle->Thaw();
}

void qbTextSectionPropertiesDialog::ShowChosenPageStyle(const wxString& name)
{
    // An empty name and the untranslated "(none)" both mean row 0. A name that the list lacks ends
    // there too.
    const int row = name.empty() || name == "(none)" ? 0 : m_pageStyle->FindString(name, true);
    m_pageStyle->SetSelection(row == wxNOT_FOUND ? 0 : row);
}

wxString qbTextSectionPropertiesDialog::GetChosenPageStyleName() const
{
    const int row = m_pageStyle ? m_pageStyle->GetSelection() : wxNOT_FOUND;
    // Row 0, no selection and a missing list all give an empty name, so callers need only one
    // test.
    return row > 0 ? m_pageStyle->GetString(static_cast<unsigned int>(row)) : wxString();
}

// Looks at the stored styles and at the names on show. The list can hold a name that the project
// no longer has, and its comparison ignores case, so "chapter" is refused while "Chapter" is
// listed.
bool qbTextSectionPropertiesDialog::IsPageStyleNameInUse(const wxString& name) const
{
    const qbQuobeProjectData* data = GetProjectDataInEffect();
    if (data && data->m_pageStyles.Find(name))
        return true;
    for (unsigned int i = 0; m_pageStyle && i < m_pageStyle->GetCount(); ++i)
        if (m_pageStyle->GetString(i).CmpNoCase(name) == 0)
            return true;
    return false;
}

// Appends the first number that gives a name not in the list, ignoring case. With "Chapter" and
// "Chapter1" listed, cloning "Chapter" gives "Chapter2"; cloning "Chapter1" gives "Chapter11", as
// an existing number is not counted up. The loop ends because the list is finite.
wxString qbTextSectionPropertiesDialog::MakeClonedPageStyleName(const wxString& name) const
{
    for (int number = 1;; ++number) {
        const wxString candidate = wxString::Format("%s%d", name, number);
        bool taken = false;
        for (unsigned int i = 0; m_pageStyle && i < m_pageStyle->GetCount() && !taken; ++i)
            taken = m_pageStyle->GetString(i).CmpNoCase(candidate) == 0;
        if (!taken)
            return candidate;
    }
}

bool qbTextSectionPropertiesDialog::EditOutlineStyle()
{
    qbQuobeProjectData* data = GetProjectDataInEffect();
    if (!data)
        return false;
    // The stored outline styles are passed directly and not as a copy, and the project is marked
    // as changed only when the call reports success.
    if (!EditOutlineStyleList(data->m_outlineStyles, m_project ? m_project->GetCurrentStyleSheet() : nullptr,
                              IsReadOnly(), OutlineStyleDialogAsker(this)))
        return false;
    NotePageStylesChanged();
    return true;
}

void qbTextSectionPropertiesDialog::NotePageStylesChanged()
{
    // A working copy is the project properties dialog's to keep; the project's own settings are
    // saved with the project.
    if (!m_projectData && m_project)
        m_project->SetModified(true);
}


void qbTextSectionPropertiesDialog::AddPageStyle()
{
    qbQuobeProjectData* data = GetProjectDataInEffect();
    if (!data || !m_project || IsReadOnly())
        return;
    // Has to come before the new style is constructed on the next line, because a new style starts
    // from these defaults.
    data->UpdateDefaultPageStyle();
    EditNewPageStyle(wxRichTextMasterPageStyle(), *data);
}

// The shared second half of adding and cloning. The style is a copy, and nothing reaches the
// settings until the dialog was confirmed and the name is neither empty nor taken. After that the
// section itself is switched to the new style.
void qbTextSectionPropertiesDialog::EditNewPageStyle(wxRichTextMasterPageStyle style, qbQuobeProjectData& data)
{
    if (!qbEditPageStyle(style, *m_project, this, m_projectData))
        return;
    if (style.m_name.empty()) {
        SayNameNeeded();
        return;
    }
    if (IsPageStyleNameInUse(style.m_name)) {
        SayNameInUse(this);
        return;
    }
    data.m_pageStyles.Add(style);
    NotePageStylesChanged();
    // Set before the list is rebuilt, since RefreshPageStyles reads the section's style name.
    m_properties.m_pageLayout.m_pageStyleName = style.m_name;
    RefreshPageStyles();
    ShowChosenPageStyle(style.m_name);
}

void qbTextSectionPropertiesDialog::EditChosenPageStyle()
{
    qbQuobeProjectData* data = GetProjectDataInEffect();
    const wxString name = GetChosenPageStyleName();
    if (name.empty() || !data || !m_project)
        return;
    wxRichTextMasterPageStyle* existing = data->m_pageStyles.Find(name);
    if (!existing) {
        SayStyleMissing(this);
        return;
    }
    // New styles, and a style's "Defaults", take the paper of the configuration that prints.
    data->UpdateDefaultPageStyle();
    // Edited as a copy, so cancelling or a refused name leaves the stored style as it was.
    wxRichTextMasterPageStyle edited(*existing);
    // In a read-only project the dialog still opens for viewing, and whatever comes back is
    // dropped.
    if (!qbEditPageStyle(edited, *m_project, this, m_projectData) || IsReadOnly())
        return;
    if (edited.m_name.empty()) {
        SayNameNeeded();
        return;
    }
    // Tested only after a rename, because the style's own name is of course in use.
    if (edited.m_name != name && IsPageStyleNameInUse(edited.m_name)) {
        SayNameInUse(this);
        return;
    }
    // Looked up again: the dialog ran a modal loop in which the list could have changed.
    existing = data->m_pageStyles.Find(name);
    if (!existing)
        return;
    *existing = edited;
    NotePageStylesChanged();
    m_properties.m_pageLayout.m_pageStyleName = edited.m_name;
    // The list shows nothing but names, so other changes need no rebuild.
    if (edited.m_name != name) {
        RefreshPageStyles();
        ShowChosenPageStyle(edited.m_name);
    }
}

void qbTextSectionPropertiesDialog::CloneChosenPageStyle()
{
    qbQuobeProjectData* data = GetProjectDataInEffect();
    const wxString name = GetChosenPageStyleName();
    if (name.empty() || !data || !m_project || IsReadOnly())
        return;
    // The chosen name may be one that only the section still refers to, so the lookup can fail
    // even though the list shows it.
    const wxRichTextMasterPageStyle* existing = data->m_pageStyles.Find(name);
    if (!existing) {
        SayStyleMissing(this);
        return;
    }
    data->UpdateDefaultPageStyle();
    wxRichTextMasterPageStyle copy(*existing);
    // Only a suggestion: the user can change it in the dialog, and EditNewPageStyle checks the
    // final name.
    copy.m_name = MakeClonedPageStyleName(name);
    EditNewPageStyle(copy, *data);
}

// Removes the style from the settings at once and clears it from this section's record. With ask
// false the question is skipped.
void qbTextSectionPropertiesDialog::DeleteChosenPageStyle(bool ask)
{
    const wxString name = GetChosenPageStyleName();
    if (name.empty() || IsReadOnly())
        return;
    if (ask && wxMessageBoxEx(_("Delete this style?"), AppDisplayName(), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    if (qbQuobeProjectData* data = GetProjectDataInEffect()) {
        // Finding nothing is a normal case: a name that only the section still refers to is
        // removed by the clearing below, which is what the message in SayStyleMissing tells the
        // user to do.
        for (auto it = data->m_pageStyles.begin(); it != data->m_pageStyles.end(); ++it) {
            if ((*it)->m_name == name) {
                data->m_pageStyles.erase(it);
                NotePageStylesChanged();
                // The loop must stop here, as erase has invalidated the iterator.
                break;
            }
        }
    }
    m_properties.m_pageLayout.m_pageStyleName.clear();
    RefreshPageStyles();
    ShowChosenPageStyle(wxString());
}

bool qbTextSectionPropertiesDialog::TransferDataFromWindow()
{
    wxScrollingDialog::TransferDataFromWindow();
    if (m_formats) {
        // Rebuilt from the rows, so an id that is no longer among the export formats drops out of
        // the record.
        m_properties.m_excludedFormats.Clear();
        for (unsigned int i = 0; i < m_formats->GetCount(); ++i)
            if (!m_formats->IsChecked(i))
                m_properties.m_excludedFormats.Add(m_formats->GetString(i));
    }
    if (m_advanced)
        m_advanced->GetPropertyData().ApplyToProperties(m_properties.m_advancedProperties);
    // With a fixed layout document the list does not exist, and the stored style name stays
    // untouched.
    if (!m_pageStyle)
        return true;
    // A selection of -1 matches neither branch below and leaves the name unchanged.
    const int chosen = m_pageStyle->GetSelection();
    // A style the project no longer has stays as it was rather than being cleared unseen.
    if (chosen == 0)
        m_properties.m_pageLayout.m_pageStyleName.clear();
    else if (chosen > 0)
        m_properties.m_pageLayout.m_pageStyleName = m_pageStyle->GetString(static_cast<unsigned int>(chosen));
    return true;
}

// Edits the magnification settings of text or image objects for this page. The dialog gets a copy,
// which is written back into m_properties only if it was confirmed, differs and the project is
// writable; the document receives it with the other changes in ApplyChanges.
void qbTextSectionPropertiesDialog::EditPageRegion(bool text)
{
    qbFixedLayoutRegionOverallProperties& regions = m_properties.m_pageRegions;
    qbFixedLayoutRegionProperties copy(text ? regions.GetTextRegion() : regions.GetImageRegion());
    if (!qbRegionEditingServices::Get().EditRegionProperties(
            copy, text ? _("Text Region Properties") : _("Image Region Properties"), IsReadOnly(), this))
        return;
    qbFixedLayoutRegionProperties& edited = text ? regions.GetTextRegion() : regions.GetImageRegion();
    if (!IsReadOnly() && !copy.IsEqual(edited))
        edited.Copy(copy);
}

// Hands the edited copy to the document. False means that nothing was applied, which includes the
// ordinary case of nothing to change.
bool qbTextSectionPropertiesDialog::ApplyChanges()
{
    if (!m_document || IsReadOnly())
        return false;
    qbSectionProperties* current = m_document->GetSectionProperties();
    // Pressing OK without a change stops here, so no empty step lands in the undo history.
    if (!current || current->IsEqual(m_properties))
        return false;
    auto* view = wxDynamicCast(m_document->GetView(), qbRichTextScrapView);
    tsRichTextEditorCtrl* editor = view ? view->GetEditorCtrl() : nullptr;
    // With an editor open the change goes through its command processor, so it can be undone in
    // sequence with the text edits. Without one it is applied directly.
    if (editor && editor->GetCommandProcessor()) {
        // The command processor carries out the command and owns it from then on.
        editor->GetCommandProcessor()->Submit(
            new qbTextSectionPropertiesCommand(_("Document Properties"), 0, m_document, m_properties, false));
        return true;
    }
    return ApplySectionProperties(m_document, m_properties);
}

void qbTextSectionPropertiesDialog::OnOK(wxCommandEvent&)
{
    // A failure keeps the dialog open with the user's input.
    if (!Validate() || !TransferDataFromWindow())
        return;
    // The result is not an error code: false also stands for an unchanged or read-only section,
    // and the dialog closes either way.
    ApplyChanges();
    EndModal(wxID_OK);
}

void qbTextSectionPropertiesDialog::OnHelp(wxCommandEvent&)
{
    qbModule::ShowHelpTopic("1151", this);
}

void qbTextSectionPropertiesDialog::OnUpdateEditable(wxUpdateUIEvent& event)
{
    event.Enable(!IsReadOnly());
}

void qbTextSectionPropertiesDialog::OnUpdatePageStyle(wxUpdateUIEvent& event)
{
    // FindWindow gives null when the Page page was removed, hence the test before the value is
    // read.
    auto* enabled = wxDynamicCast(FindWindow(ID_PAGE_ENABLED), wxCheckBox);
    bool on = !IsReadOnly() && enabled && enabled->GetValue();
    // The number field depends on its own check box as well as on the page being enabled.
    if (event.GetId() == ID_START_NUMBER) {
        auto* useNumber = wxDynamicCast(FindWindow(ID_USE_START_NUMBER), wxCheckBox);
        on = on && useNumber && useNumber->GetValue();
    }
    event.Enable(on);
}

void qbTextSectionPropertiesDialog::OnUpdatePageStyleButton(wxUpdateUIEvent& event)
{
    auto* enabled = wxDynamicCast(FindWindow(ID_PAGE_ENABLED), wxCheckBox);
    const bool on = enabled && enabled->GetValue();
    // Row 0 is the "(none)" entry, which can be neither edited, cloned nor deleted.
    const bool styleChosen = m_pageStyle && m_pageStyle->GetSelection() > 0;
    switch (event.GetId()) {
    case ID_ADD_PAGE_STYLE:
        event.Enable(on && !IsReadOnly());
        break;
    case ID_EDIT_PAGE_STYLE:
        // A read-only project still shows what a style holds.
        event.Enable(on && styleChosen);
        break;
    // Clone and Delete come here, as both need a chosen style and a writable project.
    default:
        event.Enable(on && styleChosen && !IsReadOnly());
        break;
    }
}

// Opens the dialog for a section and returns true when it was closed with OK. A section without a
// property record gives false and no dialog.
bool qbShowTextSectionProperties(qbRichTextScrap& section, wxWindow* parent)
{
    qbSectionProperties* properties = section.GetSectionProperties();
    if (!properties)
        return false;
    auto* project = wxDynamicCast(section.GetProject(), qbProject);
    if (project)
        project->GetProjectData().UpdateDefaultPageStyle();
    // The three flags match what the dialog writes directly into the project: page styles, outline
    // styles and link styles. The helper is created before the dialog, so it sees the settings as
    // they were, and it lives until the dialog is gone.
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_PAGE_LAYOUT);
    scope.SetFlag(qbPROJECT_CHANGE_OUTLINE);
    scope.SetFlag(qbPROJECT_CHANGE_LINK_STYLES);
    qbProjectUndoHelper undo(project, scope);
    qbTextSectionPropertiesDialog dialog;
    // Brought in line before the copy is made. Otherwise ApplyChanges would find a difference in
    // the title that the user never made.
    properties->m_title = section.GetTitle();
    dialog.GetProperties().Copy(*properties);
    dialog.SetDocument(&section);
    dialog.SetProject(project);
    // Comes after the setters because CreateControls reads both the document and the project while
    // it builds the pages.
    dialog.Create(parent, qbTextSectionPropertiesDialog::ID_DIALOG, _("Book Section Properties"),
                  wxDefaultPosition,
                  parent ? parent->ConvertDialogToPixels(wxSize(267, 185)) : wxSize(267, 185));
    return dialog.ShowModal() == wxID_OK;
}

// Edits a page style in its own dialog. The caller's style is overwritten only after OK, and
// nothing is stored in the project here. A null data means the project's own settings.
bool qbEditPageStyle(wxRichTextMasterPageStyle& style, qbProject& project, wxWindow* parent,
                     qbQuobeProjectData* data)
{
    const qbQuobeProjectData& settings = data ? *data : project.GetProjectData();
    // The current configuration's sheet as the settings edited hold it: a working copy may have
    // sheets the project does not have yet.
    wxRichTextStyleSheet* sheet = nullptr;
    if (const qbBuildConfiguration* current = project.GetCurrentConfiguration())
        if (const qbBuildConfiguration* own = settings.m_configurations.FindConfiguration(current->GetName()))
            sheet = settings.m_styleSheets.FindSheet(own->GetString("Style sheet"));
    // Falls back to the first sheet when the configuration is not found or its sheet is not. With
    // no sheets at all the pointer stays null, and the dialog then gets neither style names nor a
    // sheet.
    if (!sheet && settings.m_styleSheets.GetCount() > 0)
        sheet = settings.m_styleSheets.GetSheet(0);
    // The header and footer editors work on copies: their style tools must not change the
    // project's sheets behind its undo, nor opening the dialog the stored project sheet.
    wxRichTextStyleSheet configurationSheet;
    if (sheet)
        configurationSheet = *sheet;
    // Starts from a copy of the project sheet, into which the configuration's sheet is merged, so
    // the editors have the styles of both at hand.
    wxRichTextStyleSheet workingSheet(settings.m_projectStyleSheet);
    if (sheet)
        MergeStyleSheets(sheet, &workingSheet, true, false, false);
    wxRichTextPageLayoutDialog dialog;
    // Receives the addresses of the two local sheets. They are declared before the dialog and so
    // are destroyed after it.
    dialog.SetCustomisation(new qbHeaderFooterRichTextEditorDialogCustomisation(
        &project, &workingSheet, sheet ? &configurationSheet : nullptr));
    // The style, the read-only state and the style names are all set before Create builds the
    // dialog.
    dialog.m_pageStyle = style;
    dialog.m_readOnly = project.IsReadOnly();
    if (sheet) {
        for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
            dialog.m_paragraphStyleNames.Add(sheet->GetParagraphStyle(i)->GetName());
        dialog.m_paragraphStyleNames.Sort();
    }
    dialog.Create(parent, wxID_ANY, _("Page Style Properties"), wxDefaultPosition,
                  parent ? parent->ConvertDialogToPixels(wxSize(267, 185)) : wxSize(267, 185));
    dialog.SetStyleSheet(sheet ? &workingSheet : nullptr);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    style = dialog.m_pageStyle;
    return true;
}
