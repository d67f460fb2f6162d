/*
 * Runs a Quobe script: the file is loaded, parsed and validated as a whole, and then its sections
 * are carried out one after another. A section first obtains a project by opening, importing or
 * reimporting it, then has its keys applied to that project in an order fixed here, and may
 * finally compile, compact and close it. The state of one section travels in a SectionRun, while
 * the lists of built and failed configurations are shared by the whole run for the closing
 * summary. A step that returns EndRun stops the script. In batch mode longer reports go to the log
 * instead of a dialog.
 */
#include "tools/ScriptRun.h"

#include "build/cleanup/CleanupOptions.h"
#include "build/cleanup/FormattingCleanup.h"
#include "build/cleanup/qbAdvancedDocumentCleanupDialog.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "documents/qbCodeEditorDocument.h"
#include "documents/qbMediaDocument.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextFiles.h"
#include "foundation/qbIdlePassRationing.h"
#include "foundation/wxStringMatch.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "import/DocumentImport.h"
#include "import/ImportDocuments.h"
#include "import/ImportedSections.h"
#include "import/NewProjectFromImport.h"
#include "import/QuickConvert.h"
#include "project/cdCoverDesign.h"
#include "project/ebEpubError.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbImportSettings.h"
#include "project/qbProject.h"
#include "richtextutils/StyleSheetMerging.h"
#include "richtextutils/templates/wxRichTextImageInfo.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxStyleSheetDatabase.h"
#include "project/wxTableOfContents.h"
#include "tools/qbQuobeScript.h"
#include "ui/wxProgressNotifier.h"
#include "ui/wxStringTable.h"

#include <wx/app.h>
#include <wx/cmdproc.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <functional>

