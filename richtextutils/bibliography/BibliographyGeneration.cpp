/*
 * Turns the citation objects in a document into numbered, formatted citations and writes
 * bibliography entries for them. UpdateCitations walks the content, descending into special
 * objects that hold content of their own, and gathers each new short name in a collected database
 * that also remembers its number, text and link. On the first meeting it reconciles the citation
 * with the project's databases, asking the user if run interactively; later meetings reuse the
 * collected entry. AppendBibliographyEntry then renders an entry through the format interpreter
 * and marks it with the anchor the citations link to. Sorting a database and pushing edited
 * entries into existing citations are separate paths.
 */
#include "richtextutils/bibliography/BibliographyGeneration.h"

#include "foundation/AccentFolding.h"
#include "foundation/StringHelpers.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxMessageDialogEx.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/bibliography/wxRichTextBibliographyFormatInterpreter.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <functional>
#include <vector>

wxIMPLEMENT_CLASS(wxRichTextBibliographyProcessor, wxObject);

// The value -1 means that no help topic is set; AskSynchronizeCitation then leaves out the help
// button.
int wxRichTextBibliographyProcessor::sm_helpTopic = -1;

// Citation text

bool wxRichTextBibInfo::FormatCitation(wxRichTextBibRef& entry, const wxRichTextBibRefDB* database, int number) const
{
    // The database serves only to tell which fields hold people. Without one given, the first of
    // the settings is used, and with none at all the pointer stays null and the fallback below
    // applies.
    if (!database && !m_databases.empty())
        database = m_databases.front().get();

    // Works on a copy of the format, in which placeholders stand between percent signs, such as
    // %YEAR% or %AUTHOR.SURNAME%.
    wxString text = m_citationFormat;
    text.Replace("%NUMBER%", wxString::Format("%d", number));

    wxArrayString personFields;
    if (database) {
        const wxRichTextBibDBTemplate& fieldTemplate = database->GetTemplate();
        // Names are collected in upper case because the placeholders are, and the lookup further
        // down compares upper-case keys.
        for (size_t i = 0; i < fieldTemplate.GetFieldCount(); ++i)
            if (fieldTemplate.GetField(i)->IsPerson())
                personFields.Add(fieldTemplate.GetField(i)->GetName().Upper());
    }
    // Keeps the name forms working for authors when there is no database or its template flags no
    // person field.
    if (personFields.empty())
        personFields.Add("AUTHOR");

    const wxString& separator = m_citationPersonSeparator;
    const wxRichTextProperties& fields = entry.GetFields();
    for (size_t i = 0; i < fields.GetCount(); ++i) {
        const wxString key = fields[i].GetName().Upper();
        // A cheap first test that ignores the percent signs, so it can let through a field that is
        // not used: TITLE is found in %SHORT TITLE%, but the later replacement of %TITLE% then
        // finds nothing. The test is case-sensitive.
        if (!text.Contains(key))
            continue;
        const wxString value = entry.GetFieldString(fields[i].GetName());
        // The plain value is offered for every field; the name forms join it only for a person
        // field that holds at least one person.
        std::vector<std::pair<wxString, wxString>> replacements{{key, value}};
        if (personFields.Index(key) != wxNOT_FOUND) {
            const wxArrayString persons = SplitPersonList(value);
            if (!persons.empty()) {
                wxString forenames;
                wxString surname;
                SplitPersonName(persons[0], forenames, surname);
                // SURNAME, FORENAMES, SURNAMELAST and SURNAMEFIRST describe the first person only.
                // The plural forms cover the whole list, joined with the separator from the
                // settings.
                replacements.emplace_back(key + ".SURNAME", surname);
                replacements.emplace_back(key + ".SURNAMES", JoinStrings(GetPersonSurnames(value), separator));
                replacements.emplace_back(key + ".FORENAMES", forenames);
                replacements.emplace_back(key + ".SURNAMELAST", PersonNameSurnameLast(persons[0]));
                replacements.emplace_back(key + ".SURNAMEFIRST", PersonNameSurnameFirst(persons[0]));
                replacements.emplace_back(key + ".SURNAMESLAST", JoinStrings(PersonNamesSurnameLast(value), separator));
                replacements.emplace_back(key + ".SURNAMESFIRST",
                                          JoinStrings(PersonNamesSurnameFirst(value), separator));
            }
        }
        // The percent signs on both sides make the match exact, so replacing %AUTHOR% cannot
        // damage %AUTHOR.SURNAME%, and the order of the pairs does not matter.
        for (const auto& [name, replacement] : replacements)
            text.Replace("%" + name + "%", replacement);
    }
    // Prefix and postfix are kept beside the text instead of being built into it, so callers that
    // copy a citation must copy all three.
    entry.SetCitation(text);
    entry.SetCitationPrefix(m_citationPrefix);
    entry.SetCitationPostfix(m_citationPostfix);
    return true;
}

