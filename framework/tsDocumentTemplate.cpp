/*
 * Makes documents and views of one kind from run-time class information and keeps the settings of
 * that kind. CreateDocumentForExtension and CreateNewDocument both go through the virtual
 * CreateDocument, which stamps the result with this template and its type name. A kind with
 * special needs overrides that one method and the others follow. The remaining methods answer from
 * stored fields or pass the call on to the document.
 */
#include "framework/tsDocumentTemplate.h"

#include "framework/tsDocument.h"
#include "framework/tsView.h"

#include <wx/listimpl.cpp>
// Generates the list's code. It needs the include just above and the full class definition,
// because deleting an element runs its destructor.
WX_DEFINE_LIST(tsDocumentTemplateList);

wxIMPLEMENT_CLASS(tsDocumentTemplate, wxObject);

tsDocumentTemplate::tsDocumentTemplate(wxClassInfo* documentClass, wxClassInfo* viewClass,
                                       const wxString& description, const wxString& typeName,
                                       const wxString& defaultExtension, bool userCreatable)
    : m_documentClass(documentClass), m_viewClass(viewClass), m_typeName(typeName),
      m_defaultExtension(defaultExtension), m_userCreatable(userCreatable)
{
    // Index 0 holds the description given here; SetDescription adds others or replaces this one.
    m_descriptions.Set(description, 0);
}

tsDocument* tsDocumentTemplate::CreateDocumentFromClipboard(tsDocument*)
{
    return nullptr;
}

bool tsDocumentTemplate::CanCreateFromClipboard(tsDocument*)
{
    return false;
}

// Compares bare extensions: "TXT" matches a default of "txt", while ".txt" does not.
tsDocument* tsDocumentTemplate::CreateDocumentForExtension(const wxString& extension)
{
    // The type name is set too, so that a document made for a file keeps its
    // kind when it is stored.
    if (extension.empty() || !extension.IsSameAs(m_defaultExtension, false))
        return nullptr;
    return CreateDocument();
}

tsDocument* tsDocumentTemplate::CreateDocument()
{
    if (!m_documentClass)
        return nullptr;
    // CreateObject gives a plain wxObject, or null for a class without a factory. An object that
    // is not a document is deleted here because nothing else holds it; deleting null does nothing.
    wxObject* object = m_documentClass->CreateObject();
    tsDocument* document = wxDynamicCast(object, tsDocument);
    if (!document) {
        delete object;
        return nullptr;
    }
    document->SetDocumentTemplate(this);
    document->SetTypeName(m_typeName);
    return document;
}

tsDocument* tsDocumentTemplate::CreateNewDocument()
{
    return CreateDocument();
}


// Checks the made object as CreateDocument does, but sets nothing on it: the view comes back
// without a link to a document or to this template.
tsView* tsDocumentTemplate::CreateView()
{
    if (!m_viewClass)
        return nullptr;
    wxObject* object = m_viewClass->CreateObject();
    tsView* view = wxDynamicCast(object, tsView);
    if (!view)
        delete object;
    return view;
}

wxMenu* tsDocumentTemplate::CreateContextMenu(tsDocument* document)
{
    return document ? document->CreateContextMenu() : nullptr;
}

// A document that has no view at the moment is left alone; no view is made for it.
void tsDocumentTemplate::FocusView(tsDocument* document)
{
    if (document && document->GetView())
        document->GetView()->SetFocus();
}

// A null document is treated like one without stored content.
int tsDocumentTemplate::GetSavePromptMode(tsDocument* document)
{
    return document && document->HasStoredContent() ? 3 : 2;
}

int tsDocumentTemplate::GetDescriptionCount() const
{
    return m_descriptions.GetCount();
}

wxString tsDocumentTemplate::GetDescription(int index) const
{
    return m_descriptions.Get(index);
}

wxString tsDocumentTemplate::GetDefaultExtension() const
{
    return m_defaultExtension;
}

wxString tsDocumentTemplate::GetTypeName() const
{
    return m_typeName;
}

bool tsDocumentTemplate::IsUserCreatable() const
{
    return m_userCreatable;
}

void tsDocumentTemplate::SetTitleFollowsFilename(bool follows)
{
    m_titleFollowsFilename = follows;
}

bool tsDocumentTemplate::TitleFollowsFilename() const
{
    return m_titleFollowsFilename;
}

bool tsDocumentTemplate::GetPromptToSave() const
{
    return m_promptToSave;
}

void tsDocumentTemplate::SetPromptToSave(bool prompt)
{
    m_promptToSave = prompt;
}

bool tsDocumentTemplate::GetKeepOutOfTabs() const
{
    return m_keepOutOfTabs;
}

void tsDocumentTemplate::SetKeepOutOfTabs(bool keepOut)
{
    m_keepOutOfTabs = keepOut;
}

bool tsDocumentTemplate::GetUniqueTabs() const
{
    return m_uniqueTabs;
}

void tsDocumentTemplate::SetUniqueTabs(bool unique)
{
    m_uniqueTabs = unique;
}

void tsDocumentTemplate::SetDescription(const wxString& text, int index)
{
    m_descriptions.Set(text, index);
}
