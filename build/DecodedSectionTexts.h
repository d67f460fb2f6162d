#pragma once

// The texts of book sections decoded once for a compile: the update before the build reads every
// section's whole content, and the page pass would decode it all again. While one of these is in
// force, the update leaves each text it did not change here and the page of that section takes it,
// as long as the section's stored content is still what was decoded.

#include <cstddef>
#include <map>
#include <memory>

class qbTextSectionScrap;
class tsProject;
class wxRichTextBuffer;
class wxRichTextStyleSheet;

class qbDecodedSectionTexts
{
public:
    // Sections left loaded for their pages and never taken are put away, at the end, in the project.
    explicit qbDecodedSectionTexts(tsProject* project = nullptr);
    ~qbDecodedSectionTexts();
    qbDecodedSectionTexts(const qbDecodedSectionTexts&) = delete;
    qbDecodedSectionTexts& operator=(const qbDecodedSectionTexts&) = delete;

    // What a kept text was decoded from, to tell later whether the section's content is still that.
    struct StoredContent
    {
        size_t length = 0;
        size_t hash = 0;
        int version = 0;
        unsigned long stamp = 0;
    };

    // The innermost one in force, or null.
    static qbDecodedSectionTexts* GetCurrent();
    // The stored content of the loaded section, in the binary form; false for any other.
    static bool ReadStoredContent(const qbTextSectionScrap& section, StoredContent& stored);
    // Whether the loaded section's stored content is still what was read before (a stamp is not
    // compared: reading the section again gives a new one).
    static bool HoldsStoredContent(const qbTextSectionScrap& section, const StoredContent& stored);

    // Keeps the text decoded from the section's content as it is stored now (the section loaded);
    // false when it cannot be kept. With putAway the section stays loaded until its text is taken,
    // and whoever takes it puts the section away. The text's style sheet is the section's: it is
    // given back by Take.
    bool Keep(qbTextSectionScrap& section, std::unique_ptr<wxRichTextBuffer> text, bool putAway = false);
    // The same for a text decoded from the content read before, with the section's style sheet as
    // it was then, the section put away since. Whoever takes the text never unloads the section:
    // what loaded it again (a view, a guard) puts it away itself.
    bool Keep(qbTextSectionScrap& section, std::unique_ptr<wxRichTextBuffer> text, const StoredContent& stored,
              std::unique_ptr<wxRichTextStyleSheet> styleSheet);
    // The kept text of a section put away since it was read, with the style sheet it was read
    // with, when nothing has been stored into the section since: the section need not be read
    // again. Else null, and the text stays for Take once the section is loaded.
    std::unique_ptr<wxRichTextBuffer> TakeUnread(qbTextSectionScrap& section,
                                                 std::unique_ptr<wxRichTextStyleSheet>& styleSheet);
    // The kept text of the loaded section, with the section's style sheet, when the section's
    // content is unchanged since it was kept; else null. A text is taken once. putAway tells
    // whether the section was left loaded for this, stale text or not.
    std::unique_ptr<wxRichTextBuffer> Take(qbTextSectionScrap& section, bool& putAway);

    size_t GetKeptCount() const { return m_kept.size(); }

private:
    struct Kept
    {
        std::unique_ptr<wxRichTextBuffer> text;
        std::unique_ptr<wxRichTextStyleSheet> styleSheet;
        StoredContent stored;
        bool putAway = false;
    };

    bool Store(qbTextSectionScrap& section, std::unique_ptr<wxRichTextBuffer> text, const StoredContent& stored,
               std::unique_ptr<wxRichTextStyleSheet> styleSheet, bool putAway);

    std::map<int, Kept> m_kept;
    tsProject* m_project;
    qbDecodedSectionTexts* m_outer;
};