// Sorting

void wxRichTextBibRefDB::SortEntries(const wxString& sortKeys)
{
    // Commas separate the sort keys and bars separate alternatives within a key.
    // "Author|Title,Year" gives two keys: the author, or the title where there is no author, and
    // then the year. An empty text gives no keys, and the order stays as it was.
    std::vector<wxArrayString> keys;
    for (const wxString& key : TokenizeTrimmed(sortKeys, ","))
        keys.push_back(TokenizeTrimmed(key, "|"));
    // Kept in their own spelling here, unlike in FormatCitation, because they are compared with
    // the field names as written in the sort keys.
    wxArrayString personFields;
    for (size_t i = 0; i < m_template.GetFieldCount(); ++i)
        if (m_template.GetField(i)->IsPerson())
            personFields.Add(m_template.GetField(i)->GetName());

    // Each entry's key texts once, rather than once per comparison.
    struct Keyed
    {
        // One text per sort key, in key order and present even when empty, so that the comparison
        // can walk two entries by the same index.
        std::vector<wxString> texts;
        std::unique_ptr<wxRichTextBibRef> entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(m_entries.size());
    for (auto& entry : m_entries) {
        Keyed item;
        for (const wxArrayString& alternatives : keys) {
            wxString text;
            // The first alternative with a value wins. If none has one, the text ends up empty and
            // the entry sorts before those that have a value.
            for (const wxString& field : alternatives) {
                text = entry->GetFieldString(field);
                if (text.empty())
                    continue;
                // People are put surname first, so that the order follows surnames and not
                // forenames or titles.
                if (personFields.Index(field) != wxNOT_FOUND)
                    text = JoinStrings(PersonNamesSurnameFirst(text), "; ");
                break;
            }
            // Accents are removed so that an accented letter sorts with its base letter instead of
            // after the whole alphabet.
            item.texts.push_back(StripAccents(text, false));
        }
        // Ownership moves only after the texts have been read. From here until the list is
        // rebuilt, m_entries holds null pointers and must not be used.
        item.entry = std::move(entry);
        keyed.push_back(std::move(item));
    }
    // Equal entries keep their order, so that a sort the user repeats shows the same list.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        for (size_t i = 0; i < a.texts.size(); ++i) {
            const int order = a.texts[i].compare(b.texts[i]);
            if (order != 0)
                return order < 0;
        }
        // Equal entries must answer false in both directions, or the sort's ordering rule is
        // broken.
        return false;
    });
    // Only emptied pointers are dropped here; the entries themselves live in keyed and are moved
    // back in their new order.
    m_entries.clear();
    for (Keyed& item : keyed)
        m_entries.push_back(std::move(item.entry));
}

// The synchronisation question

