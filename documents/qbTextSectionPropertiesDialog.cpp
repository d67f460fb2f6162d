#include "documents/qbTextSectionPropertiesDialog.h"

#include "documents/ProjectStyleEditing.h"
#include "documents/qbHeaderFooterRichTextEditorDialogCustomisation.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbRichTextScrapView.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/StyleSheetMerging.h"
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
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbTextSectionPropertiesDialog, wxScrollingDialog);

int qbTextSectionPropertiesDialog::sm_rememberedPage = -1;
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

void Help(wxWindow* window, const wxString& help)
{
    window->SetHelpText(help);
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    if (!customization || customization->ShowToolTips())
        window->SetToolTip(help);
}

void Heading(wxWindow* page, wxSizer* sizer, const wxString& title)
{
    auto* text = new wxStaticText(page, wxID_STATIC, title);
    text->SetFont(text->GetFont().Bold());
    // Sized again for the bold font, or the heading is cut short.
    text->SetMinSize(text->GetTextExtent(text->GetLabel()));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(new wxStaticLine(page, wxID_STATIC), 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, 5);
}

wxPanel* AddPage(wxNotebook* notebook, wxWindowID id, const wxString& label, wxBoxSizer*& sizer)
{
    auto* page = new wxPanel(notebook, id);
    page->SetExtraStyle(page->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    sizer = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(sizer);
    notebook->AddPage(page, label);
    return page;
}

} // namespace

qbTextSectionPropertiesDialog::~qbTextSectionPropertiesDialog()
{
    if (m_notebook && m_notebook->GetCurrentPage())
        sm_rememberedPage = m_notebook->GetCurrentPage()->GetId();
}

void qbTextSectionPropertiesDialog::Init()
{
    m_document = nullptr;
    m_project = nullptr;
    m_projectData = nullptr;
    m_notebook = nullptr;
    m_idCtrl = nullptr;
    m_formats = nullptr;
    m_cssResource = nullptr;
    m_javaScriptResource = nullptr;
    m_pageStyle = nullptr;
}

bool qbTextSectionPropertiesDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                           const wxPoint& pos, const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxScrollingDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

bool qbTextSectionPropertiesDialog::IsReadOnly() const
{
    return m_project && m_project->IsReadOnly();
}