namespace {

// May be null, so callers test the pointer before they use it.
tsProjectManager* Manager()
{
    return tsProjectManager::Get();
}

// Also false when there is no manager, in which case ReportScriptMessages takes its dialog branch.
bool IsBatch()
{
    return Manager() && Manager()->IsBatchMode();
}

// Lines go out as finished text: a per cent sign in a path stays one. Errors and warnings are
// lines of the run's log like the others (they begin "Error", "Warning" ...); the Script Runner
// colours them by their beginning.
void LogLine(const wxString& text)
{
    wxLogMessage("%s", text);
}

void LogErrorLine(const wxString& text)
{
    LogLine(text);
}

void LogWarningLine(const wxString& text)
{
    LogLine(text);
}

// Without a manager the message is logged and wxOK returned, so callers get the answer a plain OK
// box would give.
int Show(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    if (tsProjectManager* manager = Manager())
        return manager->ShowMessage(message, caption, style, parent);
    LogErrorLine(message);
    return wxOK;
}

// A null parent stays null, which leaves the message without an owner window.
wxWindow* TopLevel(wxWindow* parent)
{
    return parent ? wxGetTopLevelParent(parent) : nullptr;
}

// The file name without folder and extension: a project file "/books/Novel.ext" gives "Novel".
wxString ProjectName(const qbProject& project)
{
    return wxFileName(project.GetFilename()).GetName();
}

// A project opened without a view has no title yet: its file's name stands for it.
wxString ProjectTitle(const qbProject& project)
{
    return project.GetTitle().empty() ? ProjectName(project) : project.GetTitle();
}

// The configurations the section names, each made for its format, with its own string table;
// names whose format is unknown are passed over.
void MakeScriptConfigurations(const qbQuobeScriptSection& section, qbProject& project)
{
    // Names and formats are read by the same index, so the section must supply a format for each
    // name.
    qbQuobeProjectData& data = project.GetProjectData();
    const wxArrayString& names = section.GetConfigurationNames();
    const wxArrayString& formats = section.GetFormatNames();
    if (names.empty())
        return;
    // The set is put together aside and reaches the project only if it has at least one member. A
    // section whose formats are all unknown therefore leaves the project's own configurations in
    // place.
    qbBuildConfigurations made;
    for (size_t i = 0; i < names.size(); ++i) {
        const qbExportFormat* format = qbExportFormats::Get().FindFormat(formats[i]);
        if (!format)
            continue;
        qbBuildConfiguration configuration(names[i], wxString());
        if (!configuration.InitialiseForFormat(&data, &project, names[i], format))
            continue;
        // A configuration "Print" uses the table "Print Strings". If the project already has a
        // table of that name it is kept with its strings, and an empty one is added only when
        // there is none.
        const wxString table = names[i] + " Strings";
        configuration.SetString("Project string table", table);
        if (!data.m_stringTables.FindTable(table))
            data.m_stringTables.AddTable(wxStringTable(table));
        configuration.SetBool("Replace strings in content", true);
        // The book's first style sheet, as the new project's own configurations have it.
        if (data.m_styleSheets.GetCount() > 0 && !data.m_styleSheets.FindSheet(configuration.GetString("Style sheet")))
            configuration.SetString("Style sheet", data.m_styleSheets.GetSheet(0)->GetName());
        made.AddConfiguration(configuration);
    }
    if (made.GetCount() == 0)
        return;
    // The new set takes the place of the former configurations instead of being added to them. The
    // current configuration is then set to the first new one, since the old current name may no
    // longer exist.
    data.m_configurations.Swap(made);
    project.SetCurrentConfiguration(data.m_configurations.GetItem(0)->GetName());
}

// A design from the file the "cover" key names: a design template is read as one, any other file
// is taken as the picture of a design's background.
bool MakeScriptCoverDesign(const wxString& path, cdCoverDesign& design)
{
    // The extension is lower-cased first, so "Cover.DTEMPL" is read as a template too.
    if (wxFileName(path).GetExt().Lower() == "dtempl")
        return design.LoadTemplate(path);
    return design.CreateFromImageFile(path, "Background");
}

// The "cover" key: a picture or a design template becomes the first cover design, which every configuration then uses;
// given per configuration, each configuration gets a design of its own ("<name> Cover"). True
// when the project changed.
bool ApplyScriptCover(const qbQuobeScriptSection& section, qbProject& project)
{
    qbQuobeProjectData& data = project.GetProjectData();
    cdCoverDesigns& designs = data.m_coverDesigns;
    // An override for one configuration switches the whole section to designs per configuration;
    // the shared design further down is then not touched.
    if (section.HasConfigOverride("cover")) {
        bool changed = false;
        for (int i = 0; i < data.m_configurations.GetCount(); ++i) {
            qbBuildConfiguration* configuration = data.m_configurations.GetItem(i);
            // A configuration without a cover, or whose file does not exist, is passed over and
            // keeps the "Cover design" it had.
            const wxString path = section.GetCover(configuration->GetName());
            if (path.empty() || !wxFileName::FileExists(path))
                continue;
            const wxString name = configuration->GetName() + " Cover";
            // The file is read into a local design first, so one that fails to load leaves a
            // design already in the project as it was.
            cdCoverDesign design;
            if (!MakeScriptCoverDesign(path, design))
                continue;
            // The name is set before the design is copied or added, because the configuration
            // refers to its design by name.
            design.SetName(name);
            if (cdCoverDesign* existing = designs.FindDesign(name))
                existing->Copy(design);
            else
                designs.AddDesign(design);
            configuration->SetString("Cover design", name);
            changed = true;
        }
        return changed;
    }
    const wxString path = section.GetCover();
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    // The first design of the project is overwritten under its present name, so configurations
    // that refer to it by that name still find it. "Default Cover" is used only for a project
    // without designs.
    wxString name = designs.GetCount() > 0 ? designs.GetItem(0)->GetName() : wxString("Default Cover");
    cdCoverDesign design;
    if (MakeScriptCoverDesign(path, design)) {
        design.SetName(name);
        if (designs.GetCount() > 0)
            designs.GetItem(0)->Copy(design);
        else
            designs.AddDesign(design);
    } else {
        // The empty name marks a file that could not be read: it keeps the loop below from
        // running, so the configurations keep their cover setting.
        name.clear();
    }
    for (int i = 0; i < data.m_configurations.GetCount() && !name.empty(); ++i)
        data.m_configurations.GetItem(i)->SetString("Cover design", name);
    return true;
}

// "importstylesheet" replaces the project's style sheets by those of a ".stylesheet" file,
// "mergestylesheet" adds the first of them to the project's default sheet. True when the project
// changed.
bool ApplyScriptStyleSheets(const qbQuobeScriptSection& section, qbProject& project)
{
    // When a section has both keys, importing wins and the merge key is ignored.
    const bool import = section.HasKey("importstylesheet");
    if (!import && !section.HasKey("mergestylesheet"))
        return false;
    const wxString path = ResolveScriptPath(section, section.GetString(import ? "importstylesheet" : "mergestylesheet"));
    if (path.empty())
        return false;
    if (!wxFileName::FileExists(path)) {
        Show(wxString::Format(_("Sorry, %s does not exist."), path), _("Message"), wxOK | wxCENTRE, nullptr);
        return false;
    }
    wxStyleSheetDatabase file;
    // A file that cannot be read or holds no sheets is refused here, before the project's sheets
    // are cleared, so a bad file cannot leave the project without any.
    if (!file.LoadFile(path, nullptr) || file.GetCount() == 0)
        return false;
    wxStyleSheetDatabase& sheets = project.GetProjectData().m_styleSheets;
    // Merging needs a sheet called "Default Style Sheet" in the project; without one nothing is
    // merged and the result is false. Further sheets in the file are not looked at.
    if (!import) {
        wxRichTextStyleSheet* target = project.FindStyleSheet("Default Style Sheet");
        return target && MergeStyleSheets(file.GetSheet(0), target, false, false, false);
    }
    sheets.Clear();
    for (size_t i = 0; i < file.GetCount(); ++i)
        sheets.AddSheet(*file.GetSheet(i));
    // Replacing the sheets has also removed the one for text scraps. Unless the file brings its
    // own, a default one is made so that the project still has a sheet of this name.
    if (!sheets.FindSheet("Scraps Style Sheet")) {
        wxRichTextStyleSheet scraps;
        scraps.SetName("Scraps Style Sheet");
        scraps.SetDescription(_("The style sheet used for text scraps."));
        qbProject::CreateDefaultStyleSheet(&scraps, 12);
        sheets.AddSheet(scraps);
    }
    return true;
}

// Every rich-text document under the root, in tree order.
void CollectTextDocuments(tsDocument* root, std::vector<qbRichTextScrap*>& documents)
{
    // A null root is allowed, so callers can pass the content folder without testing it.
    if (!root)
        return;
    for (tsDocument* child : root->GetChildren()) {
        // A document goes in before its own children, which gives the reading order of the tree.
        // The root itself is not collected.
        if (auto* text = wxDynamicCast(child, qbRichTextScrap))
            documents.push_back(text);
        CollectTextDocuments(child, documents);
    }
}

// With matchAll the title is a wildcard pattern, otherwise it must equal the document's title
// exactly, including case. The result holds plain pointers to documents of the project, so it must
// not be used after one of them has been deleted.
std::vector<qbRichTextScrap*> FindDocumentsByTitle(qbProject& project, const wxString& title, bool matchAll)
{
    std::vector<qbRichTextScrap*> all;
    CollectTextDocuments(project.GetContentFolder(), all);
    std::vector<qbRichTextScrap*> found;
    for (qbRichTextScrap* document : all)
        if (matchAll ? MatchesWildcard(title, document->GetTitle()) : document->GetTitle() == title)
            found.push_back(document);
    return found;
}

// Runs the body on the section's text and stores the text back when the body says it changed.
// An open editor's unsaved edits are taken in first, and it shows the new text afterwards rather
// than writing its own copy over it; a section loaded only for this is let go again.
bool EditSectionText(qbRichTextScrap& section, const std::function<bool(wxRichTextBuffer&)>& edit)
{
    // The order of steps here matters: pending edits of the view go into the document first, then
    // the text is read, changed and stored, and only then is the view refreshed from it. Reading
    // before the transfer would lose what the user had typed.
    tsView* view = section.GetView();
    if (view && section.IsModified()) {
        view->TransferToDocument(&section);
        section.Save(tsSAVE_NO_PROMPT);
    }
    // Remembered so that the end of the method can tell a section loaded by this call from one
    // that was in use before.
    const bool wasLoaded = section.IsLoaded();
    // If the content cannot be loaded the body is not called at all, so callers must not count on
    // it having run.
    if (!wasLoaded && !section.LoadContent())
        return false;
    wxRichTextBuffer buffer;
    bool changed = false;
    // The body runs only on a buffer that was filled, and its result decides whether the buffer is
    // stored. Changes made by a body that returns false are dropped with the buffer.
    if (section.LoadIntoBuffer(buffer, nullptr) && edit(buffer)) {
        // The caller is told what the store reports, so a body that returned true can still end in
        // false.
        changed = section.StoreFromBuffer(buffer);
        section.ReleaseBuffer();
        section.SetModified(true);
        section.Save(tsSAVE_NO_PROMPT | tsSAVE_KEEP_VIEW_EDITS);
        if (view && view->ResetContent())
            view->UpdateFromDocument(&section);
    }
    // The buffer does not own its style sheet but keeps a pointer to it, which is dropped before
    // the buffer itself goes.
    buffer.SetStyleSheet(nullptr);
    // Unloading needs all three conditions: this call loaded the section, no view shows it, and
    // nothing in it is still unsaved, which would otherwise be lost.
    if (!wasLoaded && !section.GetView() && !section.IsModified())
        section.UnloadContent();
    return changed;
}

// The text is cut out by the paragraph's range, so ranges must be current; ApplySearches calls
// UpdateRanges for this reason after it changes a text.
wxString ParagraphText(wxRichTextParagraph& paragraph)
{
    return paragraph.GetTextForRange(paragraph.GetRange());
}

// Returns the number of changes, not of matches: one for each text run in which something was
// replaced and one for each style that was set. A run holding "colour" twice counts once. The
// caller stores the section only if the sum is above zero.
int ApplySearches(const qbQuobeScriptSection& section, const wxString& title, wxRichTextParagraphLayoutBox& container)
{
    int count = 0;
    container.UpdateRanges();
    for (wxRichTextObject* child : container.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        // The searches run in script order on one paragraph before the next is taken, and text and
        // style are read afresh for each. If the first turns "foo" into "bar", a second one
        // looking for "bar" will find it.
        for (const auto& search : section.GetSearchSpecifications()) {
            // The title filter is a wildcard pattern; leaving it out applies the search to every
            // section.
            const wxString inSection = search->Get("in-section");
            if (!inSection.empty() && !MatchesWildcard(inSection, title))
                continue;
            const wxString text = ParagraphText(*paragraph);
            const wxString styleName = paragraph->GetAttributes().GetParagraphStyleName();
            bool selected = false;
            // Only the first criterion that is not empty counts, in the order match-text,
            // find-text, match-paragraph-style, find-paragraph-style. A search with none of them
            // selects nothing, so its replacement style is not applied either.
            if (!search->Get("match-text").empty()) {
                selected = MatchesWildcard(search->Get("match-text"), text);
            } else if (!search->Get("find-text").empty()) {
                const wxString find = search->Get("find-text");
                // The test looks at the text of the whole paragraph, whereas replacing below works
                // inside single text runs.
                selected = text.Contains(find);
                wxString replace = search->Get("replace-text");
                if (selected && !replace.empty()) {
                    // An empty replace-text means that the search only finds. Deleting the found
                    // text therefore needs a word of its own, "$EMPTY$", which is turned into the
                    // empty string here.
                    if (replace == "$EMPTY$")
                        replace.clear();
                    for (wxRichTextObject* part : paragraph->GetChildren()) {
                        auto* plain = wxDynamicCast(part, wxRichTextPlainText);
                        // Parts that are not plain text, such as pictures, are skipped, as are
                        // runs that do not hold the search text.
                        if (!plain || !plain->GetText().Contains(find))
                            continue;
                        wxString changed = plain->GetText();
                        changed.Replace(find, replace);
                        plain->SetText(changed);
                        ++count;
                        // A replacement of another length shifts the positions behind it, and the
                        // next search reads the paragraph by its range.
                        container.UpdateRanges();
                    }
                }
            } else if (!search->Get("match-paragraph-style").empty()) {
                selected = MatchesWildcard(search->Get("match-paragraph-style"), styleName);
            } else if (!search->Get("find-paragraph-style").empty()) {
                selected = styleName == search->Get("find-paragraph-style");
            }
            // This applies to paragraphs selected by any of the criteria, also after a text
            // replacement. The attributes are copied, given the new style name and set again, so
            // the other attributes of the paragraph stay.
            if (selected && !search->Get("replace-paragraph-style").empty()) {
                wxRichTextAttr attributes = paragraph->GetAttributes();
                attributes.SetParagraphStyleName(search->Get("replace-paragraph-style"));
                paragraph->SetAttributes(attributes);
                ++count;
            }
        }
        // Text boxes and tables inside the paragraph are searched as well.
        for (wxRichTextObject* part : paragraph->GetChildren())
            if (auto* box = wxDynamicCast(part, wxRichTextParagraphLayoutBox))
                count += ApplySearches(section, title, *box);
            else if (auto* table = wxDynamicCast(part, wxRichTextTable))
                for (wxRichTextObject* cell : table->GetChildren())
                    if (auto* cellBox = wxDynamicCast(cell, wxRichTextParagraphLayoutBox))
                        count += ApplySearches(section, title, *cellBox);
    }
    return count;
}

// The whole document in the buffer, with a style sheet of its styles. False, with the reason in
// the messages, when it cannot be read.
bool ReadInsertedDocument(const wxString& path, qbQuobeProjectData& data, wxRichTextBuffer& buffer,
                          wxRichTextStyleSheet& sheet, wxString& messages)
{
    // The sheet belongs to the caller, and the buffer is left pointing at it on return. The caller
    // must detach it before the sheet is destroyed.
    qbProject::CreateDefaultStyleSheet(&sheet, 12);
    buffer.SetStyleSheet(&sheet);
    // The reader also reports section breaks and a title. Neither is used here, because an
    // inserted document goes in as one piece.
    std::vector<wxRichTextParagraph*> breaks;
    wxString title;
    return ReadDocumentForNewProject(path, data, buffer, breaks, title, messages);
}

// Expects the extension in lower case and without its dot, since the comparison is exact. A name
// without an extension is refused.
bool IsInsertableDocument(const wxString& extension)
{
    static const wxString kinds[] = {"docx", "txt", "html", "htm", "xhtml", "shtml", "xml"};
    return std::find(std::begin(kinds), std::end(kinds), extension) != std::end(kinds);
}

// The contents keys of the section into the TOC settings, the book options' contents flag and,
// when given, each configuration's "Generate table of contents". True.
bool ApplyTableOfContentsKeys(const qbQuobeScriptSection& section, wxTOCInfo& toc, ebEpubOptions* options,
                              qbBuildConfigurations* configurations)
{
    // The three values set two flags: "simple" makes a contents page but does not build it from
    // headings, "fromheadings" does both, and "none" does neither. Another value, or no key,
    // leaves both flags alone.
    const wxString kind = section.GetString("toc");
    if (kind == "simple" || kind == "fromheadings" || kind == "none") {
        if (options)
            options->m_generateTOC = kind != "none";
        toc.m_autoGenerateTable = kind == "fromheadings";
        // The depth matters only for contents built from headings, and zero, negative or unset
        // values keep the present limit.
        const long maxLevel = section.GetLong("tocmaxlevel");
        if (kind == "fromheadings" && !section.GetString("tocmaxlevel").empty() && maxLevel > 0)
            toc.SetMaxLevels(int(maxLevel));
        // Only a script that says what the contents are changes whether configurations make them.
        for (int i = 0; configurations && i < configurations->GetCount(); ++i)
            configurations->GetItem(i)->SetBool("Generate table of contents", kind != "none");
    }
    // The key replaces the former list and does not add to it. "Preface | Index" gives the two
    // entries "Preface" and "Index", as spaces around the pieces are trimmed.
    if (section.HasKey("removefromtoc")) {
        toc.m_headingsToRemove.Clear();
        for (const wxString& piece : wxSplit(section.GetString("removefromtoc"), '|', '\0'))
            toc.m_headingsToRemove.Add(wxString(piece).Trim(true).Trim(false));
    }
    // Keys count levels from 1 and the table counts from 0, so "tocmatchstyle1" goes to level 0.
    // The loop ends at six or at the number of levels the table has, whichever is smaller.
    for (size_t level = 1; level <= 6 && level <= toc.GetLevelCount(); ++level) {
        const wxString match = section.GetString(wxString::Format("tocmatchstyle%d", int(level)));
        const wxString style = section.GetString(wxString::Format("tocstyle%d", int(level)));
        if (!match.empty())
            toc.GetLevel(level - 1).m_matchStyle = match;
        if (!style.empty())
            toc.GetLevel(level - 1).m_styleName = style;
    }
    // An empty value counts as not given, so a script cannot blank the title this way.
    if (!section.GetString("toctitle").empty())
        toc.SetTitle(section.GetString("toctitle"));
    if (!section.GetString("toctitlestyle").empty())
        toc.SetTitleStyle(section.GetString("toctitlestyle"));
    return true;
}

// The footnote keys of the section into the project's footnote settings; true when one existed.
bool ApplyFootnoteKeys(const qbQuobeScriptSection& section, wxRichTextFootnotesInfo& info)
{
    bool any = false;
    // Each row ties a key to the member it sets, so another switch of this kind needs only another
    // row.
    const struct
    {
        const char* key;
        bool wxRichTextFootnotesInfo::*flag;
    } flags[] = {{"footnotes.autobuild", &wxRichTextFootnotesInfo::m_autoBuildFootnotes},
                 {"footnotes.endnotes", &wxRichTextFootnotesInfo::m_endnotesMode},
                 {"footnotes.alwaysapplyfootnotestyle", &wxRichTextFootnotesInfo::m_alwaysApplyFootnoteStyle},
                 {"footnotes.epubtypemarkup", &wxRichTextFootnotesInfo::m_epubTypeFootnoteMarkup},
                 {"footnotes.asidemarkup", &wxRichTextFootnotesInfo::m_asideMarkup}};
    // Testing for the key first keeps an absent key apart from one set to false: the former leaves
    // the project's setting alone, the latter turns it off.
    for (const auto& each : flags)
        if (section.HasKey(each.key)) {
            info.*each.flag = section.GetBool(each.key);
            any = true;
        }
    const struct
    {
        const char* key;
        wxString wxRichTextFootnotesInfo::*text;
    } texts[] = {{"footnotes.title", &wxRichTextFootnotesInfo::m_footnoteTitle},
                 {"footnotes.titlestyle", &wxRichTextFootnotesInfo::m_footnoteTitleStyle},
                 {"footnotes.notestyle", &wxRichTextFootnotesInfo::m_footnoteStyle},
                 {"footnotes.citationstyle", &wxRichTextFootnotesInfo::m_footnoteCitationStyle}};
    // Unlike the contents keys, these accept an empty value, since presence of the key is what
    // counts; an empty title clears the old one.
    for (const auto& each : texts)
        if (section.HasKey(each.key)) {
            info.*each.text = section.GetString(each.key);
            any = true;
        }
    // A value other than "global" or "chapter" keeps the present numbering, though the key still
    // counts as found.
    if (section.HasKey("footnotes.numberingstyle")) {
        any = true;
        const wxString value = section.GetString("footnotes.numberingstyle");
        if (value == "global")
            info.m_endnotesNumberingStyle = 0;
        else if (value == "chapter")
            info.m_endnotesNumberingStyle = 1;
    }
    // Each row has two targets: the number of the appearance, and the text used when the
    // appearance is a custom one.
    const struct
    {
        const char* key;
        int wxRichTextFootnotesInfo::*style;
        wxString wxRichTextFootnotesInfo::*custom;
    } appearances[] = {{"footnotes.citationappearance", &wxRichTextFootnotesInfo::m_referenceStyleCitation,
                        &wxRichTextFootnotesInfo::m_endnotesCustomTextCitation},
                       {"footnotes.referenceappearance", &wxRichTextFootnotesInfo::m_referenceStyleReference,
                        &wxRichTextFootnotesInfo::m_endnotesCustomTextReference}};
    // The three known words give the styles 0, 1 and 2. Other text is itself the custom
    // appearance: "(*)" gives style 3 with "(*)" stored beside it. The known words leave an
    // earlier custom text in place, where it has no part in the chosen style.
    for (const auto& each : appearances) {
        if (!section.HasKey(each.key))
            continue;
        any = true;
        const wxString value = section.GetString(each.key);
        if (value == "superscript")
            info.*each.style = 0;
        else if (value == "squarebrackets")
            info.*each.style = 1;
        else if (value == "none")
            info.*each.style = 2;
        else {
            info.*each.style = 3;
            info.*each.custom = value;
        }
    }
    return any;
}

// What the steps of one section share. The references point to objects held by RunScriptFile, so a
// SectionRun must not outlive the loop turn that made it. It is filled by position there, which
// makes the order of the members part of the contract.
struct SectionRun
{
    const qbQuobeScriptSection& section;
    wxWindow* parent;
    wxProgressNotifier* notifier;
    bool abortOnError;
    // These two lists belong to the whole run, so entries from earlier sections are already in
    // them when a later section starts.
    wxArrayString& built;
    wxArrayString& notBuilt;
    // Null until TakeProject has succeeded, and null again once the section has closed the
    // project.
    qbProject* project = nullptr;
    // The section made or rebuilt its project from a source rather than opening it.
    bool imported = false;
};

// Done means that the run goes on, not that the section succeeded: TakeProject also returns it
// with a null project when opening failed and errors do not abort.
enum class SectionResult
{
    Done,
    EndRun
};

// Opens, imports or reimports the section's project; EndRun when the run must stop.
SectionResult TakeProject(SectionRun& run)
{
    const qbQuobeScriptSection& section = run.section;
    tsProjectManager* manager = Manager();
    auto* active = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    wxString projectPath = section.GetProjectPath();
    // The word "this" stands for the file of the project that is current at the moment, provided
    // there is one.
    if (projectPath == "this" && active)
        projectPath = active->GetFilename();
    const wxString folder = wxFileName(projectPath).GetPath();
    // The folder is made along with missing parent folders. A project path without a folder part
    // needs none.
    if (!folder.empty() && !wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    // Reimport takes precedence over import. The action "openorimport" turns into an import only
    // if the project file does not exist; if it does, the section goes through the opening branch
    // below.
    const bool reimport = section.HasAction("reimport");
    const bool import = !reimport && (section.HasAction("import") ||
                                      (section.HasAction("openorimport") && !wxFileName::FileExists(projectPath)));
    if (!reimport && !import) {
        // A section that names none of the actions for getting a project ends here with a null
        // project, and RunSection then does nothing more for it.
        if (!section.HasAction("open") && !section.HasAction("openorimport"))
            return SectionResult::Done;
        LogLine(wxString::Format(_("Opening %s"), projectPath));
        // A project that is already open is used as it is, so the file is not opened a second
        // time.
        tsProject* found = manager ? manager->FindOpenProject(projectPath) : nullptr;
        if (!found && manager && wxFileName::FileExists(projectPath))
            found = manager->OpenProject(projectPath, false, false);
        // The cast gives null both when nothing was opened and when the project is of another
        // kind; either counts as a failure to open.
        run.project = wxDynamicCast(found, qbProject);
        if (!run.project) {
            Show(wxString::Format(_("Could not open %s"), projectPath), _("Import Ebook"), wxOK | wxICON_EXCLAMATION,
                 TopLevel(run.parent));
            return run.abortOnError ? SectionResult::EndRun : SectionResult::Done;
        }
        if (run.project)
            run.project->EnsureRootFolders();
        return SectionResult::Done;
    }

    // Set when the target is open already. An import has to close it first, while a reimport
    // rebuilds it in place.
    auto* open = manager ? wxDynamicCast(manager->FindOpenProject(projectPath), qbProject) : nullptr;
    wxString source = section.GetSource();
    qbNewProjectSettings settings;
    settings.m_quiet = true;
    settings.m_projectFileName = wxFileName(projectPath).GetName();
    settings.m_projectFolder = folder;
    // A reimport works on the existing project, so it is opened if it is only on disk. With no
    // file there either, the pointer stays null and a new project is made further down.
    if (reimport && !open && wxFileName::FileExists(projectPath) && manager) {
        open = wxDynamicCast(manager->OpenProject(projectPath, false, false), qbProject);
        if (!open) {
            Show(wxString::Format(_("Could not open %s"), projectPath), _("Reimport Ebook"), wxOK | wxICON_EXCLAMATION,
                 TopLevel(run.parent));
            // When errors do not abort, the section is given up but the run goes on with the next
            // one.
            if (run.abortOnError)
                return SectionResult::EndRun;
            Show(wxString::Format(_("Failed to create new project %s"), projectPath), _("Import Ebook"),
                 wxOK | wxICON_EXCLAMATION, TopLevel(run.parent));
            return SectionResult::Done;
        }
    }
    if (reimport && open) {
        // The content folder the rebuild empties is known only once the root folders are.
        open->EnsureRootFolders();
        const qbQuobeProjectData& data = open->GetProjectData();
        // A reimport without a source of its own reads the file the project was last imported
        // from.
        if (source.empty())
            source = data.m_importSettings.m_file;
        // Starting from the project's own settings means that the script's keys override single
        // values and the rest survives the rebuild.
        settings.m_data.m_importSettings = data.m_importSettings;
        settings.m_data.m_epubOptions = data.m_epubOptions;
        settings.m_data.m_basicInfo = data.m_basicInfo;
    }
    // A missing source or template ends the run whatever "abortonerror" says.
    if (source.empty() || !wxFileName::FileExists(source)) {
        Show(wxString::Format(_("Sorry, %s does not exist."), source.empty() ? wxString(_("import file")) : source),
             _("Message"), wxOK | wxCENTRE, nullptr);
        return SectionResult::EndRun;
    }
    const wxString templatePath = section.GetTemplate();
    if (!templatePath.empty() && !wxFileName::FileExists(templatePath)) {
        Show(wxString::Format(_("Sorry, template %s does not exist."), templatePath), _("Message"), wxOK | wxCENTRE,
             nullptr);
        return SectionResult::EndRun;
    }
    // An import puts a new project at this path, so one open there must be closed first. Whether
    // it really closed is asked of the manager again, because creating over a project that is
    // still open would leave two for one file.
    if (import && open) {
        open->Close(false);
        open = nullptr;
        if (manager && manager->FindOpenProject(projectPath)) {
            Show(wxString::Format(_("Cannot create %s: this project is still open."), projectPath), _("Import Ebook"),
                 wxOK | wxICON_EXCLAMATION, TopLevel(run.parent));
            return SectionResult::EndRun;
        }
    }

    qbImportSettings& importSettings = settings.m_data.m_importSettings;
    importSettings.m_file = source;
    importSettings.m_importMethod = qbImportSettings::ImportFromFile;
    // Page breaks are the rule unless "splitmethod" names another way. This also holds for a
    // reimport, whose copied settings may have had a different method.
    importSettings.m_splitMethod = qbImportSettings::SplitAtPageBreaks;
    if (!templatePath.empty())
        importSettings.m_projectTemplate = templatePath;
    const wxString splitMethod = section.GetString("splitmethod");
    if (splitMethod == "pagebreak") {
        importSettings.m_splitMethod = qbImportSettings::SplitAtPageBreaks;
    } else if (splitMethod == "pattern") {
        // Splitting by pattern or by style needs a second key, which supplies the text or the
        // style to split at.
        importSettings.m_splitMethod = qbImportSettings::SplitByText;
        importSettings.m_splitText = section.GetString("splitpattern");
    } else if (splitMethod == "style") {
        importSettings.m_splitMethod = qbImportSettings::SplitByStyle;
        importSettings.m_splitStyle = section.GetString("splitstyle");
    }
    if (section.HasKey("import.parsecss"))
        importSettings.m_parseCSS = section.GetBool("import.parsecss");
    // The two paragraph styles are read only when the source's CSS is not parsed; otherwise the
    // keys have no effect.
    if (!importSettings.m_parseCSS) {
        if (!section.GetString("import.firstparagraphstyle").empty())
            importSettings.m_firstParagraphStyle = section.GetString("import.firstparagraphstyle");
        if (!section.GetString("import.subsequentparagraphstyle").empty())
            importSettings.m_subsequentParagraphStyle = section.GetString("import.subsequentparagraphstyle");
    }
    // Only "simple" asks for a title page. Another value turns it off, and a missing key leaves
    // the setting as it was.
    if (!section.GetString("titlepage").empty())
        settings.m_data.m_epubOptions.m_generateTitlePage = section.GetString("titlepage") == "simple";

    LogLine(wxString::Format(_("Importing %s"), source));
    if (!templatePath.empty())
        LogLine(wxString::Format(_("Using template %s"), templatePath));
    wxString error;
    // The source is read into the settings, not into a project. If it fails, the run ends before
    // the old project file is removed or an open project rebuilt.
    if (!ImportFileIntoProjectData(source, settings, error)) {
        if (!error.empty())
            ReportScriptMessages(error, _("Import Ebook"), TopLevel(run.parent));
        return SectionResult::EndRun;
    }
    // The old file goes only now that the source has been read successfully.
    if (import && section.GetDeleteExistingProject() && wxFileName::FileExists(projectPath))
        wxRemoveFile(projectPath);

    // RunSection uses this to tell whether "openorimport" opened a project or made one.
    run.imported = true;
    // Passing the open project asks for it to be rebuilt in place; passing null asks for a new
    // one.
    run.project = CreateProjectFromSettings(settings, reimport ? open : nullptr, run.notifier);
    if (!run.project) {
        Show(wxString::Format(_("Failed to create new project %s"), projectPath), _("Import Ebook"),
             wxOK | wxICON_EXCLAMATION, TopLevel(run.parent));
        return run.abortOnError ? SectionResult::EndRun : SectionResult::Done;
    }
    run.project->EnsureRootFolders();
    if (!reimport) {
        // What the section says of the new book: its contents, configurations (which take the
        // contents flag of the book options), metadata and strings.
        qbQuobeProjectData& data = run.project->GetProjectData();
        // Makes sure that item 0, which the next line uses, exists.
        data.m_tablesOfContents.EnsureOne();
        ApplyTableOfContentsKeys(section, data.m_tablesOfContents.GetItem(0).GetTOCInfo(), &data.m_epubOptions,
                                 nullptr);
        // Comes after the contents keys because it hands the project data to each new
        // configuration, which takes the contents flag from it. For the same reason no
        // configurations are passed to the call above.
        MakeScriptConfigurations(section, *run.project);
        ApplyScriptMetadata(section, run.project->GetProjectData().m_basicInfo);
        wxString warnings;
        ApplyConfigsAndStrings(section, warnings, nullptr, nullptr, run.project);
        if (!warnings.empty())
            ReportScriptMessages(warnings, _("Quobe Script Warnings"), run.parent);
        run.project->SetModified(true, false);
    }
    run.project->Save(tsSAVE_NO_PROMPT);
    LogLine(wxString::Format(reimport ? _("Reimported into project %s.") : _("Created new project %s."), projectPath));
    return SectionResult::Done;
}

// Builds the configurations the section names, one at a time, making each the project's current
// one while it is built. The result of each goes into the run's shared lists, and a failure ends
// the run only if errors abort.
SectionResult CompileConfigurations(SectionRun& run)
{
    qbProject& project = *run.project;
    const wxString name = ProjectName(project);
    project.Save(tsSAVE_NO_PROMPT);
    qbBuildConfiguration* previous = project.GetCurrentConfiguration();
    // Kept as a name because that is what SetCurrentConfiguration takes. It stays empty if no
    // configuration was current.
    const wxString previousName = previous ? previous->GetName() : wxString();
    for (const wxString& configurationName : run.section.GetConfigurationNames()) {
        qbBuildConfiguration* configuration =
            project.GetProjectData().m_configurations.FindConfiguration(configurationName);
        // A name the project does not know is logged and passed over. It enters neither list and
        // does not stop the run.
        if (!configuration) {
            LogErrorLine(wxString::Format(_("Failed to find configuration %s."), configurationName));
            continue;
        }
        project.SetCurrentConfiguration(configurationName);
        if (IsBatch())
            LogLine(wxString::Format(_("Building %s: %s"), name, configurationName));
        // The check is asked for only where the configuration yields an EPUB file, which can
        // depend on the Kindle generation mode of the build host.
        const bool check = run.section.HasAction("check") &&
                           configuration->ProducesEpubFile(qbBuildHost::Get().GetKindleGenerationMode());
        // One notifier serves all builds of the run, so what it holds from the last one is cleared
        // before the next. It may be null, as when the script is started by a tool command.
        if (run.notifier)
            run.notifier->Reset();
        const bool built =
            qbBookBuilder(project).Compile(wxArrayInt(), configuration, nullptr, wxString(), check, run.parent,
                                           run.notifier);
        // The label carries the project's name too, since the summary mixes configurations of
        // several sections: "Novel/Print".
        const wxString label = name + "/" + configurationName;
        if (built) {
            LogLine(wxString::Format(_("Successfully built %s/%s."), name, configurationName));
            run.built.Add(label);
        } else {
            // In batch mode the messages of the failed build are written ahead of the error line,
            // so the log gives the causes first.
            if (IsBatch())
                LogBuildMessages(project);
            run.notBuilt.Add(label);
            LogErrorLine(wxString::Format(_("Error: could not build %s/%s."), name, configurationName));
        }
        project.Save(tsSAVE_NO_PROMPT);
        if (!built && run.abortOnError)
            return SectionResult::EndRun;
    }
    // Building has changed the current configuration, so the one that was current before is put
    // back. If there was none, the last one built stays current.
    if (!previousName.empty())
        project.SetCurrentConfiguration(previousName);
    return SectionResult::Done;
}

// Carries out one section. The steps run in the order written here, whatever the order of the keys
// in the script, and those that change content or settings come before compiling so that the built
// books include them. Only getting the project, inserting files and compiling can end the run.
SectionResult RunSection(SectionRun& run)
{
    const qbQuobeScriptSection& section = run.section;
    if (TakeProject(run) == SectionResult::EndRun)
        return SectionResult::EndRun;
    qbProject* project = run.project;
    if (!project)
        return SectionResult::Done;

    // True only if the section worked on a project that existed and was not rebuilt. With
    // "openorimport" this depends on which way TakeProject went. The style sheet keys apply to
    // such projects alone.
    const bool opened = !section.HasAction("import") && !section.HasAction("reimport") &&
                        !(section.HasAction("openorimport") && run.imported);
    if (opened && ApplyScriptStyleSheets(section, *project))
        project->SetModified(true, false);
    if (ApplyScriptCover(section, *project))
        project->SetModified(true, false);

    // Deleting comes before inserting, so a script can replace a section by one with the same
    // title. In the other order the newly inserted section would be deleted again.
    if (!section.GetDeleteSectionSpecifications().empty())
        DeleteScriptSections(section, *project);
    // A failed insertion ends the run regardless of "abortonerror". The project is saved first, so
    // what the earlier steps did is kept.
    if (!section.GetInsertFileSpecifications().empty() && !InsertScriptFiles(section, *project)) {
        project->Save(tsSAVE_NO_PROMPT);
        return SectionResult::EndRun;
    }
    if (!section.GetAddResourceSpecifications().empty())
        AddScriptResources(section, *project);
    if (!section.GetAddCodeSpecifications().empty())
        AddScriptCodeFiles(section, *project);

    // The footnote, bibliography, index and field options.
    qbQuobeProjectData& options = project->GetProjectData();
    bool optionsChanged = ApplyFootnoteKeys(section, options.m_footnotesInfo);
    // The rows hold references into the project's data, so assigning to a row's flag below changes
    // the project directly.
    const struct
    {
        const char* key;
        bool& flag;
    } switches[] = {{"bibliography.autobuild", options.m_bibInfo.m_autoBuild},
                    {"index.autobuild", options.m_indexInfo.m_autoBuild},
                    {"fields.autobuild", options.m_outlineStyles.m_autoUpdate},
                    {"fields.autonumber", options.m_outlineStyles.m_autoNumbering}};
    for (const auto& each : switches)
        if (section.HasKey(each.key)) {
            each.flag = section.GetBool(each.key);
            optionsChanged = true;
        }
    // Marked as modified only if one of the keys was present, so a section without them leaves the
    // project's state alone.
    if (optionsChanged)
        project->SetModified(true, false);

    // For a project that was opened, contents, metadata, configurations and strings are changed
    // only under this action. A newly imported one has had most of these applied in TakeProject
    // already.
    if (section.HasAction("setproperties")) {
        LogLine(wxString::Format(_("Setting properties for %s"), ProjectTitle(*project)));
        wxString warnings;
        qbQuobeProjectData& data = project->GetProjectData();
        // Item 0 must exist before the contents keys are written to it. Here the configurations
        // are passed as well, because they were made earlier and would not pick up a changed
        // contents flag by themselves.
        data.m_tablesOfContents.EnsureOne();
        ApplyTableOfContentsKeys(section, data.m_tablesOfContents.GetItem(0).GetTOCInfo(), &data.m_epubOptions,
                                 &data.m_configurations);
        ApplyScriptMetadata(section, project->GetProjectData().m_basicInfo);
        ApplyDocumentProperties(section, *project, warnings);
        ApplyConfigsAndStrings(section, warnings, nullptr, nullptr, project);
        if (!warnings.empty())
            ReportScriptMessages(warnings, _("Quobe Script Warnings"), run.parent);
        project->SetModified(true, false);
        project->Save(tsSAVE_NO_PROMPT);
    }
    // Problems with single objects are reported and the section goes on.
    if (!section.GetObjectSpecifications().empty()) {
        wxString errors;
        SetScriptObjectProperties(section, *project, errors);
        if (!errors.empty())
            ReportScriptMessages(errors, _("Quobe Script Warnings"), run.parent);
    }
    if (!section.GetSearchSpecifications().empty())
        RunScriptSearches(section, *project);
    // Needs no test here, as it returns at once when the section has no "cleanup" key. Its result
    // is not used, so a refused clean-up does not stop the section.
    RunScriptCleanup(section, *project, run.parent);

    if (section.HasAction("compile") && CompileConfigurations(run) == SectionResult::EndRun)
        return SectionResult::EndRun;

    project->Save(tsSAVE_NO_PROMPT);
    if (section.HasAction("compact")) {
        if (IsBatch())
            LogLine(wxString::Format(_("Compacting %s"), ProjectTitle(*project)));
        wxUint64 before = 0, after = 0;
        project->Compact(before, after);
    }
    // The pointer is cleared after closing so that nothing later uses a project that has been
    // closed.
    if (section.HasAction("close")) {
        project->Close(false);
        run.project = nullptr;
    } else if (wxCommandProcessor* commands = project->GetCommandProcessor()) {
        // The steps above rewrite sections directly, so older undo commands of a project that
        // stays open would no longer fit its text.
        commands->ClearCommands();
    }
    return SectionResult::Done;
}

// The format must hold one %d. Two labels give "Successfully built: 2 (Novel/Print, Novel/Web)";
// with none the brackets are left out: "Not built: 0".
wxString JoinedCount(const wxString& format, const wxArrayString& labels)
{
    wxString line = wxString::Format(format, int(labels.size()));
    if (!labels.empty())
        line << " (" << JoinStrings(labels, ", ") << ")";
    return line;
}

} // namespace

// True only if the clean-up was run. A missing key, a syntax error or an incomplete option gives
// false, and in these cases the project is not touched.
bool RunScriptCleanup(const qbQuobeScriptSection& section, qbProject& project, wxWindow* parent)
{
    const wxString text = section.GetString("cleanup");
    if (text.empty())
        return false;
    // The value of the key is itself a list of parameters, so it goes through the same kind of
    // parser under its own name.
    qbQuobeScriptParameters parameters("cleanup");
    if (!parameters.Parse(text)) {
        ReportScriptMessages(wxString::Format(_("Incorrect parameter syntax in %s."), "cleanup"),
                             _("Quobe Script Warnings"), parent);
        return false;
    }
    // The table as the last clean-up of this run of the program left it, with the script's keys
    // switched on and its parameters set.
    qbDocumentCleanupDialog::CreateOptionDefinitions();
    // The dialog is not shown; it serves to check and set the options. RunCleanupOperations is not
    // handed it, so the settings reach the operations through the table they share.
    qbDocumentCleanupDialog cleanup;
    wxString warnings;
    const auto invalid = [&warnings](const wxString& name) {
        warnings << wxString::Format(_("Invalid cleanup option %s"), name) << "\n";
    };
    for (const wxString& name : parameters.GetNames()) {
        const wxString value = parameters.Get(name);
        // The name "options" holds a comma-separated list of keys to switch on, while other names
        // each set one parameter. Spaces around the keys and empty pieces between commas do no
        // harm.
        if (name != wxS("options")) {
            if (!cleanup.SetScriptParameter(name, value))
                invalid(name);
            continue;
        }
        for (wxString key : wxSplit(value, ',', '\0')) {
            key.Trim(true).Trim(false);
            if (!key.empty() && !cleanup.EnableOptionByKey(key, true))
                invalid(key);
        }
    }
    // Unknown names are reported together, and the clean-up goes on with those that were
    // understood.
    if (!warnings.empty())
        ReportScriptMessages(warnings, _("Quobe Script Warnings"), parent);
    // The dialog refuses an operation whose required fields are empty; a script is held to the same
    // rule, since the run would otherwise act on empty style names.
    wxString incomplete;
    if (!cleanup.ValidateOptions(incomplete)) {
        ReportScriptMessages(incomplete, _("Quobe Script Warnings"), parent);
        return false;
    }
    LogLine(wxString::Format(_("Cleaning %s"), ProjectName(project)));
    wxString log;
    RunCleanupOperations(project, log, parent);
    if (!log.empty())
        ReportScriptMessages(log, _("Quobe Script Warnings"), parent);
    return true;
}

// Applies the section's searches to the text sections of the book and passes over other kinds of
// document. Each section is loaded, searched and stored by itself, so one without a match is not
// written.
bool RunScriptSearches(const qbQuobeScriptSection& section, qbProject& project)
{
    tsDocumentList sections;
    std::vector<int> depths;
    project.GetBookSections(sections, depths);
    for (tsDocument* document : sections) {
        auto* text = wxDynamicCast(document, qbTextSectionScrap);
        if (!text)
            continue;
        // Kept outside the body because the body can return only whether something changed. It
        // stays 0 if the section could not be loaded and the body did not run.
        int count = 0;
        EditSectionText(*text, [&](wxRichTextBuffer& buffer) {
            count = ApplySearches(section, text->GetTitle(), buffer);
            return count > 0;
        });
        if (count > 0) {
            project.SetModified(true, false);
            LogLine(wxString::Format(_("There were %d replacements in document %s."), count, text->GetTitle()));
        }
    }
    return true;
}

namespace {

// The script's name of an image property, and the name the picture's record keeps it under.
const struct
{
    // The order of the rows matters: SetImageProperty pairs the first fourteen with its array of
    // fields by index. A new property needs its place in both, and "url" and "pagelink" must stay
    // behind them because they are handled separately.
    const char* accepted;
    const char* property;
} kImageProperties[] = {{"leftpadding", "LeftPadding"},
                        {"rightpadding", "RightPadding"},
                        {"toppadding", "TopPadding"},
                        {"bottompadding", "BottomPadding"},
                        {"alt", "Alt"},
                        {"width", "Width"},
                        {"height", "Height"},
                        {"maxwidth", "MaxWidth"},
                        {"maxheight", "MaxHeight"},
                        {"preserveoriginalformat", "PreserveOriginalFormat"},
                        {"svg", "SVG"},
                        {"alignment", "Alignment"},
                        {"name", "Name"},
                        {"id", "Id"},
                        {"url", "URL"},
                        {"pagelink", "PAGELINK"}};

// The first picture of the text, nested ones included, whose name or identifier is the name.
wxRichTextImage* FindNamedImage(wxRichTextParagraphLayoutBox& text, const wxString& name)
{
    // Descending takes the search into text boxes and tables. With duplicate names the first
    // picture in this order is taken and later ones are not reached.
    wxRichTextObjectIterator it;
    it.Init(&text, wxRichTextObjectIterator::Descend);
    for (bool more = it.FirstObject(); more; more = it.NextObject()) {
        auto* image = wxDynamicCast(it.GetObject(), wxRichTextImage);
        if (!image)
            continue;
        const wxRichTextImageInfo info(image);
        if (info.m_name == name || info.m_id == name)
            return image;
    }
    return nullptr;
}

// Writes one property into the picture's record; the message when the name is no property or
// the page it names is missing.
wxString SetImageProperty(qbProject& project, wxRichTextImage& image, const wxString& property,
                          const wxString& value)
{
    // The record is read from the picture, changed in one field and written back whole, which
    // keeps the other properties.
    wxRichTextImageInfo info(&image);
    if (property == "pagelink" || property == "url") {
        wxString link = value;
        if (property == "pagelink") {
            // The part before "#" is the page's exact title, and the first page of that title is
            // used. For a page with id 57, "Chapter 2#note" becomes "doc:57,note" and "Chapter 2"
            // becomes "doc:57". Linking by id keeps the link when the page is renamed.
            const std::vector<qbRichTextScrap*> pages = FindDocumentsByTitle(project, value.BeforeFirst('#'), false);
            if (pages.empty())
                return wxString::Format(_("Could not find document %s when setting property %s."),
                                        value.BeforeFirst('#'), property);
            link = value.Contains("#") ? wxString::Format("doc:%d,%s", pages.front()->GetId(), value.AfterFirst('#'))
                                       : wxString::Format("doc:%d", pages.front()->GetId());
        }
        info.m_url = link;
        // The link is kept in two places, the picture's record and the object's own URL, and both
        // are set so that they agree.
        info.WriteToProperties(image.GetProperties(), &image);
        SetObjectURL(&image, link);
        return wxString();
    }
    // The entries stand in the order of kImageProperties. The null at index 9 belongs to
    // "preserveoriginalformat", which is a flag and not a string.
    wxString* fields[] = {&info.m_leftPadding, &info.m_rightPadding, &info.m_topPadding, &info.m_bottomPadding,
                          &info.m_alt,         &info.m_width,        &info.m_height,     &info.m_maxWidth,
                          &info.m_maxHeight,   nullptr,              &info.m_svg,        &info.m_alignment,
                          &info.m_name,        &info.m_id};
    for (size_t i = 0; i < WXSIZEOF(fields); ++i) {
        if (property != kImageProperties[i].accepted)
            continue;
        // For the flag, "true" and "yes" in whatever case and "1" turn it on; other values turn it
        // off.
        if (fields[i])
            *fields[i] = value;
        else
            info.m_preserveOriginalFormat = value.Lower() == "true" || value == "1" || value.Lower() == "yes";
        info.WriteToProperties(image.GetProperties(), &image);
        info.ApplyLegacySizeFields(image.GetAttributes());
        return wxString();
    }
    // Reached only if no name matched, so the message lists the accepted names for the script's
    // author.
    wxArrayString accepted;
    for (const auto& each : kImageProperties)
        accepted.Add(each.accepted);
    return wxString::Format(_("%s was not a valid property name. Valid properties are:"), property) + " " +
           JoinStrings(accepted, ", ");
}

} // namespace

// Sets picture properties as the section's object commands ask. A command acts on the first
// matching picture in the documents it may look at. The errors string is emptied first and then
// holds one line for each problem; the result is true even so.
bool SetScriptObjectProperties(const qbQuobeScriptSection& section, qbProject& project, wxString& errors)
{
    errors.clear();
    struct ObjectCommand
    {
        wxString name;
        wxString property;
        wxString value;
        wxString only;
        // Set as soon as a picture has been found, which takes the command out of the search in
        // later documents.
        bool found = false;
        wxString problem;
        // An empty document name and "*" both mean that the command may look anywhere.
        bool Named() const { return !only.empty() && only != "*"; }
    };
    std::vector<ObjectCommand> commands;
    for (const auto& specification : section.GetObjectSpecifications()) {
        // The key must have exactly three parts: the second is the picture's name and the third
        // the property. "x.map.Width" gives "map" and "width". A picture name that itself contains
        // a dot yields more parts, and the command is passed over.
        const wxArrayString parts = wxSplit(specification->GetKeyName(), '.', '\0');
        if (parts.size() != 3)
            continue;
        ObjectCommand command;
        command.name = wxString(parts[1]).Trim(true).Trim(false);
        command.property = wxString(parts[2]).Trim(true).Trim(false).Lower();
        command.value = specification->Get("value");
        command.only = specification->Get("document");
        commands.push_back(command);
    }
    // Each document is read and stored at most once for all the commands. Taking the documents in
    // tree order and, within one, the commands in script order finds every picture where the
    // commands one after the other would: a command looks at a document only after every earlier
    // command that could change it there.
    std::vector<qbRichTextScrap*> documents;
    CollectTextDocuments(project.GetContentFolder(), documents);
    for (qbRichTextScrap* document : documents) {
        const auto wanted = [document](const ObjectCommand& command) {
            return !command.found && (!command.Named() || document->GetTitle() == command.only);
        };
        // Saves loading a document that none of the open commands would look at.
        if (std::none_of(commands.begin(), commands.end(), wanted))
            continue;
        EditSectionText(*document, [&](wxRichTextBuffer& text) {
            bool changed = false;
            for (ObjectCommand& command : commands) {
                if (!wanted(command))
                    continue;
                // Looked up again for each command, because an earlier one may have changed a
                // picture's name or id.
                wxRichTextImage* image = FindNamedImage(text, command.name);
                if (!image)
                    continue;
                // Set even if the property then proves invalid, so the same problem is not met
                // again in the next document.
                command.found = true;
                command.problem = SetImageProperty(project, *image, command.property, command.value);
                // A single successful command is enough for the text to be stored; if all of them
                // failed here, the document is left alone.
                changed = changed || command.problem.empty();
            }
            return changed;
        });
    }
    // A picture that was not found is reported only for a command tied to one document. Without
    // that, the command simply has no effect.
    for (const ObjectCommand& command : commands) {
        if (!command.problem.empty())
            errors << command.problem << "\n";
        else if (!command.found && command.Named())
            errors << wxString::Format(_("Could not find object %s"), command.name) << "\n";
    }
    return true;
}

// Deletes the documents whose titles the commands give, logging each one. Commands without a title
// are passed over, and the result is true even if nothing was deleted.
bool DeleteScriptSections(const qbQuobeScriptSection& section, qbProject& project)
{
    tsProjectManager* manager = Manager();
    for (const auto& command : section.GetDeleteSectionSpecifications()) {
        wxString title = command->Get("title");
        if (title.empty())
            title = command->Get("value");
        if (title.empty() || !manager)
            continue;
        // A title with "*" is a wildcard pattern; without one it must match exactly. Documents
        // that share the title are deleted one by one in either case.
        const bool pattern = title.Contains("*");
        // The search is repeated after each deletion, because deleting a document can take the
        // ones below it along and leave pointers from the earlier search dangling.
        while (true) {
            const std::vector<qbRichTextScrap*> found = FindDocumentsByTitle(project, title, pattern);
            if (found.empty())
                break;
            // Copied now, since the document no longer exists when the line is logged.
            const wxString deleted = found.front()->GetTitle();
            // A refused deletion must leave the loop: the next search would find the same document
            // again and the loop would not end.
            if (!manager->DeleteDocument(found.front()))
                break;
            LogLine(wxString::Format(_("Deleted section %s."), deleted));
            project.SetModified(true, false);
        }
    }
    return true;
}

namespace {

// The command's file, resolved against the script's folder; empty when it names none.
wxString CommandFile(const qbQuobeScriptSection& section, const qbQuobeScriptParameters& command)
{
    // A "file" parameter takes precedence over the command's plain value. The word "none" counts
    // as no file, and callers pass over an empty result.
    const wxString file = command.Has("file") ? command.Get("file") : command.Get("value");
    if (file.empty() || file == "none")
        return wxString();
    return ResolveScriptPath(section, file);
}

// A new document of the kind in the project's Resources folder, made without asking anything
// and not shown.
tsDocument* AddResourceDocument(qbProject& project, const wxString& typeName, const wxString& title,
                                wxObject* creationData)
{
    // Returns null if there is no manager, no resources folder or no template for the type, and
    // callers then skip the command. The folder is made first if the project lacks it.
    tsProjectManager* manager = Manager();
    project.EnsureResourcesFolder(true);
    tsDocument* folder = project.GetResourcesFolder();
    tsDocumentTemplate* docTemplate = manager ? manager->FindDocumentTemplateByTypeName(typeName, &project) : nullptr;
    if (!folder || !docTemplate)
        return nullptr;
    return manager->AddDocument(title, docTemplate, folder, nullptr, nullptr, creationData, 0x10 | 2);
}

// The document has been changed behind the back of its view, so an open one must be told to read
// it again.
void RefreshOpenView(tsDocument& document)
{
    if (tsView* view = document.GetView())
        view->UpdateFromDocument(&document);
}

} // namespace

// Adds files to the project's resources as local media. A command whose file is not named or does
// not exist is passed over without a message, and the result is true in every case.
bool AddScriptResources(const qbQuobeScriptSection& section, qbProject& project)
{
    for (const auto& command : section.GetAddResourceSpecifications()) {
        const wxString file = CommandFile(section, *command);
        if (file.empty() || !wxFileName::FileExists(file))
            continue;
        tsMediaObjectDocumentData data(file, qbMEDIA_LOCAL);
        auto* media = wxDynamicCast(AddResourceDocument(project, "media-document", wxFileName(file).GetName(), &data),
                                    qbMediaDocument);
        if (!media)
            continue;
        qbMediaDocumentProperties& properties = media->GetProperties();
        const wxString location = command->Get("resource-location");
        const wxString mimeType = command->Get("mimetype");
        // Location and type override what the new document worked out from the file. Left out,
        // they keep those values.
        if (!location.empty())
            properties.SetDataFileName(location);
        if (!mimeType.empty())
            properties.SetMimeType(mimeType);
        if (!location.empty() || !mimeType.empty())
            media->SetModified(true);
        RefreshOpenView(*media);
        project.SetModified(true, false);
        LogLine(wxString::Format(_("Inserted resource %s."), file));
    }
    return true;
}

// Adds text files as code documents. The document's title keeps the extension, unlike that of a
// media resource, and also serves as the location if none is given.
bool AddScriptCodeFiles(const qbQuobeScriptSection& section, qbProject& project)
{
    for (const auto& command : section.GetAddCodeSpecifications()) {
        const wxString file = CommandFile(section, *command);
        if (file.empty() || !wxFileName::FileExists(file))
            continue;
        const wxString fileName = wxFileName(file).GetFullName();
        wxString location = command->Get("resource-location");
        if (location.empty())
            location = fileName;
        wxString encoding = command->Get("encoding");
        if (encoding.empty())
            encoding = "utf-8";
        const wxCSConv conv(encoding);
        // The encoding is checked before the document is made, so an unknown one does not leave an
        // empty document behind.
        if (!conv.IsOk()) {
            LogErrorLine(wxString::Format(_("Unknown encoding %s for %s."), encoding, file));
            continue;
        }
        auto* code = wxDynamicCast(AddResourceDocument(project, "codeeditor-document", fileName, nullptr),
                                   qbCodeEditorDocument);
        if (!code)
            continue;
        if (!code->IsLoaded())
            code->LoadContent();
        code->SetText(LoadTextFileLines(file, conv));
        code->SetFileName(location);
        code->GetProperties().m_encoding = encoding;
        // The type follows from the name of the source file, not from the resource location, which
        // may have another extension.
        code->SetType(GetCodeTypeFromFileName(file));
        RefreshOpenView(*code);
        code->SetModified(true);
        project.SetModified(true, false);
        LogLine(wxString::Format(_("Inserted code file %s."), file));
    }
    return true;
}

// A command either makes a new section or, without "new-section", adds text to existing ones.
// False means that a file could not be read or a section not created, and this ends the run. Other
// mistakes are reported at most, and the command is skipped or falls back to a default place.
bool InsertScriptFiles(const qbQuobeScriptSection& section, qbProject& project)
{
    for (const auto& command : section.GetInsertFileSpecifications()) {
        wxString file = command->Has("file") ? command->Get("file") : command->Get("value");
        if (file.empty())
            continue;
        // With "none" a new section is made without a file and starts out empty. The word must not
        // be resolved as a path.
        const bool none = file == "none";
        if (!none)
            file = ResolveScriptPath(section, file);
        const wxString extension = wxFileName(file).GetExt().Lower();
        if (!none && !IsInsertableDocument(extension)) {
            Show(_("Sorry, only ODT, DOCX, HTML and image files can be inserted at present."), _("Message"),
                 wxOK | wxCENTRE, nullptr);
            continue;
        }
        // Each command reads its file with project data of its own, so settings and data of one
        // file do not carry over to the next.
        qbQuobeProjectData data;
        MakeFileImportSettings(project, data);
        const wxString fileName = wxFileName(file).GetFullName();

        const wxString newSection = command->Get("new-section");
        if (newSection.empty()) {
            const wxString inSection = command->Get("in-section");
            if (inSection.empty())
                continue;
            // It is the presence of a value that counts, not what it says. If both are given, the
            // start wins.
            const bool atStart = !command->Get("at-start").empty();
            const bool atEnd = !command->Get("at-end").empty();
            if (!atStart && !atEnd) {
                Show(wxString::Format(_("In %s, you need to specify one of: at-end, at-start, keyword, before-text."),
                                      command->GetKeyName()),
                     _("Import Ebook"), wxOK | wxICON_WARNING, nullptr);
                continue;
            }
            wxRichTextBuffer inserted;
            wxRichTextStyleSheet sheet;
            wxString messages;
            // Only a new section can do without a file: "none" counts as a failed read here and so
            // ends the run.
            const bool read = !none && ReadInsertedDocument(file, data, inserted, sheet, messages);
            // The sheet is declared after the buffer and so is destroyed first; the buffer must
            // not be left pointing at it. The early return below relies on this as well.
            inserted.SetStyleSheet(nullptr);
            if (!read) {
                Show(messages.empty() ? wxString::Format(_("Could not load %s."), file) : messages, _("Import Ebook"),
                     wxOK | wxICON_WARNING, nullptr);
                return false;
            }
            const wxString style = command->Get("style");
            const bool clear = command->Get("clear") == "yes" || command->Get("clear") == "true";
            // Only "*" by itself selects all sections. Other titles are compared literally, unlike
            // the wildcard filter of the searches.
            for (qbRichTextScrap* target : FindDocumentsByTitle(project, inSection, inSection == "*")) {
                auto* text = wxDynamicCast(target, qbTextSectionScrap);
                if (!text)
                    continue;
                const bool changed = EditSectionText(*text, [&](wxRichTextBuffer& buffer) {
                    // Clearing comes before the first child is looked up, so a cleared section has
                    // none and the new text is simply appended.
                    if (clear)
                        buffer.DeleteChildren();
                    // The original first child stays the insertion point throughout, which keeps
                    // the inserted order: x and y put before A and B give x, A, B and then x, y,
                    // A, B.
                    wxRichTextObject* first = atStart && buffer.GetChildCount() > 0 ? buffer.GetChild(0) : nullptr;
                    for (wxRichTextObject* child : inserted.GetChildren()) {
                        // A buffer owns its children, and the same text may go into several
                        // sections, so each gets its own copy.
                        wxRichTextObject* copy = child->Clone();
                        if (!style.empty())
                            if (auto* paragraph = wxDynamicCast(copy, wxRichTextParagraph)) {
                                wxRichTextAttr attributes = paragraph->GetAttributes();
                                attributes.SetParagraphStyleName(style);
                                paragraph->SetAttributes(attributes);
                            }
                        if (first)
                            buffer.InsertChild(copy, first);
                        else
                            buffer.AppendChild(copy);
                    }
                    // Adding or removing children leaves the stored positions out of date, so they
                    // are worked out again before the buffer is stored.
                    buffer.UpdateRanges();
                    return true;
                });
                if (changed) {
                    project.SetModified(true, false);
                    LogLine(wxString::Format(_("Inserted text from %s into %s."), fileName, text->GetTitle()));
                }
            }
            continue;
        }

        // A new book section, placed as the command says.
        tsDocument* parent = project.GetContentFolder();
        const wxString parentTitle = command->Get("parent-section");
        if (!parentTitle.empty()) {
            // If no text section has this title, a warning is shown and the new section goes into
            // the content folder.
            tsDocument* found = project.FindDocumentByTitle(parentTitle, true);
            if (wxDynamicCast(found, qbTextSectionScrap))
                parent = found;
            else
                Show(wxString::Format(_("Could not find parent document %s."), parentTitle), _("Import Ebook"),
                     wxOK | wxICON_WARNING, nullptr);
        }
        // Stays null if the new section is to come last under its parent.
        tsDocument* successor = nullptr;
        const wxString before = command->Get("before-section");
        const wxString after = command->Get("after-section");
        if (!before.empty() || !after.empty()) {
            // If both keys are given, "before-section" is used.
            const wxString named = before.empty() ? after : before;
            tsDocument* anchor = nullptr;
            // The two special words refer to the order of the book's sections, not to titles, and
            // find nothing in an empty book.
            if (named == "first-section" || named == "last-section") {
                tsDocumentList sections;
                std::vector<int> depths;
                project.GetBookSections(sections, depths);
                if (!sections.empty())
                    anchor = named == "first-section" ? sections.front() : sections.back();
            } else {
                anchor = project.FindDocumentByTitle(named, true);
            }
            // Without the anchor the section is still made, in the place chosen so far.
            if (!anchor) {
                Show(wxString::Format(_("Could not find document %s."), named), _("Import Ebook"),
                     wxOK | wxICON_WARNING, nullptr);
            } else {
                // The new section becomes a sibling of the anchor, which overrides a
                // "parent-section" given in the same command.
                parent = anchor->GetParent();
                if (!before.empty()) {
                    successor = anchor;
                } else {
                    // A place is expressed by the sibling that follows it. Among A, B and C,
                    // "after B" gives C as successor, and "after C" leaves it null.
                    const tsDocumentList& siblings = parent->GetChildren();
                    auto at = std::find(siblings.begin(), siblings.end(), anchor);
                    if (at != siblings.end() && ++at != siblings.end())
                        successor = *at;
                }
            }
        }
        const wxString title = newSection;
        wxRichTextBuffer content;
        wxRichTextStyleSheet sheet;
        wxString messages;
        // For "none" nothing is read, and the section is made from the empty buffer.
        if (!none && !ReadInsertedDocument(file, data, content, sheet, messages)) {
            content.SetStyleSheet(nullptr);
            Show(messages.empty() ? wxString::Format(_("Could not load %s."), file) : messages, _("Import Ebook"),
                 wxOK | wxICON_WARNING, nullptr);
            return false;
        }
        qbTextSectionScrap* created = CreateImportedSection(&data, nullptr, content, none ? nullptr : &sheet, title,
                                                            parent, successor, false);
        // Detached for the same reason as above: the sheet is destroyed before the buffer. The
        // failure branch before this does it too.
        content.SetStyleSheet(nullptr);
        if (!created) {
            Show(wxString::Format(_("Could not load %s."), file), _("Import Ebook"), wxOK | wxICON_WARNING, nullptr);
            return false;
        }
        created->SetTitle(title);
        if (!command->Get("guide-type").empty())
            created->GetSectionProperties()->m_guideType = command->Get("guide-type");
        const wxString style = command->Get("style");
        if (!style.empty()) {
            // The style is given to the paragraphs at the top level; text inside boxes and tables
            // keeps its own.
            EditSectionText(*created, [&](wxRichTextBuffer& buffer) {
                for (wxRichTextObject* child : buffer.GetChildren())
                    if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph)) {
                        wxRichTextAttr attributes = paragraph->GetAttributes();
                        attributes.SetParagraphStyleName(style);
                        paragraph->SetAttributes(attributes);
                    }
                return true;
            });
        }
        // The name is recorded without its folder; a section made from no file has none to record.
        if (!none)
            created->GetProperties().m_fileName = fileName;
        created->SetModified(true);
        created->SaveQuietly();
        project.SetModified(true, false);
        LogLine(none ? wxString::Format(_("Added document %s."), title)
                     : wxString::Format(_("Added document %s using %s."), title, fileName));
    }
    return true;
}

