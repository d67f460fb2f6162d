/*
 * Gives sections their generated file names, and finds or creates the sections that have a role in
 * the book. Naming walks down from a start document and passes one list of used names and one
 * counter through the walk, so that each later name can be checked against the earlier ones.
 * Looking a document up by file name depends on names already stored on the documents, which a
 * naming walk does when store is set. Role lookups compare guide types and can fall back on
 * titles, and new sections are filled in and saved through one shared routine.
 */
#include "build/BookSections.h"

#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsProjectManager.h"
#include "build/qbBookGeneration.h"
#include "project/qbProject.h"
#include "project/wxTOCInfo.h"

#include <wx/hashmap.h>
#include <wx/intl.h>

#include <unordered_set>

namespace {

// The storyboard class is looked up by its name at run time, and only once. If it is not
// registered at the first call, the storyboard test is left out from then on.
bool IsNamedInBook(qbRichTextScrap* document)
{
    static const wxClassInfo* storyboard = wxClassInfo::FindClass("qbStoryboardDocument");
    return document->IsBookSection() || document->IsFixedLayout() ||
           (storyboard && document->IsKindOf(storyboard));
}

using UsedNames = std::unordered_set<wxString, wxStringHash, wxStringEqual>;

// Names a document before its children and takes siblings in order. A document that gets no name
// is still walked into, so sections inside plain folders are reached. The list and the set must
// receive the same names: the list is the caller's result, the set answers the check for
// duplicates.
void NameTree(qbProject& project, tsDocument* document, const qbBuildConfiguration* configuration,
              wxArrayString& usedNames, UsedNames& used, int& counter, bool store, wxArrayInt* ids,
              const wxString& format)
{
    auto* text = wxDynamicCast(document, qbRichTextScrap);
    if (text && IsNamedInBook(text)) {
        // A book section's properties are read without its text, which the pages read later.
        const bool read = wxDynamicCast(text, qbTextSectionScrap) && text->ReadStoredProperties();
        // Loading is only the fallback for when the stored properties could not be read on their
        // own. The holder lives to the end of this block, so the properties stay in memory while
        // the name is made from them.
        std::unique_ptr<LoadedForAMoment> loaded(read ? nullptr : new LoadedForAMoment(text));
        qbSectionProperties* properties = text->GetSectionProperties();
        const wxString name =
            project.MakeSectionFileName(
                configuration, [&](const wxString& candidate) { return used.count(candidate) > 0; }, counter, format,
                properties ? properties->m_fileName : wxString(), text->GetTitle());
        usedNames.Add(name);
        used.insert(name);
        // One id is added for each name, so the two lists match by index only if both started
        // empty. Names handed in from an earlier call shift them against each other.
        if (ids)
            ids->Add(text->GetId());
        if (store)
            text->SetOutputFileName(name);
    }
    for (tsDocument* child : document->GetChildren())
        NameTree(project, child, configuration, usedNames, used, counter, store, ids, format);
}

// Appends one depth for each document, so the two lists stay parallel. The starting document
// itself is not listed: called with depth 1, its children get 1 and its grandchildren 2.
void ListBelow(tsDocument* document, int depth, tsDocumentList& list, std::vector<int>& depths)
{
    for (tsDocument* child : document->GetChildren()) {
        list.push_back(child);
        depths.push_back(depth);
        ListBelow(child, depth + 1, list, depths);
    }
}

} // namespace

tsDocument* FindContentFolder(qbProject& project)
{
    tsDocument* content = project.GetContentFolder();
    // An id of -1 means the project knows no Content folder, so there is nothing to look up and
    // the result stays null.
    if (!content && project.GetContentFolderId() != -1)
        content = project.FindDocumentById(project.GetContentFolderId());
    return content;
}

