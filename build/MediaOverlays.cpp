// Media overlays of book sections: the section's text elements in reading order, each optionally
// with the audio clip that speaks it, written as SMIL in the Epub 3 or the DAISY dialect.

#include "build/MediaOverlayAudio.h"

#include "build/EpubText.h"
#include "build/qbBookBuilder.h"
#include "build/ebEpubGenerator.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "project/ebEpubError.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/wxSMILFile.h"
#include "foundation/PathUtils.h"
#include "richtextutils/BufferWalkers.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "ui/wxStringTable.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/mstream.h>
#include <wx/datstrm.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>

namespace {

wxString EpubTypeOf(wxRichTextObject* object)
{
    return object->GetProperties().GetPropertyString("Epub type");
}

// The text a reader hears for the paragraph: its text runs and the values its fields show.
wxString ParagraphText(wxRichTextParagraph* paragraph)
{
    // Looks at direct children only. The walk uses the result just to see whether there is
    // anything to read, so a paragraph holding nothing but a picture counts as empty. Field text
    // is taken by range, so the buffer's ranges must be up to date.
    wxString text;
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (auto* run = wxDynamicCast(child, wxRichTextPlainText))
            text << run->GetText();
        else if (wxDynamicCast(child, wxRichTextField))
            text << child->GetTextForRange(child->GetRange());
    }
    return text;
}

// The timing sets a section keeps with its properties.
wxSMILFileBundle LoadTimings(const qbSectionProperties& properties)
{
    wxSMILFileBundle bundle;
    // No stored bytes means no timing sets, so callers get an empty bundle and need no separate
    // check.
    if (properties.m_timings.empty())
        return bundle;
    // The stream reads straight from the properties' bytes. The UTF-8 conversion must match the
    // one WithTimings saves with.
    wxMemoryInputStream stream(properties.m_timings.data(), properties.m_timings.size());
    wxDataInputStream data(stream, wxConvUTF8);
    bundle.Load(stream, data);
    return bundle;
}

// Turns a section's object tree into a tree of overlay nodes. Without timings, each paragraph with
// text gets an entry, and boxes, tables and section fields become groups around them. With
// timings, only objects whose label matches a clip get an entry with audio. It holds references to
// the caller's timings, anchors and counter, so it must not outlive them.
class OverlayBuilder
{
public:
    OverlayBuilder(qbProject& project, qbTextSectionScrap& section, wxSMILFileBundle& timings,
                   const wxString& textFile, const wxString& smilPath, wxSortedArrayString& anchors,
                   unsigned& textIdCounter, bool useTimings, bool setReferences)
        : m_project(project), m_section(section), m_timings(timings), m_textFile(textFile),
          m_smilPath(smilPath), m_anchors(anchors), m_textIdCounter(textIdCounter), m_useTimings(useTimings),
          m_setReferences(setReferences)
    {
    }

    // Starts at 2 because the root node already has "id1".
    long m_nodeCounter = 2;