// In batch mode the text goes to the log in one call, without its last line break. Otherwise a
// modal dialog shows it, and the run waits until that is closed.
void ReportScriptMessages(const wxString& text, const wxString& caption, wxWindow* parent)
{
    if (IsBatch()) {
        wxString message = text;
        if (message.EndsWith("\n"))
            message.RemoveLast();
        LogLine(message);
        return;
    }
    if (wxTheApp) {
        // The windows are brought up to date before the dialog covers them, whatever woke this.
        qbIdlePassRationing::RequestPass();
        wxTheApp->ProcessIdle();
    }
    qbDiagnosticsDialog dialog(parent, 10078, caption, wxString(), text);
    dialog.ShowModal();
}

// Copies the messages of the last build into the log, each preceded by the project's title so that
// lines from several projects can be told apart.
void LogBuildMessages(qbProject& project)
{
    const wxString title = wxFileName(ProjectTitle(project)).GetName();
    ebEpubErrors& messages = project.GetBuildMessages();
    for (size_t i = 0; i < messages.GetCount(); ++i) {
        const ebEpubError& message = messages.Item(i);
        const wxString line = title + ": " + message.GetText();
        // Messages of severity 2 are passed on as warnings, all others as errors.
        if (message.GetSeverity() == 2)
            LogWarningLine(line);
        else
            LogErrorLine(line);
    }
}

