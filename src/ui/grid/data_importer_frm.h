#pragma once
// The import wizard: page 1 names the workbook, page 2 shows a sheet of it, page 3 maps target fields to
// its columns, page 4 previews the converted rows for correcting; "完成(&N)" stores them. Leaving a page
// forwards runs its step, and a step that fails keeps the page. What the rows go into is a subclass's
// business: it fills the mapping and stores the rows.

#include "exchange/data_import.h"
#include "forms/a_frm.h"

#include <memory>

namespace Ui {
class DataImporterFrm;
}
class QProgressBar;
class TDataSet;
class TqzDBGrid;

class TDataImporterFrm : public TaFrm
{
    Q_OBJECT

public:
    explicit TDataImporterFrm(QWidget *parent = nullptr);
    ~TDataImporterFrm() override;

    // The page shown now (0 to 3).
    int PageIndex() const;
    // The mapping as the editor holds it now: each target field with the heading chosen for it.
    TImportMappings Mapping() const;
    // The sheet read on page 2.
    const TSheetData &Sheet() const { return m_sheet; }
    TqzDBGrid *PreviewGrid() const;

protected:
    // Fills the mapping editor (FillMapping) when page 2 is left.
    virtual void BuildMapping() = 0;
    // Converts the sheet's rows into the target through the mapping when page 3 is left. Columns no field
    // takes and skipped empty rows are named; rows that cannot go in are listed, and the clerk either goes
    // on with the other rows or stays on the page. A sheet that cannot be mapped is a message, not an error.
    virtual void LoadPreview();
    // The rules of a whole row the preview applies (none in the general wizard).
    virtual TImportRowCheck RowCheck() { return {}; }
    // Stores the target's rows ("完成(&N)"); closes the wizard when they are stored.
    virtual void ImportRows() = 0;

    // The data set the preview fills and shows (not owned).
    void SetTarget(TDataSet *target);
    TDataSet *Target() const { return m_target; }
    // One editor row per mapping row: the caption, and a drop-down of the sheet's headings preset to the
    // heading that names the field. Choices made by hand for the same sheet are kept.
    void FillMapping(const TImportMappings &mapping);
    void SetSampleFile(const QString &fileName);
    QProgressBar *ProgressBar() const;

private:
    void NxtBtn1Click();
    void PriBtn1Click();
    void Button1Click();
    void Button2Click();
    void ComboBox1Change();
    void BatchModifyClick();
    void DeleteRowsClick();

    // Page 1's step; false, with the page kept, when the file is not there.
    bool OpenWorkbook();
    void OpenSheet(int index);
    void CloseSource();
    void ShowPage(int page);
    bool OnLastPage() const;

    std::unique_ptr<Ui::DataImporterFrm> ui;
    std::unique_ptr<TSheetSource> m_source;
    TSheetData m_sheet;
    TDataSet *m_sourceTable;
    TImportMappings m_mapping;
    QStringList m_mappedColumns; // the headings the mapping editor was filled for
    TDataSet *m_target = nullptr;
};

// The import window the program's commands derive from.
class TImportersFrm : public TDataImporterFrm
{
    Q_OBJECT

public:
    using TDataImporterFrm::TDataImporterFrm;
};