    // A group opened by a field stays current across the following paragraphs until its closing
    // field. Boxes and cells are walked by a nested call with its own stack, so a closing field
    // inside one cannot end a group outside it.
    void Walk(wxSMILNode& parent, wxRichTextParagraphLayoutBox& container)
    {
        wxSMILNode* current = &parent;
        std::vector<wxSMILNode*> stack;
        // The top of the stack is the current group. A closing field with no matching opening is
        // harmless: the stack stays empty and the parent stays current.
        const auto pop = [&] {
            if (!stack.empty())
                stack.pop_back();
            current = stack.empty() ? &parent : stack.back();
        };
        for (wxRichTextObjectList::compatibility_iterator node = container.GetChildren().GetFirst(); node;
             node = node->GetNext()) {
            auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            if (!paragraph)
                continue;
            if (m_useTimings) {
                // Made without an id, so that paragraphs without a clip use up no number; the id
                // is taken once a match is certain.
                wxSMILNode clip = MakeNode(false);
                if (Match(paragraph, clip)) {
                    clip.m_type = wxSMILNode::Parallel;
                    clip.m_epubType = EpubTypeOf(paragraph);
                    TakeId(clip);
                    Stamp(paragraph, current->AddChild(clip));
                    // One clip speaks the whole paragraph, so its runs, fields, boxes and tables
                    // are not looked at separately.
                    continue;
                }
            }
            int tablesAndBoxes = 0;
            for (wxRichTextObjectList::compatibility_iterator inner = paragraph->GetChildren().GetFirst();
                 inner; inner = inner->GetNext()) {
                wxRichTextObject* object = inner->GetData();
                if (auto* table = wxDynamicCast(object, wxRichTextTable)) {
                    ++tablesAndBoxes;
                    AddTable(*current, table);
                } else if (auto* box = wxDynamicCast(object, wxRichTextBox)) {
                    ++tablesAndBoxes;
                    wxSMILNode boxNode = MakeNode(true);
                    boxNode.m_epubType = EpubTypeOf(box);
                    Stamp(box, boxNode);
                    // A matched box is spoken as one clip and its content is not walked. When
                    // Match fails it leaves the node unchanged, so the same node can serve as a
                    // plain group.
                    if (m_useTimings && Match(box, boxNode)) {
                        boxNode.m_type = wxSMILNode::Parallel;
                        current->AddChild(boxNode);
                    } else {
                        Walk(current->AddChild(boxNode), *box);
                    }
                } else if (wxDynamicCast(object, wxRichTextField)) {
                    const wxString tag = object->GetProperties().GetPropertyString("ActualTag");
                    const bool opening = object->GetProperties().GetPropertyString("StartTag") == "yes";
                    if (!m_useTimings) {
                        // Opening and closing fields of other tags are both ignored here, which
                        // keeps the stack balanced.
                        if (tag != "section" && tag != "aside")
                            continue;
                        if (!opening) {
                            pop();
                            continue;
                        }
                        wxSMILNode group = MakeNode(true);
                        group.m_epubType = EpubTypeOf(object);
                        // From here on the node stored in the tree must be used, not the local
                        // one, because later children are added through this pointer.
                        current = &current->AddChild(group);
                        Stamp(object, *current);
                        stack.push_back(current);
                        continue;
                    }
                    if (tag.empty())
                        continue;
                    if (!opening) {
                        pop();
                        continue;
                    }
                    // With timings any tag can carry a clip, and clips inside it are still added
                    // below it. An unmatched section becomes a plain group; other unmatched tags
                    // add no node.
                    wxSMILNode group = MakeNode(false);
                    if (Match(object, group)) {
                        group.m_type = wxSMILNode::Parallel;
                        group.m_epubType = EpubTypeOf(object);
                        TakeId(group);
                    } else if (tag == "section") {
                        group.m_epubType = EpubTypeOf(object);
                        TakeId(group);
                    } else {
                        // The current group is pushed again so that the closing field has
                        // something to pop. With section S open the stack is S; an unmatched span
                        // makes it S, S, and its end brings it back to S. Without this, the end of
                        // the span would close the section.
                        stack.push_back(current);
                        continue;
                    }
                    current = &current->AddChild(group);
                    Stamp(object, *current);
                    stack.push_back(current);
                } else if (m_useTimings) {
                    // Remaining objects, such as text runs and pictures, get an entry only when
                    // their own label or link matches a clip.
                    wxSMILNode clip = MakeNode(false);
                    if (Match(object, clip)) {
                        clip.m_type = wxSMILNode::Parallel;
                        clip.m_epubType = EpubTypeOf(object);
                        TakeId(clip);
                        Stamp(object, current->AddChild(clip));
                    }
                }
            }
            // Tables and boxes have already added their own nodes, and with timings only matched
            // objects are spoken, so neither case needs the plain text entry below.
            if (tablesAndBoxes > 0 || m_useTimings)
                continue;
            if (ParagraphText(paragraph).empty())
                continue;
            wxSMILNode text = MakeNode(true);
            text.m_type = wxSMILNode::Parallel;
            wxString id = paragraph->GetProperties().GetPropertyString("Id");
            if (id.empty()) {
                // The new id is stored on the paragraph as well as in the node, so that the
                // overlay's target and the text agree.
                id = MakeUniqueOverlayId("smil_id_%ld", m_textIdCounter, m_anchors);
                paragraph->GetProperties().SetProperty("Id", id);
            }
            text.m_targetId = id;
            text.m_epubType = EpubTypeOf(paragraph);
            Stamp(paragraph, current->AddChild(text));
        }
    }