namespace {

// Adds one line for each field worth showing of the first citation, judged against the second. It
// sees only the first one's fields, which is why the page calls it twice with the roles swapped.
void AppendComparisonLines(wxString& page, const wxRichTextBibRef& shown, const wxRichTextBibRef& other)
{
    const wxRichTextProperties& fields = shown.GetFields();
    for (size_t i = 0; i < fields.GetCount(); ++i) {
        const wxString name = fields[i].GetName();
        const wxString value = shown.GetFieldString(name);
        bool highlight = false;
        // A field the other side lacks is marked red if it has a value and left out if it is
        // empty, since an empty field says no more than a missing one.
        if (other.GetFields().Find(name) == wxNOT_FOUND) {
            if (value.empty())
                continue;
            highlight = true;
        } else {
            const wxString otherValue = other.GetFieldString(name);
            // Different texts are marked even if the shown value is empty, which gives a red line
            // with just the name. Fields empty on both sides are left out.
            if (!otherValue.empty())
                highlight = otherValue != value;
            else if (value.empty())
                continue;
        }
        // Both parts are escaped because they go into HTML, where a title containing an ampersand
        // or angle bracket would otherwise disturb the page.
        const wxString line = EscapeXmlAttribute(name) + ": " + EscapeXmlAttribute(value);
        page += highlight ? "<font color=\"#FF0000\">" + line + "</font><br>" : line + "<br>";
    }
}

// Compares through two fresh objects that receive only the fields. Number, citation text and link
// differ between a citation in use and its database entry, and must not count as a difference.
bool SameFields(const wxRichTextBibRef& a, const wxRichTextBibRef& b)
{
    wxRichTextBibRef first;
    first.SetFields(a.GetFields());
    wxRichTextBibRef second;
    second.SetFields(b.GetFields());
    return first == second;
}

} // namespace

wxString MakeCitationComparisonPage(const wxRichTextBibRef& citation, const wxRichTextBibRef& entry)
{
    wxString page = "<html><body>";
    page += "<h3>" + wxString(_("Citation in content")) + "</h3>\n";
    AppendComparisonLines(page, citation, entry);
    page += "<h3>" + wxString(_("Citation in database")) + "</h3>\n";
    AppendComparisonLines(page, entry, citation);
    page += "</body></html>";
    return page;
}

// Asks which side to keep and records the answer in choice. Both flags false means that the
// difference is ignored. The caller passes the same choice for the whole run, which is how one
// answer can serve later citations.
bool wxRichTextBibRefDB::AskSynchronizeCitation(const wxRichTextBibRef& citation, const wxRichTextBibRef& entry,
                                                wxRichTextBibSyncChoice& choice, wxWindow* parent,
                                                wxProgressNotifier*)
{
    // An earlier answer was meant for all differences, so its flags stand and no dialog appears.
    if (choice.applyToAll)
        return true;
    wxMessageDialogEx dialog;
    dialog.SetShowHtmlPane(true);
    dialog.SetShowApplyToAll(true);
    dialog.SetYesLabel(_("Keep &Content Citation"));
    dialog.SetNoLabel(_("Keep &Database Citation"));
    dialog.SetCancelLabel(_("&Ignore"));
    const int helpTopic = wxRichTextBibliographyProcessor::GetHelpTopic();
    dialog.SetHelpId(helpTopic);
    dialog.Create(parent,
                  wxString::Format(_("There was a difference between the citation in the text, and the citation in "
                                     "the database '%s'. Choose which one to keep, or ignore the differences for now."),
                                   m_name),
                  _("Synchronize Citations"), wxYES_NO | wxCANCEL | (helpTopic != -1 ? wxHELP : 0));
    dialog.SetHtmlPage(MakeCitationComparisonPage(citation, entry));
    const int answer = dialog.ShowModal();
    // Read whichever button was pressed, so ignoring can be applied to all as well.
    choice.applyToAll = dialog.GetApplyToAll();
    if (answer == wxID_YES) {
        choice.keepContent = true;
        choice.keepDatabase = false;
    } else if (answer == wxID_NO) {
        choice.keepContent = false;
        choice.keepDatabase = true;
    } else if (answer == wxID_CANCEL) {
        choice.keepContent = false;
        choice.keepDatabase = false;
    }
    return true;
}