// The script must load, parse and validate before the first section runs, so a mistake caught by
// these steps changes no project. False means that the script was unusable or was stopped. With
// errors not aborting, the result is true even if some configurations were not built; the summary
// names them.
bool RunScriptFile(const wxString& path, wxWindow* parent, wxProgressNotifier* notifier, bool abortAlways)
{
    qbQuobeScript script;
    if (!script.LoadScript(path)) {
        Show(wxString::Format(_("Error: could not load script file %s."), path), _("Quobe Script Problem"),
             wxOK | wxICON_EXCLAMATION, parent);
        return false;
    }
    wxString messages;
    if (!script.ParseSpecifications(messages)) {
        ReportScriptMessages(messages, _("Quobe Script Problem"), parent);
        return false;
    }
    if (!script.Validate(messages)) {
        ReportScriptMessages(messages, _("Quobe Script Problem"), parent);
        return false;
    }
    // Validation can succeed and still have something to say, so these messages are shown and the
    // run goes on.
    if (!messages.empty()) {
        ReportScriptMessages(messages, _("Quobe Script Problem"), parent);
    }

    wxArrayString built, notBuilt;
    for (size_t i = 0; i < script.GetCount(); ++i) {
        const qbQuobeScriptSection& section = script.GetSection(i);
        // The fields are given in the order SectionRun declares them. Each section starts with no
        // project of its own, whereas the two lists go from one section to the next. The
        // abortAlways argument overrules a section that would carry on after errors.
        SectionRun run{section,
                       parent,
                       notifier,
                       abortAlways || IsScriptTrue(section.GetString("abortonerror")),
                       built,
                       notBuilt};
        if (RunSection(run) == SectionResult::EndRun) {
            // The projects worked on so far stay as they were saved; say where the run stopped.
            if (run.project)
                run.project->Save(tsSAVE_NO_PROMPT);
            LogErrorLine(wxString::Format(_("The script stopped in section %s (line %d) of %s."), section.GetName(),
                                          section.GetHeaderLine(), path));
            return false;
        }
    }

    // The long summary appears only if some configuration was built or failed; a run that compiled
    // nothing gets the short closing line.
    if (!built.empty() || !notBuilt.empty()) {
        LogLine(wxString("--------------------- ") + _("Finished compiling") + " ---------------------");
        LogLine(JoinedCount(_("Successfully built: %d"), built));
        LogLine(JoinedCount(_("Not built: %d"), notBuilt));
        if (!notBuilt.empty())
            LogErrorLine(_("*** Error: not all configurations compiled successfully."));
    } else {
        LogLine(wxString("--------------------- ") + _("Finished") + "---------------------");
    }
    return true;
}

// Runs a script without asking anything through ReportScriptMessages: batch mode sends those
// reports to the log. There is no progress notifier, and the first error that can abort a run does
// so, whatever the sections say.
bool RunScriptFromToolCommand(const wxString& path, wxWindow* parent)
{
    tsProjectManager* manager = Manager();
    // Remembered because the program may be in batch mode already, and must then still be so
    // afterwards.
    const bool wasBatch = manager && manager->IsBatchMode();
    if (manager)
        manager->SetBatchMode(true);
    // Lines still waiting in the log are sent out first, so they do not get mixed up with those of
    // the run.
    wxLog::FlushActive();
    const bool result = RunScriptFile(path, parent, nullptr, true);
    // The run's own lines are sent out while batch mode still holds, before the former mode is put
    // back.
    wxLog::FlushActive();
    if (manager)
        manager->SetBatchMode(wasBatch);
    return result;
}
