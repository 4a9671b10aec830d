/*
 * Runs a two-page export wizard over a data set that it does not own. m_choice keeps the available
 * and chosen field lists; each list button changes m_choice and then Fill rebuilds both list boxes
 * from it. Each button handler runs through RunAction. OK on the last page calls accept, which
 * reaches done and then CloseQuery, where ConfirmExport decides whether the wizard may close.
 */
#include "data_exporter_frm.h"

#include "exchange/data_export.h"
#include "exchange/data_exporter.h"
#include "forms/wizard_pages.h"
#include "support/action.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/messages.h"
#include "ui_data_exporter_frm.h"

#include <QButtonGroup>
#include <QFileInfo>

TDataExporterFrm::TDataExporterFrm(QWidget *parent, TDataSet *dataSet)
    : TaFrm(parent), ui(std::make_unique<Ui::DataExporterFrm>()), m_dataSet(dataSet), m_choice(dataSet),
      m_formats(new QButtonGroup(this))
{
    SetupUi(*ui);
    setModal(true);
    // The button ids are indices into ExportFormats, so checkedId can index that list directly;
    // ExportFormats must hold at least five entries for the at() calls below.
    const QList<QRadioButton *> entries{ui->RadioButton1, ui->RadioButton2, ui->RadioButton3,
                                        ui->RadioButton4, ui->RadioButton5};
    for (int i = 0; i < entries.size(); ++i) {
        entries.at(i)->setText(ExportFormats().at(i).Caption);
        m_formats->addButton(entries.at(i), i);
    }
    // run turns a member handler into a slot that calls it inside RunAction.
    auto run = [this](void (TDataExporterFrm::*handler)()) {
        return [this, handler] { RunAction([this, handler] { (this->*handler)(); }); };
    };
    connect(ui->AddBtn1, &QPushButton::clicked, this, run(&TDataExporterFrm::AddBtn1Click));
    connect(ui->RemoveBtn1, &QPushButton::clicked, this, run(&TDataExporterFrm::RemoveBtn1Click));
    connect(ui->upBtn1, &QPushButton::clicked, this, run(&TDataExporterFrm::upBtn1Click));
    connect(ui->downBtn1, &QPushButton::clicked, this, run(&TDataExporterFrm::downBtn1Click));
    connect(ui->NxtBtn1, &QPushButton::clicked, this, run(&TDataExporterFrm::NxtBtn1Click));
    connect(ui->PriBtn1, &QPushButton::clicked, this, run(&TDataExporterFrm::PriBtn1Click));
    connect(ui->Button2, &QPushButton::clicked, this, run(&TDataExporterFrm::Button2Click));
    connect(ui->Button6, &QPushButton::clicked, this, run(&TDataExporterFrm::Button6Click));
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_formats, &QButtonGroup::idClicked, this, run(&TDataExporterFrm::RadioGroup1Click));
    // a click, or the arrow keys, on an entry; a double click moves it to the other list
    connect(ui->ListBox1, &QListWidget::itemClicked, this, run(&TDataExporterFrm::ListBox1Click));
    connect(ui->ListBox2, &QListWidget::itemClicked, this, run(&TDataExporterFrm::ListBox2Click));
    // currentRowChanged also fires when the row changes in code; the focus check limits it to the
    // user moving by keys, and row -1 (a cleared list) enables nothing.
    connect(ui->ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && ui->ListBox1->hasFocus())
            ListBox1Click();
    });
    connect(ui->ListBox2, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && ui->ListBox2->hasFocus())
            ListBox2Click();
    });
    connect(ui->ListBox1, &QListWidget::itemDoubleClicked, this, run(&TDataExporterFrm::AddBtn1Click));
    connect(ui->ListBox2, &QListWidget::itemDoubleClicked, this, run(&TDataExporterFrm::RemoveBtn1Click));

    // The list buttons stay disabled until an entry in their list is picked; ShowPage(0) keeps
    // Previous disabled as well.
    for (QPushButton *button : {ui->AddBtn1, ui->RemoveBtn1, ui->upBtn1, ui->downBtn1, ui->PriBtn1})
        button->setEnabled(false);
    Fill(-1, -1);
    ShowPage(0);
}

TDataExporterFrm::~TDataExporterFrm() = default;

void TDataExporterFrm::SetSelectedFields(const QString &text)
{
    m_choice.SetSelectedFields(text);
    Fill(-1, -1);
}

void TDataExporterFrm::Fill(int availableRow, int chosenRow)
{
    // The blockers stop clear() and setCurrentRow() from emitting currentRowChanged while the
    // lists are rebuilt.
    const QSignalBlocker blockAvailable(ui->ListBox1);
    const QSignalBlocker blockChosen(ui->ListBox2);
    ui->ListBox1->clear();
    for (const TExportFieldChoice::TEntry &entry : m_choice.Available())
        ui->ListBox1->addItem(entry.Label);
    ui->ListBox2->clear();
    for (const TExportFieldChoice::TEntry &entry : m_choice.Chosen())
        ui->ListBox2->addItem(entry.Label);
    ui->ListBox1->setCurrentRow(availableRow);
    ui->ListBox2->setCurrentRow(chosenRow);
}