// Collecting and updating citations

wxString MakeBibliographyAnchor(const wxString& shortName)
{
    // The same anchor becomes the citation's bookmark, the target in its link and the Id of the
    // bibliography entry, so all of them must come from this function.
    wxString anchor = shortName;
    MakeXMLSafeName(anchor);
    return anchor;
}

wxString MakeBibliographyLink(long bibliographyDocumentId, const wxString& anchor)
{
    // Document 12 and anchor HARBOUR02 give "doc:12,HARBOUR02".
    return wxString::Format("doc:%ld,%s", bibliographyDocumentId, anchor);
}

namespace {

// Calls visit with each special object below the container, in document order, and its record.
void ForEachSpecialObject(wxRichTextParagraphLayoutBox* container,
                          const std::function<void(wxRichTextObject*, wxRichTextSpecialObject&)>& visit)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextObjectIterator it;
    it.Init(container, wxRichTextObjectIterator::Descend);
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
        wxRichTextObject* object = it.GetObject();
        if (!IsSpecialObject(object))
            continue;
        wxRichTextSpecialObject special(registry, object);
        visit(object, special);
    }
}

// Runs update on a copy of the content of a special object that has content; the copy is written
// back into the object only when store is on and update answers that something changed. Answers
// update's count.
int UpdateObjectContent(wxRichTextObject* object, wxRichTextSpecialObject& special,
                        const wxRichTextParagraphLayoutBox& container, bool store,
                        const std::function<int(wxRichTextBuffer&)>& update)
{
    wxRichTextBufferObjectInfo info;
    LoadSpecialObjectContent(info, special);
    wxRichTextBuffer content;
    // The style sheet is only lent by the container; it is taken off again before the content is
    // copied back or destroyed.
    content.SetStyleSheet(container.GetStyleSheet());
    info.CopyTo(&content);
    const int nested = update(content);
    content.SetStyleSheet(nullptr);
    // With store off the changed copy is simply dropped, yet the count is still returned.
    if (nested > 0 && store) {
        info.CopyFrom(&content);
        StoreSpecialObjectContent(info, special);
        special.StoreInObject(object, true);
    }
    return nested;
}

// The citation object carries the entry's fields (and no others) and shows its citation text.
void StoreCitation(wxRichTextObject* object, wxRichTextSpecialObject& special, const wxRichTextBibRef& entry,
                   bool replaceFields)
{
    if (replaceFields)
        special.RemoveProperties("Field-*", true);
    entry.WriteToSpecialObject(special);
    // The kind's label step shows the new citation text in the editor.
    if (special.GetTemplate())
        special.GetTemplate()->UpdateLabel(special);
    // The object's own field properties go in either case, so that a field dropped from the record
    // cannot survive in the object. This must come before StoreInObject, which writes the record's
    // fields back.
    RemoveProperties(object->GetProperties(), "Field-*", true);
    special.StoreInObject(object, true);
}

