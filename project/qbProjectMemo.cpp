// The memo about the last save, the check of the file-format version on opening, and automatic
// compaction after saves.

#include "framework/tsFrame.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectAppServices.h"
#include "project/qbProject.h"

#include "foundation/wxVariantHandler.h"
#include "foundation/wxVariantStream.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/intl.h>

#include <cstdio>
#include <ctime>

namespace {

// Names of the metadata properties that mirror the memo. WriteMemo and ReadMemo both set them, so
// the names have to agree.
const char* const kModificationDate = "Modification date";
const char* const kLastModifiedBy = "Last modified by";

// The project's times are seconds counted in local time, so their fields are read as if in UTC.
wxString FormatLocalSeconds(wxUint32 seconds)
{
    const time_t ticks = static_cast<time_t>(seconds);
    struct tm fields;
    // gmtime_r applies no time zone, which would otherwise shift a count that is already in local
    // time. 86400 gives "1970-01-02 00:00:00".
    if (!gmtime_r(&ticks, &fields))
        return wxString();
    return wxString::Format("%04d-%02d-%02d %02d:%02d:%02d", fields.tm_year + 1900, fields.tm_mon + 1,
                            fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
}

// "2024-03-05 14:30:00"; false for any other text.
bool ParseLocalSeconds(const wxString& text, wxUint32& seconds)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    const wxScopedCharBuffer narrow = text.utf8_str();
    // The final %c is there to catch anything after the seconds. Exactly six conversions mean that
    // all the numbers were read and nothing follows; trailing text makes it seven and is refused.
    if (std::sscanf(narrow.data(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second,
                    &tail) != 6)
        return false;
    // A second of 60 is let through for leap seconds; timegm carries it into the next minute.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        second > 60)
        return false;
    struct tm fields = {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // The counterpart of gmtime_r above, again without a time zone, so a text made by
    // FormatLocalSeconds gives back the same count.
    const time_t ticks = timegm(&fields);
    // The result has to fit 32 unsigned bits, which reach into the year 2106; later dates are
    // refused and not wrapped round.
    if (ticks < 0 || ticks > static_cast<time_t>(0xFFFFFFFFu))
        return false;
    seconds = static_cast<wxUint32>(ticks);
    return true;
}

wxString StringOf(const wxVariant& record)
{
    // A record of another type gives an empty text, so a memo with an unexpected value can still
    // be read.
    return record.GetType() == "string" ? record.GetString() : wxString();
}

int IntOf(const wxVariant& record)
{
    if (record.GetType() != "long")
        return 0;
    const long value = record.GetLong();
    // A value that doesn't fit an int gives 0, as a record of another type does, and is not cut
    // down.
    return value < INT_MIN || value > INT_MAX ? 0 : static_cast<int>(value);
}

wxWindow* TopWindow()
{
    // Headless runs have a console application, which has no windows.
    wxApp* app = wxDynamicCast(wxApp::GetInstance(), wxApp);
    // The cast gives null for a console application, and the prompts then get no parent window.
    return app ? app->GetTopWindow() : nullptr;
}

} // namespace

// Brings the memo fields and the matching metadata up to date while writing them, so the open
// project and the saved memo agree afterwards. The records are named, and ReadMemo finds them by
// these names, so a name changed here has to change there too.
bool qbProject::WriteMemo(wxOutputStream& stream)
{
    tsProjectManager* manager = tsProjectManager::Get();
    // The navigator's selection is used only if this is the current project. Otherwise, or with
    // nothing selected, the earlier document id is written again.
    if (manager && manager->GetCurrentProject() == this) {
        if (tsDocument* selected = manager->GetNavigatorSelection(2))
            m_lastOpenedDocumentId = selected->GetId();
    }

    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    records.WriteLong(m_lastOpenedDocumentId, "project-memo-last-opened-document");

    // A saved time of 0 means that none has been set, and the present time is used in its place.
    const wxUint32 saved = GetSavedTime() != 0 ? GetSavedTime() : LocalSecondsNow();
    m_lastModified = FormatLocalSeconds(saved);
    m_data.m_metadataProperties.SetProperty(kModificationDate, m_lastModified);
    records.WriteString(m_lastModified, "project-memo-last-modified");

    m_memoVersion = GetQuobeVersionText();
    m_memoPlatform = GetPlatformDescription();
    m_memoPlatformExtra = GetPlatformExtraDescription();
    records.WriteString(m_memoVersion, "project-memo-quobe-version");
    records.WriteString(m_memoPlatform, "project-memo-platform");
    records.WriteString(m_memoPlatformExtra, "project-memo-platform-extra");

    m_lastUser = qbProjectAppServices::Get().GetGlobalUserName();
    records.WriteString(m_lastUser, "project-memo-last-user");
    m_data.m_metadataProperties.SetProperty(kLastModifiedBy, m_lastUser);

    records.WriteLong(m_savesSinceCompaction, "project-memo-saves-since-compact");
    // Marks the end of the memo, which is where ReadMemo stops.
    records.WriteEnd();
    return true;
}

// Goes by record names, so order doesn't matter, unknown records are passed over, and a field
// whose record is absent keeps its value. The result is true even for an empty or broken-off memo.
bool qbProject::ReadMemo(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    for (;;) {
        wxVariant record;
        bool isEnd = false;
        // A record that can't be read ends the loop just as the end mark does; what was read
        // before it is kept.
        if (!ReadTypedRecord(record, stream, data, isEnd) || isEnd)
            break;
        const wxString name = record.GetName();
        if (name == "project-memo-last-opened-document") {
            m_lastOpenedDocumentId = IntOf(record);
        } else if (name == "project-memo-last-modified") {
            // Some writers join date and time with "T".
            wxString text = StringOf(record);
            // Turns "2024-03-05T14:30:00" into "2024-03-05 14:30:00", the form that
            // ParseLocalSeconds accepts.
            text.Replace("T", " ");
            wxUint32 seconds = 0;
            // A text that can't be parsed leaves the saved time alone but is still kept as the
            // last-modified text and metadata.
            if (ParseLocalSeconds(text, seconds))
                SetSavedTime(seconds);
            m_lastModified = text;
            m_data.m_metadataProperties.SetProperty(kModificationDate, text);
        } else if (name == "project-memo-quobe-version") {
            m_memoVersion = StringOf(record);
        } else if (name == "project-memo-platform") {
            m_memoPlatform = StringOf(record);
        } else if (name == "project-memo-platform-extra") {
            m_memoPlatformExtra = StringOf(record);
        } else if (name == "project-memo-last-user") {
            m_lastUser = StringOf(record);
            m_data.m_metadataProperties.SetProperty(kLastModifiedBy, m_lastUser);
        } else if (name == "project-memo-saves-since-compact") {
            m_savesSinceCompaction = IntOf(record);
        }
    }
    return true;
}

// False means that the user chose not to open the project. Equal versions pass without a question.
bool qbProject::CheckFileFormatVersion()
{
    // An import asks nothing, and the project is not marked as modified on account of an older
    // format.
    if (qbProjectAppServices::Get().IsOpeningForImport())
        return true;
    if (m_fileFormatVersion > FileFormatVersion) {
        const int answer = tsProjectManager::Prompt(
            _("This project was saved using a version of the application with a newer file format. Correct "
              "operation cannot be guaranteed if you continue, and you may lose data.\n\nOpen anyway?"),
            tsProjectManager::AppDisplayName(), wxYES_NO | wxICON_QUESTION, TopWindow());
        return answer == wxYES;
    }
    if (m_fileFormatVersion < FileFormatVersion) {
        const int answer = tsProjectManager::Prompt(
            _("This project was saved using a version of the application with an older file format. Once the "
              "project is written, you may not be able to open it again using the older version of the "
              "application.\n\nOpen anyway?"),
            tsProjectManager::AppDisplayName(), wxYES_NO | wxICON_QUESTION, TopWindow());
        if (answer != wxYES)
            return false;
        // The next save then writes the current format.
        if (!IsReadOnly())
            SetModified(true, false);
    }
    return true;
}

// Does nothing for a read-only project or when the option is off; otherwise it compacts once
// enough saves have been counted.
void qbProject::AutoCompact()
{
    if (IsReadOnly() || !qbProjectAppServices::Get().AutoCompact())
        return;
    // With a setting of 10, a count of 9 does nothing and 10 compacts. The count is stored in the
    // memo, so it carries on when the project is opened again.
    if (m_savesSinceCompaction < qbProjectAppServices::Get().AutoCompactSaves())
        return;
    tsProjectManager* manager = tsProjectManager::Get();
    wxFrame* frame = manager ? manager->GetMainFrame() : nullptr;
    if (frame)
        if (auto* frameworkFrame = wxDynamicCast(frame, tsFrame))
            frameworkFrame->GetStatusBarHelper().ShowMessage(_("Compacting..."));
    // Both start at 0, which GetCompactionReport takes as sizes unknown, so the report is sound
    // even if Compact leaves them unset.
    wxUint64 before = 0;
    wxUint64 after = 0;
    Compact(before, after);
    if (frame)
        if (auto* frameworkFrame = wxDynamicCast(frame, tsFrame))
            frameworkFrame->GetStatusBarHelper().ShowMessage(GetCompactionReport(before, after));
    m_savesSinceCompaction = 0;
}

// With either size 0 only the plain sentence is returned. Otherwise 3145728 and 2097152 bytes give
// "Project compacted. Before: 3.00 MB After: 2.00 MB Saved: 1.00 MB".
wxString qbProject::GetCompactionReport(wxUint64 before, wxUint64 after)
{
    wxString text = _("Project compacted.");
    if (before == 0 || after == 0)
        return text;
    // Sizes with a "." whatever the locale.
    const auto megabytes = [](double bytes) { return wxString::FromCDouble(bytes / 1048576.0, 2); };
    // The difference is taken between doubles because the sizes are unsigned: if the file grew,
    // the saving comes out negative and doesn't wrap to a huge number.
    wxString sizes =
        wxString::Format(_("Before: %s MB\nAfter: %s MB\nSaved: %s MB"),
                         megabytes(static_cast<double>(before)), megabytes(static_cast<double>(after)),
                         megabytes(static_cast<double>(before) - static_cast<double>(after)));
    // The translated text has line breaks, which are replaced because AutoCompact shows the report
    // in the status bar.
    sizes.Replace("\n", " ");
    return text + " " + sizes;
}
