#pragma once
// The export wizard: on its first page the user chooses the fields of a data set and their order, on the
// second the format and the file; OK writes the file through the core's export and offers to open it.

#include "exchange/export_field_choice.h"
#include "forms/a_frm.h"

#include <memory>

namespace Ui {
class DataExporterFrm;
}
class QButtonGroup;
class TDataSet;

class TDataExporterFrm : public TaFrm
{
    Q_OBJECT
    Q_PROPERTY(QString SelectedFields READ SelectedFields WRITE SetSelectedFields)

public:
    // The data set is not owned; it must outlive the wizard.
    TDataExporterFrm(QWidget *parent, TDataSet *dataSet);
    ~TDataExporterFrm() override;

    // The chosen labels in chosen order, each followed by CR LF; writing chooses the fields it names.
    QString SelectedFields() const { return m_choice.SelectedFields(); }
    void SetSelectedFields(const QString &text);

    // What the save dialog of "浏览..." offers: the chosen format's filter and default extension.
    const QString &Filter() const { return m_filter; }
    const QString &DefaultExt() const { return m_defaultExt; }

    // Closing with OK runs the confirmation; a failed check or a file that cannot be written keeps the
    // wizard open.
    void done(int result) override;

protected:
    void AddBtn1Click();
    void RemoveBtn1Click();
    void ListBox1Click();
    void ListBox2Click();
    void upBtn1Click();
    void downBtn1Click();
    void NxtBtn1Click();
    void PriBtn1Click();
    void RadioGroup1Click();
    void Button2Click();
    void Button6Click();

private:
    // Shows one page and hides the others' tabs.
    void ShowPage(int page);
    bool OnLastPage() const;
    // Refills both lists from the choice and selects the given rows (-1: none).
    void Fill(int availableRow, int chosenRow);
    bool CloseQuery();

    std::unique_ptr<Ui::DataExporterFrm> ui;
    TDataSet *m_dataSet;
    TExportFieldChoice m_choice;
    QButtonGroup *m_formats;
    QString m_filter;
    QString m_defaultExt;
};