// Finds the first citation of a short name in the project's databases (the internal one and the
// current others), reconciling the citation's fields with each database that has it.
void ReconcileWithDatabases(wxRichTextBibRef& citation, const wxRichTextBibRef& original, bool& replaceFields,
                            wxRichTextBibInfo& settings, const wxArrayString& currentNames, bool interactive,
                            wxWindow* parent, wxProgressNotifier* notifier, wxRichTextBibSyncChoice& answer)
{
    const wxString shortName = citation.GetFieldString("Short name");
    const wxString customCitation = original.GetFieldString("Custom citation");
    for (size_t i = 0; i < settings.GetDatabaseCount(); ++i) {
        wxRichTextBibRefDB* database = settings.GetDatabase(i);
        // The database at index 0 is the internal one and always takes part; the others only if
        // the settings list them by exact name.
        if (i > 0 && currentNames.Index(database->GetName(), true) == wxNOT_FOUND)
            continue;
        const int at = database->FindEntry(shortName);
        if (at < 0)
            continue;
        wxRichTextBibRef* entry = database->GetItem(size_t(at));
        if (!interactive) {
            // Without a user to ask, the database's fields are used. If several databases have the
            // entry, the last one wins.
            citation.SetFields(entry->GetFields());
        } else if (!SameFields(*entry, citation)) {
            database->AskSynchronizeCitation(citation, *entry, answer, parent, notifier);
            if (answer.keepContent) {
                entry->SetFields(citation.GetFields());
            } else if (answer.keepDatabase) {
                citation.SetFields(entry->GetFields());
                // Tells the caller to write the database's fields into the document; otherwise the
                // object keeps its own.
                replaceFields = true;
            } else {
                // Ignoring still uses the database's fields for the citation text and the
                // bibliography, but the object's fields stay untouched because replaceFields is
                // not set.
                citation.SetFields(entry->GetFields());
            }
        }
        // The custom text typed in the document is put back if the database entry has none, as
        // SetFields has just replaced it.
        if (!customCitation.empty() && citation.GetFieldString("Custom citation").empty())
            citation.SetFieldString("Custom citation", customCitation);
    }
}

} // namespace

int UpdateCitations(unsigned int& counter, wxRichTextParagraphLayoutBox* container, wxRichTextBibInfo& settings,
                    wxRichTextBibRefDB& collected, long bibliographyDocumentId, bool interactive, wxWindow* parent,
                    wxProgressNotifier* notifier, wxRichTextBibSyncChoice& answer, bool update)
{
    if (!container)
        return 0;
    const wxArrayString currentNames = TokenizeTrimmed(settings.m_currentDatabases, ",");
    int rewritten = 0;
    ForEachSpecialObject(container, [&](wxRichTextObject* object, wxRichTextSpecialObject& special) {
        if (special.GetTemplateName() != "bib-ref") {
            if (!SpecialObjectHasContent(object))
                return;
            const int nested =
                UpdateObjectContent(object, special, *container, update, [&](wxRichTextBuffer& content) {
                    // The counter and collected entries are shared, so numbering runs on through
                    // nested content. The nested call always updates, because it works on a copy;
                    // whether that copy is kept depends on the outer update flag.
                    return UpdateCitations(counter, &content, settings, collected, bibliographyDocumentId,
                                           interactive, parent, notifier, answer, true);
                });
            if (update)
                rewritten += nested;
            return;
        }

        wxRichTextBibRef citation;
        citation.ReadFromSpecialObject(special);
        citation.SetCitationNumber(0);
        // Keeps the object's own fields, to be written back unless the user chose the database's.
        wxRichTextBibRef original(citation);
        bool replaceFields = false;

        const wxString shortName = citation.GetFieldString("Short name");
        const int collectedAt = collected.FindEntry(shortName);
        if (collectedAt < 0) {
            ReconcileWithDatabases(citation, original, replaceFields, settings, currentNames, interactive, parent,
                                   notifier, answer);
            // Numbers follow first appearance. With the counter at 1, citations A, B, A get 1, 2,
            // 1, and the counter ends at 3 with two entries collected.
            const int number = int(counter);
            citation.SetCitationNumber(number);
            settings.FormatCitation(citation, &collected, number);
            const wxString anchor = MakeBibliographyAnchor(shortName);
            citation.SetBookmark(anchor);
            citation.SetURL(MakeBibliographyLink(bibliographyDocumentId, anchor));
            // Appended only once number, text and link are set, since later citations of this name
            // copy them from here.
            collected.Append(citation);
            ++counter;
        } else {
            const wxRichTextBibRef* known = collected.GetItem(size_t(collectedAt));
            citation.SetFields(known->GetFields());
            citation.SetCitationNumber(known->GetCitationNumber());
            citation.SetCitation(known->GetCitation());
            citation.SetCitationPrefix(known->GetCitationPrefix());
            citation.SetCitationPostfix(known->GetCitationPostfix());
            citation.SetURL(known->GetURL());
        }

        if (update) {
            settings.FormatCitation(citation, &collected, citation.GetCitationNumber());
            // The results move onto the object's own fields, so a citation can show new text while
            // its fields stay as they were.
            original.SetCitation(citation.GetCitation());
            original.SetCitationNumber(citation.GetCitationNumber());
            original.SetCitationPrefix(citation.GetCitationPrefix());
            original.SetCitationPostfix(citation.GetCitationPostfix());
            original.SetBookmark(citation.GetBookmark());
            original.SetURL(citation.GetURL());
            StoreCitation(object, special, replaceFields ? citation : original, replaceFields);
            ++rewritten;
        }
        // Set on the object directly and also when update is off.
        object->GetProperties().SetProperty("Citation style", settings.m_citationStyle);
    });
    return rewritten;
}