    // The pattern must contain one %ld, since a fixed text already in use would never become
    // unique. With "smil_id_3" taken and the counter at 3, the result is "smil_id_4" and the
    // counter is left at 5. The id is recorded as used before it is returned.
    static wxString MakeUniqueOverlayId(const wxString& pattern, unsigned& counter, wxSortedArrayString& used)
    {
        wxString id;
        do {
            id = wxString::Format(pattern, static_cast<long>(counter));
            ++counter;
        } while (used.Index(id) != wxNOT_FOUND);
        used.Add(id);
        return id;
    }

private:
    // Pass false when the node may be dropped, and call TakeId once it is kept.
    wxSMILNode MakeNode(bool withId)
    {
        wxSMILNode node;
        node.m_targetFileName = m_textFile;
        if (withId)
            TakeId(node);
        return node;
    }
    void TakeId(wxSMILNode& node) { node.m_id = wxString::Format("id%ld", m_nodeCounter++); }

    // Notes on the object where its overlay node is, for example "a.smil#id5". The node must
    // already have its id. Does nothing unless references were asked for, which is the case for
    // DAISY books.
    void Stamp(wxRichTextObject* object, const wxSMILNode& node)
    {
        if (m_setReferences)
            object->GetProperties().SetProperty("SMILRef", m_smilPath + "#" + node.m_id);
    }

    bool Match(wxRichTextObject* object, wxSMILNode& node)
    {
        return qbBookBuilder(m_project).MatchTimingClip(object, node, m_timings, m_section);
    }

    // A matched table is one clip. Otherwise the table and row nodes enter the tree only with
    // their first shown cell, so a table or row with none leaves no node.
    void AddTable(wxSMILNode& parent, wxRichTextTable* table)
    {
        wxSMILNode tableNode = MakeNode(true);
        tableNode.m_epubType = "table";
        if (m_useTimings && Match(table, tableNode)) {
            tableNode.m_type = wxSMILNode::Parallel;
            Stamp(table, tableNode);
            parent.AddChild(tableNode);
            return;
        }
        wxSMILNode* tableInTree = nullptr;
        for (int row = 0; row < table->GetRowCount(); ++row) {
            // The row takes its id even if it is never added. Starting at id2, a table whose first
            // row has two empty cells uses id2 to id5, and a hidden second row uses up id6; gaps
            // do no harm, as ids need only be unique.
            wxSMILNode rowNode = MakeNode(true);
            rowNode.m_epubType = "table-row";
            wxSMILNode* rowInTree = nullptr;
            for (int column = 0; column < table->GetColumnCount(); ++column) {
                wxRichTextCell* cell = table->GetCell(row, column);
                if (!cell || !cell->IsShown())
                    continue;
                if (!tableInTree) {
                    Stamp(table, tableNode);
                    // Children have to go into the stored node that AddChild returns; the local
                    // copy is not part of the tree.
                    tableInTree = &parent.AddChild(tableNode);
                }
                if (!rowInTree)
                    rowInTree = &tableInTree->AddChild(rowNode);
                wxSMILNode cellNode = MakeNode(true);
                cellNode.m_epubType = "table-cell";
                Stamp(cell, cellNode);
                if (m_useTimings && Match(cell, cellNode)) {
                    cellNode.m_type = wxSMILNode::Parallel;
                    rowInTree->AddChild(cellNode);
                } else {
                    Walk(rowInTree->AddChild(cellNode), *cell);
                }
            }
        }
    }

