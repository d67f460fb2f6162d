/*
 * Runs an XML formatting program over the variables of a bibliographic entry and collects the
 * result as styled text runs in a buffer the interpreter owns. A program is loaded first, falling
 * back to the built-in one, and variables are set before its elements run. Each "write" element
 * then checks its conditions, asks GetVariable for values, which can also derive forms of person
 * names, and appends runs to the last paragraph. Styles are referred to by name in the style
 * sheet, where combinations of attributes are added as needed; the paragraph and citation styles
 * named in the settings are created separately.
 */
#include "richtextutils/bibliography/wxRichTextBibliographyFormatInterpreter.h"

#include "foundation/StringHelpers.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"

#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/xml/xml.h>

wxIMPLEMENT_CLASS(xiWriteCommandHandler, xiCommandHandler);
wxIMPLEMENT_CLASS(wxRichTextBibliographyFormatInterpreter, xiInterpreter);

namespace {

const char* const kDefaultPersonSeparator = "; ";

// Names are expected in lower case; GetVariable lowers them first. Its chain of branches ends in a
// plain else for "surnamesfirst", so a name added here needs a branch of its own there.
bool IsNameFunction(const wxString& function)
{
    return function == "surname" || function == "surnames" || function == "forenames" ||
           function == "surnamelast" || function == "surnamefirst" || function == "surnameslast" ||
           function == "surnamesfirst";
}

wxString Attribute(wxXmlNode* node, const wxString& name)
{
    return node->GetAttribute(name, wxEmptyString);
}

wxArrayString Converted(const wxString& text, wxString (*convert)(const wxString&))
{
    wxArrayString persons = SplitPersonList(text);
    for (wxString& person : persons)
        person = convert(person);
    return persons;
}

} // namespace

// Person names

wxArrayString SplitPersonList(const wxString& text)
{
    // Persons are separated by semicolons because the comma is taken: it stands between surname
    // and forenames within one name.
    return TokenizeTrimmed(text, ";");
}

// Accepts both written forms. With a comma the first one divides, so "Harlow, Margaret" has the
// surname "Harlow". Without one the last space divides, so "Anna van Harlow" gives the forenames
// "Anna van" and the surname "Harlow"; a surname of several words therefore needs the comma form.
void SplitPersonName(const wxString& name, wxString& forenames, wxString& surname)
{
    wxString trimmed = name;
    trimmed.Trim(true).Trim(false);
    const int comma = trimmed.Find(',');
    if (comma == wxNOT_FOUND) {
        const int space = trimmed.Find(' ', true);
        // A single word counts as a surname, and the forenames are cleared so that nothing the
        // caller passed in remains.
        if (space == wxNOT_FOUND) {
            forenames.clear();
            surname = trimmed;
        } else {
            forenames = trimmed.Left(size_t(space));
            surname = trimmed.Mid(size_t(space) + 1);
        }
        return;
    }
    surname = trimmed.Left(size_t(comma));
    forenames = trimmed.Mid(size_t(comma) + 1);
    surname.Trim(true).Trim(false);
    forenames.Trim(true).Trim(false);
}

wxString GetPersonSurname(const wxString& name)
{
    wxString forenames;
    wxString surname;
    SplitPersonName(name, forenames, surname);
    return surname;
}

wxArrayString GetPersonSurnames(const wxString& text)
{
    return Converted(text, GetPersonSurname);
}

wxString PersonNameSurnameLast(const wxString& name)
{
    // Without a comma the name is taken to have its surname last already and is returned
    // untouched. "Harlow, Margaret" becomes "Margaret Harlow", and "Harlow," just "Harlow",
    // without a stray space.
    if (name.Find(',') == wxNOT_FOUND)
        return name;
    wxString forenames;
    wxString surname;
    SplitPersonName(name, forenames, surname);
    return forenames.empty() ? surname : forenames + " " + surname;
}

wxArrayString PersonNamesSurnameLast(const wxString& text)
{
    return Converted(text, PersonNameSurnameLast);
}