int UpdateCitations(unsigned int& counter, wxRichTextParagraphLayoutBox* container, wxRichTextBibInfo& settings,
                    wxRichTextBibRefDB& collected, long bibliographyDocumentId, bool interactive, wxWindow* parent,
                    wxProgressNotifier* notifier)
{
    // A fresh answer for each call, so an apply-to-all choice does not outlast the run.
    wxRichTextBibSyncChoice answer;
    return UpdateCitations(counter, container, settings, collected, bibliographyDocumentId, interactive, parent,
                           notifier, answer, true);
}

// Writing an entry

int UpdateCitations(wxRichTextParagraphLayoutBox* container, const wxRichTextBibRefDB& database,
                    const std::vector<size_t>& positions)
{
    if (!container || positions.empty())
        return 0;
    int updated = 0;
    ForEachSpecialObject(container, [&](wxRichTextObject* object, wxRichTextSpecialObject& special) {
        if (special.GetTemplateName() != "bib-ref") {
            // Content is written back only when something inside it changed.
            if (SpecialObjectHasContent(object))
                updated +=
                    UpdateObjectContent(object, special, *container, true, [&](wxRichTextBuffer& content) {
                        return UpdateCitations(&content, database, positions);
                    });
            return;
        }
        wxRichTextBibRef citation;
        citation.ReadFromSpecialObject(special);
        const wxString shortName = citation.GetFieldString("Short name");
        // Without a name the citation cannot be matched, and it would otherwise equal any entry
        // that also lacks one.
        if (shortName.empty())
            return;
        for (size_t position : positions) {
            const wxRichTextBibRef* entry = database.GetItem(position);
            if (!entry || entry->GetFieldString("Short name") != shortName)
                continue;
            citation.SetFields(entry->GetFields());
            // Fields the entry no longer has are removed from the citation. The citation is not
            // renumbered or formatted anew here.
            StoreCitation(object, special, citation, true);
            ++updated;
            break;
        }
    });
    return updated;
}

// Compares the internal databases of two settings and passes on the entries that are new or
// different. If A is unchanged, B edited and C added, positions 1 and 2 are updated. Entries that
// were deleted lead to no change in the text.
int UpdateChangedCitations(wxRichTextParagraphLayoutBox* container, const wxRichTextBibInfo& previous,
                           const wxRichTextBibInfo& current)
{
    const wxRichTextBibRefDB* now = current.GetDatabase(0);
    if (!now)
        return 0;
    const wxRichTextBibRefDB* before = previous.GetDatabase(0);
    std::vector<size_t> positions;
    for (size_t i = 0; i < now->GetCount(); ++i) {
        if (before) {
            const wxRichTextBibRef& entry = *now->GetItem(i);
            const int at = before->FindEntry(entry.GetFieldString("Short name"));
            if (at >= 0 && *before->GetItem(size_t(at)) == entry)
                continue;
        }
        positions.push_back(i);
    }
    return UpdateCitations(container, *now, positions);
}

