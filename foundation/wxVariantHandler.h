#pragma once

// Variant handlers encode the value bytes of typed records, one or more type
// names each. The registry is process-wide and owns its handlers; the toolkit's
// module start-up fills it with the standard and the picture handler.

#include <wx/datstrm.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/variant.h>

class wxVariantHandler : public wxObject
{
public:
    explicit wxVariantHandler(const wxString& name = wxEmptyString) : m_name(name) {}

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }

    virtual bool ReadValue(const wxString& type, wxVariant& variant, wxInputStream& stream,
                           wxDataInputStream& dataStream) = 0;
    virtual bool WriteValue(const wxVariant& variant, wxOutputStream& stream,
                            wxDataOutputStream& dataStream) = 0;
    virtual bool CanHandle(const wxString& type) const = 0;
    virtual wxVariant CreateDefault(const wxString& type) = 0;

    static void AddHandler(wxVariantHandler* handler);
    static void InsertHandler(wxVariantHandler* handler);
    static bool RemoveHandler(const wxString& name);
    static wxVariantHandler* FindHandler(const wxString& name);
    static wxVariantHandler* FindHandlerForType(const wxString& type);
    static bool CanHandleType(const wxString& type);
    static wxVariant CreateVariantOfType(const wxString& type);
    static void CleanUpHandlers();

private:
    wxString m_name;

    wxDECLARE_ABSTRACT_CLASS(wxVariantHandler);
};

// The toolkit's basic value types: "string", "null", "list", "stringlist",
// "arrstring", "long", "double", "bool", "char", "void*" and "datetime".
class wxStandardVariantHandler : public wxVariantHandler
{
public:
    explicit wxStandardVariantHandler(const wxString& name = wxEmptyString) : wxVariantHandler(name) {}

    bool ReadValue(const wxString& type, wxVariant& variant, wxInputStream& stream,
                   wxDataInputStream& dataStream) override;
    bool WriteValue(const wxVariant& variant, wxOutputStream& stream,
                    wxDataOutputStream& dataStream) override;
    bool CanHandle(const wxString& type) const override;
    wxVariant CreateDefault(const wxString& type) override;

private:
    wxDECLARE_DYNAMIC_CLASS(wxStandardVariantHandler);
};

// One typed record: type name, record name, value. Lists nest records; nesting
// deeper than kMaxVariantRecordNesting fails instead of exhausting the stack.
bool ReadTypedRecord(wxVariant& variant, wxInputStream& stream, wxDataInputStream& dataStream);
// The same, telling also whether the record read is the typed end record
// ("string", "*END*", "*END*") without asking the variant.
bool ReadTypedRecord(wxVariant& variant, wxInputStream& stream, wxDataInputStream& dataStream, bool& isEnd);
bool WriteTypedRecord(const wxVariant& variant, wxOutputStream& stream, wxDataOutputStream& dataStream);

const int kMaxVariantRecordNesting = 64;

// The type of a variant as GetType names it, for the four the records hold most. Told by the
// class of the toolkit's own data where it is one of those, which builds no type name: readers ask
// this of hundreds of thousands of records. Data of any other class is asked its type name.
enum class wxRecordValueKind
{
    Null,
    String,
    Long,
    Bool,
    Double,
    Other
};
wxRecordValueKind GetRecordValueKind(const wxVariant& variant);
// As assigning the text, which asks the variant for its type name first: the variant's own string
// data, held by it alone, takes the text in place.
void AssignRecordString(wxVariant& variant, const wxString& text);

// "datetime" values: the C library's "%c" text in local time, "" when invalid.
wxString FormatRecordDateTime(const wxDateTime& date);
wxDateTime ParseRecordDateTime(const wxString& text);
