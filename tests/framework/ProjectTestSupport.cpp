#include "ProjectTestSupport.h"

#include "framework/tsDocumentTemplate.h"

namespace quobe::test {

wxIMPLEMENT_DYNAMIC_CLASS(NoteDocument, tsDocument);

std::vector<std::string>& CallLog()
{
    static std::vector<std::string> log;
    return log;
}

bool NoteDocument::SaveProperties(wxVariantArray& properties)
{
    tsDocument::SaveProperties(properties);
    properties.Add(wxVariant(m_words, wxT("words")));
    return true;
}

bool NoteDocument::LoadProperty(const wxVariant& property)
{
    if (property.GetName() == wxT("words")) {
        m_words = property.GetLong();
        return true;
    }
    return tsDocument::LoadProperty(property);
}

bool RecordingStorage::Log(const std::string& call, bool answer)
{
    CallLog().push_back("storage." + call);
    return answer;
}

bool RecordingStorage::CreateProjectFile(tsProjectManager*, tsProject*, const wxString&, int flags)
{
    return Log("CreateProjectFile(" + std::to_string(flags) + ")", true);
}

bool RecordingStorage::OpenProjectFile(tsProjectManager*, tsProject*, const wxString&, int& result)
{
    result = m_openResult;
    return Log("OpenProjectFile", m_openAnswer);
}

bool RecordingStorage::CloseProjectFile(tsProjectManager*, tsProject*, int)
{
    return Log("CloseProjectFile", true);
}

bool RecordingStorage::SaveProjectIfModified(tsProjectManager*, tsProject*, bool)
{
    return Log("SaveProjectIfModified", m_saveIfModifiedAnswer);
}

bool RecordingStorage::SaveDocument(tsProjectManager*, tsProject*, tsDocument* document, int)
{
    return Log("SaveDocument(" + std::string(document->GetTitle().utf8_str()) + ")", m_saveDocumentAnswer);
}

bool RecordingModule::Log(const std::string& call, bool answer)
{
    CallLog().push_back(m_name + "." + call);
    return answer;
}

bool RecordingModule::SaveProjectProperties(tsProject*, wxVariantArray& properties)
{
    properties.Add(wxVariant(m_ownProperty, wxString::FromUTF8(m_name.c_str()) + wxT("_setting")));
    return true;
}

bool RecordingModule::ReadProjectProperty(tsProject*, const wxVariant& property)
{
    if (property.GetName() != wxString::FromUTF8(m_name.c_str()) + wxT("_setting"))
        return false;
    m_ownProperty = property.GetString();
    return true;
}

ProjectWorld::ProjectWorld()
    : m_first(new RecordingModule("A")), m_second(new RecordingModule("B")),
      m_template(std::make_unique<tsProjectTemplate>(CLASSINFO(tsProject), wxT("Test projects"),
                                                     wxT("test-project"), wxT("qtest"), 0, nullptr))
{
    CallLog().clear();
    m_first->SetPriority(60);
    m_second->SetPriority(40);
    tsModule::AddModule(m_first);
    tsModule::AddModule(m_second);
    m_template->AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(NoteDocument), nullptr, wxT("Note"),
                                                           wxT("note-document"), wxT("note"), true));
    m_template->AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(tsFolderDocument), nullptr,
                                                           wxT("HTML folder"), wxT("html-folder-document"),
                                                           wxT("folder"), true));
}

ProjectWorld::~ProjectWorld()
{
    tsModule::RemoveModule(m_first);
    tsModule::RemoveModule(m_second);
    delete m_first;
    delete m_second;
}

tsProject* ProjectWorld::MakeProject()
{
    auto* project = new tsProject;
    project->SetProjectTemplate(m_template.get());
    project->Initialise();
    project->SetStorage(new RecordingStorage);
    return project;
}

NoteDocument* ProjectWorld::AddNote(tsProject* project, tsDocument* parent, const wxString& title)
{
    auto* note = static_cast<NoteDocument*>(project->CreateDocumentOfType(wxT("note-document")));
    note->SetTitle(title);
    note->SetProject(project);
    note->SetId(project->TakeNextId());
    parent->AddChild(note, nullptr);
    return note;
}

tsFolderDocument* ProjectWorld::AddFolder(tsProject* project, tsDocument* parent, const wxString& title)
{
    auto* folder = static_cast<tsFolderDocument*>(project->CreateDocumentOfType(wxT("html-folder-document")));
    folder->SetTitle(title);
    folder->SetProject(project);
    folder->SetId(project->TakeNextId());
    parent->AddChild(folder, nullptr);
    return folder;
}

std::vector<ShownMessage>& ShownMessages()
{
    static std::vector<ShownMessage> shown;
    return shown;
}

std::vector<int>& QueuedAnswers()
{
    static std::vector<int> answers;
    return answers;
}

int RecordMessageAndAnswer(const wxString& message, const wxString& caption, long style, wxWindow*)
{
    ShownMessages().push_back({message, caption, style});
    std::vector<int>& answers = QueuedAnswers();
    if (answers.empty())
        return wxNO;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

} // namespace quobe::test