    qbProject& m_project;
    qbTextSectionScrap& m_section;
    wxSMILFileBundle& m_timings;
    wxString m_textFile;
    wxString m_smilPath;
    // Shared with the caller, which checks the timing labels against it after the walk. Generated
    // ids are added to it so that they cannot collide.
    wxSortedArrayString& m_anchors;
    // A reference, so the caller's count moves on and the next overlay built with it continues the
    // numbering.
    unsigned& m_textIdCounter;
    bool m_useTimings;
    bool m_setReferences;
};

// The pattern must take exactly two strings in this order. It is passed untranslated, because the
// message keeps both the translated and the original text.
void AddSectionMessage(qbProject& project, int severity, const char* pattern, const wxString& first,
                       const wxString& second, int documentId)
{
    ebEpubError message(severity, wxString());
    message.SetText(wxString::Format(wxGetTranslation(pattern), first, second),
                    wxString::Format(pattern, first, second));
    message.SetSource(ebEpubError::SourceProgram);
    message.FormatPrefix("Quobe");
    message.SetDocumentId(documentId);
    project.AddBuildMessage(message);
}

} // namespace

bool HasTimingSets(const qbSectionProperties& properties)
{
    return !LoadTimings(properties).m_files.IsEmpty();
}

qbSectionProperties WithBookRecordings(const qbSectionProperties& properties, const wxString& projectFolder,
                                       ebEpubGenerator& generator)
{
    qbSectionProperties copy(properties);
    wxSMILFileBundle bundle = LoadTimings(properties);
    if (bundle.m_files.IsEmpty())
        return copy;
    ebFileLocations& locations = generator.GetFileLocations();
    for (size_t i = 0; i < bundle.m_files.GetCount(); ++i) {
        wxSMILFile& set = bundle.m_files[i];
        // A set without a recording has nothing to copy; its clips are reported when they are
        // matched.
        if (set.m_mediaFileName.empty())
            continue;
        wxString source = set.m_mediaFileName;
        if (!IsAbsolutePath(source))
            source = ebEpubGenerator::JoinPath(projectFolder, source);
        if (!wxFileName::FileExists(source))
            continue;
        // The name loses its folder while the file list keeps the full path: "audio/ch1.mp3"
        // becomes "ch1.mp3" in the set.
        const wxString name = wxFileName(source).GetFullName();
        set.m_mediaFileName = name;
        bool listed = false;
        // Compared by full path, so two sets that share a recording add it once.
        for (size_t j = 0; j < locations.m_htmlFiles.GetCount() && !listed; ++j)
            listed = locations.m_htmlFiles[j].m_filename == source;
        if (listed)
            continue;
        ebHtmlFile file(source);
        // A recording is carried by the book but is not a page, so it stays out of the contents,
        // the navigation and the reading order.
        file.m_showInToc = false;
        file.m_showInNavMap = false;
        file.m_includeInSpine = false;
        locations.AddHtmlFile(file);
    }
    return WithTimings(copy, bundle);
}

qbSectionProperties WithTimings(const qbSectionProperties& properties, const wxSMILFileBundle& bundle)
{
    qbSectionProperties copy(properties);
    wxMemoryOutputStream stream;
    wxDataOutputStream data(stream, wxConvUTF8);
    bundle.Save(stream, data);
    // The bytes must be allocated first, since CopyTo fills existing memory. An empty stream
    // leaves the timings empty.
    copy.m_timings.assign(stream.GetSize(), '\0');
    if (!copy.m_timings.empty())
        stream.CopyTo(copy.m_timings.data(), copy.m_timings.size());
    return copy;
}

