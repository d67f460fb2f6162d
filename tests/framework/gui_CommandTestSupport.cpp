#include "CommandTestSupport.h"

#include "foundation/BoundedRead.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"

#include <wx/datstrm.h>
#include <wx/dir.h>
#include <wx/utils.h>

namespace quobe::test {

int TextDoc::s_alive = 0;

TextDoc::TextDoc(const wxString& title, const wxString& text) : tsDocument(title), m_text(text)
{
    SetTypeName(wxT("text"));
    ++s_alive;
}

TextDoc::~TextDoc()
{
    --s_alive;
}

bool TextDoc::WriteContent(wxOutputStream& stream)
{
    if (m_failWrite)
        return false;
    wxDataOutputStream data(stream);
    const wxScopedCharBuffer utf8 = m_text.utf8_str();
    data.Write32(static_cast<wxUint32>(utf8.length()));
    stream.Write(utf8.data(), utf8.length());
    return stream.IsOk();
}

bool TextDoc::ReadContent(wxInputStream& stream)
{
    wxDataInputStream data(stream);
    wxUint32 length = 0;
    if (!ReadCheckedUint32(data, length))
        return false;
    std::vector<unsigned char> bytes;
    if (!ReadBoundedBytes(stream, length, bytes))
        return false;
    m_text = wxString::FromUTF8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

tsDocument* TextDoc::Clone(tsProject*)
{
    auto* copy = new TextDoc;
    copy->CopyAttributes(*this);
    copy->m_text = m_text;
    return copy;
}

namespace {

wxString IdText(const tsDocument* document)
{
    return wxString::Format(wxT("%d"), document->GetId());
}

bool StoresData(const tsDocument* document)
{
    return document->OwnsFile() && document->HasStoredContent();
}

// Makes the test's text documents by type name when a deleted tree is restored.
class TextDocProject : public tsProject
{
public:
    tsDocument* CreateDocumentOfType(const wxString& typeName) override
    {
        return typeName == wxT("text") ? new TextDoc : nullptr;
    }
};

void Describe(const tsDocument* document, int depth, std::string& out)
{
    out += std::string(static_cast<size_t>(depth) * 2, ' ');
    out += std::to_string(document->GetId()) + " " + std::string(document->GetTitle().utf8_str());
    if (document->IsLocked())
        out += " [locked]";
    if (const auto* text = dynamic_cast<const TextDoc*>(document))
        out += " \"" + std::string(text->m_text.utf8_str()) + "\"";
    out += "\n";
    for (const tsDocument* child : document->GetChildren())
        Describe(child, depth + 1, out);
}

} // namespace

bool ListStorage::SaveDocument(tsProjectManager*, tsProject*, tsDocument* document, int)
{
    ++m_saves;
    document->SetModified(false);
    return true;
}

bool ListStorage::MarkDocumentAdded(tsProjectManager*, tsProject* project, tsDocument* document)
{
    if (StoresData(document)) {
        project->AddAddedObject(IdText(document));
        project->RemoveDeletedObject(IdText(document));
    }
    return true;
}

bool ListStorage::UnmarkDocumentAdded(tsProjectManager*, tsProject* project, tsDocument* document)
{
    if (StoresData(document))
        project->RemoveAddedObject(IdText(document));
    return true;
}

bool ListStorage::MarkDocumentDeleted(tsProjectManager*, tsProject* project, tsDocument* document)
{
    if (StoresData(document))
        project->AddDeletedObject(IdText(document));
    return true;
}

bool ListStorage::UnmarkDocumentDeleted(tsProjectManager*, tsProject* project, tsDocument* document)
{
    if (StoresData(document))
        project->RemoveDeletedObject(IdText(document));
    return true;
}

std::string DescribeTree(const tsDocument* root)
{
    std::string out;
    if (root)
        Describe(root, 0, out);
    return out;
}

std::vector<std::string>& CommandTestBase::Messages()
{
    static std::vector<std::string> messages;
    return messages;
}

void CommandTestBase::SetUp()
{
    m_temp = std::make_unique<TempDir>();
    m_hadTemp = wxGetEnv(wxT("TMPDIR"), &m_savedTemp);
    wxSetEnv(wxT("TMPDIR"), m_temp->Path());
    Messages().clear();
    tsProjectManager::SetMessageFunction(
        [](const wxString& message, const wxString& caption, long, wxWindow*) {
            Messages().push_back(std::string(caption.utf8_str()) + ": " + std::string(message.utf8_str()));
            return static_cast<int>(wxYES);
        });
    m_manager = std::make_unique<tsProjectManager>();
    m_manager->SetUndoableStructureEdits(true);
    m_project = new TextDocProject;
    m_project->Initialise();
    m_project->SetStorage(new ListStorage);
}

void CommandTestBase::TearDown()
{
    delete m_project;
    m_project = nullptr;
    m_manager.reset();
    tsProjectManager::SetMessageFunction(nullptr);
    if (m_hadTemp)
        wxSetEnv(wxT("TMPDIR"), m_savedTemp);
    else
        wxUnsetEnv(wxT("TMPDIR"));
    m_temp.reset();
}

TextDoc* CommandTestBase::AddText(tsDocument* parent, const wxString& title, const wxString& text)
{
    auto* document = new TextDoc(title, text);
    document->SetProject(m_project);
    document->SetId(m_project->TakeNextId());
    document->SetLoaded(true);
    parent->AddChild(document, nullptr);
    return document;
}

tsDocument* CommandTestBase::Root() const
{
    return m_project->GetProjectRoot();
}

std::vector<wxString> CommandTestBase::UndoFiles() const
{
    std::vector<wxString> files;
    wxDir dir(m_temp->Path());
    wxString name;
    for (bool found = dir.GetFirst(&name, wxT("undodata*"), wxDIR_FILES); found; found = dir.GetNext(&name))
        files.push_back(name);
    return files;
}

bool CommandTestBase::IsListed(const wxArrayString& list, const tsDocument* document) const
{
    return list.Index(IdText(document)) != wxNOT_FOUND;
}

} // namespace quobe::test
