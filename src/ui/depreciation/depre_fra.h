#pragma once
// The two frames of the depreciation window: the monthly table and the yearly table, each with its own
// year (and month), class and department choices, its grid with column sums, a record count and printing.

#include <QWidget>

#include <memory>

namespace Ui {
class DepreFra;
}
class QLabel;
class TDepreciation;
class TDepreciationByYear;
class TQzClientDataSet;
class TRep;
class TqzDBGrid;

class TDepreFra : public QWidget
{
    Q_OBJECT
public:
    ~TDepreFra() override;

    TQzClientDataSet *Table() const { return m_table.get(); }
    TqzDBGrid *Grid() const;

    // "打开": computes the table for the chosen year (and month), class and department, then shows the count.
    // A year or month that is not an integer raises the conversion error and leaves the table as it was.
    void Button1Click();
    // "打印": the template chooser of the frame's report group over the table as "d".
    void PrintClick();

protected:
    // Makes the frame around its table, whose grid layout is layoutId, with sums under sumFields.
    TDepreFra(std::unique_ptr<TQzClientDataSet> table, int layoutId, const QStringList &sumFields,
              QWidget *parent);

    virtual void Calculate() = 0;
    // The variables the templates of the frame's group read, and the group.
    virtual void SetReportVariables(TRep &rep) const = 0;
    virtual int ReportGroup() const = 0;

    std::unique_ptr<Ui::DepreFra> ui;

private:
    std::unique_ptr<TQzClientDataSet> m_table;
    QLabel *m_status;
};

class TDepreMonthFra : public TDepreFra
{
    Q_OBJECT
public:
    explicit TDepreMonthFra(QWidget *parent = nullptr);

protected:
    void Calculate() override;
    void SetReportVariables(TRep &rep) const override;
    int ReportGroup() const override { return 2; }

private:
    TDepreciation *m_depreciation;
};

class TDepreYearFra : public TDepreFra
{
    Q_OBJECT
public:
    explicit TDepreYearFra(QWidget *parent = nullptr);

protected:
    void Calculate() override;
    void SetReportVariables(TRep &rep) const override;
    int ReportGroup() const override { return 10; }

private:
    TDepreciationByYear *m_depreciation;
};