bool AppendBibliographyEntry(wxRichTextParagraphLayoutBox* container, const wxRichTextBibInfo& settings,
                             const wxRichTextBibRef& entry, wxRichTextBibliographyFormatInterpreter& interpreter)
{
    if (!container)
        return true;
    const wxString anchor = entry.GetBookmark();
    // The interpreter is reused for one entry after another, so the paragraphs of the previous one
    // must go first.
    interpreter.ResetOutput();
    interpreter.SetVariables(entry.GetFields());
    // The number is not among the entry's fields and is added as text, before the variables are
    // prepared.
    interpreter.SetVariable("Number", wxVariant(wxString::Format("%d", entry.GetCitationNumber())));
    interpreter.SetSettings(&settings);
    interpreter.PrepareVariables();

    // Only this entry's messages: the interpreter keeps those of earlier entries too.
    const size_t before = interpreter.GetErrors().length();
    // A failed run only logs its messages; whatever output it produced is still appended.
    if (!interpreter.Run()) {
        wxString messages = interpreter.GetErrors().Mid(before);
        if (messages.StartsWith("\n"))
            messages.erase(0, 1);
        if (!messages.empty())
            wxLogWarning("%s", messages);
    }

    const wxString& listStyle = settings.m_entryListStyle;
    // A list needs both the switch and a real style name; "(none)" counts as no style.
    const bool asList = settings.m_useList && !listStyle.empty() && listStyle != "(none)";
    wxRichTextParagraph* first = nullptr;
    wxRichTextParagraph* last = nullptr;
    for (wxRichTextObject* child : interpreter.GetOutput().GetChildren()) {
        auto* source = wxDynamicCast(child, wxRichTextParagraph);
        if (!source)
            continue;
        // Cloned because the container takes ownership of what is appended, while the original
        // stays with the interpreter's output.
        auto* paragraph = wxDynamicCast(source->Clone(), wxRichTextParagraph);
        paragraph->GetAttributes().SetParagraphStyleName(settings.m_entryStyle);
        // Only the first paragraph carries the bullet with the citation number, so an entry of
        // several paragraphs is numbered once.
        if (!first && asList) {
            paragraph->GetAttributes().SetListStyleName(listStyle);
            paragraph->GetAttributes().SetOutlineLevel(0);
            paragraph->GetAttributes().SetBulletNumber(entry.GetCitationNumber());
            paragraph->GetProperties().SetProperty("ListItemEpubType", wxString("biblioentry"));
        } else {
            paragraph->GetProperties().SetProperty("Epub type", wxString("biblioentry"));
        }
        container->AppendChild(paragraph);
        if (!first)
            first = paragraph;
        last = paragraph;
    }

    if (settings.m_epubMarkup && first) {
        wxRichTextField* start = InsertHTMLElementParagraph("section", true, container, first, "Normal", "biblioentry");
        if (start) {
            wxRichTextField* end = InsertHTMLElementParagraph("section", false, container, nullptr, "Normal", wxString());
            // The pair shares one id, so the writers match the end to this start.
            const wxString tagId = wxRichTextHTMLElementTemplate::MakeTagId();
            start->GetProperties().SetProperty("TagId", tagId);
            if (end)
                end->GetProperties().SetProperty("TagId", tagId);
        } else {
            // Without a start element, the section is marked on the paragraphs themselves. With a
            // single paragraph, first and last are the same and it carries both marks.
            first->GetProperties().SetProperty("div-start", true);
            first->GetProperties().SetProperty("div-attributes",
                                               wxString("epub:type=\"biblioentry\" id=\"") + anchor + "\"");
            last->GetProperties().SetProperty("div-end", true);
        }
    }
    // This is the target that the citation links point to.
    if (first)
        first->GetProperties().SetProperty("Id", anchor);
    container->Invalidate(wxRICHTEXT_ALL);
    return true;
}