bool AssignSectionFileNames(qbProject& project, tsDocument* start, const qbBuildConfiguration* configuration,
                            wxArrayString& usedNames, int& counter, bool store, wxArrayInt* ids,
                            const wxString& format)
{
    // Without a start document nothing is named, and the answer is still true.
    if (start) {
        // Each name is checked against every one given before it: looked up in a set, not the list.
        UsedNames used(usedNames.begin(), usedNames.end());
        NameTree(project, start, configuration, usedNames, used, counter, store, ids, format);
    }
    return true;
}

bool GetContentDocuments(qbProject& project, tsDocumentList& list, std::vector<int>& depths)
{
    tsDocument* content = FindContentFolder(project);
    if (!content) {
        ShowBuildPrompt(_("The Content folder was missing."), wxOK | wxICON_WARNING);
        return false;
    }
    // Both lists are appended to and not cleared here, so a caller should pass them empty.
    ListBelow(content, 1, list, depths);
    return true;
}

qbRichTextScrap* FindContentDocumentByFileName(qbProject& project, const wxString& name)
{
    tsDocument* content = FindContentFolder(project);
    if (!content)
        return nullptr;
    // The whole folder is listed again on each call, which counts when many names are looked up in
    // a loop.
    tsDocumentList list;
    std::vector<int> depths;
    ListBelow(content, 1, list, depths);
    for (tsDocument* document : list) {
        auto* text = wxDynamicCast(document, qbRichTextScrap);
        if (text && text->GetOutputFileName() == name)
            return text;
    }
    return nullptr;
}

// Goes through the sections twice, so a guide type match late in the book wins over a title match
// near its start. A section merely titled "Index" is passed over when a later one has the guide
// type "index".
qbRichTextScrap* FindSectionByGuideType(qbProject& project, const wxString& guideType, const wxString& title)
{
    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths);
    for (tsDocument* document : sections) {
        auto* text = wxDynamicCast(document, qbRichTextScrap);
        if (!text || !text->GetSectionProperties())
            continue;
        const bool read = wxDynamicCast(text, qbTextSectionScrap) && text->ReadStoredProperties();
        std::unique_ptr<LoadedForAMoment> loaded(read ? nullptr : new LoadedForAMoment(text));
        // Returning also ends the holder, so a section that was loaded here is handed back
        // unloaded unless it was modified in between.
        if (text->GetSectionProperties()->m_guideType == guideType)
            return text;
    }
    // An empty title turns the second pass off; callers use this to search by guide type alone.
    if (title.empty())
        return nullptr;
    const wxString wanted = title.Lower();
    for (tsDocument* document : sections) {
        auto* text = wxDynamicCast(document, qbRichTextScrap);
        if (text && text->GetTitle().Lower() == wanted)
            return text;
    }
    return nullptr;
}

// The fallback titles here and in the next three functions are fixed English text, so a section
// with a translated title is found only by its guide type.
qbRichTextScrap* FindTitlePage(qbProject& project)
{
    return FindSectionByGuideType(project, "title-page", "Title Page");
}

qbRichTextScrap* FindIndexSection(qbProject& project)
{
    return FindSectionByGuideType(project, "index", "Index");
}

qbRichTextScrap* FindEndnotesSection(qbProject& project)
{
    return FindSectionByGuideType(project, "notes", "Endnotes");
}

qbRichTextScrap* FindBibliographySection(qbProject& project)
{
    return FindSectionByGuideType(project, "bibliography", "Bibliography");
}

qbRichTextScrap* FindTableOfContentsDocument(qbProject& project, const wxTOCInfo* table,
                                             bool useTitleFallback)
{
    if (!table)
        return FindSectionByGuideType(project, "toc",
                                      useTitleFallback ? wxString("Table of Contents") : wxString());
    // A stored id that no longer leads to a text document is not an error; the search by guide
    // type below takes over.
    if (table->m_contentsPageId != -1) {
        if (auto* page = wxDynamicCast(project.FindDocumentById(table->m_contentsPageId), qbRichTextScrap))
            return page;
    }
    // With no guide type and no leave to use the title, there is nothing to search by.
    if (table->GetGuideType().empty() && !useTitleFallback)
        return nullptr;
    return FindSectionByGuideType(project, table->GetGuideType(),
                                  useTitleFallback ? table->GetTitle() : wxString());
}