// Counts a node only if it has a recording and ends after it starts, then adds its children at any
// depth. Clips from 0 to 2.5 and from 2.5 to 4 give 4; a clip from 3 to 3 adds nothing.
double OverlayDuration(const wxSMILNode& node)
{
    double total = 0.0;
    if (node.m_type == wxSMILNode::Parallel && !node.m_mediaFileName.empty() && node.m_clipEnd > node.m_clipStart)
        total += node.m_clipEnd - node.m_clipStart;
    for (size_t i = 0; i < node.m_children.GetCount(); ++i)
        total += OverlayDuration(node.m_children[i]);
    return total;
}

wxString qbBookBuilder::MakeUniqueId(const wxString& pattern, unsigned& counter, wxSortedArrayString& usedIds)
{
    return OverlayBuilder::MakeUniqueOverlayId(pattern, counter, usedIds);
}

// Finds the clip for an object and fills in the node's target, recording and times. On false the
// node is unchanged. The node's type and id are left to the caller.
bool qbBookBuilder::MatchTimingClip(wxRichTextObject* object, wxSMILNode& node, wxSMILFileBundle& timings,
                                qbTextSectionScrap& section)
{
    // The object's own id wins, then the bookmark part of its link attribute, then that of its URL
    // property. An object with none of these cannot be matched.
    wxString label = object->GetProperties().GetPropertyString("Id");
    if (label.empty() && object->GetAttributes().HasURL())
        label = wxRichTextLinkSpec(object->GetAttributes().GetURL()).GetBookmark();
    if (label.empty() && object->GetProperties().HasProperty("URL"))
        label = wxRichTextLinkSpec(object->GetProperties().GetPropertyString("URL")).GetBookmark();
    if (label.empty())
        return false;
    wxSMILFile* set = nullptr;
    wxSMILNode* clip = timings.FindNode(label, &set);
    if (!clip || !set)
        return false;
    // A standalone bookmark marks a point, not a stretch of text, so it is reported and refused
    // even though a clip bears its label.
    if (wxDynamicCast(object, wxRichTextField) &&
        object->GetProperties().GetPropertyString("object-name") == "bookmark") {
        AddSectionMessage(
            m_project, ebEpubError::Error,
            wxTRANSLATE("you cannot use the standalone bookmark %s as a clip label because it has no "
                        "end point, in document %s."),
            label, section.GetTitle(), section.GetId());
        return false;
    }
    // The clip is looked up by the label as written; only the target id is changed to a valid XML
    // name, so this must come after the lookup.
    wxString id = label;
    MakeXMLSafeName(id);
    node.m_targetId = id;
    node.m_mediaFileName = set->m_mediaFileName;
    node.m_clipStart = clip->m_clipStart;
    node.m_clipEnd = clip->m_clipEnd;
    // Reported as an error, but still a match: the node stays in the overlay and adds nothing to
    // its duration.
    if (set->m_mediaFileName.empty())
        AddSectionMessage(m_project, ebEpubError::Error,
                          wxTRANSLATE("media file name is missing for label %s in document %s."), id,
                          section.GetTitle(), section.GetId());
    return true;
}

// Checks the opposite direction to matching: clips whose label the text does not have. Only the
// direct children of each set's root are checked, and each miss is a warning.
void qbBookBuilder::CheckTimingLabels(const wxSortedArrayString& anchors, const wxSMILFileBundle& timings,
                                  qbTextSectionScrap& section)
{
    for (size_t i = 0; i < timings.m_files.GetCount(); ++i) {
        const wxSMILNode& root = timings.m_files[i].m_root;
        for (size_t j = 0; j < root.m_children.GetCount(); ++j) {
            const wxString& label = root.m_children[j].m_targetId;
            if (anchors.Index(label) == wxNOT_FOUND)
                AddSectionMessage(m_project, ebEpubError::Warning,
                                  wxTRANSLATE("label '%s' in the timing set was not found in document %s."),
                                  label, section.GetTitle(), section.GetId());
        }
    }
}