wxString PersonNameSurnameFirst(const wxString& name)
{
    // The mirror case: a comma means the surname already comes first. "Margaret Harlow" becomes
    // "Harlow, Margaret", and a single word stays without a comma.
    if (name.Find(',') != wxNOT_FOUND)
        return name;
    wxString forenames;
    wxString surname;
    SplitPersonName(name, forenames, surname);
    return forenames.empty() ? surname : surname + ", " + forenames;
}

wxArrayString PersonNamesSurnameFirst(const wxString& text)
{
    return Converted(text, PersonNameSurnameFirst);
}

// The interpreter

wxRichTextBibliographyFormatInterpreter::wxRichTextBibliographyFormatInterpreter()
    : m_output(std::make_unique<wxRichTextBuffer>())
{
    AddHandler(new xiWriteCommandHandler("write"));
}

wxRichTextBibliographyFormatInterpreter::~wxRichTextBibliographyFormatInterpreter()
{
    CleanUpHandlers();
}

// Only the variables are added to what the base class copies; the output buffer remains this
// object's own and its contents are not taken over.
void wxRichTextBibliographyFormatInterpreter::Copy(const wxRichTextBibliographyFormatInterpreter& other)
{
    xiInterpreter::Copy(other);
    m_variables = other.m_variables;
}

void wxRichTextBibliographyFormatInterpreter::ResetOutput()
{
    m_output->DeleteChildren();
    // The fresh paragraph gives the next write command somewhere to put its runs. As the buffer is
    // then not empty, that command does not create its own paragraph with the entry style.
    m_output->AppendChild(new wxRichTextParagraph(wxEmptyString, m_output.get()));
    m_output->Invalidate(wxRICHTEXT_ALL);
}

bool wxRichTextBibliographyFormatInterpreter::HasVariable(const wxString& name) const
{
    return m_variables.Find(name) != wxNOT_FOUND;
}

// Never answers null: a missing or null variable reads as an empty string, as does a name function
// applied to an empty person list. Callers therefore test for empty text.
wxVariant wxRichTextBibliographyFormatInterpreter::GetVariable(const wxString& name) const
{
    wxString variable = name;
    wxString function;
    // The part after the last dot counts only if it is a known name function, in any case of
    // letters. "Author.SURNAMES" asks for "surnames" of "Author", while "Vol.2" is looked up whole
    // because "2" is no function.
    const int dot = name.Find('.', true);
    if (dot != wxNOT_FOUND) {
        const wxString candidate = name.Mid(size_t(dot) + 1).Lower();
        if (IsNameFunction(candidate)) {
            function = candidate;
            variable = name.Left(size_t(dot));
        }
    }
    const int at = m_variables.Find(variable);
    wxVariant value = at == wxNOT_FOUND ? wxVariant(wxString()) : m_variables[size_t(at)];
    if (value.IsNull())
        value = wxVariant(wxString());
    if (function.empty())
        return value;

    // The separator is itself a variable, so it can be set like any other; unset or empty falls
    // back to the default. It affects only the joined result, as the stored text is always split
    // at semicolons.
    wxString separator = xiVariantToString(
        m_variables.Find("PersonSeparator") == wxNOT_FOUND ? wxVariant() : m_variables.GetProperty("PersonSeparator"));
    if (separator.empty())
        separator = kDefaultPersonSeparator;
    const wxString text = xiVariantToString(value);
    const wxArrayString persons = SplitPersonList(text);
    const wxString first = persons.empty() ? wxString() : persons[0];
    wxString result;
    // The singular forms use the first person only. For "Harlow, Margaret; Reed, Tom", "surname"
    // gives "Harlow", "forenames" gives "Margaret" and "surnamelast" gives "Margaret Harlow",
    // while "surnames" gives "Harlow; Reed" with the default separator.
    if (function == "surname") {
        result = persons.empty() ? wxString() : GetPersonSurname(first);
    } else if (function == "surnames") {
        result = JoinStrings(GetPersonSurnames(text), separator);
    } else if (function == "forenames") {
        wxString surname;
        if (!persons.empty())
            SplitPersonName(first, result, surname);
    } else if (function == "surnamelast") {
        result = persons.empty() ? wxString() : PersonNameSurnameLast(first);
    } else if (function == "surnamefirst") {
        result = persons.empty() ? wxString() : PersonNameSurnameFirst(first);
    } else if (function == "surnameslast") {
        result = JoinStrings(PersonNamesSurnameLast(text), separator);
    } else {
        result = JoinStrings(PersonNamesSurnameFirst(text), separator);
    }
    return wxVariant(result);
}

