#pragma once
// The reduction dialog as the reduce action sees it: the asset it is about, the five reduction values, its
// checks before it closes with OK and its "撤消" button. The dialog only supplies the boxes.

#include <functional>
#include <QDateTime>
#include <QString>

// What the dialog holds of a reduction.
struct TReduceData
{
    QDateTime ReduceDate; // the picked day, time 0
    QString ReduceWay;    // the selected way, empty when none is selected
    QString ReduceHandman;
    QString ReduceSanctionman;
    QString ReduceNote;
};

// The message OK shows for a reduction without a way, handler or approver ("下列项目填写不正确:…"); empty
// when the dialog may close. The date and the remark are not checked.
QString ReduceProblems(const TReduceData &data);

class TAssetReducer
{
public:
    virtual ~TAssetReducer();

    // The read-only block "资产".
    virtual void SetAssetTexts(const QString &name, const QString &partNo, const QString &factory,
                               const QString &buildDate) = 0;
    virtual TReduceData Reduction() const = 0;
    virtual void SetReduction(const TReduceData &data) = 0;
    // "撤消" is enabled only for a reduced asset.
    virtual void SetUndoEnabled(bool enabled) = 0;
    // Shows the dialog modally; true when it closed with OK.
    virtual bool Execute() = 0;

    // The undo of the caller (CancelClick) and the handler of "打印...".
    void SetCancelClick(std::function<void()> handler) { m_cancelClick = std::move(handler); }
    void SetPrintClick(std::function<void()> handler) { m_printClick = std::move(handler); }

    // "撤消": after the confirmation "撤消减少" runs the undo; true when it ran, and the dialog then closes
    // as cancelled. An error of the undo passes on and the dialog stays open.
    bool UndoClick();
    // "打印...": the caller's print handler; the dialog stays open.
    void PrintClick();

private:
    std::function<void()> m_cancelClick;
    std::function<void()> m_printClick;
};