bool qbBookBuilder::GenerateMediaOverlay(const wxString& smilPath, wxSMILFile& smil, const wxString& textFileName,
                                     wxRichTextBuffer& buffer, qbTextSectionScrap& section,
                                     qbSectionProperties& properties,
                                     const qbBuildConfiguration* configuration, ebEpubGenerator& generator,
                                     bool useTimings, unsigned& textIdCounter)
{
    const bool daisy = configuration && configuration->IsFormatEnabled("dtb");
    const int flags = daisy ? wxSMILFile::DaisyDialect | wxSMILFile::WithDeclaration : 0;
    // The walk reads field text by range, so the ranges must be current before it starts.
    buffer.UpdateRanges();
    const wxString textFile = textFileName.empty() ? section.GetOutputFileName() : textFileName;

    // Clears anything left from an earlier use of the object. The builder's own ids follow on from
    // "id1".
    smil.m_root = wxSMILNode();
    smil.m_root.m_id = "id1";
    smil.m_root.m_targetFileName = textFile;
    smil.m_root.m_epubType = properties.m_advancedProperties.GetPropertyString("Epub type");

    wxArrayString names;
    wxArrayString texts;
    CollectBufferObjects(&buffer, names, texts, false);
    wxSortedArrayString anchors;
    // Each name is kept once; empty names cannot be targets and are left out.
    for (const wxString& name : names)
        if (!name.empty() && anchors.Index(name) == wxNOT_FOUND)
            anchors.Add(name);

    wxSMILFileBundle timings = LoadTimings(properties);
    OverlayBuilder builder(m_project, section, timings, textFile, smilPath, anchors, textIdCounter, useTimings,
                           daisy);
    builder.Walk(smil.m_root, buffer);
    // The walk adds groups before it knows whether anything will fall inside them, so pruning has
    // to wait until the tree is complete.
    smil.m_root.Prune();
    smil.CollapseRoot();

    const wxString path = ebEpubGenerator::JoinPath(generator.GetContentFolder(), smilPath);
    const wxString folder = wxFileName(path).GetPath();
    // The overlay's path may include a subfolder of the content folder; missing parent folders are
    // created too.
    if (!folder.empty() && !wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    wxString language = m_project.GetProjectData().m_basicInfo.GetLanguage();
    // The language may be written with string table keys, so it is expanded before it is compared
    // below.
    if (m_project.GetStringTableInForce())
        language = m_project.ExpandStringTableKeys(m_project.GetStringTableInForce(), language, true);
    if (language.IsSameAs("english", false))
        language = "en";
    // Without a project language the program's locale is used, with "en_GB" turned into the
    // "en-GB" form; with no locale either, it is "en".
    if (language.empty()) {
        const wxLocale* locale = wxGetLocale();
        language = locale ? locale->GetCanonicalName() : wxString("en");
        language.Replace("_", "-");
    }
    smil.m_language = language;
    // Summed after pruning and before writing, so that the figure covers the tree that is written.
    smil.m_duration = OverlayDuration(smil.m_root);
    smil.WriteSMILFile(path, flags);

    // Listed by its path relative to the content folder, although it was written through the full
    // path.
    ebHtmlFile file(smilPath);
    file.m_mediaType = "application/smil+xml";
    // The package states how long each overlay plays.
    file.m_duration = smil.m_duration;
    file.m_showInToc = false;
    file.m_showInNavMap = false;
    file.m_includeInSpine = false;
    generator.GetFileLocations().AddHtmlFile(file);

    // Without timings there are no clip labels to check. The anchors still hold the names as
    // collected, because generated ids are added only in the other mode.
    if (useTimings)
        CheckTimingLabels(anchors, timings, section);
    return true;
}
