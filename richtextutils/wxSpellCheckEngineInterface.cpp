/*
 * Keeps typed option values, shows the modal question about a word and does the engine's shared
 * bookkeeping. An option pairs a variant with a kind tag; the typed getters check that tag, while
 * RegisterOption compares options by their text. Registered options stay in one list, which is
 * what gets applied and saved. For a misspelling, AskUserForCorrection passes the word to the
 * attached interface, records the "always" answers in the engine's tables and reduces the reply to
 * replace, ignore or close.
 */
#include "richtextutils/wxSpellCheckEngineInterface.h"

#include <wx/config.h>

SpellCheckOption::SpellCheckOption(const wxString& name, const wxString& label, const wxString& value,
                                   int kind)
    : m_name(name), m_label(label)
{
    SetOptionValue(value, kind);
}

SpellCheckOption::SpellCheckOption(const wxString& name, const wxString& label, long value)
    : m_name(name), m_label(label)
{
    SetOptionValue(value);
}

SpellCheckOption::SpellCheckOption(const wxString& name, const wxString& label, double value)
    : m_name(name), m_label(label)
{
    SetOptionValue(value);
}

SpellCheckOption::SpellCheckOption(const wxString& name, const wxString& label, bool value)
    : m_name(name), m_label(label)
{
    SetOptionValue(value);
}

// The kind comes from the caller and is stored unchecked; GetStringValue returns the text only for
// the three text kinds.
void SpellCheckOption::SetOptionValue(const wxString& value, int kind)
{
    m_value = value;
    m_kind = kind;
}

// With overloads for long, double and bool, a plain int argument is ambiguous, so callers need a
// long such as 5L.
void SpellCheckOption::SetOptionValue(long value)
{
    m_value = value;
    m_kind = KindLong;
}

void SpellCheckOption::SetOptionValue(double value)
{
    m_value = value;
    m_kind = KindDouble;
}

void SpellCheckOption::SetOptionValue(bool value)
{
    m_value = value;
    m_kind = KindBoolean;
}

wxString SpellCheckOption::GetStringValue() const
{
    return (m_kind == KindText || m_kind == KindOtherText || m_kind == KindFile) && !m_value.IsNull()
               ? m_value.GetString()
               : wxString();
}

long SpellCheckOption::GetLongValue() const
{
    return m_kind == KindLong ? m_value.GetLong() : 0;
}

double SpellCheckOption::GetDoubleValue() const
{
    return m_kind == KindDouble ? m_value.GetDouble() : 0.0;
}

bool SpellCheckOption::GetBoolValue() const
{
    return m_kind == KindBoolean ? m_value.GetBool() : false;
}

wxString SpellCheckOption::GetValueText() const
{
    return m_value.IsNull() ? wxString() : m_value.MakeString();
}

// Values of types other than string, long, double and bool, null included, are dropped silently.
void SpellCheckOption::AddPossibleValue(const wxVariant& value)
{
    const wxString type = value.GetType();
    int kind = KindUnset;
    if (type == wxS("string"))
        kind = KindText;
    else if (type == wxS("long"))
        kind = KindLong;
    else if (type == wxS("double"))
        kind = KindDouble;
    else if (type == wxS("bool"))
        kind = KindBoolean;
    if (kind == KindUnset)
        return;
    // Text, other text and file options all hold strings, so a file option accepts a string but
    // refuses a long.
    const bool textKind = m_kind == KindText || m_kind == KindOtherText || m_kind == KindFile;
    const bool fits = m_kind == KindUnset || m_kind == kind || (kind == KindText && textKind);
    if (!fits)
        return;
    // Only an unset option takes a kind here, so a file option stays one after receiving a string.
    // Once a long has set the kind, later strings are refused.
    if (m_kind == KindUnset)
        m_kind = kind;
    m_possibleValues.push_back(value);
}

wxSpellCheckDialogInterface::wxSpellCheckDialogInterface(wxWindow* parent,
                                                         wxSpellCheckEngineInterface* engine)
    : wxDialog(parent, wxID_ANY, wxS("Spell-Checker"), wxDefaultPosition, wxSize(330, 245),
               wxDEFAULT_DIALOG_STYLE, wxS("dialog")),
      wxSpellCheckUserInterface(engine)
{
}

// The wxDialog base is default-constructed, so the window must be created before PresentQuery
// shows it.
wxSpellCheckDialogInterface::wxSpellCheckDialogInterface(wxSpellCheckEngineInterface* engine)
    : wxSpellCheckUserInterface(engine)
{
}

int wxSpellCheckDialogInterface::PresentQuery(const wxString& word)
{
    SetQueriedWord(word);
    // Cleared before the modal loop, so that a dialog closed without choosing an action returns 0
    // and not the previous answer.
    m_lastAction = 0;
    ShowModal();
    return m_lastAction;
}

wxSpellCheckEngineInterface::~wxSpellCheckEngineInterface()
{
    delete m_userInterface;
}

// The engine owns the interface and frees it with delete, so it must come from new. Attaching the
// same pointer again keeps the object and only sets its engine link.
void wxSpellCheckEngineInterface::AttachUserInterface(wxSpellCheckUserInterface* ui)
{
    if (m_userInterface != ui)
        delete m_userInterface;
    m_userInterface = ui;
    if (ui)
        ui->SetEngine(this);
}

