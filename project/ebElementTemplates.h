#pragma once

// What the metadata editor knows about the OPF elements: for each element name, named sets of
// attributes with their defaults and the values a user may pick. The registry is filled once at
// start-up and reached through a process-wide pointer, so that code that edits or reads metadata
// needs no link to the application.

#include "project/OwningArray.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class ebAttributeTemplate
{
public:
    ebAttributeTemplate() = default;
    ebAttributeTemplate(const wxString& name, const wxString& help, const wxString& defaultValue)
        : m_name(name), m_help(help), m_defaultValue(defaultValue)
    {
    }

    wxString m_name;
    // The Epub 3 refinement carrying the same information; empty when there is none.
    wxString m_propertyName;
    wxString m_help;
    wxString m_defaultValue;
    wxArrayString m_choices;
    // One per choice, same order.
    wxArrayString m_choiceLabels;
};

class ebAttributeSet
{
public:
    ebAttributeSet() = default;
    ebAttributeSet(const wxString& name, const wxString& help) : m_name(name), m_help(help) {}

    void Copy(const ebAttributeSet& other) { *this = other; }
    // -1 when the set has no attribute of that name (exact case).
    int FindAttribute(const wxString& name) const;

    wxString m_name;
    wxString m_help;
    OwningArray<ebAttributeTemplate> m_attributes;
};

class ebElementTemplate
{
public:
    ebElementTemplate() = default;
    ebElementTemplate(const wxString& name, const wxString& help, const wxString& defaultSet)
        : m_name(name), m_help(help), m_defaultSet(defaultSet)
    {
    }

    bool GetAttributeSetNames(wxArrayString& names) const;
    int FindAttributeSet(const wxString& name) const;
    // Appends the choices of the first attribute of that name in each set, skipping a value the
    // list already holds.
    bool GetAttributeChoices(const wxString& attributeName, wxArrayString& values,
                             wxArrayString& labels) const;
    bool HasAttributeChoices(const wxString& attributeName) const;
    // The set the default set name names, or null.
    const ebAttributeSet* GetDefaultSet() const;

    wxString m_name;
    wxString m_help;
    wxString m_defaultSet;
    OwningArray<ebAttributeSet> m_attributeSets;
};

class ebElementTemplates
{
public:
    void Copy(const ebElementTemplates& other) { *this = other; }
    // -1 when no element of that name is known.
    int FindElement(const wxString& name) const;
    // Null when no element of that name is known.
    const ebElementTemplate* Find(const wxString& name) const;

    OwningArray<ebElementTemplate> m_elements;
};

// The registry the application filled; null until then. Not owned.
ebElementTemplates* ebGetElementTemplates();
void ebSetElementTemplates(ebElementTemplates* templates);

// Appends the four standard elements (identifier, language, creator, contributor). The language
// values come from the table given as parallel lists of codes ("en-GB") and names.
void ebAddStandardElementTemplates(ebElementTemplates& templates, const wxArrayString& languageCodes,
                                   const wxArrayString& languageNames);

// The three-letter relator codes and their English terms, in the order the role choice offers.
const wxArrayString& ebGetRelatorCodes();
const wxArrayString& ebGetRelatorTerms();