void wxRichTextBibliographyFormatInterpreter::SetVariable(const wxString& name, const wxVariant& value)
{
    // The copy is renamed because the variable list goes by the variant's own name; the caller's
    // variant keeps whatever name it had.
    wxVariant named(value);
    named.SetName(name);
    m_variables.SetProperty(named);
}

void wxRichTextBibliographyFormatInterpreter::PrepareVariables()
{
    // Text rather than a bool, because the conditions of a write element compare strings, as in
    // if-variable-eq="FormatAsList" with value="1". Without settings the variable is not set here,
    // and if it is missing it reads as empty, matching neither "1" nor "0".
    if (m_settings)
        SetVariable("FormatAsList", wxVariant(wxString(m_settings->m_useList ? "1" : "0")));
}

// The write command

int xiWriteCommandHandler::ProcessCommand(wxXmlNode* element, xiInterpreter* interpreter)
{
    // The handler is called with the base type but needs this interpreter's variables and output;
    // with any other interpreter it stops the program.
    auto* bibliography = wxDynamicCast(interpreter, wxRichTextBibliographyFormatInterpreter);
    if (!bibliography)
        return xiRESULT_STOP;

    wxRichTextBuffer& output = bibliography->GetOutput();
    // Only a completely empty buffer gets a paragraph here. Later write elements find it and
    // continue on the same line.
    if (!output.GetChildren().GetFirst()) {
        auto* paragraph = new wxRichTextParagraph(wxEmptyString, &output);
        if (bibliography->GetSettings())
            paragraph->GetAttributes().SetParagraphStyleName(bibliography->GetSettings()->m_entryStyle);
        output.AppendChild(paragraph);
    }
    // Null when the last child is some other kind of object; the loop below allows for that.
    auto* paragraph = wxDynamicCast(output.GetChildren().GetLast()->GetData(), wxRichTextParagraph);

    const wxString style = Attribute(element, "style");
    const wxString attributes = Attribute(element, "attributes");
    const wxString ifSet = Attribute(element, "if-variable-set");
    const wxString ifEqual = Attribute(element, "if-variable-eq");
    const wxString ifDifferent = Attribute(element, "if-variable-neq");
    const wxString value = Attribute(element, "value");

    // All conditions given must hold, and an absent one is not tested. A failed condition skips
    // this element only, and the program continues with the next. A variable that exists but is
    // empty counts as not set.
    if (!ifSet.empty()) {
        const wxVariant variable = bibliography->GetVariable(ifSet);
        if (variable.IsNull() || xiVariantToString(variable).empty())
            return xiRESULT_CONTINUE;
    }
    // Both comparisons share the one "value" attribute. Left out, it is empty, so
    // if-variable-neq="Year" alone means that the year has some text.
    if (!ifEqual.empty() && xiVariantToString(bibliography->GetVariable(ifEqual)) != value)
        return xiRESULT_CONTINUE;
    if (!ifDifferent.empty() && xiVariantToString(bibliography->GetVariable(ifDifferent)) == value)
        return xiRESULT_CONTINUE;

    for (wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        const wxString name = child->GetName();
        wxString text;
        if (name == "variable") {
            const wxString variable = Attribute(child, "name");
            if (variable.empty())
                continue;
            text = xiVariantToString(bibliography->GetVariable(variable));
        } else if (name == "text") {
            text = Attribute(child, "value");
            if (text.empty())
                continue;
        } else {
            // An unknown child is recorded as an error and skipped, so the rest of the element is
            // still written.
            bibliography->AddError(wxString::Format(_("Unrecognised command '%s'."), name));
            continue;
        }
        auto* run = new wxRichTextPlainText(text, paragraph);
        ApplyTextAttributes(child, run, style, attributes, bibliography);
        // Once appended, the run belongs to the paragraph; without a paragraph nobody would own
        // it, so it is deleted here.
        if (paragraph)
            paragraph->AppendChild(run);
        else
            delete run;
    }
    output.Invalidate(wxRICHTEXT_ALL);
    return xiRESULT_CONTINUE;
}