void qbTextSectionPropertiesDialog::CreateControls()
{
    qbSectionProperties& p = m_properties;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_notebook = new wxNotebook(this, wxID_ANY);
    top->Add(m_notebook, 1, wxEXPAND | wxALL, 5);

    wxBoxSizer* sizer = nullptr;
    wxPanel* general = AddPage(m_notebook, ID_GENERAL_PAGE, _("General"), sizer);
    Heading(general, sizer, _("General properties"));
    auto* grid = new wxFlexGridSizer(2, 4, 5);
    grid->AddGrowableCol(1);
    sizer->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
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
    sizer->Add(new wxStaticText(general, wxID_STATIC, _("&Include this section for these formats:")), 0,
               wxLEFT | wxRIGHT | wxTOP, 5);
    m_formats = new wxCheckListBox(general, ID_FORMATS, wxDefaultPosition, FromDIP(wxSize(-1, 100)));
    Help(m_formats, _("Check the formats that will include this section."));
    sizer->Add(m_formats, 1, wxEXPAND | wxALL, 5);

    wxPanel* notes = AddPage(m_notebook, ID_NOTES_PAGE, _("Notes"), sizer);
    Heading(notes, sizer, _("Notes"));
    auto* notesText = new wxTextCtrl(notes, ID_NOTES, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxTE_MULTILINE, wxGenericValidator(&p.m_notes));
    Help(notesText, _("Space for notes about this section."));
    sizer->Add(notesText, 1, wxEXPAND | wxALL, 5);

    const auto codePage = [&](wxWindowID pageId, const wxString& caption, const wxString& heading,
                              wxWindowID resourceId, wxString* resource, const wxString& resourceHelp,
                              const wxString& codeLabel, wxWindowID codeId, wxString* code,
                              const wxString& codeHelp, wxComboBox*& resourceCtrl) {
        wxPanel* page = AddPage(m_notebook, pageId, caption, sizer);
        Heading(page, sizer, heading);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(page, wxID_STATIC, _("&Resource:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                 5);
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
    wxPanel* script =
        codePage(ID_JAVASCRIPT_PAGE, _("JavaScript"), _("JavaScript code"), ID_JAVASCRIPT_RESOURCE,
                 &p.m_javaScriptFileName, _("A JavaScript resource in your project."), _("Inline c&ode:"),
                 ID_JAVASCRIPT, &p.m_sectionJavaScript, wxString(), m_javaScriptResource);
    auto* bottom =
        new wxCheckBox(script, ID_JAVASCRIPT_AT_BOTTOM, _("&Place code at the bottom of the HTML body"),
                       wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&p.m_javaScriptAtBottom));
    Help(bottom, _("Check to put the JavaScript after content is defined."));
    sizer->Add(bottom, 0, wxALL, 5);

    wxPanel* pageStyle = AddPage(m_notebook, ID_PAGE_PAGE, _("Page"), sizer);
    Heading(pageStyle, sizer, _("Page properties"));
    auto* enabled =
        new wxCheckBox(pageStyle, ID_PAGE_ENABLED, _("&Enable page properties for this section"),
                       wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&p.m_pageLayout.m_enabled));
    Help(enabled, _("Check to give this section its own page style in OpenDocument output."));
    sizer->Add(enabled, 0, wxALL, 5);
    auto* styleRow = new wxBoxSizer(wxHORIZONTAL);
    styleRow->Add(new wxStaticText(pageStyle, wxID_STATIC, _("Page &style:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_pageStyle = new wxChoice(pageStyle, ID_PAGE_STYLE);
    Help(m_pageStyle, _("The page style this section starts with."));
    styleRow->Add(m_pageStyle, 1);
    sizer->Add(styleRow, 0, wxEXPAND | wxALL, 5);
    auto* styleButtons = new wxBoxSizer(wxHORIZONTAL);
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
        auto* button = new wxButton(pageStyle, action.id, action.label);
        Help(button, action.help);
        styleButtons->Add(button, 0, wxRIGHT, 5);
    }
    sizer->Add(styleButtons, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    auto* numberRow = new wxBoxSizer(wxHORIZONTAL);
    auto* useNumber =
        new wxCheckBox(pageStyle, ID_USE_START_NUMBER, _("Start page &numbers at:"), wxDefaultPosition,
                       wxDefaultSize, 0, wxGenericValidator(&p.m_pageLayout.m_usePageStartNumber));
    Help(useNumber, _("Check to restart the page numbers at this section."));
    numberRow->Add(useNumber, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    auto* number = new wxSpinCtrl(pageStyle, ID_START_NUMBER, "1", wxDefaultPosition, wxDefaultSize,
                                  wxSP_ARROW_KEYS, 0, 100000, 1);
    number->SetValidator(wxGenericValidator(&p.m_pageLayout.m_pageStartNumber));
    Help(number, _("The number of the section's first page."));
    numberRow->Add(number);
    sizer->Add(numberRow, 0, wxALL, 5);
    auto* repeat = new wxCheckBox(pageStyle, ID_REPEAT_PAGE_STYLE,
                                  _("&Repeat the page style on following pages"), wxDefaultPosition,
                                  wxDefaultSize, 0, wxGenericValidator(&p.m_pageLayout.m_repeatPageStyle));
    Help(repeat, _("Check to keep this page style for every page of the section."));
    sizer->Add(repeat, 0, wxALL, 5);
    Heading(pageStyle, sizer, _("Document outline style"));
    auto* outlineText = new wxStaticText(pageStyle, wxID_STATIC,
                                         _("If you use a chapter field in a header or footer, edit the document "
                                           "outline style to match the chapter heading style."));
    outlineText->Wrap(pageStyle->ConvertDialogToPixels(wxSize(220, 0)).x);
    sizer->Add(outlineText, 0, wxALL, 5);
    auto* outline = new wxButton(pageStyle, ID_EDIT_OUTLINE_STYLE, _("Edit Document &Outline Style"));
    Help(outline, _("Shows the document outline editor."));
    sizer->Add(outline, 0, wxALL, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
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
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);

    if (!m_document)
        m_notebook->DeletePage(static_cast<size_t>(m_notebook->FindPage(notes)));
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i)
        if (sm_pageToShow.empty() ? m_notebook->GetPage(i)->GetId() == sm_rememberedPage
                                  : m_notebook->GetPageText(i) == wxGetTranslation(sm_pageToShow))
            m_notebook->SetSelection(i);
    sm_pageToShow.clear();

    Bind(wxEVT_BUTTON, &qbTextSectionPropertiesDialog::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &qbTextSectionPropertiesDialog::OnHelp, this, wxID_HELP);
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
            auto* enabled = wxDynamicCast(FindWindow(ID_PAGE_ENABLED), wxCheckBox);
            event.Enable(enabled && enabled->GetValue());
        },
        ID_EDIT_OUTLINE_STYLE);
}

bool qbTextSectionPropertiesDialog::TransferDataToWindow()
{
    if (m_properties.m_guideType == "<none>")
        m_properties.m_guideType = "(none)";
    wxScrollingDialog::TransferDataToWindow();
    m_formats->Clear();
    const qbExportFormats& formats = qbExportFormats::Get();
    for (size_t i = 0; i < formats.GetCount(); ++i) {
        const wxString id = formats[i].GetId().Upper();
        const int row = m_formats->Append(id);
        m_formats->Check(static_cast<unsigned int>(row),
                         m_properties.m_excludedFormats.Index(id) == wxNOT_FOUND);
    }
    if (m_document)
        m_idCtrl->ChangeValue(wxString::Format("%ld", long(m_document->GetId())));
    RefreshPageStyles();
    ShowChosenPageStyle(m_properties.m_pageLayout.m_pageStyleName);
    return true;
}

qbQuobeProjectData* qbTextSectionPropertiesDialog::GetProjectDataInEffect() const
{
    if (m_projectData)
        return m_projectData;
    return m_project ? &m_project->GetProjectData() : nullptr;
}

void qbTextSectionPropertiesDialog::RefreshPageStyles()
{
    m_pageStyle->Freeze();
    m_pageStyle->Clear();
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
    const int row = name.empty() || name == "(none)" ? 0 : m_pageStyle->FindString(name, true);
    m_pageStyle->SetSelection(row == wxNOT_FOUND ? 0 : row);
}

wxString qbTextSectionPropertiesDialog::GetChosenPageStyleName() const
{
    const int row = m_pageStyle ? m_pageStyle->GetSelection() : wxNOT_FOUND;
    return row > 0 ? m_pageStyle->GetString(static_cast<unsigned int>(row)) : wxString();
}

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

namespace {

wxString AppDisplayName()
{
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

void qbTextSectionPropertiesDialog::AddPageStyle()
{
    qbQuobeProjectData* data = GetProjectDataInEffect();
    if (!data || !m_project || IsReadOnly())
        return;
    EditNewPageStyle(wxRichTextMasterPageStyle(), *data);
}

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
    wxRichTextMasterPageStyle edited(*existing);
    if (!qbEditPageStyle(edited, *m_project, this, m_projectData) || IsReadOnly())
        return;
    if (edited.m_name.empty()) {
        SayNameNeeded();
        return;
    }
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
    const wxRichTextMasterPageStyle* existing = data->m_pageStyles.Find(name);
    if (!existing) {
        SayStyleMissing(this);
        return;
    }
    wxRichTextMasterPageStyle copy(*existing);
    copy.m_name = MakeClonedPageStyleName(name);
    EditNewPageStyle(copy, *data);
}

void qbTextSectionPropertiesDialog::DeleteChosenPageStyle(bool ask)
{
    const wxString name = GetChosenPageStyleName();
    if (name.empty() || IsReadOnly())
        return;
    if (ask && wxMessageBoxEx(_("Delete this style?"), AppDisplayName(), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    if (qbQuobeProjectData* data = GetProjectDataInEffect()) {
        for (auto it = data->m_pageStyles.begin(); it != data->m_pageStyles.end(); ++it) {
            if ((*it)->m_name == name) {
                data->m_pageStyles.erase(it);
                NotePageStylesChanged();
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
    m_properties.m_excludedFormats.Clear();
    for (unsigned int i = 0; i < m_formats->GetCount(); ++i)
        if (!m_formats->IsChecked(i))
            m_properties.m_excludedFormats.Add(m_formats->GetString(i));
    const int chosen = m_pageStyle->GetSelection();
    // A style the project no longer has stays as it was rather than being cleared unseen.
    if (chosen == 0)
        m_properties.m_pageLayout.m_pageStyleName.clear();
    else if (chosen > 0)
        m_properties.m_pageLayout.m_pageStyleName = m_pageStyle->GetString(static_cast<unsigned int>(chosen));
    return true;
}

bool qbTextSectionPropertiesDialog::ApplyChanges()
{
    if (!m_document || IsReadOnly())
        return false;
    qbSectionProperties* current = m_document->GetSectionProperties();
    if (!current || current->IsEqual(m_properties))
        return false;
    auto* view = wxDynamicCast(m_document->GetView(), qbRichTextScrapView);
    tsRichTextEditorCtrl* editor = view ? view->GetEditorCtrl() : nullptr;
    if (editor && editor->GetCommandProcessor()) {
        editor->GetCommandProcessor()->Submit(
            new qbTextSectionPropertiesCommand(_("Document Properties"), 0, m_document, m_properties, false));
        return true;
    }
    return ApplySectionProperties(m_document, m_properties);
}

void qbTextSectionPropertiesDialog::OnOK(wxCommandEvent&)
{
    if (!Validate() || !TransferDataFromWindow())
        return;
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
    auto* enabled = wxDynamicCast(FindWindow(ID_PAGE_ENABLED), wxCheckBox);
    event.Enable(!IsReadOnly() && enabled && enabled->GetValue());
}

void qbTextSectionPropertiesDialog::OnUpdatePageStyleButton(wxUpdateUIEvent& event)
{
    auto* enabled = wxDynamicCast(FindWindow(ID_PAGE_ENABLED), wxCheckBox);
    const bool on = enabled && enabled->GetValue();
    const bool styleChosen = m_pageStyle && m_pageStyle->GetSelection() > 0;
    switch (event.GetId()) {
    case ID_ADD_PAGE_STYLE:
        event.Enable(on && !IsReadOnly());
        break;
    case ID_EDIT_PAGE_STYLE:
        // A read-only project still shows what a style holds.
        event.Enable(on && styleChosen);
        break;
    default:
        event.Enable(on && styleChosen && !IsReadOnly());
        break;
    }
}

bool qbShowTextSectionProperties(qbRichTextScrap& section, wxWindow* parent)
{
    qbSectionProperties* properties = section.GetSectionProperties();
    if (!properties)
        return false;
    auto* project = wxDynamicCast(section.GetProject(), qbProject);
    if (project)
        project->GetProjectData().UpdateDefaultPageStyle();
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_PAGE_LAYOUT);
    scope.SetFlag(qbPROJECT_CHANGE_OUTLINE);
    qbProjectUndoHelper undo(project, scope);
    qbTextSectionPropertiesDialog dialog;
    properties->m_title = section.GetTitle();
    dialog.GetProperties().Copy(*properties);
    dialog.SetDocument(&section);
    dialog.SetProject(project);
    dialog.Create(parent, qbTextSectionPropertiesDialog::ID_DIALOG, _("Book Section Properties"),
                  wxDefaultPosition,
                  parent ? parent->ConvertDialogToPixels(wxSize(267, 185)) : wxSize(267, 185));
    return dialog.ShowModal() == wxID_OK;
}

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
    if (!sheet && settings.m_styleSheets.GetCount() > 0)
        sheet = settings.m_styleSheets.GetSheet(0);
    // The header and footer editors work on copies: their style tools must not change the
    // project's sheets behind its undo, nor opening the dialog the stored project sheet.
    wxRichTextStyleSheet configurationSheet;
    if (sheet)
        configurationSheet = *sheet;
    wxRichTextStyleSheet workingSheet(settings.m_projectStyleSheet);
    if (sheet)
        MergeStyleSheets(sheet, &workingSheet, true, false, false);
    wxRichTextPageLayoutDialog dialog;
    dialog.SetCustomisation(new qbHeaderFooterRichTextEditorDialogCustomisation(
        &project, &workingSheet, sheet ? &configurationSheet : nullptr));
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
