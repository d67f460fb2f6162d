#pragma once

// A project of the program's own type whose storage records what it is asked to do and writes nothing.

#include "framework/ProjectTestSupport.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProjectTemplate.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>

#include <memory>

namespace quobe::test {

// The project type with the one document type its root folders need.
inline std::unique_ptr<tsProjectTemplate> MakeBooksTemplate()
{
    auto projectTemplate = std::make_unique<tsProjectTemplate>(
        CLASSINFO(qbProject), wxT("Books"), wxT("quobe-project"), wxT("quobe"), 0, nullptr);
    projectTemplate->AddDocumentTemplate(
        new tsDocumentTemplate(CLASSINFO(tsThumbnailFolderDocument), nullptr, wxT("Folder"),
                               wxT("thumbnail-folder-document"), wxT("folder"), true));
    return projectTemplate;
}

// The template must outlive the project.
inline void StartInMemory(qbProject& project, tsProjectTemplate& projectTemplate)
{
    project.SetProjectTemplate(&projectTemplate);
    project.Initialise();
    project.SetStorage(new RecordingStorage);
}

class InMemoryProjectTest : public ::testing::Test
{
protected:
    InMemoryProjectTest() : m_template(MakeBooksTemplate()) { StartInMemory(m_project, *m_template); }

    // A document such as an earlier session left, known to the project only by its id.
    template <typename Document> Document* Add(tsDocument* parent, const wxString& title)
    {
        auto* document = new Document(title);
        document->SetProject(&m_project);
        document->SetId(m_project.TakeNextId());
        parent->AddChild(document, nullptr);
        return document;
    }

    std::unique_ptr<tsProjectTemplate> m_template;
    qbProject m_project;
};

} // namespace quobe::test