void xiWriteCommandHandler::ApplyTextAttributes(wxXmlNode* child, wxRichTextPlainText* text,
                                                const wxString& inheritedStyle, const wxString& inheritedAttributes,
                                                wxRichTextBibliographyFormatInterpreter* interpreter)
{
    wxString style = Attribute(child, "style");
    wxString attributes = Attribute(child, "attributes");
    const wxString urlName = Attribute(child, "url-name");
    // A child with either setting of its own inherits neither from the element. Otherwise the
    // inherited style goes first, and the inherited attributes are used only if that is empty too.
    // When a child carries both, its attributes decide, as they are tested first below.
    if (style.empty() && attributes.empty())
        style = inheritedStyle;
    if (style.empty() && attributes.empty())
        attributes = inheritedAttributes;

    wxRichTextAttr& runAttributes = text->GetAttributes();
    wxRichTextStyleSheet* sheet = interpreter ? interpreter->GetStyleSheet() : nullptr;
    if (!attributes.empty()) {
        const wxArrayString words = TokenizeTrimmed(attributes.Lower(), ",");
        // The fixed order of this table also fixes the style name: "emphasis,strong" and
        // "strong,emphasis" both give "Bibliography Strong Emphasis" and so share one style. Words
        // not listed are ignored.
        static const char* const kKnown[] = {"strong",    "emphasis",    "underline", "caps",
                                             "smallcaps", "superscript", "subscript"};
        wxString styleName = "Bibliography";
        wxRichTextAttr made;
        bool any = false;
        for (const char* known : kKnown) {
            const wxString word(known);
            if (words.Index(word) == wxNOT_FOUND)
                continue;
            any = true;
            styleName += " " + word.Left(1).Upper() + word.Mid(1);
            if (word == "strong") {
                made.SetFontWeight(wxFONTWEIGHT_BOLD);
            } else if (word == "emphasis") {
                made.SetFontStyle(wxFONTSTYLE_ITALIC);
            } else if (word == "underline") {
                made.SetFontUnderlined(true);
            } else {
                const int effect = word == "caps"          ? wxTEXT_ATTR_EFFECT_CAPITALS
                                   : word == "smallcaps"   ? wxTEXT_ATTR_EFFECT_SMALL_CAPITALS
                                   : word == "superscript" ? wxTEXT_ATTR_EFFECT_SUPERSCRIPT
                                                           : wxTEXT_ATTR_EFFECT_SUBSCRIPT;
                // Effects are added to those already set, so that "caps" and "superscript" can
                // stand together. The flags mark which effect bits are in force, so both values
                // must change together.
                made.SetTextEffects(made.GetTextEffects() | effect);
                made.SetTextEffectFlags(made.GetTextEffectFlags() | effect);
            }
        }
        // The look reaches the run only through a named style. Without a style sheet the
        // attributes leave the run as it is.
        if (any && sheet) {
            // A style already there under this name is used unchanged, which preserves any edits
            // made to it. A new definition belongs to the sheet once added.
            if (!sheet->FindCharacterStyle(styleName, true)) {
                auto* definition = new wxRichTextCharacterStyleDefinition(styleName);
                made.SetCharacterStyleName(styleName);
                definition->SetStyle(made);
                sheet->AddCharacterStyle(definition);
            }
            runAttributes.SetCharacterStyleName(styleName);
        }
    } else if (!style.empty()) {
        // The name is set without looking it up, so a style missing from the sheet is still named
        // on the run.
        runAttributes.SetCharacterStyleName(style);
    }

    if (!urlName.empty() && interpreter) {
        // The attribute holds the name of a variable, not an address. If that variable is empty
        // the run stays plain text without a link.
        wxString url = xiVariantToString(interpreter->GetVariable(urlName));
        if (!url.empty()) {
            if (!url.Contains("://"))
                url = "http://" + url;
            runAttributes.SetURL(url);
            // The "URL" look is used only if no style was named and the sheet has it. A run
            // formatted by attributes has no named style either, so "URL" then takes the place of
            // its generated style name.
            if (style.empty() && sheet && sheet->FindCharacterStyle("URL", true))
                runAttributes.SetCharacterStyleName("URL");
        }
    }
}

