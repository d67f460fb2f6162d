// A book section converted for a build: its text, prepared for the writer on a working copy,
// becomes the section's page in the build's content folder.

#include "build/ebEpubGenerator.h"
#include "build/qbHTMLPageContext.h"
#include "documents/qbTextSectionScrap.h"
#include "project/ebEpubError.h"
#include "project/ebNavMap.h"
#include "project/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/BufferWalkers.h"
#include "richtextutils/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "ui/wxProgressNotifier.h"

#include <wx/intl.h>
#include <wx/richtext/richtextbuffer.h>

namespace {

void AddSectionMessage(qbProject& project, int severity, const wxString& text, const wxString& untranslated,
                       const wxString& hint, int documentId)
{
    ebEpubError message(severity, wxString());
    message.SetSource(ebEpubError::SourceProgram);
    message.SetText(text, untranslated);
    message.FormatPrefix("Quobe");
    message.SetTip(hint);
    message.SetDocumentId(documentId);
    project.AddBuildMessage(message);
}

// Links to places in the project ("doc:" and a document id, with "," and a bookmark) become links to
// the pages this build writes: a place on this page keeps only its fragment. A link to a document
// without a page in this book cannot be followed by a reader: its text stays and the link goes.
void ResolveDocumentLinks(qbProject& project, ebEpubGenerator& generator, wxRichTextBuffer& buffer,
                          const wxString& pageFile, const wxString& title, int documentId)
{
    wxArrayString targets;
    wxArrayString texts;
    wxRichTextObjectPtrArray objects;
    CollectLinkTargets(&buffer, targets, texts, false, &objects);
    for (size_t i = 0; i < targets.GetCount() && i < objects.GetCount(); ++i) {
        if (!targets[i].StartsWith("doc:") || !objects[i])
            continue;
        wxRichTextLinkSpec link(GetObjectURL(objects[i]));
        if (link.GetTarget() != targets[i])
            continue;
        long id = 0;
        wxString bookmark;
        wxString file;
        if (ParseDocumentLinkTarget(targets[i].AfterFirst(':'), id, bookmark)) {
            auto* target = wxDynamicCast(project.FindDocumentById(static_cast<int>(id)), qbRichTextScrap);
            if (target &&
                generator.GetFileLocations().FindHtmlFile(target->GetSafeFileName(), true) != wxNOT_FOUND)
                file = target->GetSafeFileName();
        }
        if (file.empty()) {
            SetObjectURL(objects[i], wxString());
            AddSectionMessage(
                project, ebEpubError::Warning,
                wxString::Format(_("the link to '%s' in document %s leads to no page of this book "
                                   "and was left out."),
                                 targets[i], title),
                "the link to '%s' in document %s leads to no page of this book and was left out.", wxString(),
                documentId);
            continue;
        }
        if (bookmark.empty())
            link.SetTarget(file);
        else
            link.SetTarget((file == pageFile ? wxString() : file) + "#" + bookmark);
        SetObjectURL(objects[i], link.Format());
    }
}

} // namespace

bool qbTextSectionScrap::WriteBookFile(qbProject& project, int&, wxRichTextHTMLAdvHandler& writer,
                                       qbBuildConfiguration& configuration, qbHTMLPageContext& pageContext,
                                       ebEpubGenerator& generator, qbWrittenImages*, ebHtmlFile& file,
                                       std::vector<std::pair<ebHtmlFile, int>>&,
                                       wxRichTextStyleSheet* styleSheet, wxProgressNotifier* progress,
                                       const wxString& formatId, bool, wxString& manifestProperties)
{
    if (IsFixedLayout())
        return true;
    if (progress && !progress->Update(generator.m_progressValue++,
                                      wxString::Format(_("Generating %s..."), file.m_title), nullptr)) {
        qbBuildHost::Get().LogMessage(_("*** Cancelled by the user."), false);
        return false;
    }

    // The section itself is never changed by the build: everything happens on a working copy.
    wxRichTextBuffer buffer;
    bool read = false;
    {
        const bool loadedHere = !IsLoaded() && LoadContent() && IsLoaded();
        read = IsLoaded() && LoadIntoBuffer(buffer, nullptr);
        if (loadedHere && !IsModified())
            UnloadContent();
    }
    if (!read) {
        AddSectionMessage(
            project, ebEpubError::Error,
            wxString::Format(_("the content of document %s could not be read, so its page is empty."),
                             GetTitle()),
            "the content of document %s could not be read, so its page is empty.", wxString(), GetId());
        buffer.DeleteChildren();
    }
    buffer.SetStyleSheet(styleSheet);
    buffer.UpdateRanges();

    qbSectionSourceMap sourceMap(GetTitle(), GetId());
    project.PreprocessBuffer(sourceMap, configuration, buffer, styleSheet, this, formatId, &writer);

    ResolveDocumentLinks(project, generator, buffer, file.m_filename, GetTitle(), GetId());

    // A link to a place the page does not hold would leave the book with an undefined fragment,
    // which readers cannot follow: the text stays, the link goes.
    {
        wxArrayString names;
        wxArrayString texts;
        CollectBufferObjects(&buffer, names, texts, false);
        wxArrayString targets;
        wxRichTextObjectPtrArray objects;
        CollectLinkTargets(&buffer, targets, texts, false, &objects);
        for (size_t i = 0; i < targets.GetCount() && i < objects.GetCount(); ++i) {
            if (!targets[i].StartsWith("#") || names.Index(targets[i].Mid(1)) != wxNOT_FOUND || !objects[i])
                continue;
            SetObjectURL(objects[i], wxString());
            AddSectionMessage(
                project, ebEpubError::Warning,
                wxString::Format(_("the link to '%s' in document %s leads nowhere and was left out."),
                                 targets[i].Mid(1), GetTitle()),
                "the link to '%s' in document %s leads nowhere and was left out.", wxString(), GetId());
        }
    }
    if (GetTitle().Strip(wxString::both).empty())
        AddSectionMessage(project, ebEpubError::Warning,
                          wxString::Format(_("the section written to %s has no title."), file.m_filename),
                          "the section written to %s has no title.",
                          _("Give the section a title: readers show it in the contents."), GetId());

    // An empty body is not valid in Epub 2; the page gets an empty block instead.
    if (configuration.GetEpubVersionNumber() < 3 && buffer.GetText().Strip(wxString::both).empty() &&
        buffer.GetChildCount() <= 1)
        AddSectionMessage(
            project, ebEpubError::Tip, wxString::Format(_("document %s has no content."), GetTitle()),
            "document %s has no content.",
            _("An empty page is written for it. Remove the section or add text to it."), GetId());

    const bool written = project.AssembleSectionPage(writer, configuration, pageContext, generator, *this,
                                                     m_properties, buffer, file, styleSheet, progress);
    if (written && writer.GetDroppedCharacterCount() > 0)
        AddSectionMessage(
            project, ebEpubError::Warning,
            wxString::Format(_("%d characters that XHTML does not allow were left out of document %s."),
                             static_cast<int>(writer.GetDroppedCharacterCount()), GetTitle()),
            "%d characters that XHTML does not allow were left out of document %s.", wxString(), GetId());
    if (m_properties.m_usesSVG)
        manifestProperties << "svg ";
    if (m_properties.m_scripted)
        manifestProperties << "scripted ";
    if (m_properties.m_usesMathML)
        manifestProperties << "mathml ";
    manifestProperties.Trim();
    buffer.SetStyleSheet(nullptr);
    return written;
}
