#pragma once
// The depreciation window "固定资产折旧表": the monthly table or the yearly table, one at a time, chosen in
// the list at the top. Non-modal and maximised; several may be open, each freed when closed.

#include "forms/win_frm.h"

#include <memory>

namespace Ui {
class DepreciationFrm;
}
class TDepreMonthFra;
class TDepreYearFra;

class TDepreciationFrm : public TWinFrm
{
    Q_OBJECT
public:
    explicit TDepreciationFrm(QWidget *parent = nullptr);
    ~TDepreciationFrm() override;

    TDepreMonthFra *MonthFrame() const { return m_month; }
    TDepreYearFra *YearFrame() const { return m_year; }

    // Brings the frame of the list's entry to the front.
    void ComboBox1Select();

private:
    std::unique_ptr<Ui::DepreciationFrm> ui;
    TDepreMonthFra *m_month;
    TDepreYearFra *m_year;
};