qbTextSectionScrap* CreateSpecialSection(qbProject& project, const wxString& title, const wxString& guideType,
                                         tsDocument* folder, tsDocument* before, bool show)
{
    if (!folder)
        return nullptr;
    qbTextSectionScrap* section = nullptr;
    tsProjectManager* manager = tsProjectManager::Get();
    // With a manager the section is made from its template. Only without a manager is it built by
    // hand and given its project and id here. A manager that lacks the template gives no section
    // at all.
    tsDocumentTemplate* sectionTemplate =
        manager ? manager->FindDocumentTemplateByTypeName("text-section-document", &project) : nullptr;
    if (sectionTemplate) {
        section = wxDynamicCast(manager->AddDocument(title, sectionTemplate, folder, before,
                                                     manager->GetActiveContainer(), nullptr, show ? 0 : 0x10),
                                qbTextSectionScrap);
    } else if (!manager) {
        section = new qbTextSectionScrap(title);
        section->SetProject(&project);
        section->SetId(project.TakeNextId());
        folder->AddChild(section, before);
    }
    if (!section)
        return nullptr;
    qbSectionProperties& properties = section->GetProperties();
    properties.m_guideType = guideType;
    // Guide types other than these three get no "Epub type" here; "notes" is the one whose value
    // differs from its guide type.
    const wxString epubType = guideType == "toc"     ? wxString("toc")
                              : guideType == "notes" ? wxString("rearnotes")
                              : guideType == "index" ? wxString("index")
                                                     : wxString();
    if (!epubType.empty())
        properties.m_advancedProperties.SetProperty("Epub type", epubType);
    // The new section's content exists only in memory so far. Marked as loaded, it is left alone
    // by a later LoadedForAMoment. The properties are set above so that they are in place when it
    // is saved.
    section->SetLoaded(true);
    section->SetModified(true);
    section->SaveQuietly();
    return section;
}

qbTextSectionScrap* CreateContentsSection(qbProject& project, const wxString& title, const wxTOCInfo* table,
                                          bool show)
{
    tsDocument* content = FindContentFolder(project);
    if (!content)
        return nullptr;
    // In an empty Content folder this stays null, which puts the section at the end.
    tsDocument* before = content->GetChildren().empty() ? nullptr : content->GetChildren().front();
    if (qbRichTextScrap* titlePage = FindTitlePage(project))
        if (titlePage->GetParent() == content && titlePage->GetNextSibling())
            before = titlePage->GetNextSibling();
    // A table with its own guide type passes it on, so the contents page can later be found by
    // that same type.
    const wxString guideType =
        table && !table->GetGuideType().empty() ? table->GetGuideType() : wxString("toc");
    return CreateSpecialSection(project, title, guideType, content, before, show);
}

// Without a Content folder, null is passed on as the folder and CreateSpecialSection answers with
// null. The endnotes and bibliography functions rely on the same.
qbTextSectionScrap* CreateIndexSection(qbProject& project, const wxString& title, bool show)
{
    return CreateSpecialSection(project, title, "index", FindContentFolder(project), nullptr, show);
}

qbTextSectionScrap* CreateEndnotesSection(qbProject& project, const wxString& title, bool show)
{
    return CreateSpecialSection(project, title, "notes", FindContentFolder(project), nullptr, show);
}

qbTextSectionScrap* CreateBibliographySection(qbProject& project, const wxString& title, bool show)
{
    qbTextSectionScrap* section =
        CreateSpecialSection(project, title, "bibliography", FindContentFolder(project), nullptr, show);
    // CreateSpecialSection sets no "Epub type" for a bibliography and has already saved the
    // section, so the property is added here and the section saved a second time.
    if (section) {
        section->GetProperties().m_advancedProperties.SetProperty("Epub type", wxString("bibliography"));
        section->SetModified(true);
        section->SaveQuietly();
    }
    return section;
}
