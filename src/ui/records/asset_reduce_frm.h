#pragma once
// The dialog "资产减少": the asset it is about, the reduction date, way, handler, approver and remark, and
// the buttons that undo a reduction and print its voucher. The rules are TAssetReducer's and the reduce
// action's.

#include "forms/a_dlg_frm.h"
#include "records/asset_reducer.h"

#include <memory>

namespace Ui {
class TAssetReduceFrm;
}

class TAssetManager;

class TAssetReduceFrm : public TADlgFrm, public TAssetReducer
{
    Q_OBJECT
    Q_PROPERTY(QString AssetName READ AssetName WRITE SetAssetName)
    Q_PROPERTY(QString PartNo READ PartNo WRITE SetPartNo)
    Q_PROPERTY(QString Factory READ Factory WRITE SetFactory)
    Q_PROPERTY(QString BuildDate READ BuildDate WRITE SetBuildDate)
    Q_PROPERTY(QDateTime ReduceDate READ ReduceDate WRITE SetReduceDate)
    Q_PROPERTY(QString ReduceWay READ ReduceWay WRITE SetReduceWay)
    Q_PROPERTY(QString ReduceHandman READ ReduceHandman WRITE SetReduceHandman)
    Q_PROPERTY(QString ReduceSanctionman READ ReduceSanctionman WRITE SetReduceSanctionman)
    Q_PROPERTY(QString ReduceNote READ ReduceNote WRITE SetReduceNote)

public:
    explicit TAssetReduceFrm(QWidget *parent = nullptr);
    ~TAssetReduceFrm() override;

    QString AssetName() const;
    void SetAssetName(const QString &value);
    QString PartNo() const;
    void SetPartNo(const QString &value);
    QString Factory() const;
    void SetFactory(const QString &value);
    QString BuildDate() const;
    void SetBuildDate(const QString &value);
    // The picked day, time 0.
    QDateTime ReduceDate() const;
    void SetReduceDate(const QDateTime &value);
    // The selected way, empty when none; writing selects the equal entry, or none.
    QString ReduceWay() const;
    void SetReduceWay(const QString &value);
    QString ReduceHandman() const;
    void SetReduceHandman(const QString &value);
    QString ReduceSanctionman() const;
    void SetReduceSanctionman(const QString &value);
    QString ReduceNote() const;
    void SetReduceNote(const QString &value);

    void SetAssetTexts(const QString &name, const QString &partNo, const QString &factory,
                       const QString &buildDate) override;
    TReduceData Reduction() const override;
    void SetReduction(const TReduceData &data) override;
    void SetUndoEnabled(bool enabled) override;
    bool Execute() override;

protected:
    bool CanCloseOk() override;

private:
    void FormCreate();
    void Button1Click();

    std::unique_ptr<Ui::TAssetReduceFrm> ui;
};

// "减少" of the main window: the reduce action of assets with this dialog and the report chooser.
void ReduceAsset(TAssetManager &assets, QWidget *parent);