void TDataExporterFrm::ListBox1Click()
{
    ui->AddBtn1->setEnabled(true);
}

void TDataExporterFrm::ListBox2Click()
{
    for (QPushButton *button : {ui->RemoveBtn1, ui->upBtn1, ui->downBtn1})
        button->setEnabled(true);
}

void TDataExporterFrm::AddBtn1Click()
{
    const int row = ui->ListBox1->currentRow();
    if (row < 0)
        return;
    // Choose gives back the available row that should be selected after the move, and the chosen
    // list keeps its current row index.
    const int next = m_choice.Choose(row);
    Fill(next, ui->ListBox2->currentRow());
    // Add stays enabled only while some field is still available.
    ui->AddBtn1->setEnabled(!m_choice.Available().isEmpty());
}

void TDataExporterFrm::RemoveBtn1Click()
{
    const int row = ui->ListBox2->currentRow();
    if (row < 0)
        return;
    const int next = m_choice.Unchoose(row);
    Fill(ui->ListBox1->currentRow(), next);
    // Remove stays enabled only while some field is still chosen.
    ui->RemoveBtn1->setEnabled(!m_choice.Chosen().isEmpty());
}

void TDataExporterFrm::upBtn1Click()
{
    const int row = ui->ListBox2->currentRow();
    // MoveUp returns the entry's new row, so the selection follows the moved entry.
    if (row >= 0)
        Fill(ui->ListBox1->currentRow(), m_choice.MoveUp(row));
}

void TDataExporterFrm::downBtn1Click()
{
    const int row = ui->ListBox2->currentRow();
    if (row >= 0)
        Fill(ui->ListBox1->currentRow(), m_choice.MoveDown(row));
}

void TDataExporterFrm::ShowPage(int page)
{
    ShowWizardPage(ui->PageControl1, page);
    ui->PriBtn1->setEnabled(page != 0);
    // By this point ShowWizardPage has already made page current, so OnLastPage checks the new
    // page.
    ui->NxtBtn1->setText(OnLastPage() ? QStringLiteral("确定(&N)") : QStringLiteral("下一步(&N)"));
}

bool TDataExporterFrm::OnLastPage() const
{
    return ui->PageControl1->currentIndex() == ui->PageControl1->count() - 1;
}

void TDataExporterFrm::NxtBtn1Click()
{
    // accept goes through the overridden done, so the export runs first and may keep the wizard
    // open.
    if (OnLastPage())
        accept();
    else
        ShowPage(ui->PageControl1->currentIndex() + 1);
}

void TDataExporterFrm::PriBtn1Click()
{
    if (ui->PageControl1->currentIndex() > 0)
        ShowPage(ui->PageControl1->currentIndex() - 1);
}

void TDataExporterFrm::RadioGroup1Click()
{
    // checkedId is -1 while no format is checked, and then nothing changes.
    const int index = m_formats->checkedId();
    if (index < 0)
        return;
    const TExportFormatEntry &entry = ExportFormats().at(index);
    m_filter = entry.Filter;
    m_defaultExt = entry.Extension;
    // Changing the format changes the extension of a file name already typed, while an empty name
    // stays empty.
    if (!ui->Edit1->text().isEmpty())
        ui->Edit1->setText(ChangeFileExt(ui->Edit1->text(), m_defaultExt));
}

void TDataExporterFrm::Button2Click()
{
    // The save dialog opens in the folder of the name already typed, with the filter and extension
    // of the chosen format; a cancelled dialog returns an empty path, and the name is then left as
    // it was.
    const QString path =
        Interaction().SaveFileAs(QString(), QFileInfo(ui->Edit1->text()).path(), m_filter, m_defaultExt);
    if (path.isEmpty())
        return;
    ui->Edit1->setText(path);
}

void TDataExporterFrm::Button6Click()
{
    ShowHelp();
}

// Returns true only when ConfirmExport reports Done. EAbort keeps the wizard open and shows
// nothing, any other Exception shows its message first, and a NoFile stop also puts the focus back
// in the file name.
bool TDataExporterFrm::CloseQuery()
{
    TExportStop stop = TExportStop::Done;
    try {
        stop = ConfirmExport(*m_dataSet, m_choice.ChosenFields(), m_formats->checkedId(), ui->Edit1->text());
    } catch (const EAbort &) {
        return false;
    } catch (const Exception &error) {
        ShowInfo(error.Message());
        return false;
    }
    if (stop == TExportStop::NoFile)
        ui->Edit1->setFocus();
    return stop == TExportStop::Done;
}

void TDataExporterFrm::done(int result)
{
    // Only an OK close is checked; Cancel or any other result closes at once.
    if (result == QDialog::Accepted && !CloseQuery())
        return;
    TaFrm::done(result);
}
