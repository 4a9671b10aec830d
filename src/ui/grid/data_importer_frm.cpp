/*
 * Runs the import wizard. Next works step by step: on the first page it opens the workbook and its
 * first sheet into m_sourceTable (shown in DBGrid1), on the second it builds the mapping of target
 * fields to sheet columns, on the third it loads the mapped rows into the target shown in DBGrid2,
 * and on any later page it imports them. The workbook, the sheet read from it and the mapping are
 * shared state. They are rebuilt as the clerk opens another workbook or sheet, and the mapping
 * survives a step back onto the same sheet. SetTarget must be called before the preview, which
 * uses m_target without a check.
 */
#include "data_importer_frm.h"

#include "data/dataset.h"
#include "forms/popup_menu.h"
#include "forms/wizard_pages.h"
#include "grid/qz_db_grid.h"
#include "support/action.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/messages.h"
#include "ui_data_importer_frm.h"

#include <QComboBox>
#include <QFileInfo>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// What "..." offers: workbooks old and new, the text files of other programs and of the export.
const QString WorkbookFilter =
    u"Excel文件(*.xls;*.xlsx)|*.xls;*.xlsx|文本文件(*.csv;*.txt)|*.csv;*.txt|所有文件|*.*"_s;

} // namespace

// The source table is parented to the window, so the window frees it; the target set by SetTarget
// is only borrowed.
TDataImporterFrm::TDataImporterFrm(QWidget *parent)
    : TaFrm(parent), ui(std::make_unique<Ui::DataImporterFrm>()), m_sourceTable(new TDataSet(this))
{
    SetupUi(*ui);
    setModal(true);
    auto run = [this](void (TDataImporterFrm::*handler)()) {
        return [this, handler] { RunAction([this, handler] { (this->*handler)(); }); };
    };
    connect(ui->NxtBtn1, &QPushButton::clicked, this, run(&TDataImporterFrm::NxtBtn1Click));
    connect(ui->PriBtn1, &QPushButton::clicked, this, run(&TDataImporterFrm::PriBtn1Click));
    connect(ui->Button1, &QPushButton::clicked, this, run(&TDataImporterFrm::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this, run(&TDataImporterFrm::Button2Click));
    connect(ui->Button6, &QPushButton::clicked, this, [this] { ShowHelp(); });
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only when the user picks a sheet, so a sheet list filled by code opens
    // nothing.
    connect(ui->ComboBox1, &QComboBox::activated, this, run(&TDataImporterFrm::ComboBox1Change));

    ui->DBGrid1->SetDataSet(m_sourceTable);
    ui->ValueListEditor1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // rows as high as the drop-downs in them, no higher
    ui->ValueListEditor1->verticalHeader()->setDefaultSectionSize(QComboBox().sizeHint().height());
    ui->DBGrid2->SetEditable(true);
    ui->DBGrid2->SetMultiSelect(true);
    // each goes to the top, so the last one added is the first entry
    QMenu *menu = ui->DBGrid2->PopupMenuQz();
    // Each item goes to the top, so after the three calls the order is the batch edit, then
    // delete, then the separator, and then the grid's own entries.
    AddMenuItem(menu, u"-"_s, true);
    AddMenuItem(menu, u"删除"_s, true, [this](const QVariant &) { DeleteRowsClick(); });
    AddMenuItem(menu, u"批量修改选中行的该栏值"_s, true, [this](const QVariant &) { BatchModifyClick(); });

    ui->ProgressBar1->hide();
    ShowPage(0);
    // the clerk starts by naming the workbook
    ui->Edit1->setFocus();
}

TDataImporterFrm::~TDataImporterFrm() = default;

int TDataImporterFrm::PageIndex() const
{
    return ui->PageControl1->currentIndex();
}

TqzDBGrid *TDataImporterFrm::PreviewGrid() const
{
    return ui->DBGrid2;
}

QProgressBar *TDataImporterFrm::ProgressBar() const
{
    return ui->ProgressBar1;
}

void TDataImporterFrm::SetTarget(TDataSet *target)
{
    m_target = target;
    ui->DBGrid2->SetDataSet(target);
}

void TDataImporterFrm::SetSampleFile(const QString &fileName)
{
    ui->Edit2->setText(fileName);
}

// Starts from m_mapping and takes each row's source from the drop-down in column 1; a row without
// a drop-down, or with the empty entry picked, gets an empty source.
TImportMappings TDataImporterFrm::Mapping() const
{
    TImportMappings mapping = m_mapping;
    for (int row = 0; row < mapping.size(); ++row) {
        const auto *box = qobject_cast<QComboBox *>(ui->ValueListEditor1->cellWidget(row, 1));
        mapping[row].Source = box ? box->currentText() : QString();
    }
    return mapping;
}

void TDataImporterFrm::FillMapping(const TImportMappings &mapping)
{
    // what the clerk chose for this sheet before going back a page stays chosen
    const bool sameSheet = !m_mapping.isEmpty() && m_mappedColumns == m_sheet.Columns;
    // This must be read before m_mapping is replaced, because Mapping walks the old rows and their
    // drop-downs.
    const TImportMappings chosen = sameSheet ? Mapping() : TImportMappings();
    m_mapping = mapping;
    PresetImportMapping(m_mapping, m_sheet.Columns);
    // The earlier choices override the presets by field name: if the preset for field X is column
    // A but the clerk had picked B, X keeps B.
    for (TImportMapping &row : m_mapping)
        for (const TImportMapping &before : chosen)
            if (before.FieldName == row.FieldName)
                row.Source = before.Source;
    m_mappedColumns = m_sheet.Columns;
    QTableWidget *editor = ui->ValueListEditor1;
    editor->clearContents();
    editor->setRowCount(int(m_mapping.size()));
    for (int row = 0; row < m_mapping.size(); ++row) {
        auto *label = new QTableWidgetItem(m_mapping.at(row).Label);
        label->setFlags(Qt::ItemIsEnabled);
        editor->setItem(row, 0, label);
        // the empty entry first: a field without a source stays empty
        auto *box = new QComboBox(editor);
        box->addItem(QString());
        box->addItems(m_sheet.Columns);
        // The drop-down cannot be edited, so a source missing from the columns leaves the empty
        // entry at index 0 selected.
        box->setCurrentText(m_mapping.at(row).Source);
        editor->setCellWidget(row, 1, box);
    }
}

void TDataImporterFrm::ShowPage(int page)
{
    ShowWizardPage(ui->PageControl1, page);
    ui->PriBtn1->setEnabled(page != 0);
    ui->NxtBtn1->setText(OnLastPage() ? u"完成(&N)"_s : u"下一步(&N)"_s);
}

bool TDataImporterFrm::OnLastPage() const
{
    return PageIndex() == ui->PageControl1->count() - 1;
}

void TDataImporterFrm::NxtBtn1Click()
{
    // A workbook that cannot be opened keeps the first page, and the last step imports without
    // moving to another page.
    switch (PageIndex()) {
    case 0:
        if (!OpenWorkbook())
            return;
        break;
    case 1:
        BuildMapping();
        break;
    case 2:
        LoadPreview();
        break;
    default:
        ImportRows();
        return;
    }
    ShowPage(PageIndex() + 1);
}

void TDataImporterFrm::PriBtn1Click()
{
    if (PageIndex() > 0)
        ShowPage(PageIndex() - 1);
}

bool TDataImporterFrm::OpenWorkbook()
{
    // Emptying m_mapping makes the next FillMapping start from the presets for this workbook.
    ui->ValueListEditor1->clearContents();
    ui->ValueListEditor1->setRowCount(0);
    m_mapping.clear();
    m_mappedColumns.clear();
    const QString fileName = ui->Edit1->text();
    if (!QFileInfo(fileName).isFile()) {
        ShowWarning(u"\r\n源文件%1不存在,请检查."_s.arg(fileName));
        ui->Edit1->setFocus();
        return false;
    }
    // CloseSource empties the sheet list, the source table and the sheet before the new workbook
    // opens.
    CloseSource();
    m_source = OpenSheetSource(fileName);
    {
        const QSignalBlocker block(ui->ComboBox1);
        ui->ComboBox1->addItems(m_source->SheetNames());
        // The sheet list is filled while its signals are blocked, and the first sheet is then read
        // directly by OpenSheet(0).
        ui->ComboBox1->setCurrentIndex(0);
    }
    OpenSheet(0);
    return true;
}

void TDataImporterFrm::CloseSource()
{
    const QSignalBlocker block(ui->ComboBox1);
    ui->ComboBox1->clear();
    m_sourceTable->Close();
    m_sheet = TSheetData();
    // The workbook goes last, after the table and the sheet read from it have been dropped.
    m_source.reset();
}

void TDataImporterFrm::OpenSheet(int index)
{
    m_sourceTable->Close();
    // The old sheet is dropped before the read, so a failing ReadSheet leaves an empty sheet
    // rather than the previous one.
    m_sheet = TSheetData();
    m_sheet = m_source->ReadSheet(index);
    LoadSheetTable(m_sheet, *m_sourceTable);
    ui->DBGrid1->BuildDefaultColumns();
}

void TDataImporterFrm::ComboBox1Change()
{
    // Does nothing while no workbook is open or no sheet is selected.
    if (m_source && ui->ComboBox1->currentIndex() >= 0)
        OpenSheet(ui->ComboBox1->currentIndex());
}

void TDataImporterFrm::Button1Click()
{
    const QString fileName =
        Interaction().OpenFileName(QString(), QFileInfo(ui->Edit1->text()).path(), WorkbookFilter);
    if (!fileName.isEmpty())
        ui->Edit1->setText(fileName);
}

void TDataImporterFrm::Button2Click()
{
    // Closing empties the sheet list and the table, and the next Next on the first page opens the
    // workbook again.
    CloseSource();
    Interaction().OpenDocument(ui->Edit2->text());
}

void TDataImporterFrm::LoadPreview()
{
    ui->DBGrid2->BuildDefaultColumns();
    QProgressBar *progress = ui->ProgressBar1;
    // The bar counts rows of the sheet, and the load callback reports each row as it goes.
    progress->setRange(0, int(m_sheet.Rows.size()));
    progress->setValue(0);
    progress->show();
    m_target->DisableControls();
    // On every way out, returned or thrown, the guard re-enables the target's controls, hides the
    // bar and moves to the first row of an active target.
    const auto done = qScopeGuard([&] {
        m_target->EnableControls();
        progress->hide();
        if (m_target->Active())
            m_target->First();
    });
    // The mapping is read from the drop-downs as they now stand, so choices made on the mapping
    // page are used.
    const TImportMappings mapping = Mapping();
    TImportLoad load;
    try {
        load = LoadImportRows(
            m_sheet, mapping, *m_target, [progress](int row) { progress->setValue(row); }, RowCheck());
    } catch (const Exception &error) {
        // the sheet and the mapping do not fit: the clerk's data, not the program's fault
        ShowWarning(u"\r\n"_s + error.Message());
        Abort();
    }
    progress->hide();
    QStringList notes;
    const QStringList unmapped = UnmappedColumns(m_sheet.Columns, mapping);
    if (!unmapped.isEmpty())
        notes.append(u"以下列没有对应的字段,不会导入: %1"_s.arg(unmapped.join(u", "_s)));
    if (load.EmptyRows > 0)
        notes.append(u"跳过了 %1 个空行(对应的各列都是空的)."_s.arg(load.EmptyRows));
    // Without refused rows, only the notes on ignored columns and skipped empty rows are shown, if
    // there are any.
    if (load.Problems.isEmpty()) {
        if (!notes.isEmpty())
            ShowWarning(u"\r\n"_s + notes.join(u"\r\n"_s));
        return;
    }
    notes.append(u"以下 %1 行的数据不能导入:\r\n%2"_s.arg(load.RefusedRows().size())
                     .arg(ImportProblemList(load.Problems)));
    notes.append(u"\r\n按“确定”只导入其他 %1 行, 按“取消”不导入, 返回修改."_s.arg(load.Loaded));
    // OK keeps the rows that loaded; Cancel calls Abort after the refused rows have been listed.
    if (!AskWarningOkCancel(u"\r\n"_s + notes.join(u"\r\n"_s)))
        Abort();
}

void TDataImporterFrm::BatchModifyClick()
{
    TqzDBGrid *grid = ui->DBGrid2;
    const int column = grid->SelectedColumn();
    // Needs an active target and a selected column whose field name matches a target field; a
    // cancelled input box changes nothing.
    if (!m_target || !m_target->Active() || column < 0)
        return;
    TField *field = m_target->FindField(grid->Column(column).FieldName);
    if (!field)
        return;
    QString text;
    if (!Interaction().InputBox(u"批量修改"_s, field->DisplayLabel(), text))
        return;
    // The one text typed is written into that field for every selected row.
    SetFieldInRows(*m_target, field, grid->SelectedRows(), text);
}

void TDataImporterFrm::DeleteRowsClick()
{
    // Nothing happens for a missing, closed or empty target, and the selected rows are deleted
    // only after the user confirms.
    if (!m_target || !m_target->Active() || m_target->IsEmpty())
        return;
    if (AskWarningOkCancel(u"确定要删除所选中的行吗?"_s))
        DeleteRowsOf(*m_target, ui->DBGrid2->SelectedRows());
}