bool wxSpellCheckEngineInterface::RegisterOption(const SpellCheckOption& option)
{
    if (option.GetName().empty())
        return false;
    for (SpellCheckOption& stored : m_options) {
        if (stored.GetName() != option.GetName())
            continue;
        // Only name and value text count: a long 1 offered against a stored text "1" is refused,
        // as is an option that differs just in its label or possible values.
        if (stored.GetValueText() == option.GetValueText())
            return false;
        // Overwriting in place keeps the option's position in the registration order.
        stored = option;
        return true;
    }
    m_options.push_back(option);
    return true;
}

void wxSpellCheckEngineInterface::ApplyAllOptions()
{
    // A copy: applying may register options again.
    std::vector<SpellCheckOption> options = m_options;
    // Changes that ApplyOption makes to its argument reach only the copy.
    for (SpellCheckOption& option : options)
        ApplyOption(option);
}

void wxSpellCheckEngineInterface::SaveOptionSettings()
{
    wxConfigBase* config = wxConfigBase::Get();
    if (!config)
        return;
    // The leading slash makes the path absolute, so the configuration's current path has no
    // effect.
    const wxString group = wxS("/wxSpellChecker-") + GetEngineName() + wxS("/");
    for (const SpellCheckOption& option : m_options) {
        const wxString key = group + option.GetName();
        switch (option.GetKind()) {
        case SpellCheckOption::KindLong:
            config->Write(key, option.GetLongValue());
            break;
        case SpellCheckOption::KindDouble:
            config->Write(key, option.GetDoubleValue());
            break;
        case SpellCheckOption::KindBoolean:
            config->Write(key, option.GetBoolValue());
            break;
        // The text kinds land here, and so does an unset option, which is written as an empty
        // string.
        default:
            config->Write(key, option.GetStringValue());
            break;
        }
    }
}

int wxSpellCheckEngineInterface::AskUserForCorrection(const wxString& word)
{
    // Without an interface, every word is left as it is.
    if (!m_userInterface)
        return wxSpellCheckUserInterface::ActionIgnore;
    switch (m_userInterface->PresentQuery(word)) {
    case wxSpellCheckUserInterface::ActionReplaceAlways:
        // Only the table entry is made here; the caller still reads the replacement from the
        // interface for this occurrence.
        m_alwaysReplace[m_userInterface->GetQueriedWord()] = m_userInterface->GetReplacement();
        return wxSpellCheckUserInterface::ActionReplace;
    case wxSpellCheckUserInterface::ActionReplace:
        return wxSpellCheckUserInterface::ActionReplace;
    case wxSpellCheckUserInterface::ActionIgnoreAlways:
        m_alwaysIgnore.Add(m_userInterface->GetQueriedWord());
        return wxSpellCheckUserInterface::ActionIgnore;
    case wxSpellCheckUserInterface::ActionClose:
        return wxSpellCheckUserInterface::ActionClose;
    // Also covers 0, the result of a dialog that ended without an action.
    default:
        return wxSpellCheckUserInterface::ActionIgnore;
    }
}

void wxSpellCheckEngineInterface::SetMisspellingContext(const wxString& text, int offset, int length)
{
    const int window = 50;
    // Short texts are kept whole, line breaks included.
    if (text.length() < static_cast<size_t>(window)) {
        m_context.m_context = text;
        m_context.m_offset = offset;
        m_context.m_length = length;
        return;
    }
    wxString copy = text;
    // Each replacement swaps one character for one, so the offset still points at the word.
    copy.Replace(wxS("\r"), wxS(" "));
    copy.Replace(wxS("\n"), wxS(" "));

    int start = 0;
    int contextOffset = offset;
    bool startTrimmed = false;
    // For offset 120, length 5 and a text of 200 characters, the cut starts at 70, the word sits
    // at 50 within it, and 105 characters are taken, up to 175.
    if (offset > window) {
        start = offset - window;
        contextOffset = window;
        startTrimmed = true;
    }
    const int textLength = static_cast<int>(copy.length());
    const bool endTrimmed = offset + length + window < textLength;
    wxString context = endTrimmed ? copy.Mid(start, offset + length + window - start) : copy.Mid(start);
    // Drops the word probably cut in half at the start. With the first space at index 3, four
    // characters go and the offset falls from 50 to 46.
    if (startTrimmed) {
        const int space = context.Find(wxS(' '));
        if (space != wxNOT_FOUND) {
            contextOffset -= space + 1;
            context = context.Mid(space + 1);
        }
    }
    if (endTrimmed) {
        // Searches from the end, to drop a partly cut last word.
        const int space = context.Find(wxS(' '), true);
        if (space != wxNOT_FOUND)
            context = context.Left(space);
    }
    m_context.m_context = context;
    m_context.m_offset = contextOffset;
    m_context.m_length = length;
}

// The pointer leads into the option vector, so registering a new option can invalidate it. Null
// when no name matches exactly.
const SpellCheckOption* wxSpellCheckEngineInterface::FindOption(const wxString& name) const
{
    for (const SpellCheckOption& option : m_options) {
        if (option.GetName() == name)
            return &option;
    }
    return nullptr;
}
