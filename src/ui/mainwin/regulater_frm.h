#pragma once
// The stocktaking window "固定资产盘点": the main window's assets with the quantities a barcode collector
// counted, a summary line, the collector's barcodes that match no asset on a second page, and "更新", which
// writes the counted quantities. Non-modal and maximised; several may be open, each freed when closed.

#include "forms/tbl_frm.h"

#include <memory>

namespace Ui {
class RegulaterPanel;
}
class QCheckBox;
class QPushButton;
class QTabWidget;
class TAssetsSet;
class TCollectedData;

class TRegulaterFrm : public TTblFrm
{
    Q_OBJECT
public:
    // assets is the main window's asset list; it outlives the window.
    explicit TRegulaterFrm(TAssetsSet &assets, QWidget *parent = nullptr);
    ~TRegulaterFrm() override;

    TCollectedData *CollectedData() const { return m_data.get(); }
    // The grid of the barcodes that match no asset, on the second page.
    TRovoDBGrid *UnknownGrid() const { return m_unknownGrid; }

    // "读入...": a collector file chosen and its counts added.
    void Button1Click();
    // "更新": after the confirmation the counted quantities written.
    void Button2Click();
    // "功能 ▼": the grid's menu under the button.
    void Button3Click();
    // "只显示有差量的记录".
    void CheckBox1Click();
    // "打印" and "打印设计...": the stocktaking template over the table bound as "d".
    void PrintClick();
    void DesignClick();

private:
    void ShowSummary();

    std::unique_ptr<Ui::RegulaterPanel> panel;
    std::unique_ptr<TCollectedData> m_data;
    QPushButton *m_readButton;
    QPushButton *m_applyButton;
    QPushButton *m_popupButton;
    QCheckBox *m_differencesBox;
    QTabWidget *m_pages;
    TRovoDBGrid *m_unknownGrid;
    QLabel *m_summary;
};
