/*
 * Holds the messages of a book check, puts a severity and source prefix on them, and finds hint
 * texts for them by wildcard. ebEpubErrors owns each error through a unique_ptr, so adding or
 * appending stores a new object and never shares one between lists. ebEpubHints keeps its rows in
 * three parallel arrays that are added to and cleared together.
 */
#include "project/ebEpubError.h"

#include <wx/intl.h>

#include <algorithm>

// These macros supply wxWidgets run-time class information without a factory, so the classes can't
// be created by name.
wxIMPLEMENT_CLASS(ebEpubError, wxObject);
wxIMPLEMENT_CLASS(ebEpubHints, wxObject);
wxIMPLEMENT_CLASS(ebEpubErrors, wxObject);

// Covers the same fields as operator==. A new field belongs in both, or copies would lose it or
// comparisons ignore it.
void ebEpubError::Copy(const ebEpubError& other)
{
    if (&other == this)
        return;
    m_text = other.m_text;
    m_untranslatedText = other.m_untranslatedText;
    m_tip = other.m_tip;
    m_links = other.m_links;
    m_file = other.m_file;
    m_extraText = other.m_extraText;
    m_customText1 = other.m_customText1;
    m_targetText = other.m_targetText;
    m_customText2 = other.m_customText2;
    m_outOfDate = other.m_outOfDate;
    m_position = other.m_position;
    m_start = other.m_start;
    m_length = other.m_length;
    m_objectName = other.m_objectName;
    m_severity = other.m_severity;
    m_source = other.m_source;
    m_documentId = other.m_documentId;
    m_viewIndex = other.m_viewIndex;
    m_sourceDocumentId = other.m_sourceDocumentId;
    m_location = other.m_location;
}

// An Error from SourceEpubCheck with the text "Missing id" and no sourceName becomes "ERROR
// (EpubCheck): Missing id". The text is changed in place, so a second call would add a second
// prefix.
void ebEpubError::FormatPrefix(const wxString& sourceName, const wxString& customLabel)
{
    wxString label;
    wxString translatedLabel;
    switch (m_severity) {
    case Error:
        label = "ERROR";
        translatedLabel = _("ERROR");
        break;
    case Warning:
        label = "WARNING";
        translatedLabel = _("WARNING");
        break;
    case Tip:
        label = "TIP";
        translatedLabel = _("TIP");
        break;
    case Custom:
        label = customLabel.empty() ? wxString("CUSTOM") : customLabel;
        translatedLabel = customLabel.empty() ? wxString(_("CUSTOM")) : customLabel;
        break;
    default:
        break;
    }
    wxString source = sourceName;
    if (source.empty()) {
        if (m_source == SourceEpubCheck)
            source = "EpubCheck";
        else if (m_source == SourceKindleGen)
            source = "Kindlegen";
        else
            source = "Quobe";
    }
    m_text = translatedLabel + " (" + source + "): " + m_text;
    // An empty untranslated text stays empty, because FindHint takes a non-empty one as something
    // to match against.
    if (!m_untranslatedText.empty())
        m_untranslatedText = label + " (" + source + "): " + m_untranslatedText;
}

bool ebEpubError::operator==(const ebEpubError& other) const
{
    return m_text == other.m_text && m_untranslatedText == other.m_untranslatedText && m_tip == other.m_tip &&
           m_links == other.m_links && m_file == other.m_file && m_extraText == other.m_extraText &&
           m_customText1 == other.m_customText1 && m_targetText == other.m_targetText &&
           m_customText2 == other.m_customText2 && m_outOfDate == other.m_outOfDate &&
           m_position == other.m_position && m_start == other.m_start && m_length == other.m_length &&
           m_objectName == other.m_objectName && m_severity == other.m_severity &&
           m_source == other.m_source && m_documentId == other.m_documentId &&
           m_viewIndex == other.m_viewIndex && m_sourceDocumentId == other.m_sourceDocumentId &&
           m_location == other.m_location;
}

void ebEpubHints::AddHint(const wxString& pattern, const wxString& hint, int source)
{
    m_patterns.Add(pattern);
    m_hintTexts.Add(hint);
    m_sources.Add(source);
}

void ebEpubHints::Clear()
{
    m_patterns.Clear();
    m_hintTexts.Clear();
    m_sources.Clear();
}

// The first matching row wins, so specific patterns must be added before general ones. A source of
// 0 searches all rows; any other value considers just the rows with that same source. Without a
// match the result is an empty string.
wxString ebEpubHints::FindHint(const wxString& text, const wxString& untranslatedText, int source) const
{
    for (size_t i = 0; i < m_patterns.size(); ++i) {
        if (source != 0 && source != m_sources[i])
            continue;
        if ((!untranslatedText.empty() && wxMatchWild(m_patterns[i], untranslatedText, false)) ||
            (!text.empty() && wxMatchWild(m_patterns[i], text, false)))
            return m_hintTexts[i];
    }
    return wxString();
}

void ebEpubErrors::Add(const ebEpubError& error, size_t copies)
{
    for (size_t i = 0; i < copies; ++i)
        m_items.push_back(std::make_unique<ebEpubError>(error));
}

void ebEpubErrors::Insert(const ebEpubError& error, size_t index, size_t copies)
{
    // An index past the end appends: 5 in a list of 3 becomes 3.
    index = std::min(index, m_items.size());
    for (size_t i = 0; i < copies; ++i)
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index),
                       std::make_unique<ebEpubError>(error));
}

// An index at or past the end does nothing. In a list of 5, index 3 with count 4 removes the last
// 2.
void ebEpubErrors::RemoveAt(size_t index, size_t count)
{
    if (index >= m_items.size())
        return;
    const size_t end = std::min(m_items.size(), index + count);
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index),
                  m_items.begin() + static_cast<std::ptrdiff_t>(end));
}

void ebEpubErrors::AppendErrors(const ebEpubErrors& other)
{
    // Appending a list to itself copies what it held before.
    const size_t count = other.m_items.size();
    // Add may reallocate the vector, but the error passed by reference lives on the heap and
    // doesn't move, so this also works when other is this list.
    for (size_t i = 0; i < count; ++i)
        Add(*other.m_items[i]);
}

// Ignores case, and the stable sort leaves messages with equal text in their earlier order.
void ebEpubErrors::SortByText()
{
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const std::unique_ptr<ebEpubError>& a, const std::unique_ptr<ebEpubError>& b) {
                         return a->GetText().CmpNoCase(b->GetText()) < 0;
                     });
}

void ebEpubErrors::Copy(const ebEpubErrors& other)
{
    // Without this test, clear() below would destroy the errors about to be copied.
    if (&other == this)
        return;
    m_sourceText = other.m_sourceText;
    m_items.clear();
    AppendErrors(other);
    m_hints = other.m_hints;
}