// Loading the program of a build

bool LoadBibliographyFormattingProgram(wxRichTextBibliographyFormatInterpreter& interpreter,
                                       const wxRichTextBibInfo& settings, const wxString& configurationTemplate,
                                       wxString& error)
{
    // The project's current template is the starting choice. The configuration's template replaces
    // it only when it names an existing one; empty, "(default)" or an unknown name leaves the
    // project's choice.
    const wxRichTextBibFormattingTemplate* chosen = settings.GetCurrentFormattingTemplate();
    if (!configurationTemplate.empty() && configurationTemplate != "(default)") {
        const int at = settings.GetFormattingTemplates().FindTemplate(configurationTemplate);
        if (at >= 0)
            chosen = settings.GetFormattingTemplates().GetItem(size_t(at));
    }
    // A missing template, an empty program and one that does not load all lead on to the built-in
    // program. The error text is written only if that fails too, and is otherwise left as it was.
    if (chosen && !chosen->GetProgram().empty() && interpreter.LoadString(chosen->GetProgram()))
        return true;
    if (interpreter.LoadString(wxRichTextBibFormattingTemplate::GetDefaultProgram()))
        return true;
    error = _("Could not find a suitable formatting template or the template XML was invalid.");
    return false;
}

// Styles

bool EnsureBibliographyStyles(const wxRichTextBibInfo& settings, wxRichTextStyleSheet* styleSheet, int entryFontSize)
{
    // The answer tells whether the sheet was changed, so false covers both a missing sheet and one
    // that already had every style needed.
    if (!styleSheet)
        return false;
    const bool hasNormal = styleSheet->FindParagraphStyle("Normal", true) != nullptr;
    bool added = false;

    struct ParagraphStyle
    {
        const wxString& name;
        const char* description;
    };
    // The position in this table selects the formatting in the loop: 0 is the title, 1 the group
    // and the last the entry. Reordering the rows would swap their looks.
    const ParagraphStyle paragraphs[] = {
        {settings.m_titleStyle, "Style for bibliography captions."},
        {settings.m_groupStyle, "Style for bibliography groups."},
        {settings.m_entryStyle, "Style for bibliography entries."},
    };
    for (size_t i = 0; i < WXSIZEOF(paragraphs); ++i) {
        const wxString& name = paragraphs[i].name;
        // Existing styles are never altered. If two settings share a name, the first row creates
        // the style and the later one finds it here and is skipped.
        if (name.empty() || styleSheet->FindParagraphStyle(name, true))
            continue;
        auto* definition = new wxRichTextParagraphStyleDefinition(name);
        wxRichTextAttr attributes;
        // With a "Normal" style in the sheet the typeface comes from it by inheritance; otherwise
        // it is set directly, and entryFontSize is used for the entry style.
        if (hasNormal) {
            definition->SetBaseStyle("Normal");
            definition->SetNextStyle("Normal");
        } else {
            attributes.SetFontFaceName("Times New Roman");
        }
        if (i == 0) {
            attributes.SetFontSize(16);
            attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
            attributes.SetParagraphSpacingAfter(60);
        } else if (i == 1) {
            attributes.SetFontSize(14);
            attributes.SetParagraphSpacingBefore(60);
            attributes.SetParagraphSpacingAfter(60);
        } else {
            if (!hasNormal)
                attributes.SetFontSize(entryFontSize);
            // A hanging indent: the first line starts at 0 and the following lines are set in by
            // 90 tenths of a millimetre, that is 9 mm.
            attributes.SetLeftIndent(0, 90);
        }
        definition->SetStyle(attributes);
        definition->SetDescription(wxGetTranslation(paragraphs[i].description));
        styleSheet->AddParagraphStyle(definition);
        added = true;
    }
    // This one is a character style, as citations sit inside a line. It gets no attributes, so by
    // itself it does not change how a citation looks.
    if (!settings.m_citationStyle.empty() && !styleSheet->FindCharacterStyle(settings.m_citationStyle, true)) {
        auto* definition = new wxRichTextCharacterStyleDefinition(settings.m_citationStyle);
        definition->SetDescription(_("Style for citations."));
        styleSheet->AddCharacterStyle(definition);
        added = true;
    }
    return added;
}
