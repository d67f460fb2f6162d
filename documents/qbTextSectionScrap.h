#pragma once

// A book section: the rich-text document from which books are compiled. Beside its text it keeps
// its section properties, the counts and caret position it was last seen with, its own HTML asset
// fragments and its media-overlay timings, all inside its stored form.

#include "documents/qbRichTextScrap.h"
#include "documents/qbSectionProperties.h"

#include <string>
#include <utility>
#include <vector>

class ebEpubGenerator;
class ebHtmlFile;
class qbBuildConfiguration;
class qbHTMLPageContext;
class qbProject;
class qbWrittenImages;
class wxProgressNotifier;
class wxRichTextHTMLAdvHandler;

class qbTextSectionScrap : public qbRichTextScrap
{
public:
    explicit qbTextSectionScrap(const wxString& title = wxString());
    qbTextSectionScrap(const qbTextSectionScrap& other);
    ~qbTextSectionScrap() override;

    qbTextSectionScrap& operator=(const qbTextSectionScrap&) = delete;

    tsDocument* Clone(tsProject* project) override;
    // Takes the font values and accepts every other name without effect.
    bool LoadProperty(const wxVariant& property) override;
    // The sheet the current build configuration names; without a configuration, or when its sheet
    // is missing, the project's sheet named "Default Style Sheet".
    wxRichTextStyleSheet* GetProjectStyleSheet() override;
    qbSectionProperties* GetSectionProperties() override { return &m_properties; }
    bool IsBookSection() const override { return true; }
    // The record carries the counts ("properties-word-count", "properties-character-count").
    bool KeepsCountsInRecord() const override { return true; }
    // The section's own properties dialog, opened through its view.
    bool HasPropertiesDialog() const override { return true; }

    // Content, counts, version, asset fragments and style sheet of another section; its
    // properties too when asked.
    void CopyContentFrom(const qbTextSectionScrap& other, bool withProperties);

    qbSectionProperties& GetProperties() { return m_properties; }

    // The asset fragments as their stored records; empty while the section has none of its own.
    const std::string& GetAssetFragmentRecords() const { return m_assetFragments; }
    void SetAssetFragmentRecords(const std::string& records) { m_assetFragments = records; }

protected:
    void WriteRecordsBeforeContent(wxVariantStream& records) override;
    void WriteRecordsAfterContent(wxVariantStream& records) override;
    void WriteAfterEndRecord(wxOutputStream& stream, wxDataOutputStream& data) override;
    void BeginReadingRecords() override;
    bool ReadOwnRecord(const wxVariant& record) override;
    void EndReadingRecords(wxInputStream& stream, wxDataInputStream& data, bool complete) override;
    void ReadOlderFormRest(wxInputStream& stream, wxDataInputStream& data) override;

private:
    bool ReadSectionRecord(const wxVariant& record);
    void ReadFlaggedBlocks(wxInputStream& stream);

    qbSectionProperties m_properties;
    std::string m_assetFragments;
    bool m_haveAssets = false;
    bool m_haveTimings = false;

    wxDECLARE_DYNAMIC_CLASS(qbTextSectionScrap);
};

class qbTextSectionScrapTemplate : public tsRichTextDocumentTemplate
{
public:
    explicit qbTextSectionScrapTemplate(wxClassInfo* viewClass = nullptr);

private:
    wxDECLARE_CLASS(qbTextSectionScrapTemplate);
};
